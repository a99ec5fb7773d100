// The application descriptor editor on an X server (Xvfb) without a window manager, over a fresh
// skin tree named by ZR_SKIN_ROOT: a program whose application asks for the editor twice shows
// one editor window, which closes unasked when the window manager asks it to, and the program
// then ends on Alt+F4 with the tree as it was; the program itself on that tree opens its main
// window alone.
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/EditorProcess.h"
#include "tests/support/GuiChild.h"
#include "tests/support/TempFolder.h"
#include "tests/support/X11TopLevel.h"
#include "tests/support/WaitLimits.h"

namespace ZR::Testing {
namespace {

using Platform::Testing::HasDisplay;
using Platform::Testing::Xdotool;

constexpr const char *kEditorTitle = "Edit Application: TRX88 Project Editor";

// Every file below the folder with its content, by path below the folder.
std::map<std::string, std::string> FilesBelow(const std::filesystem::path &folder) {
  std::map<std::string, std::string> files;
  for (const auto &entry : std::filesystem::recursive_directory_iterator(folder)) {
    if (!entry.is_regular_file()) continue;
    std::ifstream in(entry.path(), std::ios::binary);
    files[std::filesystem::relative(entry.path(), folder).string()] =
        std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  return files;
}

class AppEditorGuiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!HasDisplay()) GTEST_SKIP() << "needs an X display: run under xvfb-run";
    ASSERT_EQ(mkdir((mHome.Path() + "/runtime").c_str(), 0700), 0);
    ASSERT_TRUE(mX11.IsOpen());
    // A fresh tree as a developer makes one: the program's descriptor, the checkout's SkinTree
    // and the drawn images.
    const std::filesystem::path tree = mTree.Path();
    std::filesystem::create_directories(tree / "AppSkins");
    std::filesystem::copy_file(std::string(ZR_TEST_SOURCE_DIR) + "/Resources/ZRJSON/Application.dsc",
                               tree / "AppSkins/Application.dsc");
    std::filesystem::copy(std::string(ZR_TEST_SOURCE_DIR) + "/SkinTree", tree,
                          std::filesystem::copy_options::recursive);
    std::filesystem::create_directories(tree / "Images");
    for (const auto &entry : std::filesystem::directory_iterator(ZR_TEST_ARTWORK_DIR)) {
      if (entry.path().extension() == ".png") std::filesystem::copy_file(entry.path(), tree / "Images" / entry.path().filename());
    }
    ASSERT_TRUE(std::filesystem::exists(tree / "Images/app_icon_16.png"));
  }

  std::unique_ptr<CEditorProcess> Start(const char *program, const char *logName) {
    mX11.Watch();
    return std::make_unique<CEditorProcess>(program, mHome.Path(), std::vector<std::string>(), logName,
                                            std::vector<std::string>{"ZR_SKIN_ROOT=" + mTree.Path()});
  }

  // The process's viewable windows with that title.
  std::vector<unsigned long> Titled(pid_t pid, const std::string &title) {
    std::vector<unsigned long> found;
    for (const unsigned long window : mX11.GetViewable(pid)) {
      if (mX11.GetTitle(window) == title) found.push_back(window);
    }
    return found;
  }
  // Waits for a viewable window of the process with that title; 0 on time-out.
  unsigned long WaitForTitled(pid_t pid, const std::string &title, std::chrono::milliseconds timeout) {
    unsigned long window = 0;
    mX11.WaitUntil(
        [&] {
          const std::vector<unsigned long> found = Titled(pid, title);
          window = found.empty() ? 0 : found.front();
          return window != 0;
        },
        timeout);
    return window;
  }

  void EndWithAltF4(CEditorProcess &process, unsigned long window) {
    ASSERT_TRUE(Xdotool({"windowfocus", "--sync", std::to_string(window)}));
    ASSERT_TRUE(Xdotool({"key", "alt+F4"}));
    EXPECT_EQ(process.WaitForExit(kWaitLimit), std::optional<int>(0)) << process.ReadLog();
  }

  Platform::Testing::TempFolder mHome;
  Platform::Testing::TempFolder mTree;
  LX11TopLevel mX11;
};

TEST_F(AppEditorGuiTest, TwoRequestsShowOneEditorThatClosesUnaskedAndTheTreeStaysAsItWas) {
  const std::map<std::string, std::string> before = FilesBelow(mTree.Path());
  const std::unique_ptr<CEditorProcess> program = Start(ZR_TEST_REQUEST_PROGRAM, "requests.log");
  const unsigned long editor = WaitForTitled(program->GetPid(), kEditorTitle, kWaitLimit);
  ASSERT_NE(editor, 0u) << program->ReadLog();
  const unsigned long main = WaitForTitled(program->GetPid(), "Tavik", kWaitLimit);
  ASSERT_NE(main, 0u) << program->ReadLog();
  // Both requests were taken in the pass that showed the editor: the second raised it.
  EXPECT_EQ(Titled(program->GetPid(), kEditorTitle).size(), 1u);

  // Unchanged, the editor closes without a question: its window goes and no other comes.
  ASSERT_TRUE(mX11.SendDeleteWindow(editor));
  EXPECT_TRUE(mX11.WaitUntil([&] { return mX11.GetViewable(program->GetPid()).size() == 1; },
                             kWaitLimit))
      << program->ReadLog();
  EXPECT_EQ(mX11.GetViewable(program->GetPid()), std::vector<unsigned long>{main});

  EndWithAltF4(*program, main);
  EXPECT_TRUE(FilesBelow(mTree.Path()) == before) << "the tree changed";
}

TEST_F(AppEditorGuiTest, TheProgramOnTheTreeOpensItsMainWindowAlone) {
  const std::unique_ptr<CEditorProcess> program = Start(ZR_TEST_EDITOR_PROGRAM, "editor.log");
  const unsigned long main = mX11.WaitForViewable(program->GetPid(), kWaitLimit);
  ASSERT_NE(main, 0u) << program->ReadLog();
  EXPECT_EQ(mX11.GetTitle(main), "Tavik");
  EXPECT_FALSE(mX11.WaitUntil([&] { return mX11.GetViewable(program->GetPid()).size() > 1; },
                              std::chrono::seconds(3)))
      << "a second window opened";
  EndWithAltF4(*program, main);
}

}  // namespace
}  // namespace ZR::Testing
