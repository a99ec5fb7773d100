/*
 * Checks LEvent and EventPool: an event's signal is used up by the first IsSet or pool wait that
 * finds it, and a pool's Wait answers the index of a set event or -1. The fixture puts a manual
 * clock in place, so a call that has to block runs on a std::async thread while the test thread
 * moves the time on. Where a limit is tested the order counts: start the wait, see it registered
 * with the clock, advance, then collect the result.
 */
#include "ZRFramework/Threads/EventPool.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <future>
#include <new>
#include <thread>

#include "ZRFramework/Threads/Clock.h"
#include "ZRFramework/Threads/LEvent.h"
#include "tests/support/ManualClock.h"
#include "tests/support/WaitLimits.h"

namespace ZR {
namespace {

// Time limits run on a manual clock: nothing waits for real time to pass.
class EventPoolFixture : public ::testing::Test {
 protected:
  CManualClock mClock;
  // Declared after the clock it is given, so that it is destroyed before it.
  CAutoClock mGuard{mClock};
};

TEST_F(EventPoolFixture, SharedEventIsAutomaticReset) {
  RCPtr<LEvent> event(new LEvent());
  EXPECT_FALSE(event->IsSet());
  EXPECT_TRUE(event->Set());
  EXPECT_TRUE(event->IsSet());
  EXPECT_FALSE(event->IsSet()) << "the first look consumed the signal";
  event->Set();
  EXPECT_TRUE(event->Reset());
  EXPECT_EQ(event->Wait(0), WAIT_TIMEOUT);
}

TEST_F(EventPoolFixture, SharedEventWaitTimesOutOnTheClockAndEndsWhenSetFromAnotherHolder) {
  RCPtr<LEvent> event(new LEvent());
  auto timedOut = std::async(std::launch::async, [event] { return event->Wait(250); });
  // Without this the clock could move before the wait has begun, and a limit counted from that
  // later time would not be reached.
  ASSERT_TRUE(mClock.WaitForWaiters(1));
  mClock.Advance(250);
  ASSERT_EQ(timedOut.wait_for(Testing::kWaitLimit), std::future_status::ready);
  EXPECT_EQ(timedOut.get(), WAIT_TIMEOUT);

  auto signalled = std::async(std::launch::async, [event] { return event->Wait(INFINITE); });
  RCPtr<LEvent> otherHolder = event;
  otherHolder->Set();
  ASSERT_EQ(signalled.wait_for(Testing::kWaitLimit), std::future_status::ready);
  EXPECT_EQ(signalled.get(), WAIT_OBJECT_0);
  // These are event and otherHolder: the copies in the lambdas went with the results that get()
  // released.
  EXPECT_EQ(event->GetRefCount(), 2);
}

TEST_F(EventPoolFixture, WaitReportsTheEventSetByAnotherThreadAndResetsIt) {
  EventPool pool(3);
  ASSERT_EQ(pool.GetCount(), 3);
  auto waiting = std::async(std::launch::async, [&] { return pool.Wait(INFINITE); });
  std::thread setter([&] { pool.GetEventAt(1)->Set(); });
  setter.join();
  ASSERT_EQ(waiting.wait_for(Testing::kWaitLimit), std::future_status::ready);
  EXPECT_EQ(waiting.get(), 1);
  EXPECT_FALSE(pool.GetEventAt(1)->IsSet());
}

TEST_F(EventPoolFixture, WaitWithNothingSetReturnsMinusOneWhenTheLimitHasPassed) {
  EventPool pool(3);
  auto waiting = std::async(std::launch::async, [&] { return pool.Wait(10); });
  ASSERT_TRUE(mClock.WaitForWaiters(1));
  mClock.Advance(9);
  ASSERT_TRUE(mClock.SettleWaiters());
  EXPECT_EQ(mClock.GetWaiterCount(), 1u) << "ended before its limit";
  mClock.Advance(1);
  ASSERT_EQ(waiting.wait_for(Testing::kWaitLimit), std::future_status::ready);
  EXPECT_EQ(waiting.get(), -1);
}

TEST_F(EventPoolFixture, LowestSetIndexWinsAndEachSignalIsTakenOnce) {
  EventPool pool(4);
  // Index 3 is set first, yet 2 is answered first: the index decides, not the order of setting.
  pool.GetEventAt(3)->Set();
  pool.GetEventAt(2)->Set();
  EXPECT_EQ(pool.Wait(0), 2);
  EXPECT_EQ(pool.Wait(0), 3);
  EXPECT_EQ(pool.Wait(0), -1);
}

TEST_F(EventPoolFixture, EventsAreFixedAndSharedWithTheirHolders) {
  RCPtr<LEvent> kept;
  {
    EventPool pool(2);
    EXPECT_EQ(pool.GetEventAt(0).Get(), pool.GetEventAt(0).Get());
    EXPECT_NE(pool.GetEventAt(0).Get(), pool.GetEventAt(1).Get());
    kept = pool.GetEventAt(1);
    // One reference is kept's own, the other the pool's; the temporary handles are gone.
    EXPECT_EQ(kept->GetRefCount(), 2);
  }
  EXPECT_EQ(kept->GetRefCount(), 1) << "the pool released its events";
  kept->Set();
  EXPECT_TRUE(kept->IsSet());
}

TEST_F(EventPoolFixture, EmptyPoolAnswersAtOnce) {
  EventPool pool(0);
  EXPECT_EQ(pool.GetCount(), 0);
  EXPECT_EQ(pool.Wait(INFINITE), -1);
}

TEST_F(EventPoolFixture, MoreEventsThanOneWaitWatchesAlwaysFail) {
  EventPool pool(static_cast<int32_t>(MAXIMUM_WAIT_OBJECTS) + 1);
  pool.GetEventAt(0)->Set();
  // INFINITE together with a set event at index 0 shows that the count causes the refusal: the
  // call neither blocks nor answers 0.
  EXPECT_EQ(pool.Wait(INFINITE), -1);
  EXPECT_TRUE(pool.GetEventAt(0)->IsSet()) << "a failed wait consumes nothing";
}

TEST(EventPool, CountsThatCannotBeAllocatedRaiseTheAllocationFailure) {
  for (const int32_t count : {-1, INT32_MIN, 0x40000000, INT32_MAX}) {
    EXPECT_THROW(EventPool pool(count), std::bad_alloc) << count;
  }
}

}  // namespace
}  // namespace ZR
