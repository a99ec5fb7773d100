// The look panel painted by the cairo renderer, from fixtures/lookPanel: a look with a solid red
// client part and a text coloured 0x80FF0000, the part panel's sections opened with its expand
// button. The picture is written into the test's output folder and read back through the
// program's PNG decoder: the closed colour box of the part's colorizer shows red, the text's
// colour box the half-transparent red over the window's colour.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "ZRFramework/Controls/LookEditPanel.h"
#include "tests/support/WindowPicture.h"
#include "tests/zr_editors/LookPanelsTestSupport.h"

namespace ZR::Testing {
namespace {

constexpr int32_t kPictureWidth = 820;
constexpr int32_t kPictureHeight = 1900;
// The window's fill in the editors' skin.
constexpr uint32_t kPictureWindow = 0xECEEF0;

class LookPanelPictureTest : public LookPanelsTest {
 protected:
  void SetUp() override {
    LookPanelsTest::SetUp();
    mCairo = CreateCairoRenderer({0, 0, kPictureWidth, kPictureHeight});
    ASSERT_FALSE(mCairo.IsNull());
    // Texts are measured as they are drawn.
    mServices.mMeasurementRenderer = mCairo;
    LoadFixture("lookPanel");
    mNative.push_back(std::make_unique<CFakeWindowServices>());
    mNative.back()->mClientSize = {kPictureWidth, kPictureHeight};
    mWindow = LRootWindow::Create(mCairo, mNative.back().get());
    mServices.AddRootWindow(RCPtr<IRootWindow>(mWindow.Get()));
    mWindows.push_back(mWindow);
    ASSERT_GE(mWindow->CreateRootControl(L"form"), 0);
    mWindow->ProcessLayoutQueue(INT32_MAX);
    mRoot = mWindow->GetRootControl();
    ASSERT_FALSE(mRoot.IsNull());
  }
  void TearDown() override {
    mWindow.Reset();
    LookPanelsTest::TearDown();
  }

  // The colour of the picture's pixel at a point of the control, as 0xRRGGBB.
  static uint32_t PixelIn(const RCPtr<LPixelBuffer<int32_t>> &pixels, const LControl &control,
                          double x, double y) {
    const PointT<double> origin = control.GetRootPosition();
    return static_cast<uint32_t>(ReadPixel<int32_t>(*pixels, static_cast<int32_t>(origin.x + x),
                                                    static_cast<int32_t>(origin.y + y))) &
           0xFFFFFF;
  }
  // A point inside the closed box, clear of its text on the left and its check box on the
  // right.
  static uint32_t SwatchPixel(const RCPtr<LPixelBuffer<int32_t>> &pixels, const LControl &combo) {
    return PixelIn(pixels, combo, combo.GetRect().width - 30, combo.GetRect().height / 2);
  }
  static bool Near(uint32_t actual, uint32_t expected) {
    for (int shift = 0; shift < 24; shift += 8) {
      const int a = static_cast<int>(actual >> shift & 0xFF);
      const int e = static_cast<int>(expected >> shift & 0xFF);
      if (std::abs(a - e) > 2) return false;
    }
    return true;
  }

  RCPtr<LRenderer> mCairo;
  RCPtr<LRootWindow> mWindow;
};

TEST_F(LookPanelPictureTest, TheColourBoxesShowThePartsColourAndTheTextsOverTheWindow) {
  const RCPtr<LLookEditPanel> panel = At<LLookEditPanel>(mRoot, {L"originalLook"});
  ASSERT_FALSE(panel.IsNull());
  const RCPtr<LControl> at(panel.Get());
  panel->SetLook(
      Entry(MakeBase(ClientPart(Fill(0xFFFF0000), 0, 0, 0, 0), nullptr,
                     Text(0x80FF0000, {0.0f, 2, 1.0f, -2, 0.0f}, {0.0f, 2, 1.0f, -2, 0.0f}))),
      false, nullptr);
  const RCPtr<LControl> expand = At(at, {L"panelClientAreaDefinition", L"panelPart",
                                         L"panelNameCollapseButton", L"buttonExpandCollapse"});
  ASSERT_FALSE(expand.IsNull());
  ClickOn(*expand);
  Settle();

  const RCPtr<LControl> partColour =
      At(at, {L"panelClientAreaDefinition", L"panelPart", L"panelPartEditor", L"colorizorPanel",
              L"panelEditColorizer", L"colorSelector", L"comboBoxColor"});
  const RCPtr<LControl> textColour =
      At(at, {L"panelTextDescriptor", L"panelEditTextDescriptor",
              L"colorSelectorPanelFontPartColorizor", L"comboBoxColor"});
  ASSERT_FALSE(partColour.IsNull() || textColour.IsNull());
  ASSERT_TRUE(partColour->IsShown(true)) << "the part's colorizer is open";
  EXPECT_EQ(Narrow(partColour->GetText()), "Red");
  EXPECT_EQ(Narrow(textColour->GetText()), "") << "no colour has that name";

  const RCPtr<LPixelBuffer<int32_t>> pixels = PaintWindowToPng(
      mCairo, mWindow, {kPictureWidth, kPictureHeight}, ZR_EDITORS_OUTPUT, "look-panel");
  ASSERT_FALSE(pixels.IsNull());
  EXPECT_TRUE(Near(SwatchPixel(pixels, *partColour), 0xFF0000))
      << std::hex << SwatchPixel(pixels, *partColour);
  // Half of red over the window: each channel (128 x red + 127 x window) / 255.
  uint32_t blended = 0;
  for (int shift = 0; shift < 24; shift += 8) {
    const uint32_t red = 0xFF0000u >> shift & 0xFF;
    const uint32_t window = kPictureWindow >> shift & 0xFF;
    blended |= ((128 * red + 127 * window + 127) / 255) << shift;
  }
  EXPECT_TRUE(Near(SwatchPixel(pixels, *textColour), blended))
      << std::hex << SwatchPixel(pixels, *textColour) << " for " << blended;
}

}  // namespace
}  // namespace ZR::Testing
