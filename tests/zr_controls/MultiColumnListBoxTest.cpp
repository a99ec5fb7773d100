// The multi-column list box from fixtures/multiColumnListBox: "table" has three columns of
// 60 x 100 (rows of 20) under three header buttons, "editTable" edits its second column in
// place, "brokenTable" lacks its first column. Rows move, sort, select, hover and scroll in
// step across the columns; the columns' item notifications come out with (column, row).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ZRFramework/Controls/MultiColumnListBox.h"
#include "ZRFramework/Controls/Scrollbar.h"
#include "ZRFramework/ObjectBase/WrapperStringable.h"
#include "tests/zr_controls/ListsTestSupport.h"

namespace ZR::Testing {
namespace {

using DataArray = LMultiColumnListBox::DataArray;

// Drives a multi-column list box by mouse, keys and direct calls, and checks that its columns,
// which are list boxes of their own, stay in step row by row. A test opens a table with OpenTable,
// fills it through Cells or AddRows, acts on it, and reads texts back with Column and selected
// rows with SelectedIn. AddRows writes the insertion number into columns 0 and 1, so after a sort
// these cells tell where a row came from. Mouse positions come from CellCentre and ClickHeader,
// which need the cell or header to exist in the open window. A derived fixture swaps in columns
// that can refuse to erase rows, to test a removal that fails part of the way.
class MultiColumnListBoxTest : public ControlsTest {
 protected:
  void SetUp() override {
    ControlsTest::SetUp();
    LoadFixture("multiColumnListBox");
  }

  // Opens the host window on each call and replaces mHost. The result is null if the window did
  // not open, or if the child is absent or not a multi-column list box, so callers assert on it
  // before use.
  RCPtr<LMultiColumnListBox> OpenTable(const wchar_t *name = L"table") {
    const RCPtr<LControl> host = OpenRoot(L"tableHost");
    if (host.IsNull()) return nullptr;
    mHost = host;
    RCPtr<LMultiColumnListBox> table(
        dynamic_cast<LMultiColumnListBox *>(host->GetChild(name).Get()));
    EXPECT_FALSE(table.IsNull()) << "no table " << ToUtf8(String(name));
    return table;
  }

  // One data object per text; "<null>" leaves the cell without one.
  static RCPtr<DataArray> Cells(const std::vector<std::wstring> &texts) {
    RCPtr<DataArray> cells(new DataArray());
    for (const std::wstring &text : texts) {
      if (text == L"<null>") {
        // The null entry still takes its place in the array. The number of cells goes on matching
        // the number of columns, and the texts after it stay in their own columns.
        cells->AddItem(RCPtr<LTaggableObject>());
      } else {
        cells->AddItem(RCPtr<LTaggableObject>(
            LStringableString::Create(StringT<wchar_t, char>(text.c_str())).Get()));
      }
    }
    return cells;
  }
  // Appends rows of three cells: "<first> <row>", "<row>" and the given text of column 2.
  static void AddRows(LMultiColumnListBox &table, const std::vector<std::wstring> &third) {
    for (const std::wstring &text : third) {
      // The current count is both the insertion index and the label, so rows are appended and
      // numbering goes on from what is there: with two rows present the next one reads "r2", "2".
      // A failed ASSERT here leaves only this helper, not the calling test.
      const int32_t row = table.GetItemCount();
      ASSERT_GE(table.InsertItem(static_cast<uint32_t>(row),
                                 Cells({L"r" + std::to_wstring(row), std::to_wstring(row), text})),
                0);
    }
  }
  // Reads the texts through the table rather than the column's list box, top to bottom. A cell
  // without data gives "" and so still counts as a row in the result.
  static std::vector<std::string> Column(const LMultiColumnListBox &table, int32_t column) {
    std::vector<std::string> texts;
    for (int32_t r = 0; r < table.GetItemCount(); ++r) {
      texts.push_back(ToUtf8(table.GetItemText(column, r)));
    }
    return texts;
  }
  // Asks one column's list box, not the table, so that a column that has fallen out of step with
  // its neighbours shows up.
  static std::vector<int32_t> SelectedIn(LListBox &column) {
    std::vector<int32_t> rows;
    const Array<uint32_t> &selected = column.GetSelectedRows();
    for (int32_t i = 0; i < selected.GetCount(); ++i) {
      rows.push_back(static_cast<int32_t>(*selected.GetConstPtrAt(static_cast<uint32_t>(i))));
    }
    return rows;
  }
  static PointT<int32_t> CellCentre(const LMultiColumnListBox &table, int32_t column,
                                    int32_t row) {
    const RCPtr<LListBox> list = table.GetColumn(column);
    // A row is not the index of its control: the list maps the row to a control index first. A row
    // without a control gives a failure and the point (-1, -1), so the test reports it instead of
    // dereferencing null.
    const RCPtr<LListBoxItem> item = list->GetItemControl(list->GetItemControlIndex(row));
    if (item.IsNull()) {
      ADD_FAILURE() << "cell (" << column << ", " << row << ") is not shown";
      return {-1, -1};
    }
    return CentreOf(*item);
  }
  // Header indexes count from 0 but the child names count from 1, so header 2 is
  // "buttonColumnHeader3".
  void ClickHeader(const LMultiColumnListBox &table, int32_t header) {
    Click(CentreOf(*table.GetChild(StringT<wchar_t, char>::Format(L"buttonColumnHeader%d",
                                                                  header + 1))));
  }

