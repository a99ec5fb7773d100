// The splash screen's thread on a fake window and a manual clock: starting, the progress bar and
// its animation, the colour message, failures, and a thread that does not end in time.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "ZRFramework/System/SplashThread.h"
#include "ZRFramework/Threads/Clock.h"
#include "ZRFramework/Utilities/Graphics/Bitmap.h"
#include "tests/support/FakeSplashWindow.h"
#include "tests/support/ManualClock.h"

namespace ZR {
namespace {

using Testing::CFakeSplashWindow;
using Testing::CSplashWindowLog;
using Lines = std::vector<std::string>;

ConstRCPtr<LBitmap> Image(int32_t width, int32_t height) {
  return LBitmap::CreateFilledBitmap({width, height}, ColorRGBA(0.2F, 0.4F, 0.6F, 0.5F));
}

class SplashThreadTest : public ::testing::Test {
 protected:
  SplashThreadTest()
      : mLog(std::make_shared<CSplashWindowLog>()),
        mSplash(std::make_unique<SplashThread>(
            [log = mLog] { return std::make_unique<CFakeSplashWindow>(log); },
            [this](std::string_view text) {
              std::lock_guard<std::mutex> lock(mDebugMutex);
              mDebug.emplace_back(text);
            })) {}
  ~SplashThreadTest() override { mSplash.reset(); }

  // Runs body (which blocks on the clock) while another thread moves the clock on by
  // milliseconds once waiters are waiting on it.
  template <class F>
  void WhileAdvancing(size_t waiters, uint32_t milliseconds, F &&body) {
    std::thread advancer([&] {
      ASSERT_TRUE(mClock.WaitForWaiters(waiters));
      mClock.Advance(milliseconds);
    });
    body();
    advancer.join();
  }
  // Moves the clock one animation step on, once the splash thread waits for it, and waits
  // until the window has count lines.
  void Step(size_t count) {
    ASSERT_TRUE(mClock.WaitForWaiters(1));
    mClock.Advance(kSplashStepMs);
    ASSERT_TRUE(mLog->WaitForLines(count)) << "the step did not reach the window";
  }
  Lines Debug() {
    std::lock_guard<std::mutex> lock(mDebugMutex);
    return mDebug;
  }

