// The program itself on an X server (Xvfb) without a window manager: trx88-editor opens its main
// window, ends with exit code 0 when the window is asked to close, Alt+F4 is pressed, the session
// sends an end signal or the display goes away, stores its skin index and its window's placement
// and opens there next time; a later start, however soon after the first, hands its command line
// over and ends without a window of its own (bringing an open dialog to the front with the
// focus), and one that cannot hand it over starts no second editor; a start on another display
// shows an editor of its own there. Each run gets fresh folders
// and a MIDI backend that finds no server. Named pipes in place of its settings files neither
// hold the start nor get lost.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "ZRFramework/Application/SettingsFiles.h"
#include "ZRFramework/Platform/SingleInstance.h"
#include "ZRFramework/System/WindowPlacement.h"
#include "tests/support/EditorProcess.h"
#include "tests/support/GuiChild.h"
#include "tests/support/X11TopLevel.h"
#include "tests/support/X11WindowFacts.h"
#include "tests/zr_app/AppTestSupport.h"
#include "tests/zr_app/PrivateXServer.h"
#include "tests/support/WaitLimits.h"

namespace ZR::Testing {
namespace {

using Platform::Testing::HasDisplay;
using Platform::Testing::RunBounded;
using Platform::Testing::Xdotool;

std::string ReadFile(const std::string &path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The text between the first "<key>name</key><tag>" and the next "<".
std::string ValueOf(const std::string &plist, const std::string &key, const std::string &tag) {
  const std::string start = "<key>" + key + "</key><" + tag + ">";
  const size_t at = plist.find(start);
  if (at == std::string::npos) return "(missing)";
  const size_t from = at + start.size();
  return plist.substr(from, plist.find('<', from) - from);
}

// An idle connection to the hand-over socket, as another program of the user may hold one.
int ConnectIdle(const std::string &path) {
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
  if (connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

// Waits until one of the processes ends; its index, or -1 when none did within the limit.
int WaitForFirstEnd(const std::vector<CEditorProcess *> &processes,
                    std::chrono::milliseconds limit, std::optional<int> &code) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < deadline) {
    for (size_t i = 0; i < processes.size(); ++i) {
      code = processes[i]->WaitForExit(std::chrono::milliseconds(50));
      if (processes[i]->HasEnded()) return static_cast<int>(i);
    }
  }
  return -1;
}

// Another program's window over the whole screen, as when the user went to another program:
// xev, which shows a window and nothing else. It ends with the object.
class COtherProgramWindow {
 public:
  COtherProgramWindow() {
    mPid = fork();
    if (mPid == 0) {
      const int null = open("/dev/null", O_RDWR);
      dup2(null, 1);
      dup2(null, 2);
      execlp("xev", "xev", "-geometry", "1600x1200+0+0", "-name", "ZROtherProgram",
             static_cast<char *>(nullptr));
      _exit(127);
    }
  }
  ~COtherProgramWindow() {
    if (mPid <= 0) return;
    kill(mPid, SIGTERM);
    waitpid(mPid, nullptr, 0);
  }
  COtherProgramWindow(const COtherProgramWindow &) = delete;
  COtherProgramWindow &operator=(const COtherProgramWindow &) = delete;

  // Its window's id, once it shows; empty when it did not.
  std::string WaitForWindow() {
    std::string window;
    Xdotool({"search", "--sync", "--onlyvisible", "--name", "^ZROtherProgram$"}, &window);
    return window.substr(0, window.find('\n'));
  }

 private:
  pid_t mPid = -1;
};

class EditorGuiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!HasDisplay()) GTEST_SKIP() << "needs an X display: run under xvfb-run";
    ASSERT_EQ(mkdir((mHome / "runtime").c_str(), 0700), 0);
    ASSERT_TRUE(mX11.IsOpen());
  }

  std::string SettingsFolder() { return mHome / "config/Tavik/TRX88 Project Editor"; }
  // The hand-over socket of the editors on the test's display.
  std::string SocketPath() {
    return mHome / ("runtime/TavikTRX88EditorMainWindowClassPrevent-" +
                    Platform::GetSingleInstanceDisplayKey(std::getenv("DISPLAY")) + ".sock");
  }