  RCPtr<LControl> mHost;
};

TEST_F(MultiColumnListBoxTest, TheFixturePassesTheDescriptorLint) {
  // Each finding becomes a failure of its own, so one run lists them all; the test passes only
  // with no findings.
  for (const DescriptorLint::Finding &finding : LintControlsFixture("multiColumnListBox")) {
    ADD_FAILURE() << finding.rule << " " << finding.pointer << ": " << finding.message;
  }
}

TEST_F(MultiColumnListBoxTest, TheSkinsChildrenBecomeColumnsAndHeaders) {
  const RCPtr<LMultiColumnListBox> table = OpenTable();
  ASSERT_FALSE(table.IsNull());
  EXPECT_EQ(table->GetColumnCount(), 3);
  EXPECT_EQ(table->GetHeaderCount(), 3);
  // -1 stands for "not sorted yet", while every column already has ascending as its first
  // direction.
  EXPECT_EQ(table->GetLastSortColumn(), -1);
  for (int32_t c = 0; c < 3; ++c) EXPECT_TRUE(table->GetNextSortAscending(c)) << c;
  // Only the first column takes the focus for a table that edits nothing.
  EXPECT_FALSE(table->GetColumn(0)->IsNotFocusable(false));
  EXPECT_TRUE(table->GetColumn(1)->IsNotFocusable(false));
  EXPECT_TRUE(table->GetColumn(2)->IsNotFocusable(false));
  // Index 2 is the last of three headers and reaches the child whose name ends in 3. Index 3 is
  // the first one refused.
  EXPECT_EQ(table->SetColumnHeaderText(2, L"Name"), S_OK);
  EXPECT_EQ(ToUtf8(table->GetChild(L"buttonColumnHeader3")->GetText()), "Name");
  EXPECT_EQ(table->SetColumnHeaderText(3, L"None"), E_INVALIDARG);

  // This table has no header buttons. Its second column is edited in place and so must take the
  // focus too, unlike the later columns of the plain table.
  const RCPtr<LMultiColumnListBox> edit = OpenTable(L"editTable");
  ASSERT_FALSE(edit.IsNull());
  EXPECT_EQ(edit->GetColumnCount(), 2);
  EXPECT_EQ(edit->GetHeaderCount(), 0);
  EXPECT_FALSE(edit->GetColumn(0)->IsNotFocusable(false));
  EXPECT_FALSE(edit->GetColumn(1)->IsNotFocusable(false));
}

TEST_F(MultiColumnListBoxTest, RowsAreInsertedRemovedAndCountedInEveryColumn) {
  const RCPtr<LMultiColumnListBox> table = OpenTable();
  ASSERT_FALSE(table.IsNull());
  AddRows(*table, {L"a", L"b"});
  // A row equal to the count appends; inside, the row goes before the old one.
  EXPECT_GE(table->InsertItem(2, Cells({L"x", L"y", L"z"})), 0);
  // The cell without data must not shorten column 1: it reads as "", its data is null, and the
  // column still counts four rows like the others.
  EXPECT_GE(table->InsertItem(0, Cells({L"first", L"<null>", L"f"})), 0);
  EXPECT_EQ(Column(*table, 0), (std::vector<std::string>{"first", "r0", "r1", "x"}));
  EXPECT_EQ(Column(*table, 1), (std::vector<std::string>{"", "0", "1", "y"}));
  EXPECT_TRUE(table->GetItemData(1, 0).IsNull());
  for (int32_t c = 0; c < 3; ++c) EXPECT_EQ(table->GetColumn(c)->GetItemCount(), 4) << c;
  // Four rows of 20 make the height of 80; the extent follows the row count with no separate
  // update call.
  EXPECT_EQ(table->GetClientExtent().y, 80);

  struct Refused {
    const char *what;
    int32_t result;
  };
  // With four rows, an insertion accepts rows 0 to 4, while setting data and removing accept 0 to
  // 3. The calls run here, in this order, as the array is built; the loop below only compares
  // their results.
  const Refused refused[] = {
      {"two cells for three columns", table->InsertItem(1, Cells({L"p", L"q"}))},
      {"a row past the count", table->InsertItem(5, Cells({L"p", L"q", L"r"}))},
      {"no cells", table->InsertItem(0, nullptr)},
      {"data for a row past the end", table->SetItemData(4, Cells({L"p", L"q", L"r"}))},
      {"data of four cells", table->SetItemData(0, Cells({L"p", L"q", L"r", L"s"}))},
      {"removing row -1", table->RemoveItem(-1)},
      {"removing row 4", table->RemoveItem(4)},
  };
  for (const Refused &entry : refused) EXPECT_EQ(entry.result, E_INVALIDARG) << entry.what;
  // A refusal has to come before the first column is touched. If cells went in one column at a
  // time until the mismatch was noticed, the columns would end with different lengths.
  EXPECT_EQ(table->GetItemCount(), 4);
  EXPECT_EQ(Column(*table, 2), (std::vector<std::string>{"f", "a", "b", "z"}));

  EXPECT_GE(table->SetItemData(3, Cells({L"X", L"Y", L"Z"})), 0);
  EXPECT_EQ(ToUtf8(table->GetItemText(2, 3)), "Z");
  // The search looks at column 0, which now holds "first", "r0", "r1", "X". The last argument asks
  // for matching case, so "R1" is found only without it. A search from row 3 does not wrap round
  // to row 2.
  EXPECT_EQ(table->FindString(L"r1", 0, true), 2);
  EXPECT_EQ(table->FindString(L"R1", 0, true), -1);
  EXPECT_EQ(table->FindString(L"R1", 0, false), 2);
  EXPECT_EQ(table->FindString(L"r1", 3, false), -1);
  // Reading outside the table, here column 3 and then row 4, gives an empty text and null data
  // rather than an error code.
  EXPECT_EQ(ToUtf8(table->GetItemText(3, 0)), "");
  EXPECT_TRUE(table->GetItemData(0, 4).IsNull());

  // The result is the number of rows left, 4 - 1 = 3, not a status code.
  EXPECT_EQ(table->RemoveItem(0), 3);
  EXPECT_EQ(Column(*table, 1), (std::vector<std::string>{"0", "1", "Y"}));
  // Growing from three rows to five adds rows to all columns alike, and the height becomes 5 x 20
  // = 100.
  EXPECT_EQ(table->SetItemCount(5), 5);
  for (int32_t c = 0; c < 3; ++c) EXPECT_EQ(table->GetColumn(c)->GetItemCount(), 5) << c;
  EXPECT_EQ(table->GetClientExtent().y, 100);
  EXPECT_EQ(table->RemoveAllItems(), 1);
  for (int32_t c = 0; c < 3; ++c) EXPECT_EQ(table->GetColumn(c)->GetItemCount(), 0) << c;
  EXPECT_EQ(table->GetClientExtent().y, 0);
}

TEST_F(MultiColumnListBoxTest, ATableWithoutItsFirstColumnDoesNothing) {
  const RCPtr<LMultiColumnListBox> table = OpenTable(L"brokenTable");
  ASSERT_FALSE(table.IsNull());
  // Without the first column the table takes no columns at all, even though a later list box
  // exists as a child. That list box is fetched by name to show that the table leaves it alone.
  EXPECT_EQ(table->GetColumnCount(), 0);
  const RCPtr<LListBox> orphan(
      dynamic_cast<LListBox *>(table->GetChild(L"listboxNoScroll2").Get()));
  ASSERT_FALSE(orphan.IsNull());
  struct Call {
    const char *what;
    int32_t result;
    int32_t expected;
  };
  // The kind of call decides the answer: the count is 0, searches and the selected index give -1,
  // and changes give E_FAIL. The sorts give E_INVALIDARG instead, because column 0 is out of range
  // when there are no columns.
  const Call calls[] = {
      {"GetItemCount", table->GetItemCount(), 0},
      {"InsertItem", table->InsertItem(0, Cells({})), E_FAIL},
      {"RemoveItem", table->RemoveItem(0), E_FAIL},
      {"RemoveAllItems", table->RemoveAllItems(), E_FAIL},
      {"SetItemCount", table->SetItemCount(3), E_FAIL},
      {"SetItemData", table->SetItemData(0, Cells({})), E_FAIL},
      {"FindString", table->FindString(L"", 0, false), -1},
      {"GetSelectedIndex", table->GetSelectedIndex(), -1},
      {"SetSelection", table->SetSelection(0, -1, true), E_FAIL},
      {"SetItemAlternate", table->SetItemAlternate(0, true), E_FAIL},
      {"Sort", table->Sort(0, true), E_INVALIDARG},
      {"PerformSort", table->PerformSort(0), E_INVALIDARG},
      {"UpdateClientExtent", table->UpdateClientExtent(), E_FAIL},
  };
  for (const Call &call : calls) EXPECT_EQ(call.result, call.expected) << call.what;
  EXPECT_EQ(table->GetSelectedIndices().GetCount(), 0);
  EXPECT_TRUE(table->GetItemData(0, 0).IsNull());
  EXPECT_EQ(ToUtf8(table->GetItemText(0, 0)), "");
  EXPECT_EQ(table->GetLastSortColumn(), -1);
  EXPECT_EQ(orphan->GetItemCount(), 0);
  // Its header sorts nothing either.
  ClickHeader(*table, 0);
  EXPECT_EQ(table->GetLastSortColumn(), -1);
}

TEST_F(MultiColumnListBoxTest, AHeaderSortsAscendingThenDescendingAndEachColumnKeepsItsDirection) {
  const RCPtr<LMultiColumnListBox> table = OpenTable();
  ASSERT_FALSE(table.IsNull());
  // The texts are chosen to pin down the comparison. "_" is 0x5F, between the upper-case and
  // lower-case letters, so it sorts before "a" only if letters fold to lower case. "Z" would come
  // before "_" without folding, but as "z" it goes last.
  AddRows(*table, {L"b", L"Z", L"_", L"a", L"<null>"});
  ClickHeader(*table, 2);
  // Letters fold to lower case before the code units are compared; no data sorts as "".
  EXPECT_EQ(Column(*table, 2), (std::vector<std::string>{"", "_", "a", "b", "Z"}));
  // The other columns' cells moved with their rows.
  EXPECT_EQ(Column(*table, 1), (std::vector<std::string>{"4", "2", "3", "0", "1"}));
  // The cell without data was inserted as row 4 and now leads, so "r4" is on top and "Z", inserted
  // as row 1, is at the bottom.
  EXPECT_EQ(Column(*table, 0), (std::vector<std::string>{"r4", "r2", "r3", "r0", "r1"}));
  EXPECT_EQ(table->GetLastSortColumn(), 2);
  // This is the direction the next click will use, not the one just applied, so it is false after
  // an ascending sort.
  EXPECT_FALSE(table->GetNextSortAscending(2));

  ClickHeader(*table, 2);
  EXPECT_EQ(Column(*table, 2), (std::vector<std::string>{"Z", "b", "a", "_", ""}));
  EXPECT_TRUE(table->GetNextSortAscending(2));

  // Another column starts ascending.
  ClickHeader(*table, 1);
  EXPECT_EQ(Column(*table, 1), (std::vector<std::string>{"0", "1", "2", "3", "4"}));
  EXPECT_EQ(table->GetLastSortColumn(), 1);
  // Column 2 still has ascending as its next direction from its own second click; sorting by
  // column 1 did not reset it.
  EXPECT_TRUE(table->GetNextSortAscending(2));

  // A kept sort state restores the order; the next click on that header goes the other way.
  EXPECT_EQ(table->Sort(2, true), S_OK);
  EXPECT_FALSE(table->GetNextSortAscending(2));
  EXPECT_EQ(Column(*table, 2), (std::vector<std::string>{"", "_", "a", "b", "Z"}));
  ClickHeader(*table, 2);
  EXPECT_EQ(Column(*table, 2), (std::vector<std::string>{"Z", "b", "a", "_", ""}));
  // The pair to keep is the last sorted column and its next direction, here 2 and true after the
  // descending click. Its text gives only the first member, so the direction has to be read from
  // the pair itself.
  const RCPtr<LMultiColumnListBox::SortPair> state(new LMultiColumnListBox::SortPair(
      table->GetLastSortColumn(), table->GetNextSortAscending(table->GetLastSortColumn())));
  EXPECT_EQ(ToUtf8(state->ToString()), "2");
}

TEST_F(MultiColumnListBoxTest, SortingByAColumnOutsideTheTableIsRefusedAndChangesNothing) {
  const RCPtr<LMultiColumnListBox> table = OpenTable();
  ASSERT_FALSE(table.IsNull());
  AddRows(*table, {L"c", L"a", L"b"});
  // The selection is made before the refused sorts so that a sort that moved rows or dropped
  // selections would show up below.
  table->SetSelection(1, -1, true);
  // Both entry points check the column: Sort is given a direction, while PerformSort takes the
  // column's next one and turns it round. The values are one below, one past and far past the
  // valid range 0 to 2.
  for (const int32_t column : {-1, 3, 100}) {
    EXPECT_EQ(table->Sort(column, false), E_INVALIDARG) << column;
    EXPECT_EQ(table->PerformSort(column), E_INVALIDARG) << column;
  }
  EXPECT_EQ(Column(*table, 2), (std::vector<std::string>{"c", "a", "b"}));
  EXPECT_EQ(table->GetLastSortColumn(), -1);
  for (int32_t c = 0; c < 3; ++c) {
    EXPECT_TRUE(table->GetNextSortAscending(c));
    EXPECT_EQ(SelectedIn(*table->GetColumn(c)), (std::vector<int32_t>{1})) << c;
  }
  // Sorting an empty table still turns the direction round and records the column.
  EXPECT_EQ(table->RemoveAllItems(), 1);
  EXPECT_EQ(table->PerformSort(0), S_OK);
  EXPECT_FALSE(table->GetNextSortAscending(0));
  EXPECT_EQ(table->GetLastSortColumn(), 0);
}

TEST_F(MultiColumnListBoxTest, SelectionsAndAlternateFlagsMoveWithTheirRowsWhenSorted) {
  const RCPtr<LMultiColumnListBox> table = OpenTable();
  ASSERT_FALSE(table.IsNull());
  // Rows are mirrored across the columns, so multiple selection is turned on in all of them;
  // otherwise a single-selection column could not hold the same two rows.
  for (int32_t c = 0; c < 3; ++c) table->GetColumn(c)->SetMultipleSelection(true);
  AddRows(*table, {L"d", L"c", L"b", L"a"});
  EXPECT_EQ(table->SetItemAlternate(0, true), S_OK);
  // With false as the last argument the second call adds row 2 to row 0 instead of replacing it.
  table->SetSelection(0, -1, false);
  table->SetSelection(2, -1, false);
  // Listening starts after the selections are made, so the log holds only what the sort and the
  // later selection send.
  const RCPtr<LNotificationLog> log(new LNotificationLog());
  log->Listen(RCPtr<LControl>(table.Get()), kNidSelectionChange);

  EXPECT_EQ(table->Sort(2, true), S_OK);
  EXPECT_EQ(Column(*table, 2), (std::vector<std::string>{"a", "b", "c", "d"}));
  for (int32_t c = 0; c < 3; ++c) {
    const RCPtr<LListBox> column = table->GetColumn(c);
    // "d" (old row 0) and "b" (old row 2) are now rows 3 and 1.
    EXPECT_EQ(SelectedIn(*column), (std::vector<int32_t>{1, 3})) << c;
    // The alternate flag was set on "d" at row 0 and belongs to the row, not the position, so it
    // is now at row 3.
    EXPECT_TRUE(column->IsItemAlternate(3)) << c;
    EXPECT_FALSE(column->IsItemAlternate(0)) << c;
  }
  // The selected rows are still the same items, only in new places, so a sort reports no selection
  // change.
  EXPECT_TRUE(log->mNames.empty());
  // The selection synchronisation is back in place after the sort.
  table->GetColumn(1)->SetSelection(0, -1, true);
  for (int32_t c = 0; c < 3; ++c) {
    EXPECT_EQ(SelectedIn(*table->GetColumn(c)), (std::vector<int32_t>{0})) << c;
  }
  // One change made in column 1 reaches three columns, but the table reports it once, not once for
  // each column.
  EXPECT_EQ(log->mNames, (std::vector<std::string>{"table NID_SELECTION_CHANGE"}));
}

TEST_F(MultiColumnListBoxTest, AClickInOneColumnSelectsTheRowInEveryColumn) {
  const RCPtr<LMultiColumnListBox> table = OpenTable();
  ASSERT_FALSE(table.IsNull());
  AddRows(*table, {L"a", L"b", L"c", L"d", L"e"});
  // Row 1 is selected beforehand, so the click has to clear the old row in the other columns as
  // well as select the new one.
  table->SetSelection(1, -1, true);
  const RCPtr<LNotificationLog> log(new LNotificationLog());
  log->Listen(RCPtr<LControl>(table.Get()), kNidSelectionChange);

  Click(CellCentre(*table, 2, 3));
  for (int32_t c = 0; c < 3; ++c) {
    EXPECT_EQ(SelectedIn(*table->GetColumn(c)), (std::vector<int32_t>{3})) << c;
  }
  EXPECT_EQ(table->GetSelectedIndex(), 3);
  ASSERT_EQ(log->mNames, (std::vector<std::string>{"table NID_SELECTION_CHANGE"}));
  // The notification carries no payload; a listener asks the table for the selected rows.
  EXPECT_TRUE(log->mPayloads.back().IsNull());

  // A multiple selection adds and removes rows in every column.
  for (int32_t c = 0; c < 3; ++c) table->GetColumn(c)->SetMultipleSelection(true);
  // The two changes start in different columns: column 0 adds row 1, giving {1, 3}, then column 2
  // drops row 3, leaving {1}. Synchronisation must therefore work from any of them, for adding and
  // for removing.
  table->GetColumn(0)->SetSelection(1, -1, false);
  table->GetColumn(2)->DeselectItem(3);
  for (int32_t c = 0; c < 3; ++c) {
    EXPECT_EQ(SelectedIn(*table->GetColumn(c)), (std::vector<int32_t>{1})) << c;
  }
  const Array<uint32_t> indices = table->GetSelectedIndices();
  ASSERT_EQ(indices.GetCount(), 1);
  EXPECT_EQ(*indices.GetConstPtrAt(0), 1u);
}

TEST_F(MultiColumnListBoxTest, ItemNotificationsComeOutWithTheColumnAndTheRow) {
  const RCPtr<LMultiColumnListBox> table = OpenTable();
  ASSERT_FALSE(table.IsNull());
  AddRows(*table, {L"a", L"b", L"c", L"d", L"e"});
  const RCPtr<LNotificationLog> log(new LNotificationLog());
  for (const wchar_t *name : {kNidItemDoubleClicked, kNidItemRightClick, kNidItemActivated}) {
    log->Listen(RCPtr<LControl>(table.Get()), name);
  }
  // Turns the payload of the last notification into a plain pair. The log must not be empty, so
  // the checks on mNames come first. (-2, -2) is no cell and cannot match an expected value.
  const auto lastPair = [&]() -> std::pair<int, int> {
    const auto *pair =
        dynamic_cast<const LMultiColumnListBox::IndexPair *>(log->mPayloads.back().Get());
    if (pair == nullptr) {
      ADD_FAILURE() << "no index pair";
      return {-2, -2};
    }
    return {pair->first, pair->second};
  };

  const PointT<int32_t> cell = CellCentre(*table, 1, 4);
  Click(cell);
  // The double click goes straight to the window, so the fake native window is told by hand that
  // the left button is down. The release afterwards ends the press.
  LastNative().mButtons |= kButtonLeft;
  Window().OnMouseButton(kMouseActionDoubleClick, kButtonLeft, 0, cell, 0);
  Release(cell);
  // The plain click that precedes the double click sends none of the three notifications listened
  // for, so only one entry is present.
  ASSERT_EQ(log->mNames, (std::vector<std::string>{"table NID_ITEM_DOUBLE_CLICKED"}));
  EXPECT_EQ(lastPair(), std::make_pair(1, 4));
  // As text the pair gives only its first member, the column; the row 4 has to be read from the
  // pair.
  EXPECT_EQ(ToUtf8(log->mPayloads.back()->ToString()), "1");

  Press(CellCentre(*table, 2, 2), kButtonRight);
  Release(CellCentre(*table, 2, 2), kButtonRight);
  ASSERT_EQ(log->mNames.back(), "table NID_ITEM_RIGHT_CLICK");
  EXPECT_EQ(lastPair(), std::make_pair(2, 2));

  // Enter in the focused first column activates its caret row.
  table->GetColumn(0)->SetFocus(true);
  table->GetColumn(0)->SetSelection(3, -1, true);
  PressKey(0x0D);
  ASSERT_EQ(log->mNames.back(), "table NID_ITEM_ACTIVATED");
  EXPECT_EQ(lastPair(), std::make_pair(0, 3));
}

TEST_F(MultiColumnListBoxTest, HoveringACellHighlightsItsRowInTheOtherColumns) {
  const RCPtr<LMultiColumnListBox> table = OpenTable();
  ASSERT_FALSE(table.IsNull());
  AddRows(*table, {L"a", L"b", L"c"});
  // A row without a control on screen counts as not highlighted rather than as an error.
  const auto highlighted = [&](int32_t column, int32_t row) {
    const RCPtr<LListBox> list = table->GetColumn(column);
    const RCPtr<LListBoxItem> item = list->GetItemControl(list->GetItemControlIndex(row));
    return !item.IsNull() && (item->GetConditions() & kConditionHoverOrHighlighted) != 0;
  };
  MoveTo(CellCentre(*table, 1, 2));
  for (int32_t c = 0; c < 3; ++c) EXPECT_TRUE(highlighted(c, 2)) << c;
  EXPECT_FALSE(highlighted(0, 1));
  // Moving within the same column must clear the old row in all three columns, not just in the one
  // under the mouse.
  MoveTo(CellCentre(*table, 1, 0));
  for (int32_t c = 0; c < 3; ++c) {
    EXPECT_FALSE(highlighted(c, 2)) << c;
    EXPECT_TRUE(highlighted(c, 0)) << c;
  }
  // This point lies away from the rows, so leaving them clears the last highlight everywhere.
  MoveTo({390, 290});
  for (int32_t c = 0; c < 3; ++c) EXPECT_FALSE(highlighted(c, 0)) << c;
}

TEST_F(MultiColumnListBoxTest, AllColumnsShowTheSameRowsWhenTheFirstColumnScrolls) {
  const RCPtr<LMultiColumnListBox> table = OpenTable();
  ASSERT_FALSE(table.IsNull());
  AddRows(*table, std::vector<std::wstring>(30, L"x"));
  EXPECT_EQ(table->GetClientExtent().y, 600);
  // Five rows fit in the height of 100. Bringing row 9 into view scrolls no further than needed
  // and makes it the last one shown, so the first is 9 - 4 = 5 and the offset 5 x 20 = 100.
  ASSERT_EQ(table->GetColumn(0)->EnsureVisible(9), S_OK);
  EXPECT_EQ(table->GetColumn(0)->GetFirstShownRow(), 5);
  EXPECT_EQ(table->GetScrollOffset().y, 100);
  for (int32_t c = 1; c < 3; ++c) {
    EXPECT_EQ(table->GetColumn(c)->GetFirstShownRow(), 5) << c;
    EXPECT_EQ(table->GetColumn(c)->GetScrollOffset().y, 100) << c;
  }
  ASSERT_TRUE(table->IsScrollBarShown(1));
  // The table's bar follows: 5 of the 25 rows it can scroll by.
  EXPECT_DOUBLE_EQ(table->GetVerticalBar()->GetValue(), 0.2);
  // The table's own scrolling moves every column.
  table->SetScrollOffset({0, 40});
  for (int32_t c = 0; c < 3; ++c) EXPECT_EQ(table->GetColumn(c)->GetFirstShownRow(), 2) << c;
  // The columns stay in the visible area.
  EXPECT_EQ(table->GetColumn(0)->GetRootPosition().y, table->GetRootPosition().y + 20);
}

// The keys of the focused first column move the selected row of the whole table, and every
// column scrolls to show it (5 rows in view: a page is 4 rows).
TEST_F(MultiColumnListBoxTest, KeysInTheFirstColumnMoveTheRowOfEveryColumnIntoView) {
  // A row below the view ends up as the last one shown, so the first is the row minus 4: 6 gives
  // 2, 8 gives 4, 29 gives 25. One Page Down reaches row 4, which is already in view, so nothing
  // scrolls. Page Up from row 29 lands on 25, the top row in view, and again nothing scrolls.
  const struct {
    const char *name;
    std::vector<uint32_t> keys;
    int32_t row;
    int32_t firstShown;
  } cases[] = {
      {"Down 6 times", std::vector<uint32_t>(6, 0x28), 6, 2},
      {"Page Down", {0x22}, 4, 0},
      {"Page Down twice", {0x22, 0x22}, 8, 4},
      {"End", {0x23}, 29, 25},
      {"End, Page Up", {0x23, 0x21}, 25, 25},
      {"End, Home", {0x23, 0x24}, 0, 0},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    // The table is opened afresh for each case, so the keys start from row 0 and an unscrolled
    // view.
    const RCPtr<LMultiColumnListBox> table = OpenTable();
    ASSERT_FALSE(table.IsNull());
    AddRows(*table, std::vector<std::wstring>(30, L"x"));
    table->SetSelection(0, -1, true);
    table->GetColumn(0)->SetFocus(true);
    for (const uint32_t key : c.keys) PressKey(key);
    for (int32_t column = 0; column < 3; ++column) {
      // The braces make a list with the single element c.row; parentheses would make c.row zeros.
      EXPECT_EQ(SelectedIn(*table->GetColumn(column)), std::vector<int32_t>{c.row}) << column;
      EXPECT_EQ(table->GetColumn(column)->GetFirstShownRow(), c.firstShown) << column;
    }
    EXPECT_TRUE(IsRowFullyShown(*table->GetColumn(0), c.row));
  }
}

// A column whose rows can be made to refuse being erased.
class CRefusingColumn : public LListBox {
 public:
  using LListBox::LListBox;
  // While refuse is set the rows stay as they are and the caller gets E_FAIL; otherwise this is
  // the ordinary erase.
  int32_t EraseRow(int32_t row) override { return refuse ? E_FAIL : LListBox::EraseRow(row); }
  bool refuse = false;

