// The popup menu and its rows: items from the string table with their hot-key texts, separators
// and disabled items under the pointer and the keys, submenus after the pointer rests, choosing
// an item, and a text box's context menu.
#include <gtest/gtest.h>

#include "ZRFramework/Controls/PopupMenu.h"
#include "ZRFramework/Controls/TextBox.h"
#include "tests/zr_controls/MenusTestSupport.h"

namespace ZR::Testing {
namespace {

constexpr uint32_t kPopupKeyEscape = 0x1B;
constexpr uint32_t kPopupKeyReturn = 0x0D;
constexpr uint32_t kPopupKeyLeft = 0x25;
constexpr uint32_t kPopupKeyRight = 0x27;
constexpr uint32_t kPopupKeyDown = 0x28;

class PopupMenuTest : public MenusTest {
 protected:
  void SetUp() override {
    MenusTest::SetUp();
    LoadMenuFixture("popupMenu");
    mHost = OpenRoot(L"host");
    ASSERT_FALSE(mHost.IsNull());
    mPopup = RCPtr<LPopupMenu>(dynamic_cast<LPopupMenu *>(mHost->GetChild(L"popup").Get()));
    ASSERT_FALSE(mPopup.IsNull());
  }

  // Opens the host's popup at the point and lays the window out.
  void OpenAt(PointT<int32_t> point) {
    MoveTo(point);
    mPopup->ShowAtCursor();
    Window().ProcessLayoutQueue(INT32_MAX);
  }

