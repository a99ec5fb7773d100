#pragma once
// When a renderer sweeps its object caches: at the end of a paint, once more than five minutes
// of the application's millisecond clock have passed since the previous sweep (or since the
// renderer was made). Device objects that no paint used in that time are then released.
#include <cstdint>

#include "ZRFramework/Threads/Clock.h"

namespace ZR {

inline constexpr int32_t kCacheSweepIntervalMs = 300000;

class CCacheSweepTimer {
 public:
  // Counting starts now.
  CCacheSweepTimer() : mLastSweepTime(TimeGetTime()) {}

  // Sweeps the caches when the clock has moved more than kCacheSweepIntervalMs since the last
  // sweep, and then counts from now; true when it swept. The difference is taken as a signed
  // 32-bit value, so a clock reading from before the last sweep never counts as due.
  template <class... Caches>
  bool SweepIfDue(Caches &...caches) {
    const uint32_t now = TimeGetTime();
    if (static_cast<int32_t>(now - mLastSweepTime) <= kCacheSweepIntervalMs) return false;
    (caches.Sweep(), ...);
    mLastSweepTime = now;
    return true;
  }

  uint32_t GetLastSweepTime() const { return mLastSweepTime; }

 private:
  uint32_t mLastSweepTime;  // clock reading at the last sweep
};

}  // namespace ZR
