#pragma once
// Pools of memory for small objects that are created and released at a high rate (pointer and
// value notifications, captured MIDI data, queued jobs), so that after warm-up a creation takes
// a block from the pool instead of the heap.
//
// A pool never shrinks: it grows to the largest number of its objects alive at one time and
// serves every later request from its free list, the most recently freed block first. It knows
// its blocks by address, so memory that is not its own (an object of the pooled class made
// with plain new) goes back to the heap the way it came. A pooled class gets its one pool from
// ReusePooledT, which never destroys it: an object released while the program exits still
// finds its pool.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <unordered_map>
#include <utility>

#include "ZRFramework/Threads/FastMutex.h"
#include "ZRFramework/Utilities/Storage/Allocator.h"
#include "ZRFramework/Utilities/Storage/ArrayBuffer.h"

namespace ZR {

// T: the pooled class; N: the growth step, in elements, of the pool's bookkeeping arrays.
template <class T, uint32_t N>
class ReuseAllocator {
  static_assert(alignof(T) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__,
                "blocks come from the global new operator with its default alignment");

 public:
  // threadSafe: Alloc and Free are serialised on a lock of the pool's own; otherwise the pool
  // is used from one thread only.
  explicit ReuseAllocator(bool threadSafe)
      : mLock(threadSafe ? std::make_unique<FastMutex>() : nullptr) {
    // Allocates the first growth step of both arrays at once.
    mBlocks.SetCount(1);
    mBlocks.SetCount(0);
    mFreeIndexes.SetCount(1);
    mFreeIndexes.SetCount(0);
  }

  // Returns every block to the heap, the last one first. Objects still alive lose their memory.
  virtual ~ReuseAllocator() {
    for (int32_t i = mBlocks.GetCount() - 1; i >= 0; --i) {
      ::operator delete(*mBlocks.GetItemPtr(static_cast<uint32_t>(i)));
    }
    mBlocks.SetCount(0);
    mFreeIndexes.SetCount(0);
  }

  ReuseAllocator(const ReuseAllocator &) = delete;
  ReuseAllocator &operator=(const ReuseAllocator &) = delete;

  // Storage for one T: the most recently freed block, or a new one. A new block that cannot be
  // allocated raises the standard allocation failure and leaves the pool as it was.
  void *Alloc() {
    Lock lock(mLock.get());
    if (mFreeCount > 0) {
      const uint32_t index = *mFreeIndexes.GetItemPtr(static_cast<uint32_t>(--mFreeCount));
      *mInUse.GetItemPtr(index) = 1;
      return *mBlocks.GetItemPtr(index);
    }
    return AddBlock();
  }

  // Takes back the memory of an object that has been destroyed. A block of this pool becomes
  // free (a block that is free already stays free); any other memory was not allocated here and
  // is returned to the heap with the global delete operator, which is what the pooled class's
  // plain new uses. Null is ignored.
  void Free(void *object) noexcept {
    if (object == nullptr) return;
    {
      Lock lock(mLock.get());
      const auto found = mIndexByAddress.find(reinterpret_cast<uintptr_t>(object));
      if (found != mIndexByAddress.end()) {
        const uint32_t index = found->second;
        uint8_t &inUse = *mInUse.GetItemPtr(index);
        if (inUse != 0) {
          inUse = 0;
          // Never grows: the array has room for every block (AddBlock).
          *mFreeIndexes.GetItemPtr(static_cast<uint32_t>(mFreeCount++)) = index;
        }
        return;
      }
    }
    ::operator delete(object);
  }

  // A new T built from args in storage of this pool; the storage comes back when the
  // constructor raises. T's constructor must be accessible to the pool.
  template <class... Args>
  T *New(Args &&...args) {
    void *storage = Alloc();
    try {
      return ::new (storage) T(std::forward<Args>(args)...);
    } catch (...) {
      Free(storage);
      throw;
    }
  }

  // Every block the pool has allocated, in use or free.
  int32_t GetBlockCount() const {
    Lock lock(mLock.get());
    return mBlocks.GetCount();
  }
  // Blocks waiting to be reused.
  int32_t GetFreeCount() const {
    Lock lock(mLock.get());
    return mFreeCount;
  }

 private:
  // Holds the pool's lock for a scope when the pool has one.
  class Lock {
   public:
    explicit Lock(FastMutex *mutex) : mMutex(mutex) {
      if (mMutex != nullptr) mMutex->Lock();
    }
    ~Lock() {
      if (mMutex != nullptr) mMutex->Unlock();
    }
    Lock(const Lock &) = delete;
    Lock &operator=(const Lock &) = delete;

   private:
    FastMutex *mMutex;
  };

  // Under the lock. Everything that can fail happens before the block counts as the pool's.
  void *AddBlock() {
    const uint32_t index = static_cast<uint32_t>(mBlocks.GetCount());
    const int32_t count = static_cast<int32_t>(index) + 1;
    // Room for every block in the free list, so that Free never allocates. Left larger when a
    // later step fails, which does no harm.
    if (mFreeIndexes.GetCount() < count) mFreeIndexes.SetCount(count);
    if (mInUse.GetCount() < count) mInUse.SetCount(count);
    void *block = ::operator new(sizeof(T));
    try {
      mIndexByAddress.emplace(reinterpret_cast<uintptr_t>(block), index);
      try {
        if (mBlocks.AddItem(block) < 0) throw std::bad_alloc();
      } catch (...) {
        mIndexByAddress.erase(reinterpret_cast<uintptr_t>(block));
        throw;
      }
    } catch (...) {
      ::operator delete(block);
      throw;
    }
    *mInUse.GetItemPtr(index) = 1;
    return block;
  }

  // The blocks, by index. Guarded by mLock when there is one, as is everything below.
  ArrayBuffer<void *, N, 1600, 1, 8, GetSystemAllocator> mBlocks;
  // Indexes of the free blocks in [0, mFreeCount), the most recently freed last; the count is
  // kept at the number of blocks.
  ArrayBuffer<uint32_t, N, 1600, 1, 8, GetSystemAllocator> mFreeIndexes;
  int32_t mFreeCount = 0;
  // 1 while the block at that index is handed out.
  ArrayBuffer<uint8_t, N, 1600, 1, 8, GetSystemAllocator> mInUse;
  // Every block's address, to its index: how the pool tells its own memory from any other.
  std::unordered_map<uintptr_t, uint32_t> mIndexByAddress;
  const std::unique_ptr<FastMutex> mLock;  // null when the pool is not thread-safe
};

// Base of a pooled class T: ReusePooledT<T, N, ThreadSafe> gives T its process-wide pool and
// the deallocation that hands T's memory back to it. T's creation function builds its objects
// with GetPool().New(...) and befriends ReuseAllocator<T, N> when its constructor is not public;
// T's last release (its deleting destructor) then returns the block.
template <class T, uint32_t N, bool ThreadSafe>
class ReusePooledT {
 public:
  using Pool = ReuseAllocator<T, N>;

  // Created on first use and never destroyed, so that objects released during exit (by static
  // destructors or by threads that outlive main) still find it.
  static Pool &GetPool() {
    static Pool *const pool = new Pool(ThreadSafe);
    return *pool;
  }

  // An object made with plain new comes from the heap, and Free returns it there.
  static void *operator new(std::size_t size) { return ::operator new(size); }
  static void operator delete(void *object) noexcept { GetPool().Free(object); }

 protected:
  ReusePooledT() = default;
  ~ReusePooledT() = default;
};

}  // namespace ZR
