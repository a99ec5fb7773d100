#pragma once
// The about box: the program's version and legal notice from its version block under the
// company and product logos, and a support button over the logo area that opens the maker's
// support address ("URL_SUPPORT" of the string table) with the desktop's default application.
// The dialog stays open until its window is closed.
//
// User-interface thread only.
#include "ZRFramework/Controls/Button.h"
#include "ZRFramework/Controls/Dialog.h"
#include "ZRFramework/Notification/NotificationHandler.h"

class LAboutDlg : public ZR::LDialog {
 public:
  LAboutDlg(const ZR::RCPtr<ZR::LControl> &parent, const String &name);

  void ReceiveNotification(const ZR::NotificationDistributorRCPtr &sender,
                           const ZR::ConstNotificationRCPtr &notification) override;
  ZRRESULT UnregisterNotification(const ZR::NotificationDistributorRCPtr &distributor,
                                  ZR::NotificationID id) override;
  // The dialog base's set-up (a failure is returned at once); "labelProduct" and
  // "labelCopyright" show the version block's "ProductVersion" and "LegalCopyright" (empty when
  // absent); the "buttonSupport" child opens the support address and shows the hand cursor.
  // Raises "Runtime Error : Null Pointer : LSupportPanel couldn't find buttonSupport" when it
  // is missing or no button.
  ZRRESULT Initialize() override;

  // "NID_LEFT_CLICK" of the support button: opens the support address; what the desktop makes
  // of it is not looked at. 1.
  ZR::NHRESULT OnSupportClicked(const ZR::NotificationDistributorRCPtr &sender,
                                const ZR::ConstNotificationRCPtr &notification);

 protected:
  ~LAboutDlg() override;

 private:
  ZR::RCPtr<ZR::LNotificationHandler<LAboutDlg>> mHandlerTable;
  ZR::RCPtr<ZR::LButton> mSupportButton;
};
