#pragma once
// Helpers for the tests of threads and workers: latches and counters that the test thread waits
// on for a bounded stretch of real time, independent of the program's (usually manual) clock,
// and workers that record their runs.
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "ZRFramework/ObjectBase/RefCountedObject.h"
#include "ZRFramework/Threads/ThreadWorker.h"
#include "tests/support/WaitLimits.h"

namespace ZR::test {

inline constexpr std::chrono::milliseconds kRealLimit = Testing::kWaitLimit;

// Opens once; waits end when it is open or when the real-time limit has passed.
class Latch {
 public:
  // Notifies under the lock: a waiter that sees the latch open may destroy it at once.
  void Open() {
    std::lock_guard<std::mutex> guard(mMutex);
    mOpen = true;
    mCondition.notify_all();
  }
  bool IsOpen() {
    std::lock_guard<std::mutex> guard(mMutex);
    return mOpen;
  }
  bool WaitOpen(std::chrono::milliseconds limit = kRealLimit) {
    std::unique_lock<std::mutex> lock(mMutex);
    return mCondition.wait_for(lock, limit, [this] { return mOpen; });
  }

 private:
  std::mutex mMutex;
  std::condition_variable mCondition;
  bool mOpen = false;  // guarded by mMutex
};

// Counts events; waits end when the count has reached a value or the real-time limit passed.
class Counter {
 public:
  int Increment() {
    std::lock_guard<std::mutex> guard(mMutex);
    mCondition.notify_all();
    return ++mCount;
  }
  int Get() {
    std::lock_guard<std::mutex> guard(mMutex);
    return mCount;
  }
  bool WaitFor(int count, std::chrono::milliseconds limit = kRealLimit) {
    std::unique_lock<std::mutex> lock(mMutex);
    return mCondition.wait_for(lock, limit, [&] { return mCount >= count; });
  }

 private:
  std::mutex mMutex;
  std::condition_variable mCondition;
  int mCount = 0;  // guarded by mMutex
};

// A worker that records what each run saw and can be held inside Run until released.
class LRecordingWorker : public LThreadWorker {
 public:
  struct Log {
    Counter runs;
    Counter starts;
    Counter ends;
    Latch destroyed;
    std::mutex mutex;                           // guards the fields below
    std::vector<LRefCountedObject *> params;   // each run's parameter object
    std::thread::id startThread;
    std::vector<std::thread::id> runThreads;
  };

  // log outlives the worker. Runs numbered in holdRuns wait in Run until ReleaseRun (runs count
  // from 1).
  explicit LRecordingWorker(Log &log, std::vector<int> holdRuns = {}, uint32_t result = 0)
      : mLog(log), mHoldRuns(std::move(holdRuns)), mResult(result) {}
  ~LRecordingWorker() override { mLog.destroyed.Open(); }

  uint32_t Run(RCPtr<LRefCountedObject> *params) override {
    {
      std::lock_guard<std::mutex> guard(mLog.mutex);
      mLog.params.push_back(params->Get());
      mLog.runThreads.push_back(std::this_thread::get_id());
    }
    const int run = mLog.runs.Increment();
    for (int held : mHoldRuns) {
      if (held == run) {
        std::unique_lock<std::mutex> lock(mMutex);
        mEntered = run;
        mCondition.notify_all();
        mCondition.wait(lock, [&] { return mReleased >= run; });
      }
    }
    return mResult;
  }
  void OnThreadStart() override {
    {
      std::lock_guard<std::mutex> guard(mLog.mutex);
      mLog.startThread = std::this_thread::get_id();
    }
    mLog.starts.Increment();
  }
  void OnThreadEnd() override { mLog.ends.Increment(); }

  // Waits (bounded, real time) until held run number run is inside Run.
  bool WaitHeld(int run) {
    std::unique_lock<std::mutex> lock(mMutex);
    return mCondition.wait_for(lock, kRealLimit, [&] { return mEntered >= run; });
  }
  // Lets held run number run return.
  // Notifies under the lock: once the run returns, the worker may be destroyed at once.
  void ReleaseRun(int run) {
    std::lock_guard<std::mutex> guard(mMutex);
    mReleased = run;
    mCondition.notify_all();
  }

 private:
  Log &mLog;
  const std::vector<int> mHoldRuns;
  const uint32_t mResult;
  std::mutex mMutex;  // guards mEntered, mReleased
  std::condition_variable mCondition;
  int mEntered = 0;
  int mReleased = 0;
};

}  // namespace ZR::test
