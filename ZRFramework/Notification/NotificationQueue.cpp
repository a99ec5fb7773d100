#include "ZRFramework/Notification/NotificationQueue.h"

#include <atomic>
#include <shared_mutex>
#include <utility>
#include <vector>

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
  // Whether hook is set; written under the lock, read without it so that posting spares the
  // lock while there is no hook (no main loop to wake: tools, tests, workers of their own).
  std::atomic<bool> isSet{false};
};

SPostedHook &GetPostedHook() {
  // Never destroyed: queues may post from destructors that run at exit.
  static SPostedHook *const posted = new SPostedHook;
  return *posted;
}

void CallPostedHook() {
  SPostedHook &posted = GetPostedHook();
  // A post racing with the setting of a hook may miss it, just as one coming a moment earlier
  // would; a reset racing with it is settled under the lock below.
  if (!posted.isSet.load(std::memory_order_acquire)) return;
  std::shared_lock<std::shared_mutex> lock(posted.lock);
  if (posted.hook != nullptr) posted.hook(posted.context);
}

}  // namespace

void LNotificationQueue::SetPostedHook(PostedHook hook, void *context) {
  SPostedHook &posted = GetPostedHook();
  std::unique_lock<std::shared_mutex> lock(posted.lock);
  posted.hook = hook;
  posted.context = context;
  posted.isSet.store(hook != nullptr, std::memory_order_release);
}

void LNotificationQueue::ResetPostedHook(void *context) {
  SPostedHook &posted = GetPostedHook();
  std::unique_lock<std::shared_mutex> lock(posted.lock);
  if (posted.context != context) return;
  posted.hook = nullptr;
  posted.context = nullptr;
  posted.isSet.store(false, std::memory_order_release);
}

LNotificationQueue::LNotificationQueue()
    : mIdleNotification(LNotification::Create(kNidIdle)) {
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

int32_t LNotificationQueue::GetQueuedCount() const {
  MutexLock lock(GetNotificationQueueMutex());
  return mRing.GetCount() + mBatchPending.load(std::memory_order_relaxed);
}

int32_t LNotificationQueue::GetRingSlotCount() const {
  MutexLock lock(GetNotificationQueueMutex());
  return mRing.GetSlotCount();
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
    NotificationDistributorRCPtr distributor;
    {
      // Everything queued now is taken out in one hold of the lock, instead of one hold per
      // notification; what is posted from here on waits in the ring for the next drain.
      MutexLock lock(GetNotificationQueueMutex());
      distributor = mDistributor;
      const int32_t count = mRing.GetCount();
      mBatch.reserve(static_cast<size_t>(count));
      for (int32_t i = 0; i < count; ++i) {
        NotificationRCPtr item;
        mRing.TryDequeue(item);
        mBatch.push_back(std::move(item));
      }
      mBatchPending.store(count, std::memory_order_relaxed);
    }
    size_t next = 0;
    try {
      // DiscardAll, called by a handler, empties the batch: the rest is not delivered.
      while (next < mBatch.size()) {
        const NotificationRCPtr item = std::move(mBatch[next++]);
        mBatchPending.store(static_cast<int32_t>(mBatch.size() - next), std::memory_order_relaxed);
        // Clears the posted mark when the delivery ends, also by an exception, and before the
        // drain lets go of the notification, so that it is never recycled while marked.
        struct PostedMarkClearer {
          const LNotification &notification;
          ~PostedMarkClearer() { notification.ClearPosted(); }
        } postedMarkClearer{*item};
        if (!distributor.IsNull()) distributor->Distribute(item, distributor);
      }
    } catch (...) {
      RequeueUndelivered(next);
      throw;
    }
    mBatch.clear();
  }
  if (deliverIdle && !mIdleNotification.IsNull()) {
    const NotificationDistributorRCPtr distributor = GetDistributor();
    if (!distributor.IsNull()) distributor->Distribute(mIdleNotification, distributor);
  }
  return GetQueuedCount() > 0;
}

void LNotificationQueue::RequeueUndelivered(size_t next) {
  MutexLock lock(GetNotificationQueueMutex());
  // The ring holds only what was posted during the drain, which is younger: it goes behind.
  std::vector<NotificationRCPtr> later;
  NotificationRCPtr item;
  while (mRing.TryDequeue(item)) later.push_back(std::move(item));
  for (size_t i = next; i < mBatch.size(); ++i) mRing.Enqueue(std::move(mBatch[i]));
  for (NotificationRCPtr &posted : later) mRing.Enqueue(std::move(posted));
  mBatch.clear();
  mBatchPending.store(0, std::memory_order_relaxed);
}

bool LNotificationQueue::DiscardAll() {
  // What a running drain took out and has not delivered yet (a handler discards), then what
  // waits in the ring, all taken in one hold of the lock; unmarked and released after it is
  // left, since a release may recycle the notification or destroy its payload.
  std::vector<NotificationRCPtr> discarded;
  {
    MutexLock lock(GetNotificationQueueMutex());
    discarded.swap(mBatch);
    mBatchPending.store(0, std::memory_order_relaxed);
    NotificationRCPtr item;
    while (mRing.TryDequeue(item)) discarded.push_back(std::move(item));
  }
  for (const NotificationRCPtr &item : discarded) {
    if (!item.IsNull()) item->ClearPosted();
  }
  discarded.clear();
  return GetQueuedCount() > 0;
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
