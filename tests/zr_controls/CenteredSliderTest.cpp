// The centred sliders from fixtures/centeredSlider: "horizontal" (from (0, 0) to (100, 0), a
// 20 x 10 thumb), "vertical" (from (0, 100) up to (0, 0), a 10 x 20 thumb) and "slanted" (to
// (100, 100)), each with 20-pixel bounds holding a "fill": "lowRangeBounds" ends at its position
// (anchor 1), "highRangeBounds" starts there; "noBounds" has none.
#include <gtest/gtest.h>

#include <string>

#include "ZRFramework/Controls/Button.h"
#include "ZRFramework/Controls/CenteredSlider.h"
#include "tests/zr_controls/ControlsTestSupport.h"

namespace ZR::Testing {
namespace {

class CenteredSliderTest : public ControlsTest {
 protected:
  void SetUp() override {
    ControlsTest::SetUp();
    LoadFixture("centeredSlider");
    mRoot = OpenRoot(L"centeredWindow", {400, 300});
    ASSERT_FALSE(mRoot.IsNull());
  }

  RCPtr<LCenteredSlider> Slider(const wchar_t *name) {
    RCPtr<LCenteredSlider> slider(dynamic_cast<LCenteredSlider *>(mRoot->GetChild(name).Get()));
    EXPECT_FALSE(slider.IsNull()) << Narrow(name);
    return slider;
  }
  // The designed position of a bound on one axis (the thumb's centre it was given).
  static double BoundAt(const RCPtr<LControl> &bound, int32_t axis) {
    AnchoredPosition position;
    SizePlacement size;
    EXPECT_GE(bound->GetPositionPlacement(axis, position, size), 0);
    return position.placement.absoluteOffset;
  }
  // A point of the slider's content in window coordinates.
  static PointT<int32_t> At(const LControl &slider, int32_t x, int32_t y) {
    const PointT<double> origin = slider.GetRootPosition();
    return {static_cast<int32_t>(origin.x) + x, static_cast<int32_t>(origin.y) + y};
  }
  void Layout() { Window().ProcessLayoutQueue(INT32_MAX); }

