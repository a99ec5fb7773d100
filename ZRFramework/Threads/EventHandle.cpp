#include "ZRFramework/Threads/EventHandle.h"

#include <algorithm>

#include "ZRFramework/Threads/Clock.h"

namespace ZR {

bool EventHandle::Set() {
  std::lock_guard<std::mutex> guard(mMutex);
  mSignalled = true;
  for (AnyWaiter *waiter : mListeners) {
    std::lock_guard<std::mutex> waiterGuard(waiter->mutex);
    waiter->woken = true;
    waiter->condition.notify_all();
  }
  // Every waiter looks; on an automatic event the first to take the lock consumes the signal and
  // the others go back to waiting.
  mCondition.notify_all();
  return true;
}

bool EventHandle::Reset() {
  std::lock_guard<std::mutex> guard(mMutex);
  mSignalled = false;
  return true;
}

bool EventHandle::TryConsumeLocked() {
  if (!mSignalled) return false;
  if (mAutoReset) mSignalled = false;
  return true;
}

bool EventHandle::TryConsume() {
  std::lock_guard<std::mutex> guard(mMutex);
  return TryConsumeLocked();
}

uint32_t EventHandle::Wait(uint32_t milliseconds) {
  std::unique_lock<std::mutex> lock(mMutex);
  if (!GetClock().WaitFor(lock, mCondition, milliseconds, [this] { return mSignalled; })) {
    return WAIT_TIMEOUT;
  }
  TryConsumeLocked();
  return WAIT_OBJECT_0;
}

void EventHandle::AddListener(AnyWaiter *waiter) {
  std::lock_guard<std::mutex> guard(mMutex);
  mListeners.push_back(waiter);
}

void EventHandle::RemoveListener(AnyWaiter *waiter) {
  std::lock_guard<std::mutex> guard(mMutex);
  mListeners.erase(std::find(mListeners.begin(), mListeners.end(), waiter));
}

uint32_t EventHandle::WaitAny(EventHandle *const *events, size_t count, uint32_t milliseconds) {
  if (count == 0 || count > MAXIMUM_WAIT_OBJECTS) return WAIT_FAILED;
  for (size_t i = 0; i < count; ++i) {
    if (events[i] == nullptr) return WAIT_FAILED;
  }

  AnyWaiter waiter;
  // Whatever way this function is left, no event keeps a pointer to the waiter.
  struct Listening {
    EventHandle *const *events;
    size_t added = 0;
    AnyWaiter *waiter;
    ~Listening() {
      for (size_t i = 0; i < added; ++i) events[i]->RemoveListener(waiter);
    }
  } listening{events, 0, &waiter};
  for (; listening.added < count; ++listening.added) events[listening.added]->AddListener(&waiter);

  IClock &clock = GetClock();
  const uint32_t start = clock.GetTime();
  uint32_t result = WAIT_TIMEOUT;
  for (;;) {
    // Clear the wake-up flag before looking, so that a Set after the look is not missed.
    {
      std::lock_guard<std::mutex> guard(waiter.mutex);
      waiter.woken = false;
    }
    bool found = false;
    for (size_t i = 0; i < count && !found; ++i) {
      if (events[i]->TryConsume()) {
        result = static_cast<uint32_t>(i);
        found = true;
      }
    }
    if (found) break;

    uint32_t remaining = INFINITE;
    if (milliseconds != INFINITE) {
      const uint32_t elapsed = clock.GetTime() - start;
      if (elapsed >= milliseconds) break;
      remaining = milliseconds - elapsed;
    }
    std::unique_lock<std::mutex> lock(waiter.mutex);
    if (!clock.WaitFor(lock, waiter.condition, remaining, [&] { return waiter.woken; })) {
      // Timed out; one last look below catches a Set that raced with the time-out.
      lock.unlock();
      for (size_t i = 0; i < count && !found; ++i) {
        if (events[i]->TryConsume()) {
          result = static_cast<uint32_t>(i);
          found = true;
        }
      }
      break;
    }
  }

  return result;
}

}  // namespace ZR
