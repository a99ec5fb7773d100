// The list box from fixtures/listBox: recycled item controls, selection and its notifications,
// index checks, rows from the string table, the fixed rows of a skin, keys (the bars' first),
// the pointer, removal, sorting, searching, hidden rows, scrolling, and a randomised run
// against a small model of the rows.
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

constexpr uint32_t kVkReturn = 0x0D;
constexpr uint32_t kVkUp = 0x26;
constexpr uint32_t kVkDown = 0x28;

using ListBoxTest = ListsTest;

TEST_F(ListBoxTest, TheFixturePassesTheDescriptorLint) {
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
  EXPECT_EQ(list->GetClientExtent().y, 20000);
  EXPECT_TRUE(list->IsScrollBarShown(1));
  // Scrolling maps other rows onto the same controls.
  ASSERT_EQ(list->EnsureVisible(500), S_OK);
  EXPECT_LE(list->GetItemControlCount(), 11);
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
  list->SetSelection(7, -1, true);
  log->mNames.clear();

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
  EXPECT_EQ(list->DeselectItem(9), 1);
  EXPECT_TRUE(list->GetItemData(5).IsNull());
  EXPECT_FALSE(list->IsItemSelected(-1));
  EXPECT_EQ(list->GetSelectedCount(), 1);
}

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

TEST_F(ListBoxTest, SetItemCountFallsShortOnlyWithANegativeResult) {
  const RCPtr<LListBox> list = OpenList();
  EXPECT_EQ(list->SetItemCount(3), 3);
  EXPECT_EQ(list->SetItemCount(3), 3);
  EXPECT_EQ(list->SetItemCount(1), 1);
  EXPECT_EQ(list->GetItemCount(), 1);
  EXPECT_EQ(list->SetItemCount(0), 0);
  EXPECT_EQ(list->GetItemCount(), 0);
}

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
  EXPECT_EQ(list->GetItemControl(2).Get(), list->GetChild(L"item3").Get());
  Click(RowCentre(*list, 2));
  EXPECT_EQ(Selected(*list), (std::vector<int32_t>{2}));
}

TEST_F(ListBoxTest, AZeroHeightTemplateStopsTheFill) {
  const RCPtr<LControl> host = OpenRoot(L"zeroHost");
  const RCPtr<LListBox> list(dynamic_cast<LListBox *>(host->GetChild(L"list").Get()));
  ASSERT_FALSE(list.IsNull());
  EXPECT_EQ(list->GetRowHeight(), 14);  // nothing measured: the fallback
  EXPECT_EQ(list->FillVisibleArea(), E_FAIL);
  EXPECT_LE(list->GetItemControlCount(), 1);
  Fill(*list, 20);
  EXPECT_LE(list->GetItemControlCount(), 1);
}

// The sub-control descriptor of that name in a control's skin; null when there is none.
RCPtr<LControlDescriptor> SkinChild(const LControl &control, const wchar_t *name) {
  const RCPtr<LSkinDescriptor> &skin = control.GetDescriptor()->GetSkin();
  const ControlDescriptorList &children = skin->GetSubControls();
  for (int32_t i = 0; i < children.GetCount(); ++i) {
    const RCPtr<LControlDescriptor> &child = *children.GetConstPtrAt(static_cast<uint32_t>(i));
    if (child->GetControlName() == StringT<wchar_t, char>(name)) return child;
  }
  return nullptr;
}

TEST_F(ListBoxTest, ATemplateAddedAtRunTimeShowsTheRows) {
  const RCPtr<LListBox> list = OpenList(L"emptyList");
  ASSERT_FALSE(list.IsNull());
  const RCPtr<LControl> &scrolled = mHost->GetChild(L"list");
  const RCPtr<LControlDescriptor> templateItem = SkinChild(*scrolled, L"templateItem");
  ASSERT_FALSE(templateItem.IsNull());
  // Only a template may come without its control.
  EXPECT_EQ(list->AddChild(nullptr, SkinChild(*scrolled, L"vBar")), E_FAIL);
  EXPECT_EQ(list->AddChild(nullptr, templateItem), S_OK);
  EXPECT_EQ(list->GetRowHeight(), 20);
  EXPECT_TRUE(list->GetChild(L"templateItem").IsNull());
  Fill(*list, 20);
  EXPECT_EQ(list->GetItemControlCount(), 5);
  EXPECT_EQ(ToUtf8(list->GetItemControl(4)->GetText()), "row 4");
  EXPECT_EQ(list->GetItemControl(4)->GetRect().y, 80);
}