  // What the first run stored: its skin index, and its window's placement at (120, 90).
  void ExpectStoredSettings() {
    const std::string user = ReadFile(SettingsFolder() + "/UserSettings.ini");
    EXPECT_EQ(ValueOf(user, "CurrentSkinIndex", "integer"), "0");
    const std::string profile = ReadFile(SettingsFolder() + "/Profile.ini");
    const auto bytes = DecodeBase64(ValueOf(profile, "WP", "string"));
    ASSERT_TRUE(bytes.has_value()) << profile;
    EXPECT_EQ(bytes->size(), kWindowPlacementSize);
    const std::optional<SWindowPlacement> stored = DecodeWindowPlacement(*bytes);
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(stored->normal.x, 120);
    EXPECT_EQ(stored->normal.y, 90);
  }

  // Starts the program and waits for its main window; 0 when it did not show in time.
  unsigned long StartAndWait(std::unique_ptr<CEditorProcess> &process,
                             const std::vector<std::string> &arguments = {}) {
    mX11.Watch();
    process = std::make_unique<CEditorProcess>(ZR_TEST_EDITOR_PROGRAM, mHome.Path(), arguments,
                                               "first.log");
    return mX11.WaitForViewable(process->GetPid(), kWaitLimit);
  }

  // Moves the main window to (120, 90) and opens File › Global Settings, whose dialog runs a
  // modal loop; the dialog's window, 0 when it did not open. The clicks are repeated while the
  // dialog has not shown (the main window takes no clicks once it has), after a wait long
  // enough for a slow machine: clicks given again while the dialog is on its way would go to
  // the main window.
  unsigned long OpenGlobalSettings(const CEditorProcess &editor, unsigned long window) {
    if (!Xdotool({"windowmove", "--sync", std::to_string(window), "120", "90"})) return 0;
    const std::string id = std::to_string(window);
    unsigned long dialog = 0;
    const auto deadline = WaitDeadline();
    while (dialog == 0 && std::chrono::steady_clock::now() < deadline) {
      if (!Xdotool({"mousemove", "--window", id, "20", "10", "click", "1"}) ||
          !Xdotool({"mousemove", "--window", id, "66", "180", "click", "1"})) {
        return 0;
      }
      mX11.WaitUntil(
          [&] {
            for (const unsigned long found : mX11.GetViewable(editor.GetPid())) {
              if (found != window) dialog = found;
            }
            return dialog != 0;
          },
          kWaitLimit / 6);
    }
    return dialog;
  }

  CTempFolder mHome;
  LX11TopLevel mX11;
};

TEST_F(EditorGuiTest, OpensItsWindowEndsOnCloseAndOpensWhereItWasLeft) {
  std::unique_ptr<CEditorProcess> editor;
  const unsigned long window = StartAndWait(editor);
  ASSERT_NE(window, 0u) << editor->ReadLog();
  EXPECT_EQ(mX11.GetTitle(window), "Tavik");
  int width = 0;
  int height = 0;
  ASSERT_TRUE(mX11.GetSize(window, width, height));
  EXPECT_EQ(width, 1190);
  EXPECT_EQ(height, 725);

  ASSERT_TRUE(Xdotool({"windowmove", "--sync", std::to_string(window), "120", "90"}));
  ASSERT_TRUE(mX11.SendDeleteWindow(window));
  EXPECT_EQ(editor->WaitForExit(kWaitLimit), std::optional<int>(0)) << editor->ReadLog();
  ExpectStoredSettings();

  // The next start opens where the window was left: its frame there (a window manager's
  // decorations, or the window itself without one).
  std::unique_ptr<CEditorProcess> again;
  const unsigned long reopened = StartAndWait(again);
  ASSERT_NE(reopened, 0u) << again->ReadLog();
  RectT<int32_t> frame;
  ASSERT_TRUE(LX11WindowFacts().GetFrameRect(reopened, frame));
  EXPECT_EQ(frame.x, 120);
  EXPECT_EQ(frame.y, 90);
  ASSERT_TRUE(mX11.SendDeleteWindow(reopened));
  EXPECT_EQ(again->WaitForExit(kWaitLimit), std::optional<int>(0)) << again->ReadLog();
}