 protected:
  // Protected, so a test cannot create one on the stack or delete it, and reaches it only through
  // the table's columns.
  ~CRefusingColumn() override = default;
};

// Derives from the ordinary fixture to reuse OpenTable and AddRows, and replaces only how the
// controls are set up.
class MultiColumnListBoxRefusingTest : public MultiColumnListBoxTest {
 protected:
  // The fixture's columns are made as refusing columns: the first registration of a class
  // name stays.
  void SetUp() override {
    // Calls the base of the base on purpose: MultiColumnListBoxTest::SetUp would load the fixture
    // before the refusing class could be registered.
    ControlsTest::SetUp();
    LControlFactory::Create(mFactory, L"Tests");
    ASSERT_EQ(mFactory->RegisterControlClass(L"Framework.listboxNoScroll",
                                             &LControl::Create<CRefusingColumn>),
              S_OK);
    ASSERT_EQ(mFactory->LoadApplicationDescriptor(
                  FromUtf8(ControlsFixtureFolder("multiColumnListBox")), kStringTableEnglish),
              S_OK);
    // Must come after the registration above. In the other order the standard class would hold the
    // name and the test's cast to the refusing column would give null.
    ASSERT_EQ(RegisterStandardControlClasses(*mFactory), S_OK);
    mServices.mControlFactory = mFactory;
  }
};

TEST_F(MultiColumnListBoxRefusingTest, RemoveAllItemsReportsAColumnThatCannotBeEmptied) {
  const RCPtr<LMultiColumnListBox> table = OpenTable();
  ASSERT_FALSE(table.IsNull());
  AddRows(*table, {L"a", L"b"});
  auto *middle = dynamic_cast<CRefusingColumn *>(table->GetColumn(1).Get());
  ASSERT_NE(middle, nullptr);
  middle->refuse = true;
  // The refusal in the middle does not stop the work: column 2, which comes after it, is still
  // emptied, and E_FAIL reports that not all were. The columns have different lengths at this
  // point.
  EXPECT_EQ(table->RemoveAllItems(), E_FAIL);
  EXPECT_EQ(table->GetColumn(2)->GetItemCount(), 0);
  EXPECT_EQ(table->GetColumn(1)->GetItemCount(), 2);
  middle->refuse = false;
  // A second call recovers from the uneven state, where column 2 has no rows and the middle one
  // still has two, and brings all columns back to zero.
  EXPECT_EQ(table->RemoveAllItems(), 1);
  for (int32_t c = 0; c < 3; ++c) EXPECT_EQ(table->GetColumn(c)->GetItemCount(), 0) << c;
}

}  // namespace
}  // namespace ZR::Testing
