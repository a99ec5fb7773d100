// The knob from fixtures/knob: its create params and defaults, the radial and the linear
// gestures (fine mode with Ctrl held, diagonal moves, a value set during a drag), keys and the
// wheel, the frame shown for a value, the focus and disabled strips, and knobs without frames or
// with a full range too small to divide by.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "ZRFramework/Controls/Knob.h"
#include "ZRFramework/ObjectBase/Holder.h"
#include "tests/zr_controls/ControlsTestSupport.h"

namespace ZR::Testing {
namespace {

constexpr uint32_t kKnobCtrlKey = 0x11;
constexpr uint32_t kKnobLeftKey = 0x25;
constexpr uint32_t kKnobUpKey = 0x26;
constexpr uint32_t kKnobRightKey = 0x27;
constexpr uint32_t kKnobDownKey = 0x28;

class KnobTest : public ControlsTest {
 protected:
  void SetUp() override {
    ControlsTest::SetUp();
    LoadFixture("knob");
    mRoot = OpenRoot(L"knobWindow");
    ASSERT_FALSE(mRoot.IsNull());
  }

  RCPtr<LKnob> Knob(const wchar_t *name) {
    RCPtr<LKnob> knob(dynamic_cast<LKnob *>(mRoot->GetChild(name).Get()));
    EXPECT_FALSE(knob.IsNull()) << Narrow(name);
    return knob;
  }
  RCPtr<LNotificationLog> Listen(const RCPtr<LKnob> &knob) {
    const RCPtr<LNotificationLog> log(new LNotificationLog());
    for (const wchar_t *name : {kNidValueChange, LKnob::kNidValueChangeCapture,
                                LKnob::kNidValueChangeKeyDown, LKnob::kNidValueChangeKeyUp}) {
      log->Listen(knob, name);
    }
    return log;
  }
  // A drag with the left button from the point through the moves (offsets from the point),
  // released at the last one.
  void Drag(PointT<int32_t> from, const std::vector<PointT<int32_t>> &moves) {
    MoveTo(from);
    Press(from);
    PointT<int32_t> at = from;
    for (const PointT<int32_t> &move : moves) {
      at = {from.x + move.x, from.y + move.y};
      MoveTo(at);
    }
    Release(at);
  }
  // The point at an offset from the knob's centre, in window coordinates.
  static PointT<int32_t> FromCentre(const LKnob &knob, int32_t dx, int32_t dy) {
    const PointT<double> origin = knob.GetRootPosition();
    return {static_cast<int32_t>(origin.x) + knob.GetCentre().x + dx,
            static_cast<int32_t>(origin.y) + knob.GetCentre().y + dy};
  }
  void ReleaseKey(uint32_t virtualKey) { Window().DispatchKey(KeyCode(virtualKey, false, 1, 0)); }