TEST_F(EditorGuiTest, AltF4EndsIt) {
  std::unique_ptr<CEditorProcess> editor;
  const unsigned long window = StartAndWait(editor);
  ASSERT_NE(window, 0u) << editor->ReadLog();
  ASSERT_TRUE(Xdotool({"windowfocus", "--sync", std::to_string(window)}));
  ASSERT_TRUE(Xdotool({"key", "alt+F4"}));
  EXPECT_EQ(editor->WaitForExit(kWaitLimit), std::optional<int>(0)) << editor->ReadLog();
}

TEST_F(EditorGuiTest, ALaterStartHandsItsCommandLineOverAndEnds) {
  std::unique_ptr<CEditorProcess> first;
  const unsigned long window = StartAndWait(first);
  ASSERT_NE(window, 0u) << first->ReadLog();

  CEditorProcess second(ZR_TEST_EDITOR_PROGRAM, mHome.Path(), {mHome / "song.TRX88"}, "second.log");
  EXPECT_EQ(second.WaitForExit(kWaitLimit), std::optional<int>(0)) << second.ReadLog();
  EXPECT_EQ(mX11.WaitForViewable(second.GetPid(), std::chrono::milliseconds(0)), 0u);
  const std::string command = std::string(ZR_TEST_EDITOR_PROGRAM) + " " + (mHome / "song.TRX88");
  const std::string expected =
      "second start: received " + std::to_string(command.size() + 1) + " bytes, passed on";
  EXPECT_TRUE(first->WaitForLog(expected, kWaitLimit)) << first->ReadLog();

  ASSERT_TRUE(mX11.SendDeleteWindow(window));
  EXPECT_EQ(first->WaitForExit(kWaitLimit), std::optional<int>(0)) << first->ReadLog();
}

// One user with editors on two displays at once (two desktops side by side), in one runtime
// folder: each display shows an editor of its own, and a later start on either display hands
// its command line to that display's editor, not to the other one, where the user would not
// see it.
TEST_F(EditorGuiTest, EachDisplayHasItsOwnEditorAndALaterStartHandsOverToIt) {
  struct SDisplay {
    CPrivateXServer server;
    std::unique_ptr<LX11TopLevel> x11;
    std::unique_ptr<CEditorProcess> editor;
    unsigned long window = 0;
    std::vector<std::string> Environment(const std::string &home) const {
      return {"DISPLAY=" + server.GetDisplay(), "XAUTHORITY=" + home + "/no-authority"};
    }
  };
  SDisplay displays[2];
  for (int i = 0; i < 2; ++i) {
    SDisplay &display = displays[i];
    ASSERT_FALSE(display.server.GetDisplay().empty()) << "Xvfb did not start";
    display.x11 = std::make_unique<LX11TopLevel>(display.server.GetDisplay());
    ASSERT_TRUE(display.x11->IsOpen());
    display.x11->Watch();
    display.editor = std::make_unique<CEditorProcess>(
        ZR_TEST_EDITOR_PROGRAM, mHome.Path(), std::vector<std::string>{},
        "editor" + std::to_string(i) + ".log", display.Environment(mHome.Path()));
    display.window = display.x11->WaitForViewable(display.editor->GetPid(), kWaitLimit);
    ASSERT_NE(display.window, 0u) << "no editor on " << display.server.GetDisplay() << "\n"
                                  << display.editor->ReadLog();
  }

  for (int i = 0; i < 2; ++i) {
    SDisplay &display = displays[i];
    SCOPED_TRACE(display.server.GetDisplay());
    const std::string song = mHome / ("song" + std::to_string(i) + ".TRX88");
    CEditorProcess later(ZR_TEST_EDITOR_PROGRAM, mHome.Path(), {song},
                         "later" + std::to_string(i) + ".log", display.Environment(mHome.Path()));
    EXPECT_EQ(later.WaitForExit(kWaitLimit), std::optional<int>(0)) << later.ReadLog();
    EXPECT_EQ(display.x11->WaitForViewable(later.GetPid(), std::chrono::milliseconds(0)), 0u);
    const std::string command = std::string(ZR_TEST_EDITOR_PROGRAM) + " " + song;
    EXPECT_TRUE(display.editor->WaitForLog(
        "second start: received " + std::to_string(command.size() + 1) + " bytes, passed on",
        kWaitLimit))
        << display.editor->ReadLog();
  }
  // Each editor was handed its own display's command line, and only that one.
  for (const SDisplay &display : displays) {
    const std::string log = display.editor->ReadLog();
    size_t received = 0;
    for (size_t at = log.find("second start: received"); at != std::string::npos;
         at = log.find("second start: received", at + 1)) {
      ++received;
    }
    EXPECT_EQ(received, 1u) << log;
  }

  for (SDisplay &display : displays) {
    ASSERT_TRUE(display.x11->SendDeleteWindow(display.window));
    EXPECT_EQ(display.editor->WaitForExit(kWaitLimit), std::optional<int>(0))
        << display.editor->ReadLog();
  }
}

