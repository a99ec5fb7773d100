// The sliders from fixtures/slider: "vertical" (from (0, 100) up to (0, 0), a 20 x 10 thumb),
// "horizontal" (from (0, 0) to (100, 0)) and "slanted" (to (100, 100)) with 10 x 10 thumbs;
// "bare" without markers, "labelThumb" whose markers are labels and "flat" whose markers lie
// at one place; "button" takes the focus away.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ZRFramework/ControlBase/ControlNotificationNames.h"
#include "ZRFramework/ControlBase/ControlParams.h"
#include "ZRFramework/Controls/Button.h"
#include "ZRFramework/Controls/Slider.h"
#include "ZRFramework/ObjectBase/Holder.h"
#include "ZRFramework/System/KeyCode.h"
#include "ZRFramework/System/RootWindowInterface.h"
#include "tests/zr_controls/ControlsTestSupport.h"

namespace ZR::Testing {
namespace {

constexpr uint32_t kSliderKeyLeft = 0x25;
constexpr uint32_t kSliderKeyRight = 0x27;
constexpr double kUnit = 1.0 / 127.0;

class SliderTest : public ControlsTest {
 protected:
  void SetUp() override {
    ControlsTest::SetUp();
    LoadFixture("slider");
    mRoot = OpenRoot(L"sliderWindow", {400, 300});
    ASSERT_FALSE(mRoot.IsNull());
  }

  RCPtr<LSlider> Slider(const wchar_t *name) {
    RCPtr<LSlider> slider(dynamic_cast<LSlider *>(mRoot->GetChild(name).Get()));
    EXPECT_FALSE(slider.IsNull()) << Narrow(name);
    return slider;
  }
  void Listen(const RCPtr<LSlider> &slider) {
    for (const wchar_t *name : {kNidValueChange, kNidValueChangeCapture, kNidValueChangeKeyDown,
                                kNidValueChangeKeyUp}) {
      mLog->Listen(RCPtr<LControl>(slider.Get()), name);
    }
  }
  // A window point in the slider's content coordinates (the fixture's looks have no insets).
  static PointT<int32_t> At(const LControl &slider, int32_t x, int32_t y) {
    const PointT<double> origin = slider.GetRootPosition();
    return {static_cast<int32_t>(origin.x) + x, static_cast<int32_t>(origin.y) + y};
  }
  static PointT<double> ThumbAt(const LSlider &slider) {
    return slider.GetThumb()->GetPosition();
  }
  void KeyUp(uint32_t virtualKey) { Window().DispatchKey(KeyCode(virtualKey, false, 1, 0)); }
  void KeyRepeat(uint32_t virtualKey) { Window().DispatchKey(KeyCode(virtualKey, true, 1, 0)); }
  static bool CaptureFlag(const ConstRCPtr<LRefCountedObject> &payload) {
    const LHolder<bool> *holder = dynamic_cast<const LHolder<bool> *>(payload.Get());
    EXPECT_NE(holder, nullptr);
    return holder != nullptr && *holder->GetValuePtr();
  }

