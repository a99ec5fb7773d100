// The menu-bar title: its looks, opening below itself and inside the window, closing by a second
// press or a choice, and handing the open menu to the title under the pointer.
#include <gtest/gtest.h>

#include "ZRFramework/Controls/ComboMenu.h"
#include "ZRFramework/Controls/PopupMenu.h"
#include "tests/zr_controls/MenusTestSupport.h"

namespace ZR::Testing {
namespace {

// Opens the host control from the comboMenu fixture in a 300 x 200 window before each test. The
// tests then drive its titles with pointer moves, presses and releases at window coordinates, and
// read back the look, the popup's position and whether it is shown.
class ComboMenuTest : public MenusTest {
 protected:
  void SetUp() override {
    MenusTest::SetUp();
    LoadMenuFixture("comboMenu");
    mHost = OpenRoot(L"host", {300, 200});
    ASSERT_FALSE(mHost.IsNull());
  }

  // A child of another type gives a null pointer through the dynamic_cast. The tests dereference
  // the result unchecked, so the name must be that of a combo menu in the fixture.
  RCPtr<LComboMenu> Title(const wchar_t *name) {
    return RCPtr<LComboMenu>(dynamic_cast<LComboMenu *>(mHost->GetChild(name).Get()));
  }

  RCPtr<LControl> mHost;
};

TEST_F(ComboMenuTest, APressOpensTheMenuBelowAndASecondPressClosesIt) {
  EXPECT_TRUE(LintControlsFixture("comboMenu").empty());
  const RCPtr<LComboMenu> left = Title(L"left");
  const RCPtr<LPopupMenu> popup = left->GetPopupMenu();
  ASSERT_FALSE(popup.IsNull());
  // Compares addresses: the title and its popup share one descriptor object, not two equal ones.
  EXPECT_EQ(left->GetMenuDescriptor().Get(), popup->GetMenuDescriptor().Get());
  EXPECT_EQ(popup->GetMenuDescriptor()->GetItemCount(), 2);
  EXPECT_FALSE(popup->IsAutoClose());
  EXPECT_EQ(left->GetActiveLookIndex(), kComboMenuLookClosed);
  MoveTo(CentreOf(*left));
  EXPECT_EQ(left->GetActiveLookIndex(), kComboMenuLookHover);
  Click(CentreOf(*left));
  EXPECT_TRUE(left->IsDropDownShown());
  EXPECT_TRUE(popup->HasFocus());
  EXPECT_EQ(left->GetActiveLookIndex(), kComboMenuLookOpen);
  EXPECT_EQ(popup->GetRootPosition().x, 0);
  EXPECT_EQ(popup->GetRootPosition().y, 24);
  // The popup holds the focus by now, so this click must close the menu without opening it again.
  Click(CentreOf(*left));
  EXPECT_FALSE(left->IsDropDownShown());
  // Hover and not closed, because the pointer still rests on the title.
  EXPECT_EQ(left->GetActiveLookIndex(), kComboMenuLookHover);
}

TEST_F(ComboMenuTest, AMenuNearTheRightEdgeIsPushedInsideTheWindow) {
  const RCPtr<LComboMenu> right = Title(L"right");
  Click(CentreOf(*right));
  ASSERT_TRUE(right->IsDropDownShown());
  // The right edge of the menu meets the window's width of 300; a menu 120 wide would start at x =
  // 180.
  EXPECT_EQ(right->GetPopupMenu()->GetRootPosition().x + right->GetPopupMenu()->GetRect().width,
            300);
}

TEST_F(ComboMenuTest, ChoosingAnItemClosesTheMenu) {
  const RCPtr<LComboMenu> left = Title(L"left");
  const RCPtr<LPopupMenu> popup = left->GetPopupMenu();
  Click(CentreOf(*left));
  // The rows need their final places before RowCentre computes where to click.
  Window().ProcessLayoutQueue(INT32_MAX);
  Click(RowCentre(*popup, 1));
  EXPECT_FALSE(left->IsDropDownShown());
  // The pointer is on the chosen row and no longer over the title, so the look skips hover.
  EXPECT_EQ(left->GetActiveLookIndex(), kComboMenuLookClosed);
  // The menu stays with its title for the next time.
  EXPECT_FALSE(popup->IsClosing());
  EXPECT_EQ(left->GetPopupMenu().Get(), popup.Get());
}

TEST_F(ComboMenuTest, AReleaseOffTheMenuAndOffItsTitleClosesTheMenuWithoutAChoice) {
  const RCPtr<LComboMenu> left = Title(L"left");
  const RCPtr<LPopupMenu> popup = left->GetPopupMenu();
  const RCPtr<LNotificationLog> log(new LNotificationLog());
  // Listens before the first click, so the empty log at the end covers both the clicks and the
  // drag.
  log->Listen(RCPtr<LControl>(popup.Get()), kNidItemActivated);
  // A click: the release over the title leaves the menu open.
  Click(CentreOf(*left));
  ASSERT_TRUE(left->IsDropDownShown());
  Click(CentreOf(*left));
  ASSERT_FALSE(left->IsDropDownShown());
  // Pressed on the title and dragged below the menu.
  Press(CentreOf(*left));
  ASSERT_TRUE(left->IsDropDownShown());
  Window().ProcessLayoutQueue(INT32_MAX);
  // Crosses a row first, so the release has to choose nothing even after an item was under the
  // pointer.
  MoveTo(RowCentre(*popup, 0));
  const PointT<int32_t> below{CentreOf(*left).x, 190};
  // Guards the fixed 190: a taller menu would reach it and turn the release into one on the menu.
  ASSERT_GT(below.y, popup->GetRootPosition().y + popup->GetRect().height);
  MoveTo(below);
  Release(below);
  EXPECT_FALSE(left->IsDropDownShown());
  EXPECT_TRUE(log->mNames.empty());
}

TEST_F(ComboMenuTest, TheOpenMenuFollowsThePointerToAnEnabledTitle) {
  const RCPtr<LComboMenu> left = Title(L"left");
  const RCPtr<LComboMenu> middle = Title(L"middle");
  const RCPtr<LComboMenu> right = Title(L"right");
  // Without an open menu the pointer only lights a title up.
  MoveTo(CentreOf(*middle));
  EXPECT_FALSE(middle->IsDropDownShown());
  Click(CentreOf(*left));
  // Disabled only while the neighbour's menu is open, so the pointer crosses a title that must not
  // take the menu over.
  middle->SetEnabled(false);
  EXPECT_EQ(middle->GetActiveLookIndex(), kComboMenuLookDisabled);
  MoveTo(CentreOf(*middle));
  EXPECT_TRUE(left->IsDropDownShown());
  EXPECT_FALSE(middle->IsDropDownShown());
  MoveTo(CentreOf(*right));
  EXPECT_FALSE(left->IsDropDownShown());
  EXPECT_TRUE(right->IsDropDownShown());
}

TEST_F(ComboMenuTest, ATargetIsSetOnce) {
  const RCPtr<LComboMenu> left = Title(L"left");
  // The refused null does not use up the single set, as the next call succeeds.
  EXPECT_EQ(left->SetNotificationTarget(nullptr), E_INVALIDARG);
  EXPECT_EQ(left->SetNotificationTarget(RCPtr<LNotificationQueue>(&Window())), S_OK);
  // Even the same queue is refused the second time.
  EXPECT_EQ(left->SetNotificationTarget(RCPtr<LNotificationQueue>(&Window())), E_FAIL);
}

}  // namespace
}  // namespace ZR::Testing
