/*
 * Keeps a client's own record of its registrations in step with the pools of the distributors it
 * registers with. Registering and removing go to the distributor first, and its result code
 * decides whether the count, the internal references and the distributor list change. When the
 * last outside holder lets go, ReleaseInternalReferences undoes what is left through
 * UnregisterAll.
 */
#include "ZRFramework/Notification/NotificationClient.h"

#include "ZRFramework/Notification/NotificationDistributor.h"

namespace ZR {

namespace {
bool ContainsDistributor(const Array<LNotificationDistributor *> &list,
                         const LNotificationDistributor *distributor) {
  const int32_t count = list.GetCount();
  for (int32_t i = 0; i < count; ++i) {
    if (*list.GetConstPtrAt(static_cast<uint32_t>(i)) == distributor) return true;
  }
  return false;
}
}  // namespace

NotificationID LNotificationClient::RegisterNotification(
    const NotificationDistributorRCPtr &distributor, const wchar_t *text, uint32_t flags) {
  if (distributor.IsNull()) return nullptr;
  const NotificationID id = InternNotificationID(text);
  if (id == nullptr) return nullptr;
  // Declared before the lock, so it is dropped after the lock is left: if it is the last
  // reference, the mutex goes with the client.
  const NotificationClientRCPtr self(this);
  MutexLock lock(mClientLock);
  const ZRRESULT result = distributor->RegisterClient(self, id, flags);
  if (result == S_OK) {
    AdjustInternalRefCount(+1);
    ++mRegistrationCount;
  }
  // S_FALSE means the client was already registered for the id, so nothing is counted again; the
  // list still takes each distributor once.
  if ((result == S_OK || result == S_FALSE) &&
      !ContainsDistributor(mDistributors, distributor.Get())) {
    mDistributors.AddItem(distributor.Get());
  }
  return id;
}

ZRRESULT LNotificationClient::RemoveRegistration(const NotificationDistributorRCPtr &distributor,
                                                 NotificationID id) {
  const NotificationClientRCPtr self(this);
  MutexLock lock(mClientLock);
  if (mRegistrationCount <= 0) return S_FALSE;
  if (distributor.IsNull() || id == nullptr) return E_INVALIDARG;
  const ZRRESULT result = distributor->UnregisterClient(self, id);
  if (result == S_OK) {
    AdjustInternalRefCount(-1);
    --mRegistrationCount;
    // The distributor stays listed while another id still ties the client to it.
    if (!distributor->IsClientRegistered(self)) {
      for (int32_t i = mDistributors.GetCount() - 1; i >= 0; --i) {
        if (*mDistributors.GetPtrAt(static_cast<uint32_t>(i)) == distributor.Get()) {
          mDistributors.RemoveItems(static_cast<uint32_t>(i), 1);
          break;
        }
      }
    }
  }
  return result;
}

int32_t LNotificationClient::UnregisterAll() {
  const NotificationClientRCPtr self(this);
  MutexLock lock(mClientLock);
  if (mRegistrationCount <= 0) return 0;
  AdjustInternalRefCount(-mRegistrationCount);
  int32_t removed = 0;
  // UnregisterClientFromAll does not call back into the client, so the counts are settled here.
  // Each pointer leaves the list before its call, because that call may drop the distributor's
  // last reference. With two registrations at one distributor and one at another, the loop runs
  // twice and returns 3.
  while (mDistributors.GetCount() > 0) {
    LNotificationDistributor *distributor;
    mDistributors.RemoveLastItem(distributor);
    const int32_t count = distributor->UnregisterClientFromAll(self);
    if (count > 0) removed += count;
  }
  mRegistrationCount = 0;
  return removed;
}

int32_t LNotificationClient::GetRegistrationCount() const {
  MutexLock lock(mClientLock);
  return mRegistrationCount;
}

Array<LNotificationDistributor *> LNotificationClient::GetDistributors() const {
  MutexLock lock(mClientLock);
  return mDistributors;
}

void LNotificationClient::ReceiveNotification(const NotificationDistributorRCPtr &,
                                              const ConstNotificationRCPtr &) {}

ZRRESULT LNotificationClient::UnregisterNotification(const NotificationDistributorRCPtr &distributor,
                                                     NotificationID id) {
  return RemoveRegistration(distributor, id);
}

ZRRESULT LNotificationClient::ReleaseInternalReferences() {
  UnregisterAll();
  return LRefCountedObject::ReleaseInternalReferences();
}

}  // namespace ZR
