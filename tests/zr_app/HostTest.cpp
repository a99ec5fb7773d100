// The host without a display: the command line it hands on, the debug switches it reads, the
// results by which an application keeps running without a window, a missing or broken
// application descriptor ending the start with the error box, and a skin tree as the only
// source of the descriptor once it is the skin root.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "ZRFramework/Application/FrameworkHost.h"
#include "ZRFramework/ControlBase/SkinUtils.h"
#include "ZRFramework/Platform/MessageBoxBackend.h"
#include "tests/support/FakeSplashWindow.h"
#include "tests/support/ScriptedMessageBoxBackend.h"
#include "tests/zr_app/FolderTestHost.h"
#include "tests/zr_app/TestApplication.h"

namespace ZR::Testing {
namespace {

TEST(HostCommandLineTest, QuotesArgumentsAsWindowsReadsThem) {
  const char *argv[] = {"/opt/trx88 editor/trx88-editor", "song.TRX88", "", "say \"hi\"", "dir\\",
                        "a\\\\\"b", "tab\there"};
  // The count covers the program path in argv[0] as well, and the array has no null terminator, so
  // it must change along with the entries.
  EXPECT_EQ(JoinCommandLine(7, argv),
            "\"/opt/trx88 editor/trx88-editor\" song.TRX88 \"\" \"say \\\"hi\\\"\" dir\\ "
            "\"a\\\\\\\\\\\"b\" \"tab\there\"");
}

struct SSwitchCase {
  // Becomes the suffix of the test name, so gtest needs it unique within the suite and free of
  // spaces and punctuation.
  const char *name;
  const char *commandLine;
  bool console;
  int port;  // -1: none set
  const char *host;
};

class DebugSwitchTest : public ::testing::TestWithParam<SSwitchCase> {};

TEST_P(DebugSwitchTest, ReadsTheConsoleAndTheUdpTarget) {
  const SSwitchCase &c = GetParam();
  const SDebugSwitches switches = ParseDebugSwitches(c.commandLine);
  EXPECT_EQ(switches.openConsole, c.console);
  // An unset port is folded to -1 so that the case table can hold a plain int.
  EXPECT_EQ(switches.port.value_or(-1), c.port);
  EXPECT_EQ(switches.host, c.host);
}

// The bare switch opens the console, while a colon after it asks for a UDP target and leaves the
// console closed. The switch matches in either case and the host comes back in upper case, so
// myhost is read as MYHOST. A port of one digit drops the host behind it too, and a space ends the
// target: "6000: y" gives port 6000 and an empty host.
INSTANTIATE_TEST_SUITE_P(
    Cases, DebugSwitchTest,
    ::testing::Values(
        SSwitchCase{"None", "trx88-editor song.TRX88", false, -1, ""},
        SSwitchCase{"ConsoleAlone", "trx88-editor -DEBUG_CONSOLE", true, -1, ""},
        SSwitchCase{"LowerCaseWithPortAndHost", "trx88-editor -debug_console:5000:myhost", false, 5000, "MYHOST"},
        SSwitchCase{"PortThenOtherText", "trx88-editor -DEBUG_CONSOLE:5000 more", false, 5000, ""},
        SSwitchCase{"OneDigitPortSetsNothing", "trx88-editor -DEBUG_CONSOLE:5:myhost", false, -1, ""},
        SSwitchCase{"NothingAfterTheColon", "trx88-editor -DEBUG_CONSOLE:", false, -1, ""},
        SSwitchCase{"PortAndEmptyHost", "x -DEBUG_CONSOLE:6000: y", false, 6000, ""}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(HostResultTest, OnlyTheAgreedResultsKeepAWindowlessProcessRunning) {
  for (uint32_t result : {0x8000A000u, 0x8000A001u, 0x8000A002u, 0x8000A003u, 0x8000A010u, 0x8000A020u}) {
    EXPECT_TRUE(IsKeepRunningWithoutWindowResult(static_cast<ZRRESULT>(result)));
  }
  // 0x8000A004 directly follows an accepted code and lies below 0x8000A010, so a plain range check
  // from the lowest to the highest accepted value would fail here. Zero is not a reason to keep
  // running either.
  for (uint32_t result : {0x8000A004u, 0x80004005u, 0u}) {
    EXPECT_FALSE(IsKeepRunningWithoutWindowResult(static_cast<ZRRESULT>(result)));
  }
}

struct SDescriptorCase {
  const char *name;
  const char *content;  // null: no file
};

class HostDescriptorTest : public ::testing::TestWithParam<SDescriptorCase> {};

TEST_P(HostDescriptorTest, AMissingOrBrokenDescriptorEndsTheStartWithTheErrorBox) {
  CTestFolders folders;
  CTempFolder descriptorFolder;
  if (GetParam().content != nullptr) {
    // The temporary stream closes at the end of this statement, so the whole text is on disk
    // before the host reads it.
    std::ofstream(descriptorFolder / "Application.dsc") << GetParam().content;
  }
  auto boxes = std::make_unique<CScriptedMessageBoxBackend>();
  // The raw pointer is taken before the move empties the unique_ptr; it is the test's only way to
  // the recorded requests and is used only while this backend is installed.
  CScriptedMessageBoxBackend *script = boxes.get();
  // The answer has to be queued before the host starts, since the box is raised inside
  // InitApplication and nobody is there to press a button.
  script->QueueAnswer(IDOK);
  auto previous = Platform::SetMessageBoxBackend(std::move(boxes));
  {
    // The inner scope destroys the host while the scripted backend is still installed, so a box
    // raised during shutdown or destruction would be counted as well.
    CTestHost host(descriptorFolder.Path());
    EXPECT_FALSE(host.InitApplication());
    host.Shutdown();
  }
  ASSERT_EQ(script->GetRequests().size(), 1u);
  const Platform::SMessageBoxRequest &box = script->GetRequests()[0];
  EXPECT_EQ(box.text, "The application encountered problems during startup and will now close.");
  EXPECT_EQ(box.caption, "Error");
  EXPECT_EQ(box.style, MB_ICONERROR);
  EXPECT_EQ(box.owner, nullptr);
  Platform::SetMessageBoxBackend(std::move(previous));
}

// The cases fail at different stages: no file at all, text cut off in the middle of an object, and
// valid JSON whose top level is an array.
INSTANTIATE_TEST_SUITE_P(Cases, HostDescriptorTest,
                         ::testing::Values(SDescriptorCase{"Missing", nullptr},
                                           SDescriptorCase{"NotJson", "{ \"version\": 2, "},
                                           SDescriptorCase{"WrongShape", "[1, 2, 3]"}),
                         [](const auto &info) { return std::string(info.param.name); });

// With a skin root the descriptor comes from the tree alone: a broken one there ends the start
// with the error box although the host's own folder offers a sound one.
struct STreeCase {
  const char *name;
  bool sound;
};

class HostSkinTreeTest : public ::testing::TestWithParam<STreeCase> {};

TEST_P(HostSkinTreeTest, WithASkinRootTheDescriptorComesFromTheTreeAlone) {
  CTestFolders folders;
  CTempFolder tree;
  CTempFolder hostFolder;
  // The host's own descriptor has one skin and the sound one in the tree has two, so the skin
  // count checked later shows which of them was read.
  WriteTestDescriptor(hostFolder.Path(), MakeTestDescriptor(1));
  std::filesystem::create_directories(tree / "AppSkins");
  if (GetParam().sound) {
    // Its images stay at the top of the tree, where the reader finds them too.
    WriteTestDescriptor(tree.Path(), MakeTestDescriptor(2));
    std::filesystem::rename(tree / "Application.dsc", tree / "AppSkins/Application.dsc");
  } else {
    std::ofstream(tree / "AppSkins/Application.dsc") << "{ \"version\": 2, ";
  }
  // The skin root is set through a static call, not on the host, so it must be in place before
  // InitApplication and be reset after the host is gone.
  SkinUtils::SetSkinRootFolder(FromUtf8(tree.Path()));
  auto boxes = std::make_unique<CScriptedMessageBoxBackend>();
  CScriptedMessageBoxBackend *script = boxes.get();
  // Queued in both cases; a sound tree raises no box and leaves the answer unused.
  script->QueueAnswer(IDOK);
  auto previous = Platform::SetMessageBoxBackend(std::move(boxes));
  {
    CTestHost host(hostFolder.Path());
    EXPECT_EQ(host.InitApplication(), GetParam().sound);
    if (GetParam().sound) {
      ASSERT_FALSE(host.GetControlFactory().IsNull());
      EXPECT_EQ(host.GetControlFactory()->GetSkinRootFolder(), FromUtf8(tree.Path()));
      EXPECT_EQ(host.GetControlFactory()->GetAppSkinCount(), 2);
    }
    host.Shutdown();
  }
  // Resetting the root keeps later tests in this process, which rely on their own descriptor
  // folder, from being pointed at this tree.
  SkinUtils::SetSkinRootFolder(StringT<wchar_t, char>());
  ASSERT_EQ(script->GetRequests().size(), GetParam().sound ? 0u : 1u);
  if (!GetParam().sound) {
    EXPECT_EQ(script->GetRequests()[0].text,
              "The application encountered problems during startup and will now close.");
  }
  Platform::SetMessageBoxBackend(std::move(previous));
}

INSTANTIATE_TEST_SUITE_P(Cases, HostSkinTreeTest,
                         ::testing::Values(STreeCase{"Broken", false}, STreeCase{"Sound", true}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(HostTest, ASoundDescriptorStartsAsTheFirstInstanceOrAlone) {
  CTestFolders folders;
  CTempFolder descriptorFolder;
  WriteTestDescriptor(descriptorFolder.Path(), MakeTestDescriptor(1));
  CTestHost host(descriptorFolder.Path());
  EXPECT_TRUE(host.InitApplication());
  EXPECT_FALSE(host.GetFrameworkStrings().IsNull());
  EXPECT_FALSE(host.IsSplashShowing());
  host.Shutdown();
  // Shutdown releases the control factory, so it reads as null although the host object still
  // exists.
  EXPECT_TRUE(host.GetControlFactory().IsNull());
}

// A host whose splash thread draws into a recording window instead of an X window.
class CSplashTestHost : public CTestHost {
 public:
  using CTestHost::CTestHost;
  // Shared between the test and the fake window, so the entries can still be read after the window
  // is destroyed.
  std::shared_ptr<CSplashWindowLog> mLog = std::make_shared<CSplashWindowLog>();

 protected:
  std::unique_ptr<SplashThread> CreateSplashThread() override {
    // The lambda captures a copy of the shared pointer instead of this, so creating the window
    // never reaches back into the host.
    const std::shared_ptr<CSplashWindowLog> log = mLog;
    return std::make_unique<SplashThread>([log] { return std::make_unique<CFakeSplashWindow>(log); });
  }
};

struct SSplashCase {
  const char *name;
  const wchar_t *imageName;  // the splash image the program names
  bool fileExists;           // whether the descriptor folder holds it
  bool shows;
};

class HostSplashTest : public ::testing::TestWithParam<SSplashCase> {};

TEST_P(HostSplashTest, TheSplashShowsOnlyForAnExistingImageAndEndsAtFullProgress) {
  const SSplashCase &c = GetParam();
  CTempFolder folder;
  if (c.fileExists) {
    // The copy is named splash.png in each case that has a file, so NoImageNamed proves that a
    // file lying in the folder is not enough without a name.
    std::filesystem::copy_file(ZR_TEST_SAMPLE_IMAGE, folder / "splash.png");
  }
  CSplashTestHost host(folder.Path());
  host.SetSplashImageName(c.imageName);
  // A named but missing image also yields an empty path, not the path where it would have been.
  const std::string expectedPath = c.shows ? folder.Path() + "/splash.png" : std::string();
  EXPECT_EQ(ToUtf8(host.GetSplashImagePath()), expectedPath);

  host.ShowSplashScreen();
  EXPECT_EQ(host.IsSplashShowing(), c.shows);
  host.ShowSplashScreen();  // a second call starts no second thread
  host.HideSplashScreen();
  EXPECT_FALSE(host.IsSplashShowing());

  // The log is read only after HideSplashScreen, so that it holds the closing entries too.
  const std::vector<std::string> lines = host.mLog->Lines();
  if (!c.shows) {
    EXPECT_TRUE(lines.empty());
    return;
  }
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.front(), "create 4x4 16");
  // Exactly one creation entry shows that the second ShowSplashScreen call opened no further
  // window.
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "create 4x4 16"), 1);
  // The bar is put to its end before the window goes.
  const auto full = std::find(lines.begin(), lines.end(), "progress 100");
  const auto destroyed = std::find(lines.begin(), lines.end(), "destroy");
  // Both entries must be found before their order is compared: a missing "destroy" would give
  // end(), and any found progress entry would then count as earlier.
  ASSERT_NE(full, lines.end());
  ASSERT_NE(destroyed, lines.end());
  EXPECT_LT(full, destroyed);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HostSplashTest,
    ::testing::Values(SSplashCase{"NoImageNamed", L"", true, false},
                      SSplashCase{"ImageInTheFolder", L"splash.png", true, true},
                      SSplashCase{"ImageMissing", L"splash.png", false, false}),
    [](const auto &info) { return std::string(info.param.name); });

}  // namespace
}  // namespace ZR::Testing
