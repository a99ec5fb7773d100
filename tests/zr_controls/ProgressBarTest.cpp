// The progress bar from fixtures/progressBar: the filled strip and the percentage for a value,
// the time texts, the estimate from the application's clock, and bars with children missing or
// of another class.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "ZRFramework/Controls/Label.h"
#include "ZRFramework/Controls/Panel.h"
#include "ZRFramework/Controls/ProgressBar.h"
#include "tests/zr_controls/ControlsTestSupport.h"

namespace ZR::Testing {
namespace {

class ProgressBarTest : public ControlsTest {
 protected:
  void SetUp() override {
    ControlsTest::SetUp();
    LoadFixture("progressBar");
    mRoot = OpenRoot(L"progressWindow");
    ASSERT_FALSE(mRoot.IsNull());
    mBar = Bar(L"bar");
    ASSERT_FALSE(mBar.IsNull());
  }

  RCPtr<LProgressBar> Bar(const wchar_t *name) {
    RCPtr<LProgressBar> bar(dynamic_cast<LProgressBar *>(mRoot->GetChild(name).Get()));
    EXPECT_FALSE(bar.IsNull()) << Narrow(name);
    return bar;
  }
  const RCPtr<LControl> &Part(const wchar_t *name) const { return mBar->GetChild(name); }
  std::string TimeText() const { return Narrow(Part(L"timeRemainingLabel")->GetText()); }
  bool TimeShown() const { return Part(L"timeRemainingLabel")->IsShown(false); }

