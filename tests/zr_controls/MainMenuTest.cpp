// The menu bar: menus built from its string table with their key texts, a command chosen by
// press, drag and release reaching the window's clients in the next idle pass with the focus
// back where it was, edit targets, item states, and inserting menus.
#include <gtest/gtest.h>

#include "ZRFramework/Controls/ComboMenu.h"
#include "ZRFramework/Controls/MainMenu.h"
#include "ZRFramework/Controls/PopupMenu.h"
#include "ZRFramework/Controls/TextBox.h"
#include "tests/zr_controls/MenusTestSupport.h"

namespace ZR::Testing {
namespace {

constexpr uint32_t kBarKeyEscape = 0x1B;

class MainMenuTest : public MenusTest {
 protected:
  void SetUp() override {
    MenusTest::SetUp();
    LoadMenuFixture("mainMenu");
    mMain = OpenRoot(L"main", {600, 400});
    ASSERT_FALSE(mMain.IsNull());
    mBar = RCPtr<LMainMenu>(dynamic_cast<LMainMenu *>(mMain->GetChild(L"mainMenu").Get()));
    ASSERT_FALSE(mBar.IsNull());
    mEdit = RCPtr<LTextBox>(dynamic_cast<LTextBox *>(mMain->GetChild(L"edit").Get()));
    ASSERT_FALSE(mEdit.IsNull());
  }

  RCPtr<LComboMenu> Title(int32_t index) { return mBar->GetComboMenuAt(index); }
  RCPtr<LPopupMenu> PopupOf(int32_t index) {
    const RCPtr<LComboMenu> title = Title(index);
    return title.IsNull() ? nullptr : title->GetPopupMenu();
  }

