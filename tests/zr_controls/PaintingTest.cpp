// The standard controls painted by the cairo renderer, from fixtures/painting: a panel with a
// toggle button, a scroll view showing both bars and a focused text box with a selection. Each
// paint is written as a PNG file into the test's output folder and read back through the
// program's PNG decoder; the colours at chosen points are computed from the fixture's colours
// and the rules by which the controls place their parts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "ZRFramework/Controls/Button.h"
#include "ZRFramework/Controls/ScrollView.h"
#include "ZRFramework/Controls/Scrollbar.h"
#include "ZRFramework/Controls/TextBox.h"
#include "ZRFramework/System/RootWindowInterface.h"
#include "tests/support/RenderContextPng.h"
#include "tests/zr_controls/ControlsTestSupport.h"
#include "tests/zr_controls/PaintingTestSupport.h"

namespace ZR::Testing {

namespace {

// The fixture's colours (0xRRGGBB).
constexpr uint32_t kPaintButtonOff = 0x404040;
constexpr uint32_t kPaintButtonOn = 0x00C000;
constexpr uint32_t kPaintThumb = 0xA0A0A0;
constexpr uint32_t kPaintChannel = 0x303030;
constexpr uint32_t kPaintCorner = 0x707070;
constexpr uint32_t kPaintTextFocused = 0x808080;  // look 3
constexpr uint32_t kPaintSelection = 0x3060C0;    // look 10

constexpr int32_t kPaintWidth = 400;
constexpr int32_t kPaintHeight = 300;

class PaintingTest : public TPaintingTest<ControlsTest> {
 protected:
  void SetUp() override {
    ControlsTest::SetUp();
    StartPainting(kPaintWidth, kPaintHeight);
    LoadFixture("painting");
    mRoot = OpenPaintedRoot(L"paintWindow");
    ASSERT_FALSE(mRoot.IsNull());
  }

  template <class T>
  RCPtr<T> Get(const wchar_t *name) {
    RCPtr<T> control(dynamic_cast<T *>(mRoot->GetChild(name).Get()));
    EXPECT_FALSE(control.IsNull()) << Narrow(name);
    return control;
  }

  static std::string At(const RCPtr<LPixelBuffer<int32_t>> &pixels, double x, double y) {
    return PixelHex(pixels, x, y);
  }

  // The window point of a control point.
  static PointT<double> InWindow(const LControl &control, double x, double y) {
    const PointT<double> origin = control.GetRootPosition();
    return {origin.x + x, origin.y + y};
  }

  double Width(const std::wstring &text) {
    return mCairo->MeasureText(text.c_str(), ConstRCPtr<LFont>(mBoxFont.Get())).width;
  }

