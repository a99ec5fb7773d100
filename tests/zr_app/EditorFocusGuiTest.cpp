// The program itself on an X server (Xvfb), bare or with a window manager: where the keyboard
// focus goes and what the dialog windows are. After a start the keys reach the editor without a
// click, also once the pointer left a main window that opened under it; a dialog takes the focus
// when it opens and its owner takes it back when it closes, as after a message box or a file
// chooser (one brought to the front by a later start included); the error box after a file
// chooser belongs to the dialog that opened the chooser; a click on the main window behind a
// modal dialog leaves the focus in the dialog; the dialogs and message boxes are dialog windows
// of their owners, modal while they run, without minimise and maximise boxes, and open centred on
// their owners, the first one after a start too.
//
// The tests drive the editor with xdotool as a user would. They need nothing of a window manager
// but allow for one: where it decorates windows, a window's frame is its decorations' outside.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/EditorProcess.h"
#include "tests/support/GuiChild.h"
#include "tests/support/WaitLimits.h"
#include "tests/support/WindowPixelWait.h"
#include "tests/support/X11TopLevel.h"
#include "tests/support/X11WindowFacts.h"
#include "tests/zr_app/AppTestSupport.h"

namespace ZR::Testing {
namespace {

using Platform::Testing::HasDisplay;
using Platform::Testing::Xdotool;

// Bounds of waits that end as soon as what they wait for happens.
constexpr std::chrono::milliseconds kWindowWait = kWaitLimit;
constexpr std::chrono::milliseconds kFocusWait = kWaitLimit;

// Places in the main window's drawing area (the descriptor's layout): the menu bar's titles and
// File's entries, and the top edges of the pad editor's Note and Octave boxes, which show the
// focus frame.
const PointT<int32_t> kFileMenu{20, 10};
const PointT<int32_t> kHelpMenu{65, 10};
constexpr int32_t kMenuEntryX = 66;
constexpr int32_t kSendProjectY = 36;
constexpr int32_t kGetProjectY = 60;
constexpr int32_t kGlobalSettingsY = 180;
constexpr int32_t kAboutY = 36;
const PointT<int32_t> kNoteBoxTop{969, 96};
const PointT<int32_t> kOctaveBoxTop{969, 132};
// The focus frame's colour and a box's edge without it, in the program's skin.
constexpr uint32_t kFocusFrame = 0x3FA7D6;
constexpr uint32_t kBoxEdge = 0x4A565D;
// Global Settings' Load button, in the dialog's drawing area.
const PointT<int32_t> kLoadButton{66, 574};

std::string Id(unsigned long window) { return std::to_string(window); }

class EditorFocusGuiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!HasDisplay()) GTEST_SKIP() << "needs an X display: run under xvfb-run";
    ASSERT_EQ(mkdir((mHome / "runtime").c_str(), 0700), 0);
    ASSERT_TRUE(mX11.IsOpen());
    ASSERT_TRUE(mFacts.IsOpen());
  }

  // Starts the editor and waits for its main window; 0 when it did not show. The pointer goes to
  // the screen's far corner first, away from every window of the editor: with no window
  // holding the focus, the keys go to the window under the pointer, which would hide a focus
  // that the editor lost. Or it goes to the screen's middle, where the main window opens.
  unsigned long Start(const std::string &log = "editor.log", bool pointerWhereItOpens = false) {
    if (!(pointerWhereItOpens ? PointerToTheMiddle() : PointerAway())) return 0;
    mX11.Watch();
    mEditor = std::make_unique<CEditorProcess>(ZR_TEST_EDITOR_PROGRAM, mHome.Path(),
                                               std::vector<std::string>{}, log);
    mMain = mX11.WaitForViewable(mEditor->GetPid(), kWindowWait);
    return mMain;
  }
  // Starts the editor and waits until its main window holds the keyboard focus, as the window
  // manager gives it, or the editor itself without one.
  void StartFocused(bool pointerWhereItOpens = false) {
    ASSERT_NE(Start("editor.log", pointerWhereItOpens), 0u) << mEditor->ReadLog();
    ASSERT_TRUE(WaitForFocus(mMain)) << Describe();
  }
  bool PointerAway() {
    int width = 0;
    int height = 0;
    return ScreenSize(width, height) &&
           Xdotool({"mousemove", std::to_string(width - 1), std::to_string(height - 1)});
  }
  // With the keys following it, as on a fresh display.
  bool PointerToTheMiddle() {
    int width = 0;
    int height = 0;
    if (!ScreenSize(width, height) ||
        !Xdotool({"mousemove", std::to_string(width / 2), std::to_string(height / 2)})) {
      return false;
    }
    if (!mFacts.WindowManagerRuns()) mX11.LetTheKeysFollowThePointer();
    return true;
  }
  static bool ScreenSize(int &width, int &height) {
    std::string size;
    if (!Xdotool({"getdisplaygeometry"}, &size)) return false;
    const size_t blank = size.find(' ');
    if (blank == std::string::npos) return false;
    width = std::stoi(size.substr(0, blank));
    height = std::stoi(size.substr(blank + 1));
    return true;
  }

  bool WaitForFocus(unsigned long window) {
    return mX11.WaitUntil([&] { return mX11.GetFocusTopLevel() == window; }, kFocusWait);
  }
  // The editor's viewable windows.
  std::vector<unsigned long> Windows() { return mX11.GetViewable(mEditor->GetPid()); }
  // Waits for a viewable window of the editor other than those it has now (taken before the
  // step that opens one); 0 when none came.
  unsigned long WaitForNewWindow(const std::vector<unsigned long> &before) {
    unsigned long found = 0;
    mX11.WaitUntil(
        [&] {
          for (const unsigned long window : Windows()) {
            if (std::find(before.begin(), before.end(), window) == before.end()) found = window;
          }
          return found != 0;
        },
        kWindowWait);
    return found;
  }
  bool WaitForGone(unsigned long window) {
    return mX11.WaitUntil(
        [&] {
          const std::vector<unsigned long> shown = Windows();
          return std::find(shown.begin(), shown.end(), window) == shown.end();
        },
        kWindowWait);
  }
  // Presses keys in whatever window has the focus; a step that opens a window gets it back.
  unsigned long KeysOpeningAWindow(const std::string &keys) {
    const std::vector<unsigned long> before = Windows();
    if (!Xdotool({"key", keys})) return 0;
    return WaitForNewWindow(before);
  }
  // Clicks the points of a window in turn until a new window of the editor shows; that window,
  // 0 when none did. The clicks are made again while nothing shows, as the first ones may come
  // before the window takes input; once a dialog shows, the window it blocks takes none.
  unsigned long ClickUntilAWindowOpens(unsigned long window,
                                       const std::vector<PointT<int32_t>> &points) {
    const std::vector<unsigned long> before = Windows();
    const auto deadline = std::chrono::steady_clock::now() + kWindowWait;
    unsigned long opened = 0;
    while (opened == 0 && std::chrono::steady_clock::now() < deadline) {
      for (const PointT<int32_t> &point : points) {
        if (!Click(window, point)) return 0;
      }
      mX11.WaitUntil(
          [&] {
            for (const unsigned long shown : Windows()) {
              if (std::find(before.begin(), before.end(), shown) == before.end()) opened = shown;
            }
            return opened != 0;
          },
          std::chrono::milliseconds(500));
    }
    return opened;
  }
  // Opens the dialog of a menu entry of the main window with the pointer.
  unsigned long OpenFromMenu(const PointT<int32_t> &menu, int32_t entryY) {
    return ClickUntilAWindowOpens(mMain, {menu, {kMenuEntryX, entryY}});
  }
  bool Click(unsigned long window, const PointT<int32_t> &point) {
    return Xdotool({"mousemove", "--window", Id(window), std::to_string(point.x),
                    std::to_string(point.y), "click", "1"});
  }
  // Waits until the main window shows the focus frame on one of the pad editor's boxes.
  bool WaitForFocusFrameOn(const PointT<int32_t> &framed, const PointT<int32_t> &other) {
    std::vector<uint32_t> shown;
    return WaitForWindowPixels(mMain, {framed, other}, {kFocusFrame, kBoxEdge}, 12, kFocusWait,
                               shown);
  }
  // Whether the window's frame is centred on the owner's, to the pixel.
  ::testing::AssertionResult CentredOn(unsigned long window, unsigned long owner) {
    RectT<int32_t> frame;
    RectT<int32_t> ownerFrame;
    if (!mFacts.GetFrameRect(window, frame) || !mFacts.GetFrameRect(owner, ownerFrame)) {
      return ::testing::AssertionFailure() << "a window is gone";
    }
    const auto [x, y] = DoubledCentre(frame);
    const auto [ownerX, ownerY] = DoubledCentre(ownerFrame);
    if (std::abs(x - ownerX) <= 2 && std::abs(y - ownerY) <= 2) {
      return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << "the frame " << frame.width << " x " << frame.height << " at " << frame.x << ", "
           << frame.y << " is not centred on the owner's " << ownerFrame.width << " x "
           << ownerFrame.height << " at " << ownerFrame.x << ", " << ownerFrame.y;
  }
  std::string Describe() {
    std::string text = "windows:";
    for (const unsigned long window : Windows()) text += " " + Id(window);
    text += "; main " + Id(mMain) + ", focus " + Id(mX11.GetFocusTopLevel()) +
            (mFacts.WindowManagerRuns() ? ", with a window manager" : ", bare");
    return text + "\n" + (mEditor ? mEditor->ReadLog() : std::string());
  }

  CTempFolder mHome;
  LX11TopLevel mX11;
  LX11WindowFacts mFacts;
  std::unique_ptr<CEditorProcess> mEditor;
  unsigned long mMain = 0;
};