// A later start while a modal dialog is open brings the editor to the front with that dialog
// above its main window and the focus in the dialog: left under the main window, which takes no
// input then, the editor looked frozen. The dialogs: Global Settings (the program's own modal
// loop, true) and the file chooser of File > Open (the toolkit's, false).
class EditorDialogHandOverTest : public EditorGuiTest, public ::testing::WithParamInterface<bool> {
 protected:
  unsigned long OpenDialog(const CEditorProcess &editor, unsigned long window) {
    if (GetParam()) return OpenGlobalSettings(editor, window);
    if (!Xdotool({"windowfocus", "--sync", std::to_string(window)}) ||
        !Xdotool({"key", "ctrl+o"})) {
      return 0;
    }
    unsigned long dialog = 0;
    mX11.WaitUntil(
        [&] {
          for (const unsigned long found : mX11.GetViewable(editor.GetPid())) {
            if (found != window) dialog = found;
          }
          return dialog != 0;
        },
        kWaitLimit);
    return dialog;
  }
};

TEST_P(EditorDialogHandOverTest, ALaterStartBringsTheOpenDialogToTheFrontWithTheFocus) {
  std::unique_ptr<CEditorProcess> first;
  const unsigned long window = StartAndWait(first);
  ASSERT_NE(window, 0u) << first->ReadLog();
  const unsigned long dialog = OpenDialog(*first, window);
  ASSERT_NE(dialog, 0u) << "the dialog did not open\n" << first->ReadLog();
  // The main window over the dialog and another program's window over both with the focus, as
  // after the user went elsewhere: only the hand-over can bring the dialog back. (The main
  // window itself passes the focus on to a modal dialog of the program.)
  ASSERT_TRUE(Xdotool({"windowraise", std::to_string(window)}));
  COtherProgramWindow other;
  const std::string otherWindow = other.WaitForWindow();
  ASSERT_FALSE(otherWindow.empty()) << "the other program's window did not show";
  ASSERT_TRUE(Xdotool({"windowraise", otherWindow}));
  ASSERT_TRUE(Xdotool({"windowfocus", "--sync", otherWindow}));
  const auto dialogOnTopWithTheFocus = [&] {
    const std::vector<unsigned long> stacked = mX11.GetViewable(first->GetPid());
    return !stacked.empty() && stacked.back() == dialog && mX11.GetFocusTopLevel() == dialog;
  };
  ASSERT_FALSE(dialogOnTopWithTheFocus());

  CEditorProcess second(ZR_TEST_EDITOR_PROGRAM, mHome.Path(), {mHome / "song.TRX88"}, "second.log");
  EXPECT_EQ(second.WaitForExit(kWaitLimit), std::optional<int>(0)) << second.ReadLog();
  EXPECT_TRUE(mX11.WaitUntil(dialogOnTopWithTheFocus, kWaitLimit))
      << "stacked (bottom first):" << [&] {
           std::string text;
           for (const unsigned long found : mX11.GetViewable(first->GetPid())) {
             text += " " + std::to_string(found);
           }
           return text;
         }()
      << "; main " << window << ", dialog " << dialog << ", focus " << mX11.GetFocusTopLevel();
  EXPECT_TRUE(first->WaitForLog("second start: received", kWaitLimit)) << first->ReadLog();

  ASSERT_EQ(kill(first->GetPid(), SIGTERM), 0);
  EXPECT_EQ(first->WaitForExit(kWaitLimit), std::optional<int>(0)) << first->ReadLog();
}

