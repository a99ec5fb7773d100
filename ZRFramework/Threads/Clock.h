#pragma once
// The millisecond clock, the sleeper and timed waits, replaceable as one piece.
//
// Everything in the program that reads the time, pauses or waits with a time limit goes through
// the current clock, GetClock(). By default that is the monotonic system clock; a test installs
// a clock of its own with a CAutoClock guard and moves time forward itself, so that time-outs,
// pauses and throttles run without real waiting.
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>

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

}  // namespace ZR