  RCPtr<LControl> mRoot;
  RCPtr<LFont> mBoxFont;
};

// A bar's thumb along its axis in the channel: its length from the visible share (never below
// the thumb's thickness) and its place from the value.
struct ThumbSpan {
  double start;
  double length;
};
ThumbSpan ComputeThumb(const LScrollbar &bar, double channelLength, double thickness) {
  const double length =
      std::trunc(std::max(thickness, channelLength * bar.visibleFraction) + 0.5);
  return {RoundHalfAway((channelLength - length) * bar.GetValue()), length};
}

TEST_F(PaintingTest, TheFixturePassesTheDescriptorLint) {
  for (const DescriptorLint::Finding &finding : LintControlsFixture("painting")) {
    ADD_FAILURE() << finding.rule << " " << finding.pointer << ": " << finding.message;
  }
}

TEST_F(PaintingTest, ControlsPaintTheirLooksWhereTheirRulesPlaceThem) {
  const RCPtr<LButton> toggle = Get<LButton>(L"toggle");
  const RCPtr<LScrollView> view = Get<LScrollView>(L"view");
  const RCPtr<LTextBox> box = Get<LTextBox>(L"textBox");
  ASSERT_FALSE(toggle.IsNull() || view.IsNull() || box.IsNull());
  const PointT<double> toggleCentre = InWindow(*toggle, 40, 12);

  RCPtr<LPixelBuffer<int32_t>> pixels = PaintToPng("painting-before");
  EXPECT_EQ(At(pixels, toggleCentre.x, toggleCentre.y), ColourHex(kPaintButtonOff));

  // The toggle is switched on, the text box gets a text with a selection of its last three
  // characters (blanks, so that no glyph covers them), the view scrolls down two lines, and
  // the pointer rests on the panel.
  Click({static_cast<int32_t>(toggleCentre.x), static_cast<int32_t>(toggleCentre.y)});
  Click(CentreOf(*box));
  ASSERT_TRUE(box->HasFocus());
  for (const wchar_t character : std::wstring(L"ab      ")) {
    Window().DispatchKey(KeyCode::FromCharacter(static_cast<uint16_t>(character), 0));
  }
  for (int i = 0; i < 3; ++i) PressKey(0x25, kModifierShift);
  const PointT<double> overView = InWindow(*view, 50, 50);
  const PointT<int32_t> wheelAt{static_cast<int32_t>(overView.x), static_cast<int32_t>(overView.y)};
  MoveTo(wheelAt);
  Window().OnMouseWheel(wheelAt, 0, kWheelDown);
  Window().OnMouseWheel(wheelAt, 0, kWheelDown);
  MoveTo({kPaintWidth - 5, kPaintHeight - 5});
  ASSERT_TRUE(view->IsScrollBarShown(0));
  ASSERT_TRUE(view->IsScrollBarShown(1));

  pixels = PaintToPng("painting-after");
  EXPECT_EQ(At(pixels, toggleCentre.x, toggleCentre.y), ColourHex(kPaintButtonOn));

  // The vertical bar: the channel between the two 10-pixel arrow buttons, the thumb in it.
  const double thickness = 10;
  const LScrollbar &vertical = *view->GetVerticalBar();
  const double verticalChannel = vertical.GetRect().height - 2 * thickness;
  const ThumbSpan vThumb = ComputeThumb(vertical, verticalChannel, thickness);
  EXPECT_GT(vThumb.start, 3);
  const PointT<double> vChannel = InWindow(vertical, thickness / 2, thickness);
  EXPECT_EQ(At(pixels, vChannel.x, vChannel.y + vThumb.start + vThumb.length / 2),
            ColourHex(kPaintThumb));
  EXPECT_EQ(At(pixels, vChannel.x, vChannel.y + vThumb.start - 2), ColourHex(kPaintChannel));
  EXPECT_EQ(At(pixels, vChannel.x, vChannel.y + vThumb.start + vThumb.length + 2),
            ColourHex(kPaintChannel));
  // The horizontal bar, still at its start.
  const LScrollbar &horizontal = *view->GetHorizontalBar();
  const double horizontalChannel = horizontal.GetRect().width - 2 * thickness;
  const ThumbSpan hThumb = ComputeThumb(horizontal, horizontalChannel, thickness);
  EXPECT_EQ(hThumb.start, 0);
  const PointT<double> hChannel = InWindow(horizontal, thickness, thickness / 2);
  EXPECT_EQ(At(pixels, hChannel.x + hThumb.length / 2, hChannel.y), ColourHex(kPaintThumb));
  EXPECT_EQ(At(pixels, hChannel.x + hThumb.length + 2, hChannel.y), ColourHex(kPaintChannel));
  const PointT<double> corner = InWindow(*view, view->GetRect().width - thickness / 2,
                                         view->GetRect().height - thickness / 2);
  EXPECT_EQ(At(pixels, corner.x, corner.y), ColourHex(kPaintCorner));

  // The selection, characters 5 to 7, measured from the start of the text and clipped to the
  // text area (look 0's text rectangle); look 10 over it, look 3 around it.
  mBoxFont = box->GetFont();
  ASSERT_EQ(box->GetSelectionStart(), 5);
  ASSERT_EQ(box->GetSelectionLength(), 3);
  const RectT<float> area = box->GetLook(0)->GetTextRect(static_cast<float>(box->GetRect().width),
                                                         static_cast<float>(box->GetRect().height));
  const RectT<float> line = box->GetLook(0)->GetLabel()->GetLineRect(0);
  const double left = area.x + line.x + Width(L"ab   ");
  const double right = area.x + line.x + Width(L"ab     ") + Width(L" ") - 1;
  const double top = std::max<double>(area.y, area.y + line.y);
  const double height = mCairo->MeasureText(L" ", ConstRCPtr<LFont>(mBoxFont.Get())).height;
  ASSERT_GT(right - left, 4);
  const PointT<double> inside = InWindow(*box, (left + right) / 2, top + std::min(3.0, height / 2));
  EXPECT_EQ(At(pixels, inside.x, inside.y), ColourHex(kPaintSelection));
  const PointT<double> afterText = InWindow(*box, area.x + area.width - 3, inside.y - InWindow(*box, 0, 0).y);
  EXPECT_EQ(At(pixels, afterText.x, afterText.y), ColourHex(kPaintTextFocused));
  const PointT<double> border = InWindow(*box, 1, box->GetRect().height - 2);
  EXPECT_EQ(At(pixels, border.x, border.y), ColourHex(kPaintTextFocused));
}

}  // namespace
}  // namespace ZR::Testing
