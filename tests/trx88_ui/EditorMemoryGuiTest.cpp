// The program itself on an X server (Xvfb), driven with xdotool as a user would, its resident
// memory read from /proc: dragging the colour palette's hue strip from top to bottom and back,
// and switching between fader 1 and fader 2 a thousand times, leave it about as large as they
// found it. Where to press and move, and what the window must show after each step, come from
// the same descriptor laid out headlessly with the program's control classes. Each step is sent
// once the window shows the previous one's effect, so that the program sees, and paints, every
// hue of the drag and every switch, as a hand's gestures give them; the steps go through one
// xdotool that reads its commands as they come.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Panel/UI/ColorPaletteView.h"
#include "Panel/UI/ColorSelectionComboView.h"
#include "ZRFramework/Utilities/Sanitizers.h"
#include "tests/support/EditorProcess.h"
#include "tests/support/GuiChild.h"
#include "tests/support/WaitLimits.h"
#include "tests/support/WindowPixelWait.h"
#include "tests/support/X11TopLevel.h"
#include "tests/trx88_ui/FaderTestSupport.h"

extern char **environ;

namespace ZR::Testing {
namespace {

using Platform::Testing::HasDisplay;
using Platform::Testing::Xdotool;

// What the program may grow by: the hue drag, and a thousand fader switches.
constexpr int64_t kHueDragGrowthKb = 100 * 1024;
constexpr int64_t kFaderSwitchesGrowthKb = 5 * 1024;
constexpr int32_t kFaderSwitches = 1000;
// The pixels the pointer moves along the hue strip at each step of the drag.
constexpr int32_t kHueStep = 2;
// The square's pixel follows its image exactly (nearest neighbour); a step of the drag changes
// it by more than this in one channel.
constexpr uint32_t kSquareTolerance = 2;
// A point whose colour differs between two pictures, with its neighbours along a line alike (a
// pixel beside an edge may be rounded differently by the window's own surface).
constexpr uint32_t kMarkChangedBy = 40;
constexpr uint32_t kMarkSteadyWithin = 2;

std::string Number(int64_t value) { return std::to_string(value); }

// The resident memory of the process in kB; -1 when it cannot be read.
int64_t ResidentKb(pid_t pid) {
  std::ifstream status("/proc/" + Number(pid) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmRSS:", 0) == 0) return std::strtoll(line.c_str() + 6, nullptr, 10);
  }
  return -1;
}

uint32_t RgbOf(const LPixelBuffer<int32_t> &picture, PointT<int32_t> at) {
  return static_cast<uint32_t>(ReadPixel(picture, at.x, at.y)) & 0xFFFFFFu;
}

// A point of the area showing in `after` a colour clearly apart from `before`'s, with its two
// neighbours across or down alike; none when there is no such point.
std::optional<PointT<int32_t>> FindSteadyChange(const LPixelBuffer<int32_t> &after,
                                                const LPixelBuffer<int32_t> &before, RectT<int32_t> area) {
  for (int32_t y = std::max(area.y, 1); y < std::min(area.y + area.height, after.GetHeight() - 1); ++y) {
    for (int32_t x = std::max(area.x, 1); x < std::min(area.x + area.width, after.GetWidth() - 1); ++x) {
      const uint32_t colour = RgbOf(after, {x, y});
      if (ColoursMatch(colour, RgbOf(before, {x, y}), kMarkChangedBy)) continue;
      const auto alike = [&](PointT<int32_t> a, PointT<int32_t> b) {
        return ColoursMatch(colour, RgbOf(after, a), kMarkSteadyWithin) &&
               ColoursMatch(colour, RgbOf(after, b), kMarkSteadyWithin);
      };
      if (alike({x - 1, y}, {x + 1, y}) || alike({x, y - 1}, {x, y + 1})) return PointT<int32_t>{x, y};
    }
  }
  return std::nullopt;
}

// A point of the window and the colour (0xRRGGBB) it must show.
struct SMark {
  PointT<int32_t> at{};
  uint32_t colour = 0;
};

// One xdotool that carries out each line of commands as it is sent (xdotool reading its script
// from standard input), so that a step costs no program start; ended when this goes, and bounded
// as every outside program of the tests is.
class CXdotoolStream {
 public:
  CXdotoolStream() {
    // A write after xdotool has ended fails instead of ending the test program.
    mPreviousPipeHandler = signal(SIGPIPE, SIG_IGN);
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) return;
    std::vector<std::string> command = {"timeout", "-k", "2", Number(4 * kWaitLimitSeconds), "xdotool", "-"};
    std::vector<char *> argv;
    for (std::string &arg : command) argv.push_back(arg.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[0], STDIN_FILENO);
    const int spawned = posix_spawnp(&mPid, "timeout", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[0]);
    if (spawned != 0) {
      mPid = -1;
      close(fds[1]);
      return;
    }
    mInput = fds[1];
  }
  ~CXdotoolStream() {
    if (mInput >= 0) close(mInput);
    if (mPid > 0) {
      // End of its script: it ends at once, or its time limit ends it.
      int status = 0;
      while (waitpid(mPid, &status, 0) < 0 && errno == EINTR) {
      }
    }
    signal(SIGPIPE, mPreviousPipeHandler);
  }
  CXdotoolStream(const CXdotoolStream &) = delete;
  CXdotoolStream &operator=(const CXdotoolStream &) = delete;