class EditorStartFocusTest : public EditorFocusGuiTest,
                             public ::testing::WithParamInterface<bool> {};

// The pad editor takes the focus while the main window is made, before a window manager
// activates the window: the keys reached nothing until a click. Without a window manager a main
// window that opened under the pointer had the keys only while the pointer stayed over it: once
// it left, Tab and the hot keys did nothing.
TEST_P(EditorStartFocusTest, AfterAStartTheKeysReachTheEditorWithoutAClick) {
  const bool pointerWhereItOpens = GetParam();
  StartFocused(pointerWhereItOpens);
  if (pointerWhereItOpens) {
    ASSERT_TRUE(PointerAway());
  }
  ASSERT_TRUE(WaitForFocusFrameOn(kNoteBoxTop, kOctaveBoxTop)) << Describe();
  ASSERT_TRUE(Xdotool({"key", "Tab"}));
  EXPECT_TRUE(WaitForFocusFrameOn(kOctaveBoxTop, kNoteBoxTop)) << "Tab did not move the focus\n"
                                                               << Describe();
  // The global hot keys: Ctrl+O and Ctrl+S open the file choosers.
  for (const char *keys : {"ctrl+o", "ctrl+s"}) {
    SCOPED_TRACE(keys);
    const unsigned long chooser = KeysOpeningAWindow(keys);
    ASSERT_NE(chooser, 0u) << Describe();
    EXPECT_TRUE(WaitForFocus(chooser)) << Describe();
    ASSERT_TRUE(Xdotool({"key", "Escape"}));
    EXPECT_TRUE(WaitForGone(chooser)) << Describe();
    EXPECT_TRUE(WaitForFocus(mMain)) << Describe();
  }
}

