/*
 * Edits one look descriptor through child controls, split into a client part, a non-client list
 * and a text descriptor. Initialize binds the children and subscribes to them, and must come
 * before SetLook can fill them. From then on a change in a child reaches Rebuild, which makes the
 * three parts anew from the controls and sends a value change without data. The receiver then
 * fetches the result: GetLook for a base look, ApplyOverrides for a look that overrides a base.
 * The mode given to SetLook decides which of the two works, and mUpdating keeps Rebuild quiet
 * while SetLook fills the controls.
 */
#include "ZRFramework/Controls/LookEditPanel.h"

#include <iterator>
#include <stdexcept>

#include "ZRFramework/ControlBase/Colorizer.h"
#include "ZRFramework/ControlBase/ControlNotificationNames.h"
#include "ZRFramework/ControlBase/VisualPartDescriptor.h"
#include "ZRFramework/Controls/Button.h"
#include "ZRFramework/Controls/ColorizerColorSelectorPanel.h"
#include "ZRFramework/Controls/DescriptorEditorSupport.h"
#include "ZRFramework/Controls/EditorPanelSupport.h"
#include "ZRFramework/Controls/FontSelectionPanel.h"
#include "ZRFramework/Controls/NonClientListEditPanel.h"
#include "ZRFramework/Controls/NumericUpDown.h"
#include "ZRFramework/Controls/PartEditPanel.h"

