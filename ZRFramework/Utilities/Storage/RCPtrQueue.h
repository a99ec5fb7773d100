#pragma once
// A first-in first-out queue of reference pointers, kept in a ring that grows by one slot
// whenever it is full, so that an Enqueue never fails and never drops an item.
//
// The ring always keeps one slot empty: with s slots it holds at most s - 1 items before it
// grows. Slots outside the queued range are null, so a dequeued item is released as soon as
// its consumer lets it go.
//
// Threads: any number of threads may Enqueue while exactly one thread drains with GetCount and
// Dequeue. Every operation that touches head, tail or the ring holds the lock (when the queue
// has one) for its whole duration. Dequeue's emptiness test and its removal are two separate
// locked steps, which is why a queue must have only one draining thread.
#include <cstdint>
#include <string>
#include <utility>

#include "ZRFramework/ObjectBase/Exceptions.h"
#include "ZRFramework/ObjectBase/RefCountedObject.h"
#include "ZRFramework/Utilities/Storage/ConstRCPtrArray.h"
#include "ZRFramework/Utilities/Storage/RCPtrArray.h"

namespace ZR {

namespace detail {
// The line numbers that the error texts raised in this file carry. They are part of the texts
// (what callers and logs compare), so they stay as they are wherever the raising code moves.
struct RCPtrQueueErrorLines {
  static constexpr int kDequeueEmpty = 113;
};
}  // namespace detail

template <class T, uint32_t N, class Lock>
class RCPtrQueue {
 public:
  // The ring starts with N null slots in one block. lock may be null (no locking); the queue
  // does not own it, and several queues may share one.
  explicit RCPtrQueue(Lock *lock = nullptr) : mRing(static_cast<int32_t>(N)), mLock(lock) {}
  RCPtrQueue(const RCPtrQueue &) = delete;
  RCPtrQueue &operator=(const RCPtrQueue &) = delete;
  // The ring releases every item still queued.
  ~RCPtrQueue() = default;

  // Appends item (taking a reference) and returns the number queued afterwards.
  int32_t Enqueue(const ConstRCPtr<T> &item) {
    Guard guard(mLock);
    if (mRing.GetCount() == 0) {
      mRing.SetCount(2);
      mHead = mTail = 0;
    }
    if (CountLocked() == SlotCount() - 1) Grow();
    mRing.GetData()[mTail] = item.GetRaw();
    mTail = (mTail + 1) % SlotCount();
    return static_cast<int32_t>(CountLocked());
  }

  // The same, handing over the caller's reference instead of taking one.
  int32_t Enqueue(ConstRCPtr<T> &&item) {
    Guard guard(mLock);
    if (mRing.GetCount() == 0) {
      mRing.SetCount(2);
      mHead = mTail = 0;
    }
    if (CountLocked() == SlotCount() - 1) Grow();
    static_cast<ConstRCPtr<T> &>(mRing.GetData()[mTail]) = std::move(item);
    mTail = (mTail + 1) % SlotCount();
    return static_cast<int32_t>(CountLocked());
  }

  // Moves the oldest item into out and returns out. On an empty queue out becomes null and a
  // runtime error is raised, the queue unchanged.
  RCPtr<T> &Dequeue(RCPtr<T> &out) {
    out = nullptr;
    if (GetCount() == 0) {
      ZR_RAISE_AT_LINE(Runtime, nullptr, DequeueFunctionName(),
                       detail::RCPtrQueueErrorLines::kDequeueEmpty);
    }
    Guard guard(mLock);
    out = std::move(mRing.GetData()[mHead]);
    mHead = (mHead + 1) % SlotCount();
    return out;
  }

  // Dequeue in one locked step for the draining thread: false, with out null and nothing
  // raised, when the queue is empty.
  bool TryDequeue(RCPtr<T> &out) {
    out = nullptr;
    Guard guard(mLock);
    if (mRing.GetCount() == 0 || CountLocked() == 0) return false;
    out = std::move(mRing.GetData()[mHead]);
    mHead = (mHead + 1) % SlotCount();
    return true;
  }

  int32_t GetCount() const {
    Guard guard(mLock);
    if (mRing.GetCount() == 0) return 0;
    return static_cast<int32_t>(CountLocked());
  }

  // The number of slots of the ring (queued items + 1 at most), for callers that watch growth.
  int32_t GetSlotCount() const {
    Guard guard(mLock);
    return mRing.GetCount();
  }

 private:
  // Holds the queue's lock, when it has one, for a scope.
  class Guard {
   public:
    explicit Guard(Lock *lock) : mHeld(lock) {
      if (mHeld != nullptr) mHeld->Enter();
    }
    ~Guard() {
      if (mHeld != nullptr) mHeld->Leave();
    }
    Guard(const Guard &) = delete;
    Guard &operator=(const Guard &) = delete;

   private:
    Lock *mHeld;
  };

  uint32_t SlotCount() const { return static_cast<uint32_t>(mRing.GetCount()); }
  uint32_t CountLocked() const { return (mTail + SlotCount() - mHead) % SlotCount(); }

  // The ring is full: one null slot is opened at head, so that the queued items keep their
  // order. When the queued range does not wrap (tail at or above head) the slots from head on,
  // the tail's included, move up by one; otherwise the tail stays below the new slot.
  void Grow() {
    if (mTail >= mHead) ++mTail;
    mRing.InsertItem(mHead, NullRCPtr<T>);
    mHead = (mHead + 1) % SlotCount();
  }

  static std::string DequeueFunctionName() {
    return "ZR::RCPtrQueue<" + detail::SpellTemplateArguments(TemplateArgText<T>()) + "," +
           std::to_string(N) + "," + detail::SpellTemplateArguments(TemplateArgText<Lock>()) +
           ">::Dequeue";
  }

  RCPtrArray<T, N, N> mRing;  // guarded by *mLock; every slot outside the queued range is null
  uint32_t mTail = 0;         // guarded by *mLock; the slot the next Enqueue writes
  uint32_t mHead = 0;         // guarded by *mLock; the oldest queued item
  Lock *mLock;                // not owned; null for no locking
};

}  // namespace ZR
