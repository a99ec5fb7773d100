/*
 * Edits a font descriptor whose values are each either set by the font or inherited. Initialize
 * binds the children, fills the lists and subscribes; SetFont then spreads a font over the
 * controls, and GetFont builds a new descriptor from them. A child's change travels through
 * ReceiveNotification and the handler table to OnControlChanged, which adjusts the dependent
 * controls, marks the value in mChangedValues and tells the host. While Initialize or SetFont
 * writes to the children, mFilling is set and changes are neither marked nor passed on.
 */
#include "ZRFramework/Controls/FontSelectionPanel.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "ZRFramework/ControlBase/ControlNotificationNames.h"
#include "ZRFramework/Controls/Button.h"
#include "ZRFramework/Controls/ComboBox.h"
#include "ZRFramework/Controls/DescriptorEditorSupport.h"
#include "ZRFramework/Controls/EditorPanelSupport.h"
#include "ZRFramework/Controls/NumericUpDown.h"
#include "ZRFramework/Controls/TextBox.h"
#include "ZRFramework/Notification/Notification.h"
#include "ZRFramework/Renderer/Font.h"

namespace ZR {

namespace {

using String = StringT<wchar_t, char>;

constexpr const wchar_t *kFontPanelClass = L"LFontSelectionPanel";

// The face names offered first, in this order, as far as they are installed.
constexpr const wchar_t *kFixedFaceNames[] = {
    L"Avenir Medium", L"Abadi MT Condensed Light", L"Aharoni", L"Aharoni Bold", L"Aldhabi",
    L"AlternateGothic2 BT", L"Andale Mono", L"Andalus", L"Angsana New", L"AngsanaUPC",
    L"Aparajita", L"Apple Chancery", L"Arabic Typesetting", L"Arial", L"Arial Black",
    L"Arial narrow", L"Arial Nova", L"Arial Rounded MT Bold", L"Arnoldboecklin", L"Avanta Garde",
    L"Bahnschrift", L"Bahnschrift Light", L"Bahnschrift SemiBold", L"Bahnschrift SemiLight",
    L"Baskerville", L"Batang", L"BatangChe", L"Big Caslon", L"BIZ UDGothic",
    L"BIZ UDMincho Medium", L"Blippo", L"Bodoni MT", L"Book Antiqua", L"Bookman", L"Bradley Hand",
    L"Browallia New", L"BrowalliaUPC", L"Brush Script MT", L"Brush Script Std", L"Brushstroke",
    L"Calibri", L"Calibri Light", L"Calisto MT", L"Cambodian", L"Cambria", L"Cambria Math",
    L"Candara", L"Century Gothic", L"Chalkduster", L"Cherokee", L"Comic Sans", L"Comic Sans MS",
    L"Consolas", L"Constantia", L"Copperplate", L"Copperplate Gothic Light",
    L"Copperplate Gothic Bold", L"Corbel", L"Cordia New", L"CordiaUPC", L"Coronetscript",
    L"Courier", L"Courier New", L"DaunPenh", L"David", L"DengXian", L"DFKai-SB", L"Didot",
    L"DilleniaUPC", L"DokChampa", L"Dotum", L"DotumChe", L"Ebrima", L"Estrangelo Edessa",
    L"EucrosiaUPC", L"Euphemia", L"FangSong", L"Florence", L"Franklin Gothic Medium",
    L"FrankRuehl", L"FreesiaUPC", L"Futara", L"Gabriola", L"Gadugi", L"Garamond", L"Gautami",
    L"Geneva", L"Georgia", L"Georgia Pro", L"Gill Sans", L"Gill Sans Nova", L"Gisha",
    L"Goudy Old Style", L"Gulim", L"GulimChe", L"Gungsuh", L"GungsuhChe", L"Hebrew",
    L"Hoefler Text", L"HoloLens MDL2 Assets", L"Impact", L"Ink Free", L"IrisUPC", L"Iskoola Pota",
    L"Japanese", L"JasmineUPC", L"Javanese Text", L"Jazz LET", L"KaiTi", L"Kalinga", L"Kartika",
    L"Khmer UI", L"KodchiangUPC", L"Kokila", L"Korean", L"Lao", L"Lao UI", L"Latha",
    L"Leelawadee", L"Leelawadee UI", L"Leelawadee UI Semilight", L"Levenim MT", L"LilyUPC",
    L"Lucida Bright", L"Lucida Console", L"Lucida Handwriting", L"Lucida Sans",
    L"Lucida Sans Typewriter", L"Lucida Sans Unicode", L"Lucidatypewriter", L"Luminari",
    L"Malgun Gothic", L"Malgun Gothic Semilight", L"Mangal", L"Marker Felt", L"Marlett",
    L"Meiryo", L"Meiryo UI", L"Microsoft Himalaya", L"Microsoft JhengHei",
    L"Microsoft JhengHei UI", L"Microsoft New Tai Lue", L"Microsoft PhagsPa",
    L"Microsoft Sans Serif", L"Microsoft Tai Le", L"Microsoft Uighur", L"Microsoft YaHei",
    L"Microsoft YaHei UI", L"Microsoft Yi Baiti", L"MingLiU", L"MingLiU_HKSCS",
    L"MingLiU_HKSCS-ExtB", L"MingLiU-ExtB", L"Miriam", L"Monaco", L"Mongolian Baiti",
    L"Montserrat", L"Montserrat Medium", L"MoolBoran", L"MS Gothic", L"MS Mincho", L"MS PGothic",
    L"MS PMincho", L"MS UI Gothic", L"MV Boli", L"Myanmar Text", L"Narkisim",
    L"Neue Haas Grotesk Text Pro", L"New Century Schoolbook", L"News Gothic MT", L"Nirmala UI",
    L"No automatic language associations", L"Noto", L"NSimSun", L"Nyala", L"Oldtown", L"Optima",
    L"Palatino", L"Palatino Linotype", L"papyrus", L"Parkavenue", L"Perpetua",
    L"Plantagenet Cherokee", L"PMingLiU", L"Raavi", L"Rockwell", L"Rockwell Extra Bold",
    L"Rockwell Nova", L"Rockwell Nova Cond", L"Rockwell Nova Extra Bold", L"Rod",
    L"Sakkal Majalla", L"Sanskrit Text", L"Segoe MDL2 Assets", L"Segoe Print", L"Segoe Script",
    L"Segoe UI", L"Segoe UI Emoji", L"Segoe UI Historic", L"Segoe UI Symbol", L"Shonar Bangla",
    L"Shruti", L"SimHei", L"SimKai", L"Simplified Arabic", L"Simplified Chinese", L"SimSun",
    L"SimSun-ExtB", L"Sitka", L"Snell Roundhan", L"Stencil Std", L"Sylfaen", L"Symbol", L"Tahoma",
    L"Thai", L"Times New Roman", L"Traditional Arabic", L"Traditional Chinese", L"Trattatello",
    L"Trebuchet MS", L"Tunga", L"UD Digi Kyokasho", L"UD Digi KyoKasho NK-R",
    L"UD Digi KyoKasho NP-R", L"UD Digi KyoKasho N-R", L"Urdu Typesetting", L"URW Chancery",
    L"Utsaah", L"Vani", L"Verdana", L"Verdana Pro", L"Vijaya", L"Vrinda", L"Webdings",
    L"Westminster", L"Wingdings", L"Yu Gothic", L"Yu Gothic UI", L"Yu Mincho", L"Zapf Chancery"
};

// The style rows: the row is the style value, a sum of bold 1, italic 2, underline 4 and
// strike-out 8.
constexpr const wchar_t *kStyleNames[] = {
    L"REGULAR", L"BOLD", L"ITALIC", L"BOLD_ITALIC",
    L"UNDERLINE", L"UNDERLINE_BOLD", L"UNDERLINE_ITALIC", L"UNDERLINE_BOLD_ITALIC",
    L"STRIKEOUT", L"STRIKEOUT_BOLD", L"STRIKEOUT_ITALIC", L"STRIKEOUT_BOLD_ITALIC",
    L"STRIKEOUT_UNDERLINE", L"STRIKEOUT_UNDERLINE_BOLD", L"STRIKEOUT_UNDERLINE_ITALIC",
    L"STRIKEOUT_UNDERLINE_BOLD_ITALIC"};
constexpr int32_t kStyleCount = static_cast<int32_t>(std::size(kStyleNames));

// The range has to include 0, because OnControlChanged puts 0.0 into the size box when the
// relative switch goes on.
constexpr double kSizeMinimum = -10.0;
constexpr double kSizeMaximum = 96.0;
constexpr int32_t kSizeDecimals = 2;
constexpr double kSizeStep = 0.5;

// The name of the application descriptor editor's dialog, in which the override buttons are
// labelled for the application's font.
constexpr const wchar_t *kAppEditorDialogName = L"dialogAppSkinEditor";

void SelectRow(const RCPtr<LComboBox> &combo, int32_t row) {
  if (!combo.IsNull()) combo->SetSelectedIndex(row);
}

// The position in the array becomes the row index. For styles and overflows that index is itself
// the value GetFont stores, so these arrays must not be reordered or sorted on the way in.
void FillRows(const RCPtr<LComboBox> &combo, const StringArrayT<wchar_t, char> &rows) {
  if (combo.IsNull()) return;
  combo->SetItemCount(rows.GetCount());
  for (int32_t i = 0; i < rows.GetCount(); ++i) {
    combo->SetItemText(i, *rows.GetConstPtrAt(static_cast<uint32_t>(i)));
  }
}

}  // namespace

LFontSelectionPanel::LFontSelectionPanel(const RCPtr<LControl> &parent, const String &name)
    : LPanel(parent, name) {}

LFontSelectionPanel::~LFontSelectionPanel() = default;

// Offers the notification to the handler table first; only what no handler takes goes on to
// LPanel. Until the panel counts as created the table is passed over, even when Initialize has
// already made it.
void LFontSelectionPanel::ReceiveNotification(const NotificationDistributorRCPtr &sender,
                                              const ConstNotificationRCPtr &notification) {
  if (IsCreated() && DispatchAtLevel(mHandlerTable, sender, notification)) return;
  LPanel::ReceiveNotification(sender, notification);
}

// The table exists only between Initialize and ReleaseInternalReferences, and this call may come
// outside that span, hence the check. The base is told in either case, so both registrations go
// together.
ZRRESULT LFontSelectionPanel::UnregisterNotification(const NotificationDistributorRCPtr &distributor,
                                                     NotificationID id) {
  if (!mHandlerTable.IsNull()) mHandlerTable->RemoveHandler(distributor, id);
  return LPanel::UnregisterNotification(distributor, id);
}

// The order matters: the handler table has to exist and the children have to be bound before
// Subscribe, which uses the table unchecked and skips null children. The font and style rows are
// written after Subscribe, so their notifications can already reach OnControlChanged; mFilling
// keeps them from being reported to the host.
ZRRESULT LFontSelectionPanel::Initialize() {
  const ZRRESULT result = LPanel::Initialize();
  if (result < 0) return result;
  try {
    mHandlerTable = new LNotificationHandler<LFontSelectionPanel>(this);
    mFilling = true;
    BindChildren();
    StringArrayT<wchar_t, char> rows;
    GetTextOverflowNames(0, rows);
    FillRows(mXOverflowCombo, rows);
    GetTextOverflowNames(1, rows);
    FillRows(mYOverflowCombo, rows);
    if (!mSizeBox.IsNull()) {
      mSizeBox->SetRange(kSizeMinimum, kSizeMaximum, 0);
      mSizeBox->SetNumDecimals(kSizeDecimals);
      mSizeBox->SetIncrement(kSizeStep);
    }
    Subscribe();
    // The result is not looked at: with no face installed GetFontNames returns E_FAIL and an empty
    // list, and the panel still comes up, with no rows in its font box.
    GetFontNames(rows);
    FillRows(mFontCombo, rows);
    // The calls above empty or replace the array themselves, but AddItem appends, so the font
    // names have to be removed before the styles go in.
    rows.RemoveAll();
    for (const wchar_t *style : kStyleNames) rows.AddItem(style);
    FillRows(mStyleCombo, rows);
    if (!GetParent().IsNull() && GetParent()->GetName() == String(kAppEditorDialogName)) {
      const struct {
        const RCPtr<LButton> &button;
        const wchar_t *id;
      } labels[] = {{mOverrideFontName, L"LABEL_APP_FONT_NAME"},
                    {mOverrideFontStyle, L"LABEL_APP_FONT_STYLE"},
                    {mOverrideFontSize, L"LABEL_APP_FONT_SIZE"}};
      // The references in the table are to the member pointers themselves, so a button that was
      // not found shows up here as null and keeps no label.
      for (const auto &label : labels) {
        if (label.button.IsNull()) continue;
        String text;
        GetStringTableText(text, label.id);
        label.button->SetText(text);
      }
    }
    mFilling = false;
  } catch (const std::runtime_error &error) {
    mFilling = false;
    // Searching backwards from position 0 makes this a starts-with test. Only an error whose text
    // begins with "Runtime Error" becomes E_FAIL; another runtime_error goes on to the caller,
    // with mFilling already cleared.
    if (std::string(error.what()).rfind("Runtime Error", 0) != 0) throw;
    return E_FAIL;
  }
  return S_OK;
}

// A member may be null after this, and the code that uses it has to check, directly or through the
// editor helpers. A new child needs the lookup here, its line in Subscribe if it is to be heard,
// and its Reset in ReleaseInternalReferences.
void LFontSelectionPanel::BindChildren() {
  mOverrideFontName = FindEditorChild<LButton>(*this, L"buttonOverrideFontName", kFontPanelClass);
  mOverrideFontStyle = FindEditorChild<LButton>(*this, L"buttonOverrideFontStyle", kFontPanelClass);
  mOverrideFontSize = FindEditorChild<LButton>(*this, L"buttonOverrideFontSize", kFontPanelClass);
  mInheritsFromPanel = FindEditorChild<LControl>(*this, L"inheritsFromPanel", kFontPanelClass);
  // Both inherit switches sit inside this inner control. Without it they stay null,
  // InheritsFromParent gives false, and the application's values are the ones shown as inherited.
  if (!mInheritsFromPanel.IsNull()) {
    mFromParent = FindEditorChild<LButton>(*mInheritsFromPanel, L"buttonFromParent", kFontPanelClass);
    mFromApp = FindEditorChild<LButton>(*mInheritsFromPanel, L"buttonFromApp", kFontPanelClass);
  }
  mIsRelative = FindEditorChild<LButton>(*this, L"buttonIsRelative", kFontPanelClass);
  mFontCombo = FindEditorChild<LComboBox>(*this, L"comboBoxFont", kFontPanelClass);
  mStyleCombo = FindEditorChild<LComboBox>(*this, L"comboBoxStyle", kFontPanelClass);
  mXOverflowCombo = FindEditorChild<LComboBox>(*this, L"comboBoxXTextOverflow", kFontPanelClass);
  mYOverflowCombo = FindEditorChild<LComboBox>(*this, L"comboBoxYTextOverflow", kFontPanelClass);
  mOverrideXOverflow =
      FindEditorChild<LButton>(*this, L"buttonOverrideXTextOverflow", kFontPanelClass);
  mOverrideYOverflow =
      FindEditorChild<LButton>(*this, L"buttonOverrideYTextOverflow", kFontPanelClass);
  mSizeBox = FindEditorChild<LNumericUpDown>(*this, L"numericUpDownFontSize", kFontPanelClass);
}

// Leads every subscribed child to the one handler, which tells them apart by sender. Buttons and
// the up-down are heard on a value change, combo boxes on a selection change, so the name passed
// has to suit the kind of child.
void LFontSelectionPanel::Subscribe() {
  const auto on = [this](const auto &child, const wchar_t *name) {
    if (child.IsNull()) return;
    mHandlerTable->AddHandler(&LFontSelectionPanel::OnControlChanged,
                              NotificationDistributorRCPtr(child.Get()), name);
  };
  // "buttonFromApp" only mirrors "buttonFromParent" and is not listened to.
  on(mFromParent, kNidValueChange);
  on(mIsRelative, kNidValueChange);
  on(mFontCombo, kNidSelectionChange);
  on(mStyleCombo, kNidSelectionChange);
  on(mSizeBox, kNidValueChange);
  on(mOverrideFontName, kNidValueChange);
  on(mOverrideFontStyle, kNidValueChange);
  on(mOverrideFontSize, kNidValueChange);
  on(mOverrideXOverflow, kNidValueChange);
  on(mOverrideYOverflow, kNidValueChange);
  on(mXOverflowCombo, kNidSelectionChange);
  on(mYOverflowCombo, kNidSelectionChange);
}

// Lets go of the children, the parent's font and the handler table before the base releases its
// own. A call that comes later finds null members and relies on the null checks in the helpers and
// in UnregisterNotification.
ZRRESULT LFontSelectionPanel::ReleaseInternalReferences() {
  for (RCPtr<LButton> *button : {&mOverrideFontName, &mOverrideFontStyle, &mOverrideFontSize,
                                 &mFromParent, &mFromApp, &mIsRelative, &mOverrideXOverflow,
                                 &mOverrideYOverflow}) {
    button->Reset();
  }
  for (RCPtr<LComboBox> *combo : {&mFontCombo, &mStyleCombo, &mXOverflowCombo, &mYOverflowCombo}) {
    combo->Reset();
  }
  mInheritsFromPanel.Reset();
  mSizeBox.Reset();
  mParentFont.Reset();
  mHandlerTable.Reset();
  return LPanel::ReleaseInternalReferences();
}

// ---- Inherited values ----

bool LFontSelectionPanel::InheritsFromParent() const { return IsEditorSwitchOn(mFromParent); }

// Returns a reference to a member, so the next SetFont can change the string behind it; copy it to
// keep it longer.
const String &LFontSelectionPanel::InheritedFaceName() const {
  return InheritsFromParent() ? mParentFaceName : mAppFaceName;
}

// Follows the switch as it stands now, not as SetFont last left it: with a parent style of 1 and
// an application style of 0, the result goes from 1 to 0 as soon as the user turns the switch off.
int32_t LFontSelectionPanel::InheritedStyle() const {
  return InheritsFromParent() ? mParentStyle : mAppStyle;
}

float LFontSelectionPanel::InheritedSize() const {
  return InheritsFromParent() ? mParentSize : mAppSize;
}

// Compares the text of each row's data and takes the first match. An empty name selects nothing.
// When the combo box has no list box there are no rows to search, and the name goes straight to
// AddItem.
void LFontSelectionPanel::SelectFaceName(const String &faceName) {
  if (mFontCombo.IsNull()) return;
  if (faceName.IsEmpty()) {
    mFontCombo->SetSelectedIndex(-1);
    return;
  }
  const int32_t rows = mFontCombo->GetListBox().IsNull() ? 0 : mFontCombo->GetListBox()->GetItemCount();
  for (int32_t row = 0; row < rows; ++row) {
    const ConstRCPtr<LTaggableObject> data = mFontCombo->GetItemData(row);
    if (!data.IsNull() && data->ToString() == faceName) {
      mFontCombo->SetSelectedIndex(row);
      return;
    }
  }
  // A face the rows lack (not installed here, say) becomes a row: unselected, the box would go
  // on showing another face, which the next read would store in its place.
  const int32_t added = mFontCombo->AddItem(faceName);
  if (added >= 0) mFontCombo->SetSelectedIndex(added);
}

// ---- Showing and reading a font ----

ZRRESULT LFontSelectionPanel::SetFont(const ConstRCPtr<LFontDescriptor> &font,
                                      const ConstRCPtr<LFontDescriptor> &applicationFont,
                                      const ConstRCPtr<LFontDescriptor> &parentFont,
                                      bool inheritsFromParent) {
  // A null font is refused before anything is touched. After that each value goes through the same
  // steps: decide whether the font sets it, put the override switch to match, show the font's own
  // or the inherited value, and enable the control only if the font sets it.
  if (font.IsNull()) return E_INVALIDARG;
  // The writes below can send notifications, and a receiver might let go of the panel; this
  // reference keeps it alive until the method returns.
  const RCPtr<LControl> self(this);
  mFilling = true;
  // The record of user edits starts afresh with each font shown.
  mChangedValues = 0;
  mParentFont = parentFont;
  // Set before an inherited value is looked up, since InheritedFaceName, InheritedStyle and
  // InheritedSize all read this switch.
  SetEditorSwitch(mFromParent, inheritsFromParent);
  SetEditorSwitch(mFromApp, !inheritsFromParent);
  SetEditorSwitch(mIsRelative, font->IsSizeRelative());
  // With no parent font there is nothing to switch to, so the user cannot operate the switch; its
  // state is still the one the caller passed.
  EnableEditorControl(mFromParent, !parentFont.IsNull());
  // Without an application font the values of the last call stay in use.
  if (!applicationFont.IsNull()) {
    mAppFaceName = applicationFont->GetFaceName();
    mAppSize = applicationFont->GetSize();
    mAppStyle = applicationFont->GetStyle();
    mAppXOverflow = applicationFont->GetXOverflow();
    mAppYOverflow = applicationFont->GetYOverflow();
  }
  if (!parentFont.IsNull() && inheritsFromParent) {
    mParentFaceName = parentFont->GetFaceName();
    mParentSize = parentFont->GetSize();
    mParentStyle = parentFont->GetStyle();
  }

  const bool faceSet = !font->GetFaceName().IsEmpty();
  SetEditorSwitch(mOverrideFontName, faceSet);
  SelectFaceName(faceSet ? font->GetFaceName() : InheritedFaceName());
  EnableEditorControl(mFontCombo, faceSet);

  // The mark for unset is -1 because 0 is a real style, REGULAR. A font with style 0 gets its
  // override on and row 0 selected; one with -1 gets the override off and the inherited row,
  // disabled.
  const bool styleSet = font->GetStyle() != -1;
  SetEditorSwitch(mOverrideFontStyle, styleSet);
  SelectRow(mStyleCombo, styleSet ? font->GetStyle() : InheritedStyle());
  EnableEditorControl(mStyleCombo, styleSet);

  // A size counts as set only above zero. A font of size 12 shows 12 with the override on; a font
  // of size 0, inheriting from an application font of size 9, shows 9 with the override off and
  // the box disabled.
  const bool sizeSet = font->GetSize() > 0.0f;
  SetEditorSwitch(mOverrideFontSize, sizeSet);
  // Written after the relative and override switches, because OnControlChanged adjusts the box for
  // those even while mFilling is set and may have put 0 or the inherited size into it.
  if (!mSizeBox.IsNull()) mSizeBox->SetRealValue(font->GetSize());
  EnableEditorControl(mSizeBox, sizeSet);
  if (!sizeSet) {
    if (!mSizeBox.IsNull()) mSizeBox->SetRealValue(InheritedSize());
    EnableEditorControl(mIsRelative, false);
  } else {
    // Switching the size override off and on later enables it whatever the font said.
    EnableEditorControl(mIsRelative, font->IsSizeRelative());
  }

  // Overflows have no parent values here: an unset one shows the application's, whatever the
  // inherits switch says.
  const bool xSet = font->GetXOverflow() != -1;
  SetEditorSwitch(mOverrideXOverflow, xSet);
  SelectRow(mXOverflowCombo, xSet ? font->GetXOverflow() : mAppXOverflow);
  EnableEditorControl(mXOverflowCombo, xSet);
  const bool ySet = font->GetYOverflow() != -1;
  SetEditorSwitch(mOverrideYOverflow, ySet);
  SelectRow(mYOverflowCombo, ySet ? font->GetYOverflow() : mAppYOverflow);
  EnableEditorControl(mYOverflowCombo, ySet);
  mFilling = false;
  return S_OK;
}

// Face, style and size are written only when their override is on; otherwise they stay as
// LFontDescriptor::Create left them. The overflows are written either way, with kOverflowNotSet
// when not overridden. Neither the panel nor mChangedValues is altered, so the host may call this
// while it is being notified.
ZRRESULT LFontSelectionPanel::GetFont(RCPtr<LFontDescriptor> &font, bool &inheritsFromParent) const {
  font = LFontDescriptor::Create();
  inheritsFromParent = IsEditorSwitchOn(mFromParent);
  if (IsEditorSwitchOn(mOverrideFontName) && !mFontCombo.IsNull()) font->SetFaceName(mFontCombo->GetText());
  // The face is read as text, but style and overflows as row indexes: row 6, UNDERLINE_ITALIC, is
  // stored as 6 = 4 + 2. With no row selected the index is -1, which SetFont takes as unset.
  if (IsEditorSwitchOn(mOverrideFontStyle)) font->SetStyle(SelectedRow(mStyleCombo));
  if (IsEditorSwitchOn(mOverrideFontSize) && !mSizeBox.IsNull()) {
    // The box keeps a normalized value, which has to be mapped back to its range to be a font
    // size. The relative mark goes with the size and is not written when the size is inherited.
    font->SetSize(static_cast<float>(mSizeBox->NormalizedToRange(mSizeBox->GetValue())));
    font->SetSizeRelative(IsEditorSwitchOn(mIsRelative));
  }
  font->SetXOverflow(IsEditorSwitchOn(mOverrideXOverflow) ? SelectedRow(mXOverflowCombo)
                                              : LFontDescriptor::kOverflowNotSet);
  font->SetYOverflow(IsEditorSwitchOn(mOverrideYOverflow) ? SelectedRow(mYOverflowCombo)
                                              : LFontDescriptor::kOverflowNotSet);
  return S_OK;
}

// ---- Child changes ----

NHRESULT LFontSelectionPanel::OnControlChanged(const NotificationDistributorRCPtr &sender,
                                               const ConstNotificationRCPtr &) {
  const RCPtr<LControl> self(this);
  // From here to the mFilling test the controls are brought in line with their switches. Turning
  // the name override off, for example, disables the font box and puts the inherited face back
  // into it, so a face chosen earlier is not kept.
  if (IsEditorSender(sender, mOverrideFontName)) {
    const bool on = IsEditorSwitchOn(mOverrideFontName);
    EnableEditorControl(mFontCombo, on);
    if (!on) SelectFaceName(InheritedFaceName());
  }
  if (IsEditorSender(sender, mOverrideFontStyle)) {
    const bool on = IsEditorSwitchOn(mOverrideFontStyle);
    EnableEditorControl(mStyleCombo, on);
    if (!on) SelectRow(mStyleCombo, InheritedStyle());
  }
  if (IsEditorSender(sender, mOverrideFontSize)) {
    const bool on = IsEditorSwitchOn(mOverrideFontSize);
    EnableEditorControl(mSizeBox, on);
    EnableEditorControl(mIsRelative, on);
    if (!on) {
      // If this write notifies, the handler comes back through the mIsRelative branch, which
      // writes the same inherited size as the next line, so the box ends up the same either way.
      SetEditorSwitch(mIsRelative, false);
      if (!mSizeBox.IsNull()) mSizeBox->SetRealValue(InheritedSize());
    }
  }
  if (IsEditorSender(sender, mIsRelative) && !mSizeBox.IsNull()) {
    // A relative size starts from 0.0 and an absolute one from the inherited size, so flipping the
    // switch discards the number that was in the box.
    mSizeBox->SetRealValue(IsEditorSwitchOn(mIsRelative) ? 0.0 : static_cast<double>(InheritedSize()));
  }
  if (IsEditorSender(sender, mOverrideXOverflow)) {
    const bool on = IsEditorSwitchOn(mOverrideXOverflow);
    EnableEditorControl(mXOverflowCombo, on);
    if (!on) SelectRow(mXOverflowCombo, mAppXOverflow);
  }
  if (IsEditorSender(sender, mOverrideYOverflow)) {
    const bool on = IsEditorSwitchOn(mOverrideYOverflow);
    EnableEditorControl(mYOverflowCombo, on);
    if (!on) SelectRow(mYOverflowCombo, mAppYOverflow);
  }
  // Stands after the adjustments on purpose: SetFont and Initialize still get controls that agree
  // with their switches, but the host is not told of changes that are not the user's.
  if (mFilling) return 1;
  // Marked before the host hears of it: the host reads the panel while it is told.
  const struct {
    bool sent;
    uint32_t value;
  } values[] = {
      {IsEditorSender(sender, mOverrideFontName) || IsEditorSender(sender, mFontCombo), kChangedFace},
      {IsEditorSender(sender, mOverrideFontStyle) || IsEditorSender(sender, mStyleCombo), kChangedStyle},
      {IsEditorSender(sender, mOverrideFontSize) || IsEditorSender(sender, mSizeBox) ||
           IsEditorSender(sender, mIsRelative),
       kChangedSize},
      {IsEditorSender(sender, mOverrideXOverflow) || IsEditorSender(sender, mXOverflowCombo), kChangedXOverflow},
      {IsEditorSender(sender, mOverrideYOverflow) || IsEditorSender(sender, mYOverflowCombo), kChangedYOverflow},
      {IsEditorSender(sender, mFromParent), kChangedInherits},
  };
  // Marks add up until SetFont clears them: an edit of the face and then of the size leaves
  // kChangedFace | kChangedSize. An override and the controls it governs share one mark, so an
  // adjustment made above that comes back through this handler marks no further value.
  for (const auto &value : values) {
    if (value.sent) mChangedValues |= value.value;
  }
  Distribute(LNotification::Create(kNidValueChange));
  return 1;
}

// ---- Rows ----

StringArrayT<wchar_t, char> LFontSelectionPanel::ArrangeFontNames(const std::vector<String> &installed) {
  // Fixed faces come first, in the order and spelling of kFixedFaceNames, then the remaining
  // installed ones, sorted. Installed "Zed", "Tahoma", "Abc" and "Arial" give "Arial", "Tahoma",
  // "Abc", "Zed".
  const auto isInstalled = [&installed](const String &name) {
    return std::any_of(installed.begin(), installed.end(),
                       [&name](const String &face) { return face.Compare(name, false) == 0; });
  };
  StringArrayT<wchar_t, char> names;
  for (const wchar_t *face : kFixedFaceNames) {
    if (isInstalled(face)) names.AddItem(face);
  }
  std::vector<String> others;
  for (const String &face : installed) {
    const bool listed = std::any_of(std::begin(kFixedFaceNames), std::end(kFixedFaceNames),
                                    [&face](const wchar_t *fixed) {
                                      return face.Compare(String(fixed), false) == 0;
                                    });
    // The installed list may name a face more than once; the first occurrence is kept, so that the
    // box does not offer the same face in two rows.
    const bool seen = std::any_of(others.begin(), others.end(),
                                  [&face](const String &other) { return face.Compare(other, false) == 0; });
    if (!listed && !seen) others.push_back(face);
  }
  // Only the others are sorted; the fixed faces are already in names and keep their places.
  std::sort(others.begin(), others.end());
  for (const String &face : others) names.AddItem(face);
  return names;
}

// The names are replaced even when the result is E_FAIL, which here means only that the list came
// out empty.
ZRRESULT LFontSelectionPanel::GetFontNames(StringArrayT<wchar_t, char> &names) {
  names = ArrangeFontNames(LFont::GetInstalledFaceNames());
  return names.GetCount() == 0 ? E_FAIL : S_OK;
}

// Direction 0 serves the X box and 1 the Y box. GetFont stores the selected row, so the order is
// part of the data: Clip is 0, Expand 1 and Wrap 2. The array is emptied before the check, so
// another direction gives E_FAIL and no rows.
ZRRESULT LFontSelectionPanel::GetTextOverflowNames(int32_t direction,
                                                   StringArrayT<wchar_t, char> &names) {
  names.RemoveAll();
  if (direction != 0 && direction != 1) return E_FAIL;
  names.AddItem(L"Clip");
  names.AddItem(L"Expand");
  // Comes last so that 0 and 1 mean the same in both directions; placed earlier, it would shift
  // the X values against the Y values.
  if (direction == 0) names.AddItem(L"Wrap");
  return S_OK;
}

}  // namespace ZR
