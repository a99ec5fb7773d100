// The multi-state button from fixtures/multiStateButton: clicks step through the states and
// wrap, each state has its group of seven looks, the keyboard click shows the pressed look of the
// current state, and it is never a radio button.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ZRFramework/Controls/MultiStateButton.h"
#include "tests/zr_controls/ControlsTestSupport.h"

namespace ZR::Testing {
namespace {

// Checks how a multi-state button turns its value into a state and a look, under clicks, keys and
// direct calls. Values set directly run from 0 to 1; with three states the state is the value
// times 2, rounded. The look is 7 times the state plus an offset for the situation: 0 at rest, 1
// hovered, 3 focused, 5 pressed, 6 disabled, and 4 when a press is dragged outside. StateButton
// finds buttons in mRoot, so a window must be open first.
class MultiStateButtonTest : public ControlsTest {
 protected:
  void SetUp() override {
    ControlsTest::SetUp();
    LoadFixture("multiStateButton");
    mRoot = OpenRoot(L"multiStateWindow");
    ASSERT_FALSE(mRoot.IsNull());
  }

  RCPtr<LMultiStateButton> StateButton(const wchar_t *name) {
    RCPtr<LMultiStateButton> button(dynamic_cast<LMultiStateButton *>(mRoot->GetChild(name).Get()));
    EXPECT_FALSE(button.IsNull()) << Narrow(name);
    return button;
  }
  static PointT<int32_t> Outside() { return {390, 290}; }

