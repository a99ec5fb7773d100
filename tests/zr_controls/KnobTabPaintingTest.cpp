// The knob and the tab control painted by the cairo renderer, from fixtures/knob and
// fixtures/tabControl: each paint is written as a PNG file into the test's output folder and
// read back through the program's PNG decoder; the colours at points computed from the
// controls' placement are the fixtures' colours of the frame or page that must show.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "ZRFramework/Controls/Knob.h"
#include "ZRFramework/Controls/TabControl.h"
#include "tests/support/RenderContextPng.h"
#include "tests/zr_controls/ControlsTestSupport.h"
#include "tests/zr_controls/PaintingTestSupport.h"

namespace ZR::Testing {
namespace {

// The fixtures' colours (0xRRGGBB).
constexpr uint32_t kKnobFirstFrame = 0x000000;
constexpr uint32_t kKnobMiddleFrame = 0xC03000;  // frame 32 of 64
constexpr uint32_t kKnobLastFrame = 0xF0F0F0;
constexpr uint32_t kTabPageA = 0xC00000;
constexpr uint32_t kTabPageC = 0x0000C0;

constexpr int32_t kKnobTabPaintWidth = 400;
constexpr int32_t kKnobTabPaintHeight = 300;

class KnobTabPaintingTest : public TPaintingTest<ControlsTest> {
 protected:
  void SetUp() override {
    ControlsTest::SetUp();
    StartPainting(kKnobTabPaintWidth, kKnobTabPaintHeight);
  }

  // The fixture's window, drawn by the cairo renderer.
  void Open(const std::string &fixture, const wchar_t *window) {
    LoadFixture(fixture);
    mRoot = OpenPaintedRoot(window);
    ASSERT_FALSE(mRoot.IsNull());
  }

  // The colour at the centre of a control.
  static std::string AtCentre(const RCPtr<LPixelBuffer<int32_t>> &pixels, const LControl &control) {
    const PointT<double> origin = control.GetRootPosition();
    return PixelHex(pixels, origin.x + control.GetRect().width / 2,
                    origin.y + control.GetRect().height / 2);
  }

  RCPtr<LControl> mRoot;
};

TEST_F(KnobTabPaintingTest, AKnobShowsTheFrameOfItsValue) {
  Open("knob", L"knobWindow");
  RCPtr<LKnob> knob(dynamic_cast<LKnob *>(mRoot->GetChild(L"linear").Get()));
  ASSERT_FALSE(knob.IsNull());
  const struct {
    double value;
    uint32_t colour;
  } cases[] = {{0.5, kKnobMiddleFrame}, {0.0, kKnobFirstFrame}, {1.0, kKnobLastFrame}};
  for (const auto &c : cases) {
    knob->SetValue(c.value);
    const RCPtr<LPixelBuffer<int32_t>> pixels =
        PaintToPng("knob-" + std::to_string(static_cast<int>(c.value * 100)));
    EXPECT_EQ(AtCentre(pixels, *knob), ColourHex(c.colour)) << c.value;
  }
}

TEST_F(KnobTabPaintingTest, TheTabControlShowsThePageOfTheSelectedTab) {
  Open("tabControl", L"tabWindow");
  RCPtr<LTabControl> tabs(dynamic_cast<LTabControl *>(mRoot->GetChild(L"tabs").Get()));
  ASSERT_FALSE(tabs.IsNull());
  const RCPtr<LControl> pageHolder = tabs->GetPageHolder();
  EXPECT_EQ(AtCentre(PaintToPng("tabs-a"), *pageHolder), ColourHex(kTabPageA));
  ASSERT_EQ(tabs->SelectTab(L"c"), S_OK);
  EXPECT_EQ(AtCentre(PaintToPng("tabs-c"), *pageHolder), ColourHex(kTabPageC));
}

}  // namespace
}  // namespace ZR::Testing
