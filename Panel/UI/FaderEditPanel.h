#pragma once
// The editor of one fader ("faderPanel" of the parameter edit view): message type (one or two
// CCs), the two controller numbers shown with their names, note and octave, MIDI channel, fader
// style, the fader and tip colours and the routing to USB, MIDI and CV. The device view binds it
// to the fader whose button is selected in the fader strip and hands it that fader's values;
// every edit goes back as a write through the root main control, which drops a write made while
// it is passing the same id down. The panel keeps no copy of the values.
//
// Showing a value never writes it back, with one repair: a channel of 0, which no row can show,
// becomes channel 1, written straight to the engine. The routing is shown as stored; a user's
// edit of it writes the CV bit on (a fader the user routes always drives its CV output).
//
// User-interface thread only.
#include <cstdint>

#include "DeviceControl/GeneratedCode/Engine/Inc/RootModuleInterface.h"
#include "ZRFramework/Controls/Panel.h"
#include "ZRFramework/Notification/NotificationHandler.h"

namespace ZR {

class LButton;
class LColorSelectionPanel;
class LComboBox;
class LLabel;
class LNumberBoxTextSelector;

// The parameters of a fader by offset from its first id (512 + 10 x fader).
inline constexpr uint32_t kFaderParamMessageType = 0;
inline constexpr uint32_t kFaderParamCC1 = 1;
inline constexpr uint32_t kFaderParamCC2 = 2;
inline constexpr uint32_t kFaderParamNote = 3;
inline constexpr uint32_t kFaderParamMidiChannel = 4;
inline constexpr uint32_t kFaderParamOctave = 5;
inline constexpr uint32_t kFaderParamFaderColor = 6;
inline constexpr uint32_t kFaderParamTipColor = 7;
inline constexpr uint32_t kFaderParamRouting = 8;
inline constexpr uint32_t kFaderParamStyle = 9;

class LFaderEditPanel : public LPanel, public ICustomFader {
 public:
  LFaderEditPanel(const RCPtr<LControl> &parent, const String &name);

  // Its own handler table first, then the panel's.
  void ReceiveNotification(const NotificationDistributorRCPtr &sender,
                           const ConstNotificationRCPtr &notification) override;
  ZRRESULT UnregisterNotification(const NotificationDistributorRCPtr &distributor,
                                  NotificationID id) override;
  // Finds the nineteen children ("Runtime Error : Null Pointer : Child Control Not Found"
  // naming the first one missing or of another class), gives the controller-number boxes the
  // range 0 to 127 and three characters, and listens to every control. The panel's result.
  ZRRESULT Initialize() override;
  ZRRESULT ReleaseInternalReferences() override;

  // Binds the panel to the fader of the index (first id 512 + 10 x index) and titles it with
  // the name label's "LABEL" format ("FADER %d") and index + 1.
  void SetFirstParamID(LParameterizedModule *parent, int32_t firstParamID, int32_t index) override;
  // Shows one value of the bound fader; ids of other modules are ignored. A value that no row
  // or number stands for shows none and stays stored as it is. 0.
  int32_t SetParamValueLocal(const ParamDescriptor &descriptor, const Variant &value,
                             bool fromDevice) override;

 protected:
  ~LFaderEditPanel() override;

  // The fader plays 12 x octave + note - 1 and the controller holds at most 127, so the top
  // octave "8" reaches "G" only: a note past "G" picked at octave "8" becomes "G", and octave
  // "8" picked with a note past "G" becomes "7". Then the row is written. A stored pair past
  // "G8" is shown as stored: the limit is for picks.
  NHRESULT OnNoteChanged(const NotificationDistributorRCPtr &sender,
                         const ConstNotificationRCPtr &notification);
  NHRESULT OnOctaveChanged(const NotificationDistributorRCPtr &sender,
                           const ConstNotificationRCPtr &notification);
  // One handler for the three routing buttons: the bits of all three are written.
  NHRESULT OnRoutingChanged(const NotificationDistributorRCPtr &sender,
                            const ConstNotificationRCPtr &notification);

 private:
  // Writes one parameter of the bound fader through the root main control; dropped without one.
  void WriteParam(uint32_t offset, const Variant &value);
  // The selected row written as row + add; nothing while no row is selected.
  void WriteSelectedRow(const LComboBox &combo, uint32_t offset, int32_t add);
  void WriteControllerNumber(const LNumberBoxTextSelector &selector, uint32_t offset);
  void WriteColor(const LColorSelectionPanel &picker, uint32_t offset);
  // Shows a stored controller number; one above 127 shows none.
  static void ShowControllerNumber(LNumberBoxTextSelector &selector, const Variant &value);
  // The three Send buttons, each lit when its routing bit is set.
  void ShowRouting(uint32_t bits);

  RCPtr<LNotificationHandler<LFaderEditPanel>> mHandlerTable;
  RCPtr<LLabel> mFaderNameLabel;
  RCPtr<LLabel> mNumCCsLabel;
  RCPtr<LComboBox> mNumCCsComboBox;
  RCPtr<LLabel> mCC1Label;
  RCPtr<LNumberBoxTextSelector> mCC1Selector;
  RCPtr<LLabel> mCC2Label;
  RCPtr<LNumberBoxTextSelector> mCC2Selector;
  RCPtr<LLabel> mNoteLabel;
  RCPtr<LComboBox> mBaseNoteComboBox;
  RCPtr<LLabel> mMidiChannelLabel;
  RCPtr<LComboBox> mMidiChannelComboBox;
  RCPtr<LLabel> mOctaveLabel;
  RCPtr<LComboBox> mOctaveComboBox;
  RCPtr<LComboBox> mFaderStyleComboBox;
  RCPtr<LButton> mSendToUSBButton;
  RCPtr<LButton> mSendToMidiButton;
  RCPtr<LButton> mSendToCVButton;
  RCPtr<LColorSelectionPanel> mTipColorPanel;
  RCPtr<LColorSelectionPanel> mFaderColorPanel;
  // While a stored value is being shown, or the routing shown again after an edit of it.
  bool mShowingValue = false;
};

}  // namespace ZR
