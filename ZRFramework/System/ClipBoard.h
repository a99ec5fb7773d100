#pragma once
// The application's one clipboard service. It carries the four edit requests of the user
// interface ("NID_EDIT_CUT_REQ", "NID_EDIT_COPY_REQ", "NID_EDIT_PASTE_REQ",
// "NID_EDIT_DELETE_REQ", from the Edit menu and the hot keys) to the focused control of the
// active root window, and it reads and writes the desktop's clipboard for the text controls.
// Text goes out as UTF-8 and comes back from any text the clipboard offers, cached until the
// clipboard changes; values that are not text stay inside the program, the desktop's clipboard
// only marked as taken by it.
//
// The framework application creates it, initialises it at start-up and lets it go at shut-down.
// User-interface thread only.
#include <cstdint>

#include "ZRFramework/Notification/NotificationClient.h"
#include "ZRFramework/Notification/NotificationHandler.h"
#include "ZRFramework/ObjectBase/RefCountedObject.h"
#include "ZRFramework/ObjectBase/ResultCodes.h"
#include "ZRFramework/Platform/SystemClipboard.h"

namespace ZR {

class LClipboard : public LNotificationClient {
 public:
  // A service over the program's clipboard (GTK's, or the one a test installed).
  static RCPtr<LClipboard> Create();
  // The same over a clipboard of the caller's, which must outlive the service.
  static RCPtr<LClipboard> Create(Platform::ISystemClipboard &clipboard);

  // Registers the four edit requests with the "application" notification centre, in the order
  // cut, copy, paste, delete; 0, or E_FAIL when a registration failed. Requests are handled
  // only once it succeeded.
  ZRRESULT Initialize();

  // The clipboard's value: a wrapped string (LStringableString) for text, the program's own
  // object while the clipboard holds it, or null.
  RCPtr<LRefCountedObject> GetText();
  // Puts a value on the clipboard: a wrapped string as text, any other object as the program's
  // own value, null only empties the cache. 0, E_FAIL when the clipboard could not be written,
  // 1 when called while it is already writing.
  ZRRESULT SetText(const RCPtr<LRefCountedObject> &value);

  // Whether the focused control of the active root window would do the edit (kEdit... codes),
  // and doing it: the control's result, or 1 when no control took the request.
  bool CanPerformEdit(int32_t editCode);
  int32_t PerformEdit(int32_t editCode);

  // Another program took the clipboard: the cached value is emptied (not while this service is
  // writing, which takes the clipboard itself).
  void OnClipboardLost();

  bool IsInitialized() const { return mInitialized; }

  void ReceiveNotification(const NotificationDistributorRCPtr &sender,
                           const ConstNotificationRCPtr &notification) override;
  ZRRESULT UnregisterNotification(const NotificationDistributorRCPtr &distributor,
                                  NotificationID id) override;

 protected:
  explicit LClipboard(Platform::ISystemClipboard *clipboard) : mClipboard(clipboard) {}
  ~LClipboard() override;

 private:
  Platform::ISystemClipboard &Clipboard() const;
  NHRESULT OnCut(const NotificationDistributorRCPtr &, const ConstNotificationRCPtr &);
  NHRESULT OnCopy(const NotificationDistributorRCPtr &, const ConstNotificationRCPtr &);
  NHRESULT OnPaste(const NotificationDistributorRCPtr &, const ConstNotificationRCPtr &);
  NHRESULT OnDelete(const NotificationDistributorRCPtr &, const ConstNotificationRCPtr &);

  RCPtr<LNotificationHandler<LClipboard>> mHandlerTable;
  Platform::ISystemClipboard *mClipboard;  // null: the program's clipboard, asked each time
  uint32_t mSequenceNumber = 0;  // the clipboard's sequence number for which mValue holds
  RCPtr<LRefCountedObject> mValue;
  bool mInitialized = false;
  bool mBusy = false;  // SetText runs; the loss it causes itself must not empty the value
};

}  // namespace ZR
