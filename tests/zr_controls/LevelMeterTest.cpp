// The level meter from fixtures/levelMeter: a vertical meter with overlay, peak marker and clip
// light, a horizontal one with an overlay only, and one whose peak marker has no far end.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "ZRFramework/Controls/LevelMeter.h"
#include "tests/zr_controls/ControlsTestSupport.h"

namespace ZR::Testing {
namespace {

class LevelMeterTest : public ControlsTest {
 protected:
  void SetUp() override {
    ControlsTest::SetUp();
    LoadFixture("levelMeter");
    mRoot = OpenRoot(L"meterWindow");
    ASSERT_FALSE(mRoot.IsNull());
    mVertical = Meter(L"vMeter");
    mHorizontal = Meter(L"hMeter");
    ASSERT_FALSE(mVertical.IsNull() || mHorizontal.IsNull());
  }

  RCPtr<LLevelMeter> Meter(const wchar_t *name) {
    RCPtr<LLevelMeter> meter(dynamic_cast<LLevelMeter *>(mRoot->GetChild(name).Get()));
    EXPECT_FALSE(meter.IsNull()) << Narrow(name);
    return meter;
  }
  static double PeakOffset(const LControl &marker) {
    AnchoredPosition position;
    SizePlacement size;
    EXPECT_EQ(marker.GetPositionPlacement(1, position, size), S_OK);
    return position.placement.absoluteOffset;
  }

