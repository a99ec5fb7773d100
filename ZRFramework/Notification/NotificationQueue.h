#pragma once
// Deferred delivery: a thread-safe first-in first-out queue of notifications in front of a
// distributor. Any thread posts; the queue's owner drains it on the UI thread, distributing
// each notification through the distributor in posting order, and then, when asked,
// distributes "NID_IDLE".
//
// A drain delivers only what was queued when it began: notifications posted meanwhile (by
// other threads or by the handlers themselves) wait for the next pass. A notification stays
// marked posted from its posting until its delivery has finished or it is discarded, so the
// same notification object cannot be queued twice.
//
// Every queue's ring is guarded by the one queue mutex of the process (innermost: posting
// takes the distributor's and pool's locks before it, never inside it).
//
// The queues are drained in the user-interface thread's idle pass, which runs only when
// something wakes it: every queue calls the process's posted hook after it took a notification,
// so that the program's main loop learns that there is something to deliver.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "ZRFramework/Notification/Notification.h"
#include "ZRFramework/Notification/NotificationReceiver.h"
#include "ZRFramework/ObjectBase/RefCountedObject.h"
#include "ZRFramework/ObjectBase/ResultCodes.h"
#include "ZRFramework/Threads/Mutex.h"
#include "ZRFramework/Utilities/Storage/RCPtrQueue.h"

namespace ZR {

class LNotificationQueue : public virtual LRefCountedObject {
 public:
  class LPostingReceiver;

  // Unbound, with its posting receiver and its idle notification.
  LNotificationQueue();
  LNotificationQueue(const LNotificationQueue &) = delete;
  LNotificationQueue &operator=(const LNotificationQueue &) = delete;

  // Binds the distributor that delivers drained notifications. E_FAIL when one is bound
  // already or the queue has been detached; otherwise 0 (a null distributor binds nothing).
  ZRRESULT SetDistributor(const NotificationDistributorRCPtr &distributor);
  NotificationDistributorRCPtr GetDistributor() const;

  // Queues the notification: the number queued afterwards (at least 1); E_INVALIDARG for a null
  // notification or one already marked posted; E_FAIL when no distributor is bound (or the
  // queue has been detached). Posted-only registrations of the id are stamped with it. Any
  // thread.
  int32_t PostNotification(const ConstNotificationRCPtr &notification);
  // The same for a notification made for the call: the queue takes over its reference.
  int32_t PostNotification(ConstNotificationRCPtr &&notification);

  // Drains and delivers what was queued on entry, then distributes "NID_IDLE" when asked (also
  // when a handler drains re-entrantly, which delivers nothing else). True when notifications
  // are queued afterwards. The draining thread only. A handler's exception propagates; the
  // queue is left ready for the next drain and the notification unmarked.
  bool ProcessNotifications(bool deliverIdle);
  // Takes out, undelivered, as many notifications as were queued on entry; true when
  // notifications are queued afterwards. The draining thread only.
  bool DiscardAll();
  // Discards everything, unbinds the distributor and drops the posting receiver; the queue
  // then refuses binding and posting. Owners call it when they are torn down.
  void Detach();

  // Called on the posting thread after any queue took a notification, outside every lock of the
  // queues. The hook may be called from any thread at any time while it is set.
  using PostedHook = void (*)(void *context);
  // Sets the process's posted hook (the previous one is replaced). Any thread.
  static void SetPostedHook(PostedHook hook, void *context);
  // Removes the hook when it was set with this context. When it returns, no call of that hook
  // runs any more.
  static void ResetPostedHook(void *context);

  // The notifications waiting for delivery: those in the ring and, while a drain runs, those it
  // took out and has not delivered yet. Any thread.
  int32_t GetQueuedCount() const;
  // Slots of the ring (the queued count + 1 at most), to watch it grow.
  int32_t GetRingSlotCount() const;
  bool IsDetached() const { return mPostingReceiver.IsNull(); }
  const RCPtr<LPostingReceiver> &GetPostingReceiver() const { return mPostingReceiver; }

  // A queue that still has its posting receiver detaches itself when its last outside holder
  // lets it go: the receiver's reference on the queue would otherwise keep it alive.
  ZRRESULT ReleaseInternalReferences() override;

 protected:
  ~LNotificationQueue() override;

  // The steps of Detach that a centre also takes when it is let go: the distributor, no longer
  // bound, handed to the caller; and the posting receiver dropped with its reference on the
  // queue (the internal count lowered first).
  NotificationDistributorRCPtr TakeDistributor();
  void DropPostingReceiver();
  // Detach for an owner whose queue is bound to the owner itself (a centre, a root window), when
  // it is let go: the queue's reference to its distributor is one of the owner's internal ones,
  // lowered before the reference goes.
  void DetachFromOwner();

 private:
  // Queues the notification, taking the reference over from handOver (the same pointer) when it
  // is given, and tells the posted hook; PostStamped does the rare posting that stamps
  // posted-only registrations first.
  int32_t Post(const ConstNotificationRCPtr &notification, ConstNotificationRCPtr *handOver);
  int32_t PostStamped(const ConstNotificationRCPtr &notification);
  // A handler raised during a drain: the notifications of the batch from next on go back to the
  // front of the ring, before those posted meanwhile, for the next drain.
  void RequeueUndelivered(size_t next);

  // Set while ProcessNotifications drains; guards against re-entrant draining. The draining
  // thread only.
  bool mProcessing = false;
  // Guarded by the process's queue mutex, which the queue holds around every use of the ring
  // itself (the ring has no lock of its own), so that each step takes the mutex once.
  RCPtrQueue<LNotification, 256, Mutex> mRing;
  // What the running drain took out of the ring, oldest first; null where delivered. Kept
  // between drains for its capacity. Changed by the draining thread under the queue mutex or
  // (the delivered entries) by the drain alone.
  std::vector<NotificationRCPtr> mBatch;
  // How many entries of mBatch are still to be delivered. Written by the draining thread, read
  // under the queue mutex by anyone counting what is queued.
  std::atomic<int32_t> mBatchPending{0};
  // Written on the draining thread under the queue mutex; read by posters under it.
  NotificationDistributorRCPtr mDistributor;
  // Created with the queue; null once detached. Its reference on the queue is internal.
  RCPtr<LPostingReceiver> mPostingReceiver;
  const ConstNotificationRCPtr mIdleNotification;
};

// A receiver that posts into its queue a copy of what it receives (same id and payload), so a
// queue can be registered with another distributor to defer that distributor's notifications.
class LNotificationQueue::LPostingReceiver : public LNotificationReceiver {
 public:
  explicit LPostingReceiver(LNotificationQueue *queue) : mQueue(queue) {}

  void ReceiveNotification(const NotificationDistributorRCPtr &sender,
                           const ConstNotificationRCPtr &notification) override;
  // Refuses: the receiver keeps no registrations of its own. E_FAIL.
  ZRRESULT UnregisterNotification(const NotificationDistributorRCPtr &distributor,
                                  NotificationID id) override;

 private:
  friend class LNotificationQueue;

  // Written by the queue's owner when it detaches; read by deliveries on the same thread.
  RCPtr<LNotificationQueue> mQueue;
};

using NotificationQueueRCPtr = RCPtr<LNotificationQueue>;

}  // namespace ZR