  RCPtr<LControl> mRoot;
  const RCPtr<LNotificationLog> mLog{new LNotificationLog()};
};

TEST_F(SliderTest, TheFixturePassesTheDescriptorLint) {
  for (const DescriptorLint::Finding &finding : LintControlsFixture("slider")) {
    ADD_FAILURE() << finding.rule << " " << finding.pointer << ": " << finding.message;
  }
}

TEST_F(SliderTest, TheThumbIsACopyOfThumbStartPlacedByTheValue) {
  const RCPtr<LSlider> slider = Slider(L"vertical");
  ASSERT_FALSE(slider->GetThumb().IsNull());
  EXPECT_EQ(Narrow(slider->GetThumb()->GetName()), "thumb");
  EXPECT_EQ(slider->GetThumb()->GetSize(), (SizeT<double>{20, 10}));
  EXPECT_TRUE(slider->GetThumb()->IsShown(true));
  EXPECT_FALSE(slider->GetChild(L"thumbStart")->IsShown(false));
  EXPECT_FALSE(slider->GetChild(L"thumbEnd")->IsShown(false));
  EXPECT_EQ(slider->GetAnchorOffset(), (PointT<int32_t>{10, 5}));
  EXPECT_EQ(ThumbAt(*slider), (PointT<double>{0, 100}));
  Listen(slider);
  EXPECT_EQ(slider->SetValue(0.5), 0.5);
  EXPECT_EQ(ThumbAt(*slider), (PointT<double>{0, 50}));
  ASSERT_EQ(mLog->mNames, (std::vector<std::string>{"vertical NID_VALUE_CHANGE"}));
  const LValueParam *value = dynamic_cast<const LValueParam *>(mLog->mPayloads[0].Get());
  ASSERT_NE(value, nullptr);
  EXPECT_EQ(value->GetUserValue(), 63.5);  // the range is 0 to 127
  EXPECT_EQ(slider->SetValue(2.0), 1.0);
  EXPECT_EQ(ThumbAt(*slider), (PointT<double>{0, 0}));
}

TEST_F(SliderTest, ADraggedThumbStaysOnTheTrack) {
  const struct {
    const wchar_t *slider;
    PointT<int32_t> to;  // the pointer, in the slider's content coordinates
    PointT<double> thumb;
    double value;
  } cases[] = {
      {L"vertical", {0, 25}, {0, 25}, 0.75},
      {L"vertical", {30, -40}, {0, 0}, 1.0},  // beside the slider and past the end
      {L"horizontal", {40, 30}, {40, 0}, 0.4},
      {L"slanted", {100, 0}, {50, 50}, 0.5},  // the foot of the perpendicular
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(Narrow(c.slider) + " to " + std::to_string(c.to.x) + "," + std::to_string(c.to.y));
    const RCPtr<LSlider> slider = Slider(c.slider);
    slider->SetValue(0.0);
    // Grabbed at its top left corner: the thumb's corner follows the pointer.
    const PointT<double> start = ThumbAt(*slider);
    const PointT<int32_t> grab = At(*slider, static_cast<int32_t>(start.x),
                                    static_cast<int32_t>(start.y));
    MoveTo(grab);
    Press(grab);
    const PointT<int32_t> to = At(*slider, c.to.x, c.to.y);
    MoveTo(to);
    EXPECT_TRUE(slider->IsDragging());
    EXPECT_EQ(ThumbAt(*slider), c.thumb);
    EXPECT_DOUBLE_EQ(slider->GetValue(), c.value);
    Release(to);
    EXPECT_FALSE(slider->IsDragging());
    EXPECT_EQ(ThumbAt(*slider), c.thumb) << "the thumb moved at the release";
  }
}

TEST_F(SliderTest, AHostValueDuringADragIsAppliedWhenTheDragEnds) {
  const RCPtr<LSlider> slider = Slider(L"vertical");
  Listen(slider);
  const PointT<int32_t> grab = At(*slider, 0, 100);
  MoveTo(grab);
  Press(grab);
  MoveTo(At(*slider, 0, 25));
  EXPECT_EQ(slider->SetValue(0.2), 0.75);
  EXPECT_EQ(slider->GetPendingValue(), 0.2);
  Release(At(*slider, 0, 25));
  EXPECT_EQ(slider->GetValue(), 0.2);
  EXPECT_EQ(ThumbAt(*slider), (PointT<double>{0, 80}));
  ASSERT_EQ(mLog->mNames, (std::vector<std::string>{
                             "vertical NID_VALUE_CHANGE_CAPTURE", "vertical NID_VALUE_CHANGE",
                             "vertical NID_VALUE_CHANGE", "vertical NID_VALUE_CHANGE_CAPTURE"}));
  EXPECT_TRUE(CaptureFlag(mLog->mPayloads[0]));
  EXPECT_FALSE(CaptureFlag(mLog->mPayloads[3]));
}

TEST_F(SliderTest, HoldingTheTrackStepsTowardsThePointerAndNeverPastIt) {
  const RCPtr<LSlider> slider = Slider(L"horizontal");
  // The thumb is 10 wide, so a press at x 40 asks for the thumb at 35: the value 0.35.
  const PointT<int32_t> press = At(*slider, 40, 5);
  MoveTo(press);
  Press(press);
  EXPECT_TRUE(slider->IsTrackPressActive());
  const double stepped[] = {0.0, 0.0, 0.1, 0.2};  // every 100 ms: the first step after 300 ms
  for (double expected : stepped) {
    Idle(100);
    EXPECT_DOUBLE_EQ(slider->GetValue(), expected);
  }
  // The release adds one step at the release point.
  Release(press);
  EXPECT_FALSE(slider->IsTrackPressActive());
  EXPECT_DOUBLE_EQ(slider->GetValue(), 0.3);
  Idle(300);
  EXPECT_DOUBLE_EQ(slider->GetValue(), 0.3);

  const PointT<int32_t> further = At(*slider, 60, 5);
  MoveTo(further);
  Press(further);
  for (double expected : {0.3, 0.3, 0.4, 0.5, 0.55, 0.55}) {
    Idle(100);
    EXPECT_DOUBLE_EQ(slider->GetValue(), expected);
  }
  Release(further);
  EXPECT_DOUBLE_EQ(slider->GetValue(), 0.55);
  EXPECT_EQ(slider->GetIdleRequestCount(), 0);
}

TEST_F(SliderTest, ArrowKeysStepOneUnitAndMarkTheGesture) {
  const RCPtr<LSlider> slider = Slider(L"horizontal");
  Listen(slider);
  slider->SetFocus(true);
  ASSERT_TRUE(slider->GetThumb()->HasFocus());
  EXPECT_EQ(slider->GetActiveLookIndex(), kSliderLookFocused);
  PressKey(kSliderKeyRight);
  EXPECT_DOUBLE_EQ(slider->GetValue(), kUnit);
  KeyRepeat(kSliderKeyRight);
  EXPECT_DOUBLE_EQ(slider->GetValue(), 2 * kUnit);
  KeyUp(kSliderKeyRight);
  EXPECT_EQ(mLog->Count("horizontal NID_VALUE_CHANGE_KEY_DOWN"), 1);
  EXPECT_EQ(mLog->Count("horizontal NID_VALUE_CHANGE_KEY_UP"), 1);
  EXPECT_FALSE(mLog->mPayloads.back().IsNull()) << "a released key comes with its parameter";
  PressKey(kSliderKeyRight, kModifierShift);
  EXPECT_DOUBLE_EQ(slider->GetValue(), 2 * kUnit) << "Shift+Right is the panel's";
  PressKey(kSliderKeyLeft);
  EXPECT_DOUBLE_EQ(slider->GetValue(), kUnit);
  EXPECT_EQ(mLog->Count("horizontal NID_VALUE_CHANGE_KEY_DOWN"), 2);
  // The focus goes while Left is held: the gesture ends without a key.
  mRoot->GetChild(L"button")->SetFocus(true);
  EXPECT_EQ(mLog->Count("horizontal NID_VALUE_CHANGE_KEY_UP"), 2);
  EXPECT_TRUE(mLog->mPayloads.back().IsNull());
  EXPECT_FALSE(slider->IsKeyHeld());
  EXPECT_EQ(slider->GetActiveLookIndex(), kSliderLookNormal);
  slider->SetEnabled(false);
  EXPECT_EQ(slider->GetActiveLookIndex(), kSliderLookDisabled);
}

TEST_F(SliderTest, TheWheelStepsOneUnit) {
  const RCPtr<LSlider> slider = Slider(L"horizontal");
  slider->SetValue(0.5);
  const PointT<int32_t> over = At(*slider, 80, 5);
  MoveTo(over);
  const struct {
    int32_t direction;
    double change;
  } turns[] = {{kWheelUp, kUnit}, {kWheelDown, -kUnit}, {kWheelRight, kUnit}, {kWheelLeft, -kUnit}};
  for (const auto &turn : turns) {
    SCOPED_TRACE(turn.direction);
    const double before = slider->GetValue();
    Window().OnMouseWheel(over, 0, turn.direction);
    EXPECT_NEAR(slider->GetValue(), before + turn.change, 1e-12);
  }
}

// A slider without markers, with markers that are no buttons, or with both markers at one place
// still takes host values, keys and the wheel; a track press leaves it as it is.
TEST_F(SliderTest, ASliderWithoutAUsableTrackStillTakesValuesKeysAndTheWheel) {
  for (const wchar_t *name : {L"bare", L"labelThumb", L"flat"}) {
    SCOPED_TRACE(Narrow(name));
    const RCPtr<LSlider> slider = Slider(name);
    EXPECT_EQ(slider->SetValue(0.5), 0.5);
    slider->SetFocus(true);
    PressKey(kSliderKeyRight);
    KeyUp(kSliderKeyRight);
    EXPECT_DOUBLE_EQ(slider->GetValue(), 0.5 + kUnit);
    const PointT<int32_t> over = At(*slider, 70, 5);
    MoveTo(over);
    Window().OnMouseWheel(over, 0, kWheelUp);
    EXPECT_DOUBLE_EQ(slider->GetValue(), 0.5 + 2 * kUnit);
    Press(over);
    Idle(400);
    Release(over);
    EXPECT_DOUBLE_EQ(slider->GetValue(), 0.5 + 2 * kUnit);
  }
  // Without a track length (or a track), a thumb position says nothing about the value.
  for (const wchar_t *name : {L"bare", L"flat"}) {
    EXPECT_DOUBLE_EQ(Slider(name)->GetValueFromThumbPos(30, 0), 0.5 + 2 * kUnit) << Narrow(name);
  }
  EXPECT_TRUE(Slider(L"labelThumb")->GetThumb().IsNull());
  EXPECT_TRUE(Slider(L"labelThumb")->GetChild(L"thumb").IsNull());
  EXPECT_FALSE(Slider(L"flat")->GetThumb().IsNull());
}

TEST_F(SliderTest, OnlyAThumbIsAttachedWithoutDescriptor) {
  RCPtr<LControl> gadget(new LButton(nullptr, L"gadget"));
  EXPECT_EQ(Slider(L"vertical")->AddChild(gadget, nullptr), E_FAIL);
  RCPtr<LControl> thumb(new LButton(nullptr, L"thumb"));
  EXPECT_EQ(Slider(L"bare")->AddChild(thumb, nullptr), E_FAIL) << "no thumbStart to copy";
}

}  // namespace
}  // namespace ZR::Testing