INSTANTIATE_TEST_SUITE_P(Pointer, EditorStartFocusTest, ::testing::Bool(),
                         [](const auto &info) {
                           return std::string(info.param ? "WhereTheWindowOpens" : "Away");
                         });

// Without a window manager the dialog took no focus, and a closing box, chooser or dialog left
// it on the screen's root.
TEST_F(EditorFocusGuiTest, ADialogTakesTheFocusAndItsOwnerTakesItBackWhenABoxOrTheDialogCloses) {
  StartFocused();
  const unsigned long dialog = OpenFromMenu(kFileMenu, kGetProjectY);
  ASSERT_NE(dialog, 0u) << Describe();
  ASSERT_TRUE(WaitForFocus(dialog)) << Describe();
  // The slot's list has the focus; Tab goes on to Get Project, which without a controller says
  // so in a box of its own.
  ASSERT_TRUE(Xdotool({"key", "Tab"}));
  const unsigned long box = KeysOpeningAWindow("Return");
  ASSERT_NE(box, 0u) << Describe();
  EXPECT_EQ(mFacts.GetTransientFor(box), dialog);
  EXPECT_TRUE(WaitForFocus(box)) << Describe();
  ASSERT_TRUE(Xdotool({"key", "Return"}));
  EXPECT_TRUE(WaitForGone(box)) << Describe();
  EXPECT_TRUE(WaitForFocus(dialog)) << Describe();
  // Tab goes on to Cancel.
  ASSERT_TRUE(Xdotool({"key", "Tab"}));
  ASSERT_TRUE(Xdotool({"key", "Return"}));
  EXPECT_TRUE(WaitForGone(dialog)) << Describe();
  EXPECT_TRUE(WaitForFocus(mMain)) << Describe();
  const unsigned long chooser = KeysOpeningAWindow("ctrl+o");
  ASSERT_NE(chooser, 0u) << Describe();
  EXPECT_TRUE(WaitForFocus(chooser)) << Describe();
  ASSERT_TRUE(Xdotool({"key", "Escape"}));
  EXPECT_TRUE(WaitForGone(chooser)) << Describe();
  EXPECT_TRUE(WaitForFocus(mMain)) << Describe();
}

