#pragma once
// The editor of one pad group: a chromatic keyboard, thirteen pads over two rows laid out like one
// octave of a piano. The device view shows it when the group's button in the pad grid is clicked
// and points it at the group's anchor pad. The panel shows the anchor's values; every edit is
// written to the pads of the group it concerns, the notes pad by pad so that the thirteen pads
// play thirteen consecutive semitones from the root.
//
// The panel reads the group only when it is pointed at it; while it fills its controls the
// handlers they wake write nothing. Until a whole group has been shown, edits write nothing.
//
// User-interface thread only.
#include <cstdint>

#include "Panel/UI/PadGroups.h"
#include "ZRFramework/Controls/Panel.h"
#include "ZRFramework/Notification/NotificationHandler.h"
#include "ZRFramework/ObjectBase/Pair.h"
#include "ZRFramework/Utilities/Storage/Array.h"

namespace ZR {

class LButton;
class LColorSelectionPanel;
class LComboBox;
class LLabel;
struct SGroupEdits;

// (pad, note) pairs for ApplyPadNotes.
using PadNotePairs = Array<Pair<unsigned int, unsigned char>>;

// Gives each pad of the pairs its note, in order: base note = note mod 12 and octave = note div 12,
// a note of 128 or more played as 127. Pads above 63 are skipped: their ids belong to the faders
// and the global settings. Writes go to the engine; their results are not inspected. 0.
ZRRESULT ApplyPadNotes(const PadNotePairs &pairs);

class LChromaticKeyboardEditPanel : public LPanel {
 public:
  LChromaticKeyboardEditPanel(const RCPtr<LControl> &parent, const String &name);

  // Its own handler table first, then the panel's.
  void ReceiveNotification(const NotificationDistributorRCPtr &sender,
                           const ConstNotificationRCPtr &notification) override;
  ZRRESULT UnregisterNotification(const NotificationDistributorRCPtr &distributor,
                                  NotificationID id) override;
  // Finds the fifteen children ("Child Control Not Found" naming the first one missing),
  // listens to them and keeps the keyboard focus among them. 0.
  ZRRESULT Initialize() override;

  // Shows the chromatic group anchored at the pad (its low 8 bits). 0; E_INVALIDARG for a pad
  // where no keyboard fits (not the first of a row, or the top row), and nothing changes;
  // E_FAIL when the pad's group byte is no chromatic keyboard's, and the panel keeps the group
  // it showed. Showing writes nothing but channel 1 to a group stored without a channel.
  virtual ZRRESULT SetGroup(uint32_t anchor);

  // Drops the child references and the handler table.
  ZRRESULT ReleaseInternalReferences() override;

 protected:
  ~LChromaticKeyboardEditPanel() override;

  // Gives pad k of the list the note root + k.
  void UpdateGroupNotes();

 private:
  // The controls and what their edits write.
  SGroupEdits Edits();

  RCPtr<LNotificationHandler<LChromaticKeyboardEditPanel>> mHandlerTable;
  RCPtr<LLabel> mGroupNameLabel;
  RCPtr<LLabel> mMidiNoteLabel;
  RCPtr<LComboBox> mBaseNoteComboBox;
  RCPtr<LLabel> mOctaveLabel;
  RCPtr<LComboBox> mOctaveComboBox;
  RCPtr<LLabel> mMidiChannelLabel;
  RCPtr<LComboBox> mMidiChannelComboBox;
  RCPtr<LLabel> mPolyOnOffLabel;
  RCPtr<LButton> mPolyModeEnabledButton;
  RCPtr<LButton> mSendToUSBButton;
  RCPtr<LButton> mSendToMidiButton;
  RCPtr<LButton> mSendToCVButton;
  RCPtr<LColorSelectionPanel> mPadOnColorPanel;
  RCPtr<LColorSelectionPanel> mPadOffRootColorPanel;
  RCPtr<LColorSelectionPanel> mPadOffScaleColorPanel;
  // The keyboard's pads in note order, anchor first; empty before the first group.
  PadList mPads;
  bool mUpdating = false;
};

}  // namespace ZR
