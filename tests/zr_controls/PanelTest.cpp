// The panel from fixtures/panel: Tab and Shift+Tab through nested panels with and without
// wrapping, Ctrl+Tab, a wrapping panel that holds the focus itself, and keys climbing through
// panels to the application's hot keys or reaching controls inside them as sibling keys.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ZRFramework/Controls/Panel.h"
#include "ZRFramework/Controls/Scrollbar.h"
#include "ZRFramework/System/GlobalHotKeyManager.h"
#include "tests/zr_controls/ControlsTestSupport.h"

namespace ZR::Testing {
namespace {

constexpr uint32_t kPanelKeyTab = 0x09;
constexpr uint32_t kPanelKeyDown = 0x28;

class PanelTest : public ControlsTest {
 protected:
  void SetUp() override {
    ControlsTest::SetUp();
    LoadFixture("panel");
    mForm = OpenRoot(L"form");
    ASSERT_FALSE(mForm.IsNull());
  }

  // A control of the form by its path of names.
  RCPtr<LControl> Find(std::initializer_list<const wchar_t *> path) {
    RCPtr<LControl> control = mForm;
    for (const wchar_t *name : path) {
      if (control.IsNull()) break;
      control = control->GetChild(name);
    }
    EXPECT_FALSE(control.IsNull());
    return control;
  }
  RCPtr<LPanel> Panel(std::initializer_list<const wchar_t *> path) {
    return RCPtr<LPanel>(dynamic_cast<LPanel *>(Find(path).Get()));
  }
  std::string Focused() {
    const RCPtr<LControl> &focus = Window().GetFocusControl();
    return focus.IsNull() ? std::string("none") : Narrow(focus->GetName());
  }
  // The focus after each of count Tab keys (with the modifiers).
  std::vector<std::string> Tabs(int count, uint32_t modifiers = 0) {
    std::vector<std::string> seen;
    for (int i = 0; i < count; ++i) {
      PressKey(kPanelKeyTab, modifiers);
      seen.push_back(Focused());
    }
    return seen;
  }

  RCPtr<LControl> mForm;
};

using Focus = std::vector<std::string>;

TEST_F(PanelTest, TheFixturePassesTheDescriptorLint) {
  for (const DescriptorLint::Finding &finding : LintControlsFixture("panel")) {
    ADD_FAILURE() << finding.rule << " " << finding.pointer << ": " << finding.message;
  }
}

TEST_F(PanelTest, TabWalksThroughNestedPanelsAndLeavesThemAtTheirEnds) {
  EXPECT_EQ(Focused(), "first");
  // The hidden field and the scroll bar never take the focus; the empty panel takes it itself;
  // the form, the top of the window, goes round.
  EXPECT_EQ(Tabs(9), (Focus{"a1", "a2", "a3", "x1", "x2", "empty", "last", "first", "a1"}));
  EXPECT_EQ(Tabs(9, kModifierShift),
            (Focus{"first", "last", "empty", "x2", "x1", "a3", "a2", "a1", "first"}));
}

TEST_F(PanelTest, ADisabledChildIsPassedOver) {
  Find({L"group", L"a2"})->SetEnabled(false);
  Find({L"group", L"a1"})->SetFocus(true);
  EXPECT_EQ(Tabs(1), (Focus{"a3"}));
  EXPECT_EQ(Tabs(1, kModifierShift), (Focus{"a1"}));
}

TEST_F(PanelTest, AWrappingPanelKeepsTabInside) {
  Panel({L"group"})->SetWrapFocusNavigation(true);
  Find({L"group", L"a1"})->SetFocus(true);
  EXPECT_EQ(Tabs(4), (Focus{"a2", "a3", "a1", "a2"}));
  EXPECT_EQ(Tabs(3, kModifierShift), (Focus{"a1", "a3", "a2"}));
}

TEST_F(PanelTest, CtrlTabIsPassedUpWithoutMovingTheFocusInside) {
  Panel({L"group"})->SetWrapFocusNavigation(true);
  Find({L"group", L"a2"})->SetFocus(true);
  EXPECT_EQ(Tabs(1, kModifierCtrl), (Focus{"a2"}));
  EXPECT_EQ(Tabs(1, kModifierCtrl | kModifierShift), (Focus{"a2"}));
}

TEST_F(PanelTest, AWrappingPanelWhoseOnlyCandidateHoldsTheFocusMovesInsideIt) {
  // "outer" holds "inner" (with x1 and x2) and a scroll bar that takes no focus.
  Panel({L"outer"})->SetWrapFocusNavigation(true);
  Find({L"outer", L"inner", L"x1"})->SetFocus(true);
  EXPECT_EQ(Tabs(3), (Focus{"x2", "x1", "x2"}));
  EXPECT_EQ(Tabs(2, kModifierShift), (Focus{"x1", "x2"}));
}

TEST_F(PanelTest, AWrappingPanelWithTheFocusKeepsTab) {
  const RCPtr<LPanel> empty = Panel({L"empty"});
  empty->SetFocus(true);
  ASSERT_EQ(Focused(), "empty");
  EXPECT_EQ(Tabs(1), (Focus{"last"}));
  empty->SetFocus(true);
  empty->SetWrapFocusNavigation(true);
  EXPECT_EQ(Tabs(1), (Focus{"empty"}));
  EXPECT_EQ(Tabs(1, kModifierShift), (Focus{"empty"}));
}

TEST_F(PanelTest, SiblingKeysReachControlsInsideNestedPanels) {
  const RCPtr<LScrollbar> bar(dynamic_cast<LScrollbar *>(Find({L"outer", L"bar"}).Get()));
  ASSERT_FALSE(bar.IsNull());
  // "first" does not use Down: the form offers it to its children, "outer" to its own.
  Find({L"first"})->SetFocus(true);
  PressKey(kPanelKeyDown);
  EXPECT_DOUBLE_EQ(bar->GetValue(), 0.02);
  // From inside a nested panel the key climbs to "outer", which offers it to its bar.
  Find({L"outer", L"inner", L"x1"})->SetFocus(true);
  PressKey(kPanelKeyDown);
  EXPECT_DOUBLE_EQ(bar->GetValue(), 0.04);
}

TEST_F(PanelTest, AnUnusedKeyClimbsThroughThePanelsToTheApplicationsHotKeys) {
  const RCPtr<LNotificationLog> application(new LNotificationLog());
  mServices.mHotKeys = new LGlobalHotKeyManager(
      RCPtr<LNotificationReceiver>(application.Get()), &MakeKeyParam);
  mServices.mHotKeys->GetHotKeyMap().AddHotKey(ParseKeyCode(L"Ctrl+VKEY_O"), L"NID_TEST_OPEN");
  Find({L"outer", L"inner", L"x2"})->SetFocus(true);
  PressKey(0x4F, kModifierCtrl);
  EXPECT_EQ(application->mNames, (std::vector<std::string>{"NID_TEST_OPEN"}));
  // The bar does not take keys while it is hidden: Down climbs too, and nobody binds it.
  Find({L"outer", L"bar"})->SetVisible(false);
  PressKey(kPanelKeyDown);
  EXPECT_EQ(application->mNames.size(), 1u);
}

}  // namespace
}  // namespace ZR::Testing