  RCPtr<LControl> mRoot;
};

using Names = std::vector<std::string>;

TEST_F(KnobTest, TheFixturePassesTheDescriptorLint) {
  for (const DescriptorLint::Finding &finding : LintControlsFixture("knob")) {
    ADD_FAILURE() << finding.rule << " " << finding.pointer << ": " << finding.message;
  }
}

TEST_F(KnobTest, CreateParamsAndLooksSetTheGestures) {
  const struct {
    const wchar_t *knob;
    bool radial;
    double start;
    double end;
    int32_t fullRange;
    double fine;
    uint32_t frames;
  } cases[] = {
      {L"linear", false, 0, 0, 128, 0.25, 64},
      {L"threeFrames", false, 0, 0, 129, 0.25, 3},  // 43 pixels a frame
      {L"radial", true, 225, 135, 0, 0.25, 64},
      {L"radialNegative", true, 270, 90, 0, 0.25, 64},
      {L"halfFine", false, 0, 0, 128, 0.5, 64},
      {L"strips", false, 0, 0, 128, 0.25, 4},
      {L"frameless", false, 0, 0, 128, 0.25, 0},
      {L"tinyRange", false, 0, 0, 1, 0.25, 64},
      // An angle beyond the numbers is no angle: only the end makes the gesture radial.
      {L"hugeAngle", true, 0, 90, 0, 0.25, 64},
  };
  for (const auto &c : cases) {
    const RCPtr<LKnob> knob = Knob(c.knob);
    EXPECT_EQ(knob->IsRadial(), c.radial) << Narrow(c.knob);
    EXPECT_DOUBLE_EQ(knob->GetRadialStartAngle(), c.start) << Narrow(c.knob);
    EXPECT_DOUBLE_EQ(knob->GetRadialEndAngle(), c.end) << Narrow(c.knob);
    EXPECT_EQ(knob->GetLinearFullRange(), c.fullRange) << Narrow(c.knob);
    EXPECT_DOUBLE_EQ(knob->GetFineAdjustMultiplier(), c.fine) << Narrow(c.knob);
    EXPECT_EQ(knob->GetFrameCount(), c.frames) << Narrow(c.knob);
    EXPECT_DOUBLE_EQ(knob->GetMaximum(), 127.0) << Narrow(c.knob);
  }
  const RCPtr<LKnob> strips = Knob(L"strips");
  EXPECT_EQ(strips->GetFocusLookIndex(), 5);
  EXPECT_EQ(strips->GetDisabledLookIndex(), 6);
  EXPECT_EQ(Knob(L"linear")->GetFocusLookIndex(), -1);
  EXPECT_EQ(Knob(L"linear")->GetCentre(), (PointT<int32_t>{20, 20}));
}

TEST_F(KnobTest, TheRadialGestureFollowsThePointerAroundTheArc) {
  const struct {
    const wchar_t *knob;
    int32_t dx;
    int32_t dy;
    double value;
  } cases[] = {
      {L"radial", 0, -15, 0.5},     // straight above: the middle of the arc
      {L"radial", 0, 15, 1.0},      // straight below: the middle of the dead zone, the end wins
      {L"radial", -1, 15, 0.0},     // just left of it: nearer the start
      {L"radial", 1, 15, 1.0},      // just right of it: nearer the end
      {L"radial", -15, 0, 0.5 - 90.0 / 270},
      {L"radialNegative", -15, -15, 0.25},  // -90 is 270: a half circle through the top
      {L"radialNegative", 15, 0, 1.0},
  };
  for (const auto &c : cases) {
    const RCPtr<LKnob> knob = Knob(c.knob);
    knob->SetValue(0.3);
    // A press on the centre itself has no angle and changes nothing.
    Drag(FromCentre(*knob, 0, 0), {{c.dx, c.dy}});
    EXPECT_NEAR(knob->GetValue(), c.value, 1e-12) << Narrow(c.knob) << " " << c.dx << "," << c.dy;
  }
  const RCPtr<LKnob> knob = Knob(L"radial");
  knob->SetValue(0.3);
  MoveTo(FromCentre(*knob, 0, 0));
  Press(FromCentre(*knob, 0, 0));
  Release(FromCentre(*knob, 0, 0));
  EXPECT_DOUBLE_EQ(knob->GetValue(), 0.3);
}

TEST_F(KnobTest, TheLinearGestureSweepsTheRangeOverTheFullRangeOfPixels) {
  const struct {
    const wchar_t *knob;
    bool ctrl;
    std::vector<PointT<int32_t>> moves;
    double value;
  } cases[] = {
      {L"linear", false, {{127, 0}}, 1.0},
      {L"linear", false, {{0, -127}}, 1.0},  // up increases too
      {L"linear", false, {{127, 127}}, 0.0},
      {L"linear", true, {{127, 0}}, 128.0 / 511},  // a quarter, in steps of 1/511
      {L"halfFine", true, {{127, 0}}, 128.0 / 255},
      {L"threeFrames", false, {{64, 0}}, 64.0 / 128},
      // A downward wobble in a mostly rightward drag does not take the value back.
      {L"linear", false, {{40, 0}, {45, 10}}, 45.0 / 127},
  };
  for (const auto &c : cases) {
    const RCPtr<LKnob> knob = Knob(c.knob);
    knob->SetValue(0.0);
    mServices.mKeysDown[kKnobCtrlKey] = c.ctrl;
    Drag(CentreOf(*knob), c.moves);
    EXPECT_NEAR(knob->GetValue(), c.value, 1e-12) << Narrow(c.knob) << (c.ctrl ? " ctrl" : "");
  }
}

TEST_F(KnobTest, AFullRangeBelowTwoPixelsNeverDividesByZero) {
  const RCPtr<LKnob> knob = Knob(L"tinyRange");
  knob->SetValue(0.0);
  // x and y move alike: no travel at all, over a range of one pixel.
  Drag(CentreOf(*knob), {{1, 1}, {2, 2}});
  EXPECT_TRUE(std::isfinite(knob->GetValue()));
  EXPECT_DOUBLE_EQ(knob->GetValue(), 0.0);
  // A range below two counts as two: each pixel is the whole range.
  Drag(CentreOf(*knob), {{1, 0}});
  EXPECT_DOUBLE_EQ(knob->GetValue(), 1.0);
}

TEST_F(KnobTest, ADragReportsItsCaptureAndAppliesAValueSetMeanwhileAtItsEnd) {
  const RCPtr<LKnob> knob = Knob(L"linear");
  const RCPtr<LNotificationLog> log = Listen(knob);
  const PointT<int32_t> centre = CentreOf(*knob);
  MoveTo(centre);
  Press(centre);
  MoveTo({centre.x + 10, centre.y});
  const double dragged = knob->GetValue();
  EXPECT_DOUBLE_EQ(dragged, 10.0 / 127);
  EXPECT_DOUBLE_EQ(knob->SetValue(0.75), dragged);
  EXPECT_DOUBLE_EQ(knob->GetValue(), dragged);
  Release({centre.x + 10, centre.y});
  EXPECT_DOUBLE_EQ(knob->GetValue(), 0.75);
  ASSERT_EQ(log->mNames, (Names{"linear NID_VALUE_CHANGE_CAPTURE", "linear NID_VALUE_CHANGE",
                                "linear NID_VALUE_CHANGE", "linear NID_VALUE_CHANGE_CAPTURE"}));
  const auto *start = dynamic_cast<const LHolder<bool> *>(log->mPayloads[0].Get());
  const auto *end = dynamic_cast<const LHolder<bool> *>(log->mPayloads[3].Get());
  ASSERT_NE(start, nullptr);
  ASSERT_NE(end, nullptr);
  EXPECT_TRUE(*start->GetValuePtr());
  EXPECT_FALSE(*end->GetValuePtr());
}

TEST_F(KnobTest, ArrowKeysStepOneUnitAndReportTheKeyGesture) {
  const RCPtr<LKnob> knob = Knob(L"linear");
  knob->SetValue(knob->RangeToNormalized(10));
  knob->SetFocus(true);
  const RCPtr<LNotificationLog> log = Listen(knob);
  PressKey(kKnobRightKey);
  PressKey(kKnobUpKey);
  EXPECT_DOUBLE_EQ(knob->NormalizedToRange(knob->GetValue()), 12.0);
  ReleaseKey(kKnobUpKey);
  PressKey(kKnobDownKey);
  PressKey(kKnobLeftKey);
  EXPECT_DOUBLE_EQ(knob->NormalizedToRange(knob->GetValue()), 10.0);
  // With a modifier the arrows are someone else's.
  PressKey(kKnobRightKey, kModifierShift);
  EXPECT_DOUBLE_EQ(knob->NormalizedToRange(knob->GetValue()), 10.0);
  // The focus goes in the middle of a gesture: it ends without a key.
  Knob(L"threeFrames")->SetFocus(true);
  EXPECT_EQ(log->Count("linear NID_VALUE_CHANGE_KEY_DOWN"), 2);
  EXPECT_EQ(log->Count("linear NID_VALUE_CHANGE_KEY_UP"), 2);
  EXPECT_EQ(log->Count("linear NID_VALUE_CHANGE"), 4);
  ASSERT_FALSE(log->mNames.empty());
  EXPECT_EQ(log->mNames.back(), "linear NID_VALUE_CHANGE_KEY_UP");
  EXPECT_TRUE(log->mPayloads.back().IsNull());
  EXPECT_EQ(log->mNames.front(), "linear NID_VALUE_CHANGE_KEY_DOWN");
  EXPECT_NE(dynamic_cast<const LKeyParam *>(log->mPayloads.front().Get()), nullptr);
}

TEST_F(KnobTest, TheWheelStepsOneUnitEitherWay) {
  const RCPtr<LKnob> knob = Knob(L"linear");
  knob->SetValue(knob->RangeToNormalized(10));
  const PointT<int32_t> centre = CentreOf(*knob);
  MoveTo(centre);
  const struct {
    int32_t direction;
    double user;
  } steps[] = {{kWheelUp, 11}, {kWheelUp, 12}, {kWheelDown, 11}, {kWheelRight, 12},
               {kWheelLeft, 11}};
  for (const auto &step : steps) {
    Window().OnMouseWheel(centre, 0, step.direction);
    EXPECT_DOUBLE_EQ(knob->NormalizedToRange(knob->GetValue()), step.user) << step.direction;
  }
}

TEST_F(KnobTest, TheValuePicksTheFrameRoundedAwayFromZero) {
  const struct {
    const wchar_t *knob;
    double value;
    int32_t frame;
  } cases[] = {
      {L"linear", 0.5, 32}, {L"linear", 0.0, 0},    {L"linear", 1.0, 63},
      {L"threeFrames", 0.25, 1}, {L"threeFrames", 0.24, 0},
  };
  for (const auto &c : cases) {
    const RCPtr<LKnob> knob = Knob(c.knob);
    knob->SetValue(c.value);
    EXPECT_EQ(knob->GetActiveLookIndex(), c.frame) << Narrow(c.knob) << " " << c.value;
  }
  // Without frames there is nothing to pick, and nothing breaks.
  const RCPtr<LKnob> frameless = Knob(L"frameless");
  frameless->SetValue(0.6);
  EXPECT_DOUBLE_EQ(frameless->GetValue(), 0.6);
  EXPECT_EQ(frameless->GetActiveLookIndex(), -1);
}

TEST_F(KnobTest, TheFocusAndDisabledLooksLendTheirImageToEveryFrame) {
  const RCPtr<LKnob> knob = Knob(L"strips");
  const auto overlays = [&knob]() {
    int32_t count = 0;
    for (int32_t i = 0; i < static_cast<int32_t>(knob->GetFrameCount()); ++i) {
      count += knob->GetLook(i)->GetOverlayPart().IsNull() ? 0 : 1;
    }
    return count;
  };
  EXPECT_EQ(overlays(), 0);
  knob->SetFocus(true);
  EXPECT_EQ(overlays(), 4);
  Knob(L"linear")->SetFocus(true);
  EXPECT_EQ(overlays(), 0);
  knob->SetEnabled(false);
  EXPECT_EQ(overlays(), 4);
  knob->SetEnabled(true);
  EXPECT_EQ(overlays(), 0);
}

}  // namespace
}  // namespace ZR::Testing
