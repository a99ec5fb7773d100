// The indicators painted by the cairo renderer: each fixture's window is painted into an image
// surface, written as a PNG file into the test's output folder and read back through the
// program's PNG decoder; the colours are checked at points computed from the value and the
// controls' rules.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "ZRFramework/Controls/Graph.h"
#include "ZRFramework/Controls/LevelMeter.h"
#include "ZRFramework/Controls/ProgressBar.h"
#include "ZRFramework/System/RootWindowInterface.h"
#include "tests/support/RenderContextPng.h"
#include "tests/zr_controls/ControlsTestSupport.h"
#include "tests/zr_controls/PaintingTestSupport.h"

namespace ZR::Testing {

namespace {

// The fixtures' colours (0xRRGGBB).
constexpr uint32_t kIndicatorTrack = 0x404040;
constexpr uint32_t kIndicatorFill = 0x00C000;
constexpr uint32_t kIndicatorMeter = 0x00C000;
constexpr uint32_t kIndicatorDark = 0x202020;
constexpr uint32_t kIndicatorPlot = 0xE0E0E0;
constexpr uint32_t kIndicatorLine = 0x000000;

constexpr int32_t kIndicatorWidth = 400;
constexpr int32_t kIndicatorHeight = 300;

class IndicatorPaintingTest : public TPaintingTest<ControlsTest> {
 protected:
  // The fixture's window over a cairo renderer; its root control.
  RCPtr<LControl> OpenPainted(const std::string &fixture, const wchar_t *window) {
    StartPainting(kIndicatorWidth, kIndicatorHeight);
    if (mCairo.IsNull()) return nullptr;
    LoadFixture(fixture);
    return OpenPaintedRoot(window);
  }

  // The colour at a point of a control (control coordinates).
  static std::string ColourIn(const RCPtr<LPixelBuffer<int32_t>> &pixels, const LControl &control,
                              double x, double y) {
    const PointT<double> origin = control.GetRootPosition();
    return PixelHex(pixels, origin.x + x, origin.y + y);
  }

  template <class T>
  static RCPtr<T> Find(const RCPtr<LControl> &root, const wchar_t *name) {
    RCPtr<T> control(dynamic_cast<T *>(root->GetChild(name).Get()));
    EXPECT_FALSE(control.IsNull()) << Narrow(name);
    return control;
  }

};

TEST_F(IndicatorPaintingTest, AProgressBarFillsTheValuesShareOfItsWidth) {
  const RCPtr<LControl> root = OpenPainted("progressBar", L"progressWindow");
  ASSERT_FALSE(root.IsNull());
  const RCPtr<LProgressBar> bar = Find<LProgressBar>(root, L"bar");
  ASSERT_FALSE(bar.IsNull());
  bar->SetValue(0.426);
  const double filled = RoundHalfAway(bar->GetRect().width * 0.426);
  ASSERT_EQ(filled, 85);
  // Below the labels, which take the top 14 pixels.
  const double y = bar->GetRect().height - 4;
  const RCPtr<LPixelBuffer<int32_t>> pixels = PaintToPng("indicator-progress");
  EXPECT_EQ(ColourIn(pixels, *bar, 1, y), ColourHex(kIndicatorFill));
  EXPECT_EQ(ColourIn(pixels, *bar, filled - 1, y), ColourHex(kIndicatorFill));
  EXPECT_EQ(ColourIn(pixels, *bar, filled, y), ColourHex(kIndicatorTrack));
  EXPECT_EQ(ColourIn(pixels, *bar, bar->GetRect().width - 1, y), ColourHex(kIndicatorTrack));
}

TEST_F(IndicatorPaintingTest, AVerticalLevelMeterIsCoveredAboveTheLevel) {
  const RCPtr<LControl> root = OpenPainted("levelMeter", L"meterWindow");
  ASSERT_FALSE(root.IsNull());
  const RCPtr<LLevelMeter> meter = Find<LLevelMeter>(root, L"vMeter");
  ASSERT_FALSE(meter.IsNull());
  meter->SetLevel(0.25, 0.0);
  const double covered = RoundHalfAway(meter->GetRect().height * (1 - 0.25));
  ASSERT_EQ(covered, 150);
  const double x = meter->GetRect().width / 2;
  const RCPtr<LPixelBuffer<int32_t>> pixels = PaintToPng("indicator-level");
  // The clip light takes the top 8 pixels.
  EXPECT_EQ(ColourIn(pixels, *meter, x, 20), ColourHex(kIndicatorDark));
  EXPECT_EQ(ColourIn(pixels, *meter, x, covered - 1), ColourHex(kIndicatorDark));
  EXPECT_EQ(ColourIn(pixels, *meter, x, covered), ColourHex(kIndicatorMeter));
  EXPECT_EQ(ColourIn(pixels, *meter, x, meter->GetRect().height - 1),
            ColourHex(kIndicatorMeter));
}

TEST_F(IndicatorPaintingTest, AGraphDrawsItsLinesThroughThePointAnchors) {
  const RCPtr<LControl> root = OpenPainted("graph", L"graphWindow");
  ASSERT_FALSE(root.IsNull());
  const RCPtr<LGraph> graph = Find<LGraph>(root, L"graph");
  ASSERT_FALSE(graph.IsNull());
  // Points whose rectangles start at (10, 10), (90, 10) and (90, 90); the template is 10 x 10
  // and anchored at its centre, where the lines meet the points.
  const double corners[][2] = {{10, 10}, {90, 10}, {90, 90}};
  int index = 0;
  for (const auto &corner : corners) {
    const RCPtr<LControl> point(new LControl(nullptr, L"point" + String::FromInt64(++index, -1)));
    ASSERT_EQ(graph->AddChild(point, nullptr), S_OK);
    for (int32_t axis = 0; axis < 2; ++axis) {
      AnchoredPosition position;
      SizePlacement size;
      ASSERT_EQ(point->GetPositionPlacement(axis, position, size), S_OK);
      position.placement.absoluteOffset = corner[axis] + 5;
      point->SetPositionPlacement(axis, position, size);
    }
  }
  const RCPtr<LPixelBuffer<int32_t>> pixels = PaintToPng("indicator-graph");
  // The horizontal line from (15, 15) to (95, 15), the vertical one on to (95, 95).
  EXPECT_EQ(ColourIn(pixels, *graph, 50, 15), ColourHex(kIndicatorLine));
  EXPECT_EQ(ColourIn(pixels, *graph, 50, 17), ColourHex(kIndicatorPlot));
  EXPECT_EQ(ColourIn(pixels, *graph, 95, 50), ColourHex(kIndicatorLine));
  EXPECT_EQ(ColourIn(pixels, *graph, 97, 50), ColourHex(kIndicatorPlot));
}

}  // namespace
}  // namespace ZR::Testing
