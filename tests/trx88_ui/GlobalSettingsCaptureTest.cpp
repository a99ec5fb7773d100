// The receiver of global-settings dumps on the MIDI thread: what it takes from the controller
// emulator through the real MIDI manager and comm object, what it ignores, that it stops for
// good once detached (after a delivery under way), and that a block is never taken half
// written while dumps keep coming. Runs under the thread sanitizer too.
#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <thread>

#include "Panel/UI/GlobalSettingsCapture.h"
#include "tests/support/trx88_emulator/Trx88Wire.h"
#include "tests/trx88_ui/GlobalSettingsTestSupport.h"
#include "tests/support/WaitLimits.h"

namespace trx88_ui_settings_test {
namespace {

using namespace std::chrono_literals;
using ZR::GlobalSettingsBlock;
using ZR::LGlobalSettingsCapture;
using ZR::RCPtr;
namespace Wire = ZR::Trx88Wire;

Wire::SettingsBytes PatternSettings(uint32_t seed) {
  return Wire::MakeSettingsBlock(Wire::PatternSettingsValues(seed));
}

RCPtr<LGlobalSettingsCapture> MakeCapture(CWakeRecorder &wakes) {
  return LGlobalSettingsCapture::Create([&wakes] { wakes.Wake(); });
}

TEST(GlobalSettingsCaptureTest, TheControllersAnswerToARequestBecomesThePendingBlock) {
  CEmulatedController controller;
  controller.Emulator().SetSettings(PatternSettings(11));
  const auto &manager = controller.CreateManager();
  ASSERT_TRUE(manager->ArePortsOpen());
  CWakeRecorder wakes;
  const RCPtr<LGlobalSettingsCapture> capture = MakeCapture(wakes);
  ASSERT_EQ(capture->Attach(ZR::NotificationDistributorRCPtr(manager->GetMidiComm().Get())), 0);

  // An answer of another kind passes by: the firmware check's.
  bool usable = false;
  ASSERT_EQ(manager->IsDeviceFirmwareVersionUseable(usable), 0);
  ASSERT_TRUE(usable);
  GlobalSettingsBlock block;
  EXPECT_FALSE(capture->TakeReceivedBlock(block));
  EXPECT_EQ(wakes.Count(), 0);

  ZR::MidiMessage request;
  ZR::BuildGlobalSettingsRequest(request);
  capture->BeginAwaiting();
  ASSERT_GE(manager->SendMidiMessage(request), 0);
  ASSERT_TRUE(wakes.WaitFor(1)) << "no dump arrived";
  ASSERT_TRUE(capture->TakeReceivedBlock(block));
  EXPECT_EQ(block.bytes, PatternSettings(11));
  // Taken once.
  EXPECT_FALSE(capture->TakeReceivedBlock(block));

  capture->Detach();
  EXPECT_FALSE(capture->IsAttached());
  EXPECT_EQ(capture->GetRegistrationCount(), 0);
}

// A dump is kept only between BeginAwaiting and EndAwaiting, which frame the dialog's wait for
// the answer to its request: an answer after the wait, or one nobody asked for, is dropped.
TEST(GlobalSettingsCaptureTest, ADumpIsKeptOnlyWhileOneIsAwaitedAndEndsTheWaitForIt) {
  ZR::CManualClock clock;
  const ZR::CAutoClock useClock(clock);
  CWakeRecorder wakes;
  const RCPtr<LGlobalSettingsCapture> capture = MakeCapture(wakes);
  CEmulatedController controller;
  const auto &manager = controller.CreateManager();
  ASSERT_EQ(capture->Attach(ZR::NotificationDistributorRCPtr(manager->GetMidiComm().Get())), 0);
  const Bytes first = Wire::BuildSettingsDump(PatternSettings(1));
  const Bytes second = Wire::BuildSettingsDump(PatternSettings(2));
  GlobalSettingsBlock block;

  EXPECT_FALSE(capture->OnMidiDataCaptured(first)) << "kept while nobody awaited it";
  capture->BeginAwaiting();
  // Without a dump the wait lasts its time on the clock, and not a millisecond less.
  const size_t waiters = clock.GetWaiterCount();
  const auto wait = [&] {
    return std::async(std::launch::async, [&] { return capture->WaitForBlock(250); });
  };
  std::future<bool> waited = wait();
  ASSERT_TRUE(clock.WaitForWaiters(waiters + 1));
  clock.Advance(249);
  ASSERT_TRUE(clock.SettleWaiters());
  EXPECT_EQ(waited.wait_for(0ms), std::future_status::timeout) << "the wait ended early";
  clock.Advance(1);
  EXPECT_FALSE(waited.get());
  // A dump ends the wait at once.
  waited = wait();
  ASSERT_TRUE(clock.WaitForWaiters(waiters + 1));
  EXPECT_TRUE(capture->OnMidiDataCaptured(first));
  EXPECT_TRUE(waited.get());
  capture->EndAwaiting();
  EXPECT_EQ(wakes.Count(), 1);

  // After the wait a dump is dropped; the one kept waits to be taken.
  EXPECT_FALSE(capture->OnMidiDataCaptured(second));
  EXPECT_EQ(wakes.Count(), 1);
  ASSERT_TRUE(capture->TakeReceivedBlock(block));
  EXPECT_EQ(block.bytes, PatternSettings(1));
  // A new wait is for a new answer: a block kept before it is dropped.
  capture->BeginAwaiting();
  ASSERT_TRUE(capture->OnMidiDataCaptured(second));
  capture->BeginAwaiting();
  EXPECT_FALSE(capture->TakeReceivedBlock(block));
  capture->EndAwaiting();
  capture->Detach();
}

// Closing the window says whether a block is pending: a dump that came after the wait for it
// ran out, but before the close, is the answer all the same; one after the close is not kept.
TEST(GlobalSettingsCaptureTest, EndAwaitingSaysWhetherADumpCameBeforeTheClose) {
  ZR::CManualClock clock;
  const ZR::CAutoClock useClock(clock);
  CWakeRecorder wakes;
  const RCPtr<LGlobalSettingsCapture> capture = MakeCapture(wakes);
  CEmulatedController controller;
  const auto &manager = controller.CreateManager();
  ASSERT_EQ(capture->Attach(ZR::NotificationDistributorRCPtr(manager->GetMidiComm().Get())), 0);
  const size_t waiters = clock.GetWaiterCount();
  for (const bool crossing : {false, true}) {
    SCOPED_TRACE(crossing ? "a dump after the wait ran out" : "no dump");
    capture->BeginAwaiting();
    std::future<bool> waited =
        std::async(std::launch::async, [&] { return capture->WaitForBlock(250); });
    ASSERT_TRUE(clock.WaitForWaiters(waiters + 1));
    clock.Advance(250);
    EXPECT_FALSE(waited.get());
    if (crossing) {
      EXPECT_TRUE(capture->OnMidiDataCaptured(Wire::BuildSettingsDump(PatternSettings(6))));
    }
    EXPECT_EQ(capture->EndAwaiting(), crossing);
  }
  EXPECT_FALSE(capture->OnMidiDataCaptured(Wire::BuildSettingsDump(PatternSettings(7))));
  GlobalSettingsBlock block;
  ASSERT_TRUE(capture->TakeReceivedBlock(block));
  EXPECT_EQ(block.bytes, PatternSettings(6));
  capture->Detach();
}

TEST(GlobalSettingsCaptureTest, MessagesOtherThanTheExactDumpAreIgnored) {
  CWakeRecorder wakes;
  const RCPtr<LGlobalSettingsCapture> capture = MakeCapture(wakes);
  CEmulatedController controller;
  const auto &manager = controller.CreateManager();
  ASSERT_EQ(capture->Attach(ZR::NotificationDistributorRCPtr(manager->GetMidiComm().Get())), 0);
  const Bytes dump = Wire::BuildSettingsDump(PatternSettings(3));
  Bytes other = dump;
  other[4] = 0x14;
  Bytes shortOne(dump.begin(), dump.end() - 2);
  shortOne.push_back(0xF7);
  const Bytes project = Wire::BuildProjectDump(1, Wire::MakeDefaultProject());
  capture->BeginAwaiting();
  for (const Bytes &bytes : {other, shortOne, Wire::BuildSettingsRequest(), project}) {
    EXPECT_FALSE(capture->OnMidiDataCaptured(bytes));
  }
  GlobalSettingsBlock block;
  EXPECT_FALSE(capture->TakeReceivedBlock(block));
  EXPECT_EQ(wakes.Count(), 0);
  EXPECT_TRUE(capture->OnMidiDataCaptured(dump));
  EXPECT_EQ(wakes.Count(), 1);
  capture->Detach();
}

TEST(GlobalSettingsCaptureTest, DetachWaitsForADeliveryUnderWayAndThenTakesNothing) {
  std::promise<void> inWake;
  std::promise<void> letGo;
  std::shared_future<void> letGoFuture = letGo.get_future().share();
  std::atomic<bool> wakeEnded{false};
  const RCPtr<LGlobalSettingsCapture> capture =
      LGlobalSettingsCapture::Create([&, letGoFuture] {
        inWake.set_value();
        letGoFuture.wait();
        wakeEnded = true;
      });
  CEmulatedController controller;
  const auto &manager = controller.CreateManager();
  ASSERT_EQ(capture->Attach(ZR::NotificationDistributorRCPtr(manager->GetMidiComm().Get())), 0);

  const Bytes dump = Wire::BuildSettingsDump(PatternSettings(5));
  capture->BeginAwaiting();
  std::thread delivery([&] { capture->OnMidiDataCaptured(dump); });
  EXPECT_EQ(inWake.get_future().wait_for(ZR::Testing::kWaitLimit), std::future_status::ready);
  std::atomic<bool> detaching{false};
  auto detached = std::async(std::launch::async, [&] {
    detaching = true;
    capture->Detach();
    return wakeEnded.load();
  });
  // While the delivery stores its block, Detach does not return. It is under way before the
  // look: a late start cannot pass for waiting.
  EXPECT_TRUE(ZR::Testing::PollUntil([&] { return detaching.load(); }));
  EXPECT_EQ(detached.wait_for(20ms), std::future_status::timeout);
  letGo.set_value();
  EXPECT_TRUE(detached.get()) << "Detach returned while a delivery was still under way";
  delivery.join();

  // Detached: a late dump is not taken, and the one under way was dropped.
  GlobalSettingsBlock block;
  EXPECT_FALSE(capture->OnMidiDataCaptured(dump));
  EXPECT_FALSE(capture->TakeReceivedBlock(block));
  EXPECT_EQ(capture->GetRegistrationCount(), 0);
}

TEST(GlobalSettingsCaptureTest, ABlockIsAlwaysTakenWholeWhileDumpsKeepComing) {
  CWakeRecorder wakes;
  const RCPtr<LGlobalSettingsCapture> capture = MakeCapture(wakes);
  CEmulatedController controller;
  const auto &manager = controller.CreateManager();
  ASSERT_EQ(capture->Attach(ZR::NotificationDistributorRCPtr(manager->GetMidiComm().Get())), 0);
  // Blocks whose bytes all equal one value: a torn block would mix two.
  std::vector<Bytes> dumps;
  for (int value = 1; value <= 4; ++value) {
    Wire::SettingsBytes settings;
    settings.fill(static_cast<uint8_t>(value));
    dumps.push_back(Wire::BuildSettingsDump(settings));
  }
  constexpr int kRounds = 400;
  capture->BeginAwaiting();
  std::thread feeder([&] {
    for (int i = 0; i < kRounds; ++i) capture->OnMidiDataCaptured(dumps[static_cast<size_t>(i) % 4]);
  });
  int taken = 0;
  bool torn = false;
  const auto deadline = ZR::Testing::WaitDeadline();
  while (std::chrono::steady_clock::now() < deadline) {
    const bool fed = wakes.Count() >= kRounds;
    GlobalSettingsBlock block;
    if (capture->TakeReceivedBlock(block)) {
      ++taken;
      for (uint8_t byte : block.bytes) torn = torn || byte != block.bytes[0];
    } else if (fed) {
      break;
    } else {
      std::this_thread::yield();
    }
  }
  feeder.join();
  EXPECT_FALSE(torn) << "a block was taken half written";
  EXPECT_GT(taken, 0);
  EXPECT_EQ(wakes.Count(), kRounds);
  capture->Detach();
}

}  // namespace
}  // namespace trx88_ui_settings_test
