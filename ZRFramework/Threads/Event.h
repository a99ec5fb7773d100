#pragma once
// An event that threads wait on: set, reset, tested and waited for with a time-out.
#include <cstdint>
#include <memory>

#include "ZRFramework/Threads/EventHandle.h"
#include "ZRFramework/Threads/ThreadConstants.h"

namespace ZR {

class Event {
 public:
  // Not set at first. With automatic reset a wait (or IsSet) that finds the event set resets it;
  // otherwise it stays set until Reset.
  explicit Event(bool automaticReset);
  virtual ~Event();
  Event(const Event &) = delete;
  Event &operator=(const Event &) = delete;

  bool Set();
  bool Reset();
  // A wait of 0 ms: true unless it timed out. On an automatic event a true answer consumes the
  // signal.
  bool IsSet();
  // WAIT_OBJECT_0 when set within milliseconds of the current clock, WAIT_TIMEOUT otherwise.
  uint32_t Wait(uint32_t milliseconds);
  EventHandle *GetHandle() const { return mHandle.get(); }

 private:
  std::unique_ptr<EventHandle> mHandle;
};

}  // namespace ZR
