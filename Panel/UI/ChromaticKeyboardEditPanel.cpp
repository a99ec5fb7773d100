#include "Panel/UI/ChromaticKeyboardEditPanel.h"

#include "Panel/Engine/PresetEditorCommon/PresetEditorServices.h"
#include "Panel/UI/ColorSelectionPanel.h"
#include "Panel/UI/DescriptorNames.h"
#include "Panel/UI/GroupEditorControls.h"
#include "ZRFramework/ControlBase/ControlNotificationNames.h"
#include "ZRFramework/Controls/Button.h"
#include "ZRFramework/Controls/ComboBox.h"
#include "ZRFramework/Controls/Label.h"

namespace ZR {

namespace {

constexpr const char *kChromaticInitialize = "ZR::LChromaticKeyboardEditPanel::Initialize";
// The keyboard's thirteen keys, C to C.
constexpr int32_t kChromaticPadCount = 13;

// The child at the index of the names' table as the class, or the raised error at the line.
template <class T>
RCPtr<T> RequireChromaticChild(const LControl &panel, int32_t index, int line) {
  return RequireGroupEditorChild<T>(
      panel, DescriptorNames::kChromaticKeyboardEditPanelChildren[index].name,
      kChromaticInitialize, __FILE__, line);
}

}  // namespace

ZRRESULT ApplyPadNotes(const PadNotePairs &pairs) {
  const RCPtr<LPresetEditorAppEngine> engine = GetAppEngine();
  if (engine.IsNull()) return S_OK;
  constexpr unsigned char kHighestNote = 127;
  for (int32_t i = 0; i < pairs.GetCount(); ++i) {
    const Pair<unsigned int, unsigned char> &pair = pairs.GetConstData()[i];
    if (pair.first >= static_cast<unsigned int>(kPadCount)) continue;
    const int32_t pad = static_cast<int32_t>(pair.first);
    const unsigned char note = pair.second > kHighestNote ? kHighestNote : pair.second;
    engine->SetParamValue(ParamDescriptor(PadParamId(pad, kPadParamBaseNote)),
                          Variant::FromByte(static_cast<uint8_t>(note % 12)));
    engine->SetParamValue(ParamDescriptor(PadParamId(pad, kPadParamOctave)),
                          Variant::FromByte(static_cast<uint8_t>(note / 12)));
  }
  return S_OK;
}

LChromaticKeyboardEditPanel::LChromaticKeyboardEditPanel(const RCPtr<LControl> &parent,
                                                         const String &name)
    : LPanel(parent, name) {}

LChromaticKeyboardEditPanel::~LChromaticKeyboardEditPanel() = default;

void LChromaticKeyboardEditPanel::ReceiveNotification(
    const NotificationDistributorRCPtr &sender, const ConstNotificationRCPtr &notification) {
  if (IsCreated() && DispatchAtLevel(mHandlerTable, sender, notification)) return;
  LPanel::ReceiveNotification(sender, notification);
}

ZRRESULT LChromaticKeyboardEditPanel::UnregisterNotification(
    const NotificationDistributorRCPtr &distributor, NotificationID id) {
  if (!mHandlerTable.IsNull()) mHandlerTable->RemoveHandler(distributor, id);
  return LPanel::UnregisterNotification(distributor, id);
}

ZRRESULT LChromaticKeyboardEditPanel::Initialize() {
  const ZRRESULT result = LPanel::Initialize();
  if (result < 0) return result;
  mHandlerTable = new LNotificationHandler<LChromaticKeyboardEditPanel>(this);

  // The children in the order of the names' table; the line of each is part of the error text
  // callers see.
  mGroupNameLabel = RequireChromaticChild<LLabel>(*this, 0, 38);
  mMidiNoteLabel = RequireChromaticChild<LLabel>(*this, 1, 39);
  mBaseNoteComboBox = RequireChromaticChild<LComboBox>(*this, 2, 40);
  mOctaveLabel = RequireChromaticChild<LLabel>(*this, 3, 41);
  mOctaveComboBox = RequireChromaticChild<LComboBox>(*this, 4, 42);
  mMidiChannelLabel = RequireChromaticChild<LLabel>(*this, 5, 43);
  mMidiChannelComboBox = RequireChromaticChild<LComboBox>(*this, 6, 44);
  mPolyOnOffLabel = RequireChromaticChild<LLabel>(*this, 7, 45);
  mPolyModeEnabledButton = RequireChromaticChild<LButton>(*this, 8, 46);
  mSendToUSBButton = RequireChromaticChild<LButton>(*this, 9, 47);
  mSendToMidiButton = RequireChromaticChild<LButton>(*this, 10, 48);
  mSendToCVButton = RequireChromaticChild<LButton>(*this, 11, 49);
  mPadOnColorPanel = RequireChromaticChild<LColorSelectionPanel>(*this, 12, 50);
  mPadOffRootColorPanel = RequireChromaticChild<LColorSelectionPanel>(*this, 13, 51);
  mPadOffScaleColorPanel = RequireChromaticChild<LColorSelectionPanel>(*this, 14, 52);

  using Self = LChromaticKeyboardEditPanel;
  const auto on = [](const auto &control) { return NotificationDistributorRCPtr(control.Get()); };
  mHandlerTable->AddHandler(&Self::OnNoteOrOctaveSelectionChange, on(mBaseNoteComboBox),
                            kNidSelectionChange);
  mHandlerTable->AddHandler(&Self::OnNoteOrOctaveSelectionChange, on(mOctaveComboBox),
                            kNidSelectionChange);
  mHandlerTable->AddHandler(&Self::OnMidiChannelSelectionChange, on(mMidiChannelComboBox),
                            kNidSelectionChange);
  mHandlerTable->AddHandler(&Self::OnPolyModeValueChange, on(mPolyModeEnabledButton),
                            kNidValueChange);
  for (const RCPtr<LButton> *button : {&mSendToUSBButton, &mSendToMidiButton, &mSendToCVButton}) {
    mHandlerTable->AddHandler(&Self::OnRoutingButtonValueChange, on(*button), kNidValueChange);
  }
  mHandlerTable->AddHandler(&Self::OnPadOnColorValueChange, on(mPadOnColorPanel),
                            kNidValueChange);
  mHandlerTable->AddHandler(&Self::OnPadOffRootColorValueChange, on(mPadOffRootColorPanel),
                            kNidValueChange);
  mHandlerTable->AddHandler(&Self::OnPadOffScaleColorValueChange, on(mPadOffScaleColorPanel),
                            kNidValueChange);

  SetWrapFocusNavigation(true);
  return S_OK;
}

ZRRESULT LChromaticKeyboardEditPanel::ReleaseInternalReferences() {
  mGroupNameLabel.Reset();
  mMidiNoteLabel.Reset();
  mBaseNoteComboBox.Reset();
  mOctaveLabel.Reset();
  mOctaveComboBox.Reset();
  mMidiChannelLabel.Reset();
  mMidiChannelComboBox.Reset();
  mPolyOnOffLabel.Reset();
  mPolyModeEnabledButton.Reset();
  mSendToUSBButton.Reset();
  mSendToMidiButton.Reset();
  mSendToCVButton.Reset();
  mPadOnColorPanel.Reset();
  mPadOffRootColorPanel.Reset();
  mPadOffScaleColorPanel.Reset();
  mHandlerTable.Reset();
  return LPanel::ReleaseInternalReferences();
}

ZRRESULT LChromaticKeyboardEditPanel::SetGroup(uint32_t anchorPad) {
  const auto anchor = static_cast<unsigned char>(anchorPad);
  if (!IsGroupAnchor(kPadPresetChromaticKeyboard, anchor)) return E_INVALIDARG;
  if (mHandlerTable.IsNull()) return E_FAIL;
  const RCPtr<LControl> self(this);
  CGroupUpdatingScope updating(mUpdating);

  const uint8_t groupByte = ReadGroupPadParam(anchor, kPadParamGroupByte).GetUInt8();
  if (GroupKindOf(groupByte) != kPadPresetChromaticKeyboard) return E_FAIL;
  MakeChromaticGroupPadList(anchor, mPads);

  ShowGroupCommonValues({*mBaseNoteComboBox, *mOctaveComboBox, *mMidiChannelComboBox,
                         *mPolyModeEnabledButton, *mSendToUSBButton, *mSendToMidiButton,
                         *mSendToCVButton, *mPadOnColorPanel},
                        anchor, mPads);
  ShowGroupColour(*mPadOffRootColorPanel, anchor, kPadParamOffColor);
  // The off colour of the scale keys is the first black key's.
  ShowGroupColour(*mPadOffScaleColorPanel, mPads.GetConstData()[1], kPadParamOffColor);
  ShowGroupTitle(*mGroupNameLabel, groupByte);
  return S_OK;
}

bool LChromaticKeyboardEditPanel::MayWrite() const {
  return !mUpdating && mPads.GetCount() == kChromaticPadCount;
}

void LChromaticKeyboardEditPanel::UpdateGroupNotes() {
  // Octave row 0 ("-2") gives the notes from 0 up.
  WriteRisingGroupNotes(mPads, SelectedGroupRoot(*mBaseNoteComboBox, *mOctaveComboBox));
}

// ---- Handlers ----

NHRESULT LChromaticKeyboardEditPanel::OnNoteOrOctaveSelectionChange(
    const NotificationDistributorRCPtr &, const ConstNotificationRCPtr &) {
  if (!MayWrite()) return 0;
  const RCPtr<LControl> self(this);
  UpdateGroupNotes();
  return 0;
}

NHRESULT LChromaticKeyboardEditPanel::OnMidiChannelSelectionChange(
    const NotificationDistributorRCPtr &, const ConstNotificationRCPtr &) {
  if (!MayWrite()) return 0;
  const RCPtr<LControl> self(this);
  WriteGroupChannel(*mMidiChannelComboBox, mPads);
  return 0;
}

NHRESULT LChromaticKeyboardEditPanel::OnPolyModeValueChange(const NotificationDistributorRCPtr &,
                                                            const ConstNotificationRCPtr &) {
  // The text follows the toggle (showing a group sets it too).
  if (mUpdating) return 0;
  const RCPtr<LControl> self(this);
  WriteGroupPoly(*mPolyModeEnabledButton, MayWrite() ? mPads : PadList());
  return 0;
}

NHRESULT LChromaticKeyboardEditPanel::OnRoutingButtonValueChange(
    const NotificationDistributorRCPtr &, const ConstNotificationRCPtr &) {
  if (!MayWrite()) return 0;
  const RCPtr<LControl> self(this);
  WriteGroupRouting(*mSendToUSBButton, *mSendToMidiButton, *mSendToCVButton, mPads);
  return 0;
}

NHRESULT LChromaticKeyboardEditPanel::OnPadOnColorValueChange(const NotificationDistributorRCPtr &,
                                                              const ConstNotificationRCPtr &) {
  if (!MayWrite()) return 0;
  const RCPtr<LControl> self(this);
  WriteGroupColour(*mPadOnColorPanel, kPadParamOnColor, mPads);
  return 0;
}

NHRESULT LChromaticKeyboardEditPanel::OnPadOffRootColorValueChange(
    const NotificationDistributorRCPtr &, const ConstNotificationRCPtr &) {
  if (!MayWrite()) return 0;
  const RCPtr<LControl> self(this);
  // The two C keys.
  WriteGroupColour(*mPadOffRootColorPanel, kPadParamOffColor, GroupEndPads(mPads));
  return 0;
}

NHRESULT LChromaticKeyboardEditPanel::OnPadOffScaleColorValueChange(
    const NotificationDistributorRCPtr &, const ConstNotificationRCPtr &) {
  if (!MayWrite()) return 0;
  const RCPtr<LControl> self(this);
  // The eleven keys between the two Cs.
  WriteGroupColour(*mPadOffScaleColorPanel, kPadParamOffColor, GroupInnerPads(mPads));
  return 0;
}

}  // namespace ZR
