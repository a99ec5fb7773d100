#include "Panel/UI/FaderEditPanel.h"

#include <cmath>

#include "Panel/Engine/PresetEditorCommon/PresetEditorServices.h"
#include "Panel/UI/ColorSelectionPanel.h"
#include "Panel/UI/DescriptorNames.h"
#include "Panel/UI/GroupEditorControls.h"
#include "Panel/UI/MainControl.h"
#include "Panel/UI/PadGroups.h"
#include "Panel/UI/PresetEditorCommon/NumberBoxTextSelector.h"
#include "ZRFramework/ControlBase/ControlNotificationNames.h"
#include "ZRFramework/Controls/Button.h"
#include "ZRFramework/Controls/ComboBox.h"
#include "ZRFramework/Controls/Label.h"
#include "ZRFramework/Controls/TextBox.h"
#include "ZRFramework/ObjectBase/Exceptions.h"
#include "ZRFramework/Utilities/Storage/TextTemplate.h"

namespace ZR {

namespace {

constexpr const char *kFaderEditInitialize = "ZR::LFaderEditPanel::Initialize";

// Rows of the combo boxes: "Off" and the notes C to B; octaves -2 to 8; channels 1 to 16;
// styles "Volume" and "Pan". The message type's rows are "Single (1 CC)" and "Double (2 CC)".
constexpr int32_t kFaderNoteRows = 13;
constexpr int32_t kFaderOctaveRows = 11;
constexpr int32_t kFaderChannelRows = 16;
constexpr int32_t kFaderStyleRows = 2;
constexpr int32_t kFaderDoubleCCRow = 1;
constexpr int32_t kFaderDoubleCCValue = 2;
// A fader plays 12 x octave row + note row - 1, at most 127: octave "8" reaches "G" only.
constexpr int32_t kFaderTopOctaveHighestNoteRow = 8;
constexpr int32_t kFaderHighestController = 127;

// The named child as the class, or a raised "Child Control Not Found" at the line.
template <class T>
RCPtr<T> RequireFaderEditChild(const LControl &panel, const wchar_t *name, int line) {
  RCPtr<T> child(dynamic_cast<T *>(panel.GetChild(name).Get()));
  if (child.IsNull()) {
    ZR_RAISE_AT_LINE(Runtime, "Null Pointer : Child Control Not Found", kFaderEditInitialize,
                     line);
  }
  return child;
}

// The title: the "%d" of the label's own format replaced by the fader's number, through the
// checked formatter, so that no text can make it read an argument that is not there.
StringT<wchar_t, char> FaderTitleText(const LControl &label, int32_t number) {
  StringT<wchar_t, char> format;
  label.GetStringTableText(format, L"LABEL");
  return FormatTextTemplate(format, {number});
}

// The row a stored value selects, or -1 when no row stands for it (a file or the controller can
// hold anything).
int32_t FaderRowOf(const Variant &value, int32_t first, int32_t rows) {
  const int32_t row = value.GetInt32() - first;
  return row >= 0 && row < rows ? row : -1;
}

// Shows the row; for -1 it selects none and clears the text, so that no earlier row stays on
// show for a value the combo box cannot show.
void ShowFaderRow(LComboBox &combo, int32_t row) {
  combo.SetSelectedIndex(row);
  if (row < 0) combo.SetText(StringT<wchar_t, char>());
}

// Half away from zero, truncated toward zero; values past the 32-bit range are held at its ends.
int32_t RoundUserValue(double value) {
  const double rounded = value >= 0 ? value + 0.5 : value - 0.5;
  if (!(rounded > -2147483648.0)) return INT32_MIN;
  if (rounded >= 2147483647.0) return INT32_MAX;
  return static_cast<int32_t>(rounded);
}

bool IsFaderButtonOn(const LControl &control) { return control.GetValue() >= 0.5; }

}  // namespace

LFaderEditPanel::LFaderEditPanel(const RCPtr<LControl> &parent, const String &name)
    : LPanel(parent, name), ICustomFader(kFaderParamCount) {}

LFaderEditPanel::~LFaderEditPanel() = default;

void LFaderEditPanel::ReceiveNotification(const NotificationDistributorRCPtr &sender,
                                          const ConstNotificationRCPtr &notification) {
  if (IsCreated() && DispatchAtLevel(mHandlerTable, sender, notification)) return;
  LPanel::ReceiveNotification(sender, notification);
}

ZRRESULT LFaderEditPanel::UnregisterNotification(const NotificationDistributorRCPtr &distributor,
                                                 NotificationID id) {
  if (!mHandlerTable.IsNull()) mHandlerTable->RemoveHandler(distributor, id);
  return LPanel::UnregisterNotification(distributor, id);
}

ZRRESULT LFaderEditPanel::Initialize() {
  const ZRRESULT result = LPanel::Initialize();
  if (result < 0) return result;
  mHandlerTable = new LNotificationHandler<LFaderEditPanel>(this);

  // The children in the order of the names' table; the line of each is part of the error text
  // callers see.
  const auto &names = DescriptorNames::kFaderEditPanelChildren;
  mFaderNameLabel = RequireFaderEditChild<LLabel>(*this, names[0].name, 58);
  mNumCCsLabel = RequireFaderEditChild<LLabel>(*this, names[1].name, 59);
  mNumCCsComboBox = RequireFaderEditChild<LComboBox>(*this, names[2].name, 60);
  mCC1Label = RequireFaderEditChild<LLabel>(*this, names[3].name, 61);
  mCC1Selector = RequireFaderEditChild<LNumberBoxTextSelector>(*this, names[4].name, 62);
  mCC2Label = RequireFaderEditChild<LLabel>(*this, names[5].name, 63);
  mCC2Selector = RequireFaderEditChild<LNumberBoxTextSelector>(*this, names[6].name, 64);
  mNoteLabel = RequireFaderEditChild<LLabel>(*this, names[7].name, 65);
  mBaseNoteComboBox = RequireFaderEditChild<LComboBox>(*this, names[8].name, 66);
  mMidiChannelLabel = RequireFaderEditChild<LLabel>(*this, names[9].name, 67);
  mMidiChannelComboBox = RequireFaderEditChild<LComboBox>(*this, names[10].name, 68);
  mOctaveLabel = RequireFaderEditChild<LLabel>(*this, names[11].name, 69);
  mOctaveComboBox = RequireFaderEditChild<LComboBox>(*this, names[12].name, 70);
  mFaderStyleComboBox = RequireFaderEditChild<LComboBox>(*this, names[13].name, 71);

  for (LNumberBoxTextSelector *selector : {mCC1Selector.Get(), mCC2Selector.Get()}) {
    selector->SetRange(0, kFaderHighestController, 0);
    selector->SetMaxTextLength(3);
  }

  // Each edit writes its parameter, holding the panel meanwhile.
  const auto on = [](const auto &control) { return NotificationDistributorRCPtr(control.Get()); };
  const auto addWrite = [this, on](const auto &control, const wchar_t *notification, auto write) {
    mHandlerTable->AddHandler(
        [this, write] {
          const RCPtr<LControl> self(this);
          write();
        },
        on(control), notification);
  };
  addWrite(mNumCCsComboBox, kNidSelectionChange,
           [this] { WriteSelectedRow(*mNumCCsComboBox, kFaderParamMessageType, 1); });
  addWrite(mCC1Selector, kNidValueChange,
           [this] { WriteControllerNumber(*mCC1Selector, kFaderParamCC1); });
  addWrite(mCC2Selector, kNidValueChange,
           [this] { WriteControllerNumber(*mCC2Selector, kFaderParamCC2); });
  mHandlerTable->AddHandler(&LFaderEditPanel::OnNoteChanged, on(mBaseNoteComboBox),
                            kNidSelectionChange);
  addWrite(mMidiChannelComboBox, kNidSelectionChange,
           [this] { WriteSelectedRow(*mMidiChannelComboBox, kFaderParamMidiChannel, 1); });
  mHandlerTable->AddHandler(&LFaderEditPanel::OnOctaveChanged, on(mOctaveComboBox),
                            kNidSelectionChange);
  addWrite(mFaderStyleComboBox, kNidSelectionChange,
           [this] { WriteSelectedRow(*mFaderStyleComboBox, kFaderParamStyle, 0); });

  mFaderColorPanel = RequireFaderEditChild<LColorSelectionPanel>(*this, names[14].name, 84);
  mTipColorPanel = RequireFaderEditChild<LColorSelectionPanel>(*this, names[15].name, 85);
  mSendToMidiButton = RequireFaderEditChild<LButton>(*this, names[16].name, 86);
  mSendToUSBButton = RequireFaderEditChild<LButton>(*this, names[17].name, 87);
  mSendToCVButton = RequireFaderEditChild<LButton>(*this, names[18].name, 88);

  for (const RCPtr<LButton> *button : {&mSendToCVButton, &mSendToMidiButton, &mSendToUSBButton}) {
    mHandlerTable->AddHandler(&LFaderEditPanel::OnRoutingChanged, on(*button), kNidValueChange);
  }
  addWrite(mFaderColorPanel, kNidValueChange,
           [this] { WriteColor(*mFaderColorPanel, kFaderParamFaderColor); });
  addWrite(mTipColorPanel, kNidValueChange,
           [this] { WriteColor(*mTipColorPanel, kFaderParamTipColor); });
  return result;
}

ZRRESULT LFaderEditPanel::ReleaseInternalReferences() {
  mFaderNameLabel.Reset();
  mNumCCsLabel.Reset();
  mNumCCsComboBox.Reset();
  mCC1Label.Reset();
  mCC1Selector.Reset();
  mCC2Label.Reset();
  mCC2Selector.Reset();
  mNoteLabel.Reset();
  mBaseNoteComboBox.Reset();
  mMidiChannelLabel.Reset();
  mMidiChannelComboBox.Reset();
  mOctaveLabel.Reset();
  mOctaveComboBox.Reset();
  mFaderStyleComboBox.Reset();
  mSendToUSBButton.Reset();
  mSendToMidiButton.Reset();
  mSendToCVButton.Reset();
  mTipColorPanel.Reset();
  mFaderColorPanel.Reset();
  mHandlerTable.Reset();
  return LPanel::ReleaseInternalReferences();
}

// ---- As the fader module ----

void LFaderEditPanel::SetFirstParamID(LParameterizedModule *parent, int32_t firstParamID,
                                      int32_t index) {
  if (!mFaderNameLabel.IsNull()) {
    mFaderNameLabel->SetText(FaderTitleText(*mFaderNameLabel, index + 1));
  }
  ICustomFader::SetFirstParamID(parent, firstParamID, index);
}

int32_t LFaderEditPanel::SetParamValueLocal(const ParamDescriptor &descriptor, const Variant &value,
                                            bool) {
  if (!IsCreated() || mHandlerTable.IsNull()) return S_OK;
  const RCPtr<LControl> self(this);
  const CGroupUpdatingScope showing(mShowingValue);
  switch (ParamOffset(descriptor.id, GetFirstParamID())) {
    case kFaderParamMessageType: {
      // Two CCs for 2, one for 0 and 1; a count beyond them shows none.
      const int32_t count = value.GetInt32();
      int32_t row = -1;
      if (count == kFaderDoubleCCValue) {
        row = kFaderDoubleCCRow;
      } else if (count == 0 || count == 1) {
        row = 0;
      }
      ShowFaderRow(*mNumCCsComboBox, row);
      mCC2Selector->SetEnabled(mNumCCsComboBox->GetSelectedIndex() == kFaderDoubleCCRow);
      break;
    }
    case kFaderParamCC1:
      ShowControllerNumber(*mCC1Selector, value);
      break;
    case kFaderParamCC2:
      ShowControllerNumber(*mCC2Selector, value);
      break;
    case kFaderParamNote:
      ShowFaderRow(*mBaseNoteComboBox, FaderRowOf(value, 0, kFaderNoteRows));
      mOctaveComboBox->SetEnabled(value.GetInt32() != 0);
      break;
    case kFaderParamMidiChannel:
      if (value.GetInt32() == 0) {
        // A fader without a channel gets channel 1; the engine's change comes back to show it.
        if (const RCPtr<LPresetEditorAppEngine> engine = GetAppEngine(); !engine.IsNull()) {
          engine->SetParamValue(ParamDescriptor(descriptor.id), Variant::FromByte(1));
        }
      } else {
        ShowFaderRow(*mMidiChannelComboBox, FaderRowOf(value, 1, kFaderChannelRows));
      }
      break;
    case kFaderParamOctave:
      ShowFaderRow(*mOctaveComboBox, FaderRowOf(value, 0, kFaderOctaveRows));
      break;
    case kFaderParamFaderColor:
      mFaderColorPanel->SetRealValue(VariantToColor(value));
      break;
    case kFaderParamTipColor:
      mTipColorPanel->SetRealValue(VariantToColor(value));
      break;
    case kFaderParamRouting:
      // The buttons show the stored bits, CV too: a project from a file or the controller may
      // hold a fader with CV off, and showing it must not change it.
      ShowRouting(static_cast<uint32_t>(value.GetInt32()));
      break;
    case kFaderParamStyle:
      ShowFaderRow(*mFaderStyleComboBox, FaderRowOf(value, 0, kFaderStyleRows));
      break;
    default:
      break;
  }
  return S_OK;
}

void LFaderEditPanel::ShowRouting(uint32_t bits) {
  mSendToCVButton->SetChecked((bits & kPadRouteCv) != 0);
  mSendToMidiButton->SetChecked((bits & kPadRouteMidi) != 0);
  mSendToUSBButton->SetChecked((bits & kPadRouteUsb) != 0);
}

void LFaderEditPanel::ShowControllerNumber(LNumberBoxTextSelector &selector,
                                           const Variant &value) {
  const int32_t number = value.GetInt32();
  if (number < 0 || number > kFaderHighestController) {
    selector.ClearShownValue();
    return;
  }
  selector.SetRealValue(number);
}

// ---- Writing ----

void LFaderEditPanel::WriteParam(uint32_t offset, const Variant &value) {
  LMainControl *main = ::FindMainControl(*this);
  if (main == nullptr) return;
  main->NotifyParamValueChanged(ParamDescriptor(GetFirstParamID() + static_cast<int32_t>(offset)),
                                value, 0);
}

void LFaderEditPanel::WriteSelectedRow(const LComboBox &combo, uint32_t offset, int32_t add) {
  const int32_t row = combo.GetSelectedIndex();
  if (row < 0) return;
  WriteParam(offset, Variant::FromByte(static_cast<uint8_t>(row + add)));
}

void LFaderEditPanel::WriteControllerNumber(const LNumberBoxTextSelector &selector,
                                            uint32_t offset) {
  const int32_t number = RoundUserValue(selector.NormalizedToRange(selector.GetValue()));
  WriteParam(offset, Variant::FromByte(static_cast<uint8_t>(number & 0xFF)));
}

void LFaderEditPanel::WriteColor(const LColorSelectionPanel &picker, uint32_t offset) {
  Variant color;
  ColorToVariant(picker.GetColorNumber(), color);
  WriteParam(offset, color);
}

// ---- Handlers ----

NHRESULT LFaderEditPanel::OnNoteChanged(const NotificationDistributorRCPtr &,
                                        const ConstNotificationRCPtr &) {
  const RCPtr<LControl> self(this);
  // The limit holds the user's picks only: a stored note and octave are shown as they are, also
  // past G8 (a file or the controller can hold B8), so that the lists never show a note the
  // fader does not hold.
  if (!mShowingValue) {
    LimitPickedNote(*mBaseNoteComboBox, *mOctaveComboBox, false, kFaderTopOctaveHighestNoteRow);
  }
  WriteSelectedRow(*mBaseNoteComboBox, kFaderParamNote, 0);
  return 1;
}

NHRESULT LFaderEditPanel::OnOctaveChanged(const NotificationDistributorRCPtr &,
                                          const ConstNotificationRCPtr &) {
  const RCPtr<LControl> self(this);
  if (!mShowingValue) {
    LimitPickedNote(*mBaseNoteComboBox, *mOctaveComboBox, true, kFaderTopOctaveHighestNoteRow);
  }
  WriteSelectedRow(*mOctaveComboBox, kFaderParamOctave, 0);
  return 1;
}

NHRESULT LFaderEditPanel::OnRoutingChanged(const NotificationDistributorRCPtr &,
                                           const ConstNotificationRCPtr &) {
  const RCPtr<LControl> self(this);
  if (mShowingValue) return 1;
  // The CV output follows the fader whenever the user sets its routing: an edit writes the bit
  // on, also when it was the CV button that went off, and the button shows it on again.
  uint8_t bits = kPadRouteCv;
  if (IsFaderButtonOn(*mSendToUSBButton)) bits |= kPadRouteUsb;
  if (IsFaderButtonOn(*mSendToMidiButton)) bits |= kPadRouteMidi;
  WriteParam(kFaderParamRouting, Variant::FromByte(bits));
  const CGroupUpdatingScope showing(mShowingValue);
  ShowRouting(bits);
  return 1;
}

}  // namespace ZR
