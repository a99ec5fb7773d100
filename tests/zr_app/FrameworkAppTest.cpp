// The application object's framework layers without a display: the control classes start-up
// registers, the skin it applies and stores, the re-skin of every window before a close that
// waits, the exit request with and without consent, the request to open the application
// descriptor editor, a handler that raises in the main loop, a later start's command line, the
// idle pass over every root window, the windows' timers and what wakes the sleeping loop, the
// elapsed time across the clock's wrap and the Alt+F4 binding.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "Panel/Main/Application.h"
#include "Panel/Main/ApplicationClasses.h"
#include "ZRFramework/Application/EditorHooks.h"
#include "ZRFramework/Application/FrameworkClassRegistrations.h"
#include "ZRFramework/Controls/DescriptorEditorServices.h"
#include "ZRFramework/Notification/Notification.h"
#include "ZRFramework/Notification/NotificationCenterManager.h"
#include "ZRFramework/Platform/MessageBoxBackend.h"
#include "ZRFramework/System/KeyCode.h"
#include "ZRFramework/System/WindowNotificationNames.h"
#include "ZRFramework/Threads/Clock.h"
#include "tests/support/AutoEditorHooks.h"
#include "tests/support/FakeWindowBackend.h"
#include "tests/support/MainLoopPump.h"
#include "tests/support/ManualClock.h"
#include "tests/support/ScriptedMessageBoxBackend.h"
#include "tests/zr_app/TestApplication.h"

namespace ZR::Testing {
namespace {

using String = StringT<wchar_t, char>;

ControlCreateFunction CreatorOf(LControlFactory &factory, const wchar_t *name) {
  ControlCreateFunction function = nullptr;
  factory.GetControlCreateFunction(name, function);
  return function;
}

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

TEST_F(FrameworkAppTest, TheApplicationIsTheDescriptorEditorsServices) {
  Make();
  RCPtr<LApplication> application(new LApplication(mFactory->mFactory, mFactory->mStrings, L"x"));
  IDescriptorEditorServices *services = GetDescriptorEditorServices();
  EXPECT_EQ(services, static_cast<IDescriptorEditorServices *>(application.Get()));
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
      std::unique_ptr<CFakeWindowBackend> backend = MakeBackend();
      mBackends.push_back(backend.get());
      return backend;
    });
    Make(mSkins);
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
  // The backend of each window the application makes.
  virtual std::unique_ptr<CFakeWindowBackend> MakeBackend() { return std::make_unique<CFakeWindowBackend>(); }

  int mSkins = 1;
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

// ---- The request to open the application descriptor editor ----

TEST_F(FrameworkAppTest, APostedEditorRequestOpensTheEditorOncePerPostInTheNextIdlePass) {
  int opened = 0;
  SEditorHooks hooks;
  hooks.openAppEditor = [&opened] { ++opened; };
  CAutoEditorHooks installed(hooks);
  Make();
  ASSERT_EQ(mApp->RunApplicationStartup(), S_OK);
  for (int post = 0; post < 2; ++post) {
    GetApplicationNotificationCenter()->PostNotification(LNotification::Create(kNidOpenAppEditorReq));
  }
  EXPECT_EQ(opened, 0);
  mApp->OnIdle(false);
  EXPECT_EQ(opened, 2);
  mApp->OnIdle(false);
  EXPECT_EQ(opened, 2);
}

TEST_F(FrameworkAppTest, WithoutEditorsARequestLeavesOneDebugLine) {
  Make();
  ASSERT_EQ(mApp->RunApplicationStartup(), S_OK);
  GetApplicationNotificationCenter()->PostNotification(LNotification::Create(kNidOpenAppEditorReq));
  ::testing::internal::CaptureStderr();
  mApp->OnIdle(false);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "NID_OPEN_APP_EDITOR_REQ: this program has no application descriptor editor\n");
}

