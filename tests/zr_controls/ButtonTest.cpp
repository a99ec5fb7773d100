// The button from fixtures/button: its create params, the look it picks from its value and
// conditions, toggle and radio clicks, auto repeat while held, the keyboard click with its
// pressed-look flash, "NID_SIMULATE_CLICK", look names and tool-tip texts; the window's timer
// while a button repeats.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ZRFramework/Controls/Button.h"
#include "tests/zr_controls/ControlsTestSupport.h"

namespace ZR::Testing {
namespace {

constexpr uint32_t kButtonEnterKey = 0x0D;
constexpr uint32_t kButtonCtrlFlag = 0x1;

// Every test starts from a window newly opened from the button fixture, with the buttons as
// children of mRoot. The fatal assertion at the end of SetUp keeps gtest from running the test
// body when no root was made, so the tests use mRoot without checking it.
class ButtonTest : public ControlsTest {
 protected:
  void SetUp() override {
    ControlsTest::SetUp();
    LoadFixture("button");
    mRoot = OpenRoot(L"buttonWindow");
    ASSERT_FALSE(mRoot.IsNull());
  }

  // A child that is not an LButton comes back from the cast as null. The expectation records that
  // under the button's name but does not end the test.
  RCPtr<LButton> Button(const wchar_t *name) {
    RCPtr<LButton> button(dynamic_cast<LButton *>(mRoot->GetChild(name).Get()));
    EXPECT_FALSE(button.IsNull()) << Narrow(name);
    return button;
  }
  // The log of the button's notifications that the tests look at.
  RCPtr<LNotificationLog> Listen(const RCPtr<LButton> &button) {
    // Only these three notifications are registered, so tests can compare the whole of mNames
    // without others getting in. An entry reads as the control's name and the notification's, such
    // as "push NID_LEFT_CLICK". The log begins empty, and a test that wants only what follows a
    // certain step calls Listen again at that point.
    const RCPtr<LNotificationLog> log(new LNotificationLog());
    for (const wchar_t *name : {kNidLeftClick, kNidValueChange, kNidButtonAutoRepeat}) {
      log->Listen(button, name);
    }
    return log;
  }
  // A point of the window outside every button.
  static PointT<int32_t> Away() { return {390, 290}; }

