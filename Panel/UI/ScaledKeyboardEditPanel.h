#pragma once
// The editor of one pad group: a scaled keyboard, a row of eight pads whose notes follow a scale
// upward from a root note. The device view shows it when the group's button in the pad grid is
// clicked and points it at the group's anchor pad. The panel shows the anchor's values and finds
// the scale the pads play; every edit is written to the pads of the group it concerns.
//
// The panel reads the group only when it is pointed at it; while it fills its controls the
// handlers they wake write nothing. Until a whole group has been shown, edits write nothing.
//
// User-interface thread only.
#include <cstdint>

#include "Panel/UI/PadGroups.h"
#include "ZRFramework/Controls/Panel.h"
#include "ZRFramework/Notification/NotificationHandler.h"
#include "ZRFramework/Utilities/Storage/Array.h"

namespace ZR {

class LButton;
class LColorSelectionPanel;
class LComboBox;
class LLabel;
struct SGroupEdits;

// The scales the note generator knows, 0 to 18 (intervals in ScaledKeyboardEditPanel.cpp).
using ScaleType = uint32_t;
inline constexpr ScaleType kScaleTypeMajor = 0;
inline constexpr ScaleType kScaleTypeCount = 19;

// The notes of count consecutive pads playing the scale upward from root: pad b gets root + the
// scale's interval b mod L + its octave step x (b div L), L the scale's cycle. Notes are not
// limited here (the writer plays anything above 127 as 127). An unknown type gives no notes.
Array<double> MakeScaleNotes(ScaleType type, double root, int32_t count);

// The scale type the editor's scale list offers at the position (0 to 14): true with the type
// written, false for any other position (also -1, nothing selected).
bool ScaleTypeAtListPosition(int32_t position, ScaleType &type);

// The value at the offset of every pad of the list, in list order: out holds one value per pad.
// A pad above 63 is not read (its ids belong to the faders and the global settings): its value
// stays empty and reads as 0. 0.
ZRRESULT ReadPadParamValues(uint32_t offset, const PadList &pads, Array<Variant> &out);
// The note every pad of the list plays, octave x 12 + base note, taken as 127 when it is above
// 127: one per pad, in list order. 0.
ZRRESULT GetPadNotes(const PadList &pads, Array<unsigned char> &out);

class LScaledKeyboardEditPanel : public LPanel {
 public:
  LScaledKeyboardEditPanel(const RCPtr<LControl> &parent, const String &name);

  // Its own handler table first, then the panel's.
  void ReceiveNotification(const NotificationDistributorRCPtr &sender,
                           const ConstNotificationRCPtr &notification) override;
  ZRRESULT UnregisterNotification(const NotificationDistributorRCPtr &distributor,
                                  NotificationID id) override;
  // Finds the seventeen children ("Child Control Not Found" naming the first one missing),
  // listens to them and keeps the keyboard focus among them. 0.
  ZRRESULT Initialize() override;

  // Shows the scaled group anchored at the pad (its low 8 bits). 0 when the pads play a scale
  // of the list, which is then selected; E_INVALIDARG for a pad that starts no row of the grid,
  // and nothing changes; E_FAIL when the pad's group byte is no scaled keyboard's (nothing
  // changes), or when the pads play no scale of the list (the other controls show the group,
  // the scale list keeps its selection). Showing writes nothing but channel 1 to a group stored
  // without a channel.
  virtual ZRRESULT SetGroup(uint32_t anchor);

  // Drops the child references and the handler table.
  ZRRESULT ReleaseInternalReferences() override;

  // Writes the notes of the selected root and scale to the pads; nothing while the root, the
  // octave or the scale shows no row.
  void ApplyScale();

 protected:
  ~LScaledKeyboardEditPanel() override;

 private:
  // The controls and what their edits write.
  SGroupEdits Edits();
  // Selects the first position of the scale list whose scale from the shown root gives the
  // pads' notes: true when one does.
  bool SelectPlayedScale();

  RCPtr<LNotificationHandler<LScaledKeyboardEditPanel>> mHandlerTable;
  RCPtr<LLabel> mGroupNameLabel;
  RCPtr<LLabel> mMidiNoteLabel;
  RCPtr<LComboBox> mBaseNoteComboBox;
  RCPtr<LLabel> mOctaveLabel;
  RCPtr<LComboBox> mOctaveComboBox;
  RCPtr<LLabel> mMidiChannelLabel;
  RCPtr<LComboBox> mMidiChannelComboBox;
  RCPtr<LLabel> mLabelScale;
  RCPtr<LComboBox> mComboBoxScale;
  RCPtr<LLabel> mPolyEnabledLabel;
  RCPtr<LButton> mPolyModeEnabledButton;
  RCPtr<LButton> mSendToUSBButton;
  RCPtr<LButton> mSendToMidiButton;
  RCPtr<LButton> mSendToCVButton;
  RCPtr<LColorSelectionPanel> mPadOnColorPanel;
  RCPtr<LColorSelectionPanel> mPadOffRootColorPanel;
  RCPtr<LColorSelectionPanel> mPadOffScaleColorPanel;
  // The row's pads from the anchor on; empty before the first group.
  PadList mPads;
  bool mUpdating = false;
};

}  // namespace ZR