TEST_F(ListBoxTest, AReskinMakesNewItemControlsThatShowTheSameRows) {
  const RCPtr<LListBox> list = OpenList();
  Fill(*list, 40);
  list->SetSelection(12, -1, true);
  const int32_t children = list->GetChildCount();
  const RCPtr<LListBoxItem> old = list->GetItemControl(0);
  ASSERT_GE(list->ApplyDescriptor(list->GetDescriptor()), 0);
  Window().ProcessLayoutQueue(INT32_MAX);
  EXPECT_EQ(list->GetChildCount(), children);
  EXPECT_NE(list->GetItemControl(0).Get(), old.Get());
  EXPECT_EQ(list->GetItemControl(0)->GetParent().Get(), list.Get());
  EXPECT_LE(list->GetItemControlCount(), 11);
  EXPECT_EQ(list->GetRowHeight(), 20);
  EXPECT_EQ(list->GetItemCount(), 40);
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
  EXPECT_EQ(log->Count("list NID_SELECTION_CHANGE"), 4);
  PressKey(kVkReturn);
  EXPECT_EQ(log->Count("list NID_ITEM_ACTIVATED"), 1);
}

TEST_F(ListBoxTest, WhileTheVerticalBarShowsTheArrowsScrollInsteadOfSelecting) {
  const RCPtr<LListBox> list = OpenList();
  Fill(*list, 100);
  list->SetSelection(0, -1, true);
  list->SetFocus(true);
  ASSERT_TRUE(list->IsScrollBarShown(1));
  PressKey(kVkDown);
  PressKey(kVkDown);
  EXPECT_EQ(Selected(*list), (std::vector<int32_t>{0}));
  EXPECT_EQ(list->GetScrollOffset().y, 40);
  EXPECT_EQ(list->GetFirstShownRow(), 2);
  PressKey(kVkUp);
  EXPECT_EQ(list->GetFirstShownRow(), 1);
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
  LastNative().mButtons |= kButtonLeft;
  Window().OnMouseButton(kMouseActionDoubleClick, kButtonLeft, 0, row1, 0);
  Release(row1);
  EXPECT_EQ(log->mNames, (std::vector<std::string>{"list NID_SELECTION_CHANGE",
                                                   "list NID_SELECTION_CHANGE",
                                                   "list NID_ITEM_DOUBLE_CLICKED"}));
  log->mNames.clear();
  Press(RowCentre(*list, 4), kButtonRight);
  Release(RowCentre(*list, 4), kButtonRight);
  ASSERT_EQ(log->mNames, (std::vector<std::string>{"list NID_ITEM_RIGHT_CLICK"}));
  const auto *row = dynamic_cast<const LHolder<int> *>(log->mPayloads.back().Get());
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(*row->GetValuePtr(), 4);
  EXPECT_EQ(Selected(*list), (std::vector<int32_t>{1}));
}

TEST_F(ListBoxTest, ShiftAndCtrlClicksExtendAndToggleAMultipleSelection) {
  const RCPtr<LListBox> list = OpenList();
  Fill(*list, 8);
  list->SetMultipleSelection(true);
  Click(RowCentre(*list, 2));
  const auto clickWith = [&](int32_t row, uint32_t modifiers) {
    const PointT<int32_t> point = RowCentre(*list, row);
    LastNative().mButtons |= kButtonLeft;
    Window().OnMouseButton(kMouseActionPress, kButtonLeft, modifiers, point, 0);
    LastNative().mButtons &= ~kButtonLeft;
    Window().OnMouseButton(kMouseActionRelease, kButtonLeft, modifiers, point, 0);
  };
  clickWith(5, kPointerShift);
  EXPECT_EQ(Selected(*list), (std::vector<int32_t>{2, 3, 4, 5}));
  EXPECT_EQ(list->GetAnchorRow(), 2);
  EXPECT_EQ(list->GetCaretRow(), 5);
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
  list->SetItemValue(7, 0.0);
  EXPECT_EQ(list->RemoveItem(7), 7);
  EXPECT_EQ(list->GetCaretRow(), -1);
  EXPECT_EQ(list->GetAnchorRow(), -1);
  // Removing every row one by one, down to the only one, asks for no row that is not there.
  while (list->GetItemCount() > 0) EXPECT_GE(list->RemoveItem(0), 0);
  EXPECT_EQ(list->GetAnchorRow(), -1);
  EXPECT_EQ(list->GetCaretRow(), -1);
  EXPECT_EQ(list->GetSelectedCount(), 0);
  EXPECT_EQ(list->GetClientExtent().y, 0);
}

TEST_F(ListBoxTest, SortingMovesWholeRowsAndTheSelectionWithThem) {
  const RCPtr<LListBox> list = OpenList();
  SetTexts(*list, {L"b", L"A", L"c", L"a"});
  list->SetSelection(0, -1, true);  // "b"
  ASSERT_TRUE(list->Sort());
  EXPECT_EQ(RowText(*list, 2), "b");
  EXPECT_EQ(RowText(*list, 3), "c");
  const std::string first = RowText(*list, 0) + RowText(*list, 1);
  EXPECT_TRUE(first == "Aa" || first == "aA") << first;
  EXPECT_EQ(Selected(*list), (std::vector<int32_t>{2}));
  EXPECT_EQ(list->GetCaretRow(), 2);
  EXPECT_EQ(ToUtf8(list->GetItemControl(2)->GetText()), "b");
  EXPECT_EQ(list->GetItemControl(2)->GetValue(), 1.0);
}

