/*
 * Checks the replaceable clock behind TimeGetTime, Sleep and timed waits, both the system one and
 * a manual one that tests move by hand. A guard installs a clock for its scope, and code on any
 * thread then reads that clock. The tests with a timed waiter follow one order: start the waiting
 * thread, wait until the clock has registered it, move the time, then look at the result.
 */
#include "ZRFramework/Threads/Clock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <future>
#include <mutex>
#include <thread>

#include "tests/support/ManualClock.h"
#include "tests/support/WaitLimits.h"

namespace ZR {
namespace {

using namespace std::chrono_literals;

TEST(Clock, SystemClockIsTheDefaultAndDoesNotGoBack) {
  EXPECT_NE(dynamic_cast<CSystemClock *>(&GetClock()), nullptr);
  const uint32_t first = TimeGetTime();
  const uint32_t second = TimeGetTime();
  // Unsigned difference: correct across the 32-bit wrap too.
  EXPECT_LT(second - first, 1000u);
}

TEST(Clock, GuardsInstallAClockAndPutThePreviousOneBack) {
  IClock &system = GetClock();
  CManualClock outer(100);
  {
    CAutoClock outerGuard(outer);
    EXPECT_EQ(&GetClock(), &outer);
    EXPECT_EQ(TimeGetTime(), 100u);
    CManualClock inner(7);
    {
      CAutoClock innerGuard(inner);
      EXPECT_EQ(TimeGetTime(), 7u);
    }
    EXPECT_EQ(&GetClock(), &outer);
  }
  EXPECT_EQ(&GetClock(), &system);
}

TEST(ManualClock, SleepAdvancesAndTheTimeWrapsAt32Bits) {
  CManualClock clock(0xFFFFFFF0u);
  CAutoClock guard(clock);
  const uint32_t start = TimeGetTime();
  // Moves the manual clock instead of pausing: 0xFFFFFFF0 + 0x20 wraps to 0x10, and the unsigned
  // difference from the start is still 0x20.
  Sleep(0x20);
  EXPECT_EQ(TimeGetTime(), 0x10u);
  EXPECT_EQ(TimeGetTime() - start, 0x20u);
  clock.Advance(5);
  EXPECT_EQ(TimeGetTime(), 0x15u);
}

// A timed wait through the clock on a flag that another thread may set.
struct Flag {
  std::mutex mutex;
  std::condition_variable condition;
  bool set = false;  // guarded by mutex

  bool WaitFor(uint32_t milliseconds) {
    std::unique_lock<std::mutex> lock(mutex);
    // The predicate reads set with the mutex held, and the result tells the two endings apart:
    // true if the flag was set, false if the time ran out.
    return GetClock().WaitFor(lock, condition, milliseconds, [this] { return set; });
  }
  void Set() {
    std::lock_guard<std::mutex> lock(mutex);
    set = true;
    condition.notify_all();
  }
};

TEST(ManualClock, TimedWaitEndsOnlyWhenTheClockPassesItsLimit) {
  // The limit is 0xFFFFFFC0 + 100, which wraps to 0x24, so comparing raw times would end the wait
  // too early.
  CManualClock clock(0xFFFFFFC0u);  // the limit lies across the wrap
  CAutoClock guard(clock);
  Flag flag;
  auto waiting = std::async(std::launch::async, [&] { return flag.WaitFor(100); });
  // Without this the clock could move before the wait has begun, and the 100 would then count from
  // the later time.
  ASSERT_TRUE(clock.WaitForWaiters(1));
  clock.Advance(99);
  // Gives a woken waiter the chance to decide before the count is read; otherwise a count of 1
  // could just mean that its thread had not run yet.
  ASSERT_TRUE(clock.SettleWaiters());
  EXPECT_EQ(clock.GetWaiterCount(), 1u) << "ended before its limit";
  clock.Advance(1);
  ASSERT_TRUE(clock.SettleWaiters());
  EXPECT_EQ(clock.GetWaiterCount(), 0u);
  ASSERT_EQ(waiting.wait_for(Testing::kWaitLimit), std::future_status::ready);
  EXPECT_FALSE(waiting.get());
}

TEST(ManualClock, TimedWaitEndsAtOnceWhenItsConditionHolds) {
  CManualClock clock;
  CAutoClock guard(clock);
  Flag flag;
  auto waiting = std::async(std::launch::async, [&] { return flag.WaitFor(100); });
  ASSERT_TRUE(clock.WaitForWaiters(1));
  clock.Advance(99);
  flag.Set();
  ASSERT_EQ(waiting.wait_for(Testing::kWaitLimit), std::future_status::ready);
  EXPECT_TRUE(waiting.get());
}

TEST(ManualClock, SleepOnAnotherThreadEndsTimedWaits) {
  CManualClock clock;
  CAutoClock guard(clock);
  Flag first, second;
  auto a = std::async(std::launch::async, [&] { return first.WaitFor(50); });
  auto b = std::async(std::launch::async, [&] { return second.WaitFor(500); });
  ASSERT_TRUE(clock.WaitForWaiters(2));
  // The sleep moves the shared clock by 50, which reaches the limit of the first wait and leaves
  // the second 450 short of its own.
  std::thread sleeper([] { Sleep(50); });
  sleeper.join();
  ASSERT_EQ(a.wait_for(Testing::kWaitLimit), std::future_status::ready);
  EXPECT_FALSE(a.get());
  second.Set();
  ASSERT_EQ(b.wait_for(Testing::kWaitLimit), std::future_status::ready);
  EXPECT_TRUE(b.get());
}

TEST(ManualClock, ZeroAndUnlimitedWaits) {
  CManualClock clock;
  CAutoClock guard(clock);
  Flag flag;
  EXPECT_FALSE(flag.WaitFor(0));
  EXPECT_EQ(clock.GetWaiterCount(), 0u);
  auto unlimited = std::async(std::launch::async, [&] { return flag.WaitFor(INFINITE); });
  // This may land before or after the other thread starts to wait. Either order gives the same
  // result, because only the flag ends the wait.
  clock.Advance(0x7FFFFFFF);  // no time ends an unlimited wait
  flag.Set();
  ASSERT_EQ(unlimited.wait_for(Testing::kWaitLimit), std::future_status::ready);
  EXPECT_TRUE(unlimited.get());
}

TEST(ManualClock, WaitForWaitersGivesUpAfterItsLimit) {
  CManualClock clock;
  // The 1ms is real time, since nothing moves the manual clock here.
  EXPECT_FALSE(clock.WaitForWaiters(1, 1ms));
}

TEST(SystemClock, TimedWaitTimesOutAndSeesTheCondition) {
  CSystemClock clock;
  std::mutex mutex;
  std::condition_variable condition;
  std::unique_lock<std::mutex> lock(mutex);
  EXPECT_FALSE(clock.WaitFor(lock, condition, 1, [] { return false; }));
  // A limit of 0 still tests the condition, so one that already holds gives true.
  EXPECT_TRUE(clock.WaitFor(lock, condition, 0, [] { return true; }));
  EXPECT_TRUE(lock.owns_lock());
}

}  // namespace
}  // namespace ZR
