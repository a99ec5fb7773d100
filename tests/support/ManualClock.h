#pragma once
// The manual clock of the tests: installed with CAutoClock (ZRFramework/Threads/Clock.h), it
// lets a test walk time-outs, pauses and throttles step by step without real waiting.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

#include "ZRFramework/Threads/Clock.h"
#include "tests/support/WaitLimits.h"

namespace ZR {

// A clock that moves only when told to. Sleep advances it by the time asked for; a timed wait
// ends when Advance (or a Sleep on any thread) has moved the clock past the wait's limit.
// Advance briefly takes the mutex of every timed waiter so that no wake-up is lost: never call
// Advance or Sleep while holding a mutex that a timed wait on this clock uses.
class CManualClock final : public IClock {
 public:
  explicit CManualClock(uint32_t startTime = 0) : mTime(startTime) {}
  ~CManualClock() override;

  uint32_t GetTime() override;
  void Sleep(uint32_t milliseconds) override { Advance(milliseconds); }
  bool WaitFor(std::unique_lock<std::mutex> &lock, std::condition_variable &condition,
               uint32_t milliseconds, const std::function<bool()> &ready) override;

  // Moves the clock forward (wrapping at 32 bits) and wakes every timed waiter to look again.
  void Advance(uint32_t milliseconds);
  // The number of threads now in a timed wait on this clock.
  size_t GetWaiterCount();
  // Blocks until at least count threads are in a timed wait on this clock, for at most limit of
  // real time, so that a test can advance the clock knowing the waits have begun. False when the
  // limit passed first.
  bool WaitForWaiters(size_t count, std::chrono::milliseconds limit = Testing::kWaitLimit);
  // Blocks until every thread in a timed wait on this clock has looked at the time since the
  // last Advance and gone back to its wait (the others have left it), for at most limit of real
  // time. Then GetWaiterCount tells which waits the new time ended, whatever the machine's
  // speed. False when the limit passed first.
  bool SettleWaiters(std::chrono::milliseconds limit = Testing::kWaitLimit);

 private:
  struct Waiter {
    std::mutex *mutex;
    std::condition_variable *condition;
    // The number of Advance calls before the waiter's last look after which it went on
    // waiting; kNotLooked before its first look.
    std::atomic<uint64_t> *seen;
  };
  static constexpr uint64_t kNotLooked = ~uint64_t{0};

  // Waiters read the time while holding their own mutex, so it is atomic rather than guarded;
  // it is only written under mMutex.
  std::atomic<uint32_t> mTime;
  // The number of Advance calls, written under mMutex after the time.
  std::atomic<uint64_t> mAdvances{0};
  std::mutex mMutex;                        // guards mWaiters
  std::vector<Waiter> mWaiters;             // guarded by mMutex
  std::condition_variable mWaitersChanged;  // signalled when mWaiters changes
};

}  // namespace ZR
