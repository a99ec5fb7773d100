#pragma once
// The state behind an event: signalled or not, reset by hand or by the wait that consumes it.
// Event and the reference-counted event each own one; GetHandle hands it out so that several
// events can be waited on together (WaitAny).
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <vector>

#include "ZRFramework/Threads/ThreadConstants.h"

namespace ZR {

class EventHandle {
 public:
  // autoReset: a wait that sees the event set also resets it, so one Set releases one wait.
  explicit EventHandle(bool autoReset) : mAutoReset(autoReset) {}
  EventHandle(const EventHandle &) = delete;
  EventHandle &operator=(const EventHandle &) = delete;

  bool Set();
  bool Reset();
  // WAIT_OBJECT_0 when the event was or became set within milliseconds (INFINITE: no limit) of
  // the current clock, else WAIT_TIMEOUT.
  uint32_t Wait(uint32_t milliseconds);

  // Waits until any of the events is set: the index of the first one found set (an automatic
  // event is reset by it, the others are left alone), WAIT_TIMEOUT when milliseconds passed
  // first, WAIT_FAILED for no events or more than MAXIMUM_WAIT_OBJECTS.
  static uint32_t WaitAny(EventHandle *const *events, size_t count, uint32_t milliseconds);

 private:
  // One WaitAny call, told by every event it watches when that event is set.
  struct AnyWaiter {
    std::mutex mutex;                  // guards woken
    std::condition_variable condition;
    bool woken = false;
  };

  // Takes the signal when set (and resets an automatic event); under mMutex.
  bool TryConsumeLocked();
  bool TryConsume();
  void AddListener(AnyWaiter *waiter);
  void RemoveListener(AnyWaiter *waiter);

  const bool mAutoReset;
  std::mutex mMutex;                  // guards mSignalled, mListeners
  std::condition_variable mCondition;  // waits of this event alone
  bool mSignalled = false;             // guarded by mMutex
  std::vector<AnyWaiter *> mListeners;  // guarded by mMutex; lock order: mMutex, then theirs
};

}  // namespace ZR
