#pragma once
// The editor of one pad: base note, octave, MIDI channel, poly mode, routing to USB, MIDI and CV,
// and the off and on colours with their context menus (swap, copy to the other colour, copy to
// every pad). It is the pad module the device view binds to the pad it shows and hands that
// pad's values to; every edit goes back as a write through the root main control, which drops a
// write made while it is passing the same id down. The panel keeps no copy of the values.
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

class LPadEditPanel : public LPanel, public ICustomPad {
 public:
  LPadEditPanel(const RCPtr<LControl> &parent, const String &name);

  // Its own handler table first, then the panel's.
  void ReceiveNotification(const NotificationDistributorRCPtr &sender,
                           const ConstNotificationRCPtr &notification) override;
  ZRRESULT UnregisterNotification(const NotificationDistributorRCPtr &distributor,
                                  NotificationID id) override;
  // Finds the fourteen children ("Child Control Not Found" naming the first one missing),
  // listens to them and attaches the two colour menus. 0.
  ZRRESULT Initialize() override;

  // Binds the panel to the pad of the index (first id 8 x index) and titles it "PAD n".
  void SetFirstParamID(LParameterizedModule *parent, int32_t firstParamID,
                       int32_t index) override;
  // Shows one value of the bound pad. A value that no row or item stands for selects nothing
  // and is left stored as it is. 0.
  int32_t SetParamValueLocal(const ParamDescriptor &descriptor, const Variant &value,
                             bool fromDevice) override;

  // Drops the two references the colour menus hold on the panel.
  ZRRESULT ReleaseInternalReferences() override;

 protected:
  ~LPadEditPanel() override;

  NHRESULT OnBaseNoteSelectionChange(const NotificationDistributorRCPtr &sender,
                                     const ConstNotificationRCPtr &notification);
  NHRESULT OnOctaveSelectionChange(const NotificationDistributorRCPtr &sender,
                                   const ConstNotificationRCPtr &notification);
  NHRESULT OnMidiChannelSelectionChange(const NotificationDistributorRCPtr &sender,
                                        const ConstNotificationRCPtr &notification);
  NHRESULT OnPolyModeValueChange(const NotificationDistributorRCPtr &sender,
                                 const ConstNotificationRCPtr &notification);
  NHRESULT OnPadOffColorValueChange(const NotificationDistributorRCPtr &sender,
                                    const ConstNotificationRCPtr &notification);
  NHRESULT OnPadOnColorValueChange(const NotificationDistributorRCPtr &sender,
                                   const ConstNotificationRCPtr &notification);
  NHRESULT OnRoutingButtonValueChange(const NotificationDistributorRCPtr &sender,
                                      const ConstNotificationRCPtr &notification);
  // The five colour-menu commands, told apart by the notification's name. 1.
  NHRESULT OnColorMenuCommand(const NotificationDistributorRCPtr &sender,
                              const ConstNotificationRCPtr &notification);

 private:
  // Writes one parameter of the bound pad through the root main control; dropped without one.
  void WriteParam(uint32_t offset, const Variant &value);

  RCPtr<LNotificationHandler<LPadEditPanel>> mHandlerTable;
  RCPtr<LLabel> mPadNameLabel;
  RCPtr<LLabel> mMidiNoteLabel;
  RCPtr<LComboBox> mBaseNoteComboBox;
  RCPtr<LLabel> mOctaveLabel;
  RCPtr<LComboBox> mOctaveComboBox;
  RCPtr<LLabel> mPolyOnOffLabel;
  RCPtr<LButton> mPolyModeEnabledButton;
  RCPtr<LLabel> mMidiChannelLabel;
  RCPtr<LComboBox> mMidiChannelComboBox;
  RCPtr<LColorSelectionPanel> mPadOnColorPanel;
  RCPtr<LColorSelectionPanel> mPadOffColorPanel;
  RCPtr<LButton> mSendToMidiButton;
  RCPtr<LButton> mSendToUSBButton;
  RCPtr<LButton> mSendToCVButton;
  // While a stored value is being shown: the note or octave it shows is not a pick of the user's.
  bool mShowingValue = false;
};

}  // namespace ZR
