// The list row control from fixtures/listBox: its look from the row and the pointer, its text,
// its look names, and in-place editing with a text box.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ZRFramework/Controls/ListBox.h"
#include "ZRFramework/Controls/ListBoxItem.h"
#include "ZRFramework/Controls/TextBox.h"
#include "ZRFramework/ObjectBase/Holder.h"
#include "ZRFramework/ObjectBase/WrapperStringable.h"
#include "tests/zr_controls/ListsTestSupport.h"

namespace ZR::Testing {
namespace {

// Puts rows into list item controls, directly or through their list, and checks the look, text and
// editor they show. The look tests hand an item control an LListBoxRow or move the pointer over
// it, then read back its look index. The editing tests share a three-row list and a log that
// listens for kNidItemEdited alone, so an empty log means that no edit was reported. Typing
// reaches the editor only after a click on its row has given it the focus, and the result is then
// read from the list's row as well as from the editor.
constexpr uint32_t kVkEscape = 0x1B;
constexpr uint32_t kVkEnter = 0x0D;

using ListBoxItemTest = ListsTest;

// One item control goes through all the cases, so each SetRow has to replace whatever the case
// before it left. Selection starts at a value of 0.5: 0.49 still gives the unselected look. A row
// without data picks its disabled look by its value, while the disabled look flag gives the
// selected disabled look even at 0.0.
TEST_F(ListBoxItemTest, TheLookFollowsTheRow) {
  const RCPtr<LListBox> list = OpenList();
  Fill(*list, 1);
  const RCPtr<LListBoxItem> item = list->GetItemControl(0);
  const ConstRCPtr<LTaggableObject> text = LStringableString::CreateTaggable(L"pad");
  const struct {
    const char *what;
    bool data;
    double value;
    bool alternate;
    bool disabledLook;
    int32_t look;
    bool enabled;
    const char *text;
  } cases[] = {
      {"plain", true, 0.0, false, false, kItemLookUnselected, true, "pad"},
      {"0.49 is not selected", true, 0.49, false, false, kItemLookUnselected, true, "pad"},
      {"0.5 is selected", true, 0.5, false, false, kItemLookSelected, true, "pad"},
      {"alternate", true, 0.0, true, false, kItemLookUnselectedAlt, true, "pad"},
      {"alternate selected", true, 1.0, true, false, 10, true, "pad"},
      {"disabled look", true, 0.0, false, true, kItemLookSelectedDisabled, false, ""},
      {"no data", false, 0.0, false, false, kItemLookUnselectedDisabled, false, ""},
      {"no data selected", false, 1.0, false, false, kItemLookSelectedDisabled, false, ""},
  };
  for (const auto &c : cases) {
    LListBoxRow row;
    row.data = c.data ? text : nullptr;
    row.value = c.value;
    row.alternate = c.alternate;
    row.disabledLook = c.disabledLook;
    EXPECT_EQ(item->SetRow(row, true), S_OK) << c.what;
    EXPECT_EQ(item->GetLookIndex(), c.look) << c.what;
    EXPECT_EQ(item->GetActiveLookIndex(), c.look) << c.what;
    EXPECT_EQ(item->IsEnabled(true), c.enabled) << c.what;
    EXPECT_EQ(ToUtf8(item->GetText()), c.text) << c.what;
    // The qualified call goes past any override, so the text held by the base class has to follow
    // the row too.
    EXPECT_EQ(ToUtf8(item->LControl::GetText()), c.text) << c.what;
  }
  // The text comes only from the row.
  EXPECT_EQ(item->SetText(L"other"), E_FAIL);
  LListBoxRow row;
  row.data = text;
  item->SetRow(row, true);
  // The result 1 means that the flag already had this value; S_OK means that it changed. Switching
  // it on empties the text, and switching it off brings "pad" back from the row, which kept its
  // data.
  EXPECT_EQ(item->SetDisabledLook(false), 1);
  EXPECT_EQ(item->SetDisabledLook(true), S_OK);
  EXPECT_EQ(ToUtf8(item->LControl::GetText()), "");
  EXPECT_EQ(item->SetDisabledLook(false), S_OK);
  EXPECT_EQ(ToUtf8(item->LControl::GetText()), "pad");
}

TEST_F(ListBoxItemTest, HeldOffTheRowItShowsTheHoverLookAndPressedBackOnIt) {
  const RCPtr<LListBox> list = OpenList();
  Fill(*list, 3);
  const RCPtr<LListBoxItem> item = list->GetItemControl(1);
  const PointT<int32_t> centre = CentreOf(*item);
  MoveTo(centre);
  EXPECT_EQ(item->GetActiveLookIndex(), 1);  // unselected hover
  Press(centre);                              // the press selects the row
  EXPECT_EQ(item->GetActiveLookIndex(), 9);   // selected pressed
  // With rows 20 high, 40 further down is two rows away, so the pointer leaves row 1 with the
  // button still held.
  MoveTo({centre.x, centre.y + 40});
  EXPECT_EQ(item->GetActiveLookIndex(), 8);  // selected hover: a release here is no click
  MoveTo(centre);
  EXPECT_EQ(item->GetActiveLookIndex(), 9);
  Release(centre);
  EXPECT_EQ(item->GetActiveLookIndex(), 8);
}

TEST_F(ListBoxItemTest, LookNamesAreTheRowLooksThenNumbered) {
  const RCPtr<LListBox> list = OpenList();
  Fill(*list, 1);
  const RCPtr<LListBoxItem> item = list->GetItemControl(0);
  EXPECT_EQ(ToUtf8(item->GetLookName(0)), "LB_ITEM_UNSELECTED");
  EXPECT_EQ(ToUtf8(item->GetLookName(5)), "LB_ITEM_UNSELECTED_ALT_PRESSED");
  EXPECT_EQ(ToUtf8(item->GetLookName(13)), "LB_ITEM_SELECTED_DISABLED");
  // Index 14 is the first one past the named looks, so the name is made from the number.
  EXPECT_EQ(ToUtf8(item->GetLookName(14)), "Undefined Look Index 14:");
}

class EditableListTest : public ListsTest {
 protected:
  void SetUp() override {
    ListsTest::SetUp();
    mList = OpenList(L"editList");
    // A fatal failure in SetUp keeps the test body from running, so the tests can use mList
    // without a check of their own.
    ASSERT_FALSE(mList.IsNull());
    SetTexts(*mList, {L"kick", L"snare", L"hat"});
    mLog = new LNotificationLog();
    mLog->Listen(RCPtr<LControl>(mList.Get()), kNidItemEdited);
  }
  // Goes from the row to its item control and from there to the editor. The row needs an item
  // control at the time of the call, and an editor that is no text box gives null.
  RCPtr<LTextBox> EditorOf(int32_t row) {
    const RCPtr<LListBoxItem> item = mList->GetItemControl(mList->GetItemControlIndex(row));
    return RCPtr<LTextBox>(dynamic_cast<LTextBox *>(item->GetEditor().Get()));
  }
  // Sends one key per character to the window, which passes it on by focus, so the callers click
  // the row first. The cast keeps 16 bits, enough for the plain letters used here.
  void Type(const std::wstring &text) {
    for (const wchar_t character : text) {
      Window().DispatchKey(KeyCode::FromCharacter(static_cast<uint16_t>(character), 0));
    }
  }

