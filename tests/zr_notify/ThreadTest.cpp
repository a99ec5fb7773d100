/*
 * Checks the life of a Thread from creation through start, waiting and destruction, including
 * failed creation, an owner that runs out of patience and a thread that releases itself. Time
 * limits run on a manual clock, so the tests decide when a wait expires and can check the last
 * millisecond before it. Latches and counters hold the routines at known points, so that the
 * checks do not depend on scheduling.
 */
#include "ZRFramework/Threads/Thread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <string>
#include <thread>

#include "WorkerTestSupport.h"
#include "ZRFramework/Threads/Clock.h"
#include "tests/support/ManualClock.h"
#include "tests/support/ThreadCreationFault.h"
#include "tests/support/WaitLimits.h"

namespace ZR {
namespace {

using test::Counter;
using test::Latch;

// What a test routine works on: it counts its runs and, when asked, stays in the routine until
// released. The routine touches it after the release, so a thread left running on freed memory
// shows under the address sanitizer.
struct RoutineState {
  // Raised at the end of the routine, so a count of 1 means that its work is done, though the
  // thread itself may not have ended yet.
  Counter runs;
  Latch entered;
  Latch release;
  // A plain bool read by the thread, so it must be set before Start.
  bool hold = false;
  std::atomic<int> touchedAfterRelease{0};
  // The latch has to outlive the state, since the destructor opens it; the test declares it first.
  Latch *destroyed = nullptr;  // opened by the destructor when set

  ~RoutineState() {
    if (destroyed != nullptr) destroyed->Open();
  }

