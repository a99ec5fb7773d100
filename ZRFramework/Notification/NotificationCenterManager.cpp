#include "ZRFramework/Notification/NotificationCenterManager.h"

#include <utility>

namespace ZR {

namespace {

// The one manager, guarded by its lock. Both are never destroyed: a centre looked up by another
// object's destructor at exit still finds them.
Mutex &InstanceLock() {
  static Mutex *const lock = new Mutex();
  return *lock;
}

NotificationCenterManagerRCPtr &Instance() {
  static auto *const instance = new NotificationCenterManagerRCPtr();
  return *instance;
}

}  // namespace

NotificationCenterManagerRCPtr LNotificationCenterManager::GetInstance() {
  MutexLock lock(InstanceLock());
  NotificationCenterManagerRCPtr &instance = Instance();
  if (instance.IsNull()) instance = new LNotificationCenterManager();
  return instance;
}

void LNotificationCenterManager::ReleaseInstance() {
  NotificationCenterManagerRCPtr released;
  {
    MutexLock lock(InstanceLock());
    released = std::move(Instance());
  }
  // Released here, outside the lock: the centres' clients run while the manager goes.
}

NotificationCenterRCPtr LNotificationCenterManager::FindLocked(
    const StringT<wchar_t, char> &name) const {
  const int32_t count = mCenters.GetCount();
  const NotificationCenterRCPtr *centers = mCenters.GetConstData();
  for (int32_t i = 0; i < count; ++i) {
    const StringT<wchar_t, char> &centerName = centers[i]->GetName();
    if (centerName.GetData() == name.GetData() || centerName == name) return centers[i];
  }
  return nullptr;
}

NotificationCenterRCPtr LNotificationCenterManager::FindNotificationCenter(
    const StringT<wchar_t, char> &name) const {
  MutexLock lock(mLock);
  return FindLocked(name);
}

NotificationCenterRCPtr LNotificationCenterManager::GetNotificationCenter(
    const StringT<wchar_t, char> &name) {
  if (name.IsEmpty()) return nullptr;
  MutexLock lock(mLock);
  NotificationCenterRCPtr center = FindLocked(name);
  if (center.IsNull()) {
    center = LNotificationCenter::Create(name);
    mCenters.AddItem(center);
  }
  return center;
}

bool LNotificationCenterManager::ProcessAllQueues(bool deliverIdle) {
  // Drained from a copy of the list: handlers may create centres meanwhile.
  RCPtrArray<LNotificationCenter, 1, 0> centers;
  {
    MutexLock lock(mLock);
    centers.AddItems(mCenters);
  }
  for (int32_t i = centers.GetCount() - 1; i >= 0; --i) {
    centers.GetData()[i]->ProcessNotifications(deliverIdle);
  }
  return HasQueuedNotifications();
}

bool LNotificationCenterManager::HasQueuedNotifications() const {
  // Looked at in a copy of the list: no centre's lock is taken under the list's.
  RCPtrArray<LNotificationCenter, 1, 0> centers;
  {
    MutexLock lock(mLock);
    centers.AddItems(mCenters);
  }
  for (int32_t i = centers.GetCount() - 1; i >= 0; --i) {
    if (centers.GetData()[i]->GetQueuedCount() > 0) return true;
  }
  return false;
}

int32_t LNotificationCenterManager::GetCenterCount() const {
  MutexLock lock(mLock);
  return mCenters.GetCount();
}

NotificationCenterRCPtr GetApplicationNotificationCenter() {
  // One string for every call: the centre made from it shares its characters, so the lookup
  // matches at pointer cost.
  static const auto *const name = new StringT<wchar_t, char>(L"application");
  return LNotificationCenterManager::GetInstance()->GetNotificationCenter(*name);
}

}  // namespace ZR
