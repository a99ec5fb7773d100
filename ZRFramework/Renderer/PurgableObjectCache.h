#pragma once
// A fixed-capacity cache of device objects (pre-scaled bitmaps, paths, textures, glyph fonts)
// that a renderer keeps between paints.
//
// The cache never grows and never creates objects itself: GetEntry hands out a reference to the
// slot of a key, and the caller builds the object when that slot holds none. When every slot is
// taken, a new key takes an empty slot if there is one, else the slot not used for the longest
// time (ties to the slot with fewer hits, then to the lowest index). Sweep releases the objects
// that were not used since the previous sweep, and ReleaseWhere those whose keys a caller picks;
// their keys stay registered, so the next lookup finds the slot empty and the caller builds the
// object again.
//
// No lock: a renderer uses its caches on the user-interface thread only.
#include <cstdint>
#include <memory>

#include "ZRFramework/ObjectBase/Exceptions.h"
#include "ZRFramework/ObjectBase/RefCountedObject.h"
#include "ZRFramework/Utilities/Storage/HashedList.h"

namespace ZR {

// One slot of a cache: a plain record that only its cache changes (callers see slots as const).
template <class Object, class Id>
struct PurgableCacheEntry {
  static constexpr uint32_t kMaxUseCount = 0xFFFFFFFFu;

  virtual ~PurgableCacheEntry() = default;

  virtual bool IsEmpty() const { return mObject.IsNull(); }

  // Drops the object and the slot's use record; the key stays.
  void Clear() {
    mObject.Reset();
    mLastUse = 0;
    mUseCount = 0;
  }

  Id mKey{};
  ConstRCPtr<Object> mObject;  // null while the slot holds no object
  uint32_t mLastUse = 0;       // the cache's use counter at the slot's last lookup; 0 when cleared
  uint32_t mUseCount = 0;      // lookups since the slot was last cleared; stops at kMaxUseCount
};

// Object: the cached reference-counted device object. Source: what callers look up by. Id: the
// stored key, made from a Source by KeyFunction and compared with ==. GetBitsOf gives a key's
// bucket in the index of 2^Bits buckets.
template <class Object, class Source, class Id, auto KeyFunction, uint32_t Bits, auto GetBitsOf>
class PurgableObjectCache {
 public:
  using Entry = PurgableCacheEntry<Object, Id>;

  // The index key of a slot: its key.
  static Id GetEntryID(Entry *const &entry) { return entry->mKey; }

  using Index = HashedList<Entry *, Id, &PurgableObjectCache::GetEntryID, Bits, GetBitsOf>;

  explicit PurgableObjectCache(int32_t capacity) : mCapacity(capacity) {
    if (capacity <= 0) {
      ZR_RAISE(InvalidArgument, "a cache needs at least one slot",
               "ZR::PurgableObjectCache::PurgableObjectCache");
    }
    mSlots = std::make_unique<Entry[]>(static_cast<size_t>(capacity));
  }
  PurgableObjectCache(const PurgableObjectCache &) = delete;
  PurgableObjectCache &operator=(const PurgableObjectCache &) = delete;
  virtual ~PurgableObjectCache() {
    // The index refers to the slots: empty it first.
    mIndex.RemoveAll();
    mSlots.reset();
  }

  // The object slot of source's key, registered in a slot first when the key is new (which may
  // release the object of another key). When invalidate is set, the key's object is dropped.
  // The caller builds the object when the reference is null and stores it there; the reference
  // stays valid while the cache lives, for the slot, which another key may take later.
  ConstRCPtr<Object> &GetEntry(const Source &source, bool invalidate) {
    const Id key = KeyFunction(source);
    Entry *fallback = nullptr;
    Entry *entry = *mIndex.Find(key, &fallback);
    if (entry != nullptr) {
      if (invalidate) entry->Clear();
    } else if (mIndex.GetCount() < mCapacity) {
      // Slots are handed out in index order while the cache fills.
      entry = &mSlots[static_cast<size_t>(mIndex.GetCount())];
      entry->Clear();
      entry->mKey = key;
      mIndex.Add(entry);
    } else {
      entry =
          &mSlots[static_cast<size_t>(FindReplaceableSlot(mSlots.get(), mCapacity, mUseCounter))];
      mIndex.Remove(entry->mKey);
      entry->Clear();
      entry->mKey = key;
      mIndex.Add(entry);
    }
    if (entry->mUseCount != Entry::kMaxUseCount) ++entry->mUseCount;
    ++mUseCounter;
    entry->mLastUse = mUseCounter;
    return entry->mObject;
  }

