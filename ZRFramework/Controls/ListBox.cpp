// The list's rows, selection, pointer and keys, editing, searching, sorting and its rows from a
// string table. The item controls and scrolling are in ListBoxItemControls.cpp.
#include "ZRFramework/Controls/ListBox.h"

#include <algorithm>
#include <cwctype>
#include <optional>
#include <utility>

#include "ZRFramework/ControlBase/ControlNotificationNames.h"
#include "ZRFramework/ControlBase/RootWindow.h"
#include "ZRFramework/ControlBase/StringTable.h"
#include "ZRFramework/Controls/ComboBox.h"
#include "ZRFramework/Controls/ComboMenu.h"
#include "ZRFramework/Controls/Scrollbar.h"
#include "ZRFramework/Controls/StringTableNumber.h"
#include "ZRFramework/Controls/TextBox.h"
#include "ZRFramework/Notification/Notification.h"
#include "ZRFramework/ObjectBase/TaggableStringArray.h"
#include "ZRFramework/ObjectBase/WrapperStringable.h"
#include "ZRFramework/System/DebugOutput.h"

namespace ZR {

namespace {

using String = StringT<wchar_t, char>;

// CaretTargetForKey's answer for a key that does not move the caret.
constexpr int32_t kNotACaretKey = -2;

// Compares the whole code, modifiers included, so plain Up and Shift+Up are different keys and
// each has to be asked for.
bool IsKey(uint32_t code, uint32_t virtualKey, uint32_t modifiers = 0) {
  return code == KeyCode::FromVirtualKey(virtualKey, modifiers).code;
}

// The text of a row; empty without data.
String RowText(const LListBoxRow &row) {
  return row.data.IsNull() ? String() : row.data->ToString();
}

}  // namespace

LItemConditionsParam::LItemConditionsParam(const LConditionsParam &conditions, int32_t row,
                                           int32_t lookIndex, bool pointerOver)
    : mRow(row), mLookIndex(lookIndex), mPointerOver(pointerOver) {
  // The previous conditions travel along with the new ones, so a receiver can still tell what
  // turned on or off.
  Set(conditions.GetPreviousConditions(), conditions.GetConditions(), conditions.GetPoint());
}

LListBox::LListBox(const RCPtr<LControl> &parent, const String &name)
    : LScrollView(parent, name) {}

LListBox::~LListBox() { mListHandlers = nullptr; }

ZRRESULT LListBox::ReleaseInternalReferences() {
  mItemControls.clear();
  mRows.clear();
  mTemplateDescriptor = nullptr;
  return LScrollView::ReleaseInternalReferences();
}

// ==== Notifications ====

void LListBox::ReceiveNotification(const NotificationDistributorRCPtr &sender,
                                   const ConstNotificationRCPtr &notification) {
  // What the list's own handlers do not take goes on to the scroll view.
  if (IsCreated() && DispatchAtLevel(mListHandlers, sender, notification)) return;
  LScrollView::ReceiveNotification(sender, notification);
}

ZRRESULT LListBox::UnregisterNotification(const NotificationDistributorRCPtr &distributor,
                                          NotificationID id) {
  if (!mListHandlers.IsNull()) mListHandlers->RemoveHandler(distributor, id);
  return LScrollView::UnregisterNotification(distributor, id);
}

// ==== Row storage ====

int32_t LListBox::GetItemCount() const { return static_cast<int32_t>(mRows.size()); }

// No range check: callers test the row first. The reference must not be kept across InsertRow or
// EraseRow, which move the records.
LListBox::Item &LListBox::GetRow(int32_t row) { return mRows[static_cast<size_t>(row)]; }

int32_t LListBox::InsertRow(int32_t row) {
  mRows.insert(mRows.begin() + row, Item());
  return S_OK;
}

int32_t LListBox::EraseRow(int32_t row) {
  mRows.erase(mRows.begin() + row);
  return S_OK;
}

// Exchanges whole records, selection and hidden state included. Anchor, caret and item controls do
// not follow here; SortItems sees to them after its last exchange.
int32_t LListBox::SwapItems(int32_t a, int32_t b) {
  std::swap(mRows[static_cast<size_t>(a)], mRows[static_cast<size_t>(b)]);
  return S_OK;
}

// ==== Row operations ====

int32_t LListBox::InsertItem(int32_t row, const ConstRCPtr<LTaggableObject> &data) {
  // A row equal to the count is allowed and appends.
  if (row < 0 || row > GetItemCount()) return E_INVALIDARG;
  const RCPtr<LControl> self(this);
  // The record has to be in place before the item controls are filled and updated from it. The
  // rows below have moved down by one, so the update covers everything from this row on.
  InsertRow(row);
  GetRow(row).data = data;
  FillVisibleArea();
  UpdateItemControls(row);
  UpdateClientExtent();
  const int32_t width = MeasureRowWidth(row);
  // A new row can only widen the content, so measuring this one is enough.
  if (width > contentWidth) SetContentWidth(width);
  if (dropDownMode) FitHeightToRows(GetTotalItemsHeight());
  return row;
}

int32_t LListBox::SetItemCount(int32_t n) {
  // A negative count would never be reached by removing rows.
  if (n < 0) return E_INVALIDARG;
  if (n == GetItemCount()) return n;
  const RCPtr<LControl> self(this);
  // The earlier state is kept and put back, so a call made inside a suspended one leaves the
  // catching up to the outer caller; otherwise ResumeUpdates does it once for all the rows.
  const bool wasSuspended = suspendUpdates;
  suspendUpdates = true;
  bool failed = false;
  while (!failed && GetItemCount() < n) failed = InsertItem(GetItemCount(), nullptr) < 0;
  while (!failed && GetItemCount() > n) failed = RemoveItem(GetItemCount() - 1) < 0;
  suspendUpdates = wasSuspended;
  if (!suspendUpdates) ResumeUpdates();
  // A refused insertion or removal ends the loops early, and the count reached comes back negated:
  // stopping at 3 rows on the way to 5 gives -3.
  const int32_t reached = GetItemCount();
  if (reached == n) return n;
  // A shortfall is a failure even when no row could be made at all.
  return reached > 0 ? -reached : E_FAIL;
}

// Does once, after a suspended batch, what single row changes do each time: the extent, the widest
// row and, in drop-down mode, the list's height.
void LListBox::ResumeUpdates() {
  UpdateClientExtent();
  RecomputeContentWidth();
  if (dropDownMode) FitHeightToRows(GetTotalItemsHeight());
}

int32_t LListBox::SetItems(const StringArrayT<wchar_t, char> &strings) {
  return SetItemsFromArray(RCPtr<DataArray>(MakeTaggableStringArray(strings).Get()));
}

int32_t LListBox::SetItemsFromArray(const RCPtr<DataArray> &array) {
  if (array.IsNull()) return E_INVALIDARG;
  const RCPtr<LControl> self(this);
  // Brings the list to the array's length first, so that the loop below only fills rows that
  // exist. An empty array removes the rows and leaves the loop nothing to do.
  int32_t result = SetItemCount(array->GetCount());
  if (result < 0) return result;
  // Whether the list shows is asked once for the whole fill, and the earlier flag is put back
  // afterwards.
  const bool wasNotShownFill = mNotShownFill;
  mNotShownFill = !IsShown(true);
  for (int32_t i = array->GetCount() - 1; i >= 0 && result >= 0; --i) {
    result = SetItemData(i, ConstRCPtr<LTaggableObject>(array->GetConstPtrAt(static_cast<uint32_t>(i))->Get()));
  }
  mNotShownFill = wasNotShownFill;
  return result;
}

int32_t LListBox::SetItemData(int32_t row, const ConstRCPtr<LTaggableObject> &data) {
  // A row out of range is ignored and still reports S_OK, unlike in InsertItem and RemoveItem.
  if (row < 0 || row >= GetItemCount()) return S_OK;
  const RCPtr<LControl> self(this);
  // Has to be measured before the data is replaced: it tells whether this row was as wide as the
  // content.
  const int32_t oldWidth = MeasureRowWidth(row);
  GetRow(row).data = data;
  RefreshRow(row);
  if (dropDownMode) FitHeightToRows(GetTotalItemsHeight());
  // With a content width of 120, a row going from 120 to 80 may have been the only widest one, so
  // all rows are measured again. A row going from 90 to 130 just sets 130, and one going from 90
  // to 60 changes nothing.
  if (oldWidth == contentWidth && oldWidth > 0) {
    RecomputeContentWidth();
  } else {
    const int32_t width = MeasureRowWidth(row);
    if (width > contentWidth) SetContentWidth(width);
  }
  return S_OK;
}

ConstRCPtr<LTaggableObject> LListBox::GetItemData(int32_t row) const {
  if (row < 0 || row >= GetItemCount()) return nullptr;
  return RowAt(row).data;
}

// Replaces data, value, alternate and disabled look with a single refresh. The hidden flag, the
// anchor and the caret stay, and no selection notification is sent.
int32_t LListBox::SetItem(int32_t row, const ConstRCPtr<LTaggableObject> &data, double value,
                          bool alternate, bool disabledLook) {
  if (row < 0 || row >= GetItemCount()) return S_OK;
  Item &record = GetRow(row);
  // The selected count follows here as it does in SetItemValue.
  if (record.IsSelected() != (value >= 0.5)) selectedCount += value >= 0.5 ? 1 : -1;
  record.data = data;
  record.value = value;
  record.alternate = alternate;
  record.disabledLook = disabledLook;
  RefreshRow(row);
  if (dropDownMode) FitHeightToRows(GetTotalItemsHeight());
  return S_OK;
}

void LListBox::RefreshRow(int32_t row) {
  int32_t index = -1;
  UpdateItemControl(row, index);
}

bool LListBox::SetItemAlternate(int32_t row, bool alternate) {
  if (row < 0 || row >= GetItemCount()) return false;
  GetRow(row).alternate = alternate;
  RefreshRow(row);
  return true;
}

bool LListBox::SetItemDisabledLook(int32_t row, bool disabledLook) {
  if (row < 0 || row >= GetItemCount()) return false;
  GetRow(row).disabledLook = disabledLook;
  RefreshRow(row);
  return true;
}

// Any row number may be asked for, also -1 or the count: DeselectItem relies on this when it looks
// at the neighbours of the first and the last row.
bool LListBox::IsItemSelected(int32_t row) const {
  return row >= 0 && row < GetItemCount() && RowAt(row).IsSelected();
}

bool LListBox::IsItemAlternate(int32_t row) const {
  return row >= 0 && row < GetItemCount() && RowAt(row).alternate;
}

bool LListBox::IsItemHidden(int32_t row) const {
  return row >= 0 && row < GetItemCount() && RowAt(row).hidden;
}

double LListBox::GetItemValue(int32_t row) const {
  return row >= 0 && row < GetItemCount() ? RowAt(row).value : 0.0;
}

// The low-level step under SetSelection, DeselectItem and ClearSelection. It keeps selectedCount
// right but moves neither anchor nor caret and notifies nobody; that is left to those callers.
int32_t LListBox::SetItemValue(int32_t row, double value) {
  if (row < 0 || row >= GetItemCount()) return S_OK;
  Item &record = GetRow(row);
  // Has to come before the value is overwritten, since IsSelected looks at the old one. From 0 to
  // 1 the count goes up, from 1 to 0.7 it stays, from 1 to 0 it goes down.
  if (record.IsSelected() != (value >= 0.5)) selectedCount += value >= 0.5 ? 1 : -1;
  record.value = value;
  RefreshRow(row);
  return S_OK;
}

int32_t LListBox::SetItemHighlighted(int32_t row, bool highlighted) {
  // The highlight goes to the item control and not into the row's record, so a row that has no
  // control at the moment answers 1 and nothing is remembered for it.
  const RCPtr<LListBoxItem> item = GetItemControl(GetItemControlIndex(row));
  if (item.IsNull()) return 1;
  item->SetHighlighted(highlighted);
  return S_OK;
}

int32_t LListBox::SetItemLook(int32_t row, int32_t lookIndex) {
  // As with the highlight, only a row that has an item control can take the look; nothing is
  // stored in the record.
  const RCPtr<LListBoxItem> item = GetItemControl(GetItemControlIndex(row));
  if (item.IsNull() || lookIndex < 0 || lookIndex >= item->GetLookCount() ||
      item->GetLook(lookIndex).IsNull()) {
    return 1;
  }
  return item->SetLook(lookIndex);
}

int32_t LListBox::SetItemHidden(int32_t row, bool hidden) {
  if (row < 0 || row >= GetItemCount()) return E_INVALIDARG;
  if (GetRow(row).hidden == hidden) return 1;
  const RCPtr<LControl> self(this);
  GetRow(row).hidden = hidden;
  // A hidden row does not stay selected. Showing it again does not bring the selection back.
  if (hidden) DeselectItem(row);
  UpdateClientExtent();
  if (hidden && row == firstShownRow) {
    // The rows from here on move up into the place of the hidden one.
    firstShownRow = GetItemCount();
    EnsureVisible(row);
    // EnsureVisible may have scrolled, so the first shown row is looked up again from the offset
    // that now applies.
    SetFirstShownRow(FirstShownRowForOffset(GetScrollOffset().y));
  }
  // The item controls follow at once, so no control keeps showing a hidden row.
  UpdateItemControls(firstShownRow);
  return S_OK;
}

int32_t LListBox::RemoveItem(int32_t row) {
  if (row < 0 || row >= GetItemCount()) return E_INVALIDARG;
  const RCPtr<LControl> self(this);
  // Taken while the row still exists; compared with the content width further down.
  const int32_t width = MeasureRowWidth(row);
  // Deselecting before the erasure lets the count, the anchor and the caret settle under the old
  // numbering, and the selection notification goes out while the row can still be read.
  DeselectItem(row);
  EraseRow(row);
  // With anchor 4 and caret 6, removing row 2 shifts them to 3 and 5. Removing row 5 cuts the
  // range between them, so both are dropped. Removing row 8 leaves them alone.
  if (row < anchorRow && row < caretRow) {
    --anchorRow;
    --caretRow;
  } else if ((row >= anchorRow) != (row >= caretRow)) {
    anchorRow = -1;
    caretRow = -1;
  }
  // A caret left on the removed last row (one that was not selected) points past the end.
  const int32_t count = GetItemCount();
  if (anchorRow >= count) anchorRow = -1;
  if (caretRow >= count) caretRow = -1;
  if (firstShownRow > count) firstShownRow = count;
  FillVisibleArea();
  UpdateItemControls(row);
  UpdateClientExtent();
  // The content can shrink only if the removed row was as wide as the content itself.
  if (width == contentWidth) RecomputeContentWidth();
  if (dropDownMode) FitHeightToRows(GetTotalItemsHeight());
  // The view may have started at a row that is gone, so the row to show is limited to the last one
  // left.
  if (count > 0) EnsureVisible(firstShownRow >= count - 1 ? count - 1 : firstShownRow);
  SetFirstShownRow(FirstShownRowForOffset(GetScrollOffset().y));
  // The number of rows left, 0 for a list now empty. Failures are negative, which is how
  // SetItemCount tells them apart.
  return count;
}

int32_t LListBox::RemoveAllItems() {
  // An empty list answers 1 and sends no notification.
  if (GetItemCount() == 0) return 1;
  const RCPtr<LControl> self(this);
  // Scrolling to the top and clearing the selection both need the rows, so they come before the
  // erasure.
  EnsureVisible(0);
  ClearSelection();
  int32_t result = S_OK;
  // Goes straight to the storage: the anchor, caret, extent and width work that RemoveItem does
  // for each row is done once for the whole list.
  for (int32_t i = GetItemCount() - 1; i >= 0 && result >= 0; --i) result = EraseRow(i);
  selectedCount = 0;
  firstShownRow = 0;
  FillVisibleArea();
  UpdateItemControls(0);
  UpdateClientExtent();
  RecomputeContentWidth();
  if (dropDownMode) FitHeightToRows(GetTotalItemsHeight());
  return result < 0 ? E_FAIL : S_OK;
}

// Returns a reference to a scratch array that the next call refills, so a caller that needs the
// rows longer has to copy them. They are in ascending order, which DeselectItem relies on.
const Array<uint32_t> &LListBox::GetSelectedRows() {
  mScratch.RemoveAll();
  for (int32_t i = 0; i < GetItemCount(); ++i) {
    if (RowAt(i).IsSelected()) mScratch.AddItem(static_cast<uint32_t>(i));
  }
  return mScratch;
}

int32_t LListBox::FindString(const String &text, bool caseSensitive) const {
  // Searches from the end, so of several equal texts the highest row is found. Rows without data
  // are skipped and do not match an empty text.
  for (int32_t i = GetItemCount() - 1; i >= 0; --i) {
    const Item &row = RowAt(i);
    if (row.data.IsNull()) continue;
    if (row.data->ToString().Compare(text, caseSensitive) == 0) return i;
  }
  return -1;
}

int32_t LListBox::SelectString(const String &text, int32_t start, bool caseSensitive) {
  const int32_t count = GetItemCount();
  // The search begins after the start row, wraps round and looks at the start row last: with 5
  // rows and start 3 the order is 4, 0, 1, 2, 3. A start out of range becomes -1, which gives 0 to
  // 4.
  if (start >= count || start < -1) start = -1;
  for (int32_t step = 1; step <= count; ++step) {
    const int32_t i = (start + step) % count;
    const Item &row = RowAt(i);
    if (row.data.IsNull() || row.data->ToString().Compare(text, caseSensitive) != 0) continue;
    return SetSelection(i, -1, true);
  }
  return -1;
}

int32_t LListBox::LoadItemsFromStringTable(const RCPtr<LStringTable> &table) {
  if (table.IsNull()) return E_INVALIDARG;
  const RCPtr<LControl> self(this);
  // The old rows go even when the table turns out to hold no entries.
  RemoveAllItems();
  LStringTable::StringPairs pairs;
  table->GetStringsWithPrefix(L"ITEM.", pairs);
  std::vector<std::pair<int32_t, String>> texts;
  int32_t count = 0;
  for (int32_t i = 0; i < pairs.GetCount(); ++i) {
    const auto &pair = *pairs.GetConstPtrAt(static_cast<uint32_t>(i));
    // Skips the five characters of the "ITEM." prefix.
    const std::optional<int32_t> n = ParseStringTableNumber(pair.first.MidToEnd(5));
    if (!n.has_value()) {
      GetDebugOutput().GetWideStream()
          << L"LListBox::LoadItemsFromStringTable: \"" << pair.first.GetData()
          << L"\" is no row number from 0 to 65535, skipped" << std::endl;
      continue;
    }
    texts.emplace_back(*n, pair.second);
    // The highest number decides the count: entries 0 and 3 make four rows, of which 1 and 2 get
    // an empty text.
    count = std::max(count, *n + 1);
  }
  std::vector<String> rows(static_cast<size_t>(count));
  // Of two entries with the same number the later one wins.
  for (const auto &[n, text] : texts) rows[static_cast<size_t>(n)] = text;
  const bool wasSuspended = suspendUpdates;
  suspendUpdates = true;
  SetItemCount(count);
  // Runs to the count the list really reached, since SetItemCount may have stopped short.
  for (int32_t i = 0; i < GetItemCount(); ++i) {
    SetItemData(i, LStringableString::CreateTaggable(rows[static_cast<size_t>(i)]));
  }
  suspendUpdates = wasSuspended;
  if (!suspendUpdates) ResumeUpdates();
  return S_OK;
}

int32_t LListBox::SetDropDownMode(bool dropDown) {
  for (const RCPtr<LListBoxItem> &item : mItemControls) item->SetForwardDragStart(dropDown);
  dropDownMode = dropDown;
  return S_OK;
}

// ==== Selection ====

int32_t LListBox::SetSelection(int32_t first, int32_t last, bool exclusive) {
  const int32_t count = GetItemCount();
  // An empty list fails here for any row. A negative last row is valid and means the first row
  // alone.
  if (first < 0 || first >= count || last >= count) return E_INVALIDARG;
  const RCPtr<LControl> self(this);
  const int32_t end = last >= 0 ? last : first;
  // Nothing would change, so the row is only scrolled into view: no notification, and the anchor
  // and the caret stay where they are.
  if (end == first && IsItemSelected(first) && (!exclusive || selectedCount == 1)) {
    EnsureVisible(first);
    return first;
  }
  // The range may run upwards: from 7 to 3 the anchor is 7 and the caret 3, while low and high are
  // 3 and 7.
  anchorRow = first;
  caretRow = end;
  const int32_t low = std::min(first, end);
  const int32_t high = std::max(first, end);
  bool changed = false;
  // One pass sets the range and clears the rest. Rows already in the right state are not touched,
  // so a call that alters no row sends no notification.
  if (exclusive) {
    for (int32_t i = count - 1; i >= 0; --i) {
      const bool inside = i >= low && i <= high;
      if (!inside && IsItemSelected(i)) {
        SetItemValue(i, 0.0);
        changed = true;
      } else if (inside && !IsItemSelected(i)) {
        SetItemValue(i, 1.0);
        changed = true;
      }
    }
    EnsureVisible(caretRow);
    if (changed) NotifySelectionChanged();
    return first;
  }
  const int32_t step = end >= first ? 1 : -1;
  // Rows outside the range keep their state here. The caret itself is the loop variable and walks
  // from the first row towards the end; the loop stops on the end row without selecting it, so
  // that row follows separately.
  for (caretRow = first; caretRow != end; caretRow += step) {
    if (!IsItemSelected(caretRow)) {
      SetItemValue(caretRow, 1.0);
      changed = true;
    }
  }
  if (!IsItemSelected(end)) {
    SetItemValue(end, 1.0);
    changed = true;
  }
  EnsureVisible(caretRow);
  // One notification for the whole change, sent when rows, caret and scroll position are final.
  if (changed) NotifySelectionChanged();
  return first;
}

int32_t LListBox::DeselectItem(int32_t row) {
  // Answers 1 for a row that is not selected and also for one out of range.
  if (!IsItemSelected(row)) return 1;
  const RCPtr<LControl> self(this);
  SetItemValue(row, 0.0);
  // Remembers whether anchor and caret were on the same row, because then the anchor has to move
  // along with the caret.
  const bool equal = anchorRow == caretRow;
  if (selectedCount == 0) {
    anchorRow = -1;
    caretRow = -1;
  } else if (row != caretRow) {
    if (row == anchorRow) {
      // The caret is elsewhere, so the anchor alone moves, to the selected row below, else the one
      // above, else nowhere. With rows 3 to 5 selected and the anchor on 3, deselecting 3 puts it
      // on 4.
      anchorRow = IsItemSelected(row + 1) ? row + 1 : (IsItemSelected(row - 1) ? row - 1 : -1);
    }
  } else if (IsItemSelected(row + 1) || IsItemSelected(row - 1)) {
    // With rows 3 to 5 selected, anchor 3 and caret 5, deselecting 5 moves the caret to 4 and
    // leaves the anchor. Had both been on 5, both would now be on 4.
    caretRow = IsItemSelected(row + 1) ? row + 1 : row - 1;
    if (equal) anchorRow = caretRow;
  } else if (anchorRow >= 0 && anchorRow < GetItemCount() && anchorRow != row) {
    // No selected neighbour is left, so the caret falls back to the anchor.
    caretRow = anchorRow;
  } else {
    // The selected count is not 0 on this branch, so the array has a last element, and it is the
    // highest selected row.
    const Array<uint32_t> &selected = GetSelectedRows();
    const int32_t highest =
        static_cast<int32_t>(*selected.GetConstPtrAt(static_cast<uint32_t>(selected.GetCount() - 1)));
    anchorRow = highest;
    caretRow = highest;
  }
  NotifySelectionChanged();
  return S_OK;
}

int32_t LListBox::ClearSelection() {
  const RCPtr<LControl> self(this);
  bool changed = false;
  // Clears row by row but notifies once at the end, and only if some row was selected.
  for (int32_t i = GetItemCount() - 1; i >= 0; --i) {
    if (IsItemSelected(i)) {
      SetItemValue(i, 0.0);
      changed = true;
    }
  }
  anchorRow = -1;
  caretRow = -1;
  if (changed) NotifySelectionChanged();
  return S_OK;
}

void LListBox::NotifySelectionChanged() {
  const RCPtr<LControl> self(this);
  // The virtual hook runs in both modes; in drop-down mode it is the only report, and listeners
  // get no selection notification.
  OnSelectionChanged();
  if (!dropDownMode) Distribute(LNotification::Create(kNidSelectionChange));
}

int32_t LListBox::ActivateItem(int32_t row) {
  if (row < 0 || row >= GetItemCount() || !IsItemSelectable(row)) return 1;
  const RCPtr<LControl> self(this);
  // The hook can stop the activation by returning false: the list then stays as it is and nobody
  // is notified, yet the result is still S_OK.
  if (!OnItemActivated()) return S_OK;
  // The drop-down list is hidden before the notification goes out, so a receiver finds it already
  // closed.
  if (dropDownMode) SetVisible(false);
  if (!GetParent().IsNull()) Distribute(LNotification::Create(kNidItemActivated));
  return S_OK;
}

// ==== Pointer ====

RCPtr<LListBoxItem> LListBox::ItemOf(const NotificationDistributorRCPtr &sender) const {
  auto *item = dynamic_cast<LListBoxItem *>(sender.Get());
  if (item == nullptr) return nullptr;
  // Only the controls this list holds at the moment are accepted; another list's item, or one
  // already dropped, gives null.
  for (const RCPtr<LListBoxItem> &control : mItemControls) {
    if (control.Get() == item) return control;
  }
  return nullptr;
}

RCPtr<LMouseButtonParam> LListBox::ToListParam(const LControl &item,
                                               const LMouseButtonParam &param) const {
  const PointT<double> position = item.GetPosition();
  const PointT<double> &scroll = GetScrollOffset();
  const RectT<double> client = GetClientInsets(-1);
  // From item to list coordinates: y 5 in an item at y 200, with a scroll offset of 180 and a
  // client inset of 2, becomes 27. The sum is rounded once at the end, so fractions do not add up.
  const PointT<int32_t> point{
      static_cast<int32_t>(RoundHalfAway(param.GetX() + position.x - scroll.x + client.x)),
      static_cast<int32_t>(RoundHalfAway(param.GetY() + position.y - scroll.y + client.y))};
  return LMouseButtonParam::Create(param.GetButton(), point, param.GetModifiers(),
                                   param.IsDoubleClick(), param.GetHeldButtons(),
                                   param.GetPointerIndex());
}

NHRESULT LListBox::OnItemMouseDown(const NotificationDistributorRCPtr &sender,
                                   const ConstNotificationRCPtr &notification) {
  const RCPtr<LListBoxItem> item = ItemOf(sender);
  const auto *given = dynamic_cast<const LMouseButtonParam *>(notification->GetPayload().Get());
  // In drop-down mode a press chooses nothing here; the release in OnLeftButtonUp does.
  if (item.IsNull() || given == nullptr || dropDownMode) return NH_FORWARD_TO_BASE;
  const RCPtr<LControl> self(this);
  const RCPtr<LMouseButtonParam> param = ToListParam(*item, *given);
  if (param->GetButton() == kButtonLeft) {
    if (!multipleSelection) {
      OnItemClicked(item, param);
    } else {
      // Pressing a selected row waits for the release, so that the selection can be dragged.
      const int32_t row = GetRowOfItemControl(item.Get());
      if (!IsItemSelected(row)) {
        OnItemClicked(item, param);
        // Remembered for the release: the row is selected by then, and without this note
        // OnItemMouseUp would take the same press for a second click and could deselect the row
        // again.
        pressedRow = row;
      }
    }
  } else if (param->GetButton() == kButtonRight) {
    OnItemRightClicked(item, param);
  }
  return NH_FORWARD_TO_BASE;
}

NHRESULT LListBox::OnItemMouseUp(const NotificationDistributorRCPtr &sender,
                                 const ConstNotificationRCPtr &notification) {
  const RCPtr<LListBoxItem> item = ItemOf(sender);
  const auto *given = dynamic_cast<const LMouseButtonParam *>(notification->GetPayload().Get());
  if (item.IsNull() || given == nullptr) return NH_FORWARD_TO_BASE;
  if (given->GetButton() == kButtonLeft && !dropDownMode && multipleSelection) {
    const RCPtr<LControl> self(this);
    const int32_t row = GetRowOfItemControl(item.Get());
    // A release on a selected row counts as the click that the press put off, unless this very
    // press selected the row.
    if (IsItemSelected(row) && row != pressedRow) OnItemClicked(item, ToListParam(*item, *given));
    pressedRow = -1;
  }
  return NH_FORWARD_TO_BASE;
}

void LListBox::OnItemClicked(const RCPtr<LListBoxItem> &item,
                             const RCPtr<LMouseButtonParam> &param) {
  const int32_t row = GetRowOfItemControl(item.Get());
  if (row < 0 || row >= GetItemCount()) return;
  const uint32_t modifiers = param->GetModifiers();
  const bool shift = (modifiers & kPointerShift) != 0;
  const bool ctrl = (modifiers & kPointerCtrl) != 0;
  if (!multipleSelection) {
    SetSelection(row, row, true);
    // The list scrolled: the row is under the pointer in another item control now.
    const RCPtr<LListBoxItem> shown = GetItemControl(GetItemControlIndex(row));
    if (!shown.IsNull() && shown.Get() != item.Get()) {
      if (LRootWindow *window = GetRootWindowSlot().Get()) {
        // The row changed its control without the pointer moving, so the hover is handed over
        // here.
        window->SetHoverControl(RCPtr<LControl>(shown.Get()));
      }
    }
  } else if (extendedSelection == 1) {
    // Shift makes the range from the anchor the whole selection: anchor 2 and a click on 6 leave
    // exactly 2 to 6 selected. Without an anchor the clicked row is taken alone.
    if (shift && !ctrl) {
      caretRow = row;
      SetSelection(anchorRow >= 0 ? anchorRow : row, row, true);
    } else if (shift && ctrl) {
      // Both are set here because SetSelection returns early, leaving them alone, when the row is
      // already selected. The clicked row thus becomes the new anchor in either case.
      caretRow = row;
      anchorRow = row;
      SetSelection(row, row, false);
    } else if (ctrl) {
      if (IsItemSelected(row)) {
        DeselectItem(row);
      } else {
        SetSelection(row, row, false);
      }
    } else {
      SetSelection(row, row, true);
    }
  } else if (IsItemSelected(row)) {
    // Without the extended mode each click toggles its row, whatever modifiers are held.
    DeselectItem(row);
  } else {
    SetSelection(row, row, false);
  }
  // Sent after the click has changed the selection, so a receiver sees the final state.
  if (param->IsDoubleClick()) Distribute(LNotification::Create(kNidItemDoubleClicked));
}

void LListBox::OnItemRightClicked(const RCPtr<LListBoxItem> &item,
                                  const RCPtr<LMouseButtonParam> &param) {
  const int32_t row = GetRowOfItemControl(item.Get());
  // The second press of a double click is dropped, so it does not announce the row twice.
  if (row < 0 || row >= GetItemCount() || param->IsDoubleClick()) return;
  const RCPtr<LHolder<int>> holder = LHolder<int>::Create();
  *holder->GetValuePtr() = row;
  Distribute(LNotification::Create(kNidItemRightClick, ConstRCPtr<LRefCountedObject>(holder.Get())));
}

NHRESULT LListBox::OnItemHoverConditionChange(const NotificationDistributorRCPtr &sender,
                                              const ConstNotificationRCPtr &notification) {
  const RCPtr<LListBoxItem> item = ItemOf(sender);
  const auto *given = dynamic_cast<const LConditionsParam *>(notification->GetPayload().Get());
  if (item.IsNull() || given == nullptr || !IsEnabled(true)) return NH_FORWARD_TO_BASE;
  const RCPtr<LControl> self(this);
  const int32_t row = GetRowOfItemControl(item.Get());
  // In a drop-down list the selection follows the pointer: the row that becomes hovered or
  // highlighted is selected alone.
  if (dropDownMode && given->TurnedOn(kConditionHoverOrHighlighted) && row >= 0 &&
      row < GetItemCount()) {
    SetSelection(row, -1, true);
  }
  // A control whose row number lies past the last row reports -1.
  const RCPtr<LItemConditionsParam> param(new LItemConditionsParam(
      *given, row < GetItemCount() ? row : -1, item->GetActiveLookIndex(), item->IsHovered()));
  Distribute(LNotification::Create(kNidItemHoverConditionChange,
                                   ConstRCPtr<LRefCountedObject>(param.Get())));
  return NH_FORWARD_TO_BASE;
}

NHRESULT LListBox::OnItemLeftDragConditionChange(const NotificationDistributorRCPtr &sender,
                                                 const ConstNotificationRCPtr &notification) {
  const RCPtr<LListBoxItem> item = ItemOf(sender);
  const auto *given = dynamic_cast<const LConditionsParam *>(notification->GetPayload().Get());
  if (item.IsNull() || given == nullptr || !IsEnabled(true)) return NH_FORWARD_TO_BASE;
  const int32_t row = GetRowOfItemControl(item.Get());
  // Unlike the hover handler this one leaves the selection alone and only passes the change on
  // with the row added.
  const RCPtr<LItemConditionsParam> param(new LItemConditionsParam(
      *given, row < GetItemCount() ? row : -1, item->GetActiveLookIndex(), item->IsHovered()));
  Distribute(LNotification::Create(kNidItemLeftDragConditionChange,
                                   ConstRCPtr<LRefCountedObject>(param.Get())));
  return NH_FORWARD_TO_BASE;
}

NHRESULT LListBox::OnItemEdited(const NotificationDistributorRCPtr &sender,
                                const ConstNotificationRCPtr &notification) {
  const RCPtr<LListBoxItem> item = ItemOf(sender);
  if (item.IsNull()) return 1;
  const int32_t row = GetRowOfItem(item.Get());
  if (row < 0 || row >= GetItemCount()) return 1;
  const RCPtr<LControl> self(this);
  // The edit is made on a copy of the control's row, which is then given to the control and, by
  // SetItemData, to the list's own record, so that both hold the same data.
  LListBoxRow copy = item->GetRow();
  const auto *edited = dynamic_cast<const LTaggableObject *>(notification->GetPayload().Get());
  const auto *choices = dynamic_cast<const DataArray *>(copy.data.Get());
  if (item->IsEditorComboBox() && choices != nullptr) {
    // A row of choices keeps them: the chosen text becomes the choice list's own text, which is
    // the row's text.
    const_cast<DataArray *>(choices)->SetText(edited == nullptr ? String() : edited->ToString());
  } else {
    // A payload that is no taggable object leaves the row without data.
    copy.data = ConstRCPtr<LTaggableObject>(edited);
  }
  item->SetRow(copy, true);
  SetItemData(row, copy.data);
  RefreshRow(row);
  const RCPtr<LHolder<int>> holder = LHolder<int>::Create();
  *holder->GetValuePtr() = row;
  // Sent last, so that a receiver asking for the row's data gets the edited one.
  Distribute(LNotification::Create(kNidItemEdited, ConstRCPtr<LRefCountedObject>(holder.Get())));
  return 1;
}

void LListBox::OnMouseMoved(const RCPtr<LPointWithModifiersParam> &param) {
  // Only a drop-down list that holds the capture follows a drag; otherwise the item controls
  // report the pointer themselves.
  if (!dropDownMode || !HasCapture() || param.IsNull()) return;
  LRootWindow *window = GetRootWindowSlot().Get();
  if (window == nullptr || (window->GetMouseButtons() & kButtonLeft) == 0) return;
  const RCPtr<LControl> self(this);
  const int32_t row = HitTestRow(param->GetPoint());
  if (row >= 0) {
    // Over a row that cannot be selected the earlier selection stays; off the rows it is cleared.
    if (IsItemSelectable(row)) SetSelection(row, -1, true);
  } else {
    ClearSelection();
  }
}

void LListBox::OnLeftButtonUp(const RCPtr<LMouseButtonParam> &param) {
  if (!dropDownMode || param.IsNull()) return;
  const PointT<int32_t> point = param->GetPoint();
  const int32_t row = HitTestRow(point);
  const RCPtr<LControl> parent = GetParent();
  if (row >= 0 && !parent.IsNull()) {
    // The row released over is the one chosen, also when the keys moved the selection away from
    // it while the pointer rested there: the activation takes the selected row.
    if (row != caretRow && IsItemSelectable(row)) SetSelection(row, -1, true);
    // A row that cannot be selected is refused there, so releasing over it leaves the list open.
    ActivateItem(row);
    return;
  }
  // A release off the rows and off the control that opened the list dismisses it; one over
  // that control is left to it (a press there that opened the list ends there).
  const bool owned = dynamic_cast<LComboBox *>(parent.Get()) != nullptr ||
                     dynamic_cast<LComboMenu *>(parent.Get()) != nullptr;
  if (!owned) return;
  const PointT<double> position = GetPosition();
  const RectT<double> &area = parent->GetRect();
  // Into the parent's coordinates by adding the list's position: for a list at y 24 under a parent
  // 24 high, a release at y -10 lands at 14, inside the parent, and the list stays open.
  const double x = point.x + RoundHalfAway(position.x);
  const double y = point.y + RoundHalfAway(position.y);
  if (x >= 0 && x < area.width && y >= 0 && y < area.height) return;
  const RCPtr<LControl> self(this);
  SetVisible(false);
}

// ==== Keys ====

ZRRESULT LListBox::OnKeyDown(const RCPtr<LKeyParam> &key) {
  if (key.IsNull()) return 1;
  const RCPtr<LControl> self(this);
  const uint32_t code = key->GetKey().code;
  // The caret moves before the bars see the key: were the bars to scroll the list, the
  // highlighted row would leave the view while Enter still took it. Only a list without a row
  // to choose leaves these keys to its bars.
  const int32_t target = CaretTargetForKey(code);
  if (target != kNotACaretKey && ReachableRowFrom(0, 1) >= 0) {
    // Shift extends only in a multiple-selection list that has an anchor; otherwise Shift with an
    // arrow acts like the arrow alone.
    const bool extend = multipleSelection && anchorRow >= 0 &&
                        (IsKey(code, kVirtualKeyUp, kModifierShift) ||
                         IsKey(code, kVirtualKeyDown, kModifierShift));
    if (target >= 0) {
      // Extending adds rows and clears none: with anchor 4 and caret 6, Shift+Down selects 4 to 7
      // and keeps what was selected elsewhere. A plain key selects the target alone.
      SetSelection(extend ? anchorRow : target, extend ? target : -1, !extend);
    } else if (caretRow >= 0 && caretRow < GetItemCount()) {
      // At either end the key still shows the highlighted row.
      EnsureVisible(caretRow);
    }
    return S_OK;
  }
  if (SendSiblingKey(key) == S_OK) return S_OK;
  if (IsKey(code, kVirtualKeyReturn)) {
    // Enter counts as handled even without a caret, when there is nothing to activate.
    if (caretRow >= 0) ActivateItem(caretRow);
    return S_OK;
  }
  // The bars' keys are the list's even when no bar shows to take them.
  for (const uint32_t virtualKey : {kVirtualKeyUp, kVirtualKeyDown, kVirtualKeyLeft,
                                    kVirtualKeyRight, kVirtualKeyPageUp, kVirtualKeyPageDown,
                                    kVirtualKeyHome, kVirtualKeyEnd}) {
    if (IsKey(code, virtualKey)) return S_OK;
  }
  return 1;
}

bool LListBox::IsRowReachable(int32_t row) const {
  return !RowAt(row).hidden && IsItemSelectable(row);
}

int32_t LListBox::ReachableRowFrom(int32_t row, int32_t step) const {
  const int32_t count = GetItemCount();
  // The start row itself is a candidate. Clamping to -1 and the count lets callers pass a row
  // beyond either end: the loop then does not run and the answer is -1. With row 2 hidden,
  // starting at 2 with step 1 gives 3.
  for (row = std::clamp(row, -1, count); row >= 0 && row < count; row += step) {
    if (IsRowReachable(row)) return row;
  }
  return -1;
}

// Answers a row, or -1 for a caret key that has nowhere to go, or kNotACaretKey. OnKeyDown treats
// the last two differently: -1 is still a key the list takes.
int32_t LListBox::CaretTargetForKey(uint32_t code) const {
  const int32_t count = GetItemCount();
  const bool up = IsKey(code, kVirtualKeyUp) || IsKey(code, kVirtualKeyUp, kModifierShift);
  const bool down = IsKey(code, kVirtualKeyDown) || IsKey(code, kVirtualKeyDown, kModifierShift);
  const bool pageUp = IsKey(code, kVirtualKeyPageUp);
  const bool pageDown = IsKey(code, kVirtualKeyPageDown);
  // Without a caret nothing lies above it; below it, everything does.
  if ((up || pageUp) && caretRow < 0) return -1;
  if (up) return ReachableRowFrom(caretRow - 1, -1);
  // Without a caret this starts at row 0, as the caret is then -1.
  if (down) return ReachableRowFrom(caretRow + 1, 1);
  if (IsKey(code, kVirtualKeyHome)) return ReachableRowFrom(0, 1);
  if (IsKey(code, kVirtualKeyEnd)) return ReachableRowFrom(count - 1, -1);
  if (!pageUp && !pageDown) return kNotACaretKey;
  // A page is one row less than the rows in view, so that the row the caret leaves stays in
  // sight; the caret stops on the farthest reachable row within the page, or goes on to the
  // next one when the page has none. Without a caret, Page Down pages from the first row.
  const int32_t step = pageDown ? 1 : -1;
  const int32_t from = caretRow >= 0 ? caretRow : ReachableRowFrom(0, 1);
  if (from < 0) return -1;
  // At least 1, so that paging still moves when one row or none is fully in view.
  const int32_t page = std::max(CountFullyShownItemControls() - 1, 1);
  int32_t target = -1;
  int32_t passed = 0;
  // With 5 rows fully in view the page is 4: from caret 2, Page Down passes 3, 4, 5 and 6 and
  // stops on 6. Hidden rows are not counted; rows that cannot be selected are counted but not
  // chosen.
  for (int32_t row = from + step; row >= 0 && row < count; row += step) {
    if (RowAt(row).hidden) continue;
    if (passed >= page && target >= 0) break;
    ++passed;
    if (IsItemSelectable(row)) target = row;
  }
  // Without a caret and with no reachable row further on, the first reachable row is itself the
  // answer.
  return target >= 0 || caretRow >= 0 ? target : from;
}

// ==== Sorting ====

bool LListBox::Sort() { return SortItems(0, GetItemCount()) >= 0; }

int32_t LListBox::SortItems(int32_t first, int32_t count) {
  // Nothing to sort is no failure: Sort takes any result that is not negative as success.
  if (count == 0) return 1;
  // The sum is made in 64 bits, so a huge count cannot overflow and slip past the check.
  if (first < 0 || count < 0 || int64_t{first} + count > GetItemCount()) return E_INVALIDARG;
  const RCPtr<LControl> self(this);
  struct Entry {
    int32_t row;
    String text;
  };
  std::vector<Entry> entries;
  entries.reserve(static_cast<size_t>(count));
  // The texts are fetched once, before sorting, together with the row each came from.
  for (int32_t i = first; i < first + count; ++i) entries.push_back({i, RowText(RowAt(i))});
  // Case is ignored. Rows that compare equal may end up in either order, since std::sort is not
  // stable.
  std::sort(entries.begin(), entries.end(), [](const Entry &a, const Entry &b) {
    return a.text.Compare(b.text, false) < 0;
  });
  // position[r] is where the record that started at row r is now.
  std::vector<int32_t> position(static_cast<size_t>(count));
  // The inverse of the table above: which starting row's record now lies at a place. Both are
  // needed, because each exchange also moves the record it pushes out.
  std::vector<int32_t> occupant(static_cast<size_t>(count));
  for (int32_t k = 0; k < count; ++k) {
    position[static_cast<size_t>(k)] = k;
    occupant[static_cast<size_t>(k)] = k;
  }
  std::vector<std::pair<int32_t, int32_t>> exchanged;
  // Texts c, a, b give the wanted starting rows 1, 2, 0. Exchanging rows 0 and 1 makes a, c, b;
  // exchanging 1 and 2 makes a, b, c; the third place is then already right and is skipped.
  for (int32_t k = 0; k < count; ++k) {
    const int32_t wanted = entries[static_cast<size_t>(k)].row - first;
    const int32_t from = position[static_cast<size_t>(wanted)];
    if (from == k) continue;
    const int32_t result = SwapItems(first + k, first + from);
    if (result < 0) {
      // A list whose rows keep their order (a popup menu's) refuses the exchange: the rows
      // exchanged so far go back, so that a refused sort leaves rows, anchor and caret as they
      // were and the caller learns why.
      for (auto undo = exchanged.rbegin(); undo != exchanged.rend(); ++undo) {
        // An exchange is its own inverse, so repeating them in reverse order restores the old
        // arrangement.
        SwapItems(undo->first, undo->second);
      }
      return result;
    }
    exchanged.emplace_back(first + k, first + from);
    const int32_t displaced = occupant[static_cast<size_t>(k)];
    occupant[static_cast<size_t>(from)] = displaced;
    position[static_cast<size_t>(displaced)] = from;
    occupant[static_cast<size_t>(k)] = wanted;
    position[static_cast<size_t>(wanted)] = k;
  }
  // Anchor and caret follow their rows.
  const auto follow = [&](int32_t &row) {
    if (row >= first && row < first + count) {
      // In the example above a caret on c, row 0, goes to row 2. A value of -1 lies outside the
      // range and stays.
      row = first + position[static_cast<size_t>(row - first)];
    }
  };
  follow(anchorRow);
  follow(caretRow);
  // The exchanges moved records only, so the item controls are brought up to date once, at the
  // end.
  UpdateItemControls(firstShownRow);
  if (caretRow >= 0) EnsureVisible(caretRow);
  return S_OK;
}

// ==== Looks ====

void LListBox::OnConditionsChanged(const RCPtr<LConditionsParam> &param) {
  LScrollView::OnConditionsChanged(param);
  // Hover and other conditions do not touch the list's look.
  if (!param->Changed(kConditionEnabled | kConditionHasFocus)) return;
  // Disabled wins over focus: look 1 when disabled, 2 with the focus, 0 otherwise.
  int32_t look = !IsEnabled(true) ? 1 : (HasFocus() ? 2 : 0);
  // A list with fewer looks falls back to look 0: with two looks, getting the focus shows the
  // plain one.
  if (look >= GetLookCount()) look = 0;
  if (GetLookCount() > 0) SetLook(look);
}

}  // namespace ZR