  RCPtr<LControl> mRoot;
};

TEST_F(MultiStateButtonTest, TheFixturePassesTheDescriptorLint) {
  for (const DescriptorLint::Finding &finding : LintControlsFixture("multiStateButton")) {
    ADD_FAILURE() << finding.rule << " " << finding.pointer << ": " << finding.message;
  }
}

TEST_F(MultiStateButtonTest, ClicksStepThroughTheStatesAndWrap) {
  const RCPtr<LMultiStateButton> button = StateButton(L"threeStates");
  const RCPtr<LNotificationLog> log(new LNotificationLog());
  // Both notifications go to one log, which also fixes their order: the value change comes before
  // the click.
  log->Listen(button, kNidValueChange);
  log->Listen(button, kNidLeftClick);
  const PointT<int32_t> centre = CentreOf(*button);
  MoveTo(centre);
  std::vector<int32_t> states;
  std::vector<double> reported;
  for (int32_t i = 0; i < 3; ++i) {
    Click(centre);
    states.push_back(button->GetState());
    // A click adds two entries, the value change first, so the values are at 0, 2 and 4. The
    // reference cast throws if a payload has another type.
    reported.push_back(dynamic_cast<const LValueParam &>(*log->mPayloads[2 * static_cast<size_t>(i)])
                           .GetUserValue());
  }
  EXPECT_EQ(states, (std::vector<int32_t>{1, 2, 0}));
  EXPECT_EQ(reported, (std::vector<double>{1.0, 2.0, 0.0}));
  EXPECT_EQ(log->mNames, (std::vector<std::string>{
                             "threeStates NID_VALUE_CHANGE", "threeStates NID_LEFT_CLICK",
                             "threeStates NID_VALUE_CHANGE", "threeStates NID_LEFT_CLICK",
                             "threeStates NID_VALUE_CHANGE", "threeStates NID_LEFT_CLICK"}));
}

TEST_F(MultiStateButtonTest, TheStateIsTheRoundedUserValue) {
  const RCPtr<LMultiStateButton> button = StateButton(L"threeStates");
  // Doubled, the values show that halves round up: 0.2 becomes 0.4 and state 0, 0.25 becomes 0.5
  // and state 1, 0.75 becomes 1.5 and state 2.
  const struct {
    double value;
    int32_t state;
  } cases[] = {{0.0, 0}, {0.2, 0}, {0.25, 1}, {0.4, 1}, {0.5, 1}, {0.75, 2}, {1.0, 2}};
  // With the focus on the button the look has offset 3 throughout, so state 1 gives 7 + 3 = 10.
  button->SetFocus(true);
  for (const auto &c : cases) {
    button->SetValue(c.value);
    EXPECT_EQ(button->GetState(), c.state) << c.value;
    EXPECT_EQ(button->GetActiveLookIndex(), 7 * c.state + 3) << c.value;
  }
}

TEST_F(MultiStateButtonTest, EachStateHasItsGroupOfLooks) {
  enum Scene { kRest, kFocus, kHover, kHold, kDrag, kDragOutside, kDisabled };
  const struct {
    double value;
    Scene scene;
    bool keepPressedLook;
    int32_t look;
  } cases[] = {
      {1.0, kRest, false, 14},
      {1.0, kHover, false, 15},
      {1.0, kFocus, false, 17},
      {0.5, kDisabled, false, 13},
      {0.0, kHold, false, 3},  // held without moving: not pressed, focused by the press
      {0.0, kDrag, false, 5},
      {0.5, kDrag, false, 12},
      {0.0, kDragOutside, false, 4},
      {0.0, kDragOutside, true, 5},
  };
  int32_t row = 0;
  for (const auto &c : cases) {
    ++row;
    // A new window for each row keeps a press left unreleased, or a focus, from carrying over into
    // the next case.
    mRoot = OpenRoot(L"multiStateWindow");
    const RCPtr<LMultiStateButton> button = StateButton(L"threeStates");
    // The focus starts on another button, so the look at rest is seen without it, and in the hold
    // scene the focus can only come from the press.
    StateButton(L"noStates")->SetFocus(true);
    button->SetValue(c.value);
    button->SetKeepPressedLook(c.keepPressedLook);
    const PointT<int32_t> centre = CentreOf(*button);
    MoveTo(Outside());
    switch (c.scene) {
      case kRest:
        break;
      case kFocus:
        button->SetFocus(true);
        break;
      case kHover:
        MoveTo(centre);
        break;
      case kHold:
        MoveTo(centre);
        Press(centre);
        break;
      case kDrag:
        MoveTo(centre);
        Press(centre);
        // Two units sideways stays inside the button. The pressed look appears only on such a move
        // with the button held, which is what tells this scene from the hold.
        MoveTo({centre.x + 2, centre.y});
        break;
      case kDragOutside:
        MoveTo(centre);
        Press(centre);
        // Off the button the look falls back from offset 5 to 4, unless keepPressedLook holds it
        // at 5.
        MoveTo(Outside());
        break;
      case kDisabled:
        button->SetEnabled(false);
        break;
    }
    EXPECT_EQ(button->GetActiveLookIndex(), c.look) << "row " << row;
  }
}

TEST_F(MultiStateButtonTest, AnInitialValueShowsTheLookOfItsState) {
  // State 2 at rest: 7 x 2 + 0 = 14, with no click or value set by the test.
  EXPECT_EQ(StateButton(L"startsLast")->GetActiveLookIndex(), 14);
}

TEST_F(MultiStateButtonTest, EnterShowsThePressedLookOfTheStateThenAdvances) {
  const RCPtr<LMultiStateButton> button = StateButton(L"threeStates");
  button->SetValue(0.5);
  button->SetFocus(true);
  PressKey(0x0D);
  EXPECT_EQ(button->GetActiveLookIndex(), 12);
  // The pressed look, 7 + 5 = 12, lasts for 150 in all. After 149 the state has not moved yet; the
  // last 1 advances it, and the look becomes 14 + 3 = 17, as the focus is still there.
  Idle(149);
  EXPECT_EQ(button->GetState(), 1);
  EXPECT_EQ(button->GetActiveLookIndex(), 12);
  Idle(1);
  EXPECT_EQ(button->GetState(), 2);
  EXPECT_EQ(button->GetActiveLookIndex(), 17);
  // The button must give up its idle request once the keyboard click is over.
  EXPECT_EQ(button->GetIdleRequestCount(), 0);
}

TEST_F(MultiStateButtonTest, WithoutNumberOfStatesTheRangeStaysAndClicksKeepTheFirstState) {
  const RCPtr<LMultiStateButton> button = StateButton(L"noStates");
  // Minimum and maximum are both 0, so there is nowhere to step to: a click leaves state and value
  // at 0.
  EXPECT_EQ(button->GetMinimum(), 0.0);
  EXPECT_EQ(button->GetMaximum(), 0.0);
  MoveTo(CentreOf(*button));
  Click(CentreOf(*button));
  EXPECT_EQ(button->GetState(), 0);
  EXPECT_EQ(button->GetValue(), 0.0);
}

TEST_F(MultiStateButtonTest, ItIsNeverARadioButton) {
  const RCPtr<LMultiStateButton> button = StateButton(L"radioRefused");
  EXPECT_FALSE(button->IsRadio());
  EXPECT_EQ(button->SetIsRadio(true), E_FAIL);
  // Only turning the radio behaviour on is refused; turning it off asks for what already holds and
  // succeeds.
  EXPECT_EQ(button->SetIsRadio(false), S_OK);
  EXPECT_FALSE(button->IsRadio());
  // Its clicks leave the other buttons of its parent alone.
  const RCPtr<LMultiStateButton> other = StateButton(L"threeStates");
  // The neighbour is put in its last state first, so that a click that reset it, as in a radio
  // group, would be noticed.
  other->SetValue(1.0);
  MoveTo(CentreOf(*button));
  Click(CentreOf(*button));
  EXPECT_EQ(button->GetState(), 1);
  EXPECT_EQ(other->GetState(), 2);
}

}  // namespace
}  // namespace ZR::Testing
