// The program itself on an X server (Xvfb), driven with xdotool as a user would: the group
// presets dragged from the presets panel onto the pad grid (press on the preset's label, several
// moves, release), the project saved with Ctrl+S, and the saved file read back by the tests' own
// project-file reader. Where to press and move comes from the same descriptor laid out
// headlessly with the program's control classes; the same gesture made headlessly gives the
// pictures the real window must show at each step. A window repaints only after it has handled
// the pointer's events, and GTK folds pointer moves that wait together into one: each move is
// therefore sent only once the window shows the previous one's effect, so that the program sees
// the drag the way a hand makes it.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <array>
#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "ZRFramework/Controls/Dropper.h"
#include "tests/support/EditorProcess.h"
#include "tests/support/FileArrival.h"
#include "tests/support/GuiChild.h"
#include "tests/support/ProjectFileReader.h"
#include "tests/support/WindowPixelWait.h"
#include "tests/support/X11TopLevel.h"
#include "tests/trx88_ui/PadGridTestSupport.h"
#include "tests/support/WaitLimits.h"

namespace ZR::Testing {
namespace {

using namespace std::chrono_literals;
using Platform::Testing::HasDisplay;
using Platform::Testing::Xdotool;

constexpr auto kDropGuiWait = Testing::kWaitLimit;
// How far above the pointer the grid looks for the pad a preset is dropped on, at 96 DPI.
constexpr int32_t kDropPointAbove = 23;
// Moves of one drag after the press; the last ends on the target.
constexpr int kDragMoves = 5;
// A colour that changed between two pictures, at a point whose neighbours show the same colour
// (a pixel on an edge may be rounded differently by the window's own surface).
constexpr uint32_t kChangedBy = 40;
constexpr uint32_t kSteadyWithin = 2;
// The height of the lowest strip of a group button, inside its look's caption band.
constexpr int32_t kGroupBand = 10;

std::string DropNumber(int32_t value) { return std::to_string(value); }

uint32_t RgbAt(const LPixelBuffer<int32_t> &picture, int32_t x, int32_t y) {
  return static_cast<uint32_t>(ReadPixel(picture, x, y)) & 0xFFFFFFu;
}

// A point of the window and the colour it must show there.
struct SWindowMark {
  PointT<int32_t> at{};
  uint32_t colour = 0;  // 0xRRGGBB
};

// A point inside the area whose colour in `after` differs clearly from `before` and from every
// picture of `others`, with the eight neighbours of the point in `after` showing the same colour;
// searched on a coarse grid, rows from the area's middle outward.
std::optional<SWindowMark> FindChangedPoint(const LPixelBuffer<int32_t> &after,
                                            const LPixelBuffer<int32_t> &before,
                                            const std::vector<const LPixelBuffer<int32_t> *> &others,
                                            RectT<int32_t> area) {
  const int32_t left = std::max(area.x + 1, 1);
  const int32_t right = std::min(area.x + area.width - 1, after.GetWidth() - 1);
  const int32_t top = std::max(area.y + 1, 1);
  const int32_t bottom = std::min(area.y + area.height - 1, after.GetHeight() - 1);
  const int32_t middle = (top + bottom) / 2;
  for (int32_t step = 0; middle - step >= top || middle + step < bottom; step += 2) {
    for (const int32_t y : {middle - step, middle + step}) {
      if (y < top || y >= bottom) continue;
      for (int32_t x = left; x < right; x += 2) {
        const uint32_t colour = RgbAt(after, x, y);
        if (ColoursMatch(colour, RgbAt(before, x, y), kChangedBy)) continue;
        bool distinct = true;
        for (const LPixelBuffer<int32_t> *other : others) {
          distinct = distinct && !ColoursMatch(colour, RgbAt(*other, x, y), kChangedBy);
        }
        bool steady = distinct;
        for (int32_t dy = -1; steady && dy <= 1; ++dy) {
          for (int32_t dx = -1; steady && dx <= 1; ++dx) {
            steady = ColoursMatch(colour, RgbAt(after, x + dx, y + dy), kSteadyWithin);
          }
        }
        if (steady) return SWindowMark{{x, y}, colour};
      }
    }
  }
  return std::nullopt;
}

// One drag of a group preset onto the grid as the window receives it: where the button goes
// down, the moves (each with what the window shows once it has handled it), where it comes up.
struct SPresetDrag {
  std::string what;
  PointT<int32_t> press{};
  std::vector<std::pair<PointT<int32_t>, SWindowMark>> moves;
  SWindowMark group;  // inside the new group button, once the drop has built it
};

class PresetDropGuiTest : public PadGridTest {
 protected:
  void SetUp() override {
    if (!HasDisplay()) GTEST_SKIP() << "needs an X display: run under xvfb-run";
    PadGridTest::SetUp();
    if (HasFatalFailure()) return;
    OpenMain();
    if (HasFatalFailure()) return;
    ASSERT_EQ(mkdir((mHome / "runtime").c_str(), 0700), 0);
    ASSERT_EQ(mkdir((mHome / "saved").c_str(), 0700), 0);
  }

