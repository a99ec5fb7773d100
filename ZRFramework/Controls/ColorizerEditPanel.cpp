/*
 * Edits a colorizer and its alpha modulation through child controls. SetColorizer spreads the
 * values over an enable switch, a fill type combo box, two colour selectors and the up-downs, and
 * GetColorizer builds a new colorizer from what those controls show. User edits come through the
 * handler table to two handlers that tell the owner; the one for the switch and the fill type also
 * has UpdateSubPanels open or close the sections. mUpdating holds back the owner's notification
 * while SetColorizer writes. Initialize has to bind the children and add the handlers before any
 * of this works.
 */
#include "ZRFramework/Controls/ColorizerEditPanel.h"

#include <stdexcept>

#include "ZRFramework/ControlBase/ControlNotificationNames.h"
#include "ZRFramework/Controls/Button.h"
#include "ZRFramework/Controls/ColorizerColorSelectorPanel.h"
#include "ZRFramework/Controls/ComboBox.h"
#include "ZRFramework/Controls/DescriptorEditorSupport.h"
#include "ZRFramework/Controls/EditorPanelSupport.h"
#include "ZRFramework/Controls/ListBox.h"
#include "ZRFramework/Controls/NumericUpDown.h"

namespace ZR {

namespace {

constexpr const wchar_t *kColorizerPanelClass = L"LColorizerEditPanel";

// Bounds each gradient coordinate on both sides, from -9999 to 9999.
constexpr double kGradientLimit = 9999.0;
// Three decimals are also what the alpha modulation step below needs: 0.005 cannot be written with
// two.
constexpr int32_t kColorizerDecimals = 3;
constexpr double kAlphaModulationStep = 0.005;

}  // namespace

LColorizerEditPanel::LColorizerEditPanel(const RCPtr<LControl> &parent, const String &name)
    : LPanel(parent, name) {}

LColorizerEditPanel::~LColorizerEditPanel() = default;

// Handlers take part only after creation; whatever the table does not claim is left to LPanel.
void LColorizerEditPanel::ReceiveNotification(const NotificationDistributorRCPtr &sender,
                                              const ConstNotificationRCPtr &notification) {
  if (IsCreated() && DispatchAtLevel(mHandlerTable, sender, notification)) return;
  LPanel::ReceiveNotification(sender, notification);
}

// Takes the entry out of this panel's table, if there is one, and then always lets the base do the
// same for its own registrations.
ZRRESULT LColorizerEditPanel::UnregisterNotification(
    const NotificationDistributorRCPtr &distributor, NotificationID id) {
  if (!mHandlerTable.IsNull()) mHandlerTable->RemoveHandler(distributor, id);
  return LPanel::UnregisterNotification(distributor, id);
}

// The handler table was built with a plain pointer to this panel, so it is dropped together with
// the children before the base releases its part.
ZRRESULT LColorizerEditPanel::ReleaseInternalReferences() {
  mColorSelector.Reset();
  mEndColorSelector.Reset();
  mPanelAlphaMod.Reset();
  mUpDownAlphaMod.Reset();
  mUpDownStartX.Reset();
  mUpDownStartY.Reset();
  mUpDownEndX.Reset();
  mUpDownEndY.Reset();
  mComboBoxFillType.Reset();
  mButtonEnabled.Reset();
  mPanelEditColorizer.Reset();
  mGradientEditPanel.Reset();
  mPanelHeader.Reset();
  mPanelFillType.Reset();
  mHandlerTable.Reset();
  return LPanel::ReleaseInternalReferences();
}

// Follows the nesting of the controls: each lookup starts from the panel that holds the child and
// is skipped when that panel was not found. The pointers concerned then stay null, and the other
// methods allow for that.
void LColorizerEditPanel::BindChildren() {
  const wchar_t *const owner = kColorizerPanelClass;
  mPanelEditColorizer = FindEditorChild<LPanel>(*this, L"panelEditColorizer", owner);
  mPanelHeader = FindEditorChild<LPanel>(*this, L"panelHeader", owner);
  if (!mPanelHeader.IsNull()) {
    mButtonEnabled = FindEditorChild<LButton>(*mPanelHeader, L"buttonEnabled", owner);
  }
  // The header and its switch are bound before this return, so they are available even without the
  // editing panel.
  if (mPanelEditColorizer.IsNull()) return;
  const LControl &editor = *mPanelEditColorizer;
  mPanelFillType = FindEditorChild<LPanel>(editor, L"panelFillType", owner);
  if (!mPanelFillType.IsNull()) {
    mComboBoxFillType = FindEditorChild<LComboBox>(*mPanelFillType, L"comboBoxFillType", owner);
  }
  mColorSelector = FindEditorChild<LColorizerColorSelectorPanel>(editor, L"colorSelector", owner);
  mGradientEditPanel = FindEditorChild<LPanel>(editor, L"gradientEditPanel", owner);
  if (!mGradientEditPanel.IsNull()) {
    mEndColorSelector = FindEditorChild<LColorizerColorSelectorPanel>(
        *mGradientEditPanel, L"colorSelectorPanelGradientEndColor", owner);
  }
  mPanelAlphaMod = FindEditorChild<LPanel>(editor, L"panelAlphaMod", owner);
  if (!mPanelAlphaMod.IsNull()) {
    mUpDownAlphaMod =
        FindEditorChild<LNumericUpDown>(*mPanelAlphaMod, L"numericUpDownAlphaMod", owner);
  }
  // The alpha modulation was bound above because it does not depend on the gradient panel; only
  // the gradient points do.
  if (mGradientEditPanel.IsNull()) return;
  // x and y are references to the members, so the assignments in the loop fill mUpDownStartX and
  // its fellows directly.
  const struct {
    const wchar_t *panel;
    RCPtr<LNumericUpDown> &x;
    RCPtr<LNumericUpDown> &y;
  } points[] = {{L"xyValuesPanelGradientStart", mUpDownStartX, mUpDownStartY},
                {L"xyValuesPanelGradientEnd", mUpDownEndX, mUpDownEndY}};
  for (const auto &point : points) {
    const RCPtr<LControl> panel =
        FindEditorChild<LControl>(*mGradientEditPanel, point.panel, owner);
    if (panel.IsNull()) continue;
    point.x = FindEditorChild<LNumericUpDown>(*panel, L"numericUpDownX", owner);
    point.y = FindEditorChild<LNumericUpDown>(*panel, L"numericUpDownY", owner);
  }
}

// Sets ranges and starting values first and adds the handlers afterwards, so the defaults are not
// reported to the owner as edits.
ZRRESULT LColorizerEditPanel::Initialize() {
  const ZRRESULT result = LPanel::Initialize();
  if (result < 0) return result;
  mHandlerTable = new LNotificationHandler<LColorizerEditPanel>(this);
  try {
    BindChildren();
    SetEditorRange(mUpDownAlphaMod, 0.0, 1.0, kColorizerDecimals);
    if (!mUpDownAlphaMod.IsNull()) mUpDownAlphaMod->SetIncrement(kAlphaModulationStep);
    // The default gradient runs from the top to the bottom.
    const struct {
      const RCPtr<LNumericUpDown> &box;
      double value;
    } points[] = {
        {mUpDownStartX, 0.0}, {mUpDownStartY, 0.0}, {mUpDownEndX, 0.0}, {mUpDownEndY, 1.0}};
    for (const auto &point : points) {
      // The range goes in before the value, so that the value is set against the final limits. The
      // defaults give a start of (0, 0) and an end of (0, 1).
      SetEditorRange(point.box, -kGradientLimit, kGradientLimit, kColorizerDecimals);
      if (!point.box.IsNull()) point.box->SetRealValue(point.value);
    }

    // The switch and the fill type share a handler because both decide which sections are open;
    // the remaining controls change values only.
    if (!mButtonEnabled.IsNull()) {
      mHandlerTable->AddHandler(&LColorizerEditPanel::OnEnableOrFillTypeChange,
                                EditorDistributorOf(mButtonEnabled), kNidValueChange);
    }
    if (!mComboBoxFillType.IsNull()) {
      mHandlerTable->AddHandler(&LColorizerEditPanel::OnEnableOrFillTypeChange,
                                EditorDistributorOf(mComboBoxFillType), kNidSelectionChange);
    }
    // The alpha modulation is an edit of its own: an owner told only with the next other edit
    // could close without it.
    for (const RCPtr<LNumericUpDown> *box :
         {&mUpDownStartX, &mUpDownStartY, &mUpDownEndX, &mUpDownEndY, &mUpDownAlphaMod}) {
      if (box->IsNull()) continue;
      mHandlerTable->AddHandler(&LColorizerEditPanel::OnChildValueChange, EditorDistributorOf(*box),
                                kNidValueChange);
    }
    // A selector sends this notification after it has updated its own children, so an owner that
    // calls GetColorizer in response reads the new colour.
    for (const RCPtr<LColorizerColorSelectorPanel> *selector :
         {&mColorSelector, &mEndColorSelector}) {
      if (selector->IsNull()) continue;
      mHandlerTable->AddHandler(&LColorizerEditPanel::OnChildValueChange,
                                EditorDistributorOf(*selector), kNidValueChange);
    }
    // Closed until the owner shows a colorizer, whatever the switch's state.
    UpdateSubPanels(false);
  } catch (const std::runtime_error &) {
    mUpdating = false;
    return E_FAIL;
  }
  mUpdating = false;
  return S_OK;
}

bool LColorizerEditPanel::IsEnabledSwitchOn() const { return IsEditorSwitchOn(mButtonEnabled); }

// The row number is itself the colorizer type, and SetColorizer selects rows by the same rule.
// Reordering the rows of the combo box would therefore change which fill is built. With no box or
// no selection the fill counts as solid.
int32_t LColorizerEditPanel::FillType() const {
  const int32_t row = mComboBoxFillType.IsNull() ? -1 : mComboBoxFillType->GetSelectedIndex();
  return row < 0 ? LColorizer::kSolid : row;
}

// The second parameter has no name and is not used.
ZRRESULT LColorizerEditPanel::SetColorizer(const ConstRCPtr<LColorizer> &colorizer, int32_t,
                                           float alphaModulation) {
  // OnEnableOrFillTypeChange may still run during the writes below and update the sections; the
  // scope only keeps it from telling the owner.
  const CEditorUpdateScope updating(mUpdating);
  const RCPtr<LControl> self(this);
  if (!mUpDownAlphaMod.IsNull()) mUpDownAlphaMod->SetRealValue(alphaModulation);
  // Without a colorizer only the switch goes off. The colours, the fill type and the points keep
  // what they showed and are there again when the user turns the switch on.
  if (colorizer.IsNull()) {
    SetEditorSwitch(mButtonEnabled, false);
  } else {
    SetEditorSwitch(mButtonEnabled, true);
    const int32_t type = colorizer->GetType();
    // A solid colorizer leaves the end colour and the gradient points as they were. A type that
    // neither branch names only turns the switch on.
    if (type == LColorizer::kSolid) {
      if (!mComboBoxFillType.IsNull()) mComboBoxFillType->SetSelectedIndex(0);
      if (!mColorSelector.IsNull()) mColorSelector->SetColor(colorizer->GetColor());
    } else if (type == LColorizer::kLinearGradient || type == LColorizer::kRadialGradient) {
      if (!mComboBoxFillType.IsNull()) mComboBoxFillType->SetSelectedIndex(type);
      if (!mColorSelector.IsNull()) mColorSelector->SetColor(colorizer->GetColor());
      if (!mEndColorSelector.IsNull()) mEndColorSelector->SetColor(colorizer->GetEndColor());
      const struct {
        const RCPtr<LNumericUpDown> &box;
        float value;
      } points[] = {{mUpDownStartX, colorizer->GetStart().x},
                    {mUpDownStartY, colorizer->GetStart().y},
                    {mUpDownEndX, colorizer->GetEnd().x},
                    {mUpDownEndY, colorizer->GetEnd().y}};
      for (const auto &point : points) {
        if (!point.box.IsNull()) point.box->SetRealValue(point.value);
      }
    }
  }
  // Comes after the fill type has been selected, because UpdateSubPanels reads the row. Calling it
  // here also covers writes that changed nothing and so may have sent no notification.
  UpdateSubPanels(IsEnabledSwitchOn());
  return S_OK;
}

// S_OK comes back in both cases, so the caller has to test out for null. With the switch off
// alphaModulation is not written either, and the caller's value stands.
ZRRESULT LColorizerEditPanel::GetColorizer(ConstRCPtr<LColorizer> &out,
                                           float &alphaModulation) const {
  out = nullptr;
  if (!IsEnabledSwitchOn()) return S_OK;
  ColorRGBA color;
  if (!mColorSelector.IsNull()) mColorSelector->GetColor(color);
  alphaModulation = static_cast<float>(EditorValueOf(mUpDownAlphaMod));
  const int32_t type = FillType();
  RCPtr<LColorizer> colorizer;
  if (type == LColorizer::kSolid) {
    LColorizer::Create(colorizer, color, LColorizer::kSolid, ColorRGBA(), 0, 0, 0, 0);
  } else {
    // The end colour and the points are read only for a gradient; whatever those controls hold has
    // no effect on a solid fill.
    ColorRGBA endColor;
    if (!mEndColorSelector.IsNull()) mEndColorSelector->GetColor(endColor);
    LColorizer::Create(colorizer, color, type, endColor,
                       static_cast<float>(EditorValueOf(mUpDownStartX)),
                       static_cast<float>(EditorValueOf(mUpDownStartY)),
                       static_cast<float>(EditorValueOf(mUpDownEndX)),
                       static_cast<float>(EditorValueOf(mUpDownEndY)));
  }
  out = ConstRCPtr<LColorizer>(colorizer.Get());
  return S_OK;
}

// When a colorizer is required, the switch is turned on and then disabled, so the user cannot turn
// it off. Passing true enables the button and leaves its state alone. mUpdating is not raised
// here, so a change the switch reports goes through the usual handler and on to the owner.
ZRRESULT LColorizerEditPanel::SetColorizerOptional(bool optional) {
  const RCPtr<LControl> self(this);
  if (!optional) SetEditorSwitch(mButtonEnabled, true);
  if (!mButtonEnabled.IsNull()) mButtonEnabled->SetEnabled(optional);
  return S_OK;
}

// Expanding does not override the switch: with it off the header opens, but the colour, fill type
// and gradient sections stay closed.
ZRRESULT LColorizerEditPanel::SetCollapsed(bool collapsed) {
  UpdateSubPanels(!collapsed && IsEnabledSwitchOn());
  OpenEditorSection(mPanelHeader, !collapsed);
  return S_OK;
}

// The gradient section needs a row above 0: row 0 is the solid fill and -1 means no selection, so
// both keep it closed. The alpha modulation panel is not handled here.
void LColorizerEditPanel::UpdateSubPanels(bool enabled) {
  OpenEditorSection(mColorSelector, enabled);
  OpenEditorSection(mPanelFillType, enabled);
  const int32_t row = mComboBoxFillType.IsNull() ? -1 : mComboBoxFillType->GetSelectedIndex();
  OpenEditorSection(mGradientEditPanel, enabled && row > 0);
}

// The notification carries no values; the owner has to call GetColorizer to learn what changed.
void LColorizerEditPanel::TellOwner() { Distribute(LNotification::Create(kNidValueChange)); }

// The sections follow the controls even while SetColorizer is writing, and only the message to the
// owner depends on mUpdating. The local reference keeps the panel alive should the owner release
// it in response.
NHRESULT LColorizerEditPanel::OnEnableOrFillTypeChange(const NotificationDistributorRCPtr &,
                                                       const ConstNotificationRCPtr &) {
  const RCPtr<LControl> self(this);
  UpdateSubPanels(IsEnabledSwitchOn());
  if (!mUpdating) TellOwner();
  return 1;
}

NHRESULT LColorizerEditPanel::OnChildValueChange(const NotificationDistributorRCPtr &,
                                                 const ConstNotificationRCPtr &) {
  if (!mUpdating) TellOwner();
  return 1;
}

}  // namespace ZR
