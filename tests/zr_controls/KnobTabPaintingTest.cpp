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

std::string KnobTabHex(uint32_t value) {
  char text[16];
  std::snprintf(text, sizeof text, "%06X", value & 0xFFFFFF);
  return text;
}

class KnobTabPaintingTest : public ControlsTest {
 protected:
  void SetUp() override {
    ControlsTest::SetUp();
    mCairo = CreateCairoRenderer({0, 0, kKnobTabPaintWidth, kKnobTabPaintHeight});
    ASSERT_FALSE(mCairo.IsNull());
    mServices.mMeasurementRenderer = mCairo;
  }

  // The fixture's window, drawn by the cairo renderer.
  void Open(const std::string &fixture, const wchar_t *window) {
    LoadFixture(fixture);
    mNative.push_back(std::make_unique<CFakeWindowServices>());
    mNative.back()->mClientSize = {kKnobTabPaintWidth, kKnobTabPaintHeight};
    const RCPtr<LRootWindow> root = LRootWindow::Create(mCairo, mNative.back().get());
    mServices.AddRootWindow(RCPtr<IRootWindow>(root.Get()));
    mWindows.push_back(root);
    ASSERT_EQ(root->CreateRootControl(window), S_OK);
    root->ProcessLayoutQueue(INT32_MAX);
    mRoot = root->GetRootControl();
    ASSERT_FALSE(mRoot.IsNull());
  }

  // Paints the whole window, writes it to <output>/<name>.png and reads it back.
  RCPtr<LPixelBuffer<int32_t>> Paint(const std::string &name) {
    RCPtr<LRenderContextInfo> context;
    EXPECT_EQ(mCairo->InitRenderContextInfo({0, 0, kKnobTabPaintWidth, kKnobTabPaintHeight},
                                            nullptr, false, context),
              S_OK);
    if (context.IsNull()) return nullptr;
    mCairo->RenderStart(context);
    RectRegion region;
    region.AddRect(0, 0, kKnobTabPaintWidth, kKnobTabPaintHeight);
    Window().Paint(region);
    mCairo->RenderFinish(context);
    const std::filesystem::path folder(ZR_CONTROLS_OUTPUT);
    std::filesystem::create_directories(folder);
    const std::string path = (folder / (name + ".png")).string();
    EXPECT_EQ(WriteRenderContextPng(context, path), S_OK) << path;
    std::string error;
    RCPtr<LPixelBuffer<int32_t>> pixels = ReadPngFile(path, error);
    EXPECT_FALSE(pixels.IsNull()) << error;
    return pixels;
  }

  // The colour at the centre of a control.
  static std::string AtCentre(const RCPtr<LPixelBuffer<int32_t>> &pixels, const LControl &control) {
    if (pixels.IsNull()) return "no image";
    const PointT<double> origin = control.GetRootPosition();
    return KnobTabHex(ReadPixel<int32_t>(
        *pixels, static_cast<int32_t>(origin.x + control.GetRect().width / 2),
        static_cast<int32_t>(origin.y + control.GetRect().height / 2)));
  }

  RCPtr<LRenderer> mCairo;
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
        Paint("knob-" + std::to_string(static_cast<int>(c.value * 100)));
    EXPECT_EQ(AtCentre(pixels, *knob), KnobTabHex(c.colour)) << c.value;
  }
}

TEST_F(KnobTabPaintingTest, TheTabControlShowsThePageOfTheSelectedTab) {
  Open("tabControl", L"tabWindow");
  RCPtr<LTabControl> tabs(dynamic_cast<LTabControl *>(mRoot->GetChild(L"tabs").Get()));
  ASSERT_FALSE(tabs.IsNull());
  const RCPtr<LControl> pageHolder = tabs->GetPageHolder();
  EXPECT_EQ(AtCentre(Paint("tabs-a"), *pageHolder), KnobTabHex(kTabPageA));
  ASSERT_EQ(tabs->SelectTab(L"c"), S_OK);
  EXPECT_EQ(AtCentre(Paint("tabs-c"), *pageHolder), KnobTabHex(kTabPageC));
}

}  // namespace
}  // namespace ZR::Testing