  RCPtr<LControl> PresetLabel(const std::string &name) {
    return FindByPath(mMain, "viewDevice/padPresetsPanel/" + name);
  }

  // A point of the window over the device view's own background, which has no tooltip: the
  // pointer rests there while the test compares the window with a picture.
  PointT<int32_t> RestingPoint() {
    const RCPtr<LControl> view = FindByPath(mMain, "viewDevice");
    if (view.IsNull()) return {};
    for (const PointT<int32_t> candidate : {PointT<int32_t>{8, 60}, PointT<int32_t>{120, 470},
                                            PointT<int32_t>{700, 700}}) {
      PointT<int32_t> local;
      if (Window().HitTest(candidate, local, false).Get() == view.Get()) return candidate;
    }
    ADD_FAILURE() << "no point of the window shows the device view's background";
    return {};
  }

  // The group button of that name on the grid.
  RCPtr<LControl> GroupButton(const std::wstring &name) {
    const RCPtr<LControl> button = mGrid->GetChild(String(name.c_str()));
    EXPECT_FALSE(button.IsNull()) << Narrow(String(name.c_str())) << " was not built";
    return button;
  }

  static RectT<int32_t> RootRectOf(const LControl &control) {
    const PointT<double> origin = control.GetRootPosition();
    return {static_cast<int32_t>(origin.x), static_cast<int32_t>(origin.y),
            static_cast<int32_t>(control.GetRect().width),
            static_cast<int32_t>(control.GetRect().height)};
  }

  // The whole window's picture after the idle pass, as the program paints it when it is idle.
  RCPtr<LPixelBuffer<int32_t>> IdleAndPaint(const std::string &name) {
    Idle();
    return Paint(name);
  }