  // Sends one line of commands; false when xdotool is not there to take it.
  bool Send(const std::string &commands) {
    const std::string line = commands + "\n";
    size_t done = 0;
    while (mInput >= 0 && done < line.size()) {
      const ssize_t written = write(mInput, line.data() + done, line.size() - done);
      if (written < 0 && errno == EINTR) continue;
      if (written <= 0) return false;
      done += static_cast<size_t>(written);
    }
    return mInput >= 0;
  }

 private:
  pid_t mPid = -1;
  int mInput = -1;
  sighandler_t mPreviousPipeHandler = SIG_DFL;
};

class EditorMemoryGuiTest : public FaderTest {
 protected:
  void SetUp() override {
    if (!HasDisplay()) GTEST_SKIP() << "needs an X display: run under xvfb-run";
    FaderTest::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_EQ(mkdir((mHome / "runtime").c_str(), 0700), 0);
  }

  static RectT<int32_t> RootRectOf(const LControl &control) {
    const PointT<double> origin = control.GetRootPosition();
    return {static_cast<int32_t>(origin.x), static_cast<int32_t>(origin.y),
            static_cast<int32_t>(control.GetRect().width), static_cast<int32_t>(control.GetRect().height)};
  }

  // A point of the area where `after` shows its own colour against `before`.
  static void MarkOf(const LPixelBuffer<int32_t> &after, const LPixelBuffer<int32_t> &before,
                     RectT<int32_t> area, const std::string &what, SMark &mark) {
    const std::optional<PointT<int32_t>> at = FindSteadyChange(after, before, area);
    ASSERT_TRUE(at.has_value()) << what << " shows nothing of its own";
    mark = {*at, RgbOf(after, *at)};
  }

  static void WaitForMark(unsigned long window, const SMark &mark, uint32_t tolerance, const std::string &what) {
    std::vector<uint32_t> shown;
    ASSERT_TRUE(WaitForWindowPixels(window, {mark.at}, {mark.colour}, tolerance, kWaitLimit, shown))
        << what << ": at " << mark.at.x << ", " << mark.at.y << " the window shows "
        << ArgbText(shown.empty() ? 0 : shown[0]) << " instead of " << ArgbText(mark.colour);
  }

  // The program started, its main window shown and showing its start.
  struct SProgram {
    std::unique_ptr<CEditorProcess> editor;
    unsigned long windowId = 0;
    std::string window;
  };
  void StartProgram(const SMark &started, SProgram &program) {
    LX11TopLevel x11;
    ASSERT_TRUE(x11.IsOpen());
    x11.Watch();
    // No MIDI device; under the address sanitizer no quarantine of freed blocks, which would
    // count as resident what the program has given back.
    std::vector<std::string> environment{"ZR_MIDI_BACKEND=loopback"};
    if (kAddressSanitizer) {
      const char *options = std::getenv("ASAN_OPTIONS");
      environment.push_back(std::string("ASAN_OPTIONS=") + (options != nullptr ? options : "") +
                            ":quarantine_size_mb=0:thread_local_quarantine_size_kb=0");
    }
    program.editor = std::make_unique<CEditorProcess>(ZR_TEST_EDITOR_PROGRAM, mHome.Path(),
                                                      std::vector<std::string>{}, "editor.log", environment);
    program.windowId = x11.WaitForViewable(program.editor->GetPid(), kWaitLimit);
    ASSERT_NE(program.windowId, 0u) << program.editor->ReadLog();
    program.window = std::to_string(program.windowId);
    ASSERT_TRUE(Xdotool({"windowfocus", "--sync", program.window}));
    ASSERT_NO_FATAL_FAILURE(WaitForMark(program.windowId, started, kMarkSteadyWithin, "the window at its start"))
        << program.editor->ReadLog();
  }

