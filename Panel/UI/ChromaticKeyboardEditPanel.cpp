/*
 * Edits a group of thirteen pads laid out as a chromatic keyboard, and also holds a free function
 * that writes a list of pad notes to the engine. Initialize fetches the child controls and then
 * attaches the edit handlers; SetGroup later shows the group found from an anchor pad. Both hand
 * the shared group-editing helpers the same mPads and mUpdating and the description that Edits
 * builds, whose callback leads to UpdateGroupNotes. ReceiveNotification offers what arrives to the
 * handler table before the base panel.
 */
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
  // The line is the number the caller passes, not the place of this call, so the error text stays
  // the same when code above it moves.
  return RequireGroupEditorChild<T>(
      panel, DescriptorNames::kChromaticKeyboardEditPanelChildren[index].name,
      kChromaticInitialize, __FILE__, line);
}

}  // namespace

// Splits each note into the two parameters a pad stores, base note and octave. Without an engine
// nothing is written and the result is still S_OK. If a pad occurs twice, its later pair is
// written last.
ZRRESULT ApplyPadNotes(const PadNotePairs &pairs) {
  const RCPtr<LPresetEditorAppEngine> engine = GetAppEngine();
  if (engine.IsNull()) return S_OK;
  constexpr unsigned char kHighestNote = 127;
  for (int32_t i = 0; i < pairs.GetCount(); ++i) {
    const Pair<unsigned int, unsigned char> &pair = pairs.GetConstData()[i];
    // Compared while still unsigned, so that a huge index cannot turn into a negative pad in the
    // cast below; the remaining pairs are still applied.
    if (pair.first >= static_cast<unsigned int>(kPadCount)) continue;
    const int32_t pad = static_cast<int32_t>(pair.first);
    // A note of 200 becomes 127, which keeps the octave written below at 10 or less.
    const unsigned char note = pair.second > kHighestNote ? kHighestNote : pair.second;
    // Note 60 gives base note 0 and octave 5; note 127 gives 7 and 10.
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
  // Until the control is created everything goes to the base; afterwards a notification the table
  // has handled does not reach it.
  if (IsCreated() && DispatchAtLevel(mHandlerTable, sender, notification)) return;
  LPanel::ReceiveNotification(sender, notification);
}

ZRRESULT LChromaticKeyboardEditPanel::UnregisterNotification(
    const NotificationDistributorRCPtr &distributor, NotificationID id) {
  // The table is null before Initialize and after ReleaseInternalReferences; the base is told in
  // either case, so that its own registration goes too.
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

  // Must follow the fifteen lookups above, because Edits dereferences the children they fetch.
  AddGroupEditHandlers(*mHandlerTable, *this, {mPads, mUpdating, kChromaticPadCount}, Edits());

  SetWrapFocusNavigation(true);
  return S_OK;
}

// Lets go of the children and then the handler table; the null table afterwards tells
// UnregisterNotification and SetGroup that the panel is no longer set up.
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

ZRRESULT LChromaticKeyboardEditPanel::SetGroup(uint32_t anchor) {
  // A handler table that exists serves as the sign that Initialize has got past its base call.
  return ShowEditedGroup(*this, kPadPresetChromaticKeyboard, anchor, !mHandlerTable.IsNull(),
                         mPads, mUpdating, Edits());
}

// Built afresh on each call from the current child pointers, so it needs the children Initialize
// fetched. The two pad-off colour panels stand apart from the first list because each covers just
// some of the keys: of pads 0 to 12, one takes 0 and 12, the other 1 to 11. The callback captures
// this and must not be run once the panel is gone.
SGroupEdits LChromaticKeyboardEditPanel::Edits() {
  return {{*mBaseNoteComboBox, *mOctaveComboBox, *mMidiChannelComboBox, *mPolyModeEnabledButton,
           *mSendToUSBButton, *mSendToMidiButton, *mSendToCVButton, *mPadOnColorPanel},
          // The two C keys, and the eleven keys between them; the second shows the first black
          // key's colour.
          {{*mPadOffRootColorPanel, GroupEndPads}, {*mPadOffScaleColorPanel, GroupInnerPads, 1}},
          *mGroupNameLabel,
          nullptr,
          [this] { UpdateGroupNotes(); }};
}

// Takes the root from what the two combo boxes show at this moment, so a new choice must be in
// them before the call.
void LChromaticKeyboardEditPanel::UpdateGroupNotes() {
  // Octave row 0 ("-2") gives the notes from 0 up.
  WriteRisingGroupNotes(mPads, SelectedGroupRoot(*mBaseNoteComboBox, *mOctaveComboBox));
}

}  // namespace ZR
