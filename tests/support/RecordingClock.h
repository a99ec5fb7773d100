#pragma once
// A clock over the tests' manual clock that records every pause it is asked for and moves the
// manual clock on by it, so that a test sees the pauses between tries without waiting for them.
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "ZRFramework/Threads/Clock.h"
#include "tests/support/ManualClock.h"

namespace ZR::Testing {

class CRecordingClock : public IClock {
 public:
  enum class EScope {
    // Every thread's pauses are recorded, and timed waits run on the manual clock.
    kEveryThread,
    // Only the pauses of the thread that made the clock are recorded; other threads pause for
    // real, and timed waits (a wait for a peer's reply) run on real time, bounded by their own
    // limits.
    kMakingThread,
  };

  explicit CRecordingClock(CManualClock &clock, EScope scope = EScope::kEveryThread)
      : mClock(clock), mScope(scope) {}

  uint32_t GetTime() override { return mClock.GetTime(); }
  void Sleep(uint32_t milliseconds) override {
    if (mScope == EScope::kMakingThread && std::this_thread::get_id() != mMakingThread) {
      mReal.Sleep(milliseconds);
      return;
    }
    {
      std::lock_guard<std::mutex> lock(mMutex);
      mSleeps.push_back(milliseconds);
    }
    mClock.Sleep(milliseconds);
  }
  bool WaitFor(std::unique_lock<std::mutex> &lock, std::condition_variable &condition,
               uint32_t milliseconds, const std::function<bool()> &ready) override {
    if (mScope == EScope::kMakingThread) return mReal.WaitFor(lock, condition, milliseconds, ready);
    return mClock.WaitFor(lock, condition, milliseconds, ready);
  }

  // The pauses recorded since the last call, in order.
  std::vector<uint32_t> TakeSleeps() {
    std::lock_guard<std::mutex> lock(mMutex);
    return std::exchange(mSleeps, {});
  }

 private:
  CManualClock &mClock;
  const EScope mScope;
  CSystemClock mReal;
  const std::thread::id mMakingThread = std::this_thread::get_id();
  std::mutex mMutex;              // guards mSleeps
  std::vector<uint32_t> mSleeps;  // guarded by mMutex
};

}  // namespace ZR::Testing
