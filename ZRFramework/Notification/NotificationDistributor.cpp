/*
 * Routes a notification to the clients registered for its id. A distributor keeps one pool per id;
 * each pool keeps its registrations in order and delivers from the newest to the oldest. Handlers
 * run with no lock of the distributor or pool held, so they may register and unregister freely; a
 * cursor linked into the pool tracks the position of each running delivery, and removals correct
 * it. Every registration also holds a counted reference on the distributor, and the first one
 * enters it into a process-wide map that keeps it findable until the last one goes.
 */
#include "ZRFramework/Notification/NotificationDistributor.h"

#include <map>
#include <utility>
#include <vector>

namespace ZR {

namespace {

// The distributors that hold at least one registration, each entry one internal reference on
// its distributor, ordered by address: every control is a distributor, so a window of
// thousands of controls enters and leaves here thousands of times. The lock is innermost: taken
// under a distributor's lock, never the other way. Both are never destroyed, so that
// distributors released at exit still find them.
Mutex &RegisteredDistributorsLock() {
  static Mutex *const lock = new Mutex();
  return *lock;
}

using RegisteredDistributorMap =
    std::map<const LNotificationDistributor *, RCPtr<LNotificationDistributor>>;
RegisteredDistributorMap &RegisteredDistributors() {
  static auto *const list = new RegisteredDistributorMap();
  return *list;
}

}  // namespace

// ---- LNotificationDistributor ----

LNotificationDistributor::LNotificationDistributor() = default;

LNotificationDistributor::~LNotificationDistributor() = default;

// The caller holds mLock. Ids are interned, so comparing pointers is enough, and RegisterClient
// adds a pool just when this finds none, which keeps ids unique in mPools.
LNotificationDistributor::ClientPoolRCPtr LNotificationDistributor::FindPoolLocked(
    NotificationID id) const {
  const ClientPoolRCPtr *pools = mPools.GetConstData();
  for (int32_t i = mPools.GetCount() - 1; i >= 0; --i) {
    if (pools[i]->GetID() == id) return pools[i];
  }
  return nullptr;
}

LNotificationDistributor::ClientPoolRCPtr LNotificationDistributor::GetClientPool(
    NotificationID id) const {
  MutexLock lock(mLock);
  return FindPoolLocked(id);
}

// S_OK means a new registration was made. S_FALSE means either that the text interned to null and
// nothing happened, or that the client was already registered for the id and just its flags were
// replaced.
ZRRESULT LNotificationDistributor::RegisterClient(const NotificationClientRCPtr &client,
                                                  const wchar_t *text, uint32_t flags) {
  if (client.IsNull()) return E_INVALIDARG;
  const NotificationID id = InternNotificationID(text);
  if (id == nullptr) return S_FALSE;
  MutexLock lock(mLock);
  ClientPoolRCPtr pool = FindPoolLocked(id);
  const bool registered = !pool.IsNull() && pool->FindClient(client.Get()) >= 0;
  if ((flags & kNotificationPostedOnly) != 0) mHasPostedOnly.store(true);
  if (!registered) {
    // The registration's own reference on the distributor, declared internal so that it does not
    // pass for an outside holder. The first registration adds a second such pair for the map
    // entry: three registrations come to four references, all four internal. UnregisterClient
    // takes back exactly these.
    AddRef();
    AdjustInternalRefCount(+1);
    if (mRegistrationCount++ == 0) {
      MutexLock listLock(RegisteredDistributorsLock());
      RegisteredDistributors().emplace(this, RCPtr<LNotificationDistributor>(this));
      AdjustInternalRefCount(+1);
    }
  }
  if (pool.IsNull()) {
    pool = ClientPoolRCPtr(new LNotificationClientPool(id));
    mPools.AddItem(pool);
  }
  // Also called for a client that is already registered, since this is what stores the changed
  // flags.
  pool->AddRegistration(client, flags);
  return registered ? S_FALSE : S_OK;
}

ZRRESULT LNotificationDistributor::UnregisterClient(const NotificationClientRCPtr &client,
                                                    const wchar_t *text) {
  if (client.IsNull()) return E_INVALIDARG;
  const NotificationID id = InternNotificationID(text);
  if (id == nullptr) return E_INVALIDARG;
  // Released after every lock is left: the client's reference, the process-wide list's
  // reference, and last this distributor's own reference for the registration, which may be
  // the last one.
  RCPtr<LNotificationRegisteredClientInfo> removed;
  RCPtr<LNotificationDistributor> listEntry;
  {
    MutexLock lock(mLock);
    const ClientPoolRCPtr pool = FindPoolLocked(id);
    // RemoveClient hands the registration out through removed instead of destroying it, because
    // the pool's and the distributor's locks are both held here.
    if (pool.IsNull() || !pool->RemoveClient(client.Get(), removed)) return S_FALSE;
    if (--mRegistrationCount == 0) {
      MutexLock listLock(RegisteredDistributorsLock());
      RegisteredDistributorMap &list = RegisteredDistributors();
      const auto entry = list.find(this);
      if (entry != list.end()) {
        listEntry = std::move(entry->second);
        list.erase(entry);
        AdjustInternalRefCount(-1);
      }
    }
    AdjustInternalRefCount(-1);
  }
  removed = nullptr;
  listEntry = nullptr;
  // Pairs with the AddRef in RegisterClient. No member may be touched after it, as the distributor
  // may be gone.
  Release();
  return S_OK;
}

// Returns the number of pools the client was removed from, or the negative E_INVALIDARG for a null
// client, so callers have to test for a positive value. The reference in self keeps the
// distributor alive between the calls, each of which may drop the last other one. The pools are
// copied so that mLock is free while UnregisterClient releases its references.
int32_t LNotificationDistributor::UnregisterClientFromAll(const NotificationClientRCPtr &client) {
  if (client.IsNull()) return E_INVALIDARG;
  const RCPtr<LNotificationDistributor> self(this);
  RCPtrArray<LNotificationClientPool, 1, 0> pools;
  {
    MutexLock lock(mLock);
    pools.AddItems(mPools);
  }
  int32_t removed = 0;
  for (int32_t i = pools.GetCount() - 1; i >= 0; --i) {
    if (UnregisterClient(client, pools.GetData()[i]->GetID()) == S_OK) ++removed;
  }
  return removed;
}

ZRRESULT LNotificationDistributor::UnregisterAllClients() {
  const RCPtr<LNotificationDistributor> self(this);
  // The requests are collected under the lock and made after it is left, so that a client
  // that takes its own lock first cannot deadlock with this distributor.
  std::vector<std::pair<NotificationClientRCPtr, NotificationID>> requests;
  {
    MutexLock lock(mLock);
    const ClientPoolRCPtr *pools = mPools.GetConstData();
    for (int32_t p = mPools.GetCount() - 1; p >= 0; --p) {
      LNotificationClientPool &pool = *pools[p];
      MutexLock poolLock(pool.mLock);
      const RCPtr<LNotificationRegisteredClientInfo> *registrations =
          pool.mRegistrations.GetConstData();
      for (int32_t r = pool.mRegistrations.GetCount() - 1; r >= 0; --r) {
        requests.emplace_back(registrations[r]->GetClient(), pool.GetID());
      }
    }
  }
  // The client is asked rather than removed directly, so that it can correct its own count and
  // distributor list; LNotificationClient does so in RemoveRegistration. The collected references
  // keep every client alive until its turn.
  for (const auto &[client, id] : requests) client->UnregisterNotification(self, id);
  return S_OK;
}

ZRRESULT LNotificationDistributor::Distribute(const ConstNotificationRCPtr &notification) {
  return Distribute(notification, NotificationDistributorRCPtr(this));
}

// S_FALSE means that no pool exists for the id or that its pool is empty. S_OK means the pool was
// walked, even if posted-only registrations were passed over. mLock is not held during the
// delivery.
ZRRESULT LNotificationDistributor::Distribute(const ConstNotificationRCPtr &notification,
                                              const NotificationDistributorRCPtr &self) {
  if (notification.IsNull()) return E_INVALIDARG;
  LNotificationClientPool *pool = FindPool(notification->GetID());
  if (pool == nullptr) return S_FALSE;
  return pool->DeliverAll(self, notification);
}

LNotificationClientPool *LNotificationDistributor::FindPool(NotificationID id) const {
  // A run of notifications with the same id is answered from the last pool found, without taking
  // mLock. The raw pointer relies on pools staying in mPools: UnregisterClient leaves a pool there
  // when its last client goes. Code that removes pools would have to reset mLastPool too.
  LNotificationClientPool *last = mLastPool.load();
  if (last != nullptr && last->GetID() == id) return last;
  MutexLock lock(mLock);
  const ClientPoolRCPtr *pools = mPools.GetConstData();
  for (int32_t i = mPools.GetCount() - 1; i >= 0; --i) {
    if (pools[i]->GetID() == id) {
      mLastPool.store(pools[i].GetRaw());
      return pools[i].GetRaw();
    }
  }
  return nullptr;
}

// On E_FAIL the caller's flags are left as they were.
ZRRESULT LNotificationDistributor::GetRegistrationFlags(const NotificationClientRCPtr &client,
                                                        const wchar_t *text,
                                                        uint32_t &flags) const {
  const NotificationID id = InternNotificationID(text);
  if (id == nullptr || client.IsNull()) return E_FAIL;
  const ClientPoolRCPtr pool = GetClientPool(id);
  if (pool.IsNull() || !pool->GetClientFlags(client.Get(), flags)) return E_FAIL;
  return S_OK;
}

bool LNotificationDistributor::IsClientRegistered(const NotificationClientRCPtr &client) const {
  if (client.IsNull()) return false;
  MutexLock lock(mLock);
  const ClientPoolRCPtr *pools = mPools.GetConstData();
  for (int32_t i = mPools.GetCount() - 1; i >= 0; --i) {
    if (pools[i]->FindClient(client.Get()) >= 0) return true;
  }
  return false;
}

int32_t LNotificationDistributor::GetRegistrationCount() const {
  MutexLock lock(mLock);
  return mRegistrationCount;
}

int32_t LNotificationDistributor::GetRegisteredDistributorCount() {
  MutexLock lock(RegisteredDistributorsLock());
  return static_cast<int32_t>(RegisteredDistributors().size());
}

// The pointer serves as a map key and is not dereferenced, so it may belong to a distributor that
// no longer exists.
bool LNotificationDistributor::IsRegisteredDistributor(const LNotificationDistributor *distributor) {
  MutexLock lock(RegisteredDistributorsLock());
  return RegisteredDistributors().count(distributor) != 0;
}

// ---- LNotificationClientPool ----

LNotificationClientPool::DeliveryCursor::DeliveryCursor(LNotificationClientPool &pool,
                                                       std::optional<int32_t> index)
    : mPool(pool) {
  MutexLock lock(mPool.mLock);
  LinkLocked(index);
}

// The caller holds the pool's mLock. Without an index the cursor starts at the newest
// registration; in an empty pool that gives 0 - 1 = -1, which DeliverAll takes as nothing to
// deliver. The cursor becomes the head of the pool's list, where RemoveClient finds it.
void LNotificationClientPool::DeliveryCursor::LinkLocked(std::optional<int32_t> index) {
  mIndex = index ? *index : mPool.mRegistrations.GetCount() - 1;
  mStartIndex = mIndex;
  mNext = mPool.mCursors;
  if (mNext != nullptr) mNext->mPrevious = this;
  mPool.mCursors = this;
  mLinked = true;
}

LNotificationClientPool::DeliveryCursor::~DeliveryCursor() {
  // Deliveries that end normally have already unlinked their cursor. This catches one left by an
  // exception from a handler; a cursor still in the list after its destruction would leave the
  // pool a dangling pointer.
  if (!mLinked) return;
  MutexLock lock(mPool.mLock);
  UnlinkLocked();
}

// The caller holds the pool's mLock. The list is linked both ways because deliveries on several
// threads may end in any order, so the cursor leaving need not be the head.
void LNotificationClientPool::DeliveryCursor::UnlinkLocked() {
  if (mPrevious != nullptr) {
    mPrevious->mNext = mNext;
  } else {
    mPool.mCursors = mNext;
  }
  if (mNext != nullptr) mNext->mPrevious = mPrevious;
  mLinked = false;
}

uint32_t LNotificationClientPool::GetFlagsUnion() const {
  MutexLock lock(mLock);
  return mFlagsUnion;
}

int32_t LNotificationClientPool::GetRegistrationCount() const {
  MutexLock lock(mLock);
  return mRegistrations.GetCount();
}

int32_t LNotificationClientPool::GetActiveDeliveryCount() const {
  MutexLock lock(mLock);
  int32_t count = 0;
  for (const DeliveryCursor *cursor = mCursors; cursor != nullptr; cursor = cursor->mNext) ++count;
  return count;
}

ZRRESULT LNotificationClientPool::AddRegistration(
    const NotificationClientRCPtr &client, uint32_t flags) {
  if (client.IsNull()) return E_INVALIDARG;
  MutexLock lock(mLock);
  bool found = false;
  uint32_t flagsUnion = 0;
  const RCPtr<LNotificationRegisteredClientInfo> *registrations = mRegistrations.GetConstData();
  for (int32_t i = mRegistrations.GetCount() - 1; i >= 0; --i) {
    LNotificationRegisteredClientInfo &info = *registrations[i];
    if (info.mClient == client) {
      // Unchanged flags leave the union as it is, so the walk can stop early.
      if (info.mFlags == flags) return S_OK;
      info.mFlags = flags;
      found = true;
    }
    flagsUnion |= info.mFlags;
  }
  if (found) {
    // Replaced rather than merged, because the new flags may lack a bit the old ones had. With
    // flags 1 and 2 the union is 3; changing the 2 to 0 makes it 1.
    mFlagsUnion = flagsUnion;
    return S_OK;
  }
  mRegistrations.AddItem(
      RCPtr<LNotificationRegisteredClientInfo>(new LNotificationRegisteredClientInfo(client, flags)));
  mFlagsUnion |= flags;
  return S_OK;
}

NotificationClientRCPtr LNotificationClientPool::GetClientAt(int32_t index) const {
  MutexLock lock(mLock);
  if (index < 0 || index >= mRegistrations.GetCount()) return nullptr;
  return mRegistrations.GetConstData()[index]->mClient;
}

// Takes mLock itself, although GetClientFlags and RemoveClient call it with the lock already held,
// so the mutex must let its holder enter again. The index is valid just as long as the caller
// keeps the lock.
int32_t LNotificationClientPool::FindClient(
    const LNotificationClient *client) const {
  MutexLock lock(mLock);
  const RCPtr<LNotificationRegisteredClientInfo> *registrations = mRegistrations.GetConstData();
  for (int32_t i = mRegistrations.GetCount() - 1; i >= 0; --i) {
    if (registrations[i]->mClient.Get() == client) return i;
  }
  return -1;
}

bool LNotificationClientPool::GetClientFlags(
    const LNotificationClient *client, uint32_t &flags) const {
  MutexLock lock(mLock);
  const int32_t index = FindClient(client);
  if (index < 0) return false;
  flags = mRegistrations.GetConstData()[index]->mFlags;
  return true;
}

bool LNotificationClientPool::RemoveClient(
    const LNotificationClient *client, RCPtr<LNotificationRegisteredClientInfo> &removed) {
  MutexLock lock(mLock);
  const int32_t index = FindClient(client);
  if (index < 0) return false;
  mRegistrations.RemoveItem(static_cast<uint32_t>(index), removed);
  // Keeps each running delivery on its client when the entries above the gap move down. With a
  // cursor at 3, removing entry 1 moves it to 2, the same client's new place. Removing entry 3
  // itself leaves the cursor at 3, and the next step goes on to 2 as before.
  for (DeliveryCursor *cursor = mCursors; cursor != nullptr; cursor = cursor->mNext) {
    if (index < cursor->mIndex) --cursor->mIndex;
  }
  return true;
}

// Marks the notification as the one each posted-only registration may receive. A registration
// holds one stamp, so a later notification of the same id replaces an earlier one that was not yet
// delivered, and the client then gets the later one alone.
void LNotificationClientPool::StampPostedOnly(const ConstNotificationRCPtr &notification) {
  // The stamps replaced are released after the lock is left: one may be the last reference to
  // a notification, whose payload then goes too.
  std::vector<ConstNotificationRCPtr> replaced;
  MutexLock lock(mLock);
  const RCPtr<LNotificationRegisteredClientInfo> *registrations = mRegistrations.GetConstData();
  for (int32_t i = mRegistrations.GetCount() - 1; i >= 0; --i) {
    LNotificationRegisteredClientInfo &info = *registrations[i];
    if ((info.mFlags & kNotificationPostedOnly) != 0) {
      if (!info.mStamp.IsNull()) replaced.push_back(std::move(info.mStamp));
      info.mStamp = notification;
    }
  }
}

// Picks the client for the cursor's position while the caller holds mLock; client stays null when
// this position is to be skipped. An index past the end is pulled back to the count: 7 in a pool
// of three becomes 3, so the next step down reaches 2, the newest registration.
void LNotificationClientPool::TakeStepLocked(DeliveryCursor &cursor,
                                            const ConstNotificationRCPtr &notification,
                                            NotificationClientRCPtr &client,
                                            ConstNotificationRCPtr &deliveredStamp) {
  const int32_t count = mRegistrations.GetCount();
  if (cursor.mIndex >= count) {
    // Registrations were removed meanwhile: go on from the end.
    cursor.mIndex = count;
    return;
  }
  LNotificationRegisteredClientInfo &info = *mRegistrations.GetConstData()[cursor.mIndex];
  if ((info.mFlags & kNotificationPostedOnly) != 0) {
    // A registration without a stamp, or with another notification's, is passed over. Moving the
    // stamp out uses it up, so one stamp allows one delivery.
    if (info.mStamp != notification) return;
    deliveredStamp = std::move(info.mStamp);
  }
  client = info.mClient;
}

void LNotificationClientPool::DeliverStep(const NotificationDistributorRCPtr &sender,
                                          DeliveryCursor &cursor,
                                          const ConstNotificationRCPtr &notification) {
  NotificationClientRCPtr client;
  ConstNotificationRCPtr deliveredStamp;  // released after the lock is left
  {
    MutexLock lock(mLock);
    TakeStepLocked(cursor, notification, client, deliveredStamp);
  }
  // The local reference keeps the client alive through its handler, even if it is unregistered
  // meanwhile.
  if (!client.IsNull()) client->ReceiveNotification(sender, notification);
}

// Walks down from the newest registration, so one added during the delivery lands above the cursor
// and does not receive this notification. With A, B and C at 0 to 2 and the cursor on C, removing
// A moves C and the cursor to 1, and the next step reaches B at 0.
ZRRESULT LNotificationClientPool::DeliverAll(const NotificationDistributorRCPtr &sender,
                                             const ConstNotificationRCPtr &notification) {
  // Each hold of the lock ends one step and prepares the next: entering the cursor comes with
  // the first step, moving it on with each further one.
  DeliveryCursor cursor(*this);
  NotificationClientRCPtr client;
  ConstNotificationRCPtr deliveredStamp;  // released after the lock is left
  {
    MutexLock lock(mLock);
    cursor.LinkLocked(std::nullopt);
    if (cursor.mStartIndex < 0) {
      cursor.UnlinkLocked();
      return S_FALSE;
    }
    TakeStepLocked(cursor, notification, client, deliveredStamp);
  }
  for (;;) {
    if (!client.IsNull()) client->ReceiveNotification(sender, notification);
    // Either reference may be the last one, so both are dropped before the lock is taken again;
    // otherwise destructors would run under it.
    client = nullptr;
    deliveredStamp = nullptr;
    // The cursor, not a copy: a removal on another thread may move it until here.
    MutexLock lock(mLock);
    if (--cursor.mIndex < 0) {
      cursor.UnlinkLocked();
      return S_OK;
    }
    TakeStepLocked(cursor, notification, client, deliveredStamp);
  }
}

// Delivers to one position and returns where that position is afterwards, so a caller can step
// down from it. If the handler at index 2 removes entry 0, the result is 1. A negative index comes
// back unchanged, with nothing delivered.
int32_t LNotificationClientPool::DeliverAt(const NotificationDistributorRCPtr &sender,
                                           int32_t index,
                                           const ConstNotificationRCPtr &notification) {
  if (index < 0) return index;
  DeliveryCursor cursor(*this, index);
  DeliverStep(sender, cursor, notification);
  // The cursor is unlinked and its index read in one hold of the lock, so no removal can come
  // between them.
  MutexLock lock(mLock);
  cursor.UnlinkLocked();
  return cursor.mIndex;
}

}  // namespace ZR