  // Button() looks its names up in the root held here, so a button fetched after mRoot is replaced
  // belongs to the new root.
  RCPtr<LControl> mRoot;
};

using Names = std::vector<std::string>;

TEST_F(ButtonTest, TheFixturePassesTheDescriptorLint) {
  // Each finding becomes a failure of its own that does not stop the loop, so one run lists them
  // all.
  for (const DescriptorLint::Finding &finding : LintControlsFixture("button")) {
    ADD_FAILURE() << finding.rule << " " << finding.pointer << ": " << finding.message;
  }
}

TEST_F(ButtonTest, SwitchParamsAreTrueOnlyForTrueInAnyCase) {
  const struct {
    const wchar_t *button;
    bool autoValueSet;
    bool isRadio;
  } cases[] = {
      {L"push", false, false},         {L"toggle", true, false},
      {L"radioA", true, true},         {L"emptySwitch", false, false},
      {L"spacedSwitch", false, false},  // blanks are not stripped
  };
  for (const auto &c : cases) {
    const RCPtr<LButton> button = Button(c.button);
    EXPECT_EQ(button->IsAutoValueSet(), c.autoValueSet) << Narrow(c.button);
    EXPECT_EQ(button->IsRadio(), c.isRadio) << Narrow(c.button);
  }
}

// How the pointer, the focus and the enabled flag stand when the look is read.
enum class ButtonScene {
  kRest,           // pointer elsewhere, no focus
  kHover,          // pointer over it, no focus
  kFocusRest,      // focused, pointer elsewhere
  kFocusHover,     // focused, pointer over it
  kPressInside,    // left button held over it
  kPressOutside,   // left button held, pointer dragged off it
  kDisabled,
};

// The looks form two groups of seven, the on group 7 above the off group. Within a group the
// offsets are 0 plain, 1 hover, 2 pressed without focus, 3 focused, 4 focused and hover, 5 focused
// and pressed, 6 disabled. A focused push button held inside while on is thus 7 + 5 = 12, and the
// unfocusable one is 7 + 2 = 9.
TEST_F(ButtonTest, TheLookFollowsValueConditionsAndEnabledState) {
  const struct {
    const wchar_t *button;
    bool on;
    bool keepPressedLook;
    ButtonScene scene;
    int32_t look;
  } cases[] = {
      {L"push", false, false, ButtonScene::kRest, 0},
      {L"push", false, false, ButtonScene::kHover, 1},
      {L"push", false, false, ButtonScene::kFocusRest, 3},
      {L"push", false, false, ButtonScene::kFocusHover, 4},
      {L"push", false, false, ButtonScene::kPressInside, 5},   // the press focuses it
      {L"push", false, false, ButtonScene::kPressOutside, 4},  // held outside: hover look
      {L"push", false, true, ButtonScene::kPressOutside, 5},
      {L"push", false, false, ButtonScene::kDisabled, 6},
      {L"push", true, false, ButtonScene::kRest, 7},
      {L"push", true, false, ButtonScene::kHover, 8},
      {L"push", true, false, ButtonScene::kFocusRest, 10},
      {L"push", true, false, ButtonScene::kFocusHover, 11},
      {L"push", true, false, ButtonScene::kPressInside, 12},
      {L"push", true, false, ButtonScene::kPressOutside, 11},
      {L"push", true, true, ButtonScene::kPressOutside, 12},
      {L"push", true, false, ButtonScene::kDisabled, 13},
      {L"unfocusable", false, false, ButtonScene::kPressInside, 2},
      {L"unfocusable", false, false, ButtonScene::kPressOutside, 1},
      {L"unfocusable", false, true, ButtonScene::kPressOutside, 2},
      {L"unfocusable", true, false, ButtonScene::kPressInside, 9},
      {L"unfocusable", true, false, ButtonScene::kPressOutside, 8},
  };
  // Button names repeat from row to row, so a failure is reported by its row, counted from 1.
  int32_t row = 0;
  for (const auto &c : cases) {
    ++row;
    // The press scenes never release the mouse button, and rows set values and flags, so each row
    // opens the root again instead of going on with the buttons of the row before.
    mRoot = OpenRoot(L"buttonWindow");
    const RCPtr<LButton> button = Button(c.button);
    button->SetChecked(c.on);
    button->SetKeepPressedLook(c.keepPressedLook);
    const PointT<int32_t> centre = CentreOf(*button);
    MoveTo(Away());
    // Opening the window focused the first button.
    const wchar_t *other = Narrow(button->GetName()) == "toggle" ? L"push" : L"toggle";
    // Were the tested button left with the focus, a kRest row would read look 3 instead of 0.
    Button(other)->SetFocus(true);
    switch (c.scene) {
      case ButtonScene::kRest:
        break;
      case ButtonScene::kHover:
        MoveTo(centre);
        break;
      case ButtonScene::kFocusRest:
        button->SetFocus(true);
        break;
      case ButtonScene::kFocusHover:
        button->SetFocus(true);
        MoveTo(centre);
        break;
      case ButtonScene::kPressInside:
        MoveTo(centre);
        Press(centre);
        break;
      case ButtonScene::kPressOutside:
        MoveTo(centre);
        Press(centre);
        // The focus gained at the press outlasts the drag, which is why push shows 4 here and the
        // unfocusable button 1. With the pressed look kept they show 5 and 2.
        MoveTo(Away());
        break;
      case ButtonScene::kDisabled:
        // The pointer is over the button before it is disabled, so the row also shows that the
        // disabled look wins over the hover look.
        MoveTo(centre);
        button->SetEnabled(false);
        break;
    }
    EXPECT_EQ(button->GetActiveLookIndex(), c.look) << "row " << row;
  }
}

TEST_F(ButtonTest, AValueOfAtLeastAHalfCountsAsOn) {
  const RCPtr<LButton> button = Button(L"onByValue");
  // 0.7 is read back as it is, not rounded to 1, so being on is worked out from the value and not
  // stored in its place.
  EXPECT_DOUBLE_EQ(button->GetValue(), 0.7);
  EXPECT_TRUE(button->IsOn());
  EXPECT_EQ(button->GetActiveLookIndex(), kButtonLookOn);
  EXPECT_FALSE(button->SetChecked(false));
  EXPECT_EQ(button->GetActiveLookIndex(), kButtonLookOff);
}

TEST_F(ButtonTest, AnIndicatorShowsOnlyThePlainLookAndLetsThePointerThrough) {
  const RCPtr<LButton> button = Button(L"push");
  button->SetIndicatorOnly(true);
  const PointT<int32_t> centre = CentreOf(*button);
  MoveTo(centre);
  // The pointer is at the button's centre, yet the hover goes to the root behind it.
  EXPECT_EQ(Window().GetHoverControl().Get(), mRoot.Get());
  button->SetFocus(true);
  // With the focus and the pointer in the same places, an ordinary push button would show its
  // focused hover look.
  EXPECT_EQ(button->GetActiveLookIndex(), kButtonLookOff);
  button->SetChecked(true);
  EXPECT_EQ(button->GetActiveLookIndex(), kButtonLookOn);
}

TEST_F(ButtonTest, AToggleClickedTwiceIsOffAgain) {
  const RCPtr<LButton> toggle = Button(L"toggle");
  const RCPtr<LNotificationLog> log = Listen(toggle);
  const PointT<int32_t> centre = CentreOf(*toggle);
  MoveTo(centre);
  Click(centre);
  EXPECT_TRUE(toggle->IsOn());
  Click(centre);
  EXPECT_FALSE(toggle->IsOn());
  // Each click reports the change of value before the click itself.
  EXPECT_EQ(log->mNames, (Names{"toggle NID_VALUE_CHANGE", "toggle NID_LEFT_CLICK",
                                "toggle NID_VALUE_CHANGE", "toggle NID_LEFT_CLICK"}));
}

TEST_F(ButtonTest, APushButtonOnlyClicks) {
  const RCPtr<LButton> push = Button(L"push");
  const RCPtr<LNotificationLog> log = Listen(push);
  MoveTo(CentreOf(*push));
  Click(CentreOf(*push));
  // The comparison is with the whole log, so it also rules out a value change and a repeat.
  EXPECT_EQ(log->mNames, (Names{"push NID_LEFT_CLICK"}));
  EXPECT_FALSE(push->IsOn());
}

TEST_F(ButtonTest, ARadioButtonClearsTheOtherRadioButtonsOfItsParent) {
  const RCPtr<LButton> a = Button(L"radioA");
  const RCPtr<LButton> b = Button(L"radioB");
  const RCPtr<LButton> hidden = Button(L"radioHidden");
  const RCPtr<LButton> toggle = Button(L"toggle");
  // Both are switched on from code before the click, so the click on radioA has one radio button
  // to clear and one plain toggle to leave alone.
  hidden->SetChecked(true);
  toggle->SetChecked(true);
  MoveTo(CentreOf(*a));
  Click(CentreOf(*a));
  EXPECT_TRUE(a->IsOn());
  EXPECT_FALSE(hidden->IsOn());
  EXPECT_TRUE(toggle->IsOn()) << "a button that is no radio button stays";
  MoveTo(CentreOf(*b));
  Click(CentreOf(*b));
  EXPECT_FALSE(a->IsOn());
  EXPECT_TRUE(b->IsOn());
  // Its own click never clears a radio button.
  const RCPtr<LNotificationLog> log = Listen(b);
  // The log was started after the click that switched radioB on. This second click changes no
  // value, so it is logged alone.
  Click(CentreOf(*b));
  EXPECT_TRUE(b->IsOn());
  EXPECT_EQ(log->mNames, (Names{"radioB NID_LEFT_CLICK"}));
}

TEST_F(ButtonTest, HoldingAnAutoRepeatButtonRepeatsAndPausesOffTheButton) {
  const RCPtr<LButton> repeat = Button(L"repeat");
  repeat->SetAutoRepeat(true);
  const RCPtr<LNotificationLog> log = Listen(repeat);
  const auto repeats = [&] { return log->Count("repeat NID_BUTTON_AUTOREPEAT"); };
  const PointT<int32_t> centre = CentreOf(*repeat);
  MoveTo(centre);
  Press(centre);
  EXPECT_EQ(repeats(), 1) << "one at the press";
  // The pairs of 299 + 1 and 99 + 1 milliseconds pin each delay from both sides: no repeat just
  // before it ends, one as it does.
  Idle(299);
  EXPECT_EQ(repeats(), 1);
  Idle(1);
  EXPECT_EQ(repeats(), 2) << "the second 0.3 s later";
  Idle(99);
  EXPECT_EQ(repeats(), 2);
  Idle(1);
  EXPECT_EQ(repeats(), 3) << "then every 0.1 s";
  // A late pass gives one repeat, and the next is a full interval away.
  Idle(250);
  // The 250 ms pass spans two intervals of 100 ms but adds only one repeat, from 3 to 4. The next
  // is counted from the end of that pass, so it is due after 100 ms more and not after 50.
  EXPECT_EQ(repeats(), 4);
  Idle(99);
  EXPECT_EQ(repeats(), 4);
  Idle(1);
  EXPECT_EQ(repeats(), 5);
  // Off the button the countdown stands still; back on, it goes on where it stopped.
  Idle(60);
  // 60 of the 100 ms have run when the pointer leaves, so 40 remain. The 1000 ms spent away use
  // none of them, and after the return 39 ms give nothing and one more gives the sixth repeat.
  MoveTo(Away());
  Idle(1000);
  EXPECT_EQ(repeats(), 5);
  MoveTo(centre);
  Idle(39);
  EXPECT_EQ(repeats(), 5);
  Idle(1);
  EXPECT_EQ(repeats(), 6);
  Release(centre);
  EXPECT_FALSE(repeat->IsRepeating());
  // The idle request made for repeating must be given back at the release, or the button would go
  // on asking for idle time with nothing to do.
  EXPECT_EQ(repeat->GetIdleRequestCount(), 0);
  Idle(1000);
  EXPECT_EQ(repeats(), 6);
  // The release over the button is still a click.
  EXPECT_EQ(log->Count("repeat NID_LEFT_CLICK"), 1);
}

// No time is passed by hand with Idle here, unlike in the test above: the repeats have to come
// through the window's own timer.
TEST_F(ButtonTest, TheWindowsTimerRepeatsAHeldButtonAndStopsAtItsRelease) {
  const RCPtr<LButton> repeat = Button(L"repeat");
  repeat->SetAutoRepeat(true);
  const RCPtr<LNotificationLog> log = Listen(repeat);
  const auto repeats = [&] { return log->Count("repeat NID_BUTTON_AUTOREPEAT"); };
  const PointT<int32_t> centre = CentreOf(*repeat);
  MoveTo(centre);
  // The press itself gives the first repeat, so reaching five takes four from the timer, which
  // covers the longer first delay and the shorter ones after it.
  Press(centre);
  // Nothing else happens while the button is held: the timer alone brings the repeats.
  EXPECT_TRUE(TickUntil([&] { return repeats() >= 5; })) << repeats() << " repeats";
  Release(centre);
  EXPECT_FALSE(repeat->HasTimedIdleWork());
  EXPECT_FALSE(Window().HasTimedWork()) << "the timer goes on at rest";
}

TEST_F(ButtonTest, ButtonsWithoutAutoRepeatDoNotRepeat) {
  const RCPtr<LButton> push = Button(L"push");
  const RCPtr<LNotificationLog> log = Listen(push);
  MoveTo(CentreOf(*push));
  Press(CentreOf(*push));
  // 1000 ms is well past the 0.3 s after which an auto repeat button gives its second repeat.
  Idle(1000);
  EXPECT_EQ(log->Count("push NID_BUTTON_AUTOREPEAT"), 0);
  EXPECT_EQ(push->GetIdleRequestCount(), 0);
}

TEST_F(ButtonTest, EnterShowsThePressedLookThenClicks) {
  const RCPtr<LButton> toggle = Button(L"toggle");
  const RCPtr<LNotificationLog> log = Listen(toggle);
  toggle->SetFocus(true);
  // Enter only starts the flash. The value and the log stay untouched for 150 ms, then the change
  // and the click come together and the look returns to a focused one, now in the on group.
  PressKey(kButtonEnterKey);
  EXPECT_EQ(toggle->GetActiveLookIndex(), kButtonLookOffPressed);
  Idle(149);
  EXPECT_TRUE(log->mNames.empty());
  EXPECT_EQ(toggle->GetActiveLookIndex(), kButtonLookOffPressed);
  Idle(1);
  EXPECT_EQ(log->mNames, (Names{"toggle NID_VALUE_CHANGE", "toggle NID_LEFT_CLICK"}));
  EXPECT_EQ(toggle->GetActiveLookIndex(), kButtonLookOnFocused);
  EXPECT_EQ(toggle->GetIdleRequestCount(), 0);
  // From the on state the flash shows the on pressed look.
  PressKey(kButtonEnterKey);
  EXPECT_EQ(toggle->GetActiveLookIndex(), kButtonLookOnPressed);
  Idle(150);
  EXPECT_FALSE(toggle->IsOn());
}

TEST_F(ButtonTest, ASecondEnterCompletesTheFirstClickAtOnce) {
  const RCPtr<LButton> push = Button(L"push");
  const RCPtr<LNotificationLog> log = Listen(push);
  push->SetFocus(true);
  PressKey(kButtonEnterKey);
  Idle(100);
  // The first flash has 50 ms left. This key ends it by sending its click at once, then starts a
  // flash of its own with the full 150 ms. The count therefore stays at 1 through the next 149 ms,
  // past the moment the first flash would have ended, and reaches 2 one millisecond later.
  PressKey(kButtonEnterKey);
  EXPECT_EQ(log->Count("push NID_LEFT_CLICK"), 1);
  Idle(149);
  EXPECT_EQ(log->Count("push NID_LEFT_CLICK"), 1);
  Idle(1);
  EXPECT_EQ(log->Count("push NID_LEFT_CLICK"), 2);
  // Both flashes are over: the button no longer asks for idle time.
  EXPECT_EQ(push->GetIdleRequestCount(), 0);
  // A long further wait shows that no third click was left over from the flash that was cut short.
  Idle(1000);
  EXPECT_EQ(log->Count("push NID_LEFT_CLICK"), 2);
}

TEST_F(ButtonTest, OnlyEnterWithoutModifiersClicks) {
  const RCPtr<LButton> push = Button(L"push");
  push->SetFocus(true);
  PressKey(kButtonEnterKey, kButtonCtrlFlag);
  // The space arrives as a character and not through PressKey. Neither it nor Ctrl with Enter may
  // start a flash, and the look stays the plain focused one.
  Window().DispatchKey(KeyCode::FromCharacter(L' ', 0));
  EXPECT_FALSE(push->IsClickFlashing());
  EXPECT_EQ(push->GetActiveLookIndex(), kButtonLookOffFocused);
}

TEST_F(ButtonTest, AKeyboardClickOfAnAutoRepeatButtonRepeatsOnceThenClicks) {
  const RCPtr<LButton> repeat = Button(L"repeat");
  repeat->SetAutoRepeat(true);
  const RCPtr<LNotificationLog> log = Listen(repeat);
  repeat->SetFocus(true);
  PressKey(kButtonEnterKey);
  Idle(150);
  // The log is read only once the flash is over, so this fixes the order of the two notifications
  // and not the moment of the repeat.
  EXPECT_EQ(log->mNames, (Names{"repeat NID_BUTTON_AUTOREPEAT", "repeat NID_LEFT_CLICK"}));
}

TEST_F(ButtonTest, SimulateClickNotificationWorksOnlyWhenEnabledWithItsAncestors) {
  const RCPtr<LButton> push = Button(L"push");
  const RCPtr<LNotificationLog> log = Listen(push);
  LControl::SendNotificationTo(push.Get(), kNidSimulateClick, nullptr);
  EXPECT_TRUE(push->HasFocus()) << "the simulated click takes the focus";
  // The simulated click goes through the same 150 ms as Enter, so the log is read after that wait.
  Idle(150);
  EXPECT_EQ(log->mNames, (Names{"push NID_LEFT_CLICK"}));
  const RCPtr<LNotificationLog> clickedWhileDisabled = Listen(push);
  // Only the parent is disabled, not the button. That is enough to stop the simulated click and to
  // give the button its disabled look. The second log is needed because the first already holds a
  // click.
  mRoot->SetEnabled(false);
  LControl::SendNotificationTo(push.Get(), kNidSimulateClick, nullptr);
  Idle(150);
  EXPECT_TRUE(clickedWhileDisabled->mNames.empty());
  EXPECT_EQ(push->GetActiveLookIndex(), kButtonLookOffDisabled);
}

TEST_F(ButtonTest, LookNames) {
  const struct {
    const wchar_t *button;
    uint32_t index;
    const char *name;
  } cases[] = {
      {L"push", 0, "BUTTON_OFF"},
      {L"push", 5, "BUTTON_OFF_FOCUSED_PRESSED"},
      {L"push", 7, "BUTTON_ON"},
      {L"push", 13, "BUTTON_ON_DISABLED"},
      {L"push", 14, "Undefined Look Index 14:"},
      {L"manyLooks", 14, "Look Index 14:"},
      {L"manyLooks", 15, "Look Index 15:"},
      {L"manyLooks", 16, "Undefined Look Index 16:"},
  };
  // Indices 0 to 13 have fixed names. From 14 on the answer depends on the button: push has
  // nothing at 14, while manyLooks has looks at 14 and 15 and becomes undefined at 16.
  for (const auto &c : cases) {
    EXPECT_EQ(Narrow(Button(c.button)->GetLookName(c.index)), c.name) << c.index;
  }
}

TEST_F(ButtonTest, ATruncatedTextIsItsOwnToolTip) {
  // The pointer is never moved over either button: the text is worked out on request, without a
  // tool tip being shown.
  EXPECT_EQ(Narrow(Button(L"push")->GetToolTipText()), "Pushes");
  EXPECT_EQ(Narrow(Button(L"truncated")->GetToolTipText()), "Much too long");
}

}  // namespace
}  // namespace ZR::Testing
