// The colour palette (the swatch's drop-down) from fixtures/colours: the colours of points of
// the square, the marker and the hue following a value, the hue slider, drags that leave the
// square, the buttons that pick, hexadecimal entry and the images drawn by code, which pickers
// share: each picker, open or opened later, shows the square of its own latest hue.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "ZRFramework/ControlBase/ControlNotificationNames.h"
#include "ZRFramework/Controls/Slider.h"
#include "ZRFramework/Controls/TextBox.h"
#include "ZRFramework/Utilities/Graphics/ColorRGBA.h"
#include "tests/trx88_ui/ColourPickerTestSupport.h"

namespace ZR::Testing {

namespace {

// The points where the squares of different hues differ (the saturated corner, the middle, the
// bottom) and where they agree (the white corner).
constexpr PointT<int32_t> kSquareProbes[] = {{359, 0}, {200, 120}, {180, 359}, {0, 0}};

// Whether every look of the control shows, at each probe, the colour the function gives.
template <class ExpectedPixel>
::testing::AssertionResult LooksShowPixels(const LControl &control, ExpectedPixel expectedAt) {
  for (int32_t i = 0; i < control.GetLookCount(); ++i) {
    const RCPtr<LVisualPart> &overlay = control.GetLook(i)->GetOverlayPart();
    if (overlay.IsNull() || overlay->GetBitmap().IsNull()) {
      return ::testing::AssertionFailure() << "look " << i << " shows no image";
    }
    for (const PointT<int32_t> &at : kSquareProbes) {
      const uint32_t shown = overlay->GetBitmap()->GetPixel(at.x, at.y).ToARGB();
      const uint32_t expected = expectedAt(at);
      if (shown != expected) {
        return ::testing::AssertionFailure() << "look " << i << " at " << at.x << "," << at.y
                                             << " shows " << std::hex << shown << ", not "
                                             << expected;
      }
    }
  }
  return ::testing::AssertionSuccess();
}

// The square's pixel: the hue at saturation x / 360 and brightness 1 - y / 360.
uint32_t SquarePixel(double hue, PointT<int32_t> at) {
  ColorRGBA color;
  color.FromHSV(static_cast<float>(hue), static_cast<float>(at.x) / 360.0f,
                1.0f - static_cast<float>(at.y) / 360.0f);
  return color.ToARGB();
}

// The strip's pixel: the full colour of hue 1 - y / 360.
uint32_t StripPixel(PointT<int32_t> at) {
  ColorRGBA color;
  color.FromHSV(1.0f - static_cast<float>(at.y) / 360.0f, 1.0f, 1.0f);
  return color.ToARGB();
}

::testing::AssertionResult SquareShowsHue(const LColorPaletteView &palette, double hue) {
  ::testing::AssertionResult looks =
      LooksShowPixels(*palette.GetChild(L"colorLocationLabel"),
                      [hue](PointT<int32_t> at) { return SquarePixel(hue, at); });
  if (!looks) return looks << " (hue " << hue << ")";
  const ConstRCPtr<LBitmap> &held = palette.GetPaletteBitmap();
  if (held.IsNull() || held->GetPixel(359, 0).ToARGB() != SquarePixel(hue, {359, 0})) {
    return ::testing::AssertionFailure() << "the view holds another square than hue " << hue;
  }
  return ::testing::AssertionSuccess();
}

class ColourPaletteTest : public ColourPickerTestBase {
 protected:
  void SetUp() override {
    ColourPickerTestBase::SetUp();
    LoadColourFixture("colours");
    mForm = OpenColourRoot(L"form");
    ASSERT_FALSE(mForm.IsNull());
    mPicker = RCPtr<LColorSelectionPanel>(
        dynamic_cast<LColorSelectionPanel *>(mForm->GetChild(L"picker").Get()));
    ASSERT_FALSE(mPicker.IsNull());
    mSwatch = mPicker->GetSwatch();
    mPalette = mSwatch->GetPaletteView();
    ASSERT_FALSE(mPalette.IsNull());
    mSquare = mPalette->GetChild(L"colorLocationLabel");
    mHue = mPalette->GetChild(L"hueSlider");
    mMarker = mPalette->GetChild(L"colorSelectionButton");
    mText =
        RCPtr<LTextBox>(dynamic_cast<LTextBox *>(mPalette->GetChild(L"colorValueTextBox").Get()));
    ASSERT_EQ(mSwatch->ShowDropDown(true), S_OK);
    Layout();
    ASSERT_EQ(mSquare->GetRect().width, 256);
    ASSERT_EQ(mSquare->GetRect().height, 256);
  }

