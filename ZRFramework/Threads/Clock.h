#pragma once
// The millisecond clock, the sleeper and timed waits, replaceable as one piece.
//
// Everything in the program that reads the time, pauses or waits with a time limit goes through
// the current clock, GetClock(). By default that is the monotonic system clock; a test installs
// a CManualClock with a CAutoClock guard and moves time forward itself, so that time-outs, pauses
// and throttles run without real waiting.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

#include "ZRFramework/Threads/ThreadConstants.h"

namespace ZR {

class IClock {
 public:
  virtual ~IClock() = default;
  // Milliseconds of a monotonic clock truncated to 32 bits. It wraps after about 49.7 days, so
  // callers compare two readings by their unsigned difference.
  virtual uint32_t GetTime() = 0;
  // Pauses the calling thread for that many milliseconds.
  virtual void Sleep(uint32_t milliseconds) = 0;
  // Waits on condition until ready() holds or milliseconds have passed on this clock; INFINITE
  // waits without limit. lock holds condition's mutex on entry and on return, and ready() is
  // only called with it held. Returns ready() as last seen.
  virtual bool WaitFor(std::unique_lock<std::mutex> &lock, std::condition_variable &condition,
                       uint32_t milliseconds, const std::function<bool()> &ready) = 0;
};

// The real clock: steady (monotonic) time, real pauses and real time-outs.
class CSystemClock final : public IClock {
 public:
  uint32_t GetTime() override;
  void Sleep(uint32_t milliseconds) override;
  bool WaitFor(std::unique_lock<std::mutex> &lock, std::condition_variable &condition,
               uint32_t milliseconds, const std::function<bool()> &ready) override;
};

// The clock in use; the system clock unless a CAutoClock has installed another.
IClock &GetClock();
// GetClock().GetTime() and GetClock().Sleep(), under the names the rest of the program knows.
inline uint32_t TimeGetTime() { return GetClock().GetTime(); }
inline void Sleep(uint32_t milliseconds) { GetClock().Sleep(milliseconds); }

// Installs a clock for the lifetime of the guard and puts the previous one back afterwards.
// Install before starting threads that use the clock and end them before the guard ends.
class CAutoClock {
 public:
  explicit CAutoClock(IClock &clock);
  ~CAutoClock();
  CAutoClock(const CAutoClock &) = delete;
  CAutoClock &operator=(const CAutoClock &) = delete;

 private:
  IClock *mPrevious;
};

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
  bool WaitForWaiters(size_t count, std::chrono::milliseconds limit = std::chrono::seconds(10));

 private:
  struct Waiter {
    std::mutex *mutex;
    std::condition_variable *condition;
  };

  // Waiters read the time while holding their own mutex, so it is atomic rather than guarded;
  // it is only written under mMutex.
  std::atomic<uint32_t> mTime;
  std::mutex mMutex;                        // guards mWaiters
  std::vector<Waiter> mWaiters;             // guarded by mMutex
  std::condition_variable mWaitersChanged;  // signalled when mWaiters changes
};

}  // namespace ZR