  CManualClock mClock;
  CAutoClock mInstalled{mClock};
  std::shared_ptr<CSplashWindowLog> mLog;
  std::mutex mDebugMutex;
  Lines mDebug;
  std::unique_ptr<SplashThread> mSplash;
};

TEST_F(SplashThreadTest, ShowsTheFirstImageAndEndsWithStop) {
  mSplash->SetImage(Image(120, 80));
  mSplash->SetImage(Image(10, 10));  // too late: the first image stays
  mSplash->Start();
  EXPECT_TRUE(mSplash->IsRunning());
  EXPECT_EQ(mLog->Lines(), Lines({"create 120x80 9600"}));
  mSplash->Stop();
  EXPECT_FALSE(mSplash->IsRunning());
  EXPECT_EQ(mLog->Lines(), Lines({"create 120x80 9600", "destroy", "gone"}));
  EXPECT_TRUE(Debug().empty());
}

TEST_F(SplashThreadTest, AnAnimationStepsEveryQuarterSecondToItsEnd) {
  mSplash->SetImage(Image(50, 50));
  mSplash->Start();
  mSplash->AnimateProgress(20, 80, 3);
  ASSERT_TRUE(mLog->WaitForLines(2));
  Lines expected = {"create 50x50 2500", "progress 20"};
  for (int step = 1; step <= 12; ++step) {
    Step(expected.size() + 1);
    expected.push_back("progress " + std::to_string(20 + 5 * step));
  }
  EXPECT_EQ(mLog->Lines(), expected);
  // After the twelfth step the bar rests: the thread waits for messages only.
  mClock.Advance(10 * kSplashStepMs);
  mSplash->Stop();
  expected.push_back("destroy");
  expected.push_back("gone");
  EXPECT_EQ(mLog->Lines(), expected);
}

TEST_F(SplashThreadTest, SettingTheProgressStopsAnAnimation) {
  mSplash->SetImage(Image(50, 50));
  mSplash->Start();
  mSplash->AnimateProgress(0, 100, 10);
  ASSERT_TRUE(mLog->WaitForLines(2));
  Step(3);
  mSplash->SetProgress(60);
  ASSERT_TRUE(mLog->WaitForLines(4));
  mClock.Advance(5 * kSplashStepMs);
  mSplash->Stop();
  EXPECT_EQ(mLog->Lines(), Lines({"create 50x50 2500", "progress 0", "progress 2", "progress 60",
                                  "destroy", "gone"}));
}

TEST_F(SplashThreadTest, AnAnimationWithoutTimeEndsAtOnce) {
  mSplash->SetImage(Image(50, 50));
  mSplash->Start();
  mSplash->AnimateProgress(10, 90, 0);
  mSplash->AnimateProgress(30, 40, -2);
  ASSERT_TRUE(mLog->WaitForLines(5));
  mClock.Advance(20 * kSplashStepMs);
  mSplash->Stop();
  EXPECT_EQ(mLog->Lines(), Lines({"create 50x50 2500", "progress 10", "progress 90", "progress 30",
                                  "progress 40", "destroy", "gone"}));
}

TEST_F(SplashThreadTest, TheColourMessageMakesTheBarFirst) {
  mSplash->SetImage(Image(50, 50));
  mSplash->Start();
  mSplash->PostThreadMessage(kSplashSetBarColor, 0, 0x0000FF);
  mSplash->PostThreadMessage(kSplashSetBarColor, 0, 0x00FF00);
  mSplash->Stop();
  EXPECT_EQ(mLog->Lines(), Lines({"create 50x50 2500", "progress 0", "color 255", "color 65280",
                                  "destroy", "gone"}));
}

TEST_F(SplashThreadTest, WithoutAnImageStartWaitsItsTimeAndSaysSo) {
  WhileAdvancing(1, kSplashStartTimeoutMs, [&] { mSplash->Start(); });
  EXPECT_EQ(Debug(), Lines({"Error starting SplashThread\n"}));
  EXPECT_TRUE(mLog->Lines().empty());
  mSplash->Stop();
}

TEST_F(SplashThreadTest, AWindowThatCannotBeMadeEndsTheThread) {
  mLog->mCreateSucceeds = false;
  mSplash->SetImage(Image(50, 50));
  std::thread advancer([&] {
    // The thread has given up on its window before Start's time runs out.
    ASSERT_TRUE(mLog->WaitForLines(2));
    ASSERT_TRUE(mClock.WaitForWaiters(1));
    mClock.Advance(kSplashStartTimeoutMs);
  });
  mSplash->Start();
  advancer.join();
  EXPECT_EQ(Debug(), Lines({"Unable to create SplashWnd\n", "Error starting SplashThread\n"}));
  mSplash->Stop();
  EXPECT_EQ(mLog->Lines(), Lines({"create failed", "gone"}));
}

TEST_F(SplashThreadTest, AThreadThatDoesNotEndInTimeIsLeftToEndOnItsOwn) {
  mLog->mDestroyHangs = true;
  mSplash->SetImage(Image(50, 50));
  mSplash->Start();
  mSplash->SetProgress(30);
  ASSERT_TRUE(mLog->WaitForLines(2));
  WhileAdvancing(1, kSplashStopTimeoutMs, [&] { mSplash->Stop(); });
  EXPECT_FALSE(mSplash->IsRunning());
  EXPECT_EQ(Debug(), Lines({"SplashThread did not end within 1000 ms; left to end on its own\n"}));
  // The object goes while its thread still runs; the thread keeps what it shares.
  mSplash.reset();
  mLog->ReleaseDestroy();
  ASSERT_TRUE(mLog->WaitForLines(4));
  EXPECT_EQ(mLog->Lines(), Lines({"create 50x50 2500", "progress 30", "destroy", "gone"}));
}

}  // namespace
}  // namespace ZR
