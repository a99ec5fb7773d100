/*
 * Makes a centre its own queue's distributor, a self-reference counted as internal, and breaks
 * that cycle at release by unregistering the clients before detaching the queue.
 */
#include "ZRFramework/Notification/NotificationCenter.h"

namespace ZR {

NotificationCenterRCPtr LNotificationCenter::Create(const StringT<wchar_t, char> &name) {
  NotificationCenterRCPtr center(new LNotificationCenter(name));
  if (center->SetDistributor(NotificationDistributorRCPtr(center)) == S_OK) {
    center->AdjustInternalRefCount(+1);
  }
  return center;
}

ZRRESULT LNotificationCenter::ReleaseInternalReferences() {
  UnregisterAllClients();
  DetachFromOwner();
  return LRefCountedObject::ReleaseInternalReferences();
}

}  // namespace ZR
