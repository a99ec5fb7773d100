/*
 * Passes signals between threads through Event, TrafficLight and EventHandle::WaitAny and checks
 * who is released, with which result, and whether the signal remains. In the timed tests a second
 * thread waits, WaitForWaiters confirms that the manual clock has seen it, and after that Advance
 * moves the time. Without that order the clock could move before the wait had begun, and its limit
 * would then count from the later time. Real time appears just as an upper bound on how long a
 * test waits for a result.
 */
#include "ZRFramework/Threads/Event.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <future>
#include <thread>
#include <vector>

#include "ZRFramework/Threads/Clock.h"
#include "ZRFramework/Threads/TrafficLight.h"
#include "tests/support/ManualClock.h"
#include "tests/support/WaitLimits.h"

namespace ZR {
namespace {

// Time-outs in these tests run on a manual clock: nothing waits for real time to pass.
class EventFixture : public ::testing::Test {
 protected:
  CManualClock mClock;
  // Built from mClock and therefore declared after it: members are destroyed in reverse order, so
  // the guard goes while the clock still exists.
  CAutoClock mGuard{mClock};
};

TEST_F(EventFixture, AutomaticEventIsConsumedByTheTestThatSeesIt) {
  Event event(true);
  EXPECT_FALSE(event.IsSet());
  EXPECT_TRUE(event.Set());
  // IsSet is more than a query on an automatic event: a true answer takes the signal, so the next
  // call answers false. A successful Wait(0) takes it in the same way.
  EXPECT_TRUE(event.IsSet());
  EXPECT_FALSE(event.IsSet());
  event.Set();
  EXPECT_EQ(event.Wait(0), WAIT_OBJECT_0);
  EXPECT_EQ(event.Wait(0), WAIT_TIMEOUT);
}

TEST_F(EventFixture, ManualEventStaysSetUntilReset) {
  Event event(false);
  event.Set();
  EXPECT_TRUE(event.IsSet());
  EXPECT_TRUE(event.IsSet());
  EXPECT_EQ(event.Wait(0), WAIT_OBJECT_0);
  EXPECT_TRUE(event.Reset());
  EXPECT_FALSE(event.IsSet());

  // A TrafficLight behaves like the manual event above: neither IsSet nor Wait takes its signal.
  TrafficLight light;
  EXPECT_FALSE(light.IsSet());
  EXPECT_TRUE(light.Set());
  EXPECT_TRUE(light.IsSet());
  // Returns at once because the light is already set; INFINITE shows that no time-out is involved.
  EXPECT_EQ(light.Wait(INFINITE), WAIT_OBJECT_0);
  EXPECT_TRUE(light.IsSet());
  EXPECT_TRUE(light.Reset());
  EXPECT_FALSE(light.IsSet());
}

TEST_F(EventFixture, TimedWaitTimesOutOnTheClock) {
  Event event(true);
  auto waiting = std::async(std::launch::async, [&] { return event.Wait(250); });
  ASSERT_TRUE(mClock.WaitForWaiters(1));
  mClock.Advance(250);
  ASSERT_EQ(waiting.wait_for(Testing::kWaitLimit), std::future_status::ready);
  EXPECT_EQ(waiting.get(), WAIT_TIMEOUT);
}

TEST_F(EventFixture, SetBeforeTheLimitEndsTheWait) {
  Event event(true);
  auto waiting = std::async(std::launch::async, [&] { return event.Wait(250); });
  ASSERT_TRUE(mClock.WaitForWaiters(1));
  // One short of the limit of 250, so the wait is still open when Set arrives.
  mClock.Advance(249);
  event.Set();
  ASSERT_EQ(waiting.wait_for(Testing::kWaitLimit), std::future_status::ready);
  EXPECT_EQ(waiting.get(), WAIT_OBJECT_0);
  EXPECT_FALSE(event.IsSet()) << "the wait consumed the signal";
}

TEST_F(EventFixture, OneSetOfAnAutomaticEventReleasesOneWaiter) {
  Event event(true);
  auto wait = [&] { return event.Wait(1000); };
  auto a = std::async(std::launch::async, wait);
  auto b = std::async(std::launch::async, wait);
  ASSERT_TRUE(mClock.WaitForWaiters(2));
  // The signal is given before the clock moves, so one waiter gets it. The advance then ends the
  // other wait, which would otherwise stay blocked, as no second Set comes.
  event.Set();
  mClock.Advance(1000);
  ASSERT_EQ(a.wait_for(Testing::kWaitLimit), std::future_status::ready);
  ASSERT_EQ(b.wait_for(Testing::kWaitLimit), std::future_status::ready);
  std::vector<uint32_t> results{a.get(), b.get()};
  // Which thread gets the signal is not fixed. Sorting puts WAIT_OBJECT_0, which is 0, in front of
  // WAIT_TIMEOUT whichever one won.
  std::sort(results.begin(), results.end());
  EXPECT_EQ(results, (std::vector<uint32_t>{WAIT_OBJECT_0, WAIT_TIMEOUT}));
}

TEST_F(EventFixture, ManualEventReleasesEveryWaiter) {
  Event event(false);
  auto wait = [&] { return event.Wait(INFINITE); };
  auto a = std::async(std::launch::async, wait);
  auto b = std::async(std::launch::async, wait);
  // No WaitForWaiters is needed here: the event stays set, so a thread that begins its wait after
  // this line passes as well.
  event.Set();
  ASSERT_EQ(a.wait_for(Testing::kWaitLimit), std::future_status::ready);
  ASSERT_EQ(b.wait_for(Testing::kWaitLimit), std::future_status::ready);
  EXPECT_EQ(a.get(), WAIT_OBJECT_0);
  EXPECT_EQ(b.get(), WAIT_OBJECT_0);
}

// ---- Waiting on several events ----

class WaitAnyFixture : public EventFixture {
 protected:
  uint32_t WaitAny(uint32_t milliseconds) {
    // Handles are listed in the order of mEvents, so the index that WaitAny answers is also the
    // index of the event.
    EventHandle *handles[] = {mEvents[0].GetHandle(), mEvents[1].GetHandle(),
                              mEvents[2].GetHandle()};
    return EventHandle::WaitAny(handles, 3, milliseconds);
  }
  // Events 0 and 1 are automatic, event 2 is manual.
  Event mEvents[3] = {Event(true), Event(true), Event(false)};
};

TEST_F(WaitAnyFixture, ReportsTheEventSetByAnotherThreadAndResetsIt) {
  auto waiting = std::async(std::launch::async, [&] { return WaitAny(INFINITE); });
  // The signal may come before or after the wait begins. Both orders must give index 1, because an
  // unconsumed signal stays.
  std::thread setter([&] { mEvents[1].Set(); });
  setter.join();
  ASSERT_EQ(waiting.wait_for(Testing::kWaitLimit), std::future_status::ready);
  EXPECT_EQ(waiting.get(), 1u);
  EXPECT_FALSE(mEvents[1].IsSet());
}

TEST_F(WaitAnyFixture, TimesOutOnTheClock) {
  auto waiting = std::async(std::launch::async, [&] { return WaitAny(10); });
  ASSERT_TRUE(mClock.WaitForWaiters(1));
  mClock.Advance(10);
  ASSERT_EQ(waiting.wait_for(Testing::kWaitLimit), std::future_status::ready);
  EXPECT_EQ(waiting.get(), WAIT_TIMEOUT);
}

TEST_F(WaitAnyFixture, LowestSetIndexWinsAndAManualEventStaysSet) {
  // The higher index is set first, so the answer 1 shows that position decides and not the order
  // of the signals. That call takes the signal of event 1, which leaves the manual event 2 to
  // answer the next two.
  mEvents[2].Set();
  mEvents[1].Set();
  EXPECT_EQ(WaitAny(0), 1u);
  EXPECT_EQ(WaitAny(0), 2u);
  EXPECT_EQ(WaitAny(0), 2u);
  EXPECT_TRUE(mEvents[2].IsSet());
}

TEST_F(WaitAnyFixture, NoEventsOrTooManyFail) {
  EXPECT_EQ(EventHandle::WaitAny(nullptr, 0, 0), WAIT_FAILED);
  std::vector<std::unique_ptr<Event>> events;
  std::vector<EventHandle *> handles;
  // The bound is inclusive, so this makes one event more than WaitAny accepts. The events are held
  // by pointer: growth of the vector moves the pointers and not the events, so the handles stay
  // valid.
  for (uint32_t i = 0; i <= MAXIMUM_WAIT_OBJECTS; ++i) {
    events.push_back(std::make_unique<Event>(true));
    handles.push_back(events.back()->GetHandle());
  }
  // Setting the extra event shows that too many handles are refused even when one is signalled.
  // The second call leaves this event out and so finds nothing set.
  events.back()->Set();
  EXPECT_EQ(EventHandle::WaitAny(handles.data(), handles.size(), 0), WAIT_FAILED);
  EXPECT_EQ(EventHandle::WaitAny(handles.data(), MAXIMUM_WAIT_OBJECTS, 0), WAIT_TIMEOUT);
}

TEST_F(WaitAnyFixture, SetsRacingWithWaitsAreNeverLost) {
  // Each round one thread sets an event while another thread is starting its unlimited wait.
  for (int round = 0; round < 300; ++round) {
    const int index = round % 2;  // the two automatic events
    auto waiting = std::async(std::launch::async, [&] { return WaitAny(INFINITE); });
    // The wait takes the signal again, so the next round starts with no event set.
    mEvents[index].Set();
    ASSERT_EQ(waiting.wait_for(Testing::kWaitLimit), std::future_status::ready)
        << "round " << round;
    EXPECT_EQ(waiting.get(), static_cast<uint32_t>(index));
  }
}

}  // namespace
}  // namespace ZR
