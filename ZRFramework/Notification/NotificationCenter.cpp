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
  DiscardAll();
  NotificationDistributorRCPtr bound = TakeDistributor();
  if (!bound.IsNull()) {
    // Lowered before the reference goes, so that dropping it never looks like the last outside
    // release.
    AdjustInternalRefCount(-1);
    bound = nullptr;
  }
  DropPostingReceiver();
  return LRefCountedObject::ReleaseInternalReferences();
}

}  // namespace ZR
