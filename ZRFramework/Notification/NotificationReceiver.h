#pragma once
// The receiving side of notifications.
#include <cstdint>

#include "ZRFramework/Notification/Notification.h"
#include "ZRFramework/Notification/NotificationID.h"
#include "ZRFramework/ObjectBase/RefCountedObject.h"
#include "ZRFramework/ObjectBase/ResultCodes.h"

namespace ZR {

class LNotificationDistributor;
using NotificationDistributorRCPtr = RCPtr<LNotificationDistributor>;

// Flag bits of a registration. Other bits are stored and combined but mean nothing here.
// Posted-only: the registration receives only notifications that were posted through a queue
// while it was registered, and of several posted before a drain only the last; a notification
// distributed directly never reaches it.
inline constexpr uint32_t kNotificationPostedOnly = 0x1;

class LNotificationReceiver : public virtual LRefCountedObject {
 public:
  // Called on the delivering thread with no lock of the distributor held. sender is the
  // distributor that delivers (a centre for posted notifications, whatever thread posted).
  virtual void ReceiveNotification(const NotificationDistributorRCPtr &sender,
                                   const ConstNotificationRCPtr &notification) = 0;
  // A distributor asks the receiver to drop its registration for id.
  virtual ZRRESULT UnregisterNotification(const NotificationDistributorRCPtr &distributor,
                                          NotificationID id) = 0;

 protected:
  ~LNotificationReceiver() override = default;
};

}  // namespace ZR