  RCPtr<LControl> mRoot;
  RCPtr<LProgressBar> mBar;
};

TEST_F(ProgressBarTest, TheFixturePassesTheDescriptorLint) {
  for (const DescriptorLint::Finding &finding : LintControlsFixture("progressBar")) {
    ADD_FAILURE() << finding.rule << " " << finding.pointer << ": " << finding.message;
  }
}

TEST_F(ProgressBarTest, ANewBarIsEmptyWithoutAnEstimate) {
  EXPECT_EQ(mBar->GetValue(), 0.0);
  EXPECT_EQ(mBar->GetMinimum(), 0.0);
  EXPECT_EQ(mBar->GetMaximum(), 100.0);
  EXPECT_FALSE(Part(L"activeOverlay")->IsShown(false));
  EXPECT_EQ(Narrow(Part(L"percentCompleteLabel")->GetText()), "0");
  EXPECT_FALSE(TimeShown());
  EXPECT_FALSE(mBar->IsEstimating());
  EXPECT_TRUE(mBar->IsNotFocusable(false));
}

TEST_F(ProgressBarTest, TheStripAndThePercentageFollowTheValue) {
  // The bar is 200 pixels wide: the strip is the value's share of it, rounded, and hidden below
  // one pixel; the percentage is rounded to a whole number.
  const struct {
    double value;
    bool shown;
    double width;
    const char *percent;
  } cases[] = {
      {0.426, true, 85, "43"}, {0.004, true, 1, "0"},   {0.002, false, 0, "0"},
      {0.5, true, 100, "50"},  {1.0, true, 200, "100"}, {0.0, false, 0, "0"},
  };
  const RCPtr<LControl> &overlay = Part(L"activeOverlay");
  for (const auto &step : cases) {
    mBar->SetValue(step.value);
    EXPECT_EQ(overlay->IsShown(false), step.shown) << step.value;
    if (step.shown) {
      EXPECT_EQ(overlay->GetRect().width, step.width) << step.value;
      EXPECT_EQ(overlay->GetRect().x, 0) << step.value;
    }
    EXPECT_EQ(Narrow(Part(L"percentCompleteLabel")->GetText()), step.percent) << step.value;
  }
}

TEST_F(ProgressBarTest, TheTimeLeftReadsInHoursMinutesAndSeconds) {
  const struct {
    int32_t seconds;
    const char *text;
  } cases[] = {
      {3725, "1 Hour 2 Minutes 5 Seconds Remaining"},
      {7200, "2 Hours 0 Minutes 0 Seconds Remaining"},
      {3600, "1 Hour 0 Minutes 0 Seconds Remaining"},
      {3661, "1 Hour 1 Minute 1 Second Remaining"},
      {61, "1 Minute 1 Second Remaining"},
      {120, "2 Minutes 0 Seconds Remaining"},
      {59, "59 Seconds Remaining"},
      {1, "1 Second Remaining"},
      {0, "0 Seconds Remaining"},
      {-5, "0 Seconds Remaining"},
      {INT32_MIN, "0 Seconds Remaining"},
      {INT32_MAX, "596523 Hours 14 Minutes 7 Seconds Remaining"},
  };
  for (const auto &step : cases) {
    EXPECT_GE(mBar->SetTimeRemaining(step.seconds), 0) << step.seconds;
    EXPECT_EQ(TimeText(), step.text) << step.seconds;
    EXPECT_TRUE(TimeShown()) << step.seconds;
  }
}

TEST_F(ProgressBarTest, TheEstimateIsTheAverageRateSinceItWasSwitchedOn) {
  mBar->SetValue(0.2);
  mBar->EnableTimeEstimate(true);
  ASSERT_TRUE(mBar->IsEstimating());
  EXPECT_FALSE(TimeShown()) << "no estimate before the value moves";
  mClock.Advance(1000);
  // Switching on again while on keeps the start.
  mBar->EnableTimeEstimate(true);
  mClock.Advance(1000);
  mBar->SetValue(0.3);
  // 0.1 in two seconds: the remaining 0.7 take 14 seconds.
  EXPECT_TRUE(TimeShown());
  EXPECT_EQ(TimeText(), "14 Seconds Remaining");

  // The reference point moved to 0.3: a value that falls, or rises but stays below it, gives
  // no new estimate; one above it does.
  mClock.Advance(1000);
  mBar->SetValue(0.25);
  EXPECT_EQ(TimeText(), "14 Seconds Remaining");
  mBar->SetValue(0.28);
  EXPECT_EQ(TimeText(), "14 Seconds Remaining");
  mClock.Advance(1000);
  mBar->SetValue(0.6);
  // 0.4 in four seconds: 0.4 left take 4 seconds.
  EXPECT_EQ(TimeText(), "4 Seconds Remaining");

  // The end switches the estimate off and leaves the last text.
  mClock.Advance(500);
  mBar->SetValue(1.0);
  EXPECT_FALSE(mBar->IsEstimating());
  EXPECT_EQ(TimeText(), "0 Seconds Remaining");
  EXPECT_TRUE(TimeShown());
  mClock.Advance(500);
  mBar->SetValue(0.5);
  mBar->SetValue(0.7);
  EXPECT_EQ(TimeText(), "0 Seconds Remaining");
}

TEST_F(ProgressBarTest, AnEstimateTooLongForTheClockSaturates) {
  mBar->EnableTimeEstimate(true);
  // Some 46 days for a billionth of the task.
  mClock.Advance(4000000000u);
  mBar->SetValue(1e-9);
  EXPECT_EQ(TimeText(), "596523 Hours 14 Minutes 7 Seconds Remaining");
}

TEST_F(ProgressBarTest, ABarSkipsTheChildrenItDoesNotHave) {
  // "partialBar" has a label where the strip belongs and no percentage; "bareBar" has nothing.
  const RCPtr<LProgressBar> partial = Bar(L"partialBar");
  const RCPtr<LProgressBar> bare = Bar(L"bareBar");
  ASSERT_FALSE(partial.IsNull() || bare.IsNull());
  const RCPtr<LControl> &notAStrip = partial->GetChild(L"activeOverlay");
  const double width = notAStrip->GetRect().width;
  partial->EnableTimeEstimate(true);
  mClock.Advance(2000);
  partial->SetValue(0.5);
  EXPECT_EQ(notAStrip->GetRect().width, width);
  EXPECT_EQ(Narrow(partial->GetChild(L"timeRemainingLabel")->GetText()),
            "2 Seconds Remaining");

  bare->EnableTimeEstimate(true);
  mClock.Advance(1000);
  EXPECT_EQ(bare->SetValue(0.25), 0.25);
  EXPECT_EQ(bare->SetTimeRemaining(10), E_FAIL);
}

}  // namespace
}  // namespace ZR::Testing