  // Makes the drag headlessly through the window's pointer entry points: press on the label's
  // centre, kDragMoves moves to the point kDropPointAbove pixels below the target pad's point
  // `depth` pixels down from its top, release there. Fills in what the real window must show
  // after each move and after the drop, against `start` (the window before any drop).
  void PlanDrag(const std::string &label, int32_t targetPad, int32_t depth,
                const std::wstring &groupButton, const LPixelBuffer<int32_t> &start,
                SPresetDrag &drag) {
    const RCPtr<LControl> source = PresetLabel(label);
    ASSERT_FALSE(source.IsNull());
    const RCPtr<LButton> pad = Pad(targetPad);
    ASSERT_FALSE(pad.IsNull());
    drag.what = label + " onto pad " + DropNumber(targetPad);
    drag.press = CentreOf(*source);
    const RectT<int32_t> padRect = RootRectOf(*pad);
    ASSERT_LT(depth, padRect.height);
    const PointT<int32_t> target{padRect.x + padRect.width / 2,
                                 padRect.y + depth + kDropPointAbove};

    PointerAt(drag.press);
    LastNative().mButtons |= kButtonLeft;
    Window().OnMouseButton(kMouseActionPress, kButtonLeft, 0, drag.press, 0);
    RCPtr<LPixelBuffer<int32_t>> previous = IdleAndPaint(label + "_pressed");
    ASSERT_FALSE(previous.IsNull());
    for (int move = 1; move <= kDragMoves; ++move) {
      const PointT<int32_t> at{drag.press.x + (target.x - drag.press.x) * move / kDragMoves,
                               drag.press.y + (target.y - drag.press.y) * move / kDragMoves};
      PointerAt(at);
      const RCPtr<LPixelBuffer<int32_t>> shown =
          IdleAndPaint(label + "_move_" + DropNumber(move));
      ASSERT_FALSE(shown.IsNull());
      const std::optional<SWindowMark> mark =
          FindChangedPoint(*shown, *previous, {}, {0, 0, kMainViewSize.width, kMainViewSize.height});
      ASSERT_TRUE(mark.has_value()) << drag.what << ": move " << move << " to " << at.x << ", "
                                    << at.y << " changes nothing in the window";
      drag.moves.emplace_back(at, *mark);
      previous = shown;
    }
    LastNative().mButtons &= ~kButtonLeft;
    Window().OnMouseButton(kMouseActionRelease, kButtonLeft, 0, target, 0);
    const RCPtr<LPixelBuffer<int32_t>> dropped = IdleAndPaint(label + "_dropped");
    ASSERT_FALSE(dropped.IsNull());
    const RCPtr<LControl> button = GroupButton(groupButton);
    ASSERT_FALSE(button.IsNull());
    // Inside the button, a colour the grid did not show before and the drag's last picture
    // (the dragged image and the outline over the same pads) did not either.
    // The caption band along the bottom of a group's look, which darkens the pads under it.
    RectT<int32_t> band = RootRectOf(*button);
    band.y += band.height - kGroupBand;
    band.height = kGroupBand;
    const std::optional<SWindowMark> group =
        FindChangedPoint(*dropped, start, {previous.Get()}, band);
    ASSERT_TRUE(group.has_value()) << Narrow(String(groupButton.c_str()))
                                   << " shows nothing of its own";
    drag.group = *group;
  }

  // A pointer move of the real window, then the wait until its effect shows.
  static void MoveAndWait(const std::string &window, PointT<int32_t> at, const SWindowMark &mark,
                          const std::string &what) {
    ASSERT_TRUE(Xdotool({"mousemove", "--sync", "--window", window, DropNumber(at.x),
                         DropNumber(at.y)}));
    ASSERT_NO_FATAL_FAILURE(WaitForMark(window, mark, what));
  }

  static void WaitForMark(const std::string &window, const SWindowMark &mark,
                          const std::string &what) {
    std::vector<uint32_t> shown;
    ASSERT_TRUE(WaitForWindowPixels(std::stoul(window), {mark.at}, {mark.colour}, kSteadyWithin,
                                    kDropGuiWait, shown))
        << what << ": at " << mark.at.x << ", " << mark.at.y << " the window shows "
        << ArgbText(shown.empty() ? 0 : shown[0]) << " instead of " << ArgbText(mark.colour);
  }

  // The drag in the real window: xdotool presses, moves step by step and releases.
  static void Drag(const std::string &window, const SPresetDrag &drag) {
    ASSERT_TRUE(Xdotool({"mousemove", "--sync", "--window", window, DropNumber(drag.press.x),
                         DropNumber(drag.press.y)}));
    ASSERT_TRUE(Xdotool({"mousedown", "1"}));
    int move = 0;
    for (const auto &[at, mark] : drag.moves) {
      ASSERT_NO_FATAL_FAILURE(
          MoveAndWait(window, at, mark, drag.what + ", move " + DropNumber(++move)));
    }
    ASSERT_TRUE(Xdotool({"mouseup", "1"}));
    ASSERT_NO_FATAL_FAILURE(WaitForMark(window, drag.group, drag.what + ", the group button"));
  }