  RCPtr<LControl> mRoot;
};

TEST_F(CenteredSliderTest, TheFixturePassesTheDescriptorLint) {
  for (const DescriptorLint::Finding &finding : LintControlsFixture("centeredSlider")) {
    ADD_FAILURE() << finding.rule << " " << finding.pointer << ": " << finding.message;
  }
}

TEST_F(CenteredSliderTest, BothBoundsSitAtTheThumbsCentreOnTheTracksAxis) {
  const struct {
    const wchar_t *slider;
    double value;
    int32_t axis;
    double centre;
  } cases[] = {
      {L"horizontal", 0.0, 0, 10},  // made at value 0
      {L"horizontal", 0.5, 0, 60},  // the 20-pixel thumb at 50
      {L"horizontal", 1.0, 0, 110},
      {L"vertical", 0.5, 1, 60},    // the 20-pixel thumb at y 50
      {L"vertical", 0.25, 1, 85},   // at y 75
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(Narrow(c.slider) + " at " + std::to_string(c.value));
    const RCPtr<LCenteredSlider> slider = Slider(c.slider);
    slider->SetValue(c.value);
    Layout();
    EXPECT_EQ(BoundAt(slider->GetLowRangeBounds(), c.axis), c.centre);
    EXPECT_EQ(BoundAt(slider->GetHighRangeBounds(), c.axis), c.centre);
    // The low bound ends there, the high one begins there.
    const double low = c.axis == 0 ? slider->GetLowRangeBounds()->GetRect().x
                                   : slider->GetLowRangeBounds()->GetRect().y;
    const double high = c.axis == 0 ? slider->GetHighRangeBounds()->GetRect().x
                                    : slider->GetHighRangeBounds()->GetRect().y;
    EXPECT_EQ(low, c.centre - 20);
    EXPECT_EQ(high, c.centre);
  }
}

TEST_F(CenteredSliderTest, TheBoundsFollowADraggedThumbAndKeys) {
  const RCPtr<LCenteredSlider> slider = Slider(L"horizontal");
  const PointT<int32_t> grab = At(*slider, 5, 5);  // inside the thumb at 0
  MoveTo(grab);
  Press(grab);
  MoveTo(At(*slider, 35, 5));
  EXPECT_DOUBLE_EQ(slider->GetValue(), 0.3);
  EXPECT_EQ(BoundAt(slider->GetLowRangeBounds(), 0), 40);
  EXPECT_EQ(BoundAt(slider->GetHighRangeBounds(), 0), 40);
  Release(At(*slider, 35, 5));
  EXPECT_EQ(BoundAt(slider->GetHighRangeBounds(), 0), 40);

  // The focus is on the thumb after the drag: the arrow keys step the value by one unit of 127.
  slider->SetValue(0.5);
  PressKey(0x27);
  EXPECT_DOUBLE_EQ(slider->GetValue(), 64.5 / 127.0);
  EXPECT_EQ(BoundAt(slider->GetLowRangeBounds(), 0), 61);
}

TEST_F(CenteredSliderTest, APressOnABoundOrItsFillPressesTheSliderBeneath) {
  const RCPtr<LCenteredSlider> slider = Slider(L"horizontal");
  slider->SetValue(0.5);  // thumb 50 to 70, low bound 40 to 60, high bound 60 to 80
  Layout();
  const RCPtr<LControl> low = slider->GetLowRangeBounds();
  EXPECT_TRUE(low->IsHitTestExcluded());
  EXPECT_TRUE(low->GetChild(L"fill")->IsHitTestExcluded());
  EXPECT_TRUE(slider->GetHighRangeBounds()->GetChild(L"fill")->IsHitTestExcluded());

  const PointT<int32_t> onLowBound = At(*slider, 45, 15);  // beside the thumb
  MoveTo(onLowBound);
  Press(onLowBound);
  EXPECT_TRUE(slider->IsTrackPressActive());
  EXPECT_FALSE(slider->IsDragging());
  Release(onLowBound);
  // The release steps the value towards the pointer by one track step.
  EXPECT_DOUBLE_EQ(slider->GetValue(), 0.4);
  Layout();

  // Over the thumb (now 40 to 60), the high bound (50 to 70) lets the thumb take the press.
  const PointT<int32_t> onThumb = At(*slider, 55, 5);
  MoveTo(onThumb);
  Press(onThumb);
  MoveTo(At(*slider, 57, 5));
  EXPECT_TRUE(slider->IsDragging());
  EXPECT_DOUBLE_EQ(slider->GetValue(), 0.42);
  Release(At(*slider, 57, 5));
}

TEST_F(CenteredSliderTest, SlantedTracksAndMissingBoundsLeaveEverythingInPlace) {
  const RCPtr<LCenteredSlider> slanted = Slider(L"slanted");
  EXPECT_EQ(slanted->SetValue(0.5), 0.5);
  EXPECT_EQ(BoundAt(slanted->GetLowRangeBounds(), 0), 0);
  EXPECT_EQ(BoundAt(slanted->GetLowRangeBounds(), 1), 0);

  const RCPtr<LCenteredSlider> bare = Slider(L"noBounds");
  EXPECT_TRUE(bare->GetLowRangeBounds().IsNull());
  EXPECT_EQ(bare->SetValue(0.5), 0.5);
  EXPECT_EQ(bare->GetThumb()->GetPosition().x, 50);
}

TEST_F(CenteredSliderTest, ACentredSliderWithoutItsThumbCannotBeMade) {
  DescriptorSpec spec(L"thumbless");
  spec.createFunction = reinterpret_cast<uintptr_t>(&LControl::Create<LCenteredSlider>);
  try {
    CreateControl<LCenteredSlider>(MakeDescriptor(spec), mRoot);
    ADD_FAILURE() << "a centred slider without a thumb was made";
  } catch (const std::runtime_error &error) {
    EXPECT_STREQ(error.what(),
                 "Runtime Error : Null Pointer : Thumb Child was not created. : "
                 "ZR::LCenteredSlider::SetBoundsPosFromThumbPos : "
                 "ZRFramework/Controls/CenteredSlider.cpp : Line 67");
  }
}

}  // namespace
}  // namespace ZR::Testing
