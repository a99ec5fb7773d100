// The idle pass on GLib's default context, without a display: its bursts, and what wakes it from
// other threads and from inside its own passes.
#include <glib.h>

#include <gtest/gtest.h>

#include <atomic>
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

}  // namespace
}  // namespace ZR::Platform