INSTANTIATE_TEST_SUITE_P(Dialogs, EditorDialogHandOverTest, ::testing::Bool(),
                         [](const auto &info) {
                           return std::string(info.param ? "GlobalSettings" : "FileChooser");
                         });

TEST_F(EditorGuiTest, NamedPipesInPlaceOfItsSettingsFilesNeitherHoldTheStartNorGetLost) {
  std::filesystem::create_directories(SettingsFolder());
  const std::string user = SettingsFolder() + "/UserSettings.ini";
  const std::string profile = SettingsFolder() + "/Profile.ini";
  for (const std::string &path : {user, profile}) {
    ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
  }

  std::unique_ptr<CEditorProcess> editor;
  const unsigned long window = StartAndWait(editor);
  ASSERT_NE(window, 0u) << "the start waited on a pipe\n" << editor->ReadLog();
  ASSERT_TRUE(mX11.SendDeleteWindow(window));
  EXPECT_EQ(editor->WaitForExit(kWaitLimit), std::optional<int>(0)) << editor->ReadLog();

  // Each pipe is kept aside as a damaged file is, and the settings are written in its place.
  for (const std::string &path : {user, profile}) {
    SCOPED_TRACE(path);
    struct stat info {};
    ASSERT_EQ(lstat((path + ".bad").c_str(), &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode));
    ASSERT_EQ(lstat(path.c_str(), &info), 0);
    EXPECT_TRUE(S_ISREG(info.st_mode));
  }
  EXPECT_EQ(ValueOf(ReadFile(user), "CurrentSkinIndex", "integer"), "0");
  EXPECT_NE(ValueOf(ReadFile(profile), "WP", "string"), "(missing)");
}

class EditorSignalTest : public EditorGuiTest, public ::testing::WithParamInterface<int> {};

TEST_P(EditorSignalTest, AnEndSignalEndsItAsItsExitDoes) {
  std::unique_ptr<CEditorProcess> editor;
  const unsigned long window = StartAndWait(editor);
  ASSERT_NE(window, 0u) << editor->ReadLog();
  ASSERT_TRUE(Xdotool({"windowmove", "--sync", std::to_string(window), "120", "90"}));
  ASSERT_EQ(kill(editor->GetPid(), GetParam()), 0);
  EXPECT_EQ(editor->WaitForExit(kWaitLimit), std::optional<int>(0)) << editor->ReadLog();
  ExpectStoredSettings();
  EXPECT_NE(editor->ReadLog().find(std::string("ending on SIG") + sigabbrev_np(GetParam())),
            std::string::npos)
      << editor->ReadLog();
}

INSTANTIATE_TEST_SUITE_P(Signals, EditorSignalTest, ::testing::Values(SIGTERM, SIGINT, SIGHUP),
                         [](const auto &info) { return std::string(sigabbrev_np(info.param)); });

TEST_F(EditorGuiTest, AnEndSignalWhileTheFileChooserIsOpenStillEndsIt) {
  std::unique_ptr<CEditorProcess> editor;
  const unsigned long window = StartAndWait(editor);
  ASSERT_NE(window, 0u) << editor->ReadLog();
  ASSERT_TRUE(Xdotool({"windowfocus", "--sync", std::to_string(window)}));
  ASSERT_TRUE(Xdotool({"key", "ctrl+o"}));
  // The chooser is the process's second window.
  const auto deadline = WaitDeadline();
  size_t windows = 0;
  while (windows < 2 && std::chrono::steady_clock::now() < deadline) {
    const Platform::Testing::SCommandResult found = RunBounded(
        {"xdotool", "search", "--onlyvisible", "--pid", std::to_string(editor->GetPid())},
        kWaitLimitSeconds);
    windows = static_cast<size_t>(std::count(found.output.begin(), found.output.end(), '\n'));
  }
  ASSERT_EQ(windows, 2u) << "the file chooser did not open";

  ASSERT_EQ(kill(editor->GetPid(), SIGTERM), 0);
  EXPECT_EQ(editor->WaitForExit(kWaitLimit), std::optional<int>(0)) << editor->ReadLog();
  EXPECT_EQ(ValueOf(ReadFile(SettingsFolder() + "/UserSettings.ini"), "CurrentSkinIndex", "integer"),
            "0");
}

