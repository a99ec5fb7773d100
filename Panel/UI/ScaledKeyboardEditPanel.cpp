#include "Panel/UI/ScaledKeyboardEditPanel.h"

#include "Panel/Engine/PresetEditorCommon/PresetEditorServices.h"
#include "Panel/UI/ChromaticKeyboardEditPanel.h"
#include "Panel/UI/ColorSelectionPanel.h"
#include "Panel/UI/DescriptorNames.h"
#include "Panel/UI/GroupEditorControls.h"
#include "ZRFramework/ControlBase/ControlNotificationNames.h"
#include "ZRFramework/Controls/Button.h"
#include "ZRFramework/Controls/ComboBox.h"
#include "ZRFramework/Controls/Label.h"

namespace ZR {

namespace {

struct ScaleRow {
  int32_t intervals[12];
  int32_t cycle;
  int32_t step;
};

// Semitones above the root for each scale type. The whole-tone row ends on the octave itself, so
// with eight pads its last two notes are the same; groups saved that way must still be
// recognised, so the row stays as it is.
constexpr ScaleRow kScaleRows[kScaleTypeCount] = {
    {{0, 2, 4, 5, 7, 9, 11}, 7, 12},                                 // major
    {{0, 2, 3, 5, 7, 8, 10}, 7, 12},                                 // natural minor
    {{0, 1, 3, 5, 7, 8, 10}, 7, 12},                                 // minor, flat second
    {{0, 2, 3, 5, 7, 9, 11}, 7, 12},                                 // melodic minor
    {{0, 2, 3, 5, 7, 8, 11}, 7, 12},                                 // harmonic minor
    {{0, 2, 4, 5, 7, 9, 10}, 7, 12},                                 // mixolydian
    {{0, 2, 4, 6, 7, 9, 11}, 7, 12},                                 // lydian
    {{0, 2, 3, 5, 7, 9, 10}, 7, 12},                                 // dorian
    {{0, 1, 3, 5, 6, 8, 10}, 7, 12},                                 // locrian
    {{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, 12, 12},                // chromatic upward
    {{0, -1, -2, -3, -4, -5, -6, -7, -8, -9, -10, -11}, 12, -12},    // chromatic downward
    {{0, 2, 4, 6, 8, 10, 12}, 7, 12},                                // whole tone
    {{0, 2, 4, 7, 9}, 5, 12},                                        // major pentatonic
    {{0, 3, 5, 7, 10}, 5, 12},                                       // minor pentatonic
    {{0, 3, 5, 6, 7, 10}, 6, 12},                                    // blues
    {{0, 1, 3, 5, 7, 8, 10}, 7, 12},                                 // phrygian
    {{0, 2, 3, 5, 7, 8, 10}, 7, 12},                                 // aeolian
    {{0, 1, 4, 5, 7, 8, 11}, 7, 12},                                 // flamenco
    {{0, 2, 3, 6, 7, 8, 11}, 7, 12},                                 // hungarian
};

// The scale types of the editor's scale list, by position. The descriptor's list holds the
// scales' names in this order.
constexpr ScaleType kScaleListTypes[] = {0, 3, 4, 12, 13, 7, 15, 6, 5, 16, 8, 14, 17, 18, 11};

constexpr const char *kScaledInitialize = "ZR::LScaledKeyboardEditPanel::Initialize";
// The row of eight pads.
constexpr int32_t kScaledPadCount = 8;
// A stored note above this plays as it.
constexpr uint32_t kScaledHighestNote = 127;

// The child at the index of the names' table as the class, or the raised error at the line.
template <class T>
RCPtr<T> RequireScaledChild(const LControl &panel, int32_t index, int line) {
  return RequireGroupEditorChild<T>(
      panel, DescriptorNames::kScaledKeyboardEditPanelChildren[index].name, kScaledInitialize,
      __FILE__, line);
}

// The note a generated double names as the pads store it: truncated toward zero, low 8 bits.
unsigned char ScaleNoteByte(double note) {
  return static_cast<unsigned char>(static_cast<int64_t>(note) & 0xFF);
}

}  // namespace

Array<double> MakeScaleNotes(ScaleType type, double root, int32_t count) {
  Array<double> notes;
  if (type >= kScaleTypeCount) return notes;
  const ScaleRow &row = kScaleRows[type];
  for (int32_t b = 0; b < count; ++b) {
    notes.AddItem(root + row.intervals[b % row.cycle] + row.step * (b / row.cycle));
  }
  return notes;
}

bool ScaleTypeAtListPosition(int32_t position, ScaleType &type) {
  constexpr int32_t kPositions = static_cast<int32_t>(sizeof kScaleListTypes / sizeof *kScaleListTypes);
  if (position < 0 || position >= kPositions) return false;
  type = kScaleListTypes[position];
  return true;
}

ZRRESULT ReadPadParamValues(uint32_t offset, const PadList &pads, Array<Variant> &out) {
  out.SetCount(pads.GetCount());
  for (int32_t i = 0; i < pads.GetCount(); ++i) {
    // An empty value for a pad past the grid, whose ids are no pad's.
    out.GetData()[i] = ReadGroupPadParam(pads.GetConstData()[i], offset);
  }
  return S_OK;
}

ZRRESULT GetPadNotes(const PadList &pads, Array<unsigned char> &out) {
  Array<Variant> baseNotes;
  Array<Variant> octaves;
  ReadPadParamValues(kPadParamBaseNote, pads, baseNotes);
  ReadPadParamValues(kPadParamOctave, pads, octaves);
  out.SetCount(pads.GetCount());
  for (int32_t i = 0; i < pads.GetCount(); ++i) {
    // Limited before it is cut to a byte: a stored octave of 21 must not come back as a low note.
    const uint64_t note = uint64_t{octaves.GetConstData()[i].GetUInt32()} * 12 +
                          baseNotes.GetConstData()[i].GetUInt32();
    out.GetData()[i] = static_cast<unsigned char>(note > kScaledHighestNote ? kScaledHighestNote
                                                                            : note);
  }
  return S_OK;
}

LScaledKeyboardEditPanel::LScaledKeyboardEditPanel(const RCPtr<LControl> &parent,
                                                   const String &name)
    : LPanel(parent, name) {}

LScaledKeyboardEditPanel::~LScaledKeyboardEditPanel() = default;

void LScaledKeyboardEditPanel::ReceiveNotification(const NotificationDistributorRCPtr &sender,
                                                   const ConstNotificationRCPtr &notification) {
  if (IsCreated() && DispatchAtLevel(mHandlerTable, sender, notification)) return;
  LPanel::ReceiveNotification(sender, notification);
}

ZRRESULT LScaledKeyboardEditPanel::UnregisterNotification(
    const NotificationDistributorRCPtr &distributor, NotificationID id) {
  if (!mHandlerTable.IsNull()) mHandlerTable->RemoveHandler(distributor, id);
  return LPanel::UnregisterNotification(distributor, id);
}

ZRRESULT LScaledKeyboardEditPanel::Initialize() {
  const ZRRESULT result = LPanel::Initialize();
  if (result < 0) return result;
  mHandlerTable = new LNotificationHandler<LScaledKeyboardEditPanel>(this);

  // The children in the order of the names' table; the line of each is part of the error text
  // callers see.
  mGroupNameLabel = RequireScaledChild<LLabel>(*this, 0, 40);
  mMidiNoteLabel = RequireScaledChild<LLabel>(*this, 1, 41);
  mBaseNoteComboBox = RequireScaledChild<LComboBox>(*this, 2, 42);
  mOctaveLabel = RequireScaledChild<LLabel>(*this, 3, 43);
  mOctaveComboBox = RequireScaledChild<LComboBox>(*this, 4, 44);
  mMidiChannelLabel = RequireScaledChild<LLabel>(*this, 5, 45);
  mMidiChannelComboBox = RequireScaledChild<LComboBox>(*this, 6, 46);
  mLabelScale = RequireScaledChild<LLabel>(*this, 7, 47);
  mComboBoxScale = RequireScaledChild<LComboBox>(*this, 8, 48);
  mPolyEnabledLabel = RequireScaledChild<LLabel>(*this, 9, 49);
  mPolyModeEnabledButton = RequireScaledChild<LButton>(*this, 10, 50);
  mSendToUSBButton = RequireScaledChild<LButton>(*this, 11, 51);
  mSendToMidiButton = RequireScaledChild<LButton>(*this, 12, 52);
  mSendToCVButton = RequireScaledChild<LButton>(*this, 13, 53);
  mPadOnColorPanel = RequireScaledChild<LColorSelectionPanel>(*this, 14, 54);
  mPadOffRootColorPanel = RequireScaledChild<LColorSelectionPanel>(*this, 15, 55);
  mPadOffScaleColorPanel = RequireScaledChild<LColorSelectionPanel>(*this, 16, 56);

  AddGroupEditHandlers(*mHandlerTable, *this, {mPads, mUpdating, kScaledPadCount}, Edits());

  SetWrapFocusNavigation(true);
  return S_OK;
}

ZRRESULT LScaledKeyboardEditPanel::ReleaseInternalReferences() {
  mGroupNameLabel.Reset();
  mMidiNoteLabel.Reset();
  mBaseNoteComboBox.Reset();
  mOctaveLabel.Reset();
  mOctaveComboBox.Reset();
  mMidiChannelLabel.Reset();
  mMidiChannelComboBox.Reset();
  mLabelScale.Reset();
  mComboBoxScale.Reset();
  mPolyEnabledLabel.Reset();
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

ZRRESULT LScaledKeyboardEditPanel::SetGroup(uint32_t anchor) {
  return ShowEditedGroup(*this, kPadPresetScaledKeyboard, anchor, !mHandlerTable.IsNull(),
                         mPads, mUpdating, Edits(),
                         [this] { return SelectPlayedScale() ? S_OK : E_FAIL; });
}

bool LScaledKeyboardEditPanel::SelectPlayedScale() {
  const int32_t root = SelectedGroupRoot(*mBaseNoteComboBox, *mOctaveComboBox);
  if (root < 0) return false;
  Array<unsigned char> played;
  GetPadNotes(mPads, played);
  const int32_t positions = mComboBoxScale->GetListBox().IsNull()
                                ? 0
                                : mComboBoxScale->GetListBox()->GetItemCount();
  for (int32_t position = 0; position < positions; ++position) {
    ScaleType type = 0;
    if (!ScaleTypeAtListPosition(position, type)) continue;
    const Array<double> notes = MakeScaleNotes(type, root, mPads.GetCount());
    if (notes.GetCount() != played.GetCount()) continue;
    bool same = true;
    for (int32_t i = 0; same && i < notes.GetCount(); ++i) {
      same = ScaleNoteByte(notes.GetConstData()[i]) == played.GetConstData()[i];
    }
    if (same) {
      mComboBoxScale->SetSelectedIndex(position);
      return true;
    }
  }
  // A group whose notes were limited at 127, or set pad by pad, plays no scale of the list.
  return false;
}

SGroupEdits LScaledKeyboardEditPanel::Edits() {
  return {{*mBaseNoteComboBox, *mOctaveComboBox, *mMidiChannelComboBox, *mPolyModeEnabledButton,
           *mSendToUSBButton, *mSendToMidiButton, *mSendToCVButton, *mPadOnColorPanel},
          // The first and the eighth pad, and the six pads between them.
          {{*mPadOffRootColorPanel, GroupEndPads}, {*mPadOffScaleColorPanel, GroupInnerPads, 1}},
          *mGroupNameLabel,
          mComboBoxScale.Get(),
          [this] { ApplyScale(); }};
}

void LScaledKeyboardEditPanel::ApplyScale() {
  if (mPads.GetCount() != kScaledPadCount || mHandlerTable.IsNull()) return;
  ScaleType type = 0;
  if (!ScaleTypeAtListPosition(mComboBoxScale->GetSelectedIndex(), type)) return;
  const int32_t root = SelectedGroupRoot(*mBaseNoteComboBox, *mOctaveComboBox);
  if (root < 0) return;
  const Array<double> notes = MakeScaleNotes(type, root, mPads.GetCount());
  PadNotePairs pairs;
  for (int32_t i = 0; i < notes.GetCount() && i < mPads.GetCount(); ++i) {
    pairs.AddItem(Pair<unsigned int, unsigned char>(mPads.GetConstData()[i],
                                                    ScaleNoteByte(notes.GetConstData()[i])));
  }
  ApplyPadNotes(pairs);
}

}  // namespace ZR
