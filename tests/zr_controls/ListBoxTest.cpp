// The list box from fixtures/listBox: recycled item controls, selection and its notifications,
// index checks, rows from the string table, the fixed rows of a skin, keys (they move the caret
// into view; a list without a row to choose scrolls with them), the pointer, removal, sorting,
// searching, hidden rows, scrolling, and a randomised run against a small model of the rows.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "ZRFramework/ControlBase/RootWindow.h"
#include "ZRFramework/ControlBase/SkinDescriptor.h"
#include "ZRFramework/Controls/ListBox.h"
#include "ZRFramework/Controls/Scrollbar.h"
#include "ZRFramework/ObjectBase/Holder.h"
#include "ZRFramework/ObjectBase/WrapperStringable.h"
#include "tests/zr_controls/ListsTestSupport.h"

namespace ZR::Testing {
namespace {

// Fills list boxes from the fixture, acts on them through calls, keys and pointer events, and
// reads back rows, selection, scroll position and item controls. Two numberings run side by side:
// the row in the list, and the index of the item control that shows it at the moment; scrolling
// and hiding rows change which belongs to which. The tests that need refusals load the same
// fixture with a derived list class registered under the list box's class name. The last test
// repeats random actions on a plain vector of rows and compares the two after each step.
constexpr uint32_t kVkReturn = 0x0D;
constexpr uint32_t kVkPageUp = 0x21;
constexpr uint32_t kVkPageDown = 0x22;
constexpr uint32_t kVkEnd = 0x23;
constexpr uint32_t kVkHome = 0x24;
constexpr uint32_t kVkUp = 0x26;
constexpr uint32_t kVkDown = 0x28;

using ListBoxTest = ListsTest;

TEST_F(ListBoxTest, TheFixturePassesTheDescriptorLint) {
  // Each finding becomes a failure of its own without ending the loop, so one run names them all.
  for (const DescriptorLint::Finding &finding : LintControlsFixture("listBox")) {
    ADD_FAILURE() << finding.rule << " " << finding.pointer << ": " << finding.message;
  }
}

TEST_F(ListBoxTest, AThousandRowsInATenRowListMakeAtMostElevenItemControls) {
  const RCPtr<LListBox> list = OpenList();
  ASSERT_FALSE(list.IsNull());
  EXPECT_EQ(list->GetRowHeight(), 20);
  Fill(*list, 1000);
  EXPECT_EQ(list->GetItemCount(), 1000);
  EXPECT_GE(list->GetItemControlCount(), 10);
  EXPECT_LE(list->GetItemControlCount(), 11);
  // 1000 rows of 20 each. The extent counts all rows, although ten or eleven item controls exist:
  // ten rows fill the view, and an offset between two rows shows parts of eleven.
  EXPECT_EQ(list->GetClientExtent().y, 20000);
  EXPECT_TRUE(list->IsScrollBarShown(1));
  // Scrolling maps other rows onto the same controls.
  ASSERT_EQ(list->EnsureVisible(500), S_OK);
  EXPECT_LE(list->GetItemControlCount(), 11);
  // EnsureVisible scrolls no further than needed. A row below the view ends up at its bottom, so
  // the first row is 500 - 9 = 491; a row above the view, such as row 3 below, ends up at its top,
  // at 3 * 20 = 60.
  EXPECT_EQ(list->GetFirstShownRow(), 491);  // row 500 is the last fully visible one
  EXPECT_EQ(ToUtf8(list->GetItemControl(0)->GetText()), "row 491");
  EXPECT_EQ(ToUtf8(list->GetItemControl(9)->GetText()), "row 500");
  ASSERT_EQ(list->EnsureVisible(3), S_OK);
  EXPECT_EQ(list->GetFirstShownRow(), 3);
  EXPECT_EQ(list->GetScrollOffset().y, 60);
}

TEST_F(ListBoxTest, ItemControlsPastTheLastRowShowNothingAndAreDisabled) {
  const RCPtr<LListBox> list = OpenList();
  Fill(*list, 3);
  // Item control 3 is the first one without a row, so there has to be a fourth control for the
  // checks below.
  ASSERT_GE(list->GetItemControlCount(), 4);
  EXPECT_EQ(ToUtf8(list->GetItemControl(2)->GetText()), "row 2");
  EXPECT_TRUE(list->GetItemControl(2)->IsEnabled(true));
  EXPECT_EQ(ToUtf8(list->GetItemControl(3)->GetText()), "");
  EXPECT_FALSE(list->GetItemControl(3)->IsEnabled(true));
  EXPECT_FALSE(list->IsScrollBarShown(1));
}

TEST_F(ListBoxTest, SetSelectionSelectsTheRangeWithOneNotification) {
  const RCPtr<LListBox> list = OpenList();
  Fill(*list, 10);
  const RCPtr<LNotificationLog> log(new LNotificationLog());
  log->Listen(RCPtr<LControl>(list.Get()), kNidSelectionChange);
  // Row 7 is selected first so that the next call has something to deselect as well as a range to
  // select; both together still give one notification. A second index of -1 selects the first row
  // alone.
  list->SetSelection(7, -1, true);
  log->mNames.clear();

  // The first argument becomes the anchor and is also the result, the second becomes the caret.
  // The range may run upwards: 5 to 2 selects rows 2 to 5.
  EXPECT_EQ(list->SetSelection(5, 2, true), 5);
  EXPECT_EQ(list->GetAnchorRow(), 5);
  EXPECT_EQ(list->GetCaretRow(), 2);
  EXPECT_EQ(Selected(*list), (std::vector<int32_t>{2, 3, 4, 5}));
  EXPECT_EQ(list->GetSelectedCount(), 4);
  EXPECT_EQ(log->mNames.size(), 1u);

  // Selecting the only selected row again changes nothing and says nothing.
  list->SetSelection(4, -1, true);
  log->mNames.clear();
  EXPECT_EQ(list->SetSelection(4, 4, true), 4);
  EXPECT_EQ(list->GetAnchorRow(), 4);
  EXPECT_TRUE(log->mNames.empty());
  // Adding never deselects.
  EXPECT_EQ(list->SetSelection(6, 8, false), 6);
  EXPECT_EQ(Selected(*list), (std::vector<int32_t>{4, 6, 7, 8}));
  EXPECT_EQ(list->GetCaretRow(), 8);
}

TEST_F(ListBoxTest, IndexesAreCheckedBeforeAnyRowIsTouched) {
  const RCPtr<LListBox> list = OpenList();
  Fill(*list, 5);
  list->SetSelection(1, -1, true);
  // The calls run in order while the table is built, before any result is looked at. The checks
  // after the loop therefore show that none of the refused calls changed the rows, the selection
  // or the anchor. InsertItem is tried with 6 because 5, the row count, is a valid place to
  // append.
  const struct {
    const char *what;
    int32_t result;
  } cases[] = {
      {"SetSelection(-1)", list->SetSelection(-1, -1, true)},
      {"SetSelection(5)", list->SetSelection(5, -1, true)},
      {"SetSelection(0, 5)", list->SetSelection(0, 5, true)},
      {"EnsureVisible(-1)", list->EnsureVisible(-1)},
      {"EnsureVisible(5)", list->EnsureVisible(5)},
      {"RemoveItem(-1)", list->RemoveItem(-1)},
      {"RemoveItem(5)", list->RemoveItem(5)},
      {"SetItemHidden(9)", list->SetItemHidden(9, true)},
      {"SetItemCount(-1)", list->SetItemCount(-1)},
      {"InsertItem(6)", list->InsertItem(6, nullptr)},
      {"SortItems(3, 3)", list->SortItems(3, 3)},
      {"SetItemsFromArray(null)", list->SetItemsFromArray(nullptr)},
      {"LoadItemsFromStringTable(null)", list->LoadItemsFromStringTable(nullptr)},
  };
  for (const auto &c : cases) EXPECT_EQ(c.result, E_INVALIDARG) << c.what;
  EXPECT_EQ(list->GetItemCount(), 5);
  EXPECT_EQ(Selected(*list), (std::vector<int32_t>{1}));
  EXPECT_EQ(list->GetAnchorRow(), 1);
  // Reads and quiet writes of invalid rows do nothing.
  EXPECT_EQ(list->SetItemValue(7, 1.0), S_OK);
  EXPECT_EQ(list->SetItem(-2, nullptr, 1.0, false, false), S_OK);
  // The result 1 says that there was nothing to deselect; it is not negative and so no error.
  EXPECT_EQ(list->DeselectItem(9), 1);
  EXPECT_TRUE(list->GetItemData(5).IsNull());
  EXPECT_FALSE(list->IsItemSelected(-1));
  EXPECT_EQ(list->GetSelectedCount(), 1);
}

// The count has to follow changes of state and not calls. Going from 1.0 to 0.7 leaves the row
// selected, as both are at least 0.5, so the count stays at 1; a second increment here would make
// it 2. The value 0.0 takes it back to 0.
TEST_F(ListBoxTest, SetItemKeepsTheSelectedCount) {
  const RCPtr<LListBox> list = OpenList();
  Fill(*list, 4);
  list->SetItem(2, list->GetItemData(2), 1.0, false, false);
  EXPECT_EQ(list->GetSelectedCount(), 1);
  list->SetItem(2, list->GetItemData(2), 0.7, true, false);
  EXPECT_EQ(list->GetSelectedCount(), 1);
  list->SetItem(2, list->GetItemData(2), 0.0, false, false);
  EXPECT_EQ(list->GetSelectedCount(), 0);
}

// Success gives the new row count, so 0 is the good result of emptying the list and callers have
// to test for a negative number. Growing, repeating the same count, shrinking and emptying are
// tried in turn.
TEST_F(ListBoxTest, SetItemCountFallsShortOnlyWithANegativeResult) {
  const RCPtr<LListBox> list = OpenList();
  EXPECT_EQ(list->SetItemCount(3), 3);
  EXPECT_EQ(list->SetItemCount(3), 3);
  EXPECT_EQ(list->SetItemCount(1), 1);
  EXPECT_EQ(list->GetItemCount(), 1);
  EXPECT_EQ(list->SetItemCount(0), 0);
  EXPECT_EQ(list->GetItemCount(), 0);
}

// The test adds no row itself: the list has them once its host is open. The highest accepted
// number sets the count, 2 + 1 = 3, and row 1 exists with an empty text so that "Two" keeps its
// number.
TEST_F(ListBoxTest, StringTableRowsFillGapsAndSkipNumbersOutOfRange) {
  const RCPtr<LControl> host = OpenRoot(L"stringHost");
  const RCPtr<LListBox> list(dynamic_cast<LListBox *>(host->GetChild(L"stringList").Get()));
  ASSERT_FALSE(list.IsNull());
  // "ITEM.0" and "ITEM.2" give three rows; "ITEM.-1" and the too large numbers are skipped.
  ASSERT_EQ(list->GetItemCount(), 3);
  EXPECT_EQ(RowText(*list, 0), "Zero");
  EXPECT_EQ(RowText(*list, 1), "");
  EXPECT_EQ(RowText(*list, 2), "Two");
}

TEST_F(ListBoxTest, AListWithoutTemplateShowsTheFixedRowsOfItsSkin) {
  const RCPtr<LListBox> list = OpenList(L"fixedList");
  ASSERT_FALSE(list.IsNull());
  ASSERT_EQ(list->GetItemCount(), 3);
  EXPECT_EQ(RowText(*list, 1), "Two");
  EXPECT_EQ(list->GetItemControlCount(), 3);
  // Without a template no item control is made. The list uses the children its skin already has,
  // so item control 2 and the child "item3" are one object.
  EXPECT_EQ(list->GetItemControl(2).Get(), list->GetChild(L"item3").Get());
  Click(RowCentre(*list, 2));
  EXPECT_EQ(Selected(*list), (std::vector<int32_t>{2}));
}

TEST_F(ListBoxTest, AZeroHeightTemplateStopsTheFill) {
  const RCPtr<LControl> host = OpenRoot(L"zeroHost");
  const RCPtr<LListBox> list(dynamic_cast<LListBox *>(host->GetChild(L"list").Get()));
  ASSERT_FALSE(list.IsNull());
  EXPECT_EQ(list->GetRowHeight(), 14);  // nothing measured: the fallback
  // Controls of height 0 never fill the view, so a fill that went on until the view was full would
  // not end. It gives up with E_FAIL after at most one control, also when rows are added later.
  EXPECT_EQ(list->FillVisibleArea(), E_FAIL);
  EXPECT_LE(list->GetItemControlCount(), 1);
  Fill(*list, 20);
  EXPECT_LE(list->GetItemControlCount(), 1);
}

// The sub-control descriptor of that name in a control's skin; null when there is none.
RCPtr<LControlDescriptor> SkinChild(const LControl &control, const wchar_t *name) {
  // Descriptor and skin are used without a null check, so the control has to be one that was made
  // from a descriptor with a skin.
  const RCPtr<LSkinDescriptor> &skin = control.GetDescriptor()->GetSkin();
  const ControlDescriptorList &children = skin->GetSubControls();
  for (int32_t i = 0; i < children.GetCount(); ++i) {
    const RCPtr<LControlDescriptor> &child = *children.GetConstPtrAt(static_cast<uint32_t>(i));
    // The first child of that name is taken.
    if (child->GetControlName() == StringT<wchar_t, char>(name)) return child;
  }
  return nullptr;
}

TEST_F(ListBoxTest, ATemplateAddedAtRunTimeShowsTheRows) {
  const RCPtr<LListBox> list = OpenList(L"emptyList");
  ASSERT_FALSE(list.IsNull());
  // The template is borrowed from the skin of the neighbouring "list", since "emptyList" has none
  // of its own.
  const RCPtr<LControl> &scrolled = mHost->GetChild(L"list");
  const RCPtr<LControlDescriptor> templateItem = SkinChild(*scrolled, L"templateItem");
  ASSERT_FALSE(templateItem.IsNull());
  // Only a template may come without its control.
  EXPECT_EQ(list->AddChild(nullptr, SkinChild(*scrolled, L"vBar")), E_FAIL);
  EXPECT_EQ(list->AddChild(nullptr, templateItem), S_OK);
  EXPECT_EQ(list->GetRowHeight(), 20);
  // The template serves as a pattern for item controls and does not become a child itself.
  EXPECT_TRUE(list->GetChild(L"templateItem").IsNull());
  Fill(*list, 20);
  EXPECT_EQ(list->GetItemControlCount(), 5);
  EXPECT_EQ(ToUtf8(list->GetItemControl(4)->GetText()), "row 4");
  // Item control 4 sits below four rows of 20.
  EXPECT_EQ(list->GetItemControl(4)->GetRect().y, 80);
}

TEST_F(ListBoxTest, AReskinMakesNewItemControlsThatShowTheSameRows) {
  const RCPtr<LListBox> list = OpenList();
  Fill(*list, 40);
  list->SetSelection(12, -1, true);
  // Counted before the reskin: a higher number afterwards would mean that old item controls stayed
  // behind as children.
  const int32_t children = list->GetChildCount();
  // Holding the old control keeps it alive, so a new one cannot be made at the same address and
  // the comparison of pointers below stays meaningful.
  const RCPtr<LListBoxItem> old = list->GetItemControl(0);
  ASSERT_GE(list->ApplyDescriptor(list->GetDescriptor()), 0);
  // Layout work is queued, so it has to be carried out before the new item controls are looked at.
  Window().ProcessLayoutQueue(INT32_MAX);
  EXPECT_EQ(list->GetChildCount(), children);
  EXPECT_NE(list->GetItemControl(0).Get(), old.Get());
  EXPECT_EQ(list->GetItemControl(0)->GetParent().Get(), list.Get());
  EXPECT_LE(list->GetItemControlCount(), 11);
  EXPECT_EQ(list->GetRowHeight(), 20);
  EXPECT_EQ(list->GetItemCount(), 40);
  // The scroll position after the reskin is taken as it comes; what counts is that the first item
  // control shows the first shown row and that a click reaches the right one.
  const int32_t first = list->GetFirstShownRow();
  EXPECT_EQ(ToUtf8(list->GetItemControl(0)->GetText()), "row " + std::to_string(first));
  Click(RowCentre(*list, first + 1));
  EXPECT_EQ(Selected(*list), (std::vector<int32_t>{first + 1}));
}

TEST_F(ListBoxTest, ArrowsMoveTheSelectionAndEnterActivatesWhenNoBarShows) {
  const RCPtr<LListBox> list = OpenList();
  Fill(*list, 5);
  list->SetFocus(true);
  const RCPtr<LNotificationLog> log(new LNotificationLog());
  log->Listen(RCPtr<LControl>(list.Get()), kNidSelectionChange);
  log->Listen(RCPtr<LControl>(list.Get()), kNidItemActivated);
  PressKey(kVkUp);  // no caret: nothing
  EXPECT_TRUE(Selected(*list).empty());
  PressKey(kVkDown);  // the first row
  EXPECT_EQ(Selected(*list), (std::vector<int32_t>{0}));
  PressKey(kVkDown);
  PressKey(kVkDown);
  PressKey(kVkUp);
  EXPECT_EQ(Selected(*list), (std::vector<int32_t>{1}));
  // Down, Down, Down and Up each changed the selection, through rows 0, 1, 2 and back to 1. The
  // first Up had no caret to move from and sent nothing.
  EXPECT_EQ(log->Count("list NID_SELECTION_CHANGE"), 4);
  PressKey(kVkReturn);
  EXPECT_EQ(log->Count("list NID_ITEM_ACTIVATED"), 1);
}

// Keys in a list of 100 rows, 10 of them in view beside the vertical bar: each key moves the
// selected row and brings it into view, also after the bar scrolled it away, and Enter then
// activates exactly that row.
TEST_F(ListBoxTest, KeysMoveTheSelectedRowIntoViewAndEnterActivatesIt) {
  // The modifiers may be left out, so a plain key is written as {kVkDown}.
  struct Key {
    uint32_t virtualKey;
    uint32_t modifiers = 0;
  };
  // Page Down goes to the last row in view, 0 to 9. From there it moves on by nine rows to 18,
  // which puts row 9 at the top. Hidden rows do not count: with 1, 2 and 3 hidden the view holds
  // row 0 and rows 4 to 12, so Page Down lands on 12. With the last three rows hidden, End takes
  // row 96 and the view starts at 96 - 9 = 87.
  const struct {
    const char *name;
    int32_t anchor, caret;  // the selection before the keys (SetSelection (anchor, caret)); -1 none
    int32_t scrolledTo;     // the first shown row before the keys
    std::vector<Key> keys;
    std::vector<int32_t> selected;
    int32_t firstShown;
    // The last two fields have defaults, so a case names them only where it needs them; one that
    // sets multiple has to write an empty list for hidden first.
    std::vector<int32_t> hidden = {};
    bool multiple = false;
  } cases[] = {
      {"Down twice", 0, 0, 0, {{kVkDown}, {kVkDown}}, {2}, 0},
      {"Down below the view", 9, 9, 0, {{kVkDown}}, {10}, 1},
      {"Up above the view", 20, 20, 20, {{kVkUp}}, {19}, 19},
      {"Down after the bar scrolled the row away", 5, 5, 60, {{kVkDown}}, {6}, 6},
      {"Up on the first row shows it", 0, 0, 60, {{kVkUp}}, {0}, 0},
      {"Down on the last row shows it", 99, 99, 0, {{kVkDown}}, {99}, 90},
      {"Page Down to the last row in view", 0, 0, 0, {{kVkPageDown}}, {9}, 0},
      {"Page Down twice", 0, 0, 0, {{kVkPageDown}, {kVkPageDown}}, {18}, 9},
      {"Page Up to the first row in view", 18, 18, 9, {{kVkPageUp}}, {9}, 9},
      {"Page Up stops at the first row", 4, 4, 0, {{kVkPageUp}}, {0}, 0},
      {"Page Down stops at the last row", 95, 95, 90, {{kVkPageDown}}, {99}, 90},
      {"End", 3, 3, 0, {{kVkEnd}}, {99}, 90},
      {"Home", 50, 50, 45, {{kVkHome}}, {0}, 0},
      {"Down without a selection takes the first row", -1, -1, 30, {{kVkDown}}, {0}, 0},
      {"Page Down without a selection", -1, -1, 0, {{kVkPageDown}}, {9}, 0},
      {"End without a selection", -1, -1, 0, {{kVkEnd}}, {99}, 90},
      {"Up without a selection moves nothing", -1, -1, 30, {{kVkUp}}, {}, 30},
      {"Down steps over hidden rows", 0, 0, 0, {{kVkDown}}, {4}, 0, {1, 2, 3}},
      {"Page Down counts only shown rows", 0, 0, 0, {{kVkPageDown}}, {12}, 0, {1, 2, 3}},
      {"End stops before hidden last rows", 0, 0, 0, {{kVkEnd}}, {96}, 87, {97, 98, 99}},
      {"Home steps over hidden first rows", 50, 50, 45, {{kVkHome}}, {2}, 2, {0, 1}},
      {"Shift+Down in a single selection moves", 5, 5, 0, {{kVkDown, kModifierShift}}, {6}, 0},
      {"Shift+Down adds the next row", 2, 5, 0, {{kVkDown, kModifierShift}}, {2, 3, 4, 5, 6},
       0, {}, true},
      {"Shift+Up deselects nothing", 2, 5, 0, {{kVkUp, kModifierShift}}, {2, 3, 4, 5}, 0, {},
       true},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    const RCPtr<LListBox> list = OpenList();
    ASSERT_FALSE(list.IsNull());
    Fill(*list, 100);
    list->SetMultipleSelection(c.multiple);
    // Rows are hidden before the selection is made, because hiding a row deselects it.
    for (const int32_t row : c.hidden) ASSERT_EQ(list->SetItemHidden(row, true), S_OK);
    if (c.anchor >= 0) list->SetSelection(c.anchor, c.caret, true);
    // The scroll offset counts shown rows only. For row 45 at the top with rows 0 and 1 hidden it
    // is 20 * (45 - 2) = 860, not 900.
    const auto hiddenAbove = std::count_if(c.hidden.begin(), c.hidden.end(),
                                           [&](int32_t row) { return row < c.scrolledTo; });
    list->SetScrollOffset({0, 20.0 * static_cast<double>(c.scrolledTo - hiddenAbove)});
    list->SetFocus(true);
    ASSERT_TRUE(list->IsScrollBarShown(1));
    // Stops the case if its starting position is not the one the table gives, since the expected
    // rows below depend on it.
    ASSERT_EQ(list->GetFirstShownRow(), c.scrolledTo);
    const RCPtr<LNotificationLog> log(new LNotificationLog());
    log->Listen(RCPtr<LControl>(list.Get()), kNidItemActivated);
    for (const Key &key : c.keys) PressKey(key.virtualKey, key.modifiers);
    EXPECT_EQ(Selected(*list), c.selected);
    EXPECT_EQ(list->GetFirstShownRow(), c.firstShown);
    // Without a selected row there is no caret row to check and nothing for Enter to activate.
    if (c.selected.empty()) continue;
    EXPECT_TRUE(IsRowFullyShown(*list, list->GetCaretRow())) << list->GetCaretRow();
    const int32_t caret = list->GetCaretRow();
    PressKey(kVkReturn);
    EXPECT_EQ(log->Count("list NID_ITEM_ACTIVATED"), 1);
    // Enter activates the caret row and must leave it where it is.
    EXPECT_EQ(list->GetCaretRow(), caret);
  }
}

// The fixture's lists are made of this class: its rows can be made unchoosable, and one of its
// exchanges of rows can be made to fail.
class CRestrictedList : public LListBox {
 public:
  using LListBox::LListBox;
  // The row number is ignored: either all rows can be chosen or none.
  bool IsItemSelectable(int32_t) const override { return rowsChoosable; }
  int32_t SwapItems(int32_t a, int32_t b) override {
    // The count goes up with each call, refused or not, so exactly one call fails and later ones
    // reach the base class again. With refusedSwap at 1 the first exchange is done and the second
    // refused; -1 never matches, as the count starts at 0.
    if (swapCalls++ == refusedSwap) return E_NOTIMPL;
    return LListBox::SwapItems(a, b);
  }

