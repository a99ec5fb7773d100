#pragma once
// Registration of clients by notification id and synchronous delivery.
//
// A distributor keeps one pool of registrations per id it was ever asked for and delivers a
// notification at once, on the caller's thread, to the clients registered for its id: the
// latest registered first. Clients may register and unregister during a delivery: a client
// registered meanwhile receives from the next notification on; a client removed meanwhile
// that has not received yet is skipped, and nobody else is.
//
// Each registration makes the distributor hold one reference on itself, and the first one
// also enters it into a process-wide list; both count as internal references. A plain
// distributor therefore stays alive while clients are registered with it; centres and controls
// unregister their clients when they are let go.
//
// Locks: the distributor's lock guards its pools and registration count, each pool's lock its
// registrations, flags union and active delivery cursors; both are recursive and always taken
// in that order. No lock is held while a client runs.
#include <atomic>
#include <cstdint>
#include <optional>

#include "ZRFramework/Notification/Notification.h"
#include "ZRFramework/Notification/NotificationClient.h"
#include "ZRFramework/Notification/NotificationID.h"
#include "ZRFramework/Notification/NotificationReceiver.h"
#include "ZRFramework/ObjectBase/RefCountedObject.h"
#include "ZRFramework/ObjectBase/ResultCodes.h"
#include "ZRFramework/Threads/Mutex.h"
#include "ZRFramework/Utilities/Storage/RCPtrArray.h"

namespace ZR {

// One registration: the client, its flags, and for a posted-only registration the last
// notification posted for it and not yet delivered. The stamp and flags are guarded by the
// pool's lock; the client never changes.
class LNotificationRegisteredClientInfo : public LRefCountedObject {
 public:
  LNotificationRegisteredClientInfo(const NotificationClientRCPtr &client, uint32_t flags)
      : mClient(client), mFlags(flags) {}

  const NotificationClientRCPtr &GetClient() const { return mClient; }

 private:
  friend class LNotificationClientPool;

  const NotificationClientRCPtr mClient;
  ConstNotificationRCPtr mStamp;
  uint32_t mFlags;
};

// The registrations of one id, in order of registration.
//
// Every running delivery (DeliverAll, and each DeliverAt call) has a cursor of its own, entered
// into the pool while it runs: removing a registration below a cursor moves that cursor down
// by one, so a nested delivery of the same id cannot make the outer one skip clients.
class LNotificationClientPool : public LRefCountedObject {
 public:
  explicit LNotificationClientPool(NotificationID id) : mID(id) {}

  NotificationID GetID() const { return mID; }
  uint32_t GetFlagsUnion() const;
  int32_t GetRegistrationCount() const;

  // Appends a registration, or replaces the flags of the client's existing one. E_INVALIDARG
  // for a null client, else 0.
  ZRRESULT AddRegistration(const NotificationClientRCPtr &client, uint32_t flags);
  // The client of the registration at the index; null past the end.
  NotificationClientRCPtr GetClientAt(int32_t index) const;
  // The index of the client's registration, searched from the last back; -1 when absent.
  int32_t FindClient(const LNotificationClient *client) const;
  // The client's flags; false when it has no registration here.
  bool GetClientFlags(const LNotificationClient *client, uint32_t &flags) const;
  // Takes out the client's registration into removed, moving every active cursor above it
  // down by one. False when the client has no registration here.
  bool RemoveClient(const LNotificationClient *client,
                    RCPtr<LNotificationRegisteredClientInfo> &removed);
  // Stamps every posted-only registration with the notification, replacing its earlier stamp.
  void StampPostedOnly(const ConstNotificationRCPtr &notification);

  // Delivers to every registration from the last to the first. 1 for an empty pool, else 0.
  ZRRESULT DeliverAll(const NotificationDistributorRCPtr &sender,
                      const ConstNotificationRCPtr &notification);
  // Delivers to the registration at index by the same rules as one step of DeliverAll and
  // returns where that registration is afterwards (index, or less when registrations below it
  // were removed meanwhile). An index at or past the end delivers nothing and returns the
  // registration count; a negative index delivers nothing and is returned as it is.
  int32_t DeliverAt(const NotificationDistributorRCPtr &sender, int32_t index,
                    const ConstNotificationRCPtr &notification);

  // The number of deliveries running in this pool now.
  int32_t GetActiveDeliveryCount() const;

 private:
  friend class LNotificationDistributor;

  // A running delivery's position, on the delivering thread's stack, linked into the pool
  // while the delivery runs.
  class DeliveryCursor {
   public:
    // Linked in at index, or at the last registration when index is empty.
    DeliveryCursor(LNotificationClientPool &pool, std::optional<int32_t> index);
    // Not linked yet: LinkLocked links it.
    explicit DeliveryCursor(LNotificationClientPool &pool) : mPool(pool) {}
    ~DeliveryCursor();
    DeliveryCursor(const DeliveryCursor &) = delete;
    DeliveryCursor &operator=(const DeliveryCursor &) = delete;

    // Enters the cursor into the pool, at index or at the last registration; the caller holds
    // the pool's lock.
    void LinkLocked(std::optional<int32_t> index);
    // Takes the cursor out of the pool; the caller holds the pool's lock.
    void UnlinkLocked();