TEST_F(ExitTest, AHandlerThatRaisesInTheMainLoopShowsTheErrorBoxAndEndsTheProgramInOrder) {
  auto boxes = std::make_unique<CScriptedMessageBoxBackend>();
  CScriptedMessageBoxBackend *script = boxes.get();
  auto previousBoxes = Platform::SetMessageBoxBackend(std::move(boxes));
  // The first notification arrives in the pass before the loop and queues the second, which
  // arrives in a pass of the loop and raises there.
  struct CFailingClient : LNotificationClient {
    int delivered = 0;
    void ReceiveNotification(const NotificationDistributorRCPtr &,
                             const ConstNotificationRCPtr &notification) override {
      ++delivered;
      if (notification->GetName() == String(L"NID_TEST_START")) {
        GetApplicationNotificationCenter()->PostNotification(LNotification::Create(L"NID_TEST_FAIL"));
        return;
      }
      throw std::runtime_error("a handler failed");
    }
  };
  const RCPtr<CFailingClient> client(new CFailingClient());
  const NotificationDistributorRCPtr center(GetApplicationNotificationCenter().Get());
  client->RegisterNotification(center, L"NID_TEST_START");
  client->RegisterNotification(center, L"NID_TEST_FAIL");
  GetApplicationNotificationCenter()->PostNotification(LNotification::Create(L"NID_TEST_START"));

  CLoopWatchdog watchdog;
  watchdog.EndTheMainLoopWhenFiring();
  mApp->Execute();
  EXPECT_FALSE(watchdog.Fired()) << "the main loop went on after the handler raised";
  EXPECT_EQ(g_main_depth(), 0) << "the exception unwound through GLib's dispatch";
  EXPECT_EQ(client->delivered, 2);
  ASSERT_EQ(script->GetRequests().size(), 1u);
  EXPECT_EQ(script->GetRequests()[0].text,
            "The application encountered problems during startup and will now close.");
  EXPECT_EQ(script->GetRequests()[0].caption, "Error");
  EXPECT_EQ(script->GetRequests()[0].style, MB_ICONERROR);
  // The exit request that followed ended the program as File > Exit does.
  EXPECT_TRUE(mApp->IsExiting());
  EXPECT_TRUE(mApp->GetMainWindow().IsNull());
  EXPECT_EQ(mBackends[1]->mDestroyCount, 1);  // a secondary window, still held by the test
  EXPECT_EQ(mApp->mQuitCount, 1);
  EXPECT_TRUE(mApp->ReadProfileBinary(kMainWindowClassName, L"WP").has_value());
  client->UnregisterAll();
  Platform::SetMessageBoxBackend(std::move(previousBoxes));
}

// ---- The loop's sleep and its timers ----

// The application with its main window and two more, each on a fake backend whose timer the
// tests read.
class AppLoopTest : public ExitTest {};

TEST_F(AppLoopTest, TheWindowsTimersRunOnlyWhileTheIdlePassFindsTimedWork) {
  const auto periods = [&] {
    std::vector<uint32_t> found;
    for (CFakeWindowBackend *backend : mBackends) found.push_back(backend->mTimerPeriod);
    return found;
  };
  using Periods = std::vector<uint32_t>;
  mApp->OnIdle(true);
  EXPECT_EQ(periods(), (Periods{0, 0, 0})) << "at rest";

  // Work for every pass in the second window.
  auto *second = dynamic_cast<LRootWindow *>(mSecondary[0]->GetRootWindow().Get());
  ASSERT_NE(second, nullptr);
  const RCPtr<LNotificationClient> worker(new LNotificationClient());
  worker->RegisterNotification(NotificationDistributorRCPtr(second), L"NID_IDLE");
  mApp->OnIdle(true);
  EXPECT_EQ(periods(), (Periods{0, 33, 0}));
  worker->UnregisterAll();
  mApp->OnIdle(true);
  EXPECT_EQ(periods(), (Periods{0, 0, 0}));

  // A pass that leaves work behind (here: what a handler posted for the next pass) keeps the
  // timers running, so that a tick brings the next burst; the pass that finds none stops them.
  struct CPoster : LNotificationClient {
    void ReceiveNotification(const NotificationDistributorRCPtr &,
                             const ConstNotificationRCPtr &notification) override {
      if (notification->GetName() == String(L"NID_TEST_FIRST")) {
        GetApplicationNotificationCenter()->PostNotification(
            LNotification::Create(L"NID_TEST_SECOND"));
      }
    }
  };
  const RCPtr<CPoster> poster(new CPoster());
  const NotificationDistributorRCPtr center(GetApplicationNotificationCenter().Get());
  poster->RegisterNotification(center, L"NID_TEST_FIRST");
  poster->RegisterNotification(center, L"NID_TEST_SECOND");
  GetApplicationNotificationCenter()->PostNotification(LNotification::Create(L"NID_TEST_FIRST"));
  EXPECT_TRUE(mApp->OnIdle(true));
  EXPECT_EQ(periods(), (Periods{33, 33, 33}));
  EXPECT_FALSE(mApp->OnIdle(false));
  EXPECT_EQ(periods(), (Periods{0, 0, 0}));
  poster->UnregisterAll();
}

