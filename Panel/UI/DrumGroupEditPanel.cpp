/*
 * Ties the controls of the drum group editor to the pads of the group on show. Initialize finds
 * the child controls and registers their edit handlers; SetGroup then points the panel at a group.
 * Both pass on the same pad list, updating flag and control bundle from Edits, so showing and
 * editing work on one shared state. A note edit comes back through the callback in that bundle to
 * ApplyDrumNotes.
 */
#include "Panel/UI/DrumGroupEditPanel.h"

#include "Panel/UI/ColorSelectionPanel.h"
#include "Panel/UI/DescriptorNames.h"
#include "Panel/UI/GroupEditorControls.h"
#include "ZRFramework/ControlBase/ControlNotificationNames.h"
#include "ZRFramework/Controls/Button.h"
#include "ZRFramework/Controls/ComboBox.h"
#include "ZRFramework/Controls/Label.h"

namespace ZR {

namespace {

constexpr const char *kDrumInitialize = "ZR::LDrumGroupEditPanel::Initialize";
// The 4 x 4 block.
constexpr int32_t kDrumPadCount = 16;

// The child at the index of the names' table as the class, or the raised error naming the line
// of the lookup.
template <class T>
RCPtr<T> RequireDrumChild(const LControl &panel, int32_t index, int line) {
  // The index is a position in the names' table, so reordering that table means changing the
  // indices in Initialize too.
  return RequireGroupEditorChild<T>(panel,
                                    DescriptorNames::kDrumGroupEditPanelChildren[index].name,
                                    kDrumInitialize, __FILE__, line);
}

}  // namespace

LDrumGroupEditPanel::LDrumGroupEditPanel(const RCPtr<LControl> &parent, const String &name)
    : LPanel(parent, name) {}

LDrumGroupEditPanel::~LDrumGroupEditPanel() = default;

void LDrumGroupEditPanel::ReceiveNotification(const NotificationDistributorRCPtr &sender,
                                              const ConstNotificationRCPtr &notification) {
  // A notification the table handles stops here; one it does not handle, or one that arrives
  // before the panel is created, goes to the base class.
  if (IsCreated() && DispatchAtLevel(mHandlerTable, sender, notification)) return;
  LPanel::ReceiveNotification(sender, notification);
}

ZRRESULT LDrumGroupEditPanel::UnregisterNotification(
    const NotificationDistributorRCPtr &distributor, NotificationID id) {
  // The table is null before Initialize and after ReleaseInternalReferences; the base class still
  // has to unregister then.
  if (!mHandlerTable.IsNull()) mHandlerTable->RemoveHandler(distributor, id);
  return LPanel::UnregisterNotification(distributor, id);
}

ZRRESULT LDrumGroupEditPanel::Initialize() {
  const ZRRESULT result = LPanel::Initialize();
  if (result < 0) return result;
  mHandlerTable = new LNotificationHandler<LDrumGroupEditPanel>(this);

  // The children in the order of the names' table.
  mNameLabel = RequireDrumChild<LLabel>(*this, 0, __LINE__);
  mNoteLabel = RequireDrumChild<LLabel>(*this, 1, __LINE__);
  mNoteComboBox = RequireDrumChild<LComboBox>(*this, 2, __LINE__);
  mOctaveLabel = RequireDrumChild<LLabel>(*this, 3, __LINE__);
  mOctaveComboBox = RequireDrumChild<LComboBox>(*this, 4, __LINE__);
  mChannelLabel = RequireDrumChild<LLabel>(*this, 5, __LINE__);
  mChannelComboBox = RequireDrumChild<LComboBox>(*this, 6, __LINE__);
  mPolyLabel = RequireDrumChild<LLabel>(*this, 7, __LINE__);
  mPolyButton = RequireDrumChild<LButton>(*this, 8, __LINE__);
  mUsbButton = RequireDrumChild<LButton>(*this, 9, __LINE__);
  mCvButton = RequireDrumChild<LButton>(*this, 10, __LINE__);
  mMidiButton = RequireDrumChild<LButton>(*this, 11, __LINE__);
  mOnColorPanel = RequireDrumChild<LColorSelectionPanel>(*this, 12, __LINE__);
  mOffColorPanel = RequireDrumChild<LColorSelectionPanel>(*this, 13, __LINE__);

  // Comes after the last lookup because Edits dereferences the child pointers, and after the table
  // is created because the handlers go into it.
  AddGroupEditHandlers(*mHandlerTable, *this, {mPads, mUpdating, kDrumPadCount}, Edits());
  return result;
}

ZRRESULT LDrumGroupEditPanel::ReleaseInternalReferences() {
  mNameLabel.Reset();
  mNoteLabel.Reset();
  mNoteComboBox.Reset();
  mOctaveLabel.Reset();
  mOctaveComboBox.Reset();
  mChannelLabel.Reset();
  mChannelComboBox.Reset();
  mPolyLabel.Reset();
  mPolyButton.Reset();
  mUsbButton.Reset();
  mCvButton.Reset();
  mMidiButton.Reset();
  mOnColorPanel.Reset();
  mOffColorPanel.Reset();
  mHandlerTable.Reset();
  return LPanel::ReleaseInternalReferences();
}

// The fourth argument is true only while the panel holds its handler table.
ZRRESULT LDrumGroupEditPanel::SetGroup(uint32_t anchor) {
  return ShowEditedGroup(*this, kPadPresetDrum, anchor, !mHandlerTable.IsNull(), mPads,
                         mUpdating, Edits());
}

// The values are matched by position: MIDI stands before CV here, while the children are looked up
// with CV first. Both are LButton, so swapping them would still compile.
SGroupEdits LDrumGroupEditPanel::Edits() {
  return {{*mNoteComboBox, *mOctaveComboBox, *mChannelComboBox, *mPolyButton,
           *mUsbButton, *mMidiButton, *mCvButton, *mOnColorPanel},
          {{*mOffColorPanel}},
          *mNameLabel,
          nullptr,
          [this] { ApplyDrumNotes(); }};
}

void LDrumGroupEditPanel::ApplyDrumNotes() {
  // The list starts with the anchor, so a root of 36 gives the anchor 36 and the sixteenth pad 51.
  WriteRisingGroupNotes(mPads, SelectedGroupRoot(*mNoteComboBox, *mOctaveComboBox));
}

}  // namespace ZR