    LNotificationClientPool &mPool;
    int32_t mIndex = -1;  // guarded by the pool's lock
    int32_t mStartIndex = -1;  // mIndex when linked; read by the delivering thread alone
    bool mLinked = false;
    DeliveryCursor *mPrevious = nullptr;
    DeliveryCursor *mNext = nullptr;
  };

  // Delivers to the registration at the cursor by the rules of one step of DeliverAll.
  void DeliverStep(const NotificationDistributorRCPtr &sender, DeliveryCursor &cursor,
                   const ConstNotificationRCPtr &notification);
  // What one step delivers: the client to call (null when the registration skips the
  // notification or the cursor is past the end) and the posted-only stamp it takes, both to be
  // released after the lock is left. The caller holds the pool's lock.
  void TakeStepLocked(DeliveryCursor &cursor, const ConstNotificationRCPtr &notification,
                      NotificationClientRCPtr &client, ConstNotificationRCPtr &deliveredStamp);

  const NotificationID mID;
  mutable Mutex mLock;
  uint32_t mFlagsUnion = 0;  // guarded by mLock; or of the flags of the registrations
  RCPtrArray<LNotificationRegisteredClientInfo, 1, 0> mRegistrations;  // guarded by mLock
  DeliveryCursor *mCursors = nullptr;  // guarded by mLock; the running deliveries, newest first
};

class LNotificationDistributor : public virtual LRefCountedObject {
 public:
  using LNotificationRegisteredClientInfo = ZR::LNotificationRegisteredClientInfo;
  using LNotificationClientPool = ZR::LNotificationClientPool;
  using ClientPoolRCPtr = RCPtr<LNotificationClientPool>;

  LNotificationDistributor();
  LNotificationDistributor(const LNotificationDistributor &) = delete;
  LNotificationDistributor &operator=(const LNotificationDistributor &) = delete;

  // 0 for a new registration; 1 when the text interns to null (nothing done) or when the
  // client was registered already (its flags replaced, its place kept); E_INVALIDARG for a null
  // client. Clients call it through LNotificationClient::RegisterNotification, which keeps
  // their own counts.
  ZRRESULT RegisterClient(const NotificationClientRCPtr &client, const wchar_t *text,
                          uint32_t flags);
  // 0 removed, 1 when there was no such registration; E_INVALIDARG for a null client or a text
  // that interns to null.
  ZRRESULT UnregisterClient(const NotificationClientRCPtr &client, const wchar_t *text);
  // The number of pools, visited from the last to the first, from which the client was
  // removed; E_INVALIDARG for a null client.
  int32_t UnregisterClientFromAll(const NotificationClientRCPtr &client);
  // Asks every registered client, from the last pool and registration to the first, to drop
  // its registration through its own bookkeeping. 0.
  ZRRESULT UnregisterAllClients();

  // Delivers at once to the clients registered for the notification's id. 0 after delivering
  // (also when every registration skipped it); 1 when no pool exists or it is empty;
  // E_INVALIDARG for a null notification. An exception raised by a client propagates.
  ZRRESULT Distribute(const ConstNotificationRCPtr &notification);
  // The same, for a caller that holds a reference to this distributor for the length of the
  // delivery (a queue's drain): that reference is the sender, no further one is taken.
  ZRRESULT Distribute(const ConstNotificationRCPtr &notification,
                      const NotificationDistributorRCPtr &self);

  // The pool of id, or null.
  ClientPoolRCPtr GetClientPool(NotificationID id) const;
  // 0 and the registration's flags when the client is registered for the interned text;
  // E_FAIL otherwise.
  ZRRESULT GetRegistrationFlags(const NotificationClientRCPtr &client, const wchar_t *text,
                                uint32_t &flags) const;
  bool IsClientRegistered(const NotificationClientRCPtr &client) const;
  int32_t GetRegistrationCount() const;
  // Whether a posted-only registration was ever made here: posting looks for registrations to
  // stamp only then.
  bool HasPostedOnlyRegistrations() const { return mHasPostedOnly.load(); }

  // The distributors that hold at least one registration now.
  static int32_t GetRegisteredDistributorCount();
  static bool IsRegisteredDistributor(const LNotificationDistributor *distributor);

 protected:
  ~LNotificationDistributor() override;

 private:
  ClientPoolRCPtr FindPoolLocked(NotificationID id) const;
  // The pool of id, or null. Pools stay as long as their distributor: the pointer is good while
  // the caller holds the distributor.
  LNotificationClientPool *FindPool(NotificationID id) const;

  mutable Mutex mLock;
  RCPtrArray<LNotificationClientPool, 1, 0> mPools;  // guarded by mLock; in order of creation
  int32_t mRegistrationCount = 0;                     // guarded by mLock; over all pools
  std::atomic<bool> mHasPostedOnly{false};            // set under mLock, never cleared
  // The pool found last: most deliveries go to the id of the one before. Pools are never
  // removed, so it stays good; written under mLock, read without it.
  mutable std::atomic<LNotificationClientPool *> mLastPool{nullptr};
};

}  // namespace ZR