TEST_F(ListBoxTest, FindStringGivesTheLastMatchAndSelectStringWrapsRound) {
  const RCPtr<LListBox> list = OpenList();
  SetTexts(*list, {L"Pad", L"fader", L"pad", L"Fader"});
  EXPECT_EQ(list->FindString(L"pad", false), 2);
  EXPECT_EQ(list->FindString(L"Pad", true), 0);
  EXPECT_EQ(list->FindString(L"knob", false), -1);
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
  EXPECT_EQ(list->SetItemHidden(3, true), 1);
  EXPECT_TRUE(Selected(*list).empty());  // a hidden row is deselected
  EXPECT_EQ(list->GetClientExtent().y, 28 * 20);
  EXPECT_EQ(ToUtf8(list->GetItemControl(2)->GetText()), "row 4");
  list->SetScrollOffset({0, 2 * 20});
  EXPECT_EQ(list->GetFirstShownRow(), 4);
  EXPECT_EQ(list->GetItemControlIndex(3), -1);
  EXPECT_EQ(list->GetRowOfItemControl(list->GetItemControl(1).Get()), 5);
}

TEST_F(ListBoxTest, ScrollingByOneRowMapsTheSecondRowOntoTheFirstItemControl) {
  const RCPtr<LListBox> list = OpenList();
  Fill(*list, 50);
  const int32_t controls = list->GetItemControlCount();
  list->GetVerticalBar()->SetValue(list->GetVerticalBar()->lineStep);
  EXPECT_EQ(list->GetScrollOffset().y, 20);
  EXPECT_EQ(ToUtf8(list->GetItemControl(0)->GetText()), "row 1");
  EXPECT_EQ(list->GetItemControlCount(), controls);
}

TEST_F(ListBoxTest, ADropDownListSelectsUnderThePointerSilentlyAndActivatesAtTheRelease) {
  const RCPtr<LListBox> list = OpenList();
  Fill(*list, 3);
  list->SetDropDownMode(true);
  // The list fits its rows, up to the height of its window.
  list->FitHeightToRows(list->GetTotalItemsHeight());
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
  EXPECT_EQ(Window().GetCaptureControl().Get(), list.Get());
  const PointT<int32_t> row2 = RowCentre(*list, 2);
  MoveTo(row2);
  EXPECT_EQ(Selected(*list), (std::vector<int32_t>{2}));
  Release(row2);
  EXPECT_EQ(log->mNames, (std::vector<std::string>{"list NID_ITEM_ACTIVATED"}));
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
  std::mt19937 random(20240917u);
  const auto pick = [&](int32_t count) {
    return static_cast<int32_t>(std::uniform_int_distribution<int32_t>(0, count - 1)(random));
  };
  int32_t made = 0;
  for (int32_t step = 0; step < 600; ++step) {
    const int32_t count = static_cast<int32_t>(model.size());
    const int32_t action = pick(7);
    if (action == 0 || count == 0) {
      const int32_t row = pick(count + 1);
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
      const bool hidden = pick(3) == 0;
      // Hiding a shown row deselects it; a row hidden already keeps its state.
      if (hidden && !model[row].hidden) model[row].selected = false;
      list->SetItemHidden(row, hidden);
      model[row].hidden = hidden;
    } else if (action == 5) {
      ASSERT_TRUE(list->Sort());
      // Equal texts may end in any order: the model takes the list's order of equal rows.
      std::vector<ModelRow> sorted;
      std::vector<bool> used(model.size(), false);
      for (int32_t i = 0; i < count; ++i) {
        const std::string text = RowText(*list, i);
        for (size_t j = 0; j < model.size(); ++j) {
          if (!used[j] && model[j].text == text && model[j].selected == list->IsItemSelected(i) &&
              model[j].hidden == list->IsItemHidden(i)) {
            used[j] = true;
            sorted.push_back(model[j]);
            break;
          }
        }
      }
      ASSERT_EQ(sorted.size(), model.size()) << "sorting lost or changed a row";
      for (size_t i = 1; i < sorted.size(); ++i) ASSERT_LE(sorted[i - 1].text, sorted[i].text);
      model = sorted;
    } else {
      const int32_t row = pick(count);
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
    ASSERT_EQ(list->GetSelectedCount(), selected) << "step " << step;
    for (const int32_t mark : {list->GetAnchorRow(), list->GetCaretRow()}) {
      ASSERT_TRUE(mark == -1 || (mark >= 0 && mark < now)) << "step " << step << ": " << mark;
    }
    ASSERT_LE(list->GetItemControlCount(), 11) << "step " << step;
    // Every item control shows the row the mapping gives it.
    for (int32_t k = 0; k < list->GetItemControlCount(); ++k) {
      const int32_t row = list->GetRowOfItemControl(list->GetItemControl(k).Get());
      const std::string shown = ToUtf8(list->GetItemControl(k)->GetText());
      ASSERT_EQ(shown, row < now ? model[row].text : "") << "step " << step << " control " << k;
    }
  }
}

}  // namespace
}  // namespace ZR::Testing
