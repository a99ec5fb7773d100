// The program's exit code when its start fails, on an X server (Xvfb) without a window manager:
// a skin tree named by ZR_SKIN_ROOT that cannot be used (a descriptor that is not JSON or has no
// main window, an image that is missing or does not decode) shows the start-up error box, and
// once the box is closed the process ends with 1, the cause on standard error; so does a start
// without a display, with no box. A launcher or a script must not take such a start for one
// that succeeded. (A start that runs, and a later one that hands its command line over, end
// with 0: EditorGuiTest.)
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/EditorProcess.h"
#include "tests/support/GuiChild.h"
#include "tests/support/TempFolder.h"
#include "tests/support/WaitLimits.h"
#include "tests/support/X11TopLevel.h"

namespace ZR::Testing {
namespace {

namespace fs = std::filesystem;

using Platform::Testing::HasDisplay;

class EditorExitCodeGuiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!HasDisplay()) GTEST_SKIP() << "needs an X display: run under xvfb-run";
    ASSERT_EQ(mkdir((mHome.Path() + "/runtime").c_str(), 0700), 0);
    ASSERT_TRUE(mX11.IsOpen());
  }

  // A tree as a developer makes one: the program's descriptor and the drawn images.
  void MakeTree() {
    const fs::path tree = mTree.Path();
    fs::create_directories(tree / "AppSkins");
    fs::copy_file(std::string(ZR_TEST_SOURCE_DIR) + "/Resources/ZRJSON/Application.dsc",
                  tree / "AppSkins/Application.dsc");
    fs::create_directories(tree / "Images");
    for (const auto &entry : fs::directory_iterator(ZR_TEST_ARTWORK_DIR)) {
      if (entry.path().extension() == ".png") {
        fs::copy_file(entry.path(), tree / "Images" / entry.path().filename());
      }
    }
  }

  Platform::Testing::TempFolder mHome;
  Platform::Testing::TempFolder mTree;
  LX11TopLevel mX11;
};

TEST_F(EditorExitCodeGuiTest, ABrokenSkinTreeEndsTheStartWithTheErrorBoxAndExitCode1) {
  const auto write = [](const fs::path &file, const std::string &content) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << content;
  };
  const auto read = [](const fs::path &file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  };
  // The pads' image, which the descriptor names.
  const fs::path image = "Images/pad_button_states.png";
  const fs::path descriptor = "AppSkins/Application.dsc";
  const struct {
    const char *what;
    std::function<void(const fs::path &tree)> breakTree;
    const char *named;  // what standard error names
  } cases[] = {
      {"a descriptor that is not JSON",
       [&](const fs::path &tree) { write(tree / descriptor, "{ \"skins\": ["); }, "parse error"},
      {"a missing image", [&](const fs::path &tree) { fs::remove(tree / image); },
       "pad_button_states.png"},
      {"an image that does not decode",
       [&](const fs::path &tree) { write(tree / image, "not an image"); },
       "pad_button_states.png"},
      // Read whole, it fails only when the main window is made.
      {"a descriptor without the main window's control",
       [&](const fs::path &tree) {
         std::string text = read(tree / descriptor);
         const std::string name = "\"name\": \"mainControl\"";
         const size_t at = text.find(name);
         ASSERT_NE(at, std::string::npos);
         text.replace(at, name.size(), "\"name\": \"mainControlGone\"");
         write(tree / descriptor, text);
       },
       "Invalid Control Name"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(mTree.Path());
    fs::create_directories(mTree.Path());
    ASSERT_NO_FATAL_FAILURE(MakeTree());
    ASSERT_NO_FATAL_FAILURE(c.breakTree(mTree.Path()));

    mX11.Watch();
    CEditorProcess editor(ZR_TEST_EDITOR_PROGRAM, mHome.Path(), {}, "broken.log",
                          {"ZR_SKIN_ROOT=" + mTree.Path()});
    const unsigned long box = mX11.WaitForViewable(editor.GetPid(), kWaitLimit);
    ASSERT_NE(box, 0u) << "no error box\n" << editor.ReadLog();
    EXPECT_EQ(mX11.GetTitle(box), "Error");
    // The box holds the start until the user closes it.
    EXPECT_EQ(editor.WaitForExit(std::chrono::milliseconds(0)), std::nullopt);
    ASSERT_TRUE(mX11.SendDeleteWindow(box));
    EXPECT_EQ(editor.WaitForExit(kWaitLimit), std::optional<int>(1))
        << editor.ReadLog();
    const std::string log = editor.ReadLog();
    EXPECT_NE(log.find("The application encountered problems during startup and will now close."),
              std::string::npos)
        << log;
    EXPECT_NE(log.find(c.named), std::string::npos) << log;
  }
}

TEST_F(EditorExitCodeGuiTest, AStartWithoutADisplayEndsWithExitCode1AndSaysWhy) {
  CEditorProcess editor(ZR_TEST_EDITOR_PROGRAM, mHome.Path(), {}, "nodisplay.log",
                        {"DISPLAY=", "WAYLAND_DISPLAY="});
  EXPECT_EQ(editor.WaitForExit(kWaitLimit), std::optional<int>(1))
      << editor.ReadLog();
  EXPECT_NE(editor.ReadLog().find("cannot open the display"), std::string::npos)
      << editor.ReadLog();
}

}  // namespace
}  // namespace ZR::Testing