  RCPtr<LControl> mHost;
  RCPtr<LPopupMenu> mPopup;
};

TEST_F(PopupMenuTest, TheStringTableGivesTheItemsWithTheirHotKeyTexts) {
  EXPECT_TRUE(LintControlsFixture("popupMenu").empty());
  // Open's key comes from the application's bindings; Close has none.
  EXPECT_EQ(Rows(*mPopup), (std::vector<std::string>{"Open|Ctrl+O", "-", "More| >", "Close|"}));
  EXPECT_FALSE(mPopup->IsShown(false));
  OpenAt({20, 30});
  EXPECT_TRUE(mPopup->IsShown(false));
  EXPECT_TRUE(mPopup->HasFocus());
  EXPECT_EQ(mPopup->GetRect().height, 3 * 20 + mPopup->GetSeparatorHeight());
  // The widest item: check mark (18) + "Open" (40) + "Ctrl+O" (60) + room right of the key
  // text (15) + the gap (20).
  EXPECT_EQ(mPopup->GetRect().width, 153);
  EXPECT_EQ(mPopup->GetRect().x, 20);
  EXPECT_EQ(mPopup->GetRect().y, 30);
  // The row looks: a submenu row is alternate, a separator has the separator look.
  EXPECT_EQ(mPopup->GetMenuItemControl(2)->GetActiveLookIndex(), kMenuItemLookSubmenu);
  EXPECT_EQ(mPopup->GetMenuItemControl(1)->GetActiveLookIndex(), kMenuItemLookSeparator);
  EXPECT_EQ(ToUtf8(mPopup->GetMenuItemControl(0)->GetHotKeyLabel()->GetText()), "Ctrl+O");
  // Menu rows keep their order.
  EXPECT_EQ(mPopup->SwapItems(0, 3), E_NOTIMPL);
  EXPECT_EQ(Rows(*mPopup)[0], "Open|Ctrl+O");
}

// Sorting a menu is refused and moves nothing: neither its rows nor its anchor and caret.
TEST_F(PopupMenuTest, SortingIsRefusedAndMovesNothing) {
  OpenAt({20, 30});
  const std::vector<std::string> rows = Rows(*mPopup);
  ASSERT_EQ(mPopup->SetSelection(3, -1, true), 3);  // "Close", which sorts first
  EXPECT_EQ(mPopup->SortItems(0, 4), E_NOTIMPL);
  EXPECT_FALSE(mPopup->Sort());
  EXPECT_EQ(Rows(*mPopup), rows);
  EXPECT_EQ(mPopup->GetAnchorRow(), 3);
  EXPECT_EQ(mPopup->GetCaretRow(), 3);
  EXPECT_TRUE(mPopup->IsItemSelected(3));
}

TEST_F(PopupMenuTest, AContextMenuAtTheWindowsCornerLiesInsideTheWindow) {
  OpenAt({390, 290});
  EXPECT_EQ(mPopup->GetRect().x, 400 - 153);
  EXPECT_EQ(mPopup->GetRect().y, 300 - 80);
}

TEST_F(PopupMenuTest, SeparatorsAreSelectedByThePointerButNeverChosen) {
  const RCPtr<LNotificationLog> log(new LNotificationLog());
  mPopup->SetReceiver(RCPtr<LNotificationReceiver>(log.Get()));
  log->Listen(RCPtr<LControl>(mPopup.Get()), kNidItemActivated);
  OpenAt({20, 30});
  MoveTo(RowCentre(*mPopup, 1));
  EXPECT_EQ(mPopup->GetCaretRow(), 1);
  PressKey(kPopupKeyReturn);
  Click(RowCentre(*mPopup, 1));
  EXPECT_TRUE(log->mNames.empty());
  EXPECT_TRUE(mPopup->IsShown(false));
  // The keys step over it.
  MoveTo(RowCentre(*mPopup, 0));
  PressKey(kPopupKeyDown);
  EXPECT_EQ(mPopup->GetCaretRow(), 2);
}

TEST_F(PopupMenuTest, DisabledItemsAreNeitherHoveredNorReachedByTheKeys) {
  const RCPtr<LMenuDescriptor> menu(new LMenuDescriptor());
  menu->InsertItem(0, L"First", L"NID_TEST_FIRST", true, false);
  menu->InsertItem(1, L"Second", L"NID_TEST_SECOND", false, false);
  menu->InsertItem(2, L"Third", L"NID_TEST_THIRD", true, true);
  ASSERT_EQ(mPopup->SetMenuDescriptor(menu), S_OK);
  // The popup shows a copy.
  EXPECT_NE(mPopup->GetMenuDescriptor().Get(), menu.Get());
  EXPECT_EQ(mPopup->SetMenuDescriptor(nullptr), E_INVALIDARG);
  OpenAt({20, 30});
  EXPECT_EQ(Rows(*mPopup), (std::vector<std::string>{"First|", "Second| (off)", "Third| [x]"}));
  EXPECT_FALSE(mPopup->GetMenuItemControl(1)->IsEnabled(false));
  EXPECT_EQ(mPopup->GetMenuItemControl(2)->GetCheckBox()->GetActiveLookIndex(), kMenuCheckLookOn);
  MoveTo(RowCentre(*mPopup, 1));
  EXPECT_EQ(mPopup->GetCaretRow(), -1);
  MoveTo(RowCentre(*mPopup, 0));
  PressKey(kPopupKeyDown);
  EXPECT_EQ(mPopup->GetCaretRow(), 2);
}

TEST_F(PopupMenuTest, ASubmenuOpensAndClosesOnlyAfterThePointerRests) {
  OpenAt({20, 30});
  MoveTo(RowCentre(*mPopup, 2));
  EXPECT_TRUE(mPopup->IsHoverTimerArmed());
  Idle(250);
  EXPECT_TRUE(mPopup->GetOpenSubmenu().IsNull());
  Idle(1);
  const RCPtr<LPopupMenu> submenu = mPopup->GetOpenSubmenu();
  ASSERT_FALSE(submenu.IsNull());
  EXPECT_TRUE(submenu->IsSubmenu());
  EXPECT_TRUE(submenu->IsShown(false));
  EXPECT_EQ(Rows(*submenu), (std::vector<std::string>{"One|", "Two|"}));
  // Right of the row, at its top.
  const RCPtr<LMenuListBoxItem> row = mPopup->GetMenuItemControl(2);
  EXPECT_EQ(submenu->GetRect().x, row->GetRect().x + row->GetRect().width);
  EXPECT_EQ(submenu->GetRect().y, row->GetRect().y);
  EXPECT_TRUE(mPopup->IsInMenuChain(submenu.Get()));
  EXPECT_TRUE(submenu->IsInMenuChain(mPopup.Get()));
  EXPECT_FALSE(mPopup->IsInMenuChain(mPopup.Get()));
  // A plain row closes it after the same delay; back on its row before that keeps it.
  MoveTo(RowCentre(*mPopup, 3));
  Idle(200);
  MoveTo(RowCentre(*mPopup, 2));
  EXPECT_FALSE(mPopup->IsHoverTimerArmed());
  Idle(300);
  EXPECT_EQ(mPopup->GetOpenSubmenu().Get(), submenu.Get());
  MoveTo(RowCentre(*mPopup, 3));
  Idle(251);
  EXPECT_TRUE(mPopup->GetOpenSubmenu().IsNull());
  EXPECT_FALSE(submenu->IsShown(false));
  // The menu itself stays open.
  EXPECT_TRUE(mPopup->IsShown(false));
}

TEST_F(PopupMenuTest, TheSubmenuDelayHoldsAcrossTheClocksWrap) {
  mClock.Advance(0xFFFFFFFFu - 1000u - 100u);
  OpenAt({20, 30});
  MoveTo(RowCentre(*mPopup, 2));
  Idle(250);
  EXPECT_TRUE(mPopup->GetOpenSubmenu().IsNull());
  Idle(1);
  EXPECT_FALSE(mPopup->GetOpenSubmenu().IsNull());
}

TEST_F(PopupMenuTest, RightOpensASubmenuOnItsFirstRowAndLeftClosesIt) {
  OpenAt({20, 30});
  MoveTo(RowCentre(*mPopup, 2));
  PressKey(kPopupKeyRight);
  const RCPtr<LPopupMenu> submenu = mPopup->GetOpenSubmenu();
  ASSERT_FALSE(submenu.IsNull());
  EXPECT_EQ(submenu->GetCaretRow(), 0);
  EXPECT_TRUE(submenu->HasFocus());
  PressKey(kPopupKeyLeft);
  EXPECT_TRUE(mPopup->GetOpenSubmenu().IsNull());
  EXPECT_TRUE(mPopup->HasFocus());
  EXPECT_TRUE(mPopup->IsShown(false));
  // Enter on a row that only opens a submenu opens it and chooses nothing: the menu stays.
  PressKey(kPopupKeyReturn);
  ASSERT_FALSE(mPopup->GetOpenSubmenu().IsNull());
  EXPECT_TRUE(mPopup->IsShown(false));
  EXPECT_EQ(mPopup->GetOpenSubmenu()->GetCaretRow(), 0);
}

TEST_F(PopupMenuTest, ChoosingAnItemTellsTheTargetAndClosesTheChain) {
  const RCPtr<LNotificationLog> log(new LNotificationLog());
  mPopup->SetReceiver(RCPtr<LNotificationReceiver>(log.Get()));
  log->Listen(RCPtr<LControl>(mPopup.Get()), kNidItemActivated);
  OpenAt({20, 30});
  MoveTo(RowCentre(*mPopup, 2));
  PressKey(kPopupKeyRight);
  const RCPtr<LPopupMenu> submenu = mPopup->GetOpenSubmenu();
  ASSERT_FALSE(submenu.IsNull());
  Click(RowCentre(*submenu, 1));
  // The top popup once; the item's own notification with the submenu's items and the row.
  ASSERT_EQ(log->mNames, (std::vector<std::string>{"popup NID_ITEM_ACTIVATED", "NID_TEST_TWO"}));
  const auto *param = dynamic_cast<const LMenuActivationParam *>(log->mPayloads[1].Get());
  ASSERT_NE(param, nullptr);
  EXPECT_EQ(param->GetIndex(), 1);
  EXPECT_EQ(param->GetMenu().Get(), submenu->GetMenuDescriptor().Get());
  EXPECT_TRUE(mPopup->IsClosing());
  EXPECT_FALSE(mPopup->IsShown(false));
  // Removed from its owner in the next idle pass.
  Idle();
  EXPECT_TRUE(mHost->GetChild(L"popup").IsNull());
}

// The keys move the selection on while the pointer rests on a row: a click there, with no move
// before it, chooses the row clicked and not the one the keys reached.
TEST_F(PopupMenuTest, AClickChoosesTheRowClickedAfterTheKeysMovedOnFromIt) {
  const RCPtr<LNotificationLog> log(new LNotificationLog());
  mPopup->SetReceiver(RCPtr<LNotificationReceiver>(log.Get()));
  OpenAt({20, 30});
  const PointT<int32_t> open = RowCentre(*mPopup, 0);
  MoveTo(open);
  PressKey(kPopupKeyDown);
  PressKey(kPopupKeyDown);
  ASSERT_EQ(mPopup->GetCaretRow(), 3);
  Click(open);
  EXPECT_EQ(log->mNames, (std::vector<std::string>{"NID_MENU_FILE_LOAD_PRESET_FROM_FILE"}));
  EXPECT_TRUE(mPopup->IsClosing());
}

TEST_F(PopupMenuTest, AnItemOfTheTopPopupReachesItsClientsTwice) {
  const RCPtr<LNotificationLog> log(new LNotificationLog());
  mPopup->SetReceiver(RCPtr<LNotificationReceiver>(log.Get()));
  log->Listen(RCPtr<LControl>(mPopup.Get()), kNidItemActivated);
  OpenAt({20, 30});
  Click(RowCentre(*mPopup, 3));
  EXPECT_EQ(log->Count("popup NID_ITEM_ACTIVATED"), 2);
  EXPECT_EQ(log->Count("NID_TEST_CLOSE"), 1);
}

TEST_F(PopupMenuTest, EscapeAndTheFocusLeavingCloseAContextMenu) {
  OpenAt({20, 30});
  MoveTo(RowCentre(*mPopup, 2));
  PressKey(kPopupKeyRight);
  ASSERT_FALSE(mPopup->GetOpenSubmenu().IsNull());
  PressKey(kPopupKeyEscape);
  EXPECT_TRUE(mPopup->IsClosing());
  EXPECT_FALSE(mPopup->IsShown(false));
  Idle();
  EXPECT_TRUE(mHost->GetChild(L"popup").IsNull());
}

TEST_F(PopupMenuTest, AClickElsewhereClosesAContextMenu) {
  OpenAt({20, 30});
  Click(CentreOf(*mHost->GetChild(L"other")));
  EXPECT_TRUE(mPopup->IsClosing());
  EXPECT_TRUE(mHost->GetChild(L"other")->HasFocus());
}

TEST_F(PopupMenuTest, HelpTextsGoToTheStatusBarThroughItsQueue) {
  OpenAt({20, 30});
  mServices.mStatus.clear();
  MoveTo(RowCentre(*mPopup, 0));
  MoveTo(RowCentre(*mPopup, 3));
  EXPECT_EQ(mServices.mStatus,
            (std::vector<std::string>{"set Opens a project queued", "reset queued"}));
}

// A right click on a text box: Cut, Copy, Paste and Delete in the states the text box gives, and
// Copy puts the selection on the clipboard.
TEST_F(PopupMenuTest, ATextBoxsContextMenuEditsThroughTheClipboard) {
  const RCPtr<LTextBox> edit(dynamic_cast<LTextBox *>(mHost->GetChild(L"edit").Get()));
  ASSERT_FALSE(edit.IsNull());
  edit->SetText(L"hello");
  mSystemClipboard.OtherProgramCopies("x");
  struct Case {
    bool readOnly;
    std::vector<std::string> rows;
  };
  const Case cases[] = {
      {false, {"Cut|Ctrl+X", "Copy|Ctrl+C", "Paste|Ctrl+V", "Delete|Del"}},
      {true, {"Cut|Ctrl+X (off)", "Copy|Ctrl+C", "Paste|Ctrl+V (off)", "Delete|Del (off)"}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.readOnly ? "read-only" : "editable");
    edit->SetReadOnly(c.readOnly);
    edit->SetFocus(true);
    edit->SelectRange(1, 3);
    const PointT<int32_t> inside = CentreOf(*edit);
    Press(inside, kButtonRight);
    Release(inside, kButtonRight);
    const RCPtr<LPopupMenu> menu(dynamic_cast<LPopupMenu *>(edit->GetChild(L"contextMenu").Get()));
    ASSERT_FALSE(menu.IsNull());
    Window().ProcessLayoutQueue(INT32_MAX);
    EXPECT_TRUE(menu->HasFocus());
    EXPECT_EQ(Rows(*menu), c.rows);
    PressKey(kPopupKeyEscape);
    Idle();
    EXPECT_TRUE(edit->GetChild(L"contextMenu").IsNull());
  }
  edit->SetReadOnly(false);
  edit->SetFocus(true);
  edit->SelectRange(1, 3);
  const PointT<int32_t> inside = CentreOf(*edit);
  Press(inside, kButtonRight);
  Release(inside, kButtonRight);
  const RCPtr<LPopupMenu> menu(dynamic_cast<LPopupMenu *>(edit->GetChild(L"contextMenu").Get()));
  ASSERT_FALSE(menu.IsNull());
  Window().ProcessLayoutQueue(INT32_MAX);
  Click(RowCentre(*menu, 1));
  EXPECT_TRUE(edit->HasFocus());
  DrainApplication();
  EXPECT_EQ(mSystemClipboard.mText, "ell");
  EXPECT_EQ(ToUtf8(edit->GetText()), "hello");
}

}  // namespace
}  // namespace ZR::Testing