namespace ZR {

namespace {

using String = StringT<wchar_t, char>;

constexpr const wchar_t *kLookPanelClass = L"LLookEditPanel";

// Largest magnitude of an absolute offset. Initialize uses it with both signs for the text edges,
// but on one side of zero only for the client offsets.
constexpr double kLookLimit = 9999.0;
constexpr int32_t kRelativeDecimals = 4;
constexpr int32_t kAlignmentDecimals = 3;
// The step needs the three decimals above: with two, 0.005 could not be shown or told apart from
// its neighbours.
constexpr double kAlignmentStep = 0.005;
// The text part made for a text colour: a 4 x 4 fill, stretched.
constexpr int32_t kTextPartSize = 4;

// A text inset by 2 on every side, at the top left.
TextPlacement DefaultTextPlacement() {
  // Each axis lists relative start, absolute start, relative end, absolute end and alignment. On
  // an axis 100 long the start is 0.0 * 100 + 2 = 2 and the end 1.0 * 100 - 2 = 98, so an inset at
  // the end is a negative number.
  TextPlacement placement;
  placement.x = {0.0f, 2, 1.0f, -2, 0.0f};
  placement.y = {0.0f, 2, 1.0f, -2, 0.0f};
  return placement;
}

}  // namespace

LLookEditPanel::LLookEditPanel(const RCPtr<LControl> &parent, const String &name)
    : LPanel(parent, name) {}

LLookEditPanel::~LLookEditPanel() = default;

// Offers the notification to this class's own handlers first. LPanel sees it only when the panel
// is not created yet or no handler here settled it, so a handled notification does not get
// processed twice.
void LLookEditPanel::ReceiveNotification(const NotificationDistributorRCPtr &sender,
                                         const ConstNotificationRCPtr &notification) {
  if (IsCreated() && DispatchAtLevel(mHandlerTable, sender, notification)) return;
  LPanel::ReceiveNotification(sender, notification);
}

ZRRESULT LLookEditPanel::UnregisterNotification(const NotificationDistributorRCPtr &distributor,
                                                NotificationID id) {
  // The table exists only between Initialize and ReleaseInternalReferences, so an unregistration
  // outside that span goes to the base class alone.
  if (!mHandlerTable.IsNull()) mHandlerTable->RemoveHandler(distributor, id);
  return LPanel::UnregisterNotification(distributor, id);
}

// Drops the edited parts, the bound children and the handler table before the base class lets go
// of its own references. Since the other methods test the children for null, a new child member
// needs a Reset here and the same null test where it is used.
ZRRESULT LLookEditPanel::ReleaseInternalReferences() {
  mClientPart = nullptr;
  mNonClientList = nullptr;
  mTextDescriptor = nullptr;
  mPanelClientAreaDefinition.Reset();
  mButtonOverrideClientAreaDefinition.Reset();
  mPanelClientPosition.Reset();
  mUpDownClientOffsetLeft.Reset();
  mUpDownClientOffsetTop.Reset();
  mUpDownClientOffsetRight.Reset();
  mUpDownClientOffsetBottom.Reset();
  mPanelPart.Reset();
  mPanelNonClientList.Reset();
  mPanelTextDescriptor.Reset();
  mButtonOverrideTextDescriptor.Reset();
  mButtonIsEnabled.Reset();
  mButtonCopyToAllOtherLooks.Reset();
  mPanelEditTextDescriptor.Reset();
  mColorSelector.Reset();
  mFontPanel.Reset();
  for (STextEdge &edge : mTextEdges) {
    edge.absolute.Reset();
    edge.relative.Reset();
  }
  mUpDownHAlignment.Reset();
  mUpDownVAlignment.Reset();
  mHandlerTable.Reset();
  return LPanel::ReleaseInternalReferences();
}

// Looks the children up by name, going down one container at a time. Where a container is null the
// lookups below it are skipped and those members stay null, which the rest of the class accepts.
// The names have to match the layout's control names exactly.
void LLookEditPanel::BindChildren() {
  const wchar_t *const owner = kLookPanelClass;
  mPanelClientAreaDefinition =
      FindEditorChild<LControl>(*this, L"panelClientAreaDefinition", owner);
  if (!mPanelClientAreaDefinition.IsNull()) {
    const LControl &clientArea = *mPanelClientAreaDefinition;
    const RCPtr<LControl> header = FindEditorChild<LControl>(clientArea, L"panelHeader", owner);
    if (!header.IsNull()) {
      mButtonOverrideClientAreaDefinition =
          FindEditorChild<LButton>(*header, L"buttonOverrideClientAreaDefinition", owner);
    }
    mPanelClientPosition = FindEditorChild<LControl>(clientArea, L"panelClientPosition", owner);
    if (!mPanelClientPosition.IsNull()) {
      const RCPtr<LControl> position =
          FindEditorChild<LControl>(*mPanelClientPosition, L"panelEditPosition", owner);
      if (!position.IsNull()) {
        mUpDownClientOffsetLeft =
            FindEditorChild<LNumericUpDown>(*position, L"numericUpDownClientOffsetLeft", owner);
        mUpDownClientOffsetTop =
            FindEditorChild<LNumericUpDown>(*position, L"numericUpDownClientOffsetTop", owner);
        mUpDownClientOffsetRight =
            FindEditorChild<LNumericUpDown>(*position, L"numericUpDownClientOffsetRight", owner);
        mUpDownClientOffsetBottom =
            FindEditorChild<LNumericUpDown>(*position, L"numericUpDownClientOffsetBottom", owner);
      }
    }
    mPanelPart = FindEditorChild<LPartEditPanel>(clientArea, L"panelPart", owner);
  }
  mPanelNonClientList =
      FindEditorChild<LNonClientListEditPanel>(*this, L"panelNonClientList", owner);
  mPanelTextDescriptor = FindEditorChild<LControl>(*this, L"panelTextDescriptor", owner);
  // The text section comes last because the two early returns leave the method: anything bound
  // after them would be missed when a text container is absent.
  if (mPanelTextDescriptor.IsNull()) return;
  const RCPtr<LPanel> header =
      FindEditorChild<LPanel>(*mPanelTextDescriptor, L"panelHeader", owner);
  if (!header.IsNull()) {
    mButtonOverrideTextDescriptor =
        FindEditorChild<LButton>(*header, L"buttonOverrideTextDescriptor", owner);
    mButtonIsEnabled = FindEditorChild<LButton>(*header, L"buttonIsEnabled", owner);
    mButtonCopyToAllOtherLooks =
        FindEditorChild<LButton>(*header, L"buttonCopyToAllOtherLooks", owner);
  }
  mPanelEditTextDescriptor =
      FindEditorChild<LPanel>(*mPanelTextDescriptor, L"panelEditTextDescriptor", owner);
  if (mPanelEditTextDescriptor.IsNull()) return;
  const LControl &editor = *mPanelEditTextDescriptor;
  mColorSelector = FindEditorChild<LColorizerColorSelectorPanel>(
      editor, L"colorSelectorPanelFontPartColorizor", owner);
  mFontPanel = FindEditorChild<LFontSelectionPanel>(editor, L"font", owner);
  // The order left, top, right, bottom is a contract with ShowTextRectangle and ReadTextRectangle.
  // They take index axis for the start and axis + 2 for the end, so for the vertical axis, 1, they
  // use top at 1 and bottom at 3.
  const wchar_t *const edges[] = {L"relativeAbsolutePanelTextLeft", L"relativeAbsolutePanelTextTop",
                                  L"relativeAbsolutePanelTextRight",
                                  L"relativeAbsolutePanelTextBottom"};
  for (size_t i = 0; i < std::size(edges); ++i) {
    const RCPtr<LPanel> edge = FindEditorChild<LPanel>(editor, edges[i], owner);
    if (edge.IsNull()) continue;
    mTextEdges[i].absolute = FindEditorChild<LNumericUpDown>(*edge, L"numericUpDownAbsSize", owner);
    mTextEdges[i].relative =
        FindEditorChild<LNumericUpDown>(*edge, L"numericUpDownRelativeSize", owner);
  }
  mUpDownHAlignment = FindEditorChild<LNumericUpDown>(editor, L"numericUpDownHAlignment", owner);
  mUpDownVAlignment = FindEditorChild<LNumericUpDown>(editor, L"numericUpDownVAlignment", owner);
}

// Connects the children to three handlers. Switches go to OnToggleChange, which also opens and
// closes sections, while plain editors go straight to OnValueChange. An editor left out here would
// still show its value, but changing it would not reach Rebuild by itself.
void LLookEditPanel::SubscribeChildren() {
  using Method = LNotificationHandler<LLookEditPanel>::Method;
  const auto listen = [this](const auto &child, const wchar_t *name, Method method) {
    // Uses mHandlerTable without a test, so Initialize has to create the table before it calls
    // SubscribeChildren.
    if (!child.IsNull()) mHandlerTable->AddHandler(method, EditorDistributorOf(child), name);
  };
  for (const RCPtr<LButton> *toggle :
       {&mButtonOverrideClientAreaDefinition, &mButtonOverrideTextDescriptor, &mButtonIsEnabled}) {
    listen(*toggle, kNidValueChange, &LLookEditPanel::OnToggleChange);
  }
  listen(mPanelPart, kNidValueChange, &LLookEditPanel::OnValueChange);
  listen(mPanelNonClientList, kNidValueChange, &LLookEditPanel::OnValueChange);
  listen(mColorSelector, kNidValueChange, &LLookEditPanel::OnValueChange);
  listen(mFontPanel, kNidValueChange, &LLookEditPanel::OnValueChange);
  for (const STextEdge &edge : mTextEdges) {
    listen(edge.absolute, kNidValueChange, &LLookEditPanel::OnValueChange);
    listen(edge.relative, kNidValueChange, &LLookEditPanel::OnValueChange);
  }
  for (const RCPtr<LNumericUpDown> *box :
       {&mUpDownClientOffsetLeft, &mUpDownClientOffsetTop, &mUpDownClientOffsetRight,
        &mUpDownClientOffsetBottom, &mUpDownHAlignment, &mUpDownVAlignment}) {
    listen(*box, kNidValueChange, &LLookEditPanel::OnValueChange);
  }
  listen(mButtonCopyToAllOtherLooks, kNidLeftClick, &LLookEditPanel::OnCopyToAllOtherLooks);
}

// Prepares the panel in a fixed order: handler table, children, ranges, subscriptions. Subscribing
// last means that setting ranges and steps cannot call this panel's handlers. A runtime_error
// thrown on the way becomes E_FAIL.
ZRRESULT LLookEditPanel::Initialize() {
  const ZRRESULT result = LPanel::Initialize();
  if (result < 0) return result;
  mHandlerTable = new LNotificationHandler<LLookEditPanel>(this);
  try {
    BindChildren();
    const RCPtr<LControl> partHeader =
        mPanelPart.IsNull()
            ? nullptr
            : FindEditorChild<LControl>(*mPanelPart, L"panelHeader", kLookPanelClass);
    const RCPtr<LControl> label =
        partHeader.IsNull() ? nullptr
                            : FindEditorChild<LControl>(*partHeader, L"labelPart", kLookPanelClass);
    // The part panel's own heading is replaced with the string table's text for the client area,
    // since here it edits that part.
    if (!label.IsNull()) {
      String text;
      GetStringTableText(text, L"LABEL_CLIENT_AREA_DEFINITION");
      label->SetText(text);
    }
    // Left and top offsets run from 0 up and right and bottom ones from 0 down, so each can only
    // move its edge inwards: 3 on the left and -3 on the right both shrink the area by 3.
    SetEditorRange(mUpDownClientOffsetLeft, 0.0, kLookLimit);
    SetEditorRange(mUpDownClientOffsetTop, 0.0, kLookLimit);
    SetEditorRange(mUpDownClientOffsetRight, -kLookLimit, 0.0);
    SetEditorRange(mUpDownClientOffsetBottom, -kLookLimit, 0.0);
    for (const STextEdge &edge : mTextEdges) {
      // Text edges may lie on either side of their anchor, so both signs are allowed. The relative
      // share needs decimals, as its whole range is only -1 to 1.
      SetEditorRange(edge.absolute, -kLookLimit, kLookLimit);
      SetEditorRange(edge.relative, -1.0, 1.0, kRelativeDecimals);
    }
    for (const RCPtr<LNumericUpDown> *box : {&mUpDownHAlignment, &mUpDownVAlignment}) {
      SetEditorRange(*box, 0.0, 1.0, kAlignmentDecimals);
      if (!box->IsNull()) (*box)->SetIncrement(kAlignmentStep);
    }
    SubscribeChildren();
  } catch (const std::runtime_error &) {
    return E_FAIL;
  }
  return S_OK;
}

void LLookEditPanel::ShowTextRectangle(const TextPlacement &placement) {
  const TextAxisPlacement *const axes[] = {&placement.x, &placement.y};
  for (int32_t axis = 0; axis < 2; ++axis) {
    const TextAxisPlacement &values = *axes[axis];
    // Left and top start their axes, right and bottom end them.
    SetEditorValue(mTextEdges[axis].relative, values.relativeStart);
    SetEditorValue(mTextEdges[axis].absolute, values.absoluteStart);
    SetEditorValue(mTextEdges[axis + 2].relative, values.relativeEnd);
    SetEditorValue(mTextEdges[axis + 2].absolute, values.absoluteEnd);
  }
  SetEditorValue(mUpDownHAlignment, placement.x.alignment);
  SetEditorValue(mUpDownVAlignment, placement.y.alignment);
}

// The inverse of ShowTextRectangle, with the same index scheme; the two must change together or a
// look would come back with its edges swapped. Absolute values are read as integers and relative
// ones narrowed to float.
TextPlacement LLookEditPanel::ReadTextRectangle() const {
  TextPlacement placement;
  TextAxisPlacement *const axes[] = {&placement.x, &placement.y};
  for (int32_t axis = 0; axis < 2; ++axis) {
    TextAxisPlacement &values = *axes[axis];
    values.relativeStart = static_cast<float>(EditorValueOf(mTextEdges[axis].relative));
    values.absoluteStart = EditorIntegerOf(mTextEdges[axis].absolute);
    values.relativeEnd = static_cast<float>(EditorValueOf(mTextEdges[axis + 2].relative));
    values.absoluteEnd = EditorIntegerOf(mTextEdges[axis + 2].absolute);
  }
  placement.x.alignment = static_cast<float>(EditorValueOf(mUpDownHAlignment));
  placement.y.alignment = static_cast<float>(EditorValueOf(mUpDownVAlignment));
  return placement;
}

// Loads a look into the members and controls. The base's parts are taken first, then replaced one
// by one by the overrides that exist, so a part without an override shows the inherited values.
// With a null look all three parts are null. Until the first edit the members keep the look's own
// objects, not copies rebuilt from the controls.
ZRRESULT LLookEditPanel::SetLook(const ConstRCPtr<LLookDescriptor> &look, bool overrideLook,
                                 const ConstRCPtr<LFontDescriptor> &referenceFont) {
  // Holds a reference to the panel for the whole call. It is declared before the update scope, so
  // it is destroyed after it, and the scope can still reach mUpdating when it ends.
  const RCPtr<LControl> self(this);
  const CEditorUpdateScope updating(mUpdating);
  mClientPart = nullptr;
  mNonClientList = nullptr;
  mTextDescriptor = nullptr;
  mOverrideLook = overrideLook;
  if (!look.IsNull() && !look->GetBase().IsNull()) {
    const LLookDescriptorBase &base = *look->GetBase();
    mClientPart = base.GetClientPart();
    mNonClientList = base.GetNonClientList();
    mTextDescriptor = base.GetText();
  }
  bool ownClientPart = false;
  bool ownNonClientList = false;
  bool ownText = false;
  // These flags record which parts the look overrides itself. They are kept apart from the members
  // because after the merge a non-null member may just as well come from the base.
  if (overrideLook && !look.IsNull()) {
    ownClientPart = !look->GetClientPartOverride().IsNull();
    ownNonClientList = !look->GetNonClientListOverride().IsNull();
    ownText = !look->GetTextOverride().IsNull();
    if (ownClientPart) mClientPart = look->GetClientPartOverride();
    if (ownNonClientList) mNonClientList = look->GetNonClientListOverride();
    if (ownText) mTextDescriptor = look->GetTextOverride();
  }
  if (!mPanelPart.IsNull()) {
    mPanelPart->SetPart(mClientPart.IsNull() ? nullptr : mClientPart->GetPart());
  }
  if (!overrideLook) {
    // A base look always has its own client area and text: the two switches are on and out of
    // sight.
    for (const RCPtr<LButton> *toggle :
         {&mButtonOverrideClientAreaDefinition, &mButtonOverrideTextDescriptor}) {
      SetEditorSwitch(*toggle, true);
      OpenEditorSection(*toggle, false, 0);
    }
    // With no overrides to choose from, the list is passed as not overridable and as present. Both
    // switches above are forced on for a similar reason: Rebuild turns a part whose switch is off
    // into null.
    if (!mPanelNonClientList.IsNull())
      mPanelNonClientList->SetNonClientList(mNonClientList, false, true);
  } else {
    SetEditorSwitch(mButtonOverrideClientAreaDefinition, ownClientPart);
    SetEditorSwitch(mButtonOverrideTextDescriptor, ownText);
    for (const RCPtr<LButton> *toggle :
         {&mButtonOverrideClientAreaDefinition, &mButtonOverrideTextDescriptor}) {
      OpenEditorSection(*toggle, true, 0);
    }
    if (!mPanelNonClientList.IsNull()) {
      mPanelNonClientList->SetNonClientList(mNonClientList, true, ownNonClientList);
    }
    // ApplyOverrides writes this member without asking a switch, so an inherited list must not
    // stay in it, or it would be stored as an override. The list panel has already been given it
    // for display. The other two parts may keep inherited values, because their switches are
    // checked there.
    if (!ownNonClientList) mNonClientList = nullptr;
  }
  if (!mClientPart.IsNull()) {
    const DockingInfo &docking = mClientPart->GetDocking();
    SetEditorValue(mUpDownClientOffsetLeft, docking.offsetLeft);
    SetEditorValue(mUpDownClientOffsetTop, docking.offsetTop);
    SetEditorValue(mUpDownClientOffsetRight, docking.offsetRight);
    SetEditorValue(mUpDownClientOffsetBottom, docking.offsetBottom);
  }
  // The shared empty descriptor is recognised by its address, not its content. It stands for an
  // override that says "no text", unlike null, which means no override: the override switch is
  // then on and the enabled switch off.
  const bool hasText =
      !mTextDescriptor.IsNull() && mTextDescriptor.Get() != EmptyTextDescriptor().Get();
  // This follows the effective text, inherited or not. If the base has text and the look has no
  // override, the switch is on but hidden, and switching the override on starts from the inherited
  // values.
  SetEditorSwitch(mButtonIsEnabled, hasText);
  if (hasText) {
    ShowTextRectangle(mTextDescriptor->GetPlacement());
    if (!mColorSelector.IsNull()) {
      // A text part without a colorizer (an image's) shows opaque black.
      const ConstRCPtr<LVisualPartDescriptor> &part = mTextDescriptor->GetTextPart();
      const bool coloured = !part.IsNull() && !part->GetColorizer().IsNull();
      mColorSelector->SetColor(coloured ? part->GetColorizer()->GetColor()
                                        : ColorRGBA(0.0f, 0.0f, 0.0f, 1.0f));
    }
    ConstRCPtr<LFontDescriptor> font = mTextDescriptor->GetFont();
    // A text without a font is shown with a newly created descriptor, so the font panel gets a
    // real object in either branch.
    if (font.IsNull()) font = ConstRCPtr<LFontDescriptor>(LFontDescriptor::Create().Get());
    if (!mFontPanel.IsNull()) mFontPanel->SetFont(font, referenceFont, nullptr, false);
  } else {
    ShowTextRectangle(DefaultTextPlacement());
    if (!mFontPanel.IsNull()) {
      mFontPanel->SetFont(ConstRCPtr<LFontDescriptor>(LFontDescriptor::Create().Get()),
                          referenceFont, nullptr, false);
    }
  }
  // Brings the sections into line with the switches just set. The null sender marks this as a
  // refresh and not an edit, so no Rebuild follows.
  OnToggleChange(nullptr, nullptr);
  return S_OK;
}

// Builds a base look from the current parts. It fails in override mode and then leaves out
// untouched. If the base cannot be created, the result is S_OK with a null out, so callers have to
// test both.
ZRRESULT LLookEditPanel::GetLook(ConstRCPtr<LLookDescriptor> &out) const {
  if (mOverrideLook) return E_INVALIDARG;
  const RCPtr<LLookDescriptorBase> base =
      LLookDescriptorBase::Create(mClientPart, mNonClientList, mTextDescriptor);
  out = base.IsNull() ? nullptr
                      : ConstRCPtr<LLookDescriptor>(
                            new LLookDescriptor(ConstRCPtr<LLookDescriptorBase>(base.Get())));
  return S_OK;
}

// Writes the three overrides into the caller's look, in override mode only. A switch that is off
// stores null, which clears an earlier override and lets the base show through again. The
// non-client list has no switch here: its member is already null when nothing is overridden after
// SetLook.
ZRRESULT LLookEditPanel::ApplyOverrides(const RCPtr<LLookDescriptor> &look) const {
  if (look.IsNull() || !mOverrideLook) return E_INVALIDARG;
  look->SetClientPartOverride(IsEditorSwitchOn(mButtonOverrideClientAreaDefinition) ? mClientPart
                                                                                    : nullptr);
  look->SetNonClientListOverride(mNonClientList);
  look->SetTextOverride(IsEditorSwitchOn(mButtonOverrideTextDescriptor) ? mTextDescriptor
                                                                        : nullptr);
  return S_OK;
}

// Shows or hides sections according to the switches, then rebuilds if a real sender caused the
// call. Text editors and the copy button need both text switches on, while the enabled switch
// itself appears as soon as the override is on.
NHRESULT LLookEditPanel::OnToggleChange(const NotificationDistributorRCPtr &sender,
                                        const ConstNotificationRCPtr &) {
  const RCPtr<LControl> self(this);
  const bool clientArea = IsEditorSwitchOn(mButtonOverrideClientAreaDefinition);
  OpenEditorSection(mPanelClientPosition, clientArea);
  if (!mPanelPart.IsNull()) mPanelPart->SetCollapsed(!clientArea);
  const bool overrideText = IsEditorSwitchOn(mButtonOverrideTextDescriptor);
  const bool textShown = overrideText && IsEditorSwitchOn(mButtonIsEnabled);
  if (!mButtonCopyToAllOtherLooks.IsNull()) mButtonCopyToAllOtherLooks->SetVisible(textShown);
  OpenEditorSection(mPanelEditTextDescriptor, textShown);
  if (!mButtonIsEnabled.IsNull()) mButtonIsEnabled->SetVisible(overrideText);
  // Every switch is an edit of the look, the client area's too: an owner told only with a later
  // edit could close without it.
  if (!sender.IsNull()) Rebuild();
  return 1;
}

NHRESULT LLookEditPanel::OnValueChange(const NotificationDistributorRCPtr &,
                                       const ConstNotificationRCPtr &) {
  Rebuild();
  return 1;
}

// Makes all three parts anew from the controls, whichever control changed, and then tells the
// owner. During SetLook it must do nothing: the controls are only partly filled then, and reading
// them would overwrite the parts being loaded.
void LLookEditPanel::Rebuild() {
  if (mUpdating) return;
  // The owner may drop its reference to the panel while it handles the notification sent at the
  // end; this one keeps the panel alive until the method returns.
  const RCPtr<LControl> self(this);
  if (IsEditorSwitchOn(mButtonOverrideClientAreaDefinition)) {
    // All four edges are docked, so the client part follows its surroundings in both directions
    // and the offsets act as margins: left 4 and right -4 leave a width of 100 with 92.
    DockingInfo docking;
    docking.dockedEdges = kDockLeft | kDockTop | kDockRight | kDockBottom;
    docking.offsetLeft = EditorIntegerOf(mUpDownClientOffsetLeft);
    docking.offsetTop = EditorIntegerOf(mUpDownClientOffsetTop);
    docking.offsetRight = EditorIntegerOf(mUpDownClientOffsetRight);
    docking.offsetBottom = EditorIntegerOf(mUpDownClientOffsetBottom);
    ConstRCPtr<LVisualPartDescriptor> part;
    if (!mPanelPart.IsNull()) mPanelPart->GetPart(part);
    mClientPart = LDockedPart::Create(part, docking);
  } else {
    mClientPart = nullptr;
  }
  // The list panel decides for itself what its list is. Without that panel the member keeps the
  // value SetLook gave it.
  if (!mPanelNonClientList.IsNull()) mPanelNonClientList->GetNonClientList(mNonClientList);
  if (!IsEditorSwitchOn(mButtonOverrideTextDescriptor)) {
    mTextDescriptor = nullptr;
  } else if (!IsEditorSwitchOn(mButtonIsEnabled)) {
    // Switched-off text is stored differently in the two modes. An override needs the empty
    // descriptor, since null would bring the base's text back; a base look has nothing beneath it,
    // so null is enough.
    mTextDescriptor = mOverrideLook ? EmptyTextDescriptor() : nullptr;
  } else {
    // Opaque black is the fallback when there is no colour selector, the same colour SetLook shows
    // for a part without a colorizer.
    ColorRGBA color(0.0f, 0.0f, 0.0f, 1.0f);
    if (!mColorSelector.IsNull()) mColorSelector->GetColor(color);
    RCPtr<LColorizer> colorizer;
    LColorizer::Create(colorizer, color, LColorizer::kSolid, ColorRGBA(), 0, 0, 0, 0);
    RCPtr<LVisualPartDescriptor> part;
    LVisualPartDescriptor::CreateFromColorizer(part, ConstRCPtr<LColorizer>(colorizer.Get()),
                                               {kTextPartSize, kTextPartSize}, kResizeStretch, 1.0f,
                                               ImageFileRef());
    RCPtr<LFontDescriptor> font;
    bool inherits = false;
    if (!mFontPanel.IsNull()) mFontPanel->GetFont(font, inherits);
    mTextDescriptor = ConstRCPtr<LLookTextDescriptor>(
        new LLookTextDescriptor(ReadTextRectangle(), ConstRCPtr<LVisualPartDescriptor>(part.Get()),
                                ConstRCPtr<LFontDescriptor>(font.Get())));
  }
  // Sent last, when all three members are up to date, because a receiver may call GetLook or
  // ApplyOverrides from inside its handler.
  Distribute(LNotification::Create(kNidValueChange));
}

// Only passes the request on: this panel knows a single look, so the copying is left to whoever
// listens. The edited parts stay as they are and no value change is sent. The button is visible
// only while the text is being edited, as OnToggleChange sees to.
NHRESULT LLookEditPanel::OnCopyToAllOtherLooks(const NotificationDistributorRCPtr &,
                                               const ConstNotificationRCPtr &) {
  Distribute(LNotification::Create(kNidCopyTextDescriptorReq));
  return 0;
}

}  // namespace ZR
