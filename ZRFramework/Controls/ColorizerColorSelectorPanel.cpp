/*
 * Keeps a combo box of named colours, a box of hexadecimal digits and four channel up-downs
 * showing one colour. An edit in any of them comes through the handler table to OnChildChanged,
 * which works out a colour from the sender, has SetColor rewrite every view and then notifies the
 * owner. mUpdating is raised during those writes, so the notifications they cause do not start
 * another round. Initialize has to run first: it binds the children, fills the swatch list if it
 * is empty and adds the handlers. That list is one program-wide object, and its reference count
 * tells the last panel's destructor when to empty it.
 */
#include "ZRFramework/Controls/ColorizerColorSelectorPanel.h"

#include <cmath>
#include <stdexcept>

#include "ZRFramework/ControlBase/Colorizer.h"
#include "ZRFramework/ControlBase/ControlNotificationNames.h"
#include "ZRFramework/ControlBase/Look.h"
#include "ZRFramework/Controls/Button.h"
#include "ZRFramework/Controls/CheckedComboBox.h"
#include "ZRFramework/Controls/CheckedListBox.h"
#include "ZRFramework/Controls/DescriptorEditorSupport.h"
#include "ZRFramework/Controls/EditorPanelSupport.h"
#include "ZRFramework/Controls/NumericUpDown.h"
#include "ZRFramework/Controls/TextBox.h"
#include "ZRFramework/ObjectBase/WrapperStringable.h"
#include "ZRFramework/Utilities/Graphics/Bitmap.h"
#include "ZRFramework/Utilities/Storage/StringUtf8.h"