// A dialog of the editor's own runs a modal loop that waits for input; the signal still ends the
// editor at once, its settings stored, instead of once the pointer next moves.
TEST_F(EditorGuiTest, AnEndSignalWhileADialogOfItsOwnIsOpenStillEndsIt) {
  std::unique_ptr<CEditorProcess> editor;
  const unsigned long window = StartAndWait(editor);
  ASSERT_NE(window, 0u) << editor->ReadLog();
  ASSERT_NE(OpenGlobalSettings(*editor, window), 0u) << "the dialog did not open";

  ASSERT_EQ(kill(editor->GetPid(), SIGTERM), 0);
  EXPECT_EQ(editor->WaitForExit(kWaitLimit), std::optional<int>(0)) << editor->ReadLog();
  ExpectStoredSettings();
}

TEST_F(EditorGuiTest, TheDisplayGoingAwayEndsItWithItsSettingsStored) {
  CPrivateXServer server;
  ASSERT_FALSE(server.GetDisplay().empty()) << "Xvfb did not start";
  std::unique_ptr<CEditorProcess> editor;
  {
    LX11TopLevel x11(server.GetDisplay());
    ASSERT_TRUE(x11.IsOpen());
    x11.Watch();
    editor = std::make_unique<CEditorProcess>(
        ZR_TEST_EDITOR_PROGRAM, mHome.Path(), std::vector<std::string>{}, "first.log",
        std::vector<std::string>{"DISPLAY=" + server.GetDisplay(),
                                 "XAUTHORITY=" + (mHome / "no-authority")});
    ASSERT_NE(x11.WaitForViewable(editor->GetPid(), kWaitLimit), 0u)
        << editor->ReadLog();
  }
  server.Stop();
  EXPECT_EQ(editor->WaitForExit(kWaitLimit), std::optional<int>(0)) << editor->ReadLog();
  const std::string user = ReadFile(SettingsFolder() + "/UserSettings.ini");
  EXPECT_EQ(ValueOf(user, "CurrentSkinIndex", "integer"), "0") << editor->ReadLog();
  EXPECT_NE(editor->ReadLog().find("the connection to the display was lost"), std::string::npos)
      << editor->ReadLog();
}

// The second start begins this many milliseconds after the first: before the first holds the
// lock, while it starts, and once its window shows.
class EditorDoubleStartTest : public EditorGuiTest, public ::testing::WithParamInterface<int> {};

TEST_P(EditorDoubleStartTest, LeavesOneEditorWithOneWindow) {
  mX11.Watch();
  const auto started = std::chrono::steady_clock::now();
  CEditorProcess first(ZR_TEST_EDITOR_PROGRAM, mHome.Path(), {}, "first.log");
  // The schedule under test, not a wait for anything.
  std::this_thread::sleep_until(started + std::chrono::milliseconds(GetParam()));
  CEditorProcess second(ZR_TEST_EDITOR_PROGRAM, mHome.Path(), {mHome / "song.TRX88"}, "second.log");

  // Whichever took the lock stays; the other ends with exit code 0 and without a window.
  std::optional<int> code;
  const int ended = WaitForFirstEnd({&first, &second}, kWaitLimit, code);
  ASSERT_NE(ended, -1) << "both still run\n" << first.ReadLog() << second.ReadLog();
  EXPECT_EQ(code, std::optional<int>(0));
  CEditorProcess &gone = ended == 0 ? first : second;
  CEditorProcess &editor = ended == 0 ? second : first;
  const unsigned long window = mX11.WaitForViewable(editor.GetPid(), kWaitLimit);
  ASSERT_NE(window, 0u) << editor.ReadLog();
  EXPECT_EQ(mX11.WaitForViewable(gone.GetPid(), std::chrono::milliseconds(0)), 0u);
  // It handed its command line over, or (on a machine too slow for the bound) said why not.
  EXPECT_TRUE(gone.ReadLog().find("no second editor is started") != std::string::npos ||
              editor.WaitForLog("passed on", kWaitLimit))
      << editor.ReadLog() << gone.ReadLog();

  ASSERT_TRUE(mX11.SendDeleteWindow(window));
  EXPECT_EQ(editor.WaitForExit(kWaitLimit), std::optional<int>(0)) << editor.ReadLog();
}