  bool rowsChoosable = true;
  int32_t swapCalls = 0;
  int32_t refusedSwap = -1;  // the call, counted from 0, that fails; -1 none

 protected:
  // Protected, so a test cannot put such a list on the stack or delete it; the lists come from the
  // factory and are held by RCPtr.
  ~CRestrictedList() override = default;
};

class RestrictedListBoxTest : public ListsTest {
 protected:
  // The first registration of a class name stays.
  void SetUp() override {
    // The call goes past ListsTest::SetUp, because the fixture is loaded here with a class
    // registration of its own.
    ControlsTest::SetUp();
    LoadFixtureDescriptor(ControlsFixtureFolder("listBox"), [](LControlFactory &factory) {
      // This has to come before the standard classes. In the other order the name would keep
      // making plain list boxes, and the cast in OpenRestricted would give null.
      ASSERT_EQ(factory.RegisterControlClass(L"Framework.ListBox",
                                             &LControl::Create<CRestrictedList>),
                S_OK);
      ASSERT_EQ(RegisterStandardControlClasses(factory), S_OK);
    });
  }
  RCPtr<CRestrictedList> OpenRestricted() {
    const RCPtr<LListBox> list = OpenList();
    // A list of another class gives null and a recorded failure; the callers then stop with an
    // assertion.
    RCPtr<CRestrictedList> restricted(dynamic_cast<CRestrictedList *>(list.Get()));
    EXPECT_FALSE(restricted.IsNull());
    return restricted;
  }
};

// With nothing to choose the keys only scroll, through the vertical bar.
TEST_F(RestrictedListBoxTest, WithoutARowToChooseTheKeysScrollTheList) {
  // With 10 of 100 rows in view, End scrolls to row 90, and Page Up from there goes back a full
  // view to 80. That is ten rows, where a page with a caret moves it by nine.
  const struct {
    const char *name;
    std::vector<uint32_t> keys;
    int32_t firstShown;
  } cases[] = {
      {"Down", {kVkDown}, 1},
      {"Down twice, Up", {kVkDown, kVkDown, kVkUp}, 1},
      {"Page Down", {kVkPageDown}, 10},
      {"End", {kVkEnd}, 90},
      {"End, Page Up", {kVkEnd, kVkPageUp}, 80},
      {"End, Home", {kVkEnd, kVkHome}, 0},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    const RCPtr<CRestrictedList> list = OpenRestricted();
    ASSERT_FALSE(list.IsNull());
    list->rowsChoosable = false;
    Fill(*list, 100);
    list->SetFocus(true);
    const RCPtr<LNotificationLog> log(new LNotificationLog());
    log->Listen(RCPtr<LControl>(list.Get()), kNidItemActivated);
    for (const uint32_t key : c.keys) PressKey(key);
    // Enter after the scrolling keys has no caret row to activate, so the log has to stay empty.
    PressKey(kVkReturn);
    EXPECT_EQ(list->GetFirstShownRow(), c.firstShown);
    EXPECT_TRUE(Selected(*list).empty());
    EXPECT_TRUE(log->mNames.empty());
  }
}

// A sort whose exchange is refused, at the first one or part of the way, gives the refusal and
// leaves the rows, the selection, anchor and caret as they were.
TEST_F(RestrictedListBoxTest, ARefusedExchangeEndsTheSortWithNothingMoved) {
  // The refusal comes at the first of four exchanges, at the second, and at the last one, when
  // three have already been done and have to be taken back.
  for (const int32_t refusedSwap : {0, 1, 3}) {
    SCOPED_TRACE(refusedSwap);
    const RCPtr<CRestrictedList> list = OpenRestricted();
    ASSERT_FALSE(list.IsNull());
    // Sorted by four exchanges.
    SetTexts(*list, {L"b", L"c", L"d", L"e", L"a"});
    list->SetSelection(3, 1, true);  // anchor "e", caret "c"
    list->refusedSwap = refusedSwap;
    EXPECT_EQ(list->SortItems(0, 5), E_NOTIMPL);
    // The count starts again so that Sort meets the refusal at the same exchange. Left as it was,
    // it would already be past refusedSwap and the sort would go through.
    list->swapCalls = 0;
    EXPECT_FALSE(list->Sort());
    for (int32_t row = 0; row < 5; ++row) {
      // Builds a one-letter string from the starting order, so row 4 is expected to be "a" again.
      EXPECT_EQ(RowText(*list, row), std::string(1, "bcdea"[row])) << row;
      // The item controls have to show the old order too, not just the row data.
      EXPECT_EQ(ToUtf8(list->GetItemControl(row)->GetText()), RowText(*list, row)) << row;
    }
    EXPECT_EQ(Selected(*list), (std::vector<int32_t>{1, 2, 3}));
    EXPECT_EQ(list->GetAnchorRow(), 3);
    EXPECT_EQ(list->GetCaretRow(), 1);
    // Allowed again, the same sort goes through and the selection travels with its rows.
    list->refusedSwap = -1;
    EXPECT_EQ(list->SortItems(0, 5), S_OK);
    EXPECT_EQ(RowText(*list, 0) + RowText(*list, 4), "ae");
    // "a" moves from row 4 to row 0 and pushes the others down by one: the selected "c", "d" and
    // "e" go from rows 1 to 3 to rows 2 to 4, the anchor "e" from 3 to 4 and the caret "c" from 1
    // to 2.
    EXPECT_EQ(Selected(*list), (std::vector<int32_t>{2, 3, 4}));
    EXPECT_EQ(list->GetAnchorRow(), 4);
    EXPECT_EQ(list->GetCaretRow(), 2);
  }
}

TEST_F(ListBoxTest, AClickSelectsADoubleClickFollowsItsSelectionARightClickSelectsNothing) {
  const RCPtr<LListBox> list = OpenList();
  Fill(*list, 5);
  const RCPtr<LNotificationLog> log(new LNotificationLog());
  for (const wchar_t *name : {kNidSelectionChange, kNidItemDoubleClicked, kNidItemRightClick}) {
    log->Listen(RCPtr<LControl>(list.Get()), name);
  }
  Click(RowCentre(*list, 3));
  EXPECT_EQ(Selected(*list), (std::vector<int32_t>{3}));
  const PointT<int32_t> row1 = RowCentre(*list, 1);
  Click(row1);
  // The double click is sent by hand: the button is first marked as held in the native window,
  // then the event goes to the root window, and Release ends it.
  LastNative().mButtons |= kButtonLeft;
  Window().OnMouseButton(kMouseActionDoubleClick, kButtonLeft, 0, row1, 0);
  Release(row1);
  // The clicks on rows 3 and 1 each change the selection. The double click finds row 1 already
  // selected, so it adds its own notification and no third change.
  EXPECT_EQ(log->mNames, (std::vector<std::string>{"list NID_SELECTION_CHANGE",
                                                   "list NID_SELECTION_CHANGE",
                                                   "list NID_ITEM_DOUBLE_CLICKED"}));
  log->mNames.clear();
  Press(RowCentre(*list, 4), kButtonRight);
  Release(RowCentre(*list, 4), kButtonRight);
  ASSERT_EQ(log->mNames, (std::vector<std::string>{"list NID_ITEM_RIGHT_CLICK"}));
  const auto *row = dynamic_cast<const LHolder<int> *>(log->mPayloads.back().Get());
  ASSERT_NE(row, nullptr);
  // The payload names the clicked row 4, while the selection stays on row 1.
  EXPECT_EQ(*row->GetValuePtr(), 4);
  EXPECT_EQ(Selected(*list), (std::vector<int32_t>{1}));
}

TEST_F(ListBoxTest, ShiftAndCtrlClicksExtendAndToggleAMultipleSelection) {
  const RCPtr<LListBox> list = OpenList();
  Fill(*list, 8);
  list->SetMultipleSelection(true);
  Click(RowCentre(*list, 2));
  // The modifiers go with both the press and the release, and the button state is updated before
  // each event, so that state and event agree.
  const auto clickWith = [&](int32_t row, uint32_t modifiers) {
    const PointT<int32_t> point = RowCentre(*list, row);
    LastNative().mButtons |= kButtonLeft;
    Window().OnMouseButton(kMouseActionPress, kButtonLeft, modifiers, point, 0);
    LastNative().mButtons &= ~kButtonLeft;
    Window().OnMouseButton(kMouseActionRelease, kButtonLeft, modifiers, point, 0);
  };
  // Shift selects from the anchor, which the plain click left on row 2, to the clicked row, and
  // leaves the anchor there.
  clickWith(5, kPointerShift);
  EXPECT_EQ(Selected(*list), (std::vector<int32_t>{2, 3, 4, 5}));
  EXPECT_EQ(list->GetAnchorRow(), 2);
  EXPECT_EQ(list->GetCaretRow(), 5);
  // Ctrl changes the clicked row alone: row 4 goes out of the selection, and row 7 joins it in the
  // next click.
  clickWith(4, kPointerCtrl);
  EXPECT_EQ(Selected(*list), (std::vector<int32_t>{2, 3, 5}));
  clickWith(7, kPointerCtrl);
  EXPECT_EQ(Selected(*list), (std::vector<int32_t>{2, 3, 5, 7}));
  // A plain click on a selected row selects it alone at the release.
  Click(RowCentre(*list, 3));
  EXPECT_EQ(Selected(*list), (std::vector<int32_t>{3}));
}

TEST_F(ListBoxTest, RemovingRowsMovesAnchorAndCaret) {
  const RCPtr<LListBox> list = OpenList();
  Fill(*list, 10);
  list->SetSelection(4, 5, true);  // anchor 4, caret 5
  list->RemoveItem(1);             // above both: both shift
  EXPECT_EQ(list->GetAnchorRow(), 3);
  EXPECT_EQ(list->GetCaretRow(), 4);
  EXPECT_EQ(Selected(*list), (std::vector<int32_t>{3, 4}));
  // The caret row goes; its selected neighbour above takes the caret.
  EXPECT_EQ(list->RemoveItem(4), 8);
  EXPECT_EQ(list->GetCaretRow(), 3);
  EXPECT_EQ(Selected(*list), (std::vector<int32_t>{3}));
  EXPECT_EQ(list->GetSelectedCount(), 1);
  // A caret left on an unselected last row does not point past the end once that row goes.
  list->SetSelection(7, -1, true);
  // Clearing the value deselects row 7 but leaves the caret on it. Of eight rows it is the last,
  // so after its removal a caret of 7 would point past the end; with no selected row to move to,
  // caret and anchor become -1.
  list->SetItemValue(7, 0.0);
  EXPECT_EQ(list->RemoveItem(7), 7);
  EXPECT_EQ(list->GetCaretRow(), -1);
  EXPECT_EQ(list->GetAnchorRow(), -1);
  // Removing every row one by one, down to the only one, asks for no row that is not there.
  while (list->GetItemCount() > 0) EXPECT_GE(list->RemoveItem(0), 0);
  EXPECT_EQ(list->GetAnchorRow(), -1);
  EXPECT_EQ(list->GetCaretRow(), -1);
  EXPECT_EQ(list->GetSelectedCount(), 0);
  // Shows that the extent shrinks with the removals and not just the row count.
  EXPECT_EQ(list->GetClientExtent().y, 0);
}

TEST_F(ListBoxTest, SortingMovesWholeRowsAndTheSelectionWithThem) {
  const RCPtr<LListBox> list = OpenList();
  SetTexts(*list, {L"b", L"A", L"c", L"a"});
  list->SetSelection(0, -1, true);  // "b"
  ASSERT_TRUE(list->Sort());
  EXPECT_EQ(RowText(*list, 2), "b");
  EXPECT_EQ(RowText(*list, 3), "c");
  // The sort ignores case, so "A" and "a" are equal and may come out in either order.
  const std::string first = RowText(*list, 0) + RowText(*list, 1);
  EXPECT_TRUE(first == "Aa" || first == "aA") << first;
  EXPECT_EQ(Selected(*list), (std::vector<int32_t>{2}));
  EXPECT_EQ(list->GetCaretRow(), 2);
  EXPECT_EQ(ToUtf8(list->GetItemControl(2)->GetText()), "b");
  // The item control that now shows "b" has to look selected as well, so its value is checked
  // beside its text.
  EXPECT_EQ(list->GetItemControl(2)->GetValue(), 1.0);
}

TEST_F(ListBoxTest, FindStringGivesTheLastMatchAndSelectStringWrapsRound) {
  const RCPtr<LListBox> list = OpenList();
  SetTexts(*list, {L"Pad", L"fader", L"pad", L"Fader"});
  // With false, case is ignored and both row 0 and row 2 match; the later one is given. With true
  // only "Pad" in row 0 matches.
  EXPECT_EQ(list->FindString(L"pad", false), 2);
  EXPECT_EQ(list->FindString(L"Pad", true), 0);
  EXPECT_EQ(list->FindString(L"knob", false), -1);
  // The search starts after the given row: row 1 matches itself, yet row 3 is found. From row 3 it
  // wraps round to row 1, and a start past the end, such as 99, still searches the list.
  EXPECT_EQ(list->SelectString(L"fader", 1, false), 3);
  EXPECT_EQ(list->SelectString(L"fader", 3, false), 1);
  EXPECT_EQ(list->SelectString(L"fader", 99, true), 1);
  EXPECT_EQ(Selected(*list), (std::vector<int32_t>{1}));
}

TEST_F(ListBoxTest, HiddenRowsTakeNoSpace) {
  const RCPtr<LListBox> list = OpenList();
  Fill(*list, 30);
  list->SetSelection(3, -1, true);
  EXPECT_EQ(list->SetItemHidden(2, true), S_OK);
  EXPECT_EQ(list->SetItemHidden(3, true), S_OK);
  // The result 1 means that the row was hidden already.
  EXPECT_EQ(list->SetItemHidden(3, true), 1);
  EXPECT_TRUE(Selected(*list).empty());  // a hidden row is deselected
  EXPECT_EQ(list->GetClientExtent().y, 28 * 20);
  // With rows 2 and 3 hidden, the item controls show rows 0, 1, 4 and so on, so index 2 belongs to
  // row 4.
  EXPECT_EQ(ToUtf8(list->GetItemControl(2)->GetText()), "row 4");
  list->SetScrollOffset({0, 2 * 20});
  // The offset of two row heights covers rows 0 and 1. The next shown row is 4, as the hidden ones
  // add no height.
  EXPECT_EQ(list->GetFirstShownRow(), 4);
  // A hidden row has no item control, which is given as -1.
  EXPECT_EQ(list->GetItemControlIndex(3), -1);
  EXPECT_EQ(list->GetRowOfItemControl(list->GetItemControl(1).Get()), 5);
}

TEST_F(ListBoxTest, ScrollingByOneRowMapsTheSecondRowOntoTheFirstItemControl) {
  const RCPtr<LListBox> list = OpenList();
  Fill(*list, 50);
  const int32_t controls = list->GetItemControlCount();
  // The scroll goes through the bar, so this also checks that the bar's value reaches the list's
  // offset; one line step is one row of 20.
  list->GetVerticalBar()->SetValue(list->GetVerticalBar()->lineStep);
  EXPECT_EQ(list->GetScrollOffset().y, 20);
  EXPECT_EQ(ToUtf8(list->GetItemControl(0)->GetText()), "row 1");
  // Scrolling gives the existing item controls other rows and makes no new ones.
  EXPECT_EQ(list->GetItemControlCount(), controls);
}

TEST_F(ListBoxTest, ADropDownListSelectsUnderThePointerSilentlyAndActivatesAtTheRelease) {
  const RCPtr<LListBox> list = OpenList();
  Fill(*list, 3);
  list->SetDropDownMode(true);
  // The list fits its rows, up to the height of its window.
  list->FitHeightToRows(list->GetTotalItemsHeight());
  // Three rows of 20. The 2000 asked for next is cut to the window's 300, and the third call
  // brings the list back to its rows before the pointer is used.
  EXPECT_EQ(list->GetRect().height, 60);
  list->FitHeightToRows(100 * 20);
  EXPECT_EQ(list->GetRect().height, 300);
  list->FitHeightToRows(list->GetTotalItemsHeight());
  const RCPtr<LNotificationLog> log(new LNotificationLog());
  log->Listen(RCPtr<LControl>(list.Get()), kNidSelectionChange);
  log->Listen(RCPtr<LControl>(list.Get()), kNidItemActivated);
  MoveTo(RowCentre(*list, 1));
  EXPECT_EQ(Selected(*list), (std::vector<int32_t>{1}));
  // Pressed on a row, the list itself tracks the pointer across its rows.
  Press(RowCentre(*list, 1));
  // If the row's item control had the capture, the pointer would stay with row 1; with the list
  // holding it, moving on to row 2 can select that row.
  EXPECT_EQ(Window().GetCaptureControl().Get(), list.Get());
  const PointT<int32_t> row2 = RowCentre(*list, 2);
  MoveTo(row2);
  EXPECT_EQ(Selected(*list), (std::vector<int32_t>{2}));
  Release(row2);
  // Both selection changes made by moving the pointer are missing from the log, although it
  // listens for them.
  EXPECT_EQ(log->mNames, (std::vector<std::string>{"list NID_ITEM_ACTIVATED"}));
  // The release also closes the list.
  EXPECT_FALSE(list->IsShown(false));
}

// A randomised run of selections, insertions, removals, hiding and sorting, checked after every
// step against a model of the rows: texts, selected flags and hidden flags.
TEST_F(ListBoxTest, ARandomRunKeepsItsBookkeepingRight) {
  const RCPtr<LListBox> list = OpenList();
  struct ModelRow {
    std::string text;
    bool selected;
    bool hidden;
  };
  std::vector<ModelRow> model;
  // The seed is fixed, so a failing step can be reached again by running the test again with the
  // same standard library.
  std::mt19937 random(20240917u);
  const auto pick = [&](int32_t count) {
    // The count has to be at least 1, or the range of the distribution would be empty.
    return static_cast<int32_t>(std::uniform_int_distribution<int32_t>(0, count - 1)(random));
  };
  int32_t made = 0;
  for (int32_t step = 0; step < 600; ++step) {
    const int32_t count = static_cast<int32_t>(model.size());
    const int32_t action = pick(7);
    // An empty list can only be inserted into, as the other actions need a row to pick. The row
    // comes from count + 1 places, so appending at the end is tried too.
    if (action == 0 || count == 0) {
      const int32_t row = pick(count + 1);
      // The names repeat after 50, which gives the sorts rows with equal texts to deal with.
      const std::string text = "r" + std::to_string(made++ % 50);
      ASSERT_EQ(list->InsertItem(row, LStringableString::CreateTaggable(FromUtf8(text))), row);
      model.insert(model.begin() + row, {text, false, false});
    } else if (action == 1) {
      const int32_t row = pick(count);
      ASSERT_EQ(list->RemoveItem(row), count - 1);
      model.erase(model.begin() + row);
    } else if (action == 2) {
      const int32_t first = pick(count);
      const int32_t last = pick(count);
      const bool exclusive = pick(2) == 0;
      ASSERT_EQ(list->SetSelection(first, last, exclusive), first);
      for (int32_t i = 0; i < count; ++i) {
        // The two ends are picked independently, so the range may run either way. Hidden rows
        // inside it are selected like the others.
        const bool inside = i >= std::min(first, last) && i <= std::max(first, last);
        if (exclusive) model[i].selected = inside;
        if (inside) model[i].selected = true;
      }
    } else if (action == 3) {
      const int32_t row = pick(count);
      list->DeselectItem(row);
      model[row].selected = false;
    } else if (action == 4) {
      const int32_t row = pick(count);
      // Hiding is asked for one time in three and showing otherwise, so hidden rows keep coming
      // back.
      const bool hidden = pick(3) == 0;
      // Hiding a shown row deselects it; a row hidden already keeps its state.
      if (hidden && !model[row].hidden) model[row].selected = false;
      list->SetItemHidden(row, hidden);
      model[row].hidden = hidden;
    } else if (action == 5) {
      ASSERT_TRUE(list->Sort());
      // Equal texts may end in any order: the model takes the list's order of equal rows.
      std::vector<ModelRow> sorted;
      // Marks the model rows already matched. Without it one model row could stand for two list
      // rows of the same text, and a lost duplicate would go unnoticed.
      std::vector<bool> used(model.size(), false);
      for (int32_t i = 0; i < count; ++i) {
        const std::string text = RowText(*list, i);
        for (size_t j = 0; j < model.size(); ++j) {
          // Text and both flags have to agree, so a flag that did not travel with its row leaves a
          // list row without a partner and the size check below fails.
          if (!used[j] && model[j].text == text && model[j].selected == list->IsItemSelected(i) &&
              model[j].hidden == list->IsItemHidden(i)) {
            used[j] = true;
            sorted.push_back(model[j]);
            break;
          }
        }
      }
      ASSERT_EQ(sorted.size(), model.size()) << "sorting lost or changed a row";
      // Comparing the strings byte by byte fits the list's order here, because the texts are all a
      // small "r" and digits: "r10" comes before "r2" in both.
      for (size_t i = 1; i < sorted.size(); ++i) ASSERT_LE(sorted[i - 1].text, sorted[i].text);
      model = sorted;
    } else {
      const int32_t row = pick(count);
      // Changes nothing in the model. It scrolls the list, so that the other actions meet
      // different scroll positions and item controls.
      list->EnsureVisible(row);
    }

    const int32_t now = static_cast<int32_t>(model.size());
    ASSERT_EQ(list->GetItemCount(), now) << "step " << step;
    int32_t selected = 0;
    for (int32_t i = 0; i < now; ++i) {
      ASSERT_EQ(RowText(*list, i), model[i].text) << "step " << step << " row " << i;
      ASSERT_EQ(list->IsItemSelected(i), model[i].selected) << "step " << step << " row " << i;
      ASSERT_EQ(list->IsItemHidden(i), model[i].hidden) << "step " << step << " row " << i;
      selected += model[i].selected ? 1 : 0;
    }
    // The list's own count is compared with one made afresh from the model.
    ASSERT_EQ(list->GetSelectedCount(), selected) << "step " << step;
    // The model does not follow anchor and caret; they are only required to be -1 or an existing
    // row.
    for (const int32_t mark : {list->GetAnchorRow(), list->GetCaretRow()}) {
      ASSERT_TRUE(mark == -1 || (mark >= 0 && mark < now)) << "step " << step << ": " << mark;
    }
    ASSERT_LE(list->GetItemControlCount(), 11) << "step " << step;
    // Every item control shows the row the mapping gives it.
    for (int32_t k = 0; k < list->GetItemControlCount(); ++k) {
      const int32_t row = list->GetRowOfItemControl(list->GetItemControl(k).Get());
      const std::string shown = ToUtf8(list->GetItemControl(k)->GetText());
      // An item control past the last row is given a row number of at least now and has to show an
      // empty text. This catches a control that kept the text of a row since removed or moved.
      ASSERT_EQ(shown, row < now ? model[row].text : "") << "step " << step << " control " << k;
    }
  }
}

}  // namespace
}  // namespace ZR::Testing