  Platform::Testing::TempFolder mHome;
};

TEST_F(EditorMemoryGuiTest, DraggingTheHueStripLeavesTheEditorAsLargeAsItFoundIt) {
  // The gestures and what they show, headlessly from the program's own descriptor.
  const RCPtr<LColorSelectionPanel> onColour = EditorChild<LColorSelectionPanel>(L"padOnColorPanel");
  ASSERT_FALSE(onColour.IsNull());
  const RCPtr<LColorSelectionComboView> swatch = onColour->GetSwatch();
  const PointT<int32_t> swatchAt = CentreOf(*swatch);
  const RCPtr<LPixelBuffer<int32_t>> start = Paint("start");
  ASSERT_FALSE(start.IsNull());
  Click(*swatch);
  Idle();
  ASSERT_TRUE(swatch->IsDropDownShown());
  const RCPtr<LColorPaletteView> palette = swatch->GetPaletteView();
  const RCPtr<LControl> hue = palette->GetChild(L"hueSlider");
  const RCPtr<LControl> square = palette->GetChild(L"colorLocationLabel");
  ASSERT_FALSE(hue.IsNull() || square.IsNull());
  const RCPtr<LControl> thumb = hue->GetChild(L"thumb");
  ASSERT_FALSE(thumb.IsNull());
  // The watched point of the square, three quarters across and a quarter down, away from the
  // marker, and the pixel of the square's image that the stretched square shows there.
  const RectT<int32_t> client = square->GetLook(square->GetActiveLookIndex())->GetClientRect();
  const PointT<int32_t> local{client.width * 3 / 4, client.height / 4};
  const RectT<int32_t> squareRect = RootRectOf(*square);
  const PointT<int32_t> watched{squareRect.x + client.x + local.x, squareRect.y + client.y + local.y};
  const auto imagePixel = [](int32_t offset, int32_t extent) {
    return static_cast<int32_t>((offset + 0.5) * LColorPaletteView::kImageSize / extent);
  };
  const PointT<int32_t> source{imagePixel(local.x, client.width), imagePixel(local.y, client.height)};
  const auto shownHue = [&] {
    return SMark{watched, palette->GetPaletteBitmap()->GetPixel(source.x, source.y).ToARGB() & 0xFFFFFFu};
  };
  const SMark opened = shownHue();
  // The drag: the strip's thumb pressed and moved to the strip's top, to its bottom and back to
  // its top, kHueStep pixels at a time.
  const RectT<int32_t> strip = RootRectOf(*hue);
  const PointT<int32_t> grip = CentreOf(*thumb);
  std::vector<int32_t> path;
  for (int32_t y = grip.y - kHueStep; y > strip.y; y -= kHueStep) path.push_back(y);
  for (int32_t y = strip.y; y < strip.y + strip.height; y += kHueStep) path.push_back(y);
  for (int32_t y = strip.y + strip.height - 1; y > strip.y; y -= kHueStep) path.push_back(y);
  path.push_back(strip.y);
  std::vector<SMark> shown;
  PointerAt(grip);
  LastNative().mButtons |= kButtonLeft;
  Window().OnMouseButton(kMouseActionPress, kButtonLeft, 0, grip, 0);
  for (const int32_t y : path) {
    PointerAt({grip.x, y});
    Idle();
    shown.push_back(shownHue());
  }
  {
    std::vector<uint32_t> hues;
    for (const SMark &mark : shown) hues.push_back(mark.colour);
    std::sort(hues.begin(), hues.end());
    ASSERT_GT(std::unique(hues.begin(), hues.end()) - hues.begin(), strip.height / kHueStep / 2)
        << "the drag shows too few hues to tell anything";
  }

  // The program, its pointer driven by xdotool.
  SProgram program;
  ASSERT_NO_FATAL_FAILURE(StartProgram({swatchAt, RgbOf(*start, swatchAt)}, program));
  CXdotoolStream xdotool;
  const std::string move = "mousemove --window " + program.window + " ";
  ASSERT_TRUE(xdotool.Send(move + Number(swatchAt.x) + " " + Number(swatchAt.y) + " mousedown 1 mouseup 1"));
  ASSERT_NO_FATAL_FAILURE(WaitForMark(program.windowId, opened, kSquareTolerance, "the palette opened"));
  const int64_t before = ResidentKb(program.editor->GetPid());
  ASSERT_GT(before, 0);
  ASSERT_TRUE(xdotool.Send(move + Number(grip.x) + " " + Number(grip.y) + " mousedown 1"));
  for (size_t i = 0; i < path.size(); ++i) {
    ASSERT_TRUE(xdotool.Send(move + Number(grip.x) + " " + Number(path[i])));
    ASSERT_NO_FATAL_FAILURE(
        WaitForMark(program.windowId, shown[i], kSquareTolerance, "move " + Number(static_cast<int64_t>(i) + 1)));
  }
  const int64_t after = ResidentKb(program.editor->GetPid());
  ASSERT_TRUE(xdotool.Send("mouseup 1"));
  EXPECT_LE(after - before, kHueDragGrowthKb) << "the hue drag took the editor from " << before << " kB to "
                                              << after << " kB";
}

TEST_F(EditorMemoryGuiTest, AThousandFaderSwitchesLeaveTheEditorAsLargeAsTheyFoundIt) {
  // The switches, and what each shows: the fader clicked marked as chosen in the strip.
  const RCPtr<LButton> faders[] = {FaderButton(0), FaderButton(1)};
  const RCPtr<LPixelBuffer<int32_t>> start = Paint("start");
  PickFader(0);
  const RCPtr<LPixelBuffer<int32_t>> first = Paint("fader1");
  PickFader(1);
  const RCPtr<LPixelBuffer<int32_t>> second = Paint("fader2");
  ASSERT_FALSE(start.IsNull() || first.IsNull() || second.IsNull());
  SMark chosen[2];
  ASSERT_NO_FATAL_FAILURE(MarkOf(*first, *second, RootRectOf(*faders[0]), "fader 1 chosen", chosen[0]));
  ASSERT_NO_FATAL_FAILURE(MarkOf(*second, *first, RootRectOf(*faders[1]), "fader 2 chosen", chosen[1]));

  SProgram program;
  ASSERT_NO_FATAL_FAILURE(StartProgram({chosen[0].at, RgbOf(*start, chosen[0].at)}, program));
  CXdotoolStream xdotool;
  const auto switchFaders = [&](int32_t count) {
    for (int32_t i = 0; i < count; ++i) {
      const PointT<int32_t> at = CentreOf(*faders[i % 2]);
      ASSERT_TRUE(xdotool.Send("mousemove --window " + program.window + " " + Number(at.x) + " " + Number(at.y) +
                               " mousedown 1 mouseup 1"));
      ASSERT_NO_FATAL_FAILURE(
          WaitForMark(program.windowId, chosen[i % 2], kMarkSteadyWithin, "switch " + Number(i + 1)));
    }
  };
  // A few switches first: the fader editor is made when it is first shown.
  ASSERT_NO_FATAL_FAILURE(switchFaders(10));
  const int64_t before = ResidentKb(program.editor->GetPid());
  ASSERT_GT(before, 0);
  ASSERT_NO_FATAL_FAILURE(switchFaders(kFaderSwitches));
  const int64_t after = ResidentKb(program.editor->GetPid());
  EXPECT_LE(after - before, kFaderSwitchesGrowthKb)
      << kFaderSwitches << " fader switches took the editor from " << before << " kB to " << after << " kB";
}

}  // namespace
}  // namespace ZR::Testing