  static uint32_t Routine(void *parameter) {
    auto &state = *static_cast<RoutineState *>(parameter);
    state.entered.Open();
    if (state.hold) {
      state.release.WaitOpen(std::chrono::hours(1));
      state.touchedAfterRelease.fetch_add(1);
    }
    state.runs.Increment();
    return 7;
  }
};

class ThreadFixture : public ::testing::Test {
 protected:
  CManualClock mClock;
  // Declared after the clock it refers to, so it is destroyed before it.
  CAutoClock mGuard{mClock};
};

TEST_F(ThreadFixture, StartsOnceAndReportsItsEnd) {
  RoutineState state;
  Thread thread(&RoutineState::Routine, &state);
  EXPECT_FALSE(thread.HasFinished()) << "created but not started";
  EXPECT_EQ(state.runs.Get(), 0);
  EXPECT_TRUE(thread.SetPriority(THREAD_PRIORITY_HIGHEST));
  EXPECT_TRUE(thread.SetPriorityBoost(false));

  EXPECT_TRUE(thread.Start());
  EXPECT_FALSE(thread.Start());
  ASSERT_TRUE(state.runs.WaitFor(1));
  // The count is raised shortly before the thread ends, so HasFinished could still be false
  // without this wait.
  EXPECT_TRUE(thread.WaitForExit(INFINITE));
  EXPECT_TRUE(thread.HasFinished());
  EXPECT_TRUE(thread.WaitForExit(0));
  // A Thread runs its routine once: Start is refused while it runs and also after it has ended.
  EXPECT_FALSE(thread.Start());
  EXPECT_EQ(state.runs.Get(), 1);
}

TEST_F(ThreadFixture, RunningThreadIsNotFinishedAndATimedWaitEndsOnTheClock) {
  RoutineState state;
  state.hold = true;
  // Declared after the state and so destroyed first; its destructor waits for the routine while
  // the state still exists.
  Thread thread(&RoutineState::Routine, &state);
  ASSERT_TRUE(thread.Start());
  ASSERT_TRUE(state.entered.WaitOpen());
  EXPECT_FALSE(thread.HasFinished());

  auto waiting = std::async(std::launch::async, [&] { return thread.WaitForExit(500); });
  // The clock may move only once the wait has begun. If it moved earlier, the 500 ms would count
  // from a later time and the wait would not end at 499 + 1.
  ASSERT_TRUE(mClock.WaitForWaiters(1));
  mClock.Advance(499);
  ASSERT_TRUE(mClock.SettleWaiters());
  EXPECT_EQ(mClock.GetWaiterCount(), 1u) << "ended before its limit";
  mClock.Advance(1);
  ASSERT_EQ(waiting.wait_for(Testing::kWaitLimit), std::future_status::ready);
  // False means that the limit passed with the thread still running.
  EXPECT_FALSE(waiting.get());

  state.release.Open();
  EXPECT_TRUE(thread.WaitForExit(INFINITE));
  EXPECT_TRUE(thread.HasFinished());
}

TEST_F(ThreadFixture, WaitStartsAThreadThatWasNeverStarted) {
  RoutineState state;
  Thread thread(&RoutineState::Routine, &state);
  // An endless wait on a thread that nobody started would never return, so the wait starts it
  // first.
  EXPECT_TRUE(thread.WaitForExit(INFINITE));
  EXPECT_EQ(state.runs.Get(), 1);
  EXPECT_FALSE(thread.Start()) << "the wait has started it already";
}

TEST_F(ThreadFixture, DestroyingAThreadThatWasNeverStartedRunsItsRoutine) {
  RoutineState state;
  { Thread thread(&RoutineState::Routine, &state); }
  EXPECT_EQ(state.runs.Get(), 1);
}

TEST_F(ThreadFixture, WithoutAThreadNothingRunsAndEverythingReadsFinished) {
  RoutineState state;
  {
    // Placed before the thread, so that it is in force when the thread is created and until after
    // it is destroyed.
    ScopedThreadCreationFault fault;
    Thread thread(&RoutineState::Routine, &state);
    EXPECT_FALSE(thread.Start());
    EXPECT_TRUE(thread.HasFinished());
    // Reporting the end keeps callers from waiting for a routine that will never run. Only the
    // result of Start tells that it did not.
    EXPECT_TRUE(thread.WaitForExit(0));
    EXPECT_FALSE(thread.SetPriority(THREAD_PRIORITY_NORMAL));
    EXPECT_FALSE(thread.SetPriorityBoost(false));
  }
  EXPECT_EQ(state.runs.Get(), 0);
}

TEST_F(ThreadFixture, ThreadThatOutlastsItsOwnersTimeLimitIsLoggedAndLeftRunningWithItsState) {
  Latch stateDestroyed;
  auto shared = std::make_shared<RoutineState>();
  shared->hold = true;
  shared->destroyed = &stateDestroyed;
  // Taken before ownership moves into the Thread. From then on the test holds no reference, and
  // the pointer is good only while the routine is held.
  RoutineState *state = shared.get();
  auto thread = std::make_unique<Thread>(&RoutineState::Routine, state, std::move(shared));
  ASSERT_TRUE(thread->Start());
  ASSERT_TRUE(state->entered.WaitOpen());

  ::testing::internal::CaptureStderr();
  // The destructor blocks until the clock reaches its limit, so it runs on another thread while
  // this one moves the clock.
  auto destroying = std::async(std::launch::async, [&] { thread.reset(); });
  ASSERT_TRUE(mClock.WaitForWaiters(1));
  mClock.Advance(Thread::kExitTimeLimit - 1);
  ASSERT_TRUE(mClock.SettleWaiters());
  EXPECT_EQ(mClock.GetWaiterCount(), 1u) << "the owner gave up before the limit";
  mClock.Advance(1);
  ASSERT_EQ(destroying.wait_for(Testing::kWaitLimit), std::future_status::ready)
      << "the owner must go on";
  destroying.get();
  const std::string log = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(log.find("did not end within 60000 ms"), std::string::npos) << log;

  // The thread was neither killed nor left with freed state: released now, it finishes its
  // routine on the state it shares, and only then lets go of it.
  EXPECT_FALSE(stateDestroyed.IsOpen());
  // From here on the thread may destroy the state at any moment, so the test watches its own latch
  // and no longer touches state.
  state->release.Open();
  ASSERT_TRUE(stateDestroyed.WaitOpen()) << "the detached thread never ended";
}

TEST_F(ThreadFixture, ThreadReleasedByItsOwnRoutineEndsWithoutWaitingForItself) {
  // The object owns the Thread, and the Thread shares ownership of the object. The reset inside
  // the routine breaks this circle.
  struct SelfOwned {
    std::unique_ptr<Thread> thread;
    Latch started;  // Start has returned: nobody else uses the Thread object now
    Latch *destroyed = nullptr;
    ~SelfOwned() { destroyed->Open(); }
    static uint32_t Routine(void *parameter) {
      auto &self = *static_cast<SelfOwned *>(parameter);
      // Without this wait the reset could destroy the Thread while Start is still running on it in
      // the test.
      self.started.WaitOpen(std::chrono::hours(1));
      self.thread.reset();  // the last owner lets go on the thread itself
      return 0;
    }
  };
  Latch destroyed;
  auto shared = std::make_shared<SelfOwned>();
  shared->destroyed = &destroyed;
  SelfOwned *self = shared.get();
  self->thread = std::make_unique<Thread>(&SelfOwned::Routine, self, std::move(shared));
  ::testing::internal::CaptureStderr();
  ASSERT_TRUE(self->thread->Start());
  self->started.Open();
  // The manual clock is not moved in this test, so a thread waiting for its own end would never
  // time out, and this wait would fail.
  ASSERT_TRUE(destroyed.WaitOpen()) << "the thread waited for its own end";
  // An empty log shows that the destructor did not take the path of an expired time limit.
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
}

}  // namespace
}  // namespace ZR
