#pragma once
// A fixed set of automatic events waited on together, so that a thread learns which of several
// others (the workers of a thread pool, say) has signalled first.
#include <cstdint>
#include <memory>

#include "ZRFramework/ObjectBase/RefCountedObject.h"
#include "ZRFramework/Threads/LEvent.h"

namespace ZR {

class EventPool {
 public:
  // count new events, none set. A negative count or one of 0x40000000 or more cannot be
  // allocated and raises the standard allocation failure.
  explicit EventPool(int32_t count);
  virtual ~EventPool();
  EventPool(const EventPool &) = delete;
  EventPool &operator=(const EventPool &) = delete;

  int32_t GetCount() const;
  // Unchecked: index must be from 0 to GetCount() - 1.
  RCPtr<LEvent> &GetEventAt(int32_t index);
  // Waits until any event is set and returns its index (the lowest when several are set),
  // consuming that event's signal; -1 when milliseconds passed first, and at once for a pool
  // of no events or of more than MAXIMUM_WAIT_OBJECTS.
  int32_t Wait(uint32_t milliseconds);

 private:
  struct Record;
  const std::unique_ptr<Record> mRecord;  // never null
};

}  // namespace ZR
