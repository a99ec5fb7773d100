#pragma once
// The root control of a modal dialog window. A dialog is made from a control descriptor name in
// a window owned by the current one (CreateDialog), runs modally inside its owner
// (RunModal, whose result is the code given to EndDialog) and closes in two steps: its clients
// may refuse the close on "NID_DIALOG_CLOSING" (LCancelArgs), and only a close nobody refused
// ends the modal loop and sends "NID_DIALOG_CLOSED".
//
// Standard buttons found among its children by name close it with a result: "buttonOK" and
// "buttonClose" 1 (once the button could take the focus, so an entry that refuses to lose the
// focus keeps the dialog open), "buttonCancel" 2, "buttonAbort" 3, "buttonRetry" 4,
// "buttonIgnore" 5, "buttonYes" 6, "buttonNo" 7. The window's close box gives 2.
//
// User-interface thread only.
#include <cstdint>

#include "ZRFramework/ControlBase/DialogInterface.h"
#include "ZRFramework/Controls/ScrollView.h"

namespace ZR {

// Sent by a dialog before it closes, with an LCancelArgs whose cancel flag keeps it open.
inline constexpr const wchar_t kNidDialogClosing[] = L"NID_DIALOG_CLOSING";
// Sent by a dialog once its modal loop was told to end; no parameter.
inline constexpr const wchar_t kNidDialogClosed[] = L"NID_DIALOG_CLOSED";

// The parameter of "NID_DIALOG_CLOSING": a client that sets cancel keeps the dialog open.
class LCancelArgs : public LRefCountedObject {
 public:
  LCancelArgs() = default;
  bool cancel = false;

 protected:
  ~LCancelArgs() override = default;
};

class LDialog : public LScrollView, public IDialog {
 public:
  LDialog(const RCPtr<LControl> &parent, const String &name);

  // The dialog of a new window made for the named control descriptor, owned by the current
  // window, with a caption and a close box; null when no window was made or its root control
  // is not a dialog. A name the skin does not describe raises the application's error.
  static RCPtr<LDialog> CreateDialog(const String &descriptorName);

  void ReceiveNotification(const NotificationDistributorRCPtr &sender,
                           const ConstNotificationRCPtr &notification) override;
  ZRRESULT UnregisterNotification(const NotificationDistributorRCPtr &distributor,
                                  NotificationID id) override;
  // Wires the standard buttons that are present.
  ZRRESULT Initialize() override;

  // Places the window inside its owner and runs its modal loop; the loop's result, or E_FAIL
  // when the dialog is not the root control of its window.
  virtual int32_t RunModal();
  // After "NID_DIALOG_CLOSED".
  virtual void OnDialogClosed() {}

  // Records the result and asks the clients; true when the dialog closes, false when one of
  // them refused.
  bool EndDialog(int32_t result) override;
  // Delivers "NID_DIALOG_CLOSING" and returns its arguments.
  RCPtr<LCancelArgs> NotifyClosing();

  // The code of the last EndDialog, kept even when the close was refused (1 means OK).
  int32_t GetDialogResult() const { return mDialogResult; }

 protected:
  ~LDialog() override;

  NHRESULT OnStandardButtonClick(const NotificationDistributorRCPtr &sender,
                                 const ConstNotificationRCPtr &notification);

 private:
  RCPtr<LNotificationHandler<LDialog>> mHandlerTable;
  int32_t mDialogResult = 0;
};

}  // namespace ZR