  RCPtr<LControl> mRoot;
  RCPtr<LLevelMeter> mVertical;
  RCPtr<LLevelMeter> mHorizontal;
};

TEST_F(LevelMeterTest, TheFixturePassesTheDescriptorLint) {
  for (const DescriptorLint::Finding &finding : LintControlsFixture("levelMeter")) {
    ADD_FAILURE() << finding.rule << " " << finding.pointer << ": " << finding.message;
  }
}

TEST_F(LevelMeterTest, TheShapeChoosesTheAxisAndThePartsTakeNoFocus) {
  EXPECT_TRUE(mVertical->IsVertical());
  EXPECT_FALSE(mHorizontal->IsVertical());
  EXPECT_TRUE(mVertical->IsNotFocusable(false));
  for (const wchar_t *name : {L"activeOverlay", L"peakLo", L"peakHi", L"clipButton"}) {
    EXPECT_TRUE(mVertical->GetChild(name)->IsNotFocusable(false)) << Narrow(name);
  }
  // At level 0 the overlay covers the whole vertical meter; no peak, no clip.
  EXPECT_EQ(mVertical->GetChild(L"activeOverlay")->GetRect().height, 200);
  EXPECT_FALSE(mVertical->GetChild(L"peakLo")->IsShown(false));
  EXPECT_FALSE(mVertical->GetChild(L"peakHi")->IsShown(false));
  EXPECT_FALSE(mVertical->IsClipLit());
  // The overlay and the marker show the meter's tool tip.
  EXPECT_TRUE(mVertical->GetChild(L"activeOverlay")->UsesParentToolTip());
  EXPECT_TRUE(mVertical->GetChild(L"peakLo")->UsesParentToolTip());
  EXPECT_EQ(Narrow(mVertical->GetChild(L"peakLo")->GetToolTipOwner()->GetToolTipText()),
            "Input level");
}

TEST_F(LevelMeterTest, TheOverlayLengthFollowsTheLevelWithinTheMeter) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // Levels outside 0 to 1 count as the nearer end, for the value and the overlay alike.
  const struct {
    bool vertical;
    double level;
    bool shown;
    double length;
    double value;
  } cases[] = {
      {true, 0.25, true, 150, 0.25},  {true, 1.0, false, 0, 1.0},    {true, 0.0, true, 200, 0.0},
      {true, 0.998, false, 0, 0.998}, {true, -1.0, true, 200, 0.0},  {true, 7.5, false, 0, 1.0},
      {true, nan, true, 200, 0.0},    {false, 0.25, true, 50, 0.25}, {false, 0.002, false, 0, 0.002},
      {false, 2.0, true, 200, 1.0},   {false, -3.0, false, 0, 0.0},  {false, 1.0, true, 200, 1.0},
  };
  for (const auto &step : cases) {
    LLevelMeter &meter = step.vertical ? *mVertical : *mHorizontal;
    meter.SetLevel(0.5, 0.0);
    EXPECT_EQ(meter.SetLevel(step.level, 0.0), S_OK);
    const LControl &overlay = *meter.GetChild(L"activeOverlay");
    const std::string label = std::string(step.vertical ? "vertical " : "horizontal ") +
                              std::to_string(step.level);
    EXPECT_EQ(meter.GetValue(), step.value) << label;
    EXPECT_EQ(overlay.IsShown(false), step.shown) << label;
    if (!step.shown) continue;
    EXPECT_EQ(step.vertical ? overlay.GetRect().height : overlay.GetRect().width, step.length)
        << label;
    EXPECT_EQ(overlay.GetPosition().x, 0) << label;
    EXPECT_EQ(overlay.GetPosition().y, 0) << label;
  }
}

TEST_F(LevelMeterTest, ThePeakMarkerTravelsBetweenItsEnds) {
  // "peakLo" sits at y 190 and "peakHi" at y 10: the marker's offset is the share of -180.
  const RCPtr<LControl> &marker = mVertical->GetChild(L"peakLo");
  ASSERT_EQ(marker->GetPosition().y, 190);
  const struct {
    double peak;
    bool shown;
    double offset;
  } cases[] = {
      {0.5, true, -90}, {0.0, false, 0}, {1.0, true, -180}, {0.25, true, -45}, {3.0, true, -180},
  };
  for (const auto &step : cases) {
    mVertical->SetLevel(0.1, step.peak);
    EXPECT_EQ(marker->IsShown(false), step.shown) << step.peak;
    if (!step.shown) continue;
    EXPECT_EQ(PeakOffset(*marker), step.offset) << step.peak;
    EXPECT_EQ(marker->GetPosition().y, 190 + step.offset) << step.peak;
  }
  // A level set as the control's value alone has no peak.
  mVertical->SetValue(0.75);
  EXPECT_FALSE(marker->IsShown(false));
  EXPECT_EQ(mVertical->GetChild(L"activeOverlay")->GetRect().height, 50);
}

TEST_F(LevelMeterTest, TheClipLightGoesOnForANewCountAndOffForARepeat) {
  const RCPtr<LNotificationLog> log(new LNotificationLog());
  log->Listen(mVertical, kNidClipLightUnlatched);
  const struct {
    bool latched;
    int32_t counts[3];
    bool lit[3];
  } cases[] = {
      {false, {0, 1, 1}, {false, true, false}},
      {true, {0, 1, 1}, {false, true, true}},
      {false, {4, 5, 6}, {false, true, true}},
  };
  for (const auto &step : cases) {
    EXPECT_EQ(mVertical->SetClipLatch(step.latched), S_OK);
    EXPECT_FALSE(mVertical->IsClipLit());
    // Each sequence starts from its first count.
    mVertical->SetClipCount(step.counts[0]);
    for (int i = 0; i < 3; ++i) {
      mVertical->SetLevelAndClip(0.5, 0.0, step.counts[i]);
      EXPECT_EQ(mVertical->IsClipLit(), step.lit[i]) << step.latched << " report " << i;
      EXPECT_EQ(mVertical->GetClipCount(), step.counts[i]);
    }
  }
  EXPECT_TRUE(log->mNames.empty());

  // A new count without a report only changes what the next report is compared with.
  mVertical->SetClipCount(9);
  EXPECT_TRUE(mVertical->IsClipLit());
  mVertical->SetLevelAndClip(0.5, 0.0, 9);
  EXPECT_FALSE(mVertical->IsClipLit());
  // SetLevel repeats the count, and SetValue too.
  mVertical->SetLevelAndClip(0.5, 0.0, 10);
  mVertical->SetLevel(0.5, 0.0);
  EXPECT_FALSE(mVertical->IsClipLit());
  mVertical->SetLevelAndClip(0.5, 0.0, 11);
  mVertical->SetValue(0.2);
  EXPECT_FALSE(mVertical->IsClipLit());
}

TEST_F(LevelMeterTest, ALatchedClipLightStaysOnUntilClicked) {
  const RCPtr<LNotificationLog> log(new LNotificationLog());
  log->Listen(mVertical, kNidClipLightUnlatched);
  const RCPtr<LControl> &light = mVertical->GetChild(L"clipButton");
  const PointT<int32_t> onLight = CentreOf(*light);

  // Unlatched, a click does nothing to the light.
  mVertical->SetLevelAndClip(0.5, 0.0, 1);
  MoveTo(onLight);
  Click(onLight);
  EXPECT_TRUE(mVertical->IsClipLit());
  EXPECT_TRUE(log->mNames.empty());

  ASSERT_EQ(mVertical->SetClipLatch(true), S_OK);
  mVertical->SetLevelAndClip(0.5, 0.0, 2);
  mVertical->SetLevel(0.4, 0.0);
  mVertical->SetValue(0.3);
  EXPECT_TRUE(mVertical->IsClipLit());
  Click(onLight);
  EXPECT_FALSE(mVertical->IsClipLit());
  EXPECT_EQ(log->mNames, std::vector<std::string>{"vMeter NID_CLIPLIGHT_UNLATCHED"});
  // An unlit light clicked again sends nothing.
  Click(onLight);
  EXPECT_EQ(log->mNames.size(), 1u);

  // Latch off: the light is switched off and clicks no longer reach the meter.
  mVertical->SetLevelAndClip(0.5, 0.0, 3);
  ASSERT_EQ(mVertical->SetClipLatch(false), S_OK);
  EXPECT_FALSE(mVertical->IsClipLit());
  EXPECT_FALSE(mVertical->IsClipLatched());
  mVertical->SetLevelAndClip(0.5, 0.0, 4);
  Click(onLight);
  EXPECT_TRUE(mVertical->IsClipLit());
  EXPECT_EQ(log->mNames.size(), 1u);
}

TEST_F(LevelMeterTest, AMeterSkipsThePartsItDoesNotHave) {
  // "bareMeter" has a marker without "peakHi", no overlay and no clip light.
  const RCPtr<LLevelMeter> bare = Meter(L"bareMeter");
  ASSERT_FALSE(bare.IsNull());
  const RCPtr<LControl> &marker = bare->GetChild(L"peakLo");
  for (const double peak : {0.0, 0.5, 1.0}) {
    EXPECT_EQ(bare->SetLevelAndClip(0.5, peak, 3), S_OK);
    EXPECT_FALSE(marker->IsShown(false)) << peak;
  }
  EXPECT_EQ(bare->GetValue(), 0.5);
  EXPECT_EQ(bare->GetClipCount(), 3);
  EXPECT_FALSE(bare->IsClipLit());
  EXPECT_EQ(bare->SetClipLatch(true), E_FAIL);
  EXPECT_FALSE(bare->IsClipLatched());
}

}  // namespace
}  // namespace ZR::Testing