  RCPtr<LControl> mMain;
  RCPtr<LMainMenu> mBar;
  RCPtr<LTextBox> mEdit;
};

TEST_F(MainMenuTest, TheStringTableMakesFileAndHelpSideBySide) {
  EXPECT_TRUE(LintControlsFixture("mainMenu").empty());
  ASSERT_EQ(mBar->GetComboMenuCount(), 2);
  EXPECT_TRUE(mBar->GetChild(L"templateMenu").IsNull());
  EXPECT_EQ(mBar->GetFixedMenuCount(), 0u);
  EXPECT_EQ(ToUtf8(Title(0)->GetName()), "File");
  EXPECT_EQ(ToUtf8(Title(0)->GetText()), "File");
  EXPECT_EQ(ToUtf8(Title(1)->GetName()), "Help");
  EXPECT_EQ(Title(0)->GetRect().x, 0);
  EXPECT_EQ(Title(1)->GetRect().x, Title(0)->GetRect().x + Title(0)->GetRect().width);
  EXPECT_EQ(Title(1)->GetRect().y, Title(0)->GetRect().y);
  EXPECT_EQ(Rows(*PopupOf(0)),
            (std::vector<std::string>{"Send Project |", "Get Project |", "-",
                                      "Open Project |Ctrl+O", "Save Project |Ctrl+S", "-",
                                      "Global Settings |", "-", "Exit|"}));
  EXPECT_EQ(Rows(*PopupOf(1)), (std::vector<std::string>{"About|"}));
  EXPECT_EQ(mBar->GetMenuDescriptor(1)->GetItemCount(), 1);
  EXPECT_TRUE(mBar->GetMenuDescriptor(2).IsNull());
  EXPECT_EQ(mBar->SetMenuDescriptor(2, mBar->GetMenuDescriptor(1)), E_INVALIDARG);
  EXPECT_EQ(ToUtf8(mBar->GetMenuName(1)), "Help");
  EXPECT_TRUE(mBar->GetMenuName(2).IsEmpty());
}

TEST_F(MainMenuTest, PressDragAndReleaseQueuesTheCommandAndGivesTheFocusBack) {
  const RCPtr<LNotificationLog> window(new LNotificationLog());
  window->RegisterNotification(NotificationDistributorRCPtr(&Window()),
                               L"NID_MENU_FILE_GET_PRESET_FROM_DEVICE");
  const RCPtr<LNotificationLog> popupClient(new LNotificationLog());
  popupClient->Listen(RCPtr<LControl>(PopupOf(0).Get()), kNidItemActivated);
  mEdit->SetFocus(true);
  const PointT<int32_t> title = CentreOf(*Title(0));
  Press(title);
  const RCPtr<LPopupMenu> popup = PopupOf(0);
  Window().ProcessLayoutQueue(INT32_MAX);
  EXPECT_TRUE(popup->IsShown(false));
  EXPECT_EQ(Title(0)->GetActiveLookIndex(), kComboMenuLookOpen);
  EXPECT_EQ(mBar->GetPreviousFocus().Get(), mEdit.Get());
  EXPECT_EQ(mBar->GetEditTarget().Get(), mEdit.Get());
  // Below the title, at its left edge.
  EXPECT_EQ(popup->GetRootPosition().x, Title(0)->GetRootPosition().x);
  EXPECT_EQ(popup->GetRootPosition().y, Title(0)->GetRootPosition().y + Title(0)->GetRect().height);
  const PointT<int32_t> getProject = RowCentre(*popup, 1);
  MoveTo({title.x, title.y + 5});
  MoveTo(getProject);
  EXPECT_EQ(popup->GetCaretRow(), 1);
  Release(getProject);
  EXPECT_FALSE(popup->IsShown(false));
  EXPECT_TRUE(mEdit->HasFocus());
  EXPECT_EQ(popupClient->Count("popupMenu NID_ITEM_ACTIVATED"), 2);
  // Queued on the window: its clients hear of it in the next idle pass only.
  EXPECT_TRUE(window->mNames.empty());
  Idle();
  ASSERT_EQ(window->mNames, (std::vector<std::string>{"NID_MENU_FILE_GET_PRESET_FROM_DEVICE"}));
  const auto *param = dynamic_cast<const LMenuActivationParam *>(window->mPayloads[0].Get());
  ASSERT_NE(param, nullptr);
  EXPECT_EQ(param->GetIndex(), 1);
  ASSERT_FALSE(param->GetMenu().IsNull());
  EXPECT_EQ(param->GetMenu()->GetItemCount(), 9);
  EXPECT_EQ(Title(0)->GetActiveLookIndex(), kComboMenuLookClosed);
  window->UnregisterAll();
}

// A press on the bar of an inactive window comes before the system's focus-in, on which the
// window restores its focus: the menu that the press opened stays open, and the gesture goes on.
TEST_F(MainMenuTest, AMenuOpenedByThePressThatActivatesTheWindowStaysOpenOnTheFocusIn) {
  const RCPtr<LNotificationLog> window(new LNotificationLog());
  window->RegisterNotification(NotificationDistributorRCPtr(&Window()),
                               L"NID_MENU_FILE_GET_PRESET_FROM_DEVICE");
  mEdit->SetFocus(true);
  // The window loses the keyboard focus.
  Window().ResetHover();
  const PointT<int32_t> title = CentreOf(*Title(0));
  Press(title);
  const RCPtr<LPopupMenu> popup = PopupOf(0);
  Window().ProcessLayoutQueue(INT32_MAX);
  ASSERT_TRUE(popup->IsShown(false));
  // What the native window does on its focus-in.
  Window().RestoreFocus();
  Window().ProcessLayoutQueue(INT32_MAX);
  EXPECT_TRUE(popup->IsShown(false));
  EXPECT_EQ(Title(0)->GetActiveLookIndex(), kComboMenuLookOpen);
  const PointT<int32_t> getProject = RowCentre(*popup, 1);
  MoveTo({title.x, title.y + 5});
  MoveTo(getProject);
  Release(getProject);
  EXPECT_FALSE(popup->IsShown(false));
  EXPECT_TRUE(mEdit->HasFocus());
  Idle();
  EXPECT_EQ(window->mNames, (std::vector<std::string>{"NID_MENU_FILE_GET_PRESET_FROM_DEVICE"}));
  window->UnregisterAll();
}

TEST_F(MainMenuTest, APressOnTheOpenTitleClosesItAndEscapeDoesNothing) {
  mEdit->SetFocus(true);
  const PointT<int32_t> title = CentreOf(*Title(0));
  Click(title);
  const RCPtr<LPopupMenu> popup = PopupOf(0);
  EXPECT_TRUE(popup->IsShown(false));
  EXPECT_FALSE(popup->IsAutoClose());
  PressKey(kBarKeyEscape);
  EXPECT_TRUE(popup->IsShown(false));
  EXPECT_FALSE(popup->IsClosing());
  Click(title);
  EXPECT_FALSE(popup->IsShown(false));
  EXPECT_EQ(Title(0)->GetActiveLookIndex(), kComboMenuLookHover);
}

TEST_F(MainMenuTest, WithOneMenuOpenThePointerMovesItToTheNextTitle) {
  Click(CentreOf(*Title(0)));
  EXPECT_TRUE(PopupOf(0)->IsShown(false));
  MoveTo(CentreOf(*Title(1)));
  EXPECT_FALSE(PopupOf(0)->IsShown(false));
  EXPECT_TRUE(PopupOf(1)->IsShown(false));
  EXPECT_EQ(Title(1)->GetActiveLookIndex(), kComboMenuLookOpen);
  EXPECT_EQ(Title(0)->GetActiveLookIndex(), kComboMenuLookClosed);
}

TEST_F(MainMenuTest, ItemStatesComeFromTheNamedControl) {
  // Without an answerer the bar has no answer; the items keep their states.
  MenuItemState state;
  EXPECT_EQ(mBar->QueryMenuItemState(mBar->GetMenuDescriptor(0), 0, L"NID_X", state), S_FALSE);
  EXPECT_FALSE(mBar->SetMenuItemUpdater(mEdit->GetMenuItemUpdater()));
  EXPECT_TRUE(mBar->SetMenuItemUpdater(mEdit->GetMenuItemUpdater()));
  // The text box answers for its edit commands only.
  const RCPtr<LMenuDescriptor> edit(new LMenuDescriptor());
  edit->InsertItem(0, L"Copy", L"NID_EDIT_COPY_REQ", true, false);
  edit->InsertItem(1, L"Exit", L"NID_MENU_FILE_EXIT_REQ", true, false);
  ASSERT_EQ(mBar->SetMenuDescriptor(1, edit), S_OK);
  mEdit->SetText(L"abc");
  mEdit->SetFocus(true);
  Click(CentreOf(*Title(1)));
  EXPECT_EQ(Rows(*PopupOf(1)), (std::vector<std::string>{"Copy|Ctrl+C (off)", "Exit|"}));
}

TEST_F(MainMenuTest, MenusAreInsertedAmongTheAddedOnes) {
  const RCPtr<LMenuDescriptor> menu(new LMenuDescriptor());
  menu->InsertItem(0, L"Undo", L"NID_TEST_UNDO", true, false);
  EXPECT_EQ(mBar->InsertMenu(0, L"Edit", L"Edit", menu), 0);
  ASSERT_EQ(mBar->GetComboMenuCount(), 3);
  const char *names[] = {"Edit", "File", "Help"};
  for (int32_t i = 0; i < 3; ++i) {
    EXPECT_EQ(ToUtf8(Title(i)->GetName()), names[i]);
    EXPECT_EQ(ToUtf8(Title(i)->GetText()), names[i]);
  }
  EXPECT_EQ(Rows(*PopupOf(0)), (std::vector<std::string>{"Undo|"}));
  EXPECT_EQ(PopupOf(1)->GetMenuDescriptor()->GetItemCount(), 9);
  EXPECT_EQ(ToUtf8(mBar->GetMenuName(1)), "File");
  // Refused without a change: an index beyond the added menus, an unknown place, a name in use.
  EXPECT_EQ(mBar->InsertMenu(4, L"Late", L"Late", menu), E_INVALIDARG);
  EXPECT_EQ(mBar->InsertMenuBefore(L"Nowhere", L"New", L"New", menu), E_INVALIDARG);
  EXPECT_EQ(mBar->InsertMenuBefore(L"Help", L"File", L"File", menu), E_INVALIDARG);
  EXPECT_EQ(mBar->AddComboMenu(L"Help"), E_INVALIDARG);
  EXPECT_EQ(mBar->GetComboMenuCount(), 3);
  // A menu added later sends its items to the window as well.
  EXPECT_EQ(mBar->InsertMenu(3, L"Tools", L"Tools", menu), 3);
  const RCPtr<LNotificationLog> window(new LNotificationLog());
  window->RegisterNotification(NotificationDistributorRCPtr(&Window()), L"NID_TEST_UNDO");
  Click(CentreOf(*Title(3)));
  Click(RowCentre(*PopupOf(3), 0));
  Idle();
  EXPECT_EQ(window->mNames, (std::vector<std::string>{"NID_TEST_UNDO"}));
  window->UnregisterAll();
}

TEST_F(MainMenuTest, MismatchedOrOutOfRangeStringsMakeNoWrongMenus) {
  // Two titles for three groups: no menu at all.
  const RCPtr<LControl> mismatched = OpenRoot(L"bar");
  ASSERT_FALSE(mismatched.IsNull());
  ASSERT_FALSE(mismatched->GetStringTable().IsNull());
  EXPECT_EQ(dynamic_cast<LMainMenu &>(*mismatched).GetComboMenuCount(), 0);
  // Title numbers below 0 or above 65535 are skipped, never used as a size.
  const RCPtr<LControl> odd = OpenRoot(L"oddBar");
  ASSERT_FALSE(odd.IsNull());
  auto &bar = dynamic_cast<LMainMenu &>(*odd);
  ASSERT_EQ(bar.GetComboMenuCount(), 2);
  EXPECT_EQ(ToUtf8(bar.GetComboMenuAt(0)->GetText()), "One");
  EXPECT_EQ(ToUtf8(bar.GetComboMenuAt(1)->GetText()), "Two");
}

TEST_F(MainMenuTest, TheEditTargetIsTheControlThatHadTheFocus) {
  mEdit->SetFocus(true);
  Click(CentreOf(*Title(0)));
  EXPECT_EQ(mBar->GetEditTarget().Get(), mEdit.Get());
  Click(CentreOf(*Title(0)));
  // A remembered control without edit commands hands the question to the parent.
  const RCPtr<LControl> plain = mMain->GetChild(L"plain");
  plain->SetFocus(true);
  ASSERT_TRUE(plain->HasFocus());
  Click(CentreOf(*Title(1)));
  EXPECT_EQ(mBar->GetPreviousFocus().Get(), plain.Get());
  EXPECT_EQ(mBar->GetEditTarget().Get(), mMain->GetEditTarget().Get());
}

}  // namespace
}  // namespace ZR::Testing
