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

  std::string FocusedName() {
    const RCPtr<LControl> &focus = Window().GetFocusControl();
    return focus.IsNull() ? std::string("none") : Narrow(focus->GetName());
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
  // The grid has no menu of its own: a right click on a pad opens nothing and picks nothing.
  const size_t windows = mWindows.size() + mServices.mNativesByName.size();
  Click(*Pad(3), kButtonRight);
  EXPECT_TRUE(mGrid->GetChild(L"contextMenu").IsNull());
  EXPECT_TRUE(Pad(3)->GetChild(L"contextMenu").IsNull());
  EXPECT_EQ(mWindows.size() + mServices.mNativesByName.size(), windows);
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

  Click(*FindByPath(mMain, "viewDevice/showPadColorsOnButton"));
  EXPECT_FALSE(mGrid->GetShowOffColors());
  const RCPtr<LPixelBuffer<int32_t>> onPixels = Paint("on");
  ASSERT_FALSE(onPixels.IsNull());
  ExpectPadCentresShow(*onPixels, false);
}

TEST_F(PadGridPanelTest, ArrowKeysMoveTheFocusAcrossTheGridWrappingRound) {
  const struct {
    int32_t from;
    uint32_t key;
    uint32_t modifiers;
    int32_t to;
  } cases[] = {
      {0, kPadKeyRight, 0, 1},
      {7, kPadKeyRight, 0, 0},
      {0, kPadKeyLeft, 0, 7},
      {20, kPadKeyUp, 0, 28},
      {56, kPadKeyUp, 0, 0},
      {3, kPadKeyDown, 0, 59},
      {20, kPadKeyDown, 0, 12},
      // Held modifier keys change nothing.
      {20, kPadKeyRight, kModifierShift, 21},
      {20, kPadKeyLeft, kModifierCtrl, 19},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(testing::Message() << "pad " << c.from + 1 << " key " << c.key);
    // Picking a pad hands the focus to the pad editor; the focus comes back with Tab or, as
    // here, directly.
    Pad(c.from)->SetFocus(true);
    ASSERT_EQ(FocusedName(), "pad" + std::to_string(c.from + 1));
    const std::vector<int32_t> checked = CheckedPads();
    Key(c.key, c.modifiers);
    EXPECT_EQ(FocusedName(), "pad" + std::to_string(c.to + 1));
    uint32_t column = 99;
    uint32_t row = 99;
    ASSERT_EQ(mGrid->GetCurrentCell(column, row), S_OK);
    EXPECT_EQ(static_cast<int32_t>(row * 8 + column), c.to);
    // Moving the focus picks no pad.
    EXPECT_EQ(CheckedPads(), checked);
  }
}

TEST_F(PadGridPanelTest, WithoutACursorTheFirstArrowStartsFromTheBottomLeftPad) {
  uint32_t column = 0;
  uint32_t row = 0;
  ASSERT_EQ(mGrid->GetCurrentCell(column, row), E_FAIL);
  const RCPtr<LKeyParam> right(new LKeyParam(KeyCode::FromVirtualKey(kPadKeyRight, 0), false));
  EXPECT_EQ(mGrid->HandleKey(right), S_OK);
  EXPECT_EQ(FocusedName(), "pad2");
  // A key other than an arrow is taken and moves nothing.
  const RCPtr<LKeyParam> home(new LKeyParam(KeyCode::FromVirtualKey(0x24, 0), false));
  EXPECT_EQ(mGrid->HandleKey(home), S_OK);
  EXPECT_EQ(FocusedName(), "pad2");
}

// A change of one value as the engine announces it; whether the grid redraws for it.
TEST_F(PadGridPanelTest, PadChangesRedrawTheGridAndNothingIsWrittenForThem) {
  Idle();
  const struct {
    int32_t id;
    Variant value;
    bool redraws;
  } cases[] = {
      {PadParamId(5, kPadParamOffColor), PadColourValue(1, 2, 3), true},
      {PadParamId(5, kPadParamGroupByte), Variant::FromByte(0x61), true},
      // Group bytes whose shapes would reach past the grid: a drum group on the top row's last
      // pad and a chromatic keyboard on the top row.
      {PadParamId(63, kPadParamGroupByte), Variant::FromByte(0x61), true},
      {PadParamId(56, kPadParamGroupByte), Variant::FromByte(0x21), true},
      {600, Variant::FromByte(3), false},
      {512, Variant::FromByte(9), false},
  };
  const RectT<double> grid{mGrid->GetRootPosition().x, mGrid->GetRootPosition().y,
                           mGrid->GetRect().width, mGrid->GetRect().height};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.id);
    std::vector<Variant> before;
    for (int32_t id = 0; id < 630; ++id) before.push_back(Stored(id));
    LastNative().mInvalidatedAreas.clear();
    Store(c.id, c.value);
    Idle();
    // The grid's own redraw: an area of the grid itself. The fader strip around the grid
    // redraws its whole area for fader and global changes, which is not the grid's doing.
    bool redrawn = false;
    for (const RectT<int32_t> &area : LastNative().mInvalidatedAreas) {
      redrawn = redrawn || (area.x <= grid.x && area.y <= grid.y &&
                            area.x + area.width >= grid.x + grid.width &&
                            area.y + area.height >= grid.y + grid.height &&
                            area.x >= grid.x - 1 && area.y >= grid.y - 1 &&
                            area.x + area.width <= grid.x + grid.width + 1 &&
                            area.y + area.height <= grid.y + grid.height + 1);
    }
    EXPECT_EQ(redrawn, c.redraws);
    // Only the announced value changed; in particular no pad past the grid was written.
    EXPECT_EQ(GetApplicationNotificationCenter()->GetQueuedCount(), 0);
    for (int32_t id = 0; id < 630; ++id) {
      if (id == c.id) continue;
      EXPECT_EQ(Stored(id).GetUInt8(), before[static_cast<size_t>(id)].GetUInt8()) << id;
    }
  }
}

}  // namespace

}  // namespace ZR::Testing