// A window's handler that posts to the application's centre, which the pass has drained already
// (the File menu's Exit asking for the exit), leaves work for the next pass: the post itself
// cannot wake the pass that is running, so without that answer it waited for the next input.
TEST_F(AppLoopTest, WhatAWindowsHandlerPostsToACentreBringsTheNextPass) {
  auto *second = dynamic_cast<LRootWindow *>(mSecondary[0]->GetRootWindow().Get());
  ASSERT_NE(second, nullptr);
  struct CRelay : LNotificationClient {
    int relayed = 0;
    void ReceiveNotification(const NotificationDistributorRCPtr &,
                             const ConstNotificationRCPtr &notification) override {
      if (notification->GetName() == String(L"NID_TEST_COMMAND")) {
        GetApplicationNotificationCenter()->PostNotification(
            LNotification::Create(L"NID_TEST_RELAYED"));
      } else {
        ++relayed;
      }
    }
  };
  const RCPtr<CRelay> relay(new CRelay());
  relay->RegisterNotification(NotificationDistributorRCPtr(second), L"NID_TEST_COMMAND");
  relay->RegisterNotification(
      NotificationDistributorRCPtr(GetApplicationNotificationCenter().Get()), L"NID_TEST_RELAYED");
  mApp->OnIdle(true);
  second->PostNotification(LNotification::Create(L"NID_TEST_COMMAND"));
  EXPECT_TRUE(mApp->OnIdle(false));
  EXPECT_EQ(relay->relayed, 0);
  EXPECT_FALSE(mApp->OnIdle(false));
  EXPECT_EQ(relay->relayed, 1);
  relay->UnregisterAll();
}

TEST_F(AppLoopTest, ANotificationPostedOnAnotherThreadWakesTheSleepingLoop) {
  struct CCounter : LNotificationClient {
    std::atomic<int> count{0};
    void ReceiveNotification(const NotificationDistributorRCPtr &,
                             const ConstNotificationRCPtr &) override {
      ++count;
    }
  };
  const RCPtr<CCounter> counter(new CCounter());
  counter->RegisterNotification(NotificationDistributorRCPtr(GetApplicationNotificationCenter().Get()),
                                L"NID_TEST_FROM_A_THREAD");
  mApp->OnIdle(true);
  CLoopWatchdog watchdog;
  std::thread poster([] {
    GetApplicationNotificationCenter()->PostNotification(
        LNotification::Create(L"NID_TEST_FROM_A_THREAD"));
  });
  // No timer runs and no event comes: only the post can wake the loop.
  EXPECT_TRUE(watchdog.ServeUntil([&] { return counter->count.load() == 1; }))
      << "the posted notification waited for something else to wake the loop";
  poster.join();
  counter->UnregisterAll();
}

// A dialog that a notification handler opens runs its modal loop inside one of the application's
// idle passes, whose source cannot run again before that pass ends; a wake from another thread
// (the controller's answer arriving, say) reaches the waiting loop itself, as a post does,
// instead of waiting for the next input.
TEST_F(AppLoopTest, AWakeFromAnotherThreadRunsTheIdlePassOfAModalLoopWaitingInsideAPass) {
  OSWindow &dialog = *mSecondary[0];
  CFakeWindowBackend &dialogBackend = *mBackends[1];
  std::atomic<bool> woken{false};
  int passesAfterWake = 0;
  int passesBeforeTheEnd = -1;
  mApp->mBeforeIdle = [&] {
    if (woken.load()) ++passesAfterWake;
  };
  int waits = 0;
  dialogBackend.mWhenNothingWaits = [&] {
    if (++waits == 1) {
      std::thread([&] {
        woken.store(true);
        mApp->WakeIdle();
      }).join();
    } else {
      passesBeforeTheEnd = passesAfterWake;
      dialog.EndModal(4);
    }
    return true;
  };
  struct COpener : LNotificationClient {
    std::function<void()> open;
    void ReceiveNotification(const NotificationDistributorRCPtr &,
                             const ConstNotificationRCPtr &) override {
      open();
    }
  };
  int32_t result = 0;
  const RCPtr<COpener> opener(new COpener());
  opener->open = [&] { result = dialog.RunModalLoop(); };
  opener->RegisterNotification(
      NotificationDistributorRCPtr(GetApplicationNotificationCenter().Get()), L"NID_TEST_OPEN_DIALOG");
  mApp->OnIdle(true);
  GetApplicationNotificationCenter()->PostNotification(LNotification::Create(L"NID_TEST_OPEN_DIALOG"));

  CLoopWatchdog watchdog;
  EXPECT_TRUE(watchdog.ServeUntil([&] { return result != 0; })) << "the dialog never opened";
  EXPECT_EQ(result, 4);
  EXPECT_EQ(waits, 2);
  EXPECT_EQ(passesBeforeTheEnd, 1) << "the wake waited for the next input";
  mApp->mBeforeIdle = nullptr;
  opener->UnregisterAll();
}

