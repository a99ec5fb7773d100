/*
 * Creates a fixed number of events and keeps their raw handles in a parallel array, the form that
 * WaitAny takes. The events own the handles, so index i must mean the same event in both arrays as
 * long as the pool lives.
 */
#include "ZRFramework/Threads/EventPool.h"

#include <new>

#include "ZRFramework/Threads/ThreadConstants.h"
#include "ZRFramework/Utilities/Storage/RCPtrArray.h"

namespace ZR {

namespace {
// The first count whose handle array would not fit the 32-bit allocation sizes of the framework.
constexpr int32_t kUnallocatableCount = 0x40000000;
}  // namespace

struct EventPool::Record {
  RCPtrArray<LEvent, 1, 0> events;           // fixed after construction
  std::unique_ptr<EventHandle *[]> handles;  // events[i]'s handle at i
};

namespace {
std::unique_ptr<EventHandle *[]> AllocateHandles(int32_t count) {
  // Tested before the cast, which would turn -1 into a huge size_t.
  if (count < 0 || count >= kUnallocatableCount) throw std::bad_alloc();
  return std::make_unique<EventHandle *[]>(static_cast<size_t>(count));
}
}  // namespace

EventPool::EventPool(int32_t count) : mRecord(std::make_unique<Record>()) {
  mRecord->handles = AllocateHandles(count);
  mRecord->events.SetCount(count);
  for (int32_t i = 0; i < count; ++i) {
    RCPtr<LEvent> &slot = *mRecord->events.GetItemPtr(static_cast<uint32_t>(i));
    slot = RCPtr<LEvent>(new LEvent());
    mRecord->handles[static_cast<size_t>(i)] = slot->GetHandle();
  }
}

EventPool::~EventPool() { mRecord->events.SetCount(0); }

int32_t EventPool::GetCount() const { return mRecord->events.GetCount(); }

// Use the slot's event but do not assign another to it: the handle array would keep pointing at
// the old event's handle.
RCPtr<LEvent> &EventPool::GetEventAt(int32_t index) {
  return *mRecord->events.GetItemPtr(static_cast<uint32_t>(index));
}

int32_t EventPool::Wait(uint32_t milliseconds) {
  const int32_t count = GetCount();
  const uint32_t result =
      EventHandle::WaitAny(mRecord->handles.get(), static_cast<size_t>(count), milliseconds);
  // A result below count is an index: with 3 events, 2 is returned as 2, while the time-out and
  // failure codes become -1.
  return result < static_cast<uint32_t>(count) ? static_cast<int32_t>(result) : -1;
}

}  // namespace ZR
