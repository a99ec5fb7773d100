// The fader strip in the program's main view: each button painted in its fader's tip colour over
// its fader colour, a click opening the fader editor for the button's fader, the selection the
// device view sets, and which of the engine's changes redraw the strip.
#include <gtest/gtest.h>

#include <string>

#include "DeviceControl/GeneratedCode/Engine/Src/RootModuleEngine.h"
#include "tests/trx88_ui/FaderTestSupport.h"

namespace ZR::Testing {

namespace {

uint32_t StripTestTip(int32_t fader) {
  return 0xFF000000u | static_cast<uint32_t>(0xF0 - fader * 8) << 16 | 0x10u << 8 |
         static_cast<uint32_t>(fader * 4);
}
uint32_t StripTestBody(int32_t fader) {
  return 0xFF000000u | static_cast<uint32_t>(fader * 5) << 16 | 0x20u << 8 |
         static_cast<uint32_t>(0xE0 - fader * 6);
}

class FaderStripTest : public FaderTest {
 protected:
  void StoreColour(int32_t id, uint32_t colour) {
    Variant value;
    ColorToVariant(colour, value);
    Store(id, value);
  }
  // Whether the window was asked to redraw an area holding the whole strip.
  bool StripRedrawn() {
    const PointT<double> origin = mStrip->GetRootPosition();
    bool redrawn = false;
    for (const RectT<int32_t> &area : LastNative().mInvalidatedAreas) {
      redrawn = redrawn ||
                (area.x <= origin.x && area.y <= origin.y &&
                 area.x + area.width >= origin.x + mStrip->GetRect().width &&
                 area.y + area.height >= origin.y + mStrip->GetRect().height);
    }
    return redrawn;
  }
};

TEST_F(FaderStripTest, EachButtonShowsFiftyPixelsOfTipColourAboveFortyFiveOfFaderColour) {
  for (int32_t fader = 0; fader < kFaderCount; ++fader) {
    StoreColour(FaderParamId(fader, kFaderParamTipColor), StripTestTip(fader));
    StoreColour(FaderParamId(fader, kFaderParamFaderColor), StripTestBody(fader));
  }
  Idle();
  const RCPtr<LPixelBuffer<int32_t>> pixels = Paint("fader_strip");
  ASSERT_FALSE(pixels.IsNull());
  for (int32_t fader = 0; fader < kFaderCount; ++fader) {
    SCOPED_TRACE(fader + 1);
    const LButton &button = *FaderButton(fader);
    ASSERT_EQ(button.GetRect().height, 95);
    const PointT<double> origin = button.GetRootPosition();
    const int32_t column = static_cast<int32_t>(button.GetRect().width / 2);
    // Rows of the button: the tip's first and last, then the fader colour's first and last.
    for (const auto &[row, tip] : {std::pair{0, true}, std::pair{49, true}, std::pair{50, false},
                                   std::pair{94, false}}) {
      SCOPED_TRACE(row);
      const uint32_t fill = tip ? StripTestTip(fader) : StripTestBody(fader);
      const uint32_t expected = CompositeOver(LookColourAt(button, {column, row}), fill);
      const uint32_t shown = ReadPixel(*pixels, static_cast<int32_t>(origin.x) + column,
                                       static_cast<int32_t>(origin.y) + row);
      EXPECT_TRUE(ColoursMatch(shown, expected, 3))
          << "shows " << ArgbText(shown) << ", expected " << ArgbText(expected);
    }
  }
}

TEST_F(FaderStripTest, ClickingAFaderButtonOpensTheEditorForItsFader) {
  for (int32_t fader = 0; fader < kFaderCount; ++fader) {
    SCOPED_TRACE(fader + 1);
    PickFader(fader);
    EXPECT_EQ(mFaderEditor->GetFirstParamID(), FaderParamId(fader, 0));
    EXPECT_EQ(Narrow(FaderChild<LLabel>(L"faderNameLabel")->GetText()),
              "FADER " + std::to_string(fader + 1));
    EXPECT_TRUE(mFaderEditor->IsShown(true));
    for (int32_t other = 0; other < kFaderCount; ++other) {
      EXPECT_EQ(FaderButton(other)->IsOn(), other == fader) << other;
    }
  }
  // Picking a pad clears the strip.
  Click(*Pad(5));
  Idle();
  for (int32_t fader = 0; fader < kFaderCount; ++fader) EXPECT_FALSE(FaderButton(fader)->IsOn());
}

TEST_F(FaderStripTest, SelectButtonChecksAButtonAndIgnoresAnIndexPastTheFaders) {
  EXPECT_EQ(mStrip->SelectButton(8), 8);
  EXPECT_EQ(mStrip->SelectButton(255), 8);
  for (int32_t fader = 0; fader < kFaderCount; ++fader) EXPECT_FALSE(FaderButton(fader)->IsOn());
  EXPECT_EQ(mStrip->SelectButton(4), 1);
  EXPECT_TRUE(FaderButton(4)->IsOn());
  EXPECT_EQ(mFaderEditor->GetFirstParamID(), FaderParamId(4, 0));
  mStrip->ClearSelection();
  EXPECT_FALSE(FaderButton(4)->IsOn());
}

TEST_F(FaderStripTest, FaderAndGlobalChangesRedrawTheStripAndPadChangesDoNot) {
  const struct {
    int32_t id;
    Variant value;
    bool redraws;
  } cases[] = {
      {FaderParamId(0, kFaderParamTipColor), PadColourValue(1, 2, 3), true},
      {FaderParamId(7, kFaderParamStyle), Variant::FromByte(1), true},
      {600, Variant::FromByte(3), true},
      {kFirstFaderOffset - 3, PadColourValue(4, 5, 6), false},
      {100, Variant::FromByte(3), false},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.id);
    LastNative().mInvalidatedAreas.clear();
    Store(c.id, c.value);
    Idle();
    EXPECT_EQ(StripRedrawn(), c.redraws);
  }
  // Lists of changes: one with a fader id among pad ids redraws, one of pad ids only does not.
  for (const auto &[range, redraws] : {std::pair{ParamRange{504, 10}, true},
                                       std::pair{ParamRange{0, 40}, false}}) {
    SCOPED_TRACE(range.first);
    LastNative().mInvalidatedAreas.clear();
    mServices.mEngine->NotifyParamValuesChanged(ParamDescriptors(range));
    Idle();
    EXPECT_EQ(StripRedrawn(), redraws);
  }
}

TEST_F(FaderStripTest, AFaderClickOutsideTheMainControlDoesNothing) {
  PickFader(1);
  ASSERT_EQ(mFaderEditor->GetFirstParamID(), FaderParamId(1, 0));
  // A second strip from the same descriptor, as the root control of a window of its own.
  mNative.push_back(std::make_unique<CFakeWindowServices>());
  mNative.back()->mClientSize = {400, 200};
  const RCPtr<LRootWindow> window = LRootWindow::Create(mCairo, mNative.back().get());
  mServices.AddRootWindow(RCPtr<IRootWindow>(window.Get()));
  mWindows.push_back(window);
  RCPtr<LControl> control;
  LControl::Create<LCustomFadersPanel>(control, nullptr, mStrip->GetDescriptor(), window);
  ASSERT_FALSE(control.IsNull());
  control->SetRootWindow(window);
  window->SetRootControl(control);
  window->ProcessLayoutQueue(INT32_MAX);
  const RCPtr<LCustomFadersPanel> lone(dynamic_cast<LCustomFadersPanel *>(control.Get()));
  ASSERT_FALSE(lone.IsNull());
  ASSERT_EQ(lone->GetFaderButtons().GetCount(), kFaderCount);

  // Checking a button is what a click does to it.
  EXPECT_EQ(lone->SelectButton(5), 1);
  Idle();
  EXPECT_EQ(mFaderEditor->GetFirstParamID(), FaderParamId(1, 0));
  EXPECT_TRUE(FaderButton(1)->IsOn());
}

}  // namespace

}  // namespace ZR::Testing
