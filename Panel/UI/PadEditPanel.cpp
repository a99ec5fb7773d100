#include "Panel/UI/PadEditPanel.h"

#include "Panel/Engine/PresetEditorCommon/PresetEditorServices.h"
#include "Panel/UI/ColorSelectionPanel.h"
#include "Panel/UI/DescriptorNames.h"
#include "Panel/UI/GroupEditorControls.h"
#include "Panel/UI/MainControl.h"
#include "Panel/UI/PadGroups.h"
#include "ZRFramework/ControlBase/ControlNotificationNames.h"
#include "ZRFramework/ControlBase/MenuDescriptor.h"
#include "ZRFramework/Controls/Button.h"
#include "ZRFramework/Controls/ComboBox.h"
#include "ZRFramework/Controls/Label.h"
#include "ZRFramework/Controls/TextBox.h"
#include "ZRFramework/ObjectBase/Exceptions.h"
#include "ZRFramework/Utilities/Storage/TextTemplate.h"

namespace ZR {

namespace {

using String = StringT<wchar_t, char>;

constexpr const char *kPadEditInitialize = "ZR::LPadEditPanel::Initialize";

constexpr const wchar_t kNidSwapPadColors[] = L"NID_SWAP_PAD_COLORS";
constexpr const wchar_t kNidCopyToPadOnColor[] = L"NID_COPY_TO_PAD_ON_COLOR";
constexpr const wchar_t kNidCopyToPadOffColor[] = L"NID_COPY_TO_PAD_OFF_COLOR";
constexpr const wchar_t kNidCopyOffToAllPads[] = L"NID_COPY_PAD_OFF_TO_ALL_PADS_PAD_OFF_COLOR";
constexpr const wchar_t kNidCopyOnToAllPads[] = L"NID_COPY_PAD_ON_TO_ALL_PADS_PAD_ON_COLOR";

// Rows of the combo boxes: base notes C to B, octaves -2 to 8, channels 1 to 16.
constexpr int32_t kBaseNoteRows = 12;
constexpr int32_t kOctaveRows = 11;
constexpr int32_t kChannelRows = 16;

// The named child as the class, or a raised "Child Control Not Found" at the line.
template <class T>
RCPtr<T> RequirePadEditChild(const LControl &panel, const wchar_t *name, int line) {
  RCPtr<T> child(dynamic_cast<T *>(panel.GetChild(name).Get()));
  if (child.IsNull()) {
    ZR_RAISE_AT_LINE(Runtime, "Null Pointer : Child Control Not Found", kPadEditInitialize, line);
  }
  return child;
}

// The title with its "%d" replaced by the number. The title is descriptor text, so it goes
// through the checked formatter: a stray conversion in it cannot read past the one argument.
String FormatPadTitle(const String &pattern, int32_t number) {
  return FormatTextTemplate(pattern, {number});
}

// The row a stored value selects, or -1 when no row stands for it (a file or the controller can
// hold anything).
int32_t RowOf(const Variant &value, int32_t first, int32_t rows) {
  const int32_t row = value.GetInt32() - first;
  return row >= 0 && row < rows ? row : -1;
}

// Shows the row; for -1 it selects none and clears the text, so that no earlier row stays on
// show for a value the combo box cannot show.
void ShowRow(LComboBox &combo, int32_t row) {
  combo.SetSelectedIndex(row);
  if (row < 0) combo.SetText(String());
}

bool IsOn(const LControl &control) { return control.GetValue() >= 0.5; }

Variant Byte(int32_t value) { return Variant(static_cast<uint8_t>(value)); }

}  // namespace

LPadEditPanel::LPadEditPanel(const RCPtr<LControl> &parent, const String &name)
    : LPanel(parent, name), ICustomPad(kPadParamCount) {}

LPadEditPanel::~LPadEditPanel() = default;

void LPadEditPanel::ReceiveNotification(const NotificationDistributorRCPtr &sender,
                                        const ConstNotificationRCPtr &notification) {
  if (IsCreated() && DispatchAtLevel(mHandlerTable, sender, notification)) return;
  LPanel::ReceiveNotification(sender, notification);
}

ZRRESULT LPadEditPanel::UnregisterNotification(const NotificationDistributorRCPtr &distributor,
                                               NotificationID id) {
  if (!mHandlerTable.IsNull()) mHandlerTable->RemoveHandler(distributor, id);
  return LPanel::UnregisterNotification(distributor, id);
}

ZRRESULT LPadEditPanel::Initialize() {
  const ZRRESULT result = LPanel::Initialize();
  if (result < 0) return result;
  mHandlerTable = new LNotificationHandler<LPadEditPanel>(this);

  // The children in the order of the names' table; the line of each is part of the error text
  // callers see.
  const auto &names = DescriptorNames::kPadEditPanelChildren;
  mPadNameLabel = RequirePadEditChild<LLabel>(*this, names[0].name, 47);
  mMidiNoteLabel = RequirePadEditChild<LLabel>(*this, names[1].name, 48);
  mBaseNoteComboBox = RequirePadEditChild<LComboBox>(*this, names[2].name, 49);
  mOctaveLabel = RequirePadEditChild<LLabel>(*this, names[3].name, 50);
  mOctaveComboBox = RequirePadEditChild<LComboBox>(*this, names[4].name, 51);
  mPolyOnOffLabel = RequirePadEditChild<LLabel>(*this, names[5].name, 52);
  mPolyModeEnabledButton = RequirePadEditChild<LButton>(*this, names[6].name, 53);
  mMidiChannelLabel = RequirePadEditChild<LLabel>(*this, names[7].name, 54);
  mMidiChannelComboBox = RequirePadEditChild<LComboBox>(*this, names[8].name, 55);
  mPadOnColorPanel = RequirePadEditChild<LColorSelectionPanel>(*this, names[9].name, 56);
  mPadOffColorPanel = RequirePadEditChild<LColorSelectionPanel>(*this, names[10].name, 57);
  mSendToMidiButton = RequirePadEditChild<LButton>(*this, names[11].name, 60);
  mSendToUSBButton = RequirePadEditChild<LButton>(*this, names[12].name, 61);
  mSendToCVButton = RequirePadEditChild<LButton>(*this, names[13].name, 62);

  const auto on = [](const auto &control) { return NotificationDistributorRCPtr(control.Get()); };
  mHandlerTable->AddHandler(&LPadEditPanel::OnBaseNoteSelectionChange, on(mBaseNoteComboBox),
                            kNidSelectionChange);
  mHandlerTable->AddHandler(&LPadEditPanel::OnOctaveSelectionChange, on(mOctaveComboBox),
                            kNidSelectionChange);
  mHandlerTable->AddHandler(&LPadEditPanel::OnMidiChannelSelectionChange,
                            on(mMidiChannelComboBox), kNidSelectionChange);
  mHandlerTable->AddHandler(&LPadEditPanel::OnPolyModeValueChange, on(mPolyModeEnabledButton),
                            kNidValueChange);
  mHandlerTable->AddHandler(&LPadEditPanel::OnPadOffColorValueChange, on(mPadOffColorPanel),
                            kNidValueChange);
  mHandlerTable->AddHandler(&LPadEditPanel::OnPadOnColorValueChange, on(mPadOnColorPanel),
                            kNidValueChange);
  for (const RCPtr<LButton> *button : {&mSendToCVButton, &mSendToMidiButton, &mSendToUSBButton}) {
    mHandlerTable->AddHandler(&LPadEditPanel::OnRoutingButtonValueChange, on(*button),
                              kNidValueChange);
  }
  for (const wchar_t *command : {kNidSwapPadColors, kNidCopyToPadOnColor, kNidCopyToPadOffColor,
                                 kNidCopyOffToAllPads, kNidCopyOnToAllPads}) {
    mHandlerTable->RegisterHandlerOnReceiver(&LPadEditPanel::OnColorMenuCommand, command);
  }

  struct SMenuItem {
    const wchar_t *label;
    const wchar_t *command;
  };
  const auto attachMenu = [this](LColorSelectionPanel &picker, const SMenuItem (&items)[3]) {
    const RCPtr<LMenuDescriptor> menu(new LMenuDescriptor());
    for (int32_t i = 0; i < 3; ++i) menu->InsertItem(i, items[i].label, items[i].command, true, false);
    picker.SetContextMenu(menu);
    picker.SetContextMenuReceiver(RCPtr<LNotificationReceiver>(this));
    // The picker's reference to this panel is the panel's own, dropped before it goes.
    AdjustInternalRefCount(+1);
  };
  static constexpr SMenuItem kOffColorMenu[] = {
      {L"Swap Colors", kNidSwapPadColors},
      {L"Copy To On", kNidCopyToPadOnColor},
      {L"Copy To All Pads Pad Off Color", kNidCopyOffToAllPads},
  };
  static constexpr SMenuItem kOnColorMenu[] = {
      {L"Swap Colors", kNidSwapPadColors},
      {L"Copy To Off", kNidCopyToPadOffColor},
      {L"Copy To All Pads Pad On Color", kNidCopyOnToAllPads},
  };
  attachMenu(*mPadOffColorPanel, kOffColorMenu);
  attachMenu(*mPadOnColorPanel, kOnColorMenu);

  SetWrapFocusNavigation(true);
  return S_OK;
}

ZRRESULT LPadEditPanel::ReleaseInternalReferences() {
  for (RCPtr<LColorSelectionPanel> *picker : {&mPadOffColorPanel, &mPadOnColorPanel}) {
    if (picker->IsNull()) continue;
    // Lowered before the reference goes, so that dropping it never looks like the last outside
    // release.
    AdjustInternalRefCount(-1);
    (*picker)->SetContextMenuReceiver(nullptr);
  }
  mPadNameLabel.Reset();
  mMidiNoteLabel.Reset();
  mBaseNoteComboBox.Reset();
  mOctaveLabel.Reset();
  mOctaveComboBox.Reset();
  mPolyOnOffLabel.Reset();
  mPolyModeEnabledButton.Reset();
  mMidiChannelLabel.Reset();
  mMidiChannelComboBox.Reset();
  mPadOnColorPanel.Reset();
  mPadOffColorPanel.Reset();
  mSendToMidiButton.Reset();
  mSendToUSBButton.Reset();
  mSendToCVButton.Reset();
  mHandlerTable.Reset();
  return LPanel::ReleaseInternalReferences();
}

// ---- As the pad module ----

void LPadEditPanel::SetFirstParamID(LParameterizedModule *parent, int32_t firstParamID,
                                    int32_t index) {
  if (!mPadNameLabel.IsNull()) {
    String pattern;
    mPadNameLabel->GetStringTableText(pattern, L"LABEL");
    mPadNameLabel->SetText(FormatPadTitle(pattern, index + 1));
  }
  ICustomPad::SetFirstParamID(parent, firstParamID, index);
}

int32_t LPadEditPanel::SetParamValueLocal(const ParamDescriptor &descriptor, const Variant &value,
                                          bool) {
  if (!IsCreated() || mHandlerTable.IsNull()) return S_OK;
  const RCPtr<LControl> self(this);
  const CGroupUpdatingScope showing(mShowingValue);
  switch (ParamOffset(descriptor.id, GetFirstParamID())) {
    case kPadParamBaseNote:
      ShowRow(*mBaseNoteComboBox, RowOf(value, 0, kBaseNoteRows));
      break;
    case kPadParamOctave:
      ShowRow(*mOctaveComboBox, RowOf(value, 0, kOctaveRows));
      break;
    case kPadParamPolyMode:
      mPolyModeEnabledButton->SetChecked(value.GetInt32() != 0);
      break;
    case kPadParamMidiChannel:
      if (value.GetInt32() == 0) {
        // A pad without a channel gets channel 1; the engine's change comes back to show it.
        if (const RCPtr<LPresetEditorAppEngine> engine = GetAppEngine(); !engine.IsNull()) {
          engine->SetParamValue(ParamDescriptor(descriptor.id), Byte(1));
        }
      } else {
        ShowRow(*mMidiChannelComboBox, RowOf(value, 1, kChannelRows));
      }
      break;
    case kPadParamOffColor:
      mPadOffColorPanel->SetRealValue(VariantToColor(value));
      break;
    case kPadParamOnColor:
      mPadOnColorPanel->SetRealValue(VariantToColor(value));
      break;
    case kPadParamRouting: {
      const int32_t bits = value.GetInt32();
      mSendToCVButton->SetChecked((bits & kPadRouteCv) != 0);
      mSendToMidiButton->SetChecked((bits & kPadRouteMidi) != 0);
      mSendToUSBButton->SetChecked((bits & kPadRouteUsb) != 0);
      break;
    }
    default:
      break;
  }
  return S_OK;
}

void LPadEditPanel::WriteParam(uint32_t offset, const Variant &value) {
  LMainControl *main = ::FindMainControl(*this);
  if (main == nullptr) return;
  main->NotifyParamValueChanged(ParamDescriptor(GetFirstParamID() + static_cast<int32_t>(offset)),
                                value, 0);
}

// ---- Handlers ----

NHRESULT LPadEditPanel::OnBaseNoteSelectionChange(const NotificationDistributorRCPtr &,
                                                  const ConstNotificationRCPtr &) {
  const RCPtr<LControl> self(this);
  if (mBaseNoteComboBox->GetSelectedIndex() < 0) return 0;
  // A pad plays base note + 12 x octave, at most 127: the top octave reaches G only, as a
  // group's root does (both note lists start at C). The limit holds the user's picks only: a
  // stored pair is shown as it is, also one past G8 (a file or the controller can hold B8), so
  // that the lists never show a note the pad does not hold. A pad's values arrive note first, so
  // a note being shown would also meet the octave of the pad shown before (G8, then B5 showed
  // G / 5).
  if (!mShowingValue) {
    LimitPickedNote(*mBaseNoteComboBox, *mOctaveComboBox, false, kGroupTopOctaveHighestNote);
  }
  WriteParam(kPadParamBaseNote, Byte(mBaseNoteComboBox->GetSelectedIndex()));
  return 0;
}

NHRESULT LPadEditPanel::OnOctaveSelectionChange(const NotificationDistributorRCPtr &,
                                                const ConstNotificationRCPtr &) {
  const RCPtr<LControl> self(this);
  if (mOctaveComboBox->GetSelectedIndex() < 0) return 0;
  // As for the note: a stored octave 8 beside B stays on show as 8 (it showed 7 while the pad
  // kept 8).
  if (!mShowingValue) {
    LimitPickedNote(*mBaseNoteComboBox, *mOctaveComboBox, true, kGroupTopOctaveHighestNote);
  }
  WriteParam(kPadParamOctave, Byte(mOctaveComboBox->GetSelectedIndex()));
  return 0;
}

NHRESULT LPadEditPanel::OnMidiChannelSelectionChange(const NotificationDistributorRCPtr &,
                                                     const ConstNotificationRCPtr &) {
  const RCPtr<LControl> self(this);
  const int32_t row = mMidiChannelComboBox->GetSelectedIndex();
  if (row < 0) return 0;
  WriteParam(kPadParamMidiChannel, Byte(row + 1));
  return 0;
}

NHRESULT LPadEditPanel::OnPolyModeValueChange(const NotificationDistributorRCPtr &,
                                              const ConstNotificationRCPtr &) {
  const RCPtr<LControl> self(this);
  const bool on = IsOn(*mPolyModeEnabledButton);
  WriteParam(kPadParamPolyMode, Byte(on ? 1 : 0));
  String text;
  mPolyModeEnabledButton->GetStringTableText(text, on ? L"LABEL_ON" : L"LABEL_OFF");
  mPolyModeEnabledButton->SetText(text);
  return 0;
}

NHRESULT LPadEditPanel::OnPadOffColorValueChange(const NotificationDistributorRCPtr &,
                                                 const ConstNotificationRCPtr &) {
  const RCPtr<LControl> self(this);
  Variant color;
  ColorToVariant(mPadOffColorPanel->GetColorNumber(), color);
  WriteParam(kPadParamOffColor, color);
  return 0;
}

NHRESULT LPadEditPanel::OnPadOnColorValueChange(const NotificationDistributorRCPtr &,
                                                const ConstNotificationRCPtr &) {
  const RCPtr<LControl> self(this);
  Variant color;
  ColorToVariant(mPadOnColorPanel->GetColorNumber(), color);
  WriteParam(kPadParamOnColor, color);
  return 0;
}

NHRESULT LPadEditPanel::OnRoutingButtonValueChange(const NotificationDistributorRCPtr &,
                                                   const ConstNotificationRCPtr &) {
  const RCPtr<LControl> self(this);
  int32_t bits = 0;
  if (IsOn(*mSendToUSBButton)) bits |= kPadRouteUsb;
  if (IsOn(*mSendToMidiButton)) bits |= kPadRouteMidi;
  if (IsOn(*mSendToCVButton)) bits |= kPadRouteCv;
  WriteParam(kPadParamRouting, Byte(bits));
  return 0;
}

NHRESULT LPadEditPanel::OnColorMenuCommand(const NotificationDistributorRCPtr &,
                                           const ConstNotificationRCPtr &notification) {
  if (notification.IsNull()) return 1;
  const RCPtr<LPresetEditorAppEngine> engine = GetAppEngine();
  if (engine.IsNull()) return 1;
  const RCPtr<LControl> self(this);
  const String name = notification->GetName();
  const int32_t first = GetFirstParamID();
  const auto read = [&](uint32_t offset) {
    Variant value;
    engine->GetParamValue(ParamDescriptor(first + static_cast<int32_t>(offset)), value);
    return value;
  };
  const auto copyToAllPads = [&](uint32_t offset) {
    const Variant color = read(offset);
    for (int32_t pad = 0; pad < kPadCount; ++pad) {
      engine->SetParamValue(ParamDescriptor(PadParamId(pad, offset)), color);
    }
  };
  if (name == String(kNidSwapPadColors)) {
    const Variant off = read(kPadParamOffColor);
    const Variant on = read(kPadParamOnColor);
    mPadOffColorPanel->SetRealValue(VariantToColor(on));
    mPadOnColorPanel->SetRealValue(VariantToColor(off));
  } else if (name == String(kNidCopyToPadOnColor)) {
    mPadOnColorPanel->SetRealValue(VariantToColor(read(kPadParamOffColor)));
  } else if (name == String(kNidCopyToPadOffColor)) {
    mPadOffColorPanel->SetRealValue(VariantToColor(read(kPadParamOnColor)));
  } else if (name == String(kNidCopyOffToAllPads)) {
    copyToAllPads(kPadParamOffColor);
  } else if (name == String(kNidCopyOnToAllPads)) {
    copyToAllPads(kPadParamOnColor);
  }
  return 1;
}

}  // namespace ZR
