#pragma once
// The editor of one pad group: a drum group, a 4 x 4 block of pads that plays sixteen rising
// notes. The device view shows it when the group's button in the pad grid is clicked and points
// it at the group's anchor pad. The panel shows the anchor's values; every edit is written to all
// sixteen pads, the notes pad by pad from the root, row by row upward and left to right.
//
// The panel reads the group only when it is pointed at it; while it fills its controls the
// handlers they wake write nothing. Until a whole group has been shown, edits write nothing.
//
// User-interface thread only.
#include <cstdint>

#include "Panel/UI/PadGroups.h"
#include "ZRFramework/Controls/Panel.h"
#include "ZRFramework/Notification/NotificationHandler.h"

namespace ZR {

class LButton;
class LColorSelectionPanel;
class LComboBox;
class LLabel;
struct SGroupEdits;

class LDrumGroupEditPanel : public LPanel {
 public:
  LDrumGroupEditPanel(const RCPtr<LControl> &parent, const String &name);

  // Its own handler table first, then the panel's.
  void ReceiveNotification(const NotificationDistributorRCPtr &sender,
                           const ConstNotificationRCPtr &notification) override;
  ZRRESULT UnregisterNotification(const NotificationDistributorRCPtr &distributor,
                                  NotificationID id) override;
  // Finds the fourteen children ("Child Control Not Found" naming the first one missing) and
  // listens to them; the panel set-up's result.
  ZRRESULT Initialize() override;

  // Shows the drum group anchored at the pad (its low 8 bits). 0; E_INVALIDARG for a pad where
  // no 4 x 4 block fits (above row 4 or right of column 4), and nothing changes; E_FAIL when the
  // pad's group byte is no drum group's, and the panel keeps the group it showed. Showing
  // writes nothing but channel 1 to a group stored without a channel.
  virtual ZRRESULT SetGroup(uint32_t anchor);

  // Drops the child references and the handler table.
  ZRRESULT ReleaseInternalReferences() override;

 protected:
  ~LDrumGroupEditPanel() override;

  // Gives pad k of the block the note root + k.
  void ApplyDrumNotes();

 private:
  // The controls and what their edits write.
  SGroupEdits Edits();

  RCPtr<LNotificationHandler<LDrumGroupEditPanel>> mHandlerTable;
  RCPtr<LLabel> mNameLabel;
  RCPtr<LLabel> mNoteLabel;
  RCPtr<LComboBox> mNoteComboBox;
  RCPtr<LLabel> mOctaveLabel;
  RCPtr<LComboBox> mOctaveComboBox;
  RCPtr<LLabel> mChannelLabel;
  RCPtr<LComboBox> mChannelComboBox;
  RCPtr<LLabel> mPolyLabel;
  RCPtr<LButton> mPolyButton;
  RCPtr<LButton> mUsbButton;
  RCPtr<LButton> mCvButton;
  RCPtr<LButton> mMidiButton;
  RCPtr<LColorSelectionPanel> mOnColorPanel;
  RCPtr<LColorSelectionPanel> mOffColorPanel;
  // The block's pads in shape order, anchor first; empty before the first group.
  PadList mPads;
  bool mUpdating = false;
};

}  // namespace ZR
