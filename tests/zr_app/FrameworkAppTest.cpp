// The application object's framework layers without a display: the control classes start-up
// registers, the skin it applies and stores, the exit request with and without consent, a later
// start's command line, the idle pass over every root window, the elapsed time across the
// clock's wrap and the Alt+F4 binding.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <set>
#include <string>

#include "Panel/Main/Application.h"
#include "Panel/Main/ApplicationClasses.h"
#include "ZRFramework/Application/EditorHooks.h"
#include "ZRFramework/Application/FrameworkClassRegistrations.h"
#include "ZRFramework/Notification/Notification.h"
#include "ZRFramework/Notification/NotificationCenterManager.h"
#include "ZRFramework/System/KeyCode.h"
#include "ZRFramework/System/WindowNotificationNames.h"
#include "ZRFramework/Threads/Clock.h"
#include "tests/support/FakeWindowBackend.h"
#include "tests/support/ManualClock.h"
#include "tests/zr_app/TestApplication.h"

namespace ZR::Testing {
namespace {

using String = StringT<wchar_t, char>;

ControlCreateFunction CreatorOf(LControlFactory &factory, const wchar_t *name) {
  ControlCreateFunction function = nullptr;
  factory.GetControlCreateFunction(name, function);
  return function;
}

// Installs editor hooks for a test and takes them away again.
class CAutoEditorHooks {
 public:
  explicit CAutoEditorHooks(SEditorHooks hooks) { SetEditorHooks(std::move(hooks)); }
  ~CAutoEditorHooks() { SetEditorHooks(SEditorHooks()); }
};

RCPtr<LControl> &CreateEditorStandIn(RCPtr<LControl> &out, const RCPtr<LControl> &parent,
                                     const RCPtr<LControlDescriptor> &descriptor,
                                     const RCPtr<LRootWindow> &rootWindow) {
  return LControl::Create<LControl>(out, parent, descriptor, rootWindow);
}

class FrameworkAppTest : public ::testing::Test {
 protected:
  // An application over the program's descriptor with the given skins and string entries.
  void Make(int skins = 1, const std::vector<std::pair<std::string, std::string>> &entries = {}) {
    mFactory = std::make_unique<CTestFactory>(MakeTestDescriptor(skins, entries));
    ASSERT_FALSE(mFactory->mFactory.IsNull());
    mApp = RCPtr<LTestApplication>(new LTestApplication(mFactory->mFactory, mFactory->mStrings));
  }
  void TearDown() override {
    if (!mApp.IsNull()) mApp->CloseMainWindow();
    OSWindow::ReleaseDeletedWindows();
    mApp = nullptr;
  }

