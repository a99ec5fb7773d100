#pragma once
// The modal dialog that sends the editor's project into one of the controller's slots. The
// user picks the slot ("Ram", "Project 1" to "Project 24") and presses "Send Project"; the MIDI
// manager sends the engine's project values as a project dump for that slot; the dialog reports
// the outcome in one message box and closes itself with 0 after a success. "buttonCancel"
// closes it through the dialog base. With no slot selected a press does nothing.
//
// User-interface thread only; a transfer blocks it, with the busy indicator showing.
#include <cstdint>

#include "ZRFramework/Controls/Button.h"
#include "ZRFramework/Controls/Dialog.h"
#include "ZRFramework/Notification/NotificationHandler.h"

class LSendPresetToMidiDeviceDlg : public ZR::LDialog {
 public:
  LSendPresetToMidiDeviceDlg(const ZR::RCPtr<ZR::LControl> &parent, const String &name);

  void ReceiveNotification(const ZR::NotificationDistributorRCPtr &sender,
                           const ZR::ConstNotificationRCPtr &notification) override;
  ZRRESULT UnregisterNotification(const ZR::NotificationDistributorRCPtr &distributor,
                                  ZR::NotificationID id) override;
  // The dialog base's set-up (its failure is returned as it is), then the "send" child,
  // whose clicks start the transfer. Raises "Runtime Error : Null Pointer : Cannot find child
  // send" when it is missing or no button.
  ZRRESULT Initialize() override;

  // How often a transfer is tried and how many milliseconds pass between tries; a count of 0
  // changes nothing. One try without a pause until this is called.
  void SetRetryParams(uint32_t count, int32_t delayMilliseconds);

  // The tries and the box for the slot; the MIDI manager's last result.
  int32_t SendPresetToDevice(int32_t slot);

 protected:
  ~LSendPresetToMidiDeviceDlg() override;

 private:
  ZR::RCPtr<ZR::LNotificationHandler<LSendPresetToMidiDeviceDlg>> mHandlerTable;
  ZR::RCPtr<ZR::LButton> mActionButton;
  bool mCloseOnSuccess = true;
  uint32_t mRetryCount = 1;
  int32_t mRetryDelay = 0;  // milliseconds
};