  // Releases the object of source's key when the key is registered; the slot keeps the key
  // and, with its use record cleared, is the first a new key takes in a full cache. Nothing
  // changes for a key that is not registered.
  void ReleaseEntry(const Source &source) {
    Entry *fallback = nullptr;
    Entry *entry = *mIndex.Find(KeyFunction(source), &fallback);
    if (entry != nullptr) entry->Clear();
  }

  // Releases the object of the slot holding one that was looked up longest ago (among equal
  // ages the one of fewer lookups, then the lowest index), if that was before the use counter
  // stood at mark; the slot keeps its key. False when no slot holds such an object.
  bool ReleaseLeastRecentlyUsed(uint32_t mark) {
    int32_t oldest = -1;
    uint32_t oldestAge = 0;
    uint32_t oldestUseCount = 0;
    for (int32_t i = 0; i < mCapacity; ++i) {
      const Entry &entry = mSlots[static_cast<size_t>(i)];
      // A signed difference, so that the comparison survives the counter wrapping.
      if (entry.IsEmpty() || static_cast<int32_t>(entry.mLastUse - mark) > 0) continue;
      const uint32_t age = mUseCounter - entry.mLastUse;
      if (oldest < 0 || age > oldestAge || (age == oldestAge && entry.mUseCount < oldestUseCount)) {
        oldest = i;
        oldestAge = age;
        oldestUseCount = entry.mUseCount;
      }
    }
    if (oldest < 0) return false;
    mSlots[static_cast<size_t>(oldest)].Clear();
    return true;
  }

  // Releases the object of every slot whose key the predicate picks; the slots keep their keys.
  template <class Predicate>
  void ReleaseWhere(Predicate picks) {
    for (int32_t i = 0; i < mCapacity; ++i) {
      Entry &entry = mSlots[static_cast<size_t>(i)];
      if (!entry.IsEmpty() && picks(static_cast<const Id &>(entry.mKey))) entry.Clear();
    }
  }

  // Releases the object of every slot not looked up since the previous sweep; the slots keep
  // their keys.
  void Sweep() {
    for (int32_t i = 0; i < mCapacity; ++i) {
      Entry &entry = mSlots[static_cast<size_t>(i)];
      // A signed difference, so that the comparison survives the counter wrapping. A slot last
      // used at the mark was used before the previous sweep, not since.
      if (static_cast<int32_t>(entry.mLastUse - mSweepMark) <= 0) entry.Clear();
    }
    mSweepMark = mUseCounter;
  }

  // The slot a new key takes in a full cache: the first empty slot; otherwise the slot with the
  // largest age (useCounter - last use, unsigned), among equal ages the one with the smaller use
  // count, among those the lowest index.
  static int32_t FindReplaceableSlot(const Entry *slots, int32_t count, uint32_t useCounter) {
    int32_t best = 0;
    uint32_t bestAge = 0;
    uint32_t bestUseCount = Entry::kMaxUseCount;
    for (int32_t i = 0; i < count; ++i) {
      const Entry &entry = slots[i];
      if (entry.IsEmpty()) return i;
      const uint32_t age = useCounter - entry.mLastUse;
      if (age > bestAge || (age == bestAge && entry.mUseCount < bestUseCount)) {
        best = i;
        bestAge = age;
        bestUseCount = entry.mUseCount;
      }
    }
    return best;
  }

  int32_t GetCapacity() const { return mCapacity; }
  // Keys registered in the index (at most the capacity).
  int32_t GetCount() const { return mIndex.GetCount(); }
  uint32_t GetUseCounter() const { return mUseCounter; }
  // A slot by its index, for inspection.
  const Entry &GetSlot(int32_t index) const {
    if (index < 0 || index >= mCapacity) {
      ZR_RAISE(OutOfRange, nullptr, "ZR::PurgableObjectCache::GetSlot");
    }
    return mSlots[static_cast<size_t>(index)];
  }

 private:
  int32_t mCapacity;
  uint32_t mUseCounter = 0;  // lookups so far, wrapping
  uint32_t mSweepMark = 0;   // mUseCounter at the last sweep
  std::unique_ptr<Entry[]> mSlots;
  Index mIndex;
};

}  // namespace ZR