// ---- The re-skin ----

// Carries out the close requests that wait for the test's windows whenever one window asks, as
// the toolkit's backend does for every window of the process.
class CCloseRequestBackend : public CFakeWindowBackend {
 public:
  explicit CCloseRequestBackend(std::function<void()> deliver) : mDeliver(std::move(deliver)) {}
  void DeliverWaitingCloseRequests() override { mDeliver(); }

 private:
  std::function<void()> mDeliver;
};

class ReskinTest : public ExitTest {
 protected:
  std::unique_ptr<CFakeWindowBackend> MakeBackend() override {
    return std::make_unique<CCloseRequestBackend>([this] { DeliverCloseRequests(); });
  }
  void DeliverCloseRequests() {
    std::vector<CFakeWindowBackend *> waiting;
    waiting.swap(mCloseWaiting);
    for (CFakeWindowBackend *backend : waiting) {
      mBeforeClose();
      if (backend->Exists()) backend->mSink->OnCloseRequest();
    }
  }

  std::vector<CFakeWindowBackend *> mCloseWaiting;
  std::function<void()> mBeforeClose = [] {};
};

// The user closes a window while the skin changes: the close comes once every window shows the
// new skin, never in the middle, where the window would go from under the loop (and the loop,
// its list shortened, could pass over the window after it).
TEST_F(ReskinTest, EveryWindowTakesTheNewSkinBeforeAWaitingCloseIsCarriedOut) {
  for (CFakeWindowBackend *backend : mBackends) backend->mInvalidations.clear();
  const auto repainted = [this] {
    std::vector<bool> each;
    for (const CFakeWindowBackend *backend : mBackends) each.push_back(!backend->mInvalidations.empty());
    return each;
  };
  std::vector<bool> repaintedAtTheClose;
  mBeforeClose = [&] { repaintedAtTheClose = repainted(); };
  mCloseWaiting.push_back(mBackends[1]);

  ASSERT_EQ(mApp->SetSkin(0), S_OK);
  EXPECT_EQ(repainted(), std::vector<bool>(3, true)) << "a window kept the old skin";
  EXPECT_EQ(repaintedAtTheClose, std::vector<bool>(3, true)) << "the close came before the re-skin ended";
  // The close was carried out: the window goes in the next idle pass.
  mApp->OnIdle(true);
  EXPECT_EQ(mBackends[1]->mDestroyCount, 1);
}

// ---- Windows of a skin's layout ----

// The application with a main window and the skins "Default" (current) and "Skin1".
class SkinWindowTest : public ExitTest {
 protected:
  SkinWindowTest() { mSkins = 2; }
  RCPtr<LAppSkin> Skin(int32_t index) {
    RCPtr<LApplicationDescriptor> application;
    mFactory->mFactory->GetApplicationDescriptor(application);
    return *application->GetAppSkins().GetConstPtrAt(static_cast<uint32_t>(index));
  }
};

TEST_F(SkinWindowTest, AWindowForASkinsLayoutIsMadeFromThatSkinAndAMissingOneRaises) {
  const RCPtr<LAppSkin> other = Skin(1);
  const RCPtr<LControlDescriptor> &layout =
      *other->GetDescriptors().GetConstPtrAt(static_cast<uint32_t>(other->FindControlIndex(L"toolTip")));
  const RCPtr<LRootWindow> window = mApp->CreateRootWindowForSkin(L"toolTip", ConstRCPtr<LAppSkin>(other),
                                                                  false, true, false, false);
  ASSERT_FALSE(window.IsNull());
  ASSERT_FALSE(window->GetRootControl().IsNull());
  EXPECT_EQ(window->GetRootControl()->GetDescriptor(), layout);
  if (auto *native = dynamic_cast<OSWindow *>(window->GetWindowServices())) native->DeleteWindow();

  // Neither a skin without the layout nor no skin falls back on the current skin, which has it.
  for (const RCPtr<LAppSkin> &skin : {other, RCPtr<LAppSkin>()}) {
    const String name = skin.IsNull() ? String(L"toolTip") : String(L"dialogMissing");
    try {
      mApp->CreateRootWindowForSkin(name, ConstRCPtr<LAppSkin>(skin), false, true, false, false);
      ADD_FAILURE() << "no error for " << ToUtf8(name);
    } catch (const std::runtime_error &error) {
      EXPECT_NE(std::string(error.what()).find("Null Pointer : Control descriptor is null"),
                std::string::npos);
    }
  }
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
