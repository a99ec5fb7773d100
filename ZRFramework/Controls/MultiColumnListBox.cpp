/*
 * Makes one table out of list boxes standing side by side, one for each column. Row operations are
 * carried out on every column in turn, so the columns are meant to have equal row counts; the
 * first column speaks for the table in row count, caret, row height and vertical scrolling.
 * Initialize finds the columns and headers by name and registers the handlers that bring a
 * selection, highlight or scroll change in one column to the others and report to the table's
 * clients. Changes the table makes itself are silenced where their report would come straight
 * back. PostInitialize then fits sizes and scroll ranges; without columns the row methods fail or
 * return empty results.
 */
#include "ZRFramework/Controls/MultiColumnListBox.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "ZRFramework/ControlBase/ControlNotificationNames.h"
#include "ZRFramework/Notification/Notification.h"
#include "ZRFramework/ObjectBase/Exceptions.h"
#include "ZRFramework/ObjectBase/Holder.h"

namespace ZR {
namespace {

// Letters A to Z folded to lower case, then code unit by code unit: "_" sorts before "a" and
// before "Z" alike.
int CompareFolded(const StringT<wchar_t, char> &a, const StringT<wchar_t, char> &b) {
  // Only the 26 plain letters are folded, so accented capitals and small letters stay different
  // and sort behind "z". Digits are compared as characters: "10" comes before "9".
  const auto fold = [](wchar_t c) { return (c >= L'A' && c <= L'Z') ? c - L'A' + L'a' : c; };
  const int32_t lengthA = a.GetLength();
  const int32_t lengthB = b.GetLength();
  const wchar_t *textA = a.GetData();
  const wchar_t *textB = b.GetData();
  for (int32_t i = 0; i < lengthA && i < lengthB; ++i) {
    const auto ca = static_cast<uint32_t>(fold(textA[i]));
    const auto cb = static_cast<uint32_t>(fold(textB[i]));
    if (ca != cb) return ca < cb ? -1 : 1;
  }
  // When one text begins with the other, the shorter comes first: "Row" before "Row 2".
  return lengthA == lengthB ? 0 : (lengthA < lengthB ? -1 : 1);
}

constexpr char kPerformSortFunction[] = "ZR::LMultiColumnListBox::PerformSort";
constexpr int kRemoveHandlersLine = 879;
constexpr int kRegisterHandlersLine = 922;

}  // namespace

StringT<wchar_t, char> LMultiColumnListBox::SIndexToString(const int &value) {
  return StringT<wchar_t, char>::FromInt64(value, -1);
}

LMultiColumnListBox::LMultiColumnListBox(const RCPtr<LControl> &parent, const String &name)
    : LPanel(parent, name) {}

LMultiColumnListBox::~LMultiColumnListBox() = default;

// Once the columns and the handler table are gone, calls that still arrive take the paths for a
// table without columns; UpdateLayerRegion, for one, falls back to the panel's.
ZRRESULT LMultiColumnListBox::ReleaseInternalReferences() {
  mColumns.clear();
  mHeaders.clear();
  mTableHandlers = nullptr;
  return LPanel::ReleaseInternalReferences();
}

void LMultiColumnListBox::ReceiveNotification(const NotificationDistributorRCPtr &sender,
                                              const ConstNotificationRCPtr &notification) {
  // What the table's own handlers have dealt with does not reach the panel's handlers; before the
  // table is created everything goes to the panel.
  if (IsCreated() && DispatchAtLevel(mTableHandlers, sender, notification)) return;
  LPanel::ReceiveNotification(sender, notification);
}

ZRRESULT LMultiColumnListBox::UnregisterNotification(
    const NotificationDistributorRCPtr &distributor, NotificationID id) {
  // An entry can sit in the table's handlers or in the panel's, so both are asked to drop it.
  if (!mTableHandlers.IsNull()) mTableHandlers->RemoveHandler(distributor, id);
  return LPanel::UnregisterNotification(distributor, id);
}

RCPtr<LListBox> LMultiColumnListBox::GetColumn(int32_t column) const {
  return IsColumn(column) ? mColumns[static_cast<size_t>(column)] : RCPtr<LListBox>();
}

// The sender is matched by address alone, with the column viewed as its distributor base, so any
// distributor may be passed; one that is no column gives -1.
int32_t LMultiColumnListBox::FindColumn(const LNotificationDistributor *sender) const {
  for (int32_t c = GetColumnCount() - 1; c >= 0; --c) {
    if (static_cast<const LNotificationDistributor *>(mColumns[static_cast<size_t>(c)].Get()) ==
        sender) {
      return c;
    }
  }
  return -1;
}

// The caller owns the guard: the table's handler for this column and name stays off for as long as
// the optional holds it, so it must be declared in the scope that makes the change. It stays empty
// when there is no such handler.
void LMultiColumnListBox::Silence(
    std::optional<CAutoNotificationDisabler<LMultiColumnListBox>> &quiet, LListBox &column,
    const wchar_t *name) const {
  // A column being taken down has dropped its entries already: nothing to silence then.
  const NotificationID id = InternNotificationID(name);
  if (mTableHandlers.IsNull() || id == nullptr || !mTableHandlers->HasHandler(&column, id)) {
    return;
  }
  quiet.emplace(mTableHandlers, NotificationDistributorRCPtr(&column), name);
}

// ==== Lifecycle ====

ZRRESULT LMultiColumnListBox::Initialize() {
  const ZRRESULT result = LPanel::Initialize();
  if (result < 0) return result;
  mTableHandlers = new LNotificationHandler<LMultiColumnListBox>(this);
  mColumns.clear();
  mHeaders.clear();
  // Docks a child on axis 1, the vertical one, and leaves its other placement values as they were;
  // a child whose placement cannot be read is left alone.
  const auto dockY = [](LControl &control) {
    AnchoredPosition position;
    SizePlacement size;
    if (control.GetPositionPlacement(1, position, size) < 0) return;
    position.docked = true;
    control.SetPositionPlacement(1, position, size);
  };
  // The numbering starts at 1 and the first missing name, or a child that is no list box, ends the
  // table. With "listboxNoScroll1", "listboxNoScroll2" and "listboxNoScroll4" there are two
  // columns, with the indices 0 and 1.
  for (int32_t d = 1;; ++d) {
    RCPtr<LListBox> column(dynamic_cast<LListBox *>(
        GetChild(StringT<wchar_t, char>::Format(L"listboxNoScroll%d", d)).Get()));
    if (column.IsNull()) break;
    mColumns.push_back(column);
    const NotificationDistributorRCPtr sender(column.Get());
    mTableHandlers->AddHandler(&LMultiColumnListBox::OnColumnHoverConditionChange, sender,
                               kNidItemHoverConditionChange);
    mTableHandlers->AddHandler(&LMultiColumnListBox::OnColumnSelectionChange, sender,
                               kNidSelectionChange);
    for (const wchar_t *name :
         {kNidItemActivated, kNidItemDoubleClicked, kNidItemRightClick, kNidItemEdited}) {
      mTableHandlers->AddHandler(&LMultiColumnListBox::OnColumnItemNotification, sender, name);
    }
    // The table takes its vertical offset and its height from the first column, so only that one
    // is listened to for these two changes.
    if (d == 1) {
      mTableHandlers->AddHandler(&LMultiColumnListBox::OnFirstColumnScrollOffsetChange, sender,
                                 kNidScrollOffsetChange);
      mTableHandlers->AddHandler(&LMultiColumnListBox::OnFirstColumnClientExtentChange, sender,
                                 kNidClientExtentChange);
    }
    dockY(*column);
  }
  // The headers are counted on their own, so there may be more or fewer of them than columns.
  for (int32_t d = 1;; ++d) {
    RCPtr<LButton> header(dynamic_cast<LButton *>(
        GetChild(StringT<wchar_t, char>::Format(L"buttonColumnHeader%d", d)).Get()));
    if (header.IsNull()) break;
    mHeaders.push_back(header);
    mTableHandlers->AddHandler(&LMultiColumnListBox::OnHeaderLeftClick,
                               NotificationDistributorRCPtr(header.Get()), kNidLeftClick);
    dockY(*header);
  }
  // Each column starts with ascending as its next direction, so the first click on a header sorts
  // from A to Z.
  mSortAscending.assign(mColumns.size(), true);
  mLastSortColumn = -1;
  SetAutoClientExtent(0, 0, 0);
  verticalItemScroll = 1;
  return result;
}

ZRRESULT LMultiColumnListBox::PostInitialize() {
  const ZRRESULT result = LPanel::PostInitialize();
  if (mColumns.empty()) return result;
  // Only the first column takes the focus for the table, unless other columns edit in place.
  bool anyEditable = false;
  // The loop stops before column 0, whose own focus setting stands unless another column can be
  // edited.
  for (int32_t c = GetColumnCount() - 1; c >= 1; --c) {
    LListBox &column = *mColumns[static_cast<size_t>(c)];
    column.SetNotFocusable(!column.IsEditable());
    anyEditable = anyEditable || column.IsEditable();
  }
  if (anyEditable) mColumns.front()->SetNotFocusable(false);
  // The row height has to be known before the scroll ranges are worked out, and the size limits
  // set before the extent is measured from the columns' rectangles.
  verticalItemHeight = mColumns.front()->GetRowHeight();
  UpdateScrollBarRanges();
  FitColumnSizes();
  UpdateClientExtent();
  return result;
}

// ==== Geometry and scrolling ====

RectT<double> LMultiColumnListBox::GetClientRect() const {
  if (mColumns.empty()) return LPanel::GetClientRect();
  const LListBox &first = *mColumns.front();
  const RectT<double> own = GetClientInsets(-1);
  const SizeT<double> bars = GetScrollBarSizes();
  return {first.GetRect().x, first.GetRect().y, std::max(own.width - bars.width, 0.0),
          first.GetClientInsets(-1).height};
}

// Carries the table's vertical offset into every column so that the rows stay level. Each column
// keeps its own horizontal offset: with a new offset of (40, 120), a column at (0, 80) goes to (0,
// 120).
void LMultiColumnListBox::UpdateLayerRegion(const PointT<double> &oldOffset,
                                            const PointT<double> &newOffset) {
  if (mColumns.empty() || mTableHandlers.IsNull()) {
    LPanel::UpdateLayerRegion(oldOffset, newOffset);
    return;
  }
  const RCPtr<LControl> self(this);
  // The first column's own report of the new offset would only bring it back here.
  std::optional<CAutoNotificationDisabler<LMultiColumnListBox>> quiet;
  Silence(quiet, *mColumns.front(), kNidScrollOffsetChange);
  // Scrolling a column sends notifications, and a receiver may make the table drop its columns;
  // the copy keeps the list and the controls valid until the loop ends.
  const std::vector<RCPtr<LListBox>> columns = mColumns;
  for (const RCPtr<LListBox> &column : columns) {
    column->SetScrollOffset({column->GetScrollOffset().x, newOffset.y});
  }
  LPanel::UpdateLayerRegion(oldOffset, newOffset);
}

void LMultiColumnListBox::InvalidateChildArea(const RCPtr<LControl> &child) {
  if (mColumns.empty() || child.IsNull()) return;
  // The table's width is the right edge of the last column, so only a change of that child can
  // alter it.
  if (child.Get() == static_cast<LControl *>(mColumns.back().Get())) UpdateClientExtent();
}

// Takes the width from the right edge of the last column and the height from the first column's
// rows: a last column at x 200 with width 100 gives 300. Returns 1 when nothing changed and 0
// after a change.
int32_t LMultiColumnListBox::UpdateClientExtent() {
  if (mColumns.empty()) return E_FAIL;
  const LListBox &last = *mColumns.back();
  const double width = last.GetRect().x + last.GetRect().width;
  const double height = mColumns.front()->GetClientExtent().y;
  constexpr double kTolerance = 10 * std::numeric_limits<double>::epsilon();
  const PointT<double> &extent = GetClientExtent();
  // Several paths lead here for one change, such as InsertItem and the first column's own extent
  // report; this early return keeps the clients from being told more than once about the same
  // extent.
  if (std::abs(extent.x - width) < kTolerance && std::abs(extent.y - height) < kTolerance) return 1;
  const RCPtr<LControl> self(this);
  SetClientExtent(width, height);
  UpdateScrollBars();
  Distribute(LNotification::Create(kNidClientExtentChange));
  return 0;
}

// Resets the size limits that the descriptor's layout leaves open, where an absolute offset of 0
// counts as open. Limits the layout does set are kept, and a column without a descriptor or layout
// is skipped.
void LMultiColumnListBox::FitColumnSizes() {
  for (int32_t c = GetColumnCount() - 1; c >= 0; --c) {
    LListBox &column = *mColumns[static_cast<size_t>(c)];
    const RCPtr<LControlDescriptor> &descriptor = column.GetDescriptor();
    if (descriptor.IsNull() || descriptor->GetLayout().IsNull()) continue;
    const LLayoutDescriptor &skin = *descriptor->GetLayout();
    LimitPlacement minimum;
    LimitPlacement maximum;
    if (skin.MaxSize(0).absoluteOffset == 0 &&
        column.GetSizeLimitPlacements(0, minimum, maximum) >= 0) {
      maximum.relativeOffset = 0;
      maximum.absoluteOffset = 0;
      column.SetSizeLimitPlacements(0, minimum, maximum);
    }
    const bool openMinimum = skin.MinSize(1).absoluteOffset == 0;
    const bool openMaximum = skin.MaxSize(1).absoluteOffset == 0;
    // Both limits are read and written together, so the one that is not open goes back unchanged.
    if ((openMinimum || openMaximum) && column.GetSizeLimitPlacements(1, minimum, maximum) >= 0) {
      if (openMinimum) {
        minimum.relativeOffset = 0;
        // An open minimum height becomes one row: 18 for rows of 18, and 1 when the row height is
        // still 0.
        minimum.absoluteOffset = std::max(column.GetRowHeight(), 1);
      }
      if (openMaximum) {
        maximum.relativeOffset = 0;
        maximum.absoluteOffset = 0;
      }
      column.SetSizeLimitPlacements(1, minimum, maximum);
    }
  }
}

// ==== Rows ====

bool LMultiColumnListBox::HasArrayForEveryColumn(const RCPtr<DataArray> &data) const {
  // One entry per column is required, no more and no fewer; a single entry may still be null,
  // since the callers read it with GetItemOrNull.
  return !data.IsNull() && data->GetCount() == GetColumnCount();
}

int32_t LMultiColumnListBox::GetItemCount() const {
  return mColumns.empty() ? 0 : mColumns.front()->GetItemCount();
}

int32_t LMultiColumnListBox::InsertItem(uint32_t row, const RCPtr<DataArray> &data) {
  if (mColumns.empty()) return E_FAIL;
  // A row equal to the count is allowed and appends: with five rows, 0 to 5 are valid.
  if (row > static_cast<uint32_t>(GetItemCount()) || !HasArrayForEveryColumn(data)) {
    return E_INVALIDARG;
  }
  const RCPtr<LControl> self(this);
  int32_t result = S_OK;
  // The first column comes last because GetItemCount reads it: the table's row count changes only
  // after all the other columns have taken the row.
  for (int32_t c = GetColumnCount() - 1; c >= 0 && result >= 0; --c) {
    result = mColumns[static_cast<size_t>(c)]->InsertItem(
        static_cast<int32_t>(row), data->GetItemOrNull(static_cast<uint32_t>(c)));
  }
  UpdateClientExtent();
  return result;
}

int32_t LMultiColumnListBox::RemoveItem(int32_t row) {
  if (mColumns.empty()) return E_FAIL;
  if (row < 0 || row >= GetItemCount()) return E_INVALIDARG;
  const RCPtr<LControl> self(this);
  int32_t result = S_OK;
  for (int32_t c = GetColumnCount() - 1; c >= 0 && result >= 0; --c) {
    result = mColumns[static_cast<size_t>(c)]->RemoveItem(row);
  }
  UpdateClientExtent();
  // On success the new row count is returned, not S_OK: removing one of five rows gives 4, and
  // removing the last one gives 0.
  return result < 0 ? result : GetItemCount();
}

int32_t LMultiColumnListBox::RemoveAllItems() {
  if (mColumns.empty()) return E_FAIL;
  const RCPtr<LControl> self(this);
  for (int32_t c = GetColumnCount() - 1; c >= 0; --c) {
    // Success is 1 here, unlike the other row methods, so callers should test for a negative
    // result.
    if (mColumns[static_cast<size_t>(c)]->RemoveAllItems() < 0) return E_FAIL;
  }
  return 1;
}

int32_t LMultiColumnListBox::SetItemCount(int32_t count) {
  if (mColumns.empty()) return E_FAIL;
  const RCPtr<LControl> self(this);
  int32_t result = S_OK;
  for (int32_t c = GetColumnCount() - 1; c >= 0 && result >= 0; --c) {
    result = mColumns[static_cast<size_t>(c)]->SetItemCount(count);
  }
  UpdateClientExtent();
  return result;
}

ConstRCPtr<LTaggableObject> LMultiColumnListBox::GetItemData(int32_t column, int32_t row) const {
  if (!IsColumn(column) || row < 0 || row >= GetItemCount()) return nullptr;
  return mColumns[static_cast<size_t>(column)]->GetItemData(row);
}

int32_t LMultiColumnListBox::SetItemData(int32_t row, const RCPtr<DataArray> &data) {
  if (mColumns.empty()) return E_FAIL;
  // Only existing rows are accepted; the row count stays as it is, so the extent is not measured
  // again.
  if (row < 0 || row >= GetItemCount() || !HasArrayForEveryColumn(data)) return E_INVALIDARG;
  const RCPtr<LControl> self(this);
  int32_t result = S_OK;
  for (int32_t c = GetColumnCount() - 1; c >= 0 && result >= 0; --c) {
    result = mColumns[static_cast<size_t>(c)]->SetItemData(
        row, data->GetItemOrNull(static_cast<uint32_t>(c)));
  }
  return result;
}

LMultiColumnListBox::String LMultiColumnListBox::GetItemText(int32_t column, int32_t row) const {
  const ConstRCPtr<LTaggableObject> data = GetItemData(column, row);
  // An invalid cell and a cell without data both give the empty text, which an ascending sort puts
  // at the top.
  return data.IsNull() ? String() : data->ToString();
}

int32_t LMultiColumnListBox::FindString(const String &text, int32_t column,
                                        bool caseSensitive) const {
  if (!IsColumn(column)) return -1;
  return mColumns[static_cast<size_t>(column)]->FindString(text, caseSensitive);
}

int32_t LMultiColumnListBox::GetSelectedIndex() const {
  if (mColumns.empty()) return -1;
  // This is the first column's caret row, not a search for a selected row. A caret beyond the last
  // row is reported as -1.
  const int32_t caret = mColumns.front()->GetCaretRow();
  return caret < GetItemCount() ? caret : -1;
}

Array<uint32_t> LMultiColumnListBox::GetSelectedIndices() const {
  if (mColumns.empty()) return {};
  return mColumns.front()->GetSelectedRows();
}

// The columns are not silenced here, so a column that reports its change passes through
// OnColumnSelectionChange and the table's clients hear of it.
int32_t LMultiColumnListBox::SetSelection(int32_t row, int32_t anchorRow, bool exclusive) {
  if (mColumns.empty()) return E_FAIL;
  const RCPtr<LControl> self(this);
  int32_t result = S_OK;
  for (int32_t c = GetColumnCount() - 1; c >= 0 && result >= 0; --c) {
    result = mColumns[static_cast<size_t>(c)]->SetSelection(row, anchorRow, exclusive);
  }
  return result;
}

int32_t LMultiColumnListBox::SetItemAlternate(int32_t row, bool alternate) {
  if (mColumns.empty()) return E_FAIL;
  if (row < 0 || row >= GetItemCount()) return E_INVALIDARG;
  const RCPtr<LControl> self(this);
  for (int32_t c = GetColumnCount() - 1; c >= 0; --c) {
    mColumns[static_cast<size_t>(c)]->SetItemAlternate(row, alternate);
  }
  return S_OK;
}

int32_t LMultiColumnListBox::SetColumnHeaderText(int32_t column, const String &text) {
  // Checked against the headers, since their number can differ from that of the columns.
  if (column < 0 || column >= GetHeaderCount()) return E_INVALIDARG;
  mHeaders[static_cast<size_t>(column)]->SetText(text);
  return S_OK;
}

// ==== Sorting ====

bool LMultiColumnListBox::GetNextSortAscending(int32_t column) const {
  return IsColumn(column) && mSortAscending[static_cast<size_t>(column)];
}

int32_t LMultiColumnListBox::Sort(int32_t column, bool ascending) {
  if (!IsColumn(column)) return E_INVALIDARG;
  // PerformSort reads this direction and then turns it round, so after Sort(2, true) a click on
  // the header of column 2 sorts descending.
  mSortAscending[static_cast<size_t>(column)] = ascending;
  return PerformSort(column);
}

// Reorders the rows of all columns by the text of one. Data, alternate marks and selection are
// recorded by old row, the texts are sorted, and everything is written back at the new places. The
// direction comes from mSortAscending. The selection handlers are off meanwhile, so the table
// sends no selection change although selected rows may have new indices; row numbers kept from
// before no longer hold.
int32_t LMultiColumnListBox::PerformSort(int32_t column) {
  if (!IsColumn(column)) return E_INVALIDARG;
  const RCPtr<LControl> self(this);
  const int32_t count = GetItemCount();
  const std::vector<RCPtr<LListBox>> columns = mColumns;
  const int32_t columnCount = static_cast<int32_t>(columns.size());
  LListBox &key = *columns[static_cast<size_t>(column)];

  struct Record {
    int32_t oldRow;
    String text;
  };
  std::vector<Record> records;
  records.reserve(static_cast<size_t>(count));
  std::vector<bool> alternate;
  alternate.reserve(static_cast<size_t>(count));
  for (int32_t r = 0; r < count; ++r) {
    // The texts are fetched once per row, so the comparisons need not convert the data again and
    // again.
    records.push_back({r, GetItemText(column, r)});
    alternate.push_back(columns.front()->IsItemAlternate(r));
  }
  std::vector<bool> wasSelected(static_cast<size_t>(count), false);
  // Must be read before the selections are cleared below. The key column stands for all, since the
  // handlers keep the columns' selections alike; indices beyond the row count are ignored.
  const Array<uint32_t> &selected = key.GetSelectedRows();
  for (int32_t i = 0; i < selected.GetCount(); ++i) {
    const uint32_t row = *selected.GetConstPtrAt(static_cast<uint32_t>(i));
    if (row < static_cast<uint32_t>(count)) wasSelected[row] = true;
  }

  // The rows' selections are rebuilt below: the table's synchronisation must not see them.
  const NotificationID selectionID = InternNotificationID(kNidSelectionChange);
  for (int32_t c = columnCount - 1; c >= 0; --c) {
    const NotificationDistributorRCPtr sender(columns[static_cast<size_t>(c)].Get());
    // Both the registration and the table's handler entry have to go. A failure raises an error
    // before any row has been moved.
    ZRRESULT removed = RemoveRegistration(sender, selectionID);
    if (!mTableHandlers->RemoveHandler(sender, kNidSelectionChange)) removed = E_FAIL;
    if (removed < 0) {
      ZR_RAISE_FAILED_RESULT_AT_LINE(removed, kPerformSortFunction, kRemoveHandlersLine);
    }
  }
  for (int32_t c = columnCount - 1; c >= 0; --c) columns[static_cast<size_t>(c)]->ClearSelection();

  const bool ascending = mSortAscending[static_cast<size_t>(column)];
  // Descending swaps the operands instead of negating the result: a negated test would call equal
  // texts smaller than each other, which the sort does not allow. Rows with equal text keep their
  // order both ways: "b", "A", "a" becomes "A", "a", "b" ascending and "b", "A", "a" descending.
  std::stable_sort(records.begin(), records.end(), [ascending](const Record &a, const Record &b) {
    return ascending ? CompareFolded(a.text, b.text) < 0 : CompareFolded(b.text, a.text) < 0;
  });
  mSortAscending[static_cast<size_t>(column)] = !ascending;

  for (int32_t c = columnCount - 1; c >= 0; --c) {
    LListBox &list = *columns[static_cast<size_t>(c)];
    // The rows are overwritten in place, so the column's data is copied first and held by
    // reference. With the old rows 1, 2, 0 in the new order, row 0 receives copy[1] and row 2
    // receives copy[0].
    std::vector<ConstRCPtr<LTaggableObject>> copy;
    copy.reserve(static_cast<size_t>(count));
    for (int32_t r = 0; r < count; ++r) copy.push_back(list.GetItemData(r));
    for (int32_t r = count - 1; r >= 0; --r) {
      list.SetItemData(r, copy[static_cast<size_t>(records[static_cast<size_t>(r)].oldRow)]);
    }
  }
  // Marks and selection follow the row's content, not its place: if old row 1 was selected and is
  // now row 0, row 0 is selected in every column. The selection is not exclusive, so rows selected
  // earlier in this loop stay selected.
  for (int32_t r = count - 1; r >= 0; --r) {
    const auto oldRow = static_cast<size_t>(records[static_cast<size_t>(r)].oldRow);
    for (int32_t c = columnCount - 1; c >= 0; --c) {
      columns[static_cast<size_t>(c)]->SetItemAlternate(r, alternate[oldRow]);
    }
    if (wasSelected[oldRow]) {
      for (int32_t c = columnCount - 1; c >= 0; --c) {
        columns[static_cast<size_t>(c)]->SetSelection(r, -1, false);
      }
    }
  }

  for (int32_t c = columnCount - 1; c >= 0; --c) {
    const NotificationDistributorRCPtr sender(columns[static_cast<size_t>(c)].Get());
    // As in Initialize, AddHandler alone sets up the connection again. Without this step,
    // selections would no longer be carried from one column to the others.
    const ZRRESULT added = mTableHandlers->AddHandler(
        &LMultiColumnListBox::OnColumnSelectionChange, sender, kNidSelectionChange);
    if (added < 0) {
      ZR_RAISE_FAILED_RESULT_AT_LINE(added, kPerformSortFunction, kRegisterHandlersLine);
    }
  }
  mLastSortColumn = column;
  return S_OK;
}

// ==== Handlers ====

NHRESULT LMultiColumnListBox::OnColumnItemNotification(const NotificationDistributorRCPtr &sender,
                                                       const ConstNotificationRCPtr &notification) {
  const RCPtr<LControl> self(this);
  int row = -1;
  const int32_t column = [&] {
    for (int32_t c = 0; c < GetColumnCount(); ++c) {
      if (static_cast<const LNotificationDistributor *>(mColumns[static_cast<size_t>(c)].Get()) ==
          sender.Get()) {
        return c;
      }
    }
    return -1;
  }();
  if (const auto *holder = dynamic_cast<const LHolder<int> *>(notification->GetPayload().Get())) {
    row = *holder->GetValuePtr();
  } else if (column >= 0) {
    // Activations and double clicks come without a row: they concern the column's caret row,
    // which the click or the key has just selected.
    row = mColumns[static_cast<size_t>(column)]->GetCaretRow();
  }
  const RCPtr<IndexPair> pair(new IndexPair(column, row));
  Distribute(LNotification::Create(notification->GetName().GetData(),
                                   ConstRCPtr<LRefCountedObject>(pair.Get())));
  return 1;
}

NHRESULT LMultiColumnListBox::OnColumnSelectionChange(const NotificationDistributorRCPtr &sender,
                                                      const ConstNotificationRCPtr &) {
  if (dynamic_cast<const LListBox *>(sender.Get()) == nullptr || mColumns.empty()) return 1;
  const RCPtr<LControl> self(this);
  // Selecting rows can call out to other code, so the loops run over a copy of the column list.
  const std::vector<RCPtr<LListBox>> columns = mColumns;
  const bool multi = columns.front()->IsMultipleSelection();
  const int32_t s = FindColumn(sender.Get());
  if (s >= 0) {
    LListBox &source = *columns[static_cast<size_t>(s)];
    for (int32_t r = source.GetItemCount() - 1; r >= 0; --r) {
      // The item's value serves as its selection state, with 0.5 as the threshold, for the source
      // and for the other columns alike.
      const bool selected = source.GetItemValue(r) >= 0.5;
      for (int32_t c = static_cast<int32_t>(columns.size()) - 1; c >= 0; --c) {
        if (c == s) continue;
        LListBox &other = *columns[static_cast<size_t>(c)];
        // Rows that agree already are left alone. The count is checked because rows are added and
        // removed column by column, so a report can arrive while the columns differ in length.
        if (r >= other.GetItemCount() || (other.GetItemValue(r) >= 0.5) == selected) continue;
        std::optional<CAutoNotificationDisabler<LMultiColumnListBox>> quiet;
        // Without the guard, the other column's report would enter this handler again for every
        // row changed. It lasts for this one row and is set up anew for the next.
        Silence(quiet, other, kNidSelectionChange);
        if (selected) {
          // With single selection the new row replaces the old one; with multiple selection it
          // joins the rows already selected.
          other.SetSelection(r, -1, !multi);
        } else {
          other.DeselectItem(r);
        }
      }
    }
  }
  // Sent after the columns have been brought into line, so a client that reads any of them sees
  // the same selection.
  Distribute(LNotification::Create(kNidSelectionChange));
  return 1;
}

NHRESULT LMultiColumnListBox::OnColumnHoverConditionChange(
    const NotificationDistributorRCPtr &sender, const ConstNotificationRCPtr &notification) {
  const auto *param = dynamic_cast<const LItemConditionsParam *>(notification->GetPayload().Get());
  const int32_t s = FindColumn(sender.Get());
  if (param == nullptr || s < 0) return 1;
  const RCPtr<LControl> self(this);
  const std::vector<RCPtr<LListBox>> columns = mColumns;
  // With the pointer entering row 3 of column 1, columns 0 and 2 get row 3 highlighted; their own
  // reports come back without the pointer and end at the test below.
  const bool gained = param->TurnedOn(kConditionHoverOrHighlighted);
  const bool lost = param->TurnedOff(kConditionHoverOrHighlighted);
  // A highlight this synchronisation gave is reported back without the pointer: nothing to do.
  if (gained && !param->IsPointerOver()) return 1;
  const int32_t row = param->GetRow();
  for (int32_t c = static_cast<int32_t>(columns.size()) - 1; c >= 0; --c) {
    if (c == s) continue;
    LListBox &other = *columns[static_cast<size_t>(c)];
    if (gained) {
      other.SetItemHighlighted(row, true);
    } else if (lost) {
      other.SetItemHighlighted(row, false);
    } else {
      // Neither gained nor lost: the source row changed its look in some other way, and the other
      // columns take over the same look for that row.
      other.SetItemLook(row, param->GetLookIndex());
    }
  }
  return 1;
}

NHRESULT LMultiColumnListBox::OnFirstColumnScrollOffsetChange(
    const NotificationDistributorRCPtr &, const ConstNotificationRCPtr &) {
  if (mColumns.empty()) return 1;
  const RCPtr<LControl> self(this);
  // The way back from a scroll that began in the first column: the table takes its offset, and
  // UpdateLayerRegion hands the vertical part to the remaining columns.
  SetScrollOffset(mColumns.front()->GetScrollOffset());
  return 1;
}

NHRESULT LMultiColumnListBox::OnFirstColumnClientExtentChange(
    const NotificationDistributorRCPtr &, const ConstNotificationRCPtr &) {
  if (mColumns.empty()) return 1;
  const RCPtr<LControl> self(this);
  // The row height can have changed together with the extent, and the scroll ranges depend on it,
  // so it is refreshed first.
  verticalItemHeight = mColumns.front()->GetRowHeight();
  UpdateScrollBarRanges();
  UpdateClientExtent();
  return 1;
}

NHRESULT LMultiColumnListBox::OnHeaderLeftClick(const NotificationDistributorRCPtr &sender,
                                                const ConstNotificationRCPtr &) {
  // A header without a column of the same number does nothing: with four headers and three
  // columns, a click on the fourth is ignored.
  const int32_t last = std::min(GetHeaderCount(), GetColumnCount()) - 1;
  for (int32_t i = last; i >= 0; --i) {
    if (static_cast<const LNotificationDistributor *>(mHeaders[static_cast<size_t>(i)].Get()) ==
        sender.Get()) {
      // Each column remembers its own next direction, so after clicks on the first, second and
      // first header again, the first column is sorted descending.
      PerformSort(i);
      break;
    }
  }
  return 1;
}

}  // namespace ZR