  RCPtr<LListBox> mList;
  RCPtr<LNotificationLog> mLog;
};

TEST_F(EditableListTest, TheEditorShowsWithTheFocusAndAValidatedEditReachesTheRow) {
  EXPECT_TRUE(mList->IsEditable());
  const RCPtr<LTextBox> editor = EditorOf(1);
  ASSERT_FALSE(editor.IsNull());
  // The editor exists and holds the row's text before it is first shown.
  EXPECT_FALSE(editor->IsShown(true));
  EXPECT_EQ(ToUtf8(editor->GetText()), "snare");
  Click(RowCentre(*mList, 1));
  EXPECT_TRUE(editor->IsShown(true));
  EXPECT_TRUE(editor->HasFocus());
  Type(L"x");
  // Where the typed "x" lands is left open: the test asks only that the text changed and that the
  // row then gets the same text.
  const std::string edited = ToUtf8(editor->GetText());
  EXPECT_NE(edited, "snare");
  ASSERT_NE(editor->Validate()->accept, false);
  ASSERT_EQ(mLog->mNames, (std::vector<std::string>{"editList NID_ITEM_EDITED"}));
  // The report carries the row number in an LHolder; a payload of another type would make the cast
  // null.
  const auto *row = dynamic_cast<const LHolder<int> *>(mLog->mPayloads.back().Get());
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(*row->GetValuePtr(), 1);
  EXPECT_EQ(RowText(*mList, 1), edited);
  EXPECT_EQ(RowText(*mList, 0), "kick");
}

TEST_F(EditableListTest, EscapeEndsTheEditAndLeavesTheRow) {
  const RCPtr<LTextBox> editor = EditorOf(2);
  Click(RowCentre(*mList, 2));
  ASSERT_TRUE(editor->HasFocus());
  Type(L"zz");
  PressKey(kVkEscape);
  EXPECT_FALSE(editor->IsShown(true));
  // The focus goes back to the row's item control and does not get lost with the hidden editor.
  EXPECT_TRUE(mList->GetItemControl(mList->GetItemControlIndex(2))->HasFocus());
  EXPECT_EQ(RowText(*mList, 2), "hat");
  EXPECT_TRUE(mLog->mNames.empty());
  // A row pushed into the item afterwards resets the editor's text without an edit report.
  mList->SetItemData(2, LStringableString::CreateTaggable(L"ride"));
  EXPECT_EQ(ToUtf8(editor->GetText()), "ride");
  EXPECT_TRUE(mLog->mNames.empty());
}

TEST_F(EditableListTest, EnterEndsTheEditWithOneReport) {
  const RCPtr<LTextBox> editor = EditorOf(0);
  Click(RowCentre(*mList, 0));
  ASSERT_TRUE(editor->HasFocus());
  Type(L"y");
  // Read before Enter, so the row is compared with what was typed and not with what the editor
  // holds once the edit has ended.
  const std::string edited = ToUtf8(editor->GetText());
  PressKey(kVkEnter);
  EXPECT_FALSE(editor->IsShown(true));
  EXPECT_EQ(mLog->mNames.size(), 1u);
  EXPECT_EQ(RowText(*mList, 0), edited);
}

}  // namespace
}  // namespace ZR::Testing