// A later start brings the open file chooser to the front with the focus; closing the chooser
// left the focus on the screen's root without a window manager.
TEST_F(EditorFocusGuiTest, AChooserALaterStartBroughtToTheFrontGivesTheFocusBackWhenItCloses) {
  StartFocused();
  const unsigned long chooser = KeysOpeningAWindow("ctrl+o");
  ASSERT_NE(chooser, 0u) << Describe();
  ASSERT_TRUE(WaitForFocus(chooser)) << Describe();
  // The main window over the chooser with the focus, as after the user went elsewhere.
  ASSERT_TRUE(Xdotool({"windowraise", Id(mMain)}));
  ASSERT_TRUE(Xdotool({"windowfocus", "--sync", Id(mMain)}));
  CEditorProcess second(ZR_TEST_EDITOR_PROGRAM, mHome.Path(), {}, "second.log");
  EXPECT_EQ(second.WaitForExit(kWaitLimit), std::optional<int>(0)) << second.ReadLog();
  ASSERT_TRUE(WaitForFocus(chooser)) << Describe();
  ASSERT_TRUE(Xdotool({"key", "Escape"}));
  EXPECT_TRUE(WaitForGone(chooser)) << Describe();
  EXPECT_TRUE(WaitForFocus(mMain)) << Describe();
  const unsigned long again = KeysOpeningAWindow("ctrl+o");
  EXPECT_NE(again, 0u) << "the keys did not reach the main window\n" << Describe();
}