  CTestFolders mFolders;
  std::unique_ptr<CTestFactory> mFactory;
  RCPtr<LTestApplication> mApp;
};

TEST_F(FrameworkAppTest, StartUpRegistersEveryFrameworkNameOnceAndRecordsTheReusableClasses) {
  Make();
  ASSERT_EQ(mApp->RunApplicationStartup(), S_OK);
  LControlFactory &factory = *mFactory->mFactory;

  std::set<std::wstring> names;
  for (const SFrameworkClassRegistration &entry : GetFrameworkClassRegistrations()) {
    names.insert(entry.skinClassName);
    EXPECT_NE(CreatorOf(factory, entry.skinClassName), nullptr) << ToUtf8(String(entry.skinClassName));
  }
  EXPECT_EQ(GetFrameworkClassRegistrations().size(), 131u);
  EXPECT_EQ(names.size(), 127u);
  // A name registered twice keeps its first creator, the panel's.
  for (const wchar_t *twice : {L"Framework.ControlEditorDialog.ColorizorEditorPanel.XYValuesPanel",
                               L"Framework.NonClientListPanel.DockedPartSelectionPanel",
                               L"Framework.TextDescriptorPanel",
                               L"Framework.NonClientListPanel.HeaderPanel"}) {
    EXPECT_EQ(CreatorOf(factory, twice), ResolveFrameworkCreator(L"LPanel")) << ToUtf8(String(twice));
  }

  const auto &classes = mApp->GetFrameworkClassNames();
  ASSERT_EQ(classes.GetCount(), 39);
  EXPECT_EQ(*classes.GetConstPtrAt(0), String(L"LButton"));
  EXPECT_EQ(*classes.GetConstPtrAt(7), String(L"LPanel"));
  EXPECT_EQ(*classes.GetConstPtrAt(35), String(L"LPanel"));
  EXPECT_EQ(*classes.GetConstPtrAt(38), String(L"LMultiStateButton"));
}

TEST_F(FrameworkAppTest, AnEditorClassIsMadeByTheEditorsHookOnceOneIsInstalled) {
  EXPECT_EQ(ResolveFrameworkCreator(L"LAppEditDlg"), ResolveFrameworkCreator(L"LDialog"));
  EXPECT_EQ(ResolveFrameworkCreator(L"LLookEditPanel"), ResolveFrameworkCreator(L"LPanel"));
  SEditorHooks hooks;
  hooks.creators[L"LAppEditDlg"] = &CreateEditorStandIn;
  CAutoEditorHooks installed(hooks);
  Make();
  ASSERT_EQ(mApp->RunApplicationStartup(), S_OK);
  EXPECT_EQ(CreatorOf(*mFactory->mFactory, L"Framework.Skinning.DialogAppSkinEditor"), &CreateEditorStandIn);
}

TEST_F(FrameworkAppTest, TheApplicationRegistersItsOwnClassesWithStandIns) {
  Make();
  RCPtr<LApplication> application(new LApplication(mFactory->mFactory, mFactory->mStrings, L"x"));
  LControlFactory &factory = *mFactory->mFactory;
  application->RegisterControlClasses(factory);
  ASSERT_EQ(GetApplicationControlClasses().size(), 31u);
  for (const SApplicationControlClass &entry : GetApplicationControlClasses()) {
    // A class in the program makes itself; the others their stand-in.
    EXPECT_EQ(CreatorOf(factory, entry.className), ResolveApplicationCreator(entry))
        << ToUtf8(String(entry.className));
    EXPECT_NE(entry.standIn, nullptr) << ToUtf8(String(entry.className));
  }
  // A class in the program is made by its own creator, not its stand-in's.
  EXPECT_NE(CreatorOf(factory, L"PresetEditor.ColorPickerPanel"), ResolveFrameworkCreator(L"LPanel"));
  // A second registration keeps the first creators.
  factory.RegisterControlClass(L"VXEL.VelocityCurvePanel", &CreateEditorStandIn);
  application->RegisterControlClasses(factory);
  EXPECT_EQ(CreatorOf(factory, L"VXEL.VelocityCurvePanel"), ResolveFrameworkCreator(L"LPanel"));
  application = nullptr;
}

// ---- Skins ----

struct SSkinCase {
  const char *name;
  int skins;
  int stored;          // written before start-up; -100: none
  bool settingsFolder; // the user settings file can be had
  int applied;         // the factory's index afterwards
  const char *kept;    // "CurrentSkinIndex" in the file afterwards, "" when not there
};

class SkinStartupTest : public FrameworkAppTest, public ::testing::WithParamInterface<SSkinCase> {};

TEST_P(SkinStartupTest, AppliesTheStoredSkinWithinTheSkinsThereAre) {
  const SSkinCase &c = GetParam();
  if (!c.settingsFolder) mFolders.mEnvironment.Set("XDG_CONFIG_HOME", "/dev/null/none");
  Make(c.skins);
  if (c.stored != -100) {
    IniFileInfo *file = mApp->GetSettingsFile(1);
    ASSERT_NE(file, nullptr);
    mApp->GetIniFileManager()->SetInt(file, kCurrentSkinIndexKey, c.stored);
  }
  ASSERT_EQ(mApp->RunApplicationStartup(), S_OK);
  EXPECT_EQ(mFactory->mFactory->GetCurrentSkinIndex(), c.applied);
  EXPECT_FALSE(mApp->GetApplicationFont().IsNull());
  mApp = nullptr;  // writes the settings files
  const std::string text = ReadWholeFile(mFolders.UserSettingsPath());
  const std::string key = "<key>CurrentSkinIndex</key><integer>";
  const size_t at = text.find(key);
  const std::string kept = at == std::string::npos
                               ? std::string()
                               : text.substr(at + key.size(), text.find('<', at + key.size()) - at - key.size());
  EXPECT_EQ(kept, c.kept);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SkinStartupTest,
    ::testing::Values(SSkinCase{"OneSkinStoredThree", 1, 3, true, 0, "0"},
                      SSkinCase{"TwoSkinsStoredOne", 2, 1, true, 1, "1"},
                      SSkinCase{"NegativeStoredCountsAsZero", 2, -2, true, 0, "0"},
                      SSkinCase{"NothingStored", 2, -100, true, 0, "0"},
                      SSkinCase{"NoSkinKeepsTheSystemFontAndStoresNothing", 0, -100, true, -1, ""},
                      SSkinCase{"NoSettingsFileTakesTheFactorysIndex", 2, -100, false, 0, ""}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(FrameworkAppTest, ASkinPastTheLastIsStoredAndAFailingSystemFontRaises) {
  Make(1);
  ASSERT_EQ(mApp->SetSkin(4), S_OK);
  EXPECT_EQ(mFactory->mFactory->GetCurrentSkinIndex(), 4);
  int32_t stored = -1;
  mApp->GetIniFileManager()->GetInt(mApp->GetSettingsFile(1), kCurrentSkinIndexKey, -1, stored);
  EXPECT_EQ(stored, 4);
  mApp->mFontResult = E_FAIL;
  EXPECT_THROW(mApp->SetSkin(0), std::exception);
  EXPECT_EQ(mFactory->mFactory->GetCurrentSkinIndex(), 4);
}

// ---- Hot keys ----

TEST_F(FrameworkAppTest, AltF4EndsTheProgramUnlessTheSkinBindsItToAnotherCommand) {
  const KeyCode altF4 = ParseKeyCode(L"Alt+VKEY_F4");
  Make(1);
  ASSERT_EQ(mApp->RunApplicationStartup(), S_OK);
  EXPECT_EQ(mApp->GetHotKeyManager()->GetHotKeyMap().FindCommand(altF4), String(kNidAppExitReq));
  EXPECT_EQ(mApp->GetHotKeyManager()->GetHotKeyMap().FindCommand(ParseKeyCode(L"VKEY_DELETE")),
            String(L"NID_EDIT_DELETE_REQ"));
  mApp = nullptr;

  Make(1, {{"GHK.NID_MENU_FILE_SAVE_PRESET_TO_FILE", "Alt+VKEY_F4"}});
  ASSERT_EQ(mApp->RunApplicationStartup(), S_OK);
  EXPECT_EQ(mApp->GetHotKeyManager()->GetHotKeyMap().FindCommand(altF4),
            String(L"NID_MENU_FILE_SAVE_PRESET_TO_FILE"));
}

// ---- The exit request ----

class ExitTest : public FrameworkAppTest {
 protected:
  void SetUp() override {
    mPreviousMaker = Platform::SetWindowBackendMaker([this] {
      auto backend = std::make_unique<CFakeWindowBackend>();
      mBackends.push_back(backend.get());
      return backend;
    });
    Make(1);
    ASSERT_EQ(mApp->RunApplicationStartup(), S_OK);
    ASSERT_EQ(mApp->CreateMainWindow(kRendererTypeGDI), S_OK);
    for (int i = 0; i < 2; ++i) {
      RCPtr<OSWindow> window(new OSWindow());
      ASSERT_TRUE(window->CreateEx(SWindowCreateParams()));
      window->Create(RCPtr<LRenderer>());
      mSecondary.push_back(window);
    }
    ASSERT_EQ(mApp->GetRootWindowCount(), 3);
  }
  void TearDown() override {
    for (const RCPtr<OSWindow> &window : mSecondary) window->DeleteWindow();
    mSecondary.clear();
    FrameworkAppTest::TearDown();
    Platform::SetWindowBackendMaker(mPreviousMaker);
  }
  void RequestExit() {
    GetApplicationNotificationCenter()->PostNotification(LNotification::Create(kNidAppExitReq));
    mApp->OnIdle(true);
  }

  Platform::WindowBackendMaker mPreviousMaker;
  std::vector<CFakeWindowBackend *> mBackends;
  std::vector<RCPtr<OSWindow>> mSecondary;
};

TEST_F(ExitTest, ClosesTheOtherWindowsThenTheMainWindowAndEndsTheLoop) {
  IRootWindow *main = mApp->GetMainRootWindow().Get();
  RequestExit();
  EXPECT_TRUE(mApp->IsExiting());
  // The other windows were asked to close, and the same idle pass closed them.
  ASSERT_EQ(mBackends.size(), 3u);
  EXPECT_EQ(mBackends[1]->mDestroyCount, 1);
  EXPECT_EQ(mBackends[2]->mDestroyCount, 1);
  // The main window is gone, its root window with it.
  EXPECT_TRUE(mApp->GetMainWindow().IsNull());
  for (const RCPtr<IRootWindow> &window : mApp->GetRootWindows()) EXPECT_NE(window.Get(), main);
  EXPECT_EQ(mApp->mQuitCount, 1);
  const auto stored = mApp->ReadProfileBinary(kMainWindowClassName, L"WP");
  ASSERT_TRUE(stored.has_value());
  EXPECT_EQ(stored->size(), 44u);
}

TEST_F(ExitTest, AnEditorThatRefusesToCloseOrTheApplicationsCheckKeepsEverything) {
  SEditorHooks hooks;
  int asked = 0;
  hooks.isAppEditor = [](const LControl &control) { return control.GetName() == String(L"editor"); };
  hooks.closeAppEditor = [&asked](LControl &) {
    ++asked;
    return false;
  };
  CAutoEditorHooks installed(hooks);
  auto *root = dynamic_cast<LRootWindow *>(mSecondary[0]->GetRootWindow().Get());
  ASSERT_NE(root, nullptr);
  root->SetRootControl(RCPtr<LControl>(new LControl(RCPtr<LControl>(), L"editor")));

  RequestExit();
  EXPECT_EQ(asked, 1);
  EXPECT_FALSE(mApp->IsExiting());
  EXPECT_FALSE(mApp->GetMainWindow().IsNull());
  EXPECT_EQ(mApp->mQuitCount, 0);

  SetEditorHooks(SEditorHooks());
  mApp->mCanExit = false;
  RequestExit();
  EXPECT_FALSE(mApp->IsExiting());
  EXPECT_EQ(mApp->mQuitCount, 0);
  root->SetRootControl(RCPtr<LControl>());
}

// ---- A later start's command line ----

struct SHandOverCase {
  const char *name;
  std::string text;       // what the later start sent, without its NUL
  uint32_t sentSize;      // 0: the text arrived whole
  bool dialogOpen;        // the main window takes no input
  const char *logLine;    // what the debug output says of it
};

class HandOverTest : public ExitTest, public ::testing::WithParamInterface<SHandOverCase> {};

TEST_P(HandOverTest, OnlyAWholeTextReachesAWindowThatTakesInputAndTheLogSaysWhatHappened) {
  const SHandOverCase &c = GetParam();
  CFakeWindowBackend &main = *mBackends[0];
  if (c.dialogOpen) main.SetSensitive(nullptr, false);
  Platform::SHandOver handOver;
  handOver.payload = c.text + '\0';
  handOver.sentSize = c.sentSize != 0 ? c.sentSize : static_cast<uint32_t>(handOver.payload.size());

  ::testing::internal::CaptureStderr();
  const bool passed = mApp->ReceiveHandOver(handOver);
  const std::string log = ::testing::internal::GetCapturedStderr();

  const bool whole = c.sentSize == 0 && !c.dialogOpen;
  EXPECT_EQ(passed, whole);
  EXPECT_EQ(mApp->mSecondCommandLines.size(), whole ? 1u : 0u);
  if (whole) {
    EXPECT_EQ(ToUtf8(mApp->mSecondCommandLines[0]), c.text);
  }
  EXPECT_NE(log.find(c.logLine), std::string::npos) << log;
  EXPECT_EQ(log.find("passed on") != std::string::npos, whole) << log;
  // The running editor comes to the front whatever became of the text.
  EXPECT_FALSE(main.mPresented.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HandOverTest,
    ::testing::Values(
        SHandOverCase{"Whole", "trx88-editor song.TRX88", 0, false,
                      "second start: received 24 bytes, passed on"},
        SHandOverCase{"WhileADialogIsOpen", "trx88-editor song.TRX88", 0, true,
                      "second start: received 24 bytes, dropped: the main window takes no input"},
        SHandOverCase{"Cut", std::string(65535, 'x'), 100001, false,
                      "second start: received 65536 of 100001 bytes, cut on the way; dropped"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(ExitTest, WhatArrivedBeforeTheMainWindowExistedIsPassedOnInOrderWithTheListener) {
  CTempFolder folder;
  Platform::LSingleInstanceLock lock;
  ASSERT_EQ(lock.Acquire(folder.Path(), "HandOverTest"), Platform::LSingleInstanceLock::Result::Held);
  auto listener = std::make_unique<Platform::LSingleInstanceListener>();
  ASSERT_TRUE(listener->Start(lock, nullptr));
  std::vector<Platform::SHandOver> kept(2);
  kept[0].payload = std::string("first") + '\0';
  kept[1].payload = std::string("second") + '\0';
  for (Platform::SHandOver &handOver : kept) {
    handOver.sentSize = static_cast<uint32_t>(handOver.payload.size());
  }

  ::testing::internal::CaptureStderr();
  EXPECT_TRUE(mApp->AdoptHandOverListener(listener, kept));
  ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(listener, nullptr);
  EXPECT_TRUE(kept.empty());
  ASSERT_EQ(mApp->mSecondCommandLines.size(), 2u);
  EXPECT_EQ(mApp->mSecondCommandLines[0], String(L"first"));
  EXPECT_EQ(mApp->mSecondCommandLines[1], String(L"second"));

  // The listener goes with the main window.
  const std::string socket = Platform::GetSingleInstanceSocketPath(folder.Path(), "HandOverTest");
  EXPECT_TRUE(std::filesystem::exists(socket));
  mApp->CloseMainWindow();
  EXPECT_FALSE(std::filesystem::exists(socket));
}

// ---- Idle and time ----

TEST_F(FrameworkAppTest, TheIdlePassServesEveryRootWindowWhateverTheOthersAnswer) {
  Make(1);
  struct CCounter : LNotificationClient {
    int count = 0;
    void ReceiveNotification(const NotificationDistributorRCPtr &, const ConstNotificationRCPtr &) override {
      ++count;
    }
  };
  std::vector<RCPtr<LRootWindow>> windows;
  const RCPtr<CCounter> counter(new CCounter());
  for (int i = 0; i < 3; ++i) {
    RCPtr<LRootWindow> window = LRootWindow::Create(RCPtr<LRenderer>(), nullptr);
    counter->RegisterNotification(NotificationDistributorRCPtr(window.Get()), L"NID_TEST_IDLE_WORK");
    window->PostNotification(LNotification::Create(L"NID_TEST_IDLE_WORK"));
    mApp->AddRootWindow(RCPtr<IRootWindow>(window.Get()));
    windows.push_back(window);
  }
  mApp->AddRootWindow(RCPtr<IRootWindow>(windows[0].Get()));
  EXPECT_EQ(mApp->GetRootWindowCount(), 3);
  mApp->OnIdle(true);
  EXPECT_EQ(counter->count, 3);
  for (const RCPtr<LRootWindow> &window : windows) {
    mApp->RemoveRootWindow(window.Get());
    window->UnregisterAllClients();
  }
  EXPECT_EQ(mApp->GetRootWindowCount(), 0);
}

TEST_F(FrameworkAppTest, ElapsedSecondsAccumulateAcrossTheClocksWrap) {
  CManualClock clock(0xFFFFF000u);
  CAutoClock installed(clock);
  Make(1);
  clock.Advance(0x800);
  EXPECT_DOUBLE_EQ(mApp->GetElapsedSeconds(), 2.048);
  clock.Advance(0x1000);  // past the wrap
  EXPECT_DOUBLE_EQ(mApp->GetElapsedSeconds(), 6.144);
}

}  // namespace
}  // namespace ZR::Testing
