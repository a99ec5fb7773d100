#include "ZRFramework/Notification/NotificationQueue.h"

#include <shared_mutex>
#include <utility>

#include "ZRFramework/Notification/NotificationDistributor.h"
#include "ZRFramework/Notification/NotificationLocks.h"
#include "ZRFramework/Notification/NotificationNames.h"

namespace ZR {

namespace {

// The posted hook. Posting threads hold the lock shared while they call it, so that resetting
// it (exclusive) waits for calls that are running.
struct SPostedHook {
  std::shared_mutex lock;
  LNotificationQueue::PostedHook hook = nullptr;  // guarded by lock
  void *context = nullptr;                        // guarded by lock
};

SPostedHook &GetPostedHook() {
  // Never destroyed: queues may post from destructors that run at exit.
  static SPostedHook *const posted = new SPostedHook;
  return *posted;
}

void CallPostedHook() {
  SPostedHook &posted = GetPostedHook();
  std::shared_lock<std::shared_mutex> lock(posted.lock);
  if (posted.hook != nullptr) posted.hook(posted.context);
}

}  // namespace

void LNotificationQueue::SetPostedHook(PostedHook hook, void *context) {
  SPostedHook &posted = GetPostedHook();
  std::unique_lock<std::shared_mutex> lock(posted.lock);
  posted.hook = hook;
  posted.context = context;
}

void LNotificationQueue::ResetPostedHook(void *context) {
  SPostedHook &posted = GetPostedHook();
  std::unique_lock<std::shared_mutex> lock(posted.lock);
  if (posted.context != context) return;
  posted.hook = nullptr;
  posted.context = nullptr;
}

LNotificationQueue::LNotificationQueue()
    : mRing(&GetNotificationQueueMutex()), mIdleNotification(LNotification::Create(kNidIdle)) {
  mPostingReceiver = RCPtr<LPostingReceiver>(new LPostingReceiver(this));
  AdjustInternalRefCount(+1);
}

LNotificationQueue::~LNotificationQueue() { DiscardAll(); }

ZRRESULT LNotificationQueue::SetDistributor(const NotificationDistributorRCPtr &distributor) {
  if (IsDetached()) return E_FAIL;
  MutexLock lock(GetNotificationQueueMutex());
  if (!mDistributor.IsNull()) return E_FAIL;
  if (!distributor.IsNull()) mDistributor = distributor;
  return S_OK;
}

NotificationDistributorRCPtr LNotificationQueue::GetDistributor() const {
  MutexLock lock(GetNotificationQueueMutex());
  return mDistributor;
}

int32_t LNotificationQueue::PostNotification(const ConstNotificationRCPtr &notification) {
  return Post(notification, nullptr);
}

int32_t LNotificationQueue::PostNotification(ConstNotificationRCPtr &&notification) {
  return Post(notification, &notification);
}

int32_t LNotificationQueue::Post(const ConstNotificationRCPtr &notification,
                                 ConstNotificationRCPtr *handOver) {
  if (notification.IsNull() || notification->IsPosted()) return E_INVALIDARG;
  int32_t queued = 0;
  bool stamping = false;
  {
    // Without posted-only registrations to stamp (nearly always), marking and enqueueing need
    // the queue's lock once: while it is held the distributor cannot be taken away.
    MutexLock lock(GetNotificationQueueMutex());
    if (mDistributor.IsNull()) return E_FAIL;
    stamping = mDistributor->HasPostedOnlyRegistrations();
    if (!stamping) {
      // Two threads posting the same notification at once: only one marks it.
      if (!notification->MarkPosted()) return E_INVALIDARG;
      queued = handOver != nullptr ? mRing.Enqueue(std::move(*handOver)) : mRing.Enqueue(notification);
    }
  }
  if (stamping) queued = PostStamped(notification);
  // Outside the lock: the hook wakes the draining thread, which takes the lock to drain.
  if (queued > 0) CallPostedHook();
  return queued;
}

int32_t LNotificationQueue::PostStamped(const ConstNotificationRCPtr &notification) {
  const NotificationDistributorRCPtr distributor = GetDistributor();
  if (distributor.IsNull()) return E_FAIL;
  // Two threads posting the same notification at once: only one marks it.
  if (!notification->MarkPosted()) return E_INVALIDARG;
  if (distributor->HasPostedOnlyRegistrations()) {
    const LNotificationDistributor::ClientPoolRCPtr pool =
        distributor->GetClientPool(notification->GetID());
    if (!pool.IsNull() && (pool->GetFlagsUnion() & kNotificationPostedOnly) != 0) {
      pool->StampPostedOnly(notification);
    }
  }
  MutexLock lock(GetNotificationQueueMutex());
  // Detached meanwhile: the notification would never be drained.
  if (mDistributor.IsNull()) {
    notification->ClearPosted();
    return E_FAIL;
  }
  return mRing.Enqueue(notification);
}

bool LNotificationQueue::ProcessNotifications(bool deliverIdle) {
  if (!mProcessing) {
    mProcessing = true;
    // Cleared however the drain ends: a handler that raises must not leave the queue marked as
    // processing, which would swallow every later notification.
    struct ProcessingClearer {
      bool &flag;
      ~ProcessingClearer() { flag = false; }
    } processingClearer{mProcessing};
    const NotificationDistributorRCPtr distributor = GetDistributor();
    for (int32_t remaining = mRing.GetCount(); remaining > 0; --remaining) {
      NotificationRCPtr item;
      // Empty before the count: a handler discarded the queue (by detaching it).
      if (!mRing.TryDequeue(item)) break;
      // Clears the posted mark when the delivery ends, also by an exception, and before the
      // drain lets go of the notification, so that it is never recycled while marked.
      struct PostedMarkClearer {
        const LNotification &notification;
        ~PostedMarkClearer() { notification.ClearPosted(); }
      } postedMarkClearer{*item};
      if (!distributor.IsNull()) distributor->Distribute(item, distributor);
    }
  }
  if (deliverIdle && !mIdleNotification.IsNull()) {
    const NotificationDistributorRCPtr distributor = GetDistributor();
    if (!distributor.IsNull()) distributor->Distribute(mIdleNotification, distributor);
  }
  return mRing.GetCount() > 0;
}

bool LNotificationQueue::DiscardAll() {
  for (int32_t remaining = mRing.GetCount(); remaining > 0; --remaining) {
    NotificationRCPtr item;
    if (!mRing.TryDequeue(item)) break;
    item->ClearPosted();
  }
  return mRing.GetCount() > 0;
}

NotificationDistributorRCPtr LNotificationQueue::TakeDistributor() {
  MutexLock lock(GetNotificationQueueMutex());
  return std::move(mDistributor);
}

void LNotificationQueue::DropPostingReceiver() {
  if (mPostingReceiver.IsNull()) return;
  const RCPtr<LPostingReceiver> receiver = std::move(mPostingReceiver);
  // Lowered before the reference goes, so that dropping it never looks like the last outside
  // release of the queue.
  AdjustInternalRefCount(-1);
  receiver->mQueue = nullptr;
}

void LNotificationQueue::Detach() {
  DiscardAll();
  TakeDistributor();
  DropPostingReceiver();
}

void LNotificationQueue::DetachFromOwner() {
  DiscardAll();
  NotificationDistributorRCPtr bound = TakeDistributor();
  if (!bound.IsNull()) {
    // Lowered before the reference goes, so that dropping it never looks like the last outside
    // release.
    AdjustInternalRefCount(-1);
    bound = nullptr;
  }
  DropPostingReceiver();
}

ZRRESULT LNotificationQueue::ReleaseInternalReferences() {
  if (!IsDetached()) Detach();
  return LRefCountedObject::ReleaseInternalReferences();
}

// ---- LPostingReceiver ----

void LNotificationQueue::LPostingReceiver::ReceiveNotification(
    const NotificationDistributorRCPtr &, const ConstNotificationRCPtr &notification) {
  const RCPtr<LNotificationQueue> queue = mQueue;
  if (queue.IsNull() || notification.IsNull()) return;
  const ConstNotificationRCPtr copy =
      LNotification::Create(notification->GetID(), notification->GetPayload());
  if (copy.IsNull() || copy->IsPosted() || queue->GetDistributor().IsNull()) return;
  queue->PostNotification(copy);
}

ZRRESULT LNotificationQueue::LPostingReceiver::UnregisterNotification(
    const NotificationDistributorRCPtr &, NotificationID) {
  return E_FAIL;
}

}  // namespace ZR