// The box that says a chosen settings file cannot be read comes right after the file chooser
// that Global Settings opened has closed: it belonged to the main window, which that dialog
// blocks, and a window manager handed the focus to the main window when it closed.
TEST_F(EditorFocusGuiTest, TheBoxAfterAChooserOfADialogBelongsToTheDialogAndGivesItTheFocusBack) {
  // In the folder the chooser starts in: a path into another folder takes a second Return, the
  // first one only going there.
  const std::string folder = mHome / "documents/Tavik/TRX88 Project Editor/User Presets";
  std::filesystem::create_directories(folder);
  const std::string bad = folder + "/bad.TRX88GlobalSettings";
  std::ofstream(bad) << "not a settings file\n";
  StartFocused();
  const unsigned long settings = OpenFromMenu(kFileMenu, kGlobalSettingsY);
  ASSERT_NE(settings, 0u) << Describe();
  const unsigned long chooser = ClickUntilAWindowOpens(settings, {kLoadButton});
  ASSERT_NE(chooser, 0u) << Describe();
  EXPECT_EQ(mFacts.GetTransientFor(chooser), settings);
  ASSERT_TRUE(WaitForFocus(chooser)) << Describe();
  ASSERT_TRUE(Xdotool({"key", "ctrl+l"}) && Xdotool({"key", "ctrl+a"}) &&
              Xdotool({"type", "--delay", "10", bad}));
  const unsigned long box = KeysOpeningAWindow("Return");
  ASSERT_NE(box, 0u) << "no box for the unreadable file\n" << Describe();
  EXPECT_EQ(mFacts.GetTransientFor(box), settings);
  EXPECT_TRUE(WaitForFocus(box)) << Describe();
  ASSERT_TRUE(Xdotool({"key", "Return"}));
  EXPECT_TRUE(WaitForGone(box)) << Describe();
  EXPECT_TRUE(WaitForFocus(settings)) << Describe();
  // The keys reach the dialog: Return presses Load, which has the focus since it was clicked.
  const unsigned long next = KeysOpeningAWindow("Return");
  ASSERT_NE(next, 0u) << "the keys did not reach Global Settings\n" << Describe();
  ASSERT_TRUE(WaitForFocus(next)) << Describe();
  ASSERT_TRUE(Xdotool({"key", "Escape"}));
  EXPECT_TRUE(WaitForGone(next)) << Describe();
  EXPECT_TRUE(WaitForFocus(settings)) << Describe();
}

// A window manager activates the window clicked; the main window behind a modal dialog takes no
// input, and the dialog stayed on top without the keys. Without a window manager a click changes
// no focus, and the click is left out there; a direct request for the focus does, there too.
TEST_F(EditorFocusGuiTest, AClickOnTheMainWindowBehindAModalDialogLeavesTheFocusInTheDialog) {
  StartFocused();
  const unsigned long settings = OpenFromMenu(kFileMenu, kGlobalSettingsY);
  ASSERT_NE(settings, 0u) << Describe();
  ASSERT_TRUE(WaitForFocus(settings)) << Describe();
  if (mFacts.WindowManagerRuns()) {
    // Far from the dialog, which stands over the main window's middle.
    ASSERT_TRUE(Click(mMain, {40, 700}));
    ASSERT_TRUE(mFacts.SyncWithWindowManager(kFocusWait)) << "the window manager did not answer";
    EXPECT_TRUE(WaitForFocus(settings)) << Describe();
    const std::vector<unsigned long> stacked = Windows();
    ASSERT_FALSE(stacked.empty());
    EXPECT_EQ(stacked.back(), settings) << Describe();
  }
  // Given the focus all the same (a window manager that does not keep it in the modal dialog, as
  // a direct request here does), the main window passes it on to the dialog.
  ASSERT_TRUE(Xdotool({"windowfocus", Id(mMain)}));
  EXPECT_TRUE(WaitForFocus(settings)) << Describe();
}

struct SDialogCase {
  const char *name;
  PointT<int32_t> menu;
  int32_t entryY;
  friend void PrintTo(const SDialogCase &c, std::ostream *os) { *os << c.name; }
};

class EditorDialogWindowTest : public EditorFocusGuiTest,
                               public ::testing::WithParamInterface<SDialogCase> {};

