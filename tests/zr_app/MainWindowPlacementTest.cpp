// Where the main window opens, on a fake screen: the stored placement or the descriptor's frame,
// fitted to the root control's size and kept on the screen.
#include <cstdint>
#include <optional>
#include <vector>

#include <gtest/gtest.h>

#include "ZRFramework/Application/MainWindowPlacement.h"

namespace ZR {
namespace {

// Two monitors side by side, the second one lower; a desktop panel at the top of the first.
const RectT<int32_t> kVirtualScreen{0, 0, 3840, 1200};
// The work area covers the first monitor alone, from y 32 to 1080. It matters when nothing is
// stored: kCreated at y 0 then opens at y 32, below the panel.
const RectT<int32_t> kWorkArea{0, 32, 1920, 1048};
// The descriptor's 1190 x 725 drawing area at 0, 0 with the window manager's frame.
const RectT<int32_t> kCreated{0, 0, 1200, 760};

// A main window whose root control has one fixed size, as the editor's has.
void FixedSize(RectT<int32_t> &frame) {
  // Writes the size and leaves x and y alone, so whatever position comes out is the work of
  // PlaceMainWindow.
  frame.width = 1200;
  frame.height = 760;
}

// The default of 1 opens the window unmaximised at its normal frame. The tests also pass 2, which
// opens restored, and 3, which opens maximised with the normal frame kept.
SWindowPlacement Stored(RectT<int32_t> normal, uint32_t showCommand = 1) {
  SWindowPlacement placement;
  placement.showCommand = showCommand;
  placement.normal = normal;
  return placement;
}

// A stored frame is held against the virtual screen, not the work area, so y 0 beside the panel
// stays as it is. A frame past the far edges moves back by its own size: x 5000 becomes 3840 -
// 1200 = 2640 and y 1500 becomes 1200 - 760 = 440.
TEST(MainWindowPlacementTest, OpensWhereItWasOrWhereTheDescriptorSaysKeptOnTheScreen) {
  const struct {
    const char *label;
    std::optional<SWindowPlacement> stored;
    RectT<int32_t> frame;
    bool maximized;
  } cases[] = {
      {"first start: the descriptor's place, below the panel", std::nullopt, {0, 32, 1200, 760},
       false},
      {"where it was", Stored({2000, 300, 1200, 760}), {2000, 300, 1200, 760}, false},
      {"on the second monitor, beside the panel's height", Stored({100, 0, 1200, 760}),
       {100, 0, 1200, 760}, false},
      {"on a monitor no longer there: moved back, size kept", Stored({5000, 1500, 1200, 760}),
       {2640, 440, 1200, 760}, false},
      {"left of and above the screen", Stored({-900, -50, 1200, 760}), {0, 0, 1200, 760}, false},
      {"larger than the screen: cut, then the control's size applies",
       Stored({-100, -100, 5000, 3000}), {0, 0, 1200, 760}, false},
      {"minimised: opens restored", Stored({300, 200, 1200, 760}, 2), {300, 200, 1200, 760},
       false},
      {"maximised", Stored({300, 200, 1200, 760}, 3), {300, 200, 1200, 760}, true},
  };
  for (const auto &c : cases) {
    const SMainWindowPlacement placement =
        PlaceMainWindow(c.stored, kCreated, kVirtualScreen, kWorkArea, FixedSize);
    EXPECT_EQ(placement.frame, c.frame) << c.label;
    EXPECT_EQ(placement.maximized, c.maximized) << c.label;
  }
}

// Without a size callback the cut itself shows in the result. A corner inside the screen stays and
// the size shrinks to what is left: from 100, 50 that is 3840 - 100 = 3740 by 1200 - 50 = 1150. A
// start outside the screen on either side gives x 0 and the full width of 3840.
TEST(MainWindowPlacementTest, AResizableWindowLargerThanTheScreenIsCutToIt) {
  const struct {
    const char *label;
    RectT<int32_t> normal;
    RectT<int32_t> frame;
  } cases[] = {
      {"wider and taller, inside", {100, 50, 5000, 3000}, {100, 50, 3740, 1150}},
      {"wider, starting left of the screen", {-200, 0, 5000, 700}, {0, 0, 3840, 700}},
      {"wider, starting beyond its right edge", {4000, 0, 5000, 700}, {0, 0, 3840, 700}},
  };
  for (const auto &c : cases) {
    const SMainWindowPlacement placement =
        PlaceMainWindow(Stored(c.normal), kCreated, kVirtualScreen, kWorkArea, nullptr);
    EXPECT_EQ(placement.frame, c.frame) << c.label;
  }
}

TEST(MainWindowPlacementTest, TheSizeLimitsApplyBeforeTheWindowIsMovedIn) {
  std::vector<RectT<int32_t>> asked;
  const SMainWindowPlacement placement = PlaceMainWindow(
      Stored({3500, 900, 400, 200}), kCreated, kVirtualScreen, kWorkArea,
      [&asked](RectT<int32_t> &frame) {
        asked.push_back(frame);
        frame.width = 800;
        frame.height = 600;
      });
  // One call, with the stored frame as it was: the callback sees the position before any move.
  EXPECT_EQ(asked, (std::vector<RectT<int32_t>>{{3500, 900, 400, 200}}));
  // The move has to use the enlarged size: 3840 - 800 = 3040 and 1200 - 600 = 600. Moving first,
  // with the stored width of 400, would give x 3440, and the window grown to 800 would then end at
  // 4240, off the screen.
  EXPECT_EQ(placement.frame, (RectT<int32_t>{3040, 600, 800, 600}));
}

TEST(MainWindowPlacementTest, ExtremeStoredFramesStayOnTheScreen) {
  // Both frames lie at the ends of the int32_t range, where a careless sum or difference
  // overflows. The first one's right edge is INT32_MIN + INT32_MAX = -1, just left of the screen;
  // the second one's is exactly INT32_MAX.
  for (const RectT<int32_t> normal :
       {RectT<int32_t>{INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX},
        RectT<int32_t>{INT32_MAX - 1, INT32_MAX - 1, 1, 1}}) {
    const SMainWindowPlacement placement =
        PlaceMainWindow(Stored(normal), kCreated, kVirtualScreen, kWorkArea, nullptr);
    EXPECT_GE(placement.frame.x, 0);
    EXPECT_GE(placement.frame.y, 0);
    // Added in 64 bits so that a wrong, huge frame fails the check instead of overflowing in it.
    EXPECT_LE(int64_t{placement.frame.x} + placement.frame.width, 3840);
    EXPECT_LE(int64_t{placement.frame.y} + placement.frame.height, 1200);
  }
}

}  // namespace
}  // namespace ZR
