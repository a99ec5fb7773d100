// The program itself on an X server (Xvfb) without a window manager: trx88-editor opens its main
// window, ends with exit code 0 when the window is asked to close or Alt+F4 is pressed, stores
// its skin index and its window's placement and opens there next time, and a later start hands
// its command line over and ends without a window of its own. Each run gets fresh folders and a
// MIDI backend that finds no server.
#include <fcntl.h>
#include <poll.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ZRFramework/Application/SettingsFiles.h"
#include "ZRFramework/System/WindowPlacement.h"
#include "tests/support/GuiChild.h"
#include "tests/support/X11TopLevel.h"
#include "tests/zr_app/AppTestSupport.h"

namespace ZR::Testing {
namespace {

using Platform::Testing::HasDisplay;
using Platform::Testing::RunBounded;
using Platform::Testing::Xdotool;

// A run of the program with its own folders; its standard error goes to a file.
class CEditorProcess {
 public:
  CEditorProcess(const CTempFolder &home, const std::vector<std::string> &arguments,
                 const std::string &logName) {
    mLog = home / logName;
    // The test's own environment (display, its authority) with the program's folders and
    // desktop services replaced.
    const std::vector<std::string> replaced = {
        "HOME=" + home.Path(),
        "XDG_CONFIG_HOME=" + home / "config",
        "XDG_DATA_HOME=" + home / "data",
        "XDG_RUNTIME_DIR=" + home / "runtime",
        "XDG_DOCUMENTS_DIR=" + home / "documents",
        "GSETTINGS_BACKEND=memory",
        "NO_AT_BRIDGE=1",
        "GDK_BACKEND=x11",
        "ZR_MIDI_BACKEND=jack",
        "JACK_DEFAULT_SERVER=zr_app_gui_no_server",
    };
    std::vector<std::string> environment = replaced;
    for (char **variable = environ; *variable != nullptr; ++variable) {
      const std::string text(*variable);
      const std::string name = text.substr(0, text.find('=') + 1);
      bool kept = true;
      for (const std::string &own : replaced) kept = kept && own.rfind(name, 0) != 0;
      if (kept) environment.push_back(text);
    }
    std::vector<std::string> argv = {ZR_TEST_EDITOR_PROGRAM};
    argv.insert(argv.end(), arguments.begin(), arguments.end());

    mPid = fork();
    if (mPid == 0) {
      const int log = open(mLog.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      if (log >= 0) {
        dup2(log, 2);
        dup2(log, 1);
      }
      std::vector<char *> args;
      for (std::string &a : argv) args.push_back(a.data());
      args.push_back(nullptr);
      std::vector<char *> env;
      for (std::string &e : environment) env.push_back(e.data());
      env.push_back(nullptr);
      execve(args[0], args.data(), env.data());
      _exit(127);
    }
  }
  ~CEditorProcess() {
    if (mPid > 0 && !mEnded) {
      kill(mPid, SIGKILL);
      waitpid(mPid, nullptr, 0);
    }
  }
  CEditorProcess(const CEditorProcess &) = delete;
  CEditorProcess &operator=(const CEditorProcess &) = delete;

  pid_t GetPid() const { return mPid; }

  // The exit code once the process ended within the time; nothing when it did not (it is then
  // killed by the destructor) or did not exit normally.
  std::optional<int> WaitForExit(std::chrono::milliseconds timeout) {
    const int pidfd = static_cast<int>(syscall(SYS_pidfd_open, mPid, 0));
    if (pidfd < 0) return std::nullopt;
    pollfd wait{pidfd, POLLIN, 0};
    const int ready = poll(&wait, 1, static_cast<int>(timeout.count()));
    close(pidfd);
    if (ready != 1) return std::nullopt;
    int status = 0;
    if (waitpid(mPid, &status, 0) != mPid) return std::nullopt;
    mEnded = true;
    if (!WIFEXITED(status)) return std::nullopt;
    return WEXITSTATUS(status);
  }

  std::string ReadLog() const {
    std::ifstream in(mLog);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

 private:
  pid_t mPid = -1;
  bool mEnded = false;
  std::string mLog;
};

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

class EditorGuiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!HasDisplay()) GTEST_SKIP() << "needs an X display: run under xvfb-run";
    ASSERT_EQ(mkdir((mHome / "runtime").c_str(), 0700), 0);
    ASSERT_TRUE(mX11.IsOpen());
  }

  std::string SettingsFolder() { return mHome / "config/Tavik/TRX88 Project Editor"; }

  // Starts the program and waits for its main window; 0 when it did not show in time.
  unsigned long StartAndWait(std::unique_ptr<CEditorProcess> &process,
                             const std::vector<std::string> &arguments = {}) {
    mX11.Watch();
    process = std::make_unique<CEditorProcess>(mHome, arguments, "first.log");
    return mX11.WaitForViewable(process->GetPid(), std::chrono::seconds(20));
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
  EXPECT_EQ(editor->WaitForExit(std::chrono::seconds(10)), std::optional<int>(0)) << editor->ReadLog();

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

  // The next start opens where the window was left.
  std::unique_ptr<CEditorProcess> again;
  const unsigned long reopened = StartAndWait(again);
  ASSERT_NE(reopened, 0u) << again->ReadLog();
  const Platform::Testing::SCommandResult where =
      RunBounded({"xdotool", "getwindowgeometry", std::to_string(reopened)}, 20);
  EXPECT_NE(where.output.find("Position: 120,90"), std::string::npos) << where.output;
  ASSERT_TRUE(mX11.SendDeleteWindow(reopened));
  EXPECT_EQ(again->WaitForExit(std::chrono::seconds(10)), std::optional<int>(0)) << again->ReadLog();
}

TEST_F(EditorGuiTest, AltF4EndsIt) {
  std::unique_ptr<CEditorProcess> editor;
  const unsigned long window = StartAndWait(editor);
  ASSERT_NE(window, 0u) << editor->ReadLog();
  ASSERT_TRUE(Xdotool({"windowfocus", "--sync", std::to_string(window)}));
  ASSERT_TRUE(Xdotool({"key", "alt+F4"}));
  EXPECT_EQ(editor->WaitForExit(std::chrono::seconds(10)), std::optional<int>(0)) << editor->ReadLog();
}

TEST_F(EditorGuiTest, ALaterStartHandsItsCommandLineOverAndEnds) {
  std::unique_ptr<CEditorProcess> first;
  const unsigned long window = StartAndWait(first);
  ASSERT_NE(window, 0u) << first->ReadLog();

  CEditorProcess second(mHome, {mHome / "song.TRX88"}, "second.log");
  EXPECT_EQ(second.WaitForExit(std::chrono::seconds(5)), std::optional<int>(0)) << second.ReadLog();
  EXPECT_EQ(mX11.WaitForViewable(second.GetPid(), std::chrono::milliseconds(0)), 0u);
  const std::string command = std::string(ZR_TEST_EDITOR_PROGRAM) + " " + (mHome / "song.TRX88");
  const std::string expected =
      "second start: received " + std::to_string(command.size() + 1) + " bytes, passed on";
  EXPECT_NE(first->ReadLog().find(expected), std::string::npos) << first->ReadLog();

  ASSERT_TRUE(mX11.SendDeleteWindow(window));
  EXPECT_EQ(first->WaitForExit(std::chrono::seconds(10)), std::optional<int>(0)) << first->ReadLog();
}

}  // namespace
}  // namespace ZR::Testing
