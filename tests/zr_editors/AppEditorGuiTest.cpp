// The application descriptor editor on an X server (Xvfb), bare or with a window manager, over a
// fresh skin tree named by ZR_SKIN_ROOT: a program whose application asks for the editor twice
// shows one editor window, which closes unasked when the window manager asks it to, and the
// program then ends on Alt+F4 with the tree as it was; a skin loaded from the editor re-skins the
// main window, which is drawn in it and whose menu opens; after the report of an import the
// editor has the focus in front of the main window; the program itself on that tree opens its
// main window alone.
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "tests/support/EditorProcess.h"
#include "tests/support/GuiChild.h"
#include "tests/support/TempFolder.h"
#include "tests/support/WaitLimits.h"
#include "tests/support/WindowPixelWait.h"
#include "tests/support/WindowReadback.h"
#include "tests/support/X11TopLevel.h"

namespace ZR::Testing {
namespace {

using Platform::Testing::HasDisplay;
using Platform::Testing::Xdotool;

constexpr const char *kEditorTitle = "Edit Application: TRX88 Project Editor";

// Places in the editor's drawing area, from the editors' skin: the skins list's second row and
// "Load Selected Skin".
const PointT<int32_t> kSecondSkinRow{60, 116};
const PointT<int32_t> kLoadSelectedSkin{381, 289};
// The editor's File menu and its Import String Tables entry.
const PointT<int32_t> kEditorFileMenu{19, 9};
const PointT<int32_t> kImportStringTables{45, 78};
// Places in the main window's drawing area that the editor, which opens centred on it, leaves
// uncovered, with the colours the program's looks give them at any font size: the menu bar, the
// pad editor's panel and a fader of the left column. The menu bar's titles, whose picture the
// font changes; File and its first entry, Send Project.
const std::vector<PointT<int32_t>> kSkinPoints{{600, 10}, {1150, 300}, {30, 150}};
const std::vector<uint32_t> kSkinColours{0x14191C, 0x2A3338, 0x01FFFF};
const RectT<int32_t> kMenuTitles{0, 0, 100, 24};
const PointT<int32_t> kFileMenu{20, 10};
const PointT<int32_t> kSendProject{66, 36};

std::string Colours(const std::vector<uint32_t> &pixels) {
  std::string text;
  for (const uint32_t pixel : pixels) {
    char colour[16];
    std::snprintf(colour, sizeof colour, " %06X", pixel);
    text += colour;
  }
  return text;
}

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

  // A second application skin, the first one with a larger font: loaded, it draws the main window
  // with the same looks and larger texts.
  void AddSkinWithALargerFont() {
    const std::filesystem::path file =
        std::filesystem::path(mTree.Path()) / "AppSkins/Application.dsc";
    nlohmann::ordered_json descriptor;
    {
      std::ifstream in(file);
      descriptor = nlohmann::ordered_json::parse(in);
    }
    nlohmann::ordered_json larger = descriptor["skins"][0];
    larger["name"] = "Larger";
    larger["font"]["size"] = 12.0;
    descriptor["skins"].push_back(larger);
    std::ofstream(file) << descriptor.dump(1, '\t');
  }

