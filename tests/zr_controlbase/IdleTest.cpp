// Context menus from string tables and the commands routed like their hot keys, idle requests,
// the auto-scroll step, menu item states and the edit commands of the focused control.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ZRFramework/Utilities/Storage/StringUtf8.h"
#include "tests/support/ControlTestSupport.h"

namespace ZR::Testing {
namespace {

// Feeds string tables, commands, mouse buttons and elapsed time to controls and checks the menus,
// forwarded notifications, idle passes and edit targets that result. Tests about a window begin
// with Window, which fills mWindow; the menu-building ones work on a lone control and leave it
// null. Idle work is driven explicitly, by ProcessKeyQueue(true) or TickUntil, and the auto-scroll
// test moves the clock by hand before each pass.
class IdleTest : public ControlBaseTest {
 protected:
  RCPtr<LTestControl> Window(std::vector<RCPtr<LControlDescriptor>> children = {}) {
    DescriptorSpec spec{L"root"};
    spec.children = std::move(children);
    mWindow = MakeRootWindow({300, 300});
    return InstallRoot(mWindow, MakeDescriptor(spec));
  }
  RCPtr<LRootWindow> mWindow;
};

// Reduces a menu to its notification ids, with "-" for a separator, so captions are not covered by
// these comparisons.
std::vector<std::string> Lines(const LMenuDescriptor &menu) {
  std::vector<std::string> lines;
  for (int32_t i = 0; i < menu.GetItemCount(); ++i) {
    const RCPtr<LMenuItemDescriptor> item = menu.GetItem(i);
    lines.push_back(item->IsSeparator() ? "-" : ToUtf8(item->GetNotificationId()));
  }
  return lines;
}

TEST_F(IdleTest, TheMainMenuTableYieldsTwoMenusInNameOrder) {
  DescriptorSpec spec{L"menu"};
  // The part before the first dot selects the menu, the middle part the place in it, and the rest
  // the notification; "-" there makes a separator.
  spec.strings = {
      {L"CONTEXT_MENU0.00.NID_MENU_FILE_SEND_PRESET_TO_DEVICE", L"Send Project"},
      {L"CONTEXT_MENU0.01.NID_MENU_FILE_GET_PRESET_FROM_DEVICE", L"Get Project"},
      {L"CONTEXT_MENU0.02.-", L"-"},
      {L"CONTEXT_MENU0.03.NID_MENU_FILE_LOAD_PRESET_FROM_FILE", L"Open Project"},
      {L"CONTEXT_MENU0.04.NID_MENU_FILE_SAVE_PRESET_TO_FILE", L"Save Project"},
      {L"CONTEXT_MENU0.05.-", L"-"},
      {L"CONTEXT_MENU0.06.NID_MENU_GLOBAL_SETTINGS", L"Global Settings"},
      {L"CONTEXT_MENU0.07.-", L"-"},
      {L"CONTEXT_MENU0.08.NID_MENU_FILE_EXIT_REQ", L"Exit"},
      {L"CONTEXT_MENU1.00.NID_MENU_HELP_ABOUT_REQ", L"About"},
  };
  const RCPtr<LTestControl> control = CreateControl(MakeDescriptor(spec));
  RCPtrArray<LMenuDescriptor, 1, 0> menus;
  // S_FALSE comes back although two menus are built, and again below for a control without any, so
  // the array's count and not the result tells whether there is a menu.
  EXPECT_EQ(control->BuildContextMenu(menus), S_FALSE);
  ASSERT_EQ(menus.GetCount(), 2);
  EXPECT_EQ(Lines(**menus.GetPtrAt(0)),
            (std::vector<std::string>{"NID_MENU_FILE_SEND_PRESET_TO_DEVICE",
                                      "NID_MENU_FILE_GET_PRESET_FROM_DEVICE", "-",
                                      "NID_MENU_FILE_LOAD_PRESET_FROM_FILE",
                                      "NID_MENU_FILE_SAVE_PRESET_TO_FILE", "-",
                                      "NID_MENU_GLOBAL_SETTINGS", "-", "NID_MENU_FILE_EXIT_REQ"}));
  EXPECT_EQ(Lines(**menus.GetPtrAt(1)), (std::vector<std::string>{"NID_MENU_HELP_ABOUT_REQ"}));
}

TEST_F(IdleTest, ASingleContextMenuWinsOverNumberedOnesAndNamesSortByCodeUnits) {
  DescriptorSpec single{L"single"};
  single.strings = {{L"CONTEXT_MENU.00.NID_ONE", L"One"}, {L"CONTEXT_MENU0.00.NID_TWO", L"Two"}};
  RCPtrArray<LMenuDescriptor, 1, 0> menus;
  // Both kinds are present, but the unnumbered CONTEXT_MENU suppresses CONTEXT_MENU0, leaving one
  // menu.
  CreateControl(MakeDescriptor(single))->BuildContextMenu(menus);
  ASSERT_EQ(menus.GetCount(), 1);
  EXPECT_EQ(Lines(**menus.GetPtrAt(0)), (std::vector<std::string>{"NID_ONE"}));

  DescriptorSpec numbered{L"numbered"};
  // Names are compared as text: at the first difference '1' sorts before '2', so CONTEXT_MENU10
  // precedes CONTEXT_MENU2. Numbers need equal digit counts to sort by value.
  numbered.strings = {{L"CONTEXT_MENU2.00.NID_TWO", L"Two"}, {L"CONTEXT_MENU10.00.NID_TEN", L"Ten"}};
  menus.RemoveAll();
  CreateControl(MakeDescriptor(numbered))->BuildContextMenu(menus);
  ASSERT_EQ(menus.GetCount(), 2);
  EXPECT_EQ(Lines(**menus.GetPtrAt(0)), (std::vector<std::string>{"NID_TEN"}));
  menus.RemoveAll();
  EXPECT_EQ(CreateControl(MakeDescriptor({L"plain"}))->BuildContextMenu(menus), S_FALSE);
  EXPECT_EQ(menus.GetCount(), 0);
}

TEST_F(IdleTest, MenuCommandsWithHotKeysAreForwardedLikeTheKeys) {
  const RCPtr<LNotificationLog> application(new LNotificationLog());
  mServices.mHotKeys =
      new LGlobalHotKeyManager(RCPtr<LNotificationReceiver>(application.Get()), &MakeKeyParam);
  // Forwarding takes two things, a hot key bound to the command and the command's presence in the
  // view's menu. NID_PLAIN lacks the first, and after SetContextMenu(nullptr) NID_OPEN lacks the
  // second, so the log stays at one entry.
  mServices.mHotKeys->GetHotKeyMap().AddHotKey(ParseKeyCode(L"Ctrl+VKEY_O"), L"NID_OPEN");
  const RCPtr<LTestControl> root = Window({MakeDescriptor({L"view"})});
  const RCPtr<LControl> view = root->GetChild(L"view");
  LMenuDescriptor::Entries entries;
  entries.AddItem(Pair<String, String>(L"00.NID_OPEN", L"Open"));
  entries.AddItem(Pair<String, String>(L"01.NID_PLAIN", L"No key"));
  const RCPtr<LMenuDescriptor> menu = LMenuDescriptor::CreateFromStrings(entries);
  view->SetContextMenu(menu);
  LControl::SendNotificationTo(view.Get(), L"NID_OPEN", nullptr);
  LControl::SendNotificationTo(view.Get(), L"NID_PLAIN", nullptr);
  EXPECT_EQ(application->mNames, (std::vector<std::string>{"NID_OPEN"}));
  view->SetContextMenu(nullptr);
  LControl::SendNotificationTo(view.Get(), L"NID_OPEN", nullptr);
  EXPECT_EQ(application->mNames.size(), 1u);
}

TEST_F(IdleTest, ARightClickWithoutAContextMenuOnlyAnnouncesItself) {
  const RCPtr<LTestControl> root = Window({MakeDescriptor({L"view"})});
  const RCPtr<LTestControl> view = Child(root, L"view");
  const RCPtr<LNotificationLog> log(new LNotificationLog());
  log->Listen(view, kNidRightClick);
  // The native cursor and button state is kept in step with the calls: the button is set before
  // the press and cleared before the release.
  Native().mCursor = {10, 10};
  Native().mButtons = kButtonRight;
  mWindow->OnMouseButton(kMouseActionPress, kButtonRight, 0, {10, 10}, 0);
  Native().mButtons = 0;
  mWindow->OnMouseButton(kMouseActionRelease, kButtonRight, 0, {10, 10}, 0);
  EXPECT_EQ(log->mNames, (std::vector<std::string>{"view NID_RIGHT_CLICK"}));
  EXPECT_EQ(view->mEvents, (std::vector<std::string>{"right clicked"}));
  EXPECT_EQ(view->GetChildCount(), 0);
}

TEST_F(IdleTest, IdleRequestsNest) {
  const RCPtr<LTestControl> root = Window({MakeDescriptor({L"blinker"})});
  const RCPtr<LTestControl> blinker = Child(root, L"blinker");
  blinker->BeginIdleProcessing();
  blinker->BeginIdleProcessing();
  // Two begins and one end leave one request, so the pass still runs the idle work. The second end
  // brings the count to 0: the next pass leaves mIdleCount at 1 and the client is no longer
  // registered.
  blinker->EndIdleProcessing();
  mWindow->ProcessKeyQueue(true);
  EXPECT_EQ(blinker->mIdleCount, 1);
  blinker->EndIdleProcessing();
  mWindow->ProcessKeyQueue(true);
  EXPECT_EQ(blinker->mIdleCount, 1);
  EXPECT_FALSE(mWindow->IsClientRegistered(NotificationClientRCPtr(blinker.Get())));
  // Asked before it has a window: registered when it is attached.
  const RCPtr<LTestControl> early = CreateControl(MakeDescriptor({L"early"}));
  early->BeginIdleProcessing();
  early->SetRootWindow(MakeRootWindow());
  mWindows.back()->SetRootControl(RCPtr<LControl>(early));
  mWindows.back()->ProcessKeyQueue(true);
  EXPECT_EQ(early->mIdleCount, 1);
}

TEST_F(IdleTest, OnlyTimedRequestsGiveTheWindowTimedWork) {
  const RCPtr<LTestControl> root = Window({MakeDescriptor({L"worker"})});
  const RCPtr<LTestControl> worker = Child(root, L"worker");
  using Timing = LControl::IdleTiming;
  // The steps act on one worker and build on each other, so each expected pair describes the state
  // left by all steps up to it. An open request of either kind keeps the worker registered, while
  // only a timed one gives the window timed work.
  struct Step {
    const char *what;
    std::function<void()> run;
    bool timedWork;   // the window's answer
    bool registered;  // for "NID_IDLE"
  };
  const Step steps[] = {
      {"nothing asked", [] {}, false, false},
      {"a request on wake", [&] { worker->BeginIdleProcessing(Timing::kOnWake); }, false, true},
      {"and a timed one", [&] { worker->BeginIdleProcessing(); }, true, true},
      {"the timed one ends", [&] { worker->EndIdleProcessing(); }, false, true},
      {"the one on wake ends", [&] { worker->EndIdleProcessing(Timing::kOnWake); }, false, false},
      {"both again", [&] {
         worker->BeginIdleProcessing(Timing::kOnWake);
         worker->BeginIdleProcessing();
       }, true, true},
      {"the one on wake ends first", [&] { worker->EndIdleProcessing(Timing::kOnWake); }, true,
       true},
      {"then the timed one", [&] { worker->EndIdleProcessing(); }, false, false},
      {"both, then the control closes", [&] {
         // One request of each kind is open when Close runs, with no matching ends; it must
         // release both, which the request count of 0 after the loop confirms.
         worker->BeginIdleProcessing();
         worker->BeginIdleProcessing(Timing::kOnWake);
         worker->Close();
       }, false, false},
  };
  for (const Step &step : steps) {
    step.run();
    EXPECT_EQ(mWindow->HasTimedWork(), step.timedWork) << step.what;
    EXPECT_EQ(worker->HasTimedIdleWork(), step.timedWork) << step.what;
    EXPECT_EQ(mWindow->IsClientRegistered(NotificationClientRCPtr(worker.Get())), step.registered)
        << step.what;
  }
  EXPECT_EQ(worker->GetIdleRequestCount(), 0);

  // A client that is not a control may have anything to do at every pass.
  const RCPtr<LNotificationClient> other(new LNotificationClient());
  // Registering for NID_IDLE directly states no timing, so the window counts it as timed work
  // until the client unregisters.
  other->RegisterNotification(NotificationDistributorRCPtr(mWindow.Get()), L"NID_IDLE");
  EXPECT_TRUE(mWindow->HasTimedWork());
  other->UnregisterAll();
  EXPECT_FALSE(mWindow->HasTimedWork());
}

TEST_F(IdleTest, TheWindowsTimerCarriesAnExpansionToItsEndAndThenStops) {
  const RCPtr<LTestControl> root = Window({MakeDescriptor({L"drawer"})});
  const RCPtr<LTestControl> drawer = Child(root, L"drawer");
  LimitPlacement minimum;
  LimitPlacement maximum;
  maximum.absoluteOffset = 150;
  drawer->SetSizeLimitPlacements(1, minimum, maximum);
  EXPECT_FALSE(mWindow->HasTimedWork());
  ASSERT_EQ(drawer->BeginExpand(1), S_OK);
  EXPECT_TRUE(mWindow->HasTimedWork());
  // The height must land on exactly 150, the absoluteOffset of the maximum above; an overshoot
  // that was not limited would not satisfy this.
  EXPECT_TRUE(TickUntil([&] { return drawer->GetRect().height == 150; }))
      << "the expansion stopped at " << drawer->GetRect().height;
  // The pass after the last step finds the limit and ends the timed work.
  EXPECT_TRUE(TickUntil([&] { return !mWindow->HasTimedWork(); }));
  EXPECT_FALSE(TickUntil([] { return false; })) << "the timer stops at rest";
}

TEST_F(IdleTest, AutoScrollStepsByElapsedTimeWithinItsBounds) {
  const RCPtr<LTestControl> root = Window();
  EXPECT_EQ(root->StartAutoScroll(1, 100.0, 40.0, 0.0, nullptr), S_OK);
  mClock.Advance(250);
  mWindow->ProcessKeyQueue(true);
  // 100 units per second over 250 ms give 25. The second 250 ms would reach 50, but the bound of
  // 40 holds it there.
  EXPECT_EQ(root->GetScrollOffset().y, 25);
  mClock.Advance(250);
  mWindow->ProcessKeyQueue(true);
  EXPECT_EQ(root->GetScrollOffset().y, 40);
  EXPECT_EQ(root->StopAutoScroll(1), S_OK);
  // A second stop finds nothing running and reports S_FALSE; the idle request taken for the scroll
  // must be gone as well, or the control would go on asking for idle passes.
  EXPECT_EQ(root->StopAutoScroll(1), S_FALSE);
  EXPECT_EQ(root->GetIdleRequestCount(), 0);
}

TEST_F(IdleTest, MenuItemStatesAreAskedOfTheUpdatersControl) {
  class LAnswering : public LTestControl {
   public:
    using LTestControl::LTestControl;
    // Returning 1 means the command is not answered here and leaves state untouched; 0 means state
    // has been filled in. The updater's callers see these as S_FALSE and S_OK.
    ZRRESULT QueryMenuItemState(const RCPtr<LMenuDescriptor> &, int32_t, const String &command,
                                MenuItemState &state) override {
      if (!(command == L"NID_EDIT_COPY_REQ")) return 1;
      state.enabled = false;
      return 0;
    }
  };
  DescriptorSpec spec{L"text"};
  // The descriptor stores its creator as an integer address; pointing it at Create<LAnswering>
  // makes the control an LAnswering, so the updater reaches the override.
  spec.createFunction = reinterpret_cast<uintptr_t>(&LControl::Create<LAnswering>);
  const RCPtr<LAnswering> control = CreateControl<LAnswering>(MakeDescriptor(spec));
  const RCPtr<LMenuItemUpdater> updater = control->GetMenuItemUpdater();
  EXPECT_EQ(updater.Get(), control->GetMenuItemUpdater().Get());
  MenuItemState state;
  // Starts at true so that the false below can only have come from the override.
  state.enabled = true;
  EXPECT_EQ(updater->QueryMenuItemState(nullptr, 0, L"NID_EDIT_COPY_REQ", state), S_OK);
  EXPECT_FALSE(state.enabled);
  EXPECT_EQ(updater->QueryMenuItemState(nullptr, 0, L"NID_OTHER", state), S_FALSE);
}

TEST_F(IdleTest, EditCommandsGoToTheNearestControlThatEdits) {
  DescriptorSpec box{L"textBox"};
  box.children = {MakeDescriptor({L"inner"})};
  const RCPtr<LTestControl> root = Window({MakeDescriptor(box), MakeDescriptor({L"other"})});
  const RCPtr<LTestControl> textBox = Child(root, L"textBox");
  textBox->mSupportsEdit = true;
  // The inner control does not edit, so the search goes up to its parent textBox; other has no
  // editing ancestor and gets null.
  EXPECT_EQ(textBox->GetChild(L"inner")->GetEditTarget().Get(), textBox.Get());
  EXPECT_TRUE(root->GetChild(L"other")->GetEditTarget().IsNull());
  textBox->GetChild(L"inner")->SetFocus(true);
  ASSERT_EQ(Narrow(mWindow->GetFocusControl()->GetName()), "inner");
  EXPECT_TRUE(mWindow->SupportsEditCommands());
  EXPECT_TRUE(mWindow->CanPerformEdit(kEditCopy));
  EXPECT_FALSE(mWindow->CanPerformEdit(kEditPaste));
  // The focus is on inner, yet textBox records the command. Result 0 means it was carried out, and
  // 1 below, with the focus on other, that no target was found.
  EXPECT_EQ(mWindow->PerformEdit(kEditCut), 0);
  EXPECT_EQ(textBox->mEvents, (std::vector<std::string>{"edit 1"}));
  root->GetChild(L"other")->SetFocus(true);
  EXPECT_FALSE(mWindow->SupportsEditCommands());
  EXPECT_EQ(mWindow->PerformEdit(kEditCut), 1);
  try {
    // The qualified name skips virtual dispatch, so the base implementation runs and not an
    // override.
    root->LControl::PerformEdit(kEditCopy);
    ADD_FAILURE() << "nothing raised";
  } catch (const std::logic_error &error) {
    // The whole message is compared, including the source position it carries, so moving that
    // throw within Control.cpp changes the expected text.
    EXPECT_STREQ(error.what(),
                 "Logic Error : LControl::PerformEdit must be overridden : ZR::LControl::PerformEdit : "
                 "ZRFramework/ControlBase/Control.cpp : Line 608");
  }
}

}  // namespace
}  // namespace ZR::Testing
