#pragma once
// What the control base needs of a popup menu: the context menu of a control is created as a
// child from the "contextMenu" descriptor and reached through this interface, which the popup
// menu class of the standard controls implements.
#include "ZRFramework/Notification/NotificationReceiver.h"
#include "ZRFramework/ObjectBase/RefCountedObject.h"
#include "ZRFramework/ObjectBase/ResultCodes.h"

namespace ZR {

class LMenuDescriptor;

class IPopupMenu {
 public:
  // Shows a copy of the menu from now on: 0, or E_INVALIDARG for null.
  virtual ZRRESULT SetMenuDescriptor(const RCPtr<LMenuDescriptor> &menu) = 0;
  // The receiver of the items' notifications (null: the popup's default).
  virtual void SetReceiver(const RCPtr<LNotificationReceiver> &receiver) = 0;
  // Opens the menu at the pointer position of its root window.
  virtual ZRRESULT OpenAtPointer() = 0;

 protected:
  virtual ~IPopupMenu() = default;
};

}  // namespace ZR
