// The pad grid in the program's main view: its 64 radio pads, each pad's fill in its off or on
// colour read from the engine, the selection the device view sets, the arrow keys and what the
// engine's changes make it do.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DeviceControl/GeneratedCode/Engine/Src/RootModuleEngine.h"
#include "tests/trx88_ui/PadGridTestSupport.h"

namespace ZR::Testing {

namespace {

// A colour of its own for each pad and each of its two colours.
uint32_t GridTestColour(int32_t pad, bool off) {
  const uint32_t red = static_cast<uint32_t>(pad * 4);
  const uint32_t green = off ? 255 - static_cast<uint32_t>(pad * 3) : static_cast<uint32_t>(pad * 2);
  const uint32_t blue = off ? 0x30 : 0xC0;
  return 0xFF000000u | red << 16 | green << 8 | blue;
}

class PadGridPanelTest : public PadGridTest {
 protected:
  void SetUp() override {
    PadGridTest::SetUp();
    OpenMain();
  }

  std::vector<int32_t> CheckedPads() const {
    std::vector<int32_t> checked;
    for (int32_t pad = 0; pad < kPadCount; ++pad) {
      if (Pad(pad)->GetValue() >= 0.5) checked.push_back(pad);
    }
    return checked;
  }

  // What the painted window shows at a pad's centre against what the pad's fill under the
  // pad's own look gives there.
  void ExpectPadCentresShow(const LPixelBuffer<int32_t> &pixels, bool off) {
    for (int32_t pad = 0; pad < kPadCount; ++pad) {
      const LButton &button = *Pad(pad);
      const PointT<int32_t> centre = CentreOf(button);
      const PointT<int32_t> local{static_cast<int32_t>(button.GetRect().width / 2),
                                  static_cast<int32_t>(button.GetRect().height / 2)};
      const uint32_t expected = CompositeOver(LookColourAt(button, local), GridTestColour(pad, off));
      const uint32_t shown = ReadPixel(pixels, centre.x, centre.y);
      EXPECT_TRUE(ColoursMatch(shown, expected, 3))
          << "pad " << pad + 1 << " shows " << ArgbText(shown) << ", expected "
          << ArgbText(expected);
    }
  }
};

TEST_F(PadGridPanelTest, TheGridHoldsSixtyFourRadioPadsThatSetThemselves) {
  ASSERT_EQ(mGrid->GetPadButtons().GetCount(), kPadCount);
  for (int32_t pad = 0; pad < kPadCount; ++pad) {
    const LButton &button = *mGrid->GetPadButtons().GetConstData()[pad];
    EXPECT_EQ(Narrow(button.GetName()), "pad" + std::to_string(pad + 1));
    EXPECT_TRUE(button.IsRadio()) << pad;
    EXPECT_TRUE(button.IsAutoValueSet()) << pad;
  }
  Click(*Pad(11));
  EXPECT_EQ(CheckedPads(), std::vector<int32_t>{11});
  Click(*Pad(40));
  EXPECT_EQ(CheckedPads(), std::vector<int32_t>{40});
}

TEST_F(PadGridPanelTest, SelectButtonChecksOnePadAndClearSelectionNone) {
  EXPECT_EQ(mGrid->SelectButton(63), S_OK);
  EXPECT_EQ(CheckedPads(), std::vector<int32_t>{63});
  EXPECT_EQ(mGrid->SelectButton(5), S_OK);
  EXPECT_EQ(CheckedPads(), std::vector<int32_t>{5});
  // Past the grid: the number of pads, and the selection stays.
  EXPECT_EQ(mGrid->SelectButton(64), 64);
  EXPECT_EQ(mGrid->SelectButton(255), 64);
  EXPECT_EQ(CheckedPads(), std::vector<int32_t>{5});
  mGrid->ClearSelection();
  EXPECT_EQ(CheckedPads(), std::vector<int32_t>{});
}

TEST_F(PadGridPanelTest, EachPadShowsItsOffColourAndAfterTheSwitchItsOnColour) {
  for (int32_t pad = 0; pad < kPadCount; ++pad) {
    Variant off;
    Variant on;
    ColorToVariant(GridTestColour(pad, true), off);
    ColorToVariant(GridTestColour(pad, false), on);
    Store(PadParamId(pad, kPadParamOffColor), off);
    Store(PadParamId(pad, kPadParamOnColor), on);
  }
  Idle();
  const RCPtr<LPixelBuffer<int32_t>> offPixels = Paint("off");
  ASSERT_FALSE(offPixels.IsNull());
  ExpectPadCentresShow(*offPixels, true);

  mGrid->SetShowOffColors(false);
  EXPECT_FALSE(mGrid->GetShowOffColors());
  const RCPtr<LPixelBuffer<int32_t>> onPixels = Paint("on");
  ASSERT_FALSE(onPixels.IsNull());
  ExpectPadCentresShow(*onPixels, false);
}

}  // namespace

}  // namespace ZR::Testing
