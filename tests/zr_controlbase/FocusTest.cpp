// The keyboard focus and the way of a key: taking and losing the focus, Tab and Ctrl+Tab, local
// hot keys answering for siblings, the window's hot keys (posted, delivered in the idle pass) and
// the application's (the last stop).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/ControlTestSupport.h"

namespace ZR::Testing {
namespace {

// Drives keys and SetFocus calls through an LRootWindow and reads back which control ends up with
// the focus. Tests describe a small tree with Field and Container, hand it to the fixture's
// Window, and compare Focused() or the recorded events and notifications. Window has to run first,
// because Focused and the key calls go through the mWindow it sets. Installing the tree already
// focuses the first control in tab order, so a test that needs another start moves the focus
// itself.
constexpr uint32_t kVkTab = 0x09;

KeyCode Tab(uint32_t modifiers = 0) { return KeyCode(kVkTab, true, 0, modifiers); }

class FocusTest : public ControlBaseTest {
 protected:
  // The strings land on the root's own descriptor, which is how a test declares a hot key for the
  // whole window. The returned control is the installed root.
  RCPtr<LTestControl> Window(std::vector<RCPtr<LControlDescriptor>> children,
                             std::map<std::wstring, std::wstring> strings = {}) {
    DescriptorSpec spec{L"root"};
    spec.layout = FixedLayout(0, 0, 400, 300);
    spec.children = std::move(children);
    spec.strings = std::move(strings);
    mWindow = MakeRootWindow({400, 300});
    return InstallRoot(mWindow, MakeDescriptor(spec));
  }

  std::string Focused() {
    const RCPtr<LControl> &focus = mWindow->GetFocusControl();
    return focus.IsNull() ? std::string("none") : Narrow(focus->GetName());
  }