INSTANTIATE_TEST_SUITE_P(Delays, EditorDoubleStartTest, ::testing::Values(0, 100, 500, 1000, 3000),
                         [](const auto &info) { return std::to_string(info.param) + "ms"; });

TEST_F(EditorGuiTest, IdleConnectionsDoNotStopAHandOverAndAnEditorThatDoesNotAnswerGetsNoTwin) {
  std::unique_ptr<CEditorProcess> first;
  const unsigned long window = StartAndWait(first);
  ASSERT_NE(window, 0u) << first->ReadLog();
  std::vector<int> idle;
  for (int i = 0; i < 4; ++i) idle.push_back(ConnectIdle(SocketPath()));

  CEditorProcess second(ZR_TEST_EDITOR_PROGRAM, mHome.Path(), {"from-second"}, "second.log");
  EXPECT_EQ(second.WaitForExit(kWaitLimit), std::optional<int>(0)) << second.ReadLog();
  const std::string handedOver = std::string(ZR_TEST_EDITOR_PROGRAM) + " from-second";
  EXPECT_TRUE(first->WaitForLog(
      "received " + std::to_string(handedOver.size() + 1) + " bytes, passed on", kWaitLimit))
      << first->ReadLog();
  for (const int fd : idle) close(fd);

  // An editor that does not answer at all: a later start waits its bound, says why and ends
  // without a window of its own.
  ASSERT_EQ(kill(first->GetPid(), SIGSTOP), 0);
  const auto started = std::chrono::steady_clock::now();
  CEditorProcess third(ZR_TEST_EDITOR_PROGRAM, mHome.Path(), {}, "third.log");
  const std::optional<int> code = third.WaitForExit(kWaitLimit);
  const auto waited = std::chrono::steady_clock::now() - started;
  ASSERT_EQ(kill(first->GetPid(), SIGCONT), 0);
  EXPECT_EQ(code, std::optional<int>(0)) << third.ReadLog();
  EXPECT_GE(waited, std::chrono::seconds(5));
  EXPECT_NE(third.ReadLog().find("has not taken the command line within 5 s; no second editor is "
                                 "started."),
            std::string::npos)
      << third.ReadLog();
  EXPECT_EQ(mX11.WaitForViewable(third.GetPid(), std::chrono::milliseconds(0)), 0u);

  ASSERT_TRUE(mX11.SendDeleteWindow(window));
  EXPECT_EQ(first->WaitForExit(kWaitLimit), std::optional<int>(0)) << first->ReadLog();
}

TEST_F(EditorGuiTest, ACommandLineCutOnTheWayIsLoggedAsCutAndNotPassedOn) {
  std::unique_ptr<CEditorProcess> first;
  const unsigned long window = StartAndWait(first);
  ASSERT_NE(window, 0u) << first->ReadLog();
  const std::string argument(100 * 1000, 'a');
  CEditorProcess second(ZR_TEST_EDITOR_PROGRAM, mHome.Path(), {argument}, "second.log");
  EXPECT_EQ(second.WaitForExit(kWaitLimit), std::optional<int>(0)) << second.ReadLog();
  const std::string sent = std::to_string(std::string(ZR_TEST_EDITOR_PROGRAM).size() + 1 +
                                          argument.size() + 1);
  // The editor answers before it logs what it did with the command line.
  EXPECT_TRUE(first->WaitForLog("received 65536 of " + sent + " bytes, cut on the way; dropped",
                                kWaitLimit))
      << first->ReadLog();
  const std::string log = first->ReadLog();
  EXPECT_EQ(log.find("passed on"), std::string::npos) << log;

  ASSERT_TRUE(mX11.SendDeleteWindow(window));
  EXPECT_EQ(first->WaitForExit(kWaitLimit), std::optional<int>(0)) << first->ReadLog();
}

}  // namespace
}  // namespace ZR::Testing
