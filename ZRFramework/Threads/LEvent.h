#pragma once
// The event that threads share through reference pointers: always automatic reset, so one Set
// releases one wait. A worker waits on it while its owners set it from any thread.
#include <cstdint>
#include <memory>

#include "ZRFramework/ObjectBase/RefCountedObject.h"
#include "ZRFramework/Threads/EventHandle.h"
#include "ZRFramework/Threads/ThreadConstants.h"

namespace ZR {

class LEvent : public virtual LRefCountedObject {
 public:
  // Not set at first.
  LEvent();
  ~LEvent() override;
  LEvent(const LEvent &) = delete;
  LEvent &operator=(const LEvent &) = delete;

  bool Set();
  bool Reset();
  // A wait of 0 ms: true unless it timed out. A true answer consumes the signal.
  bool IsSet();
  // WAIT_OBJECT_0 when set within milliseconds of the current clock (consuming the signal),
  // WAIT_TIMEOUT otherwise.
  uint32_t Wait(uint32_t milliseconds);
  EventHandle *GetHandle() const { return mHandle.get(); }

 private:
  const std::unique_ptr<EventHandle> mHandle;  // never null
};

}  // namespace ZR
