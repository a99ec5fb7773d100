#include "ZRFramework/Notification/Notification.h"

#include <utility>

#include "ZRFramework/Notification/NotificationLocks.h"
#include "ZRFramework/Utilities/Storage/RCPtrArray.h"

namespace ZR {

namespace {

// Recycling state, guarded by the framework's global mutex. The flag is atomic so that Create
// and Release can look at it without the lock while recycling is off.
std::atomic<bool> sRecyclingEnabled{false};

// Each recycled notification is held by one reference. The list grows and shrinks 256 slots
// at a time, so that recycling and reuse do not go to the heap for every notification. Never
// destroyed, so that a release in another object's destructor at exit still finds it.
using RecycledList = RCPtrArray<LNotification, 256, 256>;
RecycledList &RecycledNotifications() {
  static RecycledList *const recycled = new RecycledList();
  return *recycled;
}

}  // namespace

StringT<wchar_t, char> LNotification::GetName(NotificationID id) {
  MutexLock lock(GetFrameworkGlobalMutex());
  const NotificationIDTable &table = GetNotificationIDTable();
  const int32_t index = id == nullptr ? -1 : table.IndexOf(id);
  return index < 0 ? StringT<wchar_t, char>() : *table.GetConstPtrAt(static_cast<uint32_t>(index));
}

ConstNotificationRCPtr LNotification::CreateNew(const wchar_t *text,
                                                ConstRCPtr<LRefCountedObject> payload) {
  const NotificationID id = InternNotificationID(text);
  if (id == nullptr) return nullptr;
  return ConstNotificationRCPtr(new LNotification(id, std::move(payload)));
}

ConstNotificationRCPtr LNotification::Create(const wchar_t *text,
                                             ConstRCPtr<LRefCountedObject> payload) {
  if (!sRecyclingEnabled.load()) return CreateNew(text, std::move(payload));
  // Interned before the lock is taken: an id this thread created last needs no lock at all.
  const NotificationID id = InternNotificationID(text);
  if (id == nullptr) return nullptr;
  NotificationRCPtr recycled;
  {
    MutexLock lock(GetFrameworkGlobalMutex());
    RecycledList &list = RecycledNotifications();
    if (list.GetCount() > 0) list.RemoveLastItem(recycled);
  }
  if (recycled.IsNull()) return CreateNew(id, std::move(payload));
  // Nobody else can reach the notification now: the list let go of it and Release is done
  // with it (it leaves the list's lock only after its last write).
  recycled->mID = id;
  recycled->mPayload = std::move(payload);
  recycled->mPosted.store(false, std::memory_order_relaxed);
  return ConstNotificationRCPtr(std::move(recycled));
}

void LNotification::SetRecyclingEnabled(bool enable) {
  RecycledList released;
  {
    MutexLock lock(GetFrameworkGlobalMutex());
    sRecyclingEnabled.store(enable);
    if (!enable) {
      // Moved out first and destroyed after the lock is left.
      RecycledList &list = RecycledNotifications();
      released.AddItems(list);
      list.SetCount(0);
    }
  }
}

bool LNotification::IsRecyclingEnabled() { return sRecyclingEnabled.load(); }

int32_t LNotification::GetRecycledCount() {
  MutexLock lock(GetFrameworkGlobalMutex());
  return RecycledNotifications().GetCount();
}

int32_t LNotification::Release() {
  if (!mRecyclingGuard && GetRefCount() == 1) {
    mRecyclingGuard = true;
    mPayload.Reset();
    // Looked at once without the lock, to spare it while recycling is off, and again under it,
    // so that a notification never enters the list after SetRecyclingEnabled(false) emptied it.
    if (sRecyclingEnabled.load()) {
      MutexLock lock(GetFrameworkGlobalMutex());
      if (sRecyclingEnabled.load()) {
        // The caller's reference, the last one, becomes the list's: the count stays at 1,
        // where taking a reference for the list and then dropping the caller's would leave it.
        RecycledList &list = RecycledNotifications();
        const int32_t count = list.GetCount();
        list.SetCount(count + 1);
        list.GetData()[count] = NotificationRCPtr::Adopt(this);
        // Cleared before the lock is left: from then on Create may hand the notification out.
        mRecyclingGuard = false;
        return 1;
      }
      mRecyclingGuard = false;
    } else {
      mRecyclingGuard = false;
    }
  }
  return LRefCountedObject::Release();
}

}  // namespace ZR
