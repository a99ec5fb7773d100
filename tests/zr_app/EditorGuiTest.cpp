// The program itself on an X server (Xvfb) without a window manager: trx88-editor opens its main
// window, ends with exit code 0 when the window is asked to close or Alt+F4 is pressed, stores
// its skin index and its window's placement and opens there next time, and a later start hands
// its command line over and ends without a window of its own. Each run gets fresh folders and a
// MIDI backend that finds no server. Named pipes in place of its settings files neither hold
// the start nor get lost.
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ZRFramework/Application/SettingsFiles.h"
#include "ZRFramework/System/WindowPlacement.h"
#include "tests/support/EditorProcess.h"
#include "tests/support/GuiChild.h"
#include "tests/support/X11TopLevel.h"
#include "tests/zr_app/AppTestSupport.h"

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
    process = std::make_unique<CEditorProcess>(ZR_TEST_EDITOR_PROGRAM, mHome.Path(), arguments,
                                               "first.log");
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

  CEditorProcess second(ZR_TEST_EDITOR_PROGRAM, mHome.Path(), {mHome / "song.TRX88"}, "second.log");
  EXPECT_EQ(second.WaitForExit(std::chrono::seconds(30)), std::optional<int>(0)) << second.ReadLog();
  EXPECT_EQ(mX11.WaitForViewable(second.GetPid(), std::chrono::milliseconds(0)), 0u);
  const std::string command = std::string(ZR_TEST_EDITOR_PROGRAM) + " " + (mHome / "song.TRX88");
  const std::string expected =
      "second start: received " + std::to_string(command.size() + 1) + " bytes, passed on";
  EXPECT_NE(first->ReadLog().find(expected), std::string::npos) << first->ReadLog();

  ASSERT_TRUE(mX11.SendDeleteWindow(window));
  EXPECT_EQ(first->WaitForExit(std::chrono::seconds(10)), std::optional<int>(0)) << first->ReadLog();
}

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
  EXPECT_EQ(editor->WaitForExit(std::chrono::seconds(10)), std::optional<int>(0)) << editor->ReadLog();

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

}  // namespace
}  // namespace ZR::Testing
