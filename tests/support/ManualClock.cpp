#include "tests/support/ManualClock.h"

#include <algorithm>

#include "ZRFramework/Threads/ThreadConstants.h"

namespace ZR {

CManualClock::~CManualClock() = default;

uint32_t CManualClock::GetTime() { return mTime.load(); }

bool CManualClock::WaitFor(std::unique_lock<std::mutex> &lock,
                           std::condition_variable &condition, uint32_t milliseconds,
                           const std::function<bool()> &ready) {
  if (milliseconds == INFINITE) {
    condition.wait(lock, ready);
    return true;
  }
  if (ready()) return true;
  if (milliseconds == 0) return false;

  // Register without holding the caller's mutex: Advance takes ours first and theirs second.
  std::atomic<uint64_t> seen{kNotLooked};
  const Waiter self{lock.mutex(), &condition, &seen};
  lock.unlock();
  uint32_t start;
  {
    // The limit counts from the moment the wait is registered, read under the same lock as
    // Advance writes, so that every Advance after WaitForWaiters counts in full.
    std::lock_guard<std::mutex> guard(mMutex);
    mWaiters.push_back(self);
    start = mTime.load();
  }
  mWaitersChanged.notify_all();
  lock.lock();

  for (;;) {
    // The count before the time: Advance writes the time first, so a look that reads an
    // Advance's count sees its time.
    const uint64_t advances = mAdvances.load();
    if (ready() || mTime.load() - start >= milliseconds) break;
    seen.store(advances);
    condition.wait(lock);
  }

  lock.unlock();
  {
    std::lock_guard<std::mutex> guard(mMutex);
    const auto it = std::find_if(mWaiters.begin(), mWaiters.end(), [&](const Waiter &w) {
      return w.mutex == self.mutex && w.condition == self.condition;
    });
    if (it != mWaiters.end()) mWaiters.erase(it);
  }
  mWaitersChanged.notify_all();
  lock.lock();
  return ready();
}

void CManualClock::Advance(uint32_t milliseconds) {
  std::lock_guard<std::mutex> guard(mMutex);
  mTime.fetch_add(milliseconds);
  mAdvances.fetch_add(1);
  for (const Waiter &waiter : mWaiters) {
    // A waiter reads the time under its own mutex and sleeps only by releasing it: taking that
    // mutex here means it has either seen the new time or is asleep and gets the notification.
    { std::lock_guard<std::mutex> waiterGuard(*waiter.mutex); }
    waiter.condition->notify_all();
  }
}

size_t CManualClock::GetWaiterCount() {
  std::lock_guard<std::mutex> guard(mMutex);
  return mWaiters.size();
}

bool CManualClock::WaitForWaiters(size_t count, std::chrono::milliseconds limit) {
  std::unique_lock<std::mutex> lock(mMutex);
  return mWaitersChanged.wait_for(lock, limit, [&] { return mWaiters.size() >= count; });
}

bool CManualClock::SettleWaiters(std::chrono::milliseconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  std::unique_lock<std::mutex> lock(mMutex);
  for (;;) {
    const uint64_t advances = mAdvances.load();
    if (std::all_of(mWaiters.begin(), mWaiters.end(),
                    [&](const Waiter &w) { return w.seen->load() == advances; })) {
      return true;
    }
    if (std::chrono::steady_clock::now() >= deadline) return false;
    // A waiter marks its look under its own mutex, not this one, and nothing wakes us then:
    // look again shortly. A waiter that leaves its wait does wake us.
    mWaitersChanged.wait_for(lock, std::chrono::milliseconds(1));
  }
}

}  // namespace ZR