namespace ZR {

namespace {

using String = StringT<wchar_t, char>;

constexpr const wchar_t *kColorSelectorClass = L"LColorizerColorSelectorPanel";

// The position in this table is also the row number in the shared list and in the combo box, so a
// change of order moves all three together. Two values occur twice: Aqua and Cyan are both
// 0xFF00FFFF, Fuchsia and Magenta both 0xFFFF00FF. SetColor stops at the first match, so picking
// Cyan ends with the Aqua row selected.
constexpr LColorizerColorSelectorPanel::SNamedColor kNamedColors[] = {
    {L"AliceBlue", 0xFFF0F8FF},
    {L"AntiqueWhite", 0xFFFAEBD7},
    {L"Aqua", 0xFF00FFFF},
    {L"Aquamarine", 0xFF7FFFD4},
    {L"Azure", 0xFFF0FFFF},
    {L"Beige", 0xFFF5F5DC},
    {L"Bisque", 0xFFFFE4C4},
    {L"Black", 0xFF000000},
    {L"BlanchedAlmond", 0xFFFFEBCD},
    {L"Blue", 0xFF0000FF},
    {L"BlueViolet", 0xFF8A2BE2},
    {L"Brown", 0xFFA52A2A},
    {L"BurlyWood", 0xFFDEB887},
    {L"CadetBlue", 0xFF5F9EA0},
    {L"Chartreuse", 0xFF7FFF00},
    {L"Chocolate", 0xFFD2691E},
    {L"Coral", 0xFFFF7F50},
    {L"CornflowerBlue", 0xFF6495ED},
    {L"Cornsilk", 0xFFFFF8DC},
    {L"Crimson", 0xFFDC143C},
    {L"Cyan", 0xFF00FFFF},
    {L"DarkBlue", 0xFF00008B},
    {L"DarkCyan", 0xFF008B8B},
    {L"DarkGoldenrod", 0xFFB8860B},
    {L"DarkGray", 0xFFA9A9A9},
    {L"DarkGreen", 0xFF006400},
    {L"DarkKhaki", 0xFFBDB76B},
    {L"DarkMagenta", 0xFF8B008B},
    {L"DarkOliveGreen", 0xFF556B2F},
    {L"DarkOrange", 0xFFFF8C00},
    {L"DarkOrchid", 0xFF9932CC},
    {L"DarkRed", 0xFF8B0000},
    {L"DarkSalmon", 0xFFE9967A},
    // Not the web colour's 8FBC8F: the value the program's colour names have always had.
    {L"DarkSeaGreen", 0xFF8FBC8B},
    {L"DarkSlateBlue", 0xFF483D8B},
    {L"DarkSlateGray", 0xFF2F4F4F},
    {L"DarkTurquoise", 0xFF00CED1},
    {L"DarkViolet", 0xFF9400D3},
    {L"DeepPink", 0xFFFF1493},
    {L"DeepSkyBlue", 0xFF00BFFF},
    {L"DimGray", 0xFF696969},
    {L"DodgerBlue", 0xFF1E90FF},
    {L"Firebrick", 0xFFB22222},
    {L"FloralWhite", 0xFFFFFAF0},
    {L"ForestGreen", 0xFF228B22},
    {L"Fuchsia", 0xFFFF00FF},
    {L"Gainsboro", 0xFFDCDCDC},
    {L"GhostWhite", 0xFFF8F8FF},
    {L"Gold", 0xFFFFD700},
    {L"Goldenrod", 0xFFDAA520},
    {L"Gray", 0xFF808080},
    {L"Green", 0xFF008000},
    {L"GreenYellow", 0xFFADFF2F},
    {L"Honeydew", 0xFFF0FFF0},
    {L"HotPink", 0xFFFF69B4},
    {L"IndianRed", 0xFFCD5C5C},
    {L"Indigo", 0xFF4B0082},
    {L"Ivory", 0xFFFFFFF0},
    {L"Khaki", 0xFFF0E68C},
    {L"Lavender", 0xFFE6E6FA},
    {L"LavenderBlush", 0xFFFFF0F5},
    {L"LawnGreen", 0xFF7CFC00},
    {L"LemonChiffon", 0xFFFFFACD},
    {L"LightBlue", 0xFFADD8E6},
    {L"LightCoral", 0xFFF08080},
    {L"LightCyan", 0xFFE0FFFF},
    {L"LightGoldenrodYellow", 0xFFFAFAD2},
    {L"LightGray", 0xFFD3D3D3},
    {L"LightGreen", 0xFF90EE90},
    {L"LightPink", 0xFFFFB6C1},
    {L"LightSalmon", 0xFFFFA07A},
    {L"LightSeaGreen", 0xFF20B2AA},
    {L"LightSkyBlue", 0xFF87CEFA},
    {L"LightSlateGray", 0xFF778899},
    {L"LightSteelBlue", 0xFFB0C4DE},
    {L"LightYellow", 0xFFFFFFE0},
    {L"Lime", 0xFF00FF00},
    {L"LimeGreen", 0xFF32CD32},
    {L"Linen", 0xFFFAF0E6},
    {L"Magenta", 0xFFFF00FF},
    {L"Maroon", 0xFF800000},
    {L"MediumAquamarine", 0xFF66CDAA},
    {L"MediumBlue", 0xFF0000CD},
    {L"MediumOrchid", 0xFFBA55D3},
    {L"MediumPurple", 0xFF9370DB},
    {L"MediumSeaGreen", 0xFF3CB371},
    {L"MediumSlateBlue", 0xFF7B68EE},
    {L"MediumSpringGreen", 0xFF00FA9A},
    {L"MediumTurquoise", 0xFF48D1CC},
    {L"MediumVioletRed", 0xFFC71585},
    {L"MidnightBlue", 0xFF191970},
    {L"MintCream", 0xFFF5FFFA},
    {L"MistyRose", 0xFFFFE4E1},
    {L"Moccasin", 0xFFFFE4B5},
    {L"NavajoWhite", 0xFFFFDEAD},
    {L"Navy", 0xFF000080},
    {L"OldLace", 0xFFFDF5E6},
    {L"Olive", 0xFF808000},
    {L"OliveDrab", 0xFF6B8E23},
    {L"Orange", 0xFFFFA500},
    {L"OrangeRed", 0xFFFF4500},
    {L"Orchid", 0xFFDA70D6},
    {L"PaleGoldenrod", 0xFFEEE8AA},
    {L"PaleGreen", 0xFF98FB98},
    {L"PaleTurquoise", 0xFFAFEEEE},
    {L"PaleVioletRed", 0xFFDB7093},
    {L"PapayaWhip", 0xFFFFEFD5},
    {L"PeachPuff", 0xFFFFDAB9},
    {L"Peru", 0xFFCD853F},
    {L"Pink", 0xFFFFC0CB},
    {L"Plum", 0xFFDDA0DD},
    {L"PowderBlue", 0xFFB0E0E6},
    {L"Purple", 0xFF800080},
    {L"Red", 0xFFFF0000},
    {L"RosyBrown", 0xFFBC8F8F},
    {L"RoyalBlue", 0xFF4169E1},
    {L"SaddleBrown", 0xFF8B4513},
    {L"Salmon", 0xFFFA8072},
    {L"SandyBrown", 0xFFF4A460},
    {L"SeaGreen", 0xFF2E8B57},
    {L"SeaShell", 0xFFFFF5EE},
    {L"Sienna", 0xFFA0522D},
    {L"Silver", 0xFFC0C0C0},
    {L"SkyBlue", 0xFF87CEEB},
    {L"SlateBlue", 0xFF6A5ACD},
    {L"SlateGray", 0xFF708090},
    {L"Snow", 0xFFFFFAFA},
    {L"SpringGreen", 0xFF00FF7F},
    {L"SteelBlue", 0xFF4682B4},
    {L"Tan", 0xFFD2B48C},
    {L"Teal", 0xFF008080},
    {L"Thistle", 0xFFD8BFD8},
    {L"Tomato", 0xFFFF6347},
    {L"Transparent", 0x00FFFFFF},
    {L"Turquoise", 0xFF40E0D0},
    {L"Violet", 0xFFEE82EE},
    {L"Wheat", 0xFFF5DEB3},
    {L"White", 0xFFFFFFFF},
    {L"WhiteSmoke", 0xFFF5F5F5},
    {L"Yellow", 0xFFFFFF00},
    {L"YellowGreen", 0xFF9ACD32},
};
// Stops the build when a row is added or dropped without this count being changed too; the
// header's comments name the same number.
static_assert(std::size(kNamedColors) == 141);

// The characters the digits box takes: upper-case hexadecimal digits, as the box shows them.
constexpr const wchar_t *kHexDigits = L"0123456789ABCDEF";
// Two digits for each of the four channels, the same width that SetColor writes with %08X.
constexpr int32_t kHexDigitCount = 8;

// An up-down's value as one colour byte: truncated toward zero, its low 8 bits.
uint32_t ChannelByte(const RCPtr<LNumericUpDown> &box) {
  // A missing box counts as 0, so without the alpha up-down GetColor gives a colour with alpha 0.
  if (box.IsNull()) return 0;
  const double value = box->NormalizedToRange(box->GetValue());
  // Converting a NaN or an infinity to an integer is undefined in C++, so both are turned into 0
  // before the cast.
  if (!std::isfinite(value)) return 0;
  // 127.9 gives 127. The step through a signed 64-bit integer keeps a negative value defined: -1
  // would become 0xFFFFFFFF and then 255, and 256 would wrap to 0. Inside the range 0 to 255 that
  // Initialize sets, the mask changes nothing.
  return static_cast<uint32_t>(static_cast<int64_t>(std::trunc(value))) & 0xFF;
}

// A solid colorizer of the colour, as the registry gives it.
RCPtr<LColorizer> SolidColorizer(const ColorRGBA &color) {
  // Create hands its result back through this pointer, which starts out null. The end colour and
  // the four gradient coordinates are only filler here, since the fill is solid. No name is
  // passed, in contrast to CreateNamed in FillSwatches.
  RCPtr<LColorizer> colorizer;
  LColorizer::Create(colorizer, color, LColorizer::kSolid, ColorRGBA(), 0, 0, 0, 0);
  return colorizer;
}

// The swatch bitmap a row of the shared list wraps; null for anything else.
ConstRCPtr<LBitmap> SwatchOf(const ConstRCPtr<LTaggableObject> &row) {
  // A dynamic_cast of a null pointer gives null, so an empty row needs no test of its own.
  const auto *wrapper = dynamic_cast<const LTaggableConstWrapper *>(row.Get());
  if (wrapper == nullptr) return nullptr;
  // The second cast covers a wrapper that holds something other than a bitmap: the result is then
  // null, and callers have to test for it.
  return ConstRCPtr<LBitmap>(dynamic_cast<const LBitmap *>(wrapper->GetWrapped().Get()));
}

}  // namespace

// The span points into a constant table with static storage, so a caller may keep it for as long
// as the program runs.
std::span<const LColorizerColorSelectorPanel::SNamedColor>
LColorizerColorSelectorPanel::GetNamedColors() {
  return kNamedColors;
}

// Returns a reference to the one static pointer, so calling this does not raise the reference
// count. The destructor depends on that when it compares the count with 1.
auto LColorizerColorSelectorPanel::GetNamedColorSwatches() -> const RCPtr<SwatchList> & {
  // Never destroyed: the last panel empties it, so nothing it held outlives the registries.
  static const RCPtr<SwatchList> *const swatches = new RCPtr<SwatchList>(new SwatchList());
  return *swatches;
}

LColorizerColorSelectorPanel::LColorizerColorSelectorPanel(const RCPtr<LControl> &parent,
                                                           const String &name)
    : LPanel(parent, name) {}

// With two panels alive the list has three references: theirs and the static one. The first panel
// to go leaves two and touches nothing; the second leaves one and empties the list, which makes
// the next FillSwatches build it again.
LColorizerColorSelectorPanel::~LColorizerColorSelectorPanel() {
  // Has to come before the count is read. Were this panel's own reference still held, the last
  // panel would see 2 and leave the list full.
  mSwatches.Reset();
  // Only the program-wide reference is left: no colour selector uses the swatches any more.
  const RCPtr<SwatchList> &shared = GetNamedColorSwatches();
  if (shared->GetRefCount() == 1) shared->RemoveAll();
}

// The handler table is asked only once IsCreated() is true. A notification it claims stops here;
// any other goes on to LPanel.
void LColorizerColorSelectorPanel::ReceiveNotification(const NotificationDistributorRCPtr &sender,
                                                       const ConstNotificationRCPtr &notification) {
  if (IsCreated() && DispatchAtLevel(mHandlerTable, sender, notification)) return;
  LPanel::ReceiveNotification(sender, notification);
}

// The table is null before Initialize and after ReleaseInternalReferences, hence the test. The
// base is called in either case, and its result is the one returned.
ZRRESULT LColorizerColorSelectorPanel::UnregisterNotification(
    const NotificationDistributorRCPtr &distributor, NotificationID id) {
  if (!mHandlerTable.IsNull()) mHandlerTable->RemoveHandler(distributor, id);
  return LPanel::UnregisterNotification(distributor, id);
}

// Lets go of the children and the handler table but not of mSwatches: the panel counts as a user
// of the shared list until it is destroyed. The other methods test the child pointers for null, so
// a later GetColor reads 0 in each channel and a later SetColor writes nothing.
ZRRESULT LColorizerColorSelectorPanel::ReleaseInternalReferences() {
  mComboBoxColor.Reset();
  mHexTextBox.Reset();
  mHexPanel.Reset();
  mRgbPanel.Reset();
  mUpDownRed.Reset();
  mUpDownGreen.Reset();
  mUpDownBlue.Reset();
  mUpDownAlpha.Reset();
  mHandlerTable.Reset();
  return LPanel::ReleaseInternalReferences();
}

// The digits box and the up-downs are looked up inside their own sub-panels, not directly under
// this panel. If a sub-panel is missing, the pointers to its contents stay null and the rest of
// the code passes over them.
void LColorizerColorSelectorPanel::BindChildren() {
  mComboBoxColor = FindEditorChild<LCheckedComboBox>(*this, L"comboBoxColor", kColorSelectorClass);
  mHexPanel = FindEditorChild<LControl>(*this, L"hexPanel", kColorSelectorClass);
  if (!mHexPanel.IsNull()) {
    mHexTextBox = FindEditorChild<LTextBox>(*mHexPanel, L"textBox", kColorSelectorClass);
  }
  mRgbPanel = FindEditorChild<LControl>(*this, L"rgbPanel", kColorSelectorClass);
  if (!mRgbPanel.IsNull()) {
    mUpDownRed =
        FindEditorChild<LNumericUpDown>(*mRgbPanel, L"numericUpDownR", kColorSelectorClass);
    mUpDownGreen =
        FindEditorChild<LNumericUpDown>(*mRgbPanel, L"numericUpDownG", kColorSelectorClass);
    mUpDownBlue =
        FindEditorChild<LNumericUpDown>(*mRgbPanel, L"numericUpDownB", kColorSelectorClass);
    mUpDownAlpha =
        FindEditorChild<LNumericUpDown>(*mRgbPanel, L"numericUpDownA", kColorSelectorClass);
  }
}

ZRRESULT LColorizerColorSelectorPanel::Initialize() {
  // A failure of the base returns before the handler table is made, so ReceiveNotification and
  // UnregisterNotification must cope with a null table.
  const ZRRESULT result = LPanel::Initialize();
  if (result < 0) return result;
  mHandlerTable = new LNotificationHandler<LColorizerColorSelectorPanel>(this);
  // Only std::runtime_error and what derives from it is turned into E_FAIL; any other exception
  // passes on to the caller.
  try {
    BindChildren();
    // Taken even when there is no combo box, so that this panel is counted as a user of the list
    // from here on. FillSwatches and SetColor both work through this pointer.
    mSwatches = GetNamedColorSwatches();
    if (!mComboBoxColor.IsNull()) {
      // Picture mode: the rows' check boxes only show the swatches and take no clicks.
      mComboBoxColor->SetCheckBoxPassive(true);
      if (const RCPtr<LButton> checkBox = mComboBoxColor->GetCheckBox(); !checkBox.IsNull()) {
        checkBox->SetIndicatorOnly(true);
      }
      const RCPtr<LCheckedListBox> &list = mComboBoxColor->GetCheckedListBox();
      if (!list.IsNull()) list->SetCheckBoxesPassive(true);
      // Must precede SetItemsFromArray, because it may put a scratch row into the combo box and
      // then clear the list box to measure a check box.
      FillSwatches();
      mComboBoxColor->SetItemsFromArray(mSwatches);
      if (!list.IsNull()) {
        // The icon of each row is the bitmap that the wrapper in the same row holds, so list rows
        // and swatches share one index.
        for (int32_t row = 0; row < mSwatches->GetCount(); ++row) {
          list->SetItemIcon(row, SwatchOf(ConstRCPtr<LTaggableObject>(
                                     mSwatches->GetConstPtrAt(static_cast<uint32_t>(row))->Get())));
        }
      }
    }
    if (!mHexTextBox.IsNull()) {
      // With filterAccepts true the string lists the characters let in, not those kept out.
      mHexTextBox->characterFilter = kHexDigits;
      mHexTextBox->filterAccepts = true;
      mHexTextBox->SetMaxLength(kHexDigitCount);
    }
    for (const RCPtr<LNumericUpDown> *box :
         {&mUpDownRed, &mUpDownGreen, &mUpDownBlue, &mUpDownAlpha}) {
      if (!box->IsNull()) (*box)->SetRange(0.0, 255.0, 0);
    }
    // Alpha starts at full, so the first colour read below is opaque whatever the other three
    // boxes hold.
    if (!mUpDownAlpha.IsNull()) mUpDownAlpha->SetRealValue(255.0);

    // Turns a typed child pointer into the distributor pointer that AddHandler takes as the sender
    // to listen to.
    const auto on = [](const auto &control) { return NotificationDistributorRCPtr(control.Get()); };
    // All the children report to the same OnChildChanged, which tells them apart by the sender.
    // What differs is the notification listened for: a selection change here, a value change from
    // the up-downs and the validated notification from the digits box.
    if (!mComboBoxColor.IsNull()) {
      mHandlerTable->AddHandler(&LColorizerColorSelectorPanel::OnChildChanged, on(mComboBoxColor),
                                kNidSelectionChange);
    }
    for (const RCPtr<LNumericUpDown> *box :
         {&mUpDownRed, &mUpDownGreen, &mUpDownBlue, &mUpDownAlpha}) {
      if (box->IsNull()) continue;
      mHandlerTable->AddHandler(&LColorizerColorSelectorPanel::OnChildChanged, on(*box),
                                kNidValueChange);
    }
    if (!mHexTextBox.IsNull()) {
      mHandlerTable->AddHandler(&LColorizerColorSelectorPanel::OnChildChanged, on(mHexTextBox),
                                kNidTextBoxValidated);
    }
    // Reading the up-downs and writing the result back brings the digits and the combo box into
    // line with them. With red, green and blue at 0 and alpha at 255 that is FF000000, the Black
    // row.
    ColorRGBA color;
    GetColor(color);
    SetColor(color);
  } catch (const std::runtime_error &) {
    mUpdating = false;
    return E_FAIL;
  }
  mUpdating = false;
  return S_OK;
}

void LColorizerColorSelectorPanel::FillSwatches() {
  // Only the first panel gets past this test. Later panels reuse its swatches, and with them the
  // size measured from its combo box.
  if (mSwatches->GetCount() > 0 || mComboBoxColor.IsNull()) return;
  // The row check boxes give the swatch size; a row is needed to have one to measure.
  mComboBoxColor->InsertItem(
      mComboBoxColor->GetListBox().IsNull() ? 0 : mComboBoxColor->GetListBox()->GetItemCount(),
      LStringableString::CreateTaggable(String()));
  int32_t width = 16;
  int32_t height = 16;
  mComboBoxColor->GetCheckBoxSize(width, height);
  // Takes the scratch row out again, clearing the selection first so that it does not point at a
  // row about to vanish.
  if (const RCPtr<LListBox> &list = mComboBoxColor->GetListBox(); !list.IsNull()) {
    mComboBoxColor->SetSelectedIndex(-1);
    list->RemoveAllItems();
  }
  // Keeps the bitmap at least one pixel each way, should the measured size be 0 or negative.
  const SizeT<int32_t> size{std::max(width, 1), std::max(height, 1)};
  // One row is added for every table entry, even when its name is already taken; skipping one
  // would shift all later rows against the table.
  for (const SNamedColor &named : kNamedColors) {
    const ColorRGBA color(named.argb);
    // Declared inside the loop so that each name starts from null; the test after CreateNamed then
    // speaks for this name alone.
    RCPtr<LColorizer> colorizer;
    LColorizer::CreateNamed(colorizer, named.name, color, LColorizer::kSolid, ColorRGBA(), 0, 0, 0,
                            0);
    // The application already names another colour so: its row shows this colour under the
    // registry's own name for it.
    if (colorizer.IsNull()) colorizer = SolidColorizer(color);
    const ConstRCPtr<LBitmap> swatch = LBitmap::ApplyColorizer(
        ConstRCPtr<LColorizer>(colorizer.Get()), 1.0f, size, nullptr, nullptr);
    // The wrapper is created const while the list stores pointers to non-const objects, hence the
    // const_cast. SwatchOf reads it back through const pointers.
    mSwatches->AddItem(RCPtr<LTaggableObject>(const_cast<LTaggableConstWrapper *>(
        LTaggableConstWrapper::Create(ConstRCPtr<LRefCountedObject>(swatch.Get())).Get())));
  }
}

// Packs the four bytes with alpha on top: 255, 100, 149 and 237 for alpha, red, green and blue
// give 0xFF6495ED, which is CornflowerBlue.
ZRRESULT LColorizerColorSelectorPanel::GetColor(ColorRGBA &out) const {
  const uint32_t argb = ChannelByte(mUpDownAlpha) << 24 | ChannelByte(mUpDownRed) << 16 |
                        ChannelByte(mUpDownGreen) << 8 | ChannelByte(mUpDownBlue);
  out = ColorRGBA(argb);
  return S_OK;
}

// The look's size is taken when there is one; only without a look does the control's own size,
// rounded to whole numbers, stand in.
SizeT<int32_t> LColorizerColorSelectorPanel::ClosedComboSize() const {
  if (mComboBoxColor.IsNull()) return {0, 0};
  const RCPtr<LLook> &look = mComboBoxColor->GetLook(-1);
  if (!look.IsNull()) return look->GetSize();
  const SizeT<double> size = mComboBoxColor->GetSize();
  return {RoundEditorInteger(size.width), RoundEditorInteger(size.height)};
}

// Puts the swatch on every look of the combo box, so it stays the same whichever look is current.
// SetColor passes null when it has neither a matching row nor a size to fill.
void LColorizerColorSelectorPanel::ShowSwatch(const ConstRCPtr<LBitmap> &swatch) {
  if (mComboBoxColor.IsNull()) return;
  bool changed = false;
  for (int32_t index = mComboBoxColor->GetLookCount() - 1; index >= 0; --index) {
    const RCPtr<LLook> &look = mComboBoxColor->GetLook(index);
    // Only S_OK counts as a change, so the combo box is redrawn once after the loop, and not at
    // all if no look reports one.
    if (!look.IsNull() && look->SetOverlayPart(swatch, kResizeTile, false) == S_OK) changed = true;
  }
  if (changed) mComboBoxColor->InvalidateAll();
}

void LColorizerColorSelectorPanel::SetColor(const ColorRGBA &color) {
  // While this scope lives, OnChildChanged returns at once. Without it each write below would come
  // back as a user edit and call SetColor again with the children only partly updated.
  const CEditorUpdateScope updating(mUpdating);
  // Holds a reference to the panel until the method ends, in case a notification raised by the
  // writes below makes someone release it.
  const RCPtr<LControl> self(this);
  // The entries refer to the member pointers rather than copying them, so this array is good only
  // within the call.
  const struct {
    const RCPtr<LNumericUpDown> &box;
    float channel;
  } channels[] = {{mUpDownRed, color.red},
                  {mUpDownGreen, color.green},
                  {mUpDownBlue, color.blue},
                  {mUpDownAlpha, color.alpha}};
  for (const auto &channel : channels) {
    if (!channel.box.IsNull())
      channel.box->SetRealValue(static_cast<double>(channel.channel * 255.0f));
  }
  // The zero padding keeps the alpha digits: Transparent is written as 00FFFFFF, not FFFFFF.
  if (!mHexTextBox.IsNull()) mHexTextBox->SetText(String::Format(L"%08X", color.ToARGB()));
  if (mComboBoxColor.IsNull()) return;

  // The first named colour of exactly these values; the name does not count, so of two names
  // of one colour the first row is the one shown.
  const RCPtr<LColorizer> solid = SolidColorizer(color);
  ConstRCPtr<LBitmap> swatch;
  int32_t row = -1;
  // The search ends with the first match, since row is then no longer negative. Rows without a
  // bitmap are passed over.
  for (int32_t i = 0; i < mSwatches->GetCount() && row < 0; ++i) {
    const ConstRCPtr<LBitmap> candidate = SwatchOf(
        ConstRCPtr<LTaggableObject>(mSwatches->GetConstPtrAt(static_cast<uint32_t>(i))->Get()));
    if (candidate.IsNull() || !solid->IsEqualValue(candidate->GetColorizer().Get())) continue;
    row = i;
    swatch = candidate;
  }
  // The index found in mSwatches can be used as it is, because the combo box took its rows from
  // that same list.
  if (row >= 0) {
    mComboBoxColor->SetSelectedIndex(row);
  } else {
    // Both steps are needed to show a colour without a name: no row selected, and no earlier name
    // left in the text.
    mComboBoxColor->SetSelectedIndex(-1);
    mComboBoxColor->SetText(String());
    // A swatch of its own for a colour without a name, once the combo box has a size to fill.
    const SizeT<int32_t> size = ClosedComboSize();
    if (size.width >= 1 && size.height >= 1) {
      // This bitmap is made for the closed combo box at its full size and is not added to the
      // shared list, which holds named colours only.
      swatch = LBitmap::ApplyColorizer(ConstRCPtr<LColorizer>(solid.Get()), 1.0f, size, nullptr,
                                       nullptr);
    }
  }
  // Runs for a named and an unnamed colour alike, so the swatch of the previous colour does not
  // stay behind.
  ShowSwatch(swatch);
}

NHRESULT LColorizerColorSelectorPanel::OnChildChanged(const NotificationDistributorRCPtr &sender,
                                                      const ConstNotificationRCPtr &) {
  if (mUpdating) return 1;
  // Distribute hands control to the owner, which may drop the panel; this reference keeps it alive
  // until the handler returns.
  const RCPtr<LControl> self(this);
  // Transparent black is what remains if the selected row has no swatch or its swatch no
  // colorizer.
  ColorRGBA color(0.0f, 0.0f, 0.0f, 0.0f);
  const int32_t selected = mComboBoxColor.IsNull() ? -1 : mComboBoxColor->GetSelectedIndex();
  // With alpha at 128, picking Red gives 80FF0000; no named colour equals that, so SetColor clears
  // the row again and shows a swatch of its own. With alpha at 0, Red keeps its own alpha and
  // arrives as FFFF0000. A combo box notification with no row selected falls through to the last
  // branch and reads the up-downs.
  if (IsEditorSender(sender, mComboBoxColor.Get()) && selected >= 0) {
    const ConstRCPtr<LBitmap> swatch = SwatchOf(mComboBoxColor->GetItemData(selected));
    if (!swatch.IsNull() && !swatch->GetColorizer().IsNull())
      color = swatch->GetColorizer()->GetColor();
    // The alpha shown wins over the named colour's own, unless it is 0.
    const uint32_t alpha = ChannelByte(mUpDownAlpha);
    // Converted as every colour byte is, so that the colour matches the named colours exactly.
    if (alpha != 0) color.alpha = ColorRGBA(alpha << 24).alpha;
  } else if (IsEditorSender(sender, mHexTextBox.Get())) {
    // The UTF-8 copy is a temporary that lives until the end of this statement, which is long
    // enough for the c_str() pointer passed on.
    color.FromHexString(ToUtf8(mHexTextBox->GetText()).c_str());
  } else {
    GetColor(color);
  }
  // Must come before Distribute: the owner answers the notification by calling GetColor, which
  // reads the up-downs, and after a digits or combo box edit they hold the old colour until this
  // call.
  SetColor(color);
  Distribute(LNotification::Create(kNidValueChange));
  return 1;
}

}  // namespace ZR