  Platform::Testing::TempFolder mHome;
};

// A pad's note in a saved project: base note + 12 x octave.
int32_t SavedNote(const Trx88Wire::ProjectBytes &project, int32_t pad) {
  const std::vector<uint8_t> base =
      Trx88Wire::GetProjectValue(project, PadParamId(pad, kPadParamBaseNote));
  const std::vector<uint8_t> octave =
      Trx88Wire::GetProjectValue(project, PadParamId(pad, kPadParamOctave));
  if (base.size() != 1 || octave.size() != 1) return -1;
  return base[0] + 12 * octave[0];
}

int32_t SavedByte(const Trx88Wire::ProjectBytes &project, int32_t id) {
  const std::vector<uint8_t> value = Trx88Wire::GetProjectValue(project, id);
  return value.size() == 1 ? value[0] : -1;
}

TEST_F(PresetDropGuiTest, DraggedPresetsBecomeGroupsThatTheSavedProjectHolds) {
  // The gestures and the pictures they give, headlessly from the program's own descriptor.
  Idle();
  const PointT<int32_t> resting = RestingPoint();
  ASSERT_FALSE(HasFailure());
  PointerAt(resting);
  const RCPtr<LPixelBuffer<int32_t>> start = IdleAndPaint("start");
  ASSERT_FALSE(start.IsNull());
  // The drum preset's notes count up from the note its anchor holds before the drop.
  const int32_t drumStart = Stored(PadParamId(0, kPadParamBaseNote)).GetUInt8() +
                            12 * Stored(PadParamId(0, kPadParamOctave)).GetUInt8();
  // The scale keyboard's release lies over the row below pad 61, so that only the point above
  // the pointer finds the top row; the drum preset's stays on pad 0, the grid's lowest row.
  const int32_t padHeight = static_cast<int32_t>(Pad(0)->GetRect().height);
  SPresetDrag scaled;
  ASSERT_NO_FATAL_FAILURE(PlanDrag("scaledKeyboardLabel", 61, padHeight - 4,
                                   L"ScaledKeyboardGroupButton_65", *start, scaled));
  {
    PointT<int32_t> local;
    ASSERT_EQ(Window().HitTest(scaled.moves.back().first, local, false).Get(), Pad(53).Get())
        << "the scale keyboard's release is not over the row below its target";
  }
  SPresetDrag drum;
  ASSERT_NO_FATAL_FAILURE(
      PlanDrag("drumPadLabel", 0, padHeight / 4, L"DrumGroupButton_98", *start, drum));
  PointerAt(resting);
  const RCPtr<LPixelBuffer<int32_t>> grouped = IdleAndPaint("grouped");
  ASSERT_FALSE(grouped.IsNull());
  // Both groups as they show once the pointer rests: the scaled group keeps its look.
  const SWindowMark scaledAtRest{scaled.group.at, RgbAt(*grouped, scaled.group.at.x, scaled.group.at.y)};
  const SWindowMark drumAtRest{drum.group.at, RgbAt(*grouped, drum.group.at.x, drum.group.at.y)};
  EXPECT_FALSE(ColoursMatch(scaledAtRest.colour,
                            RgbAt(*start, scaled.group.at.x, scaled.group.at.y), kChangedBy))
      << "the scaled group's look is gone once the drum group is there";

  // The program, its pointer driven by xdotool.
  LX11TopLevel x11;
  ASSERT_TRUE(x11.IsOpen());
  x11.Watch();
  CEditorProcess editor(ZR_TEST_EDITOR_PROGRAM, mHome.Path(), {}, "editor.log",
                        {"ZR_MIDI_BACKEND=loopback"});
  const unsigned long mainId = x11.WaitForViewable(editor.GetPid(), kDropGuiWait);
  ASSERT_NE(mainId, 0u) << editor.ReadLog();
  const std::string main = std::to_string(mainId);
  ASSERT_TRUE(Xdotool({"windowfocus", "--sync", main}));
  ASSERT_NO_FATAL_FAILURE(MoveAndWait(main, resting,
                                      SWindowMark{resting, RgbAt(*start, resting.x, resting.y)},
                                      "the window before any drop"))
      << editor.ReadLog();

  ASSERT_NO_FATAL_FAILURE(Drag(main, scaled)) << editor.ReadLog();
  ASSERT_NO_FATAL_FAILURE(Drag(main, drum)) << editor.ReadLog();
  ASSERT_TRUE(Xdotool({"mousemove", "--sync", "--window", main, DropNumber(resting.x),
                       DropNumber(resting.y)}));
  std::vector<uint32_t> shown;
  EXPECT_TRUE(WaitForWindowPixels(mainId, {scaledAtRest.at, drumAtRest.at},
                                  {scaledAtRest.colour, drumAtRest.colour}, kSteadyWithin,
                                  kDropGuiWait, shown))
      << "the group buttons show " << ArgbText(shown.size() > 0 ? shown[0] : 0) << " and "
      << ArgbText(shown.size() > 1 ? shown[1] : 0) << " instead of "
      << ArgbText(scaledAtRest.colour) << " and " << ArgbText(drumAtRest.colour);

  // Ctrl+S, the save dialog answered with a path typed into its name entry.
  const std::string folder = mHome / "saved";
  const std::string path = folder + "/Groups.TRX88";
  CFileArrival arrival(folder, "Groups.TRX88");
  ASSERT_TRUE(Xdotool({"windowfocus", "--sync", main}));
  ASSERT_TRUE(Xdotool({"key", "ctrl+s"}));
  std::string save;
  ASSERT_TRUE(Xdotool({"search", "--sync", "--all", "--onlyvisible", "--pid",
                       std::to_string(editor.GetPid()), "--name", "^Select Save Location$"},
                      &save) &&
              !save.empty())
      << editor.ReadLog();
  ASSERT_TRUE(Xdotool({"windowfocus", "--sync", save}));
  ASSERT_TRUE(Xdotool({"key", "ctrl+a"}) && Xdotool({"type", "--delay", "10", path}) &&
              Xdotool({"key", "Return"}));
  ASSERT_TRUE(arrival.Wait(kDropGuiWait)) << "the project was not saved\n" << editor.ReadLog();

  const std::optional<Trx88Wire::ProjectBytes> saved =
      ProjectBytesOfFile(ReadProjectFileBytes(path));
  ASSERT_TRUE(saved.has_value());
  // The first group takes number 1 (0 is what every pad outside a group carries), the second 2.
  EXPECT_EQ(SavedByte(*saved, PadParamId(56, kPadParamGroupByte)), 0x41);
  EXPECT_EQ(SavedByte(*saved, PadParamId(0, kPadParamGroupByte)), 0x62);
  // Only the anchors carry a group byte.
  for (int32_t pad = 0; pad < kPadCount; ++pad) {
    if (pad == 0 || pad == 56) continue;
    EXPECT_EQ(SavedByte(*saved, PadParamId(pad, kPadParamGroupByte)), 0) << "pad " << pad;
  }
  // The scaled keyboard: the major scale from C1 along the top row.
  const std::array<int32_t, 8> major = {36, 38, 40, 41, 43, 45, 47, 48};
  for (int32_t column = 0; column < kPadsPerRow; ++column) {
    EXPECT_EQ(SavedNote(*saved, 56 + column), major[static_cast<size_t>(column)])
        << "pad " << 56 + column;
  }
  // The drum block: a semitone up per pad, row by row from the bottom left, from the note the
  // anchor had.
  for (int32_t row = 0; row < 4; ++row) {
    for (int32_t column = 0; column < 4; ++column) {
      const int32_t pad = row * kPadsPerRow + column;
      EXPECT_EQ(SavedNote(*saved, pad), drumStart + 4 * row + column) << "pad " << pad;
    }
  }

  ASSERT_TRUE(x11.SendDeleteWindow(mainId));
  EXPECT_EQ(editor.WaitForExit(kDropGuiWait), std::optional<int>(0)) << editor.ReadLog();
}

}  // namespace
}  // namespace ZR::Testing