  RCPtr<LRootWindow> mWindow;
};

// Positive tabStop values set the place in the tab order; a negative one makes the control refuse
// the focus. Fields are 20 wide, so x at 0, 30 and 60 keeps them apart.
RCPtr<LControlDescriptor> Field(const wchar_t *name, int32_t tabStop, double x = 0) {
  DescriptorSpec spec{name};
  spec.layout = FixedLayout(x, 0, 20, 20);
  spec.layout->tabStop = tabStop;
  return MakeDescriptor(spec);
}

RCPtr<LControlDescriptor> Container(const wchar_t *name, std::vector<RCPtr<LControlDescriptor>> children,
                                    double x = 0, int32_t tabStop = 0) {
  DescriptorSpec spec{name};
  spec.layout = FixedLayout(x, 50, 150, 100);
  spec.layout->tabStop = tabStop;
  spec.children = std::move(children);
  return MakeDescriptor(spec);
}

// The children are listed as three, one, two, so the expectations hold only if Tab follows tabStop
// and not the order of creation.
TEST_F(FocusTest, TabCyclesInsideTheContainerOfTheFocus) {
  const RCPtr<LTestControl> root =
      Window({Container(L"box", {Field(L"three", 3, 60), Field(L"one", 1), Field(L"two", 2, 30)})});
  const RCPtr<LControl> box = root->GetChild(L"box");
  EXPECT_EQ(Focused(), "one");  // the window had the focus: the first in tab order took it
  // Starting from the highest stop forces the wrap: Tab goes from 3 to 1, and Shift+Tab then goes
  // back from 1 to 3.
  box->GetChild(L"three")->SetFocus(true);
  mWindow->DispatchKey(Tab());
  EXPECT_EQ(Focused(), "one");
  mWindow->DispatchKey(Tab(kModifierShift));
  EXPECT_EQ(Focused(), "three");
  // The release of Tab moves nothing.
  mWindow->DispatchKey(KeyCode(kVkTab, false, 1, 0));
  EXPECT_EQ(Focused(), "three");
  EXPECT_TRUE(root->mEvents.empty());
}

TEST_F(FocusTest, CtrlTabMovesBetweenContainers) {
  const RCPtr<LTestControl> root =
      Window({Container(L"a", {Field(L"a1", 1), Field(L"a2", 2, 30)}, 0, 1),
              Container(L"b", {Field(L"b1", 1), Field(L"b2", 2, 30)}, 200, 2)});
  root->GetChild(L"a")->GetChild(L"a1")->SetFocus(true);
  // Forward from a enters b at its first field; the backward step below enters a at its last one,
  // a2, although a1 held the focus before.
  mWindow->DispatchKey(Tab(kModifierCtrl));
  EXPECT_EQ(Focused(), "b1");
  mWindow->DispatchKey(Tab(kModifierCtrl | kModifierShift));
  EXPECT_EQ(Focused(), "a2");
  // At the top level a wrapping Ctrl+Tab goes to the window, which starts over at its first.
  root->GetChild(L"b")->GetChild(L"b2")->SetFocus(true);
  mWindow->DispatchKey(Tab(kModifierCtrl));
  EXPECT_EQ(Focused(), "a1");
}

TEST_F(FocusTest, AControlThatWantsTabKeepsTheFocus) {
  DescriptorSpec editor{L"editor"};
  editor.layout = FixedLayout(0, 0, 20, 20);
  editor.layout->tabStop = 1;
  editor.createParams = {{L"WANTS_TAB", L"true"}};
  // The second field gives Tab somewhere to go; with the editor alone the focus would stay put
  // whether or not it wanted Tab.
  const RCPtr<LTestControl> root = Window({MakeDescriptor(editor), Field(L"next", 2, 30)});
  EXPECT_EQ(Focused(), "editor");
  mWindow->DispatchKey(Tab());
  EXPECT_EQ(Focused(), "editor");
}

TEST_F(FocusTest, AContainerReturnsTheFocusToItsLastBranchOrEntersAtAnEnd) {
  const RCPtr<LTestControl> root =
      Window({Container(L"a", {Field(L"a1", 1), Field(L"a2", 2, 30), Field(L"a3", 3, 60)}, 0, 1),
              Container(L"b", {Field(L"b1", 1), Field(L"b2", 2, 30)}, 200, 2)});
  const RCPtr<LControl> a = root->GetChild(L"a");
  const RCPtr<LControl> b = root->GetChild(L"b");
  a->GetChild(L"a2")->SetFocus(true);
  // The argument picks the end: false enters at the last stop, b2, and true at the first.
  EXPECT_EQ(b->SetFocus(false), S_OK);
  EXPECT_EQ(Focused(), "b2");
  // The focus was on a2 a moment ago, yet a is entered at a1: a container outside the focus path
  // does not go back to its earlier child.
  EXPECT_EQ(a->SetFocus(true), S_OK);
  EXPECT_EQ(Focused(), "a1");
  a->GetChild(L"a3")->SetFocus(true);
  EXPECT_EQ(root->SetFocus(true), S_OK);  // the branch that holds it keeps it
  EXPECT_EQ(Focused(), "a3");
}

TEST_F(FocusTest, ANotFocusableControlLeavesTheFocusWhereItIs) {
  const RCPtr<LTestControl> root = Window({Field(L"field", 1), Field(L"label", -1, 30)});
  EXPECT_EQ(Focused(), "field");
  // Declining the focus is still a success code, so only a negative result would fail here; E_FAIL
  // is what a holder that will not let go produces, as tested below.
  EXPECT_GE(root->GetChild(L"label")->SetFocus(true), 0);
  EXPECT_EQ(Focused(), "field");
  // Negating the tab stop marks it for the tab order.
  const RCPtr<LControl> label = root->GetChild(L"label");
  label->GetLayout()->tabStop = -3;
  // Only the sign changes, from -3 to 3, so the magnitude keeps the control's place in the order.
  label->SetNotFocusable(false);
  EXPECT_EQ(label->GetLayout()->tabStop, 3);
  EXPECT_EQ(label->SetFocus(true), S_OK);
  EXPECT_EQ(Focused(), "label");
  label->SetNotFocusable(true);
  EXPECT_NE(Focused(), "label");
}

TEST_F(FocusTest, OnlyTheOldBranchBelowTheCommonAncestorLosesContainsFocus) {
  const RCPtr<LTestControl> root =
      Window({Container(L"a", {Container(L"inner", {Field(L"x", 1)}), Field(L"y", 2, 100)})});
  const RCPtr<LControl> a = root->GetChild(L"a");
  const RCPtr<LControl> inner = a->GetChild(L"inner");
  inner->GetChild(L"x")->SetFocus(true);
  const RCPtr<LNotificationLog> log(new LNotificationLog());
  // Listening to root and a as well gives the single entry below its meaning: a is the common
  // ancestor of x and y, so it and root must stay silent.
  for (const RCPtr<LControl> &control : {RCPtr<LControl>(root), a, inner}) {
    log->Listen(control, kNidContainsFocusConditionChange);
  }
  a->GetChild(L"y")->SetFocus(true);
  EXPECT_EQ(log->mNames, (std::vector<std::string>{"inner NID_CONTAINS_FOCUS_CONDITION_CHANGE"}));
  EXPECT_TRUE(a->ContainsFocus());
  EXPECT_TRUE(root->ContainsFocus());
  EXPECT_FALSE(inner->ContainsFocus());
}

TEST_F(FocusTest, AHolderThatRefusesToLoseTheFocusKeepsIt) {
  const RCPtr<LTestControl> root = Window({Field(L"first", 1), Field(L"second", 2, 30)});
  Child(root, L"first")->mCanLoseFocus = false;
  EXPECT_EQ(root->GetChild(L"second")->SetFocus(true), E_FAIL);
  EXPECT_EQ(Focused(), "first");
}

TEST_F(FocusTest, TabPassesOverHiddenAndDisabledControls) {
  const RCPtr<LTestControl> root =
      Window({Container(L"box", {Field(L"a", 1), Field(L"b", 2, 30), Field(L"c", 3, 60)})});
  const RCPtr<LControl> box = root->GetChild(L"box");
  // Stops 1 and 3 remain, so Tab goes from a straight to c. Once a is disabled too, c is the sole
  // candidate and the wrap comes back to it.
  box->GetChild(L"b")->SetVisible(false);
  mWindow->DispatchKey(Tab());
  EXPECT_EQ(Focused(), "c");
  box->GetChild(L"a")->SetEnabled(false);
  mWindow->DispatchKey(Tab());
  EXPECT_EQ(Focused(), "c");
}

TEST_F(FocusTest, LocalHotKeysAnswerForTheControlAndItsSiblings) {
  DescriptorSpec button{L"button"};
  button.layout = FixedLayout(0, 0, 20, 20);
  button.layout->tabStop = 1;
  button.strings = {{L"LHK.NID_TEST_PRESS", L"VKEY_RETURN"}};
  const RCPtr<LTestControl> root = Window({MakeDescriptor(button), Field(L"sibling", 2, 30)});
  const RCPtr<LTestControl> buttonControl = Child(root, L"button");
  // The table takes handlers typed for LControl, hence the cast from an LTestControl method; it is
  // valid because the receiver is an LTestControl.
  buttonControl->GetHandlerTable()->RegisterHandlerOnReceiver(
      static_cast<LNotificationHandler<LControl>::Method>(&LTestControl::OnTestCommand),
      L"NID_TEST_PRESS");
  const KeyCode enter(0x0D, true, 0, 0);
  mWindow->DispatchKey(enter);
  EXPECT_EQ(buttonControl->mEvents.back(), "command NID_TEST_PRESS");
  root->GetChild(L"sibling")->SetFocus(true);
  buttonControl->mEvents.clear();
  mWindow->DispatchKey(enter);
  EXPECT_EQ(buttonControl->mEvents, (std::vector<std::string>{"command NID_TEST_PRESS"}));
}

TEST_F(FocusTest, WindowHotKeysArePostedAndApplicationKeysAreTheLastStop) {
  const RCPtr<LTestControl> root =
      Window({Field(L"field", 1)}, {{L"GHK.NID_TEST_WINDOW", L"Ctrl+VKEY_W"}});
  const RCPtr<LNotificationLog> windowLog(new LNotificationLog());
  windowLog->RegisterNotification(NotificationDistributorRCPtr(mWindow.Get()), L"NID_TEST_WINDOW");
  mWindow->DispatchKey(KeyCode(0x57, true, 0, kModifierCtrl));
  // DispatchKey has only queued the notification; ProcessKeyQueue delivers it, so code reacting to
  // a window hot key runs later than the key itself.
  EXPECT_TRUE(windowLog->mNames.empty());
  mWindow->ProcessKeyQueue(false);
  EXPECT_EQ(windowLog->mNames, (std::vector<std::string>{"NID_TEST_WINDOW"}));

  const RCPtr<LNotificationLog> applicationLog(new LNotificationLog());
  mServices.mHotKeys = new LGlobalHotKeyManager(
      RCPtr<LNotificationReceiver>(applicationLog.Get()), &MakeKeyParam);
  mServices.mHotKeys->GetHotKeyMap().AddHotKey(ParseKeyCode(L"Ctrl+VKEY_O"), L"NID_TEST_OPEN");
  const KeyCode open(0x4F, true, 0, kModifierCtrl);
  mWindow->DispatchKey(open);
  // No ProcessKeyQueue comes in between: the application's keys notify within DispatchKey. The
  // assertion also ends the test before mPayloads[0] is read if nothing arrived.
  ASSERT_EQ(applicationLog->mNames, (std::vector<std::string>{"NID_TEST_OPEN"}));
  const LKeyParam &param = dynamic_cast<const LKeyParam &>(*applicationLog->mPayloads[0]);
  EXPECT_EQ(param.GetKey(), open);
  EXPECT_TRUE(param.IsContained());
  EXPECT_EQ(param.GetPath().GetCount(), 0);
  // A key nobody binds ends there unused.
  mWindow->DispatchKey(KeyCode(0x51, true, 0, kModifierCtrl));
  EXPECT_EQ(applicationLog->mNames.size(), 1u);
}

TEST_F(FocusTest, AHiddenRootThatContainsTheFocusDoesNotAskItselfAgain) {
  const RCPtr<LTestControl> root = Window({Field(L"field", 1)});
  ASSERT_EQ(Focused(), "field");
  root->SetVisible(false);
  EXPECT_TRUE(root->ContainsFocus());
  // Neither taking nor passing the focus, it leaves the focus where it is.
  EXPECT_EQ(root->SetFocus(true), S_FALSE);
  // ResetHover drops the focus as well, which also ends the root's claim to contain it.
  mWindow->ResetHover();
  EXPECT_EQ(Focused(), "none");
  EXPECT_FALSE(root->ContainsFocus());
}

TEST_F(FocusTest, TheWindowRestoresTheLastFocus) {
  const RCPtr<LTestControl> root = Window({Field(L"a", 1), Field(L"b", 2, 30)});
  // The second field is used because a fresh start in tab order would land on a and could not show
  // that the focus was remembered.
  root->GetChild(L"b")->SetFocus(true);
  mWindow->ResetHover();
  EXPECT_EQ(Focused(), "none");
  mWindow->RestoreFocus();
  EXPECT_EQ(Focused(), "b");
}

TEST_F(FocusTest, CtrlTabAtTheTopLevelActivatesTheNextWindow) {
  const RCPtr<LTestControl> root = Window({Field(L"a", 1)});
  const RCPtr<LRootWindow> other = MakeRootWindow({100, 100});
  Native(1).mActive = false;
  // With a single field and no second container, Ctrl+Tab has nowhere to go within this window and
  // passes on to the other one.
  mWindow->DispatchKey(Tab(kModifierCtrl));
  EXPECT_EQ(Native(1).mSetFocusCount, 1);
  // Not while the window runs its own modal loop.
  Native(0).mModal = true;
  mWindow->DispatchKey(Tab(kModifierCtrl));
  EXPECT_EQ(Native(1).mSetFocusCount, 1);
}

}  // namespace
}  // namespace ZR::Testing