  // The marker's centre inside the square, as its placements give it.
  PointT<double> Marker() const {
    PointT<double> point;
    for (int32_t axis = 0; axis < 2; ++axis) {
      AnchoredPosition position;
      SizePlacement size;
      EXPECT_EQ(mMarker->GetPositionPlacement(axis, position, size), S_OK);
      (axis == 0 ? point.x : point.y) = position.placement.absoluteOffset;
    }
    return point;
  }
  std::string Text() const { return Narrow(mText->GetText()); }
  // A second picker in a window of its own, its drop-down closed.
  RCPtr<LColorSelectionComboView> OpenSecondPicker() {
    const RCPtr<LControl> form = OpenColourRoot(L"form");
    if (form.IsNull()) return nullptr;
    const auto *picker = dynamic_cast<LColorSelectionPanel *>(form->GetChild(L"picker").Get());
    return picker == nullptr ? nullptr : picker->GetSwatch();
  }
  PointT<int32_t> OnSquare(double x, double y) const { return PointIn(*mSquare, x, y); }

  RCPtr<LControl> mForm;
  RCPtr<LColorSelectionPanel> mPicker;
  RCPtr<LColorSelectionComboView> mSwatch;
  RCPtr<LColorPaletteView> mPalette;
  RCPtr<LControl> mSquare;
  RCPtr<LControl> mHue;
  RCPtr<LControl> mMarker;
  RCPtr<LTextBox> mText;
};

TEST_F(ColourPaletteTest, StartsAtOpaqueBlackWithTheMarkerAtTheBottomLeft) {
  EXPECT_EQ(ColourNumberOf(*mPalette), 0xFF000000u);
  EXPECT_EQ(Text(), "000000");
  EXPECT_EQ(Marker(), (PointT<double>{0, 256}));
  EXPECT_EQ(mHue->GetValue(), 0.0);
}

TEST_F(ColourPaletteTest, APressOnTheSquarePicksTheColourOfThatPoint) {
  const struct {
    double hue;
    PointT<int32_t> at;  // in the square
    uint32_t color;
    const char *text;
  } cases[] = {
      {0.5, {0, 0}, 0xFFFFFFFF, "FFFFFF"},  // white whatever the hue
      {0.0, {0, 0}, 0xFFFFFFFF, "FFFFFF"},
      {0.0, {255, 0}, 0xFFFF0101, "FF0101"},    // the nearly saturated hue
      {0.0, {128, 128}, 0xFF804040, "804040"},  // half saturation, half brightness
      {0.0, {0, 255}, 0xFF010101, "010101"},    // brightness 1/256: no channel above 1
      {0.0, {200, 255}, 0xFF010000, "010000"},
      {2.0 / 3, {255, 0}, 0xFF0101FF, "0101FF"},
  };
  for (const auto &c : cases) {
    mHue->SetValue(c.hue);
    ClickAt(OnSquare(c.at.x, c.at.y));
    EXPECT_EQ(ColourNumberOf(*mPalette), c.color) << c.at.x << "," << c.at.y << " hue " << c.hue;
    EXPECT_EQ(Text(), c.text);
    // The marker stays where the user pressed, and so does the hue.
    EXPECT_EQ(Marker(), (PointT<double>{static_cast<double>(c.at.x), static_cast<double>(c.at.y)}));
    EXPECT_DOUBLE_EQ(mHue->GetValue(), c.hue);
    // The pick reaches the swatch and the picker.
    EXPECT_EQ(ColourNumberOf(*mSwatch), c.color);
    EXPECT_EQ(mPicker->GetColorNumber(), c.color);
  }
}

TEST_F(ColourPaletteTest, AValueMovesTheMarkerAndTheHueAndRewritesTheText) {
  const struct {
    uint32_t color;
    PointT<double> marker;
    double hue;
    const char *text;
  } cases[] = {
      {0xFFFF0000, {256, 0}, 0.0, "FF0000"},  // the right edge of the top row
      {0xFF0000FF, {256, 0}, 2.0 / 3, "0000FF"},
      {0xFF00FF00, {256, 0}, 1.0 / 3, "00FF00"},
      {0xFF808080, {0, 256 - 256 * 128.0 / 255}, 0.0, "808080"},  // a grey: the left edge
      {0xFFFFFFFF, {0, 0}, 0.0, "FFFFFF"},
      {0xFF000000, {0, 256}, 0.0, "000000"},
      {0x00123456, {256 * (1 - 0x12 / 86.0), 256 - 256 * 0x56 / 255.0}, 7.0 / 12, "123456"},
      {0xFFFF8000, {256, 0}, 128.0 / 255 / 6, "FF8000"},
      {0xFF7F3F1F, {256 * (1 - 0x1F / 127.0), 256 - 256 * 0x7F / 255.0}, 32.0 / 96 / 6, "7F3F1F"},
  };
  for (const auto &c : cases) {
    ShowColour(*mPalette, c.color);
    EXPECT_EQ(Text(), c.text);
    EXPECT_NEAR(Marker().x, c.marker.x, 1e-3) << c.text;
    EXPECT_NEAR(Marker().y, c.marker.y, 1e-3) << c.text;
    EXPECT_NEAR(mHue->GetValue(), c.hue, 1e-6) << c.text;
    // The point and hue give the colour back, opaque.
    EXPECT_EQ(mPalette->GetSelectedColor(), c.color | 0xFF000000u) << c.text;
    // Reaching the swatch and the picker, whose text shows it too.
    EXPECT_EQ(mPicker->GetColorNumber(), c.color);
    EXPECT_EQ(Narrow(mPicker->GetTextBox()->GetText()), c.text);
  }
}

TEST_F(ColourPaletteTest, TheHueSliderRepaintsTheSquareAndKeepsSaturationAndBrightness) {
  // At the top-left corner the colour is white at every hue: only the image changes.
  ClickAt(OnSquare(0, 0));
  const ConstRCPtr<LBitmap> before = mPalette->GetPaletteBitmap();
  const RCPtr<LNotificationLog> log(new LNotificationLog());
  log->Listen(RCPtr<LControl>(mPicker.Get()), kNidValueChange);
  mHue->SetValue(1.0 / 3);
  EXPECT_NE(mPalette->GetPaletteBitmap().Get(), before.Get());
  const uint32_t topRight = mPalette->GetPaletteBitmap()->GetPixel(359, 0).ToARGB();
  EXPECT_EQ(topRight >> 8 & 0xFF, 0xFFu);
  EXPECT_LE(topRight >> 16 & 0xFF, 1u);
  EXPECT_LE(topRight & 0xFF, 1u);
  EXPECT_EQ(ColourNumberOf(*mPalette), 0xFFFFFFFFu);
  EXPECT_EQ(log->Count("picker NID_VALUE_CHANGE"), 0);

  // At the top-right corner the colour becomes the new hue, fully saturated.
  ShowColour(*mPalette, 0xFFFF0000);
  mHue->SetValue(2.0 / 3);
  EXPECT_EQ(ColourNumberOf(*mPalette), 0xFF0000FFu);
  EXPECT_EQ(Marker(), (PointT<double>{256, 0}));
  EXPECT_DOUBLE_EQ(mHue->GetValue(), 2.0 / 3);
  EXPECT_EQ(mPicker->GetColorNumber(), 0xFF0000FFu);
}

TEST_F(ColourPaletteTest, ADragMovesTheMarkerOnlyWhileThePointerIsInsideTheSquare) {
  PointerDown(OnSquare(50, 50));
  PointerTo(OnSquare(60, 70));
  EXPECT_EQ(Marker(), (PointT<double>{60, 70}));
  const uint32_t inside = ColourNumberOf(*mPalette);
  for (const PointT<double> &outside : {PointT<double>{300, 70}, PointT<double>{60, -5},
                                        PointT<double>{256, 10}, PointT<double>{-1, 10}}) {
    PointerTo(OnSquare(outside.x, outside.y));
    EXPECT_EQ(Marker(), (PointT<double>{60, 70})) << outside.x << "," << outside.y;
    EXPECT_EQ(ColourNumberOf(*mPalette), inside);
  }
  PointerTo(OnSquare(255, 0));
  EXPECT_EQ(Marker(), (PointT<double>{255, 0}));
  PointerUp(OnSquare(255, 0));
  // Without the button held, moves pick nothing.
  PointerTo(OnSquare(10, 10));
  EXPECT_EQ(Marker(), (PointT<double>{255, 0}));
}

TEST_F(ColourPaletteTest, ARightPressPicksButARightDragDoesNot) {
  PointerDown(OnSquare(0, 0), kButtonRight);
  EXPECT_EQ(ColourNumberOf(*mPalette), 0xFFFFFFFFu);
  PointerTo(OnSquare(100, 200));
  EXPECT_EQ(Marker(), (PointT<double>{0, 0}));
  EXPECT_EQ(ColourNumberOf(*mPalette), 0xFFFFFFFFu);
  PointerUp(OnSquare(100, 200), kButtonRight);
}

TEST_F(ColourPaletteTest, AValueSetWhileTheUserHoldsTheSquareChangesOnlyTheText) {
  PointerDown(OnSquare(40, 40));
  PointerTo(OnSquare(41, 41));
  const double hue = mHue->GetValue();
  ShowColour(*mSwatch, 0xFF0000FF);
  EXPECT_EQ(Text(), "0000FF");
  EXPECT_EQ(Marker(), (PointT<double>{41, 41}));
  EXPECT_EQ(mHue->GetValue(), hue);
  PointerUp(OnSquare(41, 41));
}

TEST_F(ColourPaletteTest, EnteredDigitsBecomeTheValueInUpperCase) {
  const struct {
    std::wstring typed;
    uint32_t color;
    const char *text;
  } cases[] = {
      {L"00ff00", 0xFF00FF00, "00FF00"},
      {L"12ab", 0x00FF12AB, "FF12AB"},       // four digits: red FF, alpha 0
      {L"12g3x4567", 0xFF123456, "123456"},  // only hexadecimal digits, and at most six, reach it
      {L"7", 0x00000000, "000000"},
  };
  for (const auto &c : cases) {
    mText->SetFocus(true);
    mText->SelectRange(0, -1);
    Type(c.typed);
    KeyDown(kColourKeyReturn);
    EXPECT_EQ(ColourNumberOf(*mPalette), c.color) << ToUtf8(String(c.typed.c_str()));
    EXPECT_EQ(Text(), c.text);
    EXPECT_EQ(mPicker->GetColorNumber(), c.color);
  }
  // An entry lands the marker and the hue on the colour.
  EXPECT_EQ(Marker(), (PointT<double>{0, 256}));
  mText->SelectRange(0, -1);
  Type(L"00ff00");
  KeyDown(kColourKeyReturn);
  EXPECT_EQ(Marker(), (PointT<double>{256, 0}));
  EXPECT_NEAR(mHue->GetValue(), 1.0 / 3, 1e-6);
}

TEST_F(ColourPaletteTest, EscapeInTheEntryClosesTheDropDown) {
  mText->SetFocus(true);
  ASSERT_TRUE(mSwatch->IsDropDownShown());
  KeyDown(kColourKeyEscape);
  EXPECT_FALSE(mSwatch->IsDropDownShown());
}

TEST_F(ColourPaletteTest, DrawsTheSquareAndTheHueStripAsImagesOfTheirLooks) {
  const ConstRCPtr<LBitmap> &palette = mPalette->GetPaletteBitmap();
  const ConstRCPtr<LBitmap> &strip = mPalette->GetHueStripBitmap();
  ASSERT_FALSE(palette.IsNull());
  ASSERT_FALSE(strip.IsNull());
  EXPECT_EQ(palette->GetSize(), (SizeT<int32_t>{360, 360}));
  EXPECT_EQ(strip->GetSize(), (SizeT<int32_t>{360, 360}));
  // Hue 0: white at the top left, the nearly saturated red at the top right, nearly black below.
  EXPECT_EQ(palette->GetPixel(0, 0).ToARGB(), 0xFFFFFFFFu);
  EXPECT_EQ(palette->GetPixel(359, 0).ToARGB(), 0xFFFF0101u);
  EXPECT_EQ(palette->GetPixel(180, 359).ToARGB(), 0xFF010000u);
  // The strip runs from red at the top through blue (a third down) and green back to red.
  EXPECT_EQ(strip->GetPixel(0, 0).ToARGB(), 0xFFFF0000u);
  EXPECT_EQ(strip->GetPixel(200, 120).ToARGB(), 0xFF0000FFu);
  EXPECT_EQ(strip->GetPixel(5, 240).ToARGB(), 0xFF00FF00u);
  // Every look of the square and of the slider shows them.
  for (const auto &[control, image] : {std::pair{mSquare, palette}, std::pair{mHue, strip}}) {
    for (int32_t i = 0; i < control->GetLookCount(); ++i) {
      const RCPtr<LVisualPart> &overlay = control->GetLook(i)->GetOverlayPart();
      ASSERT_FALSE(overlay.IsNull()) << Narrow(control->GetName()) << " look " << i;
      ASSERT_FALSE(overlay->GetBitmap().IsNull());
      for (const PointT<int32_t> &at : {PointT<int32_t>{0, 0}, PointT<int32_t>{359, 0},
                                        PointT<int32_t>{200, 120}, PointT<int32_t>{180, 359}}) {
        EXPECT_EQ(overlay->GetBitmap()->GetPixel(at.x, at.y), image->GetPixel(at.x, at.y));
      }
    }
  }
}

TEST_F(ColourPaletteTest, EachOpenPickerShowsTheSquareOfItsOwnHue) {
  const RCPtr<LColorSelectionComboView> other = OpenSecondPicker();
  ASSERT_FALSE(other.IsNull());
  ASSERT_EQ(other->ShowDropDown(true), S_OK);
  Layout();
  const RCPtr<LColorPaletteView> &otherPalette = other->GetPaletteView();
  const RCPtr<LControl> otherHue = otherPalette->GetChild(L"hueSlider");
  const struct {
    double mine;
    double others;
  } cases[] = {
      {0.0, 1.0 / 3},
      {1.0 / 3, 0.0},  // each takes the other's earlier hue
      {0.25, 0.2525},  // hues whose squares differ only a little
      {2.0 / 3, 2.0 / 3},
      {0.9, 0.1},
      {0.1, 0.9},
      {0.25, 0.5},
      {0.0, 0.75},  // hues asked for several pairs ago
      {0.2525, 1.0},
  };
  ASSERT_NE(SquarePixel(0.25, {359, 0}), SquarePixel(0.2525, {359, 0}));
  for (const auto &c : cases) {
    mHue->SetValue(c.mine);
    otherHue->SetValue(c.others);
    EXPECT_TRUE(SquareShowsHue(*mPalette, c.mine)) << "mine";
    EXPECT_TRUE(SquareShowsHue(*otherPalette, c.others)) << "the other's";
  }
  // Both show the one hue strip.
  EXPECT_TRUE(LooksShowPixels(*mHue, StripPixel));
  EXPECT_TRUE(LooksShowPixels(*otherHue, StripPixel));
}

TEST_F(ColourPaletteTest, AClosedPickerShowsTheSquareOfItsLatestHueWhenItOpens) {
  const RCPtr<LColorSelectionComboView> other = OpenSecondPicker();
  ASSERT_FALSE(other.IsNull());
  const RCPtr<LColorPaletteView> &otherPalette = other->GetPaletteView();
  const RCPtr<LControl> otherHue = otherPalette->GetChild(L"hueSlider");
  // A picker never opened has drawn neither image: most never open.
  EXPECT_TRUE(otherPalette->GetHueStripBitmap().IsNull());
  EXPECT_TRUE(otherPalette->GetPaletteBitmap().IsNull());
  // The colours a closed picker is given, one after the other, and the hue each gives.
  const struct {
    uint32_t color;
    double hue;
  } cases[] = {
      {0xFF00FF00, 1.0 / 3},
      {0xFF0000FF, 2.0 / 3},
      {0xFF0000FF, 2.0 / 3},  // no change while closed
      {0xFFFF8000, 128.0 / 255 / 6},
      {0xFF808080, 0.0},  // a grey: hue 0
  };
  for (const auto &c : cases) {
    ShowColour(*other, c.color);
    ASSERT_EQ(other->ShowDropDown(true), S_OK);
    EXPECT_TRUE(SquareShowsHue(*otherPalette, otherHue->GetValue())) << std::hex << c.color;
    EXPECT_NEAR(otherHue->GetValue(), c.hue, 1e-6) << std::hex << c.color;
    // The open picker of the first window keeps its own square.
    EXPECT_TRUE(SquareShowsHue(*mPalette, mHue->GetValue()));
    ASSERT_EQ(other->ShowDropDown(false), S_OK);
  }
  EXPECT_TRUE(LooksShowPixels(*otherHue, StripPixel));

  // The first picker closed, its hue moved away and (in the second round) back again.
  const double opened = mHue->GetValue();
  for (const double hue : {0.5, opened}) {
    ASSERT_EQ(mSwatch->ShowDropDown(false), S_OK);
    mHue->SetValue(0.75);
    mHue->SetValue(hue);
    ASSERT_EQ(mSwatch->ShowDropDown(true), S_OK);
    EXPECT_TRUE(SquareShowsHue(*mPalette, hue));
  }
}

}  // namespace

}  // namespace ZR::Testing