// The dialogs were normal windows to the window manager, with minimise and maximise boxes:
// minimising one hid the editor with it.
TEST_P(EditorDialogWindowTest, IsADialogOfItsOwnerModalWithoutMinimiseAndMaximiseAndCentredOnIt) {
  StartFocused();
  const unsigned long dialog = OpenFromMenu(GetParam().menu, GetParam().entryY);
  ASSERT_NE(dialog, 0u) << Describe();
  ASSERT_TRUE(WaitForFocus(dialog)) << Describe();
  std::vector<std::pair<unsigned long, unsigned long>> checked = {{dialog, mMain}};
  // Get Project says in a box that no controller answers: the box is checked with it.
  unsigned long box = 0;
  if (GetParam().entryY == kGetProjectY && GetParam().menu.x == kFileMenu.x) {
    ASSERT_TRUE(Xdotool({"key", "Tab"}));
    box = KeysOpeningAWindow("Return");
    ASSERT_NE(box, 0u) << Describe();
    checked.emplace_back(box, dialog);
  }
  for (const auto &[window, owner] : checked) {
    SCOPED_TRACE(window == box ? "the box" : "the dialog");
    EXPECT_EQ(mFacts.GetAtoms(window, "_NET_WM_WINDOW_TYPE"),
              std::vector<std::string>({"_NET_WM_WINDOW_TYPE_DIALOG"}));
    EXPECT_EQ(mFacts.GetTransientFor(window), owner);
    const std::vector<std::string> state = mFacts.GetAtoms(window, "_NET_WM_STATE");
    EXPECT_NE(std::find(state.begin(), state.end(), "_NET_WM_STATE_MODAL"), state.end());
    const std::optional<unsigned long> functions = mFacts.GetMotifFunctions(window);
    EXPECT_TRUE(functions.has_value()) << "no window functions named";
    if (functions.has_value()) {
      EXPECT_EQ(*functions & (kMotifFunctionAll | kMotifFunctionMinimize | kMotifFunctionMaximize),
                0u);
    }
    if (mFacts.WindowManagerRuns()) {
      // Openbox keeps minimising for every dialog window whatever the hints say; maximising
      // goes with what the hints allow.
      const std::vector<std::string> allowed = mFacts.GetAtoms(window, "_NET_WM_ALLOWED_ACTIONS");
      for (const char *action : {"_NET_WM_ACTION_MAXIMIZE_HORZ", "_NET_WM_ACTION_MAXIMIZE_VERT"}) {
        EXPECT_EQ(std::find(allowed.begin(), allowed.end(), action), allowed.end()) << action;
      }
    }
    EXPECT_TRUE(CentredOn(window, owner));
  }
  if (box != 0) {
    ASSERT_TRUE(WaitForFocus(box)) << Describe();
    ASSERT_TRUE(Xdotool({"key", "Return"}));
    EXPECT_TRUE(WaitForGone(box)) << Describe();
  }
  ASSERT_TRUE(mX11.SendDeleteWindow(dialog));
  EXPECT_TRUE(WaitForGone(dialog)) << Describe();
}

INSTANTIATE_TEST_SUITE_P(
    Dialogs, EditorDialogWindowTest,
    ::testing::Values(SDialogCase{"SendProject", kFileMenu, kSendProjectY},
                      SDialogCase{"GetProjectAndItsBox", kFileMenu, kGetProjectY},
                      SDialogCase{"GlobalSettings", kFileMenu, kGlobalSettingsY},
                      SDialogCase{"About", kHelpMenu, kAboutY}),
    [](const auto &info) { return std::string(info.param.name); });

// Opened while a window manager had not yet placed the window that shows it, the dialog took
// its place from that window's own rectangle and stood over the main window's title bar.
TEST_F(EditorFocusGuiTest, TheFirstDialogAfterAStartOpensCentredOnTheMainWindow) {
  ASSERT_NE(Start(), 0u) << mEditor->ReadLog();
  const unsigned long settings = OpenFromMenu(kFileMenu, kGlobalSettingsY);
  ASSERT_NE(settings, 0u) << Describe();
  EXPECT_TRUE(CentredOn(settings, mMain));
}

}  // namespace
}  // namespace ZR::Testing
