// The idle pass on GLib's default context, without a display: its bursts, what wakes it from
// other threads and from inside its own passes, and a pass that raises.
#include <glib.h>

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "ZRFramework/Platform/MainLoop.h"
#include "tests/support/MainLoopPump.h"

namespace ZR::Platform {
namespace {

using ZR::Testing::CLoopWatchdog;
using ZR::Testing::PumpPending;

TEST(IdlePassTest, ABurstIsAtMostThreePassesTheFirstToldSo) {
  std::vector<bool> passes;
  LIdlePass idle([&](bool firstPass) {
    passes.push_back(firstPass);
    return true;  // always more
  });
  idle.Arm();
  EXPECT_TRUE(idle.IsArmed());
  PumpPending();
  EXPECT_EQ(passes, (std::vector<bool>{true, false, false}));
  EXPECT_FALSE(idle.IsArmed());

  // A pass with nothing more to do ends the burst early.
  passes.clear();
  LIdlePass quiet([&](bool firstPass) {
    passes.push_back(firstPass);
    return false;
  });
  quiet.Arm();
  PumpPending();
  EXPECT_EQ(passes, (std::vector<bool>{true}));
}

TEST(IdlePassTest, AWakeFromAnotherThreadRunsAPassWhileTheLoopSleeps) {
  std::atomic<int> passes{0};
  LIdlePass idle([&](bool firstPass) {
    EXPECT_TRUE(firstPass);
    ++passes;
    return false;
  });
  CLoopWatchdog watchdog;
  // Nothing else is ready: the loop sleeps in its wait until the other thread wakes it.
  PumpPending();
  std::thread poster([&] { idle.Wake(); });
  EXPECT_TRUE(watchdog.ServeUntil([&] { return passes.load() == 1; }))
      << "the wake did not bring a pass";
  poster.join();
}

TEST(IdlePassTest, WhatAPassQueuesForItselfDoesNotStartItsBurstOver) {
  // Work that queues work for the next pass at every pass: the burst still ends after three,
  // instead of spinning.
  std::vector<bool> passes;
  LIdlePass *self = nullptr;
  LIdlePass idle([&](bool firstPass) {
    passes.push_back(firstPass);
    self->Wake();
    return true;
  });
  self = &idle;
  idle.Wake();
  PumpPending();
  EXPECT_EQ(passes, (std::vector<bool>{true, false, false}));
  EXPECT_FALSE(idle.IsArmed());
}

TEST(IdlePassTest, APassThatRaisesEndsTheMainLoopWhichRaisesItAndTheIdlePassGoesOn) {
  int passes = 0;
  LIdlePass idle([&](bool) -> bool {
    if (++passes == 1) throw std::runtime_error("a handler failed");
    return false;
  });
  CLoopWatchdog watchdog;
  watchdog.EndTheMainLoopWhenFiring();
  idle.Arm();
  std::string raised;
  try {
    RunMainLoop(idle);
  } catch (const std::runtime_error &error) {
    raised = error.what();
  }
  ASSERT_FALSE(watchdog.Fired()) << "the main loop did not end after the pass raised";
  EXPECT_EQ(g_main_depth(), 0) << "the exception unwound through GLib's dispatch";
  EXPECT_EQ(raised, "a handler failed");
  EXPECT_EQ(passes, 1);
  EXPECT_FALSE(idle.HasFailed()) << "raised once only";
  EXPECT_FALSE(idle.IsArmed());

  // The exception stopped at the pass: GLib's dispatch was left whole, and the next wake runs
  // the next pass.
  idle.Wake();
  EXPECT_TRUE(watchdog.ServeUntil([&] { return passes == 2; }));
}

TEST(IdlePassTest, FailuresOutsideTheMainLoopWaitForItAndTheFirstIsKept) {
  // Passes that raise while another loop (a dialog's) serves them: that loop goes on, and later
  // passes run.
  int passes = 0;
  LIdlePass idle([&](bool) -> bool {
    ++passes;
    if (passes == 1) throw std::runtime_error("first");
    if (passes == 2) throw std::logic_error("second");
    return false;
  });
  for (int pass = 1; pass <= 3; ++pass) {
    idle.Arm();
    PumpPending();
  }
  EXPECT_EQ(passes, 3);
  ASSERT_TRUE(idle.HasFailed());

  // The main loop, once it runs again, ends at once with the first failure.
  CLoopWatchdog watchdog;
  watchdog.EndTheMainLoopWhenFiring();
  std::string raised;
  try {
    RunMainLoop(idle);
  } catch (const std::exception &error) {
    raised = error.what();
  }
  EXPECT_EQ(raised, "first");
  EXPECT_EQ(passes, 3);
}

}  // namespace
}  // namespace ZR::Platform