  static bool Click(unsigned long window, const PointT<int32_t> &point) {
    return Xdotool({"mousemove", "--window", std::to_string(window), std::to_string(point.x),
                    std::to_string(point.y), "click", "1"});
  }
  // Away from every window, so that no control shows the pointer over it.
  static bool PointerAway() {
    std::string size;
    if (!Xdotool({"getdisplaygeometry"}, &size)) return false;
    const size_t blank = size.find(' ');
    if (blank == std::string::npos) return false;
    return Xdotool({"mousemove", std::to_string(std::stoi(size.substr(0, blank)) - 1),
                    std::to_string(std::stoi(size.substr(blank + 1)) - 1)});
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

// Loading a skin applies its descriptors to the running program's controls, which draw
// themselves and take clicks in it at once: the main window shows the new skin, and File opens.
TEST_F(AppEditorGuiTest, ASkinLoadedInTheEditorRedrawsTheMainWindowWhoseMenuStillOpens) {
  AddSkinWithALargerFont();
  const std::unique_ptr<CEditorProcess> program = Start(ZR_TEST_REQUEST_PROGRAM, "reskin.log");
  const unsigned long editor = WaitForTitled(program->GetPid(), kEditorTitle, kWaitLimit);
  ASSERT_NE(editor, 0u) << program->ReadLog();
  const unsigned long main = WaitForTitled(program->GetPid(), "Tavik", kWaitLimit);
  ASSERT_NE(main, 0u) << program->ReadLog();
  ASSERT_TRUE(PointerAway());
  std::vector<uint32_t> shown;
  ASSERT_TRUE(WaitForWindowPixels(main, kSkinPoints, kSkinColours, 12, kWaitLimit, shown))
      << "before the re-skin the main window shows" << Colours(shown);
  const std::vector<uint32_t> titles = ReadWindowImage(main, kMenuTitles);
  ASSERT_FALSE(titles.empty());

  ASSERT_TRUE(Click(editor, kSecondSkinRow));
  ASSERT_TRUE(Click(editor, kLoadSelectedSkin));
  ASSERT_TRUE(PointerAway());
  // The titles in the larger font tell that the skin was loaded.
  EXPECT_TRUE(mX11.WaitUntil([&] { return ReadWindowImage(main, kMenuTitles) != titles; },
                             kWaitLimit))
      << "the menu bar's titles did not change\n"
      << program->ReadLog();
  EXPECT_TRUE(WaitForWindowPixels(main, kSkinPoints, kSkinColours, 12, kWaitLimit, shown))
      << "after the re-skin the main window shows" << Colours(shown);

  const std::vector<unsigned long> before = mX11.GetViewable(program->GetPid());
  ASSERT_TRUE(Click(main, kFileMenu));
  ASSERT_TRUE(Click(main, kSendProject));
  unsigned long dialog = 0;
  EXPECT_TRUE(mX11.WaitUntil(
      [&] {
        for (const unsigned long window : mX11.GetViewable(program->GetPid())) {
          if (std::find(before.begin(), before.end(), window) == before.end()) dialog = window;
        }
        return dialog != 0;
      },
      kWaitLimit))
      << "File's Send Project opened no window\n" << program->ReadLog();

  for (const unsigned long window : {dialog, editor}) {
    if (window == 0) continue;
    ASSERT_TRUE(mX11.SendDeleteWindow(window));
    EXPECT_TRUE(mX11.WaitUntil(
        [&] {
          const std::vector<unsigned long> shownNow = mX11.GetViewable(program->GetPid());
          return std::find(shownNow.begin(), shownNow.end(), window) == shownNow.end();
        },
        kWaitLimit))
        << program->ReadLog();
  }
  EndWithAltF4(*program, main);
}

// A box that follows a file chooser belongs to the window that opened the chooser, also before
// the toolkit hears that the focus is back there: once the box closes, the editor has the
// keyboard focus and stands in front of the main window, bare or with a window manager.
TEST_F(AppEditorGuiTest, AfterTheImportsReportTheEditorHasTheFocusInFrontOfTheMainWindow) {
  const std::string sheet = mHome.Path() + "/unreadable.ts8";
  std::ofstream(sheet) << "not a string-table spreadsheet\n";
  const std::unique_ptr<CEditorProcess> program = Start(ZR_TEST_REQUEST_PROGRAM, "import.log");
  const pid_t pid = program->GetPid();
  const unsigned long editor = WaitForTitled(pid, kEditorTitle, kWaitLimit);
  ASSERT_NE(editor, 0u) << program->ReadLog();
  const unsigned long main = WaitForTitled(pid, "Tavik", kWaitLimit);
  ASSERT_NE(main, 0u) << program->ReadLog();

  ASSERT_TRUE(Click(editor, kEditorFileMenu));
  ASSERT_TRUE(Click(editor, kImportStringTables));
  const unsigned long chooser = WaitForTitled(pid, "Load Localization Spreadsheet", kWaitLimit);
  ASSERT_NE(chooser, 0u) << program->ReadLog();
  ASSERT_TRUE(Xdotool({"windowfocus", "--sync", std::to_string(chooser)}));
  ASSERT_TRUE(Xdotool({"key", "ctrl+l"}));
  ASSERT_TRUE(Xdotool({"type", sheet}));
  ASSERT_TRUE(Xdotool({"key", "Return"}));
  const unsigned long box = WaitForTitled(pid, "Import String Tables", kWaitLimit);
  ASSERT_NE(box, 0u) << program->ReadLog();
  ASSERT_TRUE(Xdotool({"windowfocus", "--sync", std::to_string(box)}));
  ASSERT_TRUE(Xdotool({"key", "Return"}));

  EXPECT_TRUE(mX11.WaitUntil(
      [&] {
        return Titled(pid, "Import String Tables").empty() && mX11.GetFocusTopLevel() == editor;
      },
      kWaitLimit))
      << "the focus is on " << mX11.GetTitle(mX11.GetFocusTopLevel());
  const std::vector<unsigned long> stacked = mX11.GetViewable(pid);
  ASSERT_FALSE(stacked.empty());
  EXPECT_EQ(stacked.back(), editor) << "in front: " << mX11.GetTitle(stacked.back());

  ASSERT_TRUE(mX11.SendDeleteWindow(editor));
  EXPECT_TRUE(mX11.WaitUntil([&] { return Titled(pid, kEditorTitle).empty(); }, kWaitLimit))
      << program->ReadLog();
  EndWithAltF4(*program, main);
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
