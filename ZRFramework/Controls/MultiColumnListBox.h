#pragma once
// A sortable table whose columns are ordinary list boxes: the skin's children
// "listboxNoScroll1", "listboxNoScroll2", ... are the columns and "buttonColumnHeader1", ... their
// optional header buttons. Row r of the table is row r of every column; the control inserts,
// removes and re-counts rows in all columns at once, copies a selection or a hover in one column
// to the others, scrolls every column by the same rows and sorts the whole table by the texts of
// a column when its header is clicked (ascending first, then alternating per column). The
// columns' item notifications come out of the control with the (column, row) pair.
//
// The table holds no rows of its own: data, values and flags live in the columns. A skin
// without its first column gives a table on which every operation does nothing.
//
// User-interface thread only.
#include <cstdint>
#include <optional>
#include <vector>

#include "ZRFramework/Controls/Button.h"
#include "ZRFramework/Controls/ListBox.h"
#include "ZRFramework/Controls/Panel.h"
#include "ZRFramework/ObjectBase/Pair.h"

namespace ZR {

class LMultiColumnListBox : public LPanel {
 public:
  static StringT<wchar_t, char> SIndexToString(const int &value);

  // (column, row): the payload of the passed-on item notifications; its text is the column.
  using IndexPair = LPair<int, int, &LMultiColumnListBox::SIndexToString, LTaggableObject>;
  // (column, ascending): a sort state kept by a user to restore the sort after a refill.
  using SortPair = LPair<int, bool, &LMultiColumnListBox::SIndexToString, LTaggableObject>;
  using DataArray = LRCPtrArray<LTaggableObject, 1, 0>;

  LMultiColumnListBox(const RCPtr<LControl> &parent, const String &name);

  void ReceiveNotification(const NotificationDistributorRCPtr &sender,
                           const ConstNotificationRCPtr &notification) override;
  ZRRESULT UnregisterNotification(const NotificationDistributorRCPtr &distributor,
                                  NotificationID id) override;
  ZRRESULT ReleaseInternalReferences() override;
  // Every column follows the table's vertical offset and keeps its own horizontal one.
  void UpdateLayerRegion(const PointT<double> &oldOffset, const PointT<double> &newOffset) override;
  // Only the last column's changes move the client extent.
  void InvalidateChildArea(const RCPtr<LControl> &child) override;
  // The rows' area: from the first column's position, as wide as the table less its vertical
  // bar, as high as the first column's client area.
  RectT<double> GetClientRect() const override;
  ZRRESULT Initialize() override;
  ZRRESULT PostInitialize() override;

  // ---- Rows (E_FAIL, -1 or empty without columns) ----

  int32_t GetItemCount() const;
  // One data object per column; a row equal to the count appends. E_INVALIDARG for a row past
  // the count or a wrong number of objects; else the last column's result.
  int32_t InsertItem(uint32_t row, const RCPtr<DataArray> &data);
  // The failing column's result, else the new count; E_INVALIDARG for an invalid row.
  int32_t RemoveItem(int32_t row);
  // 1 when every column emptied itself, E_FAIL when one failed.
  int32_t RemoveAllItems();
  int32_t SetItemCount(int32_t count);
  ConstRCPtr<LTaggableObject> GetItemData(int32_t column, int32_t row) const;
  int32_t SetItemData(int32_t row, const RCPtr<DataArray> &data);
  String GetItemText(int32_t column, int32_t row) const;
  // The last row of the column whose text equals the text; -1 when none or no such column.
  int32_t FindString(const String &text, int32_t column, bool caseSensitive) const;
  int32_t GetSelectedIndex() const;
  Array<uint32_t> GetSelectedIndices() const;
  int32_t SetSelection(int32_t row, int32_t anchorRow, bool exclusive);
  int32_t SetItemAlternate(int32_t row, bool alternate);
  int32_t SetColumnHeaderText(int32_t column, const String &text);

  // ---- Sorting ----

  // Sets the column's direction, then sorts by it. E_INVALIDARG for no such column.
  int32_t Sort(int32_t column, bool ascending);
  // Sorts by the column's texts in its direction (letters compared without case) and turns the
  // direction round; data, alternate flags and selections move with their rows. 0, or
  // E_INVALIDARG for no such column, which changes nothing.
  int32_t PerformSort(int32_t column);
  int32_t GetLastSortColumn() const { return mLastSortColumn; }
  bool GetNextSortAscending(int32_t column) const;

  // ---- Extent and sizes ----

  // 1 when the extent stayed, 0 when it changed (and was reported).
  int32_t UpdateClientExtent();
  // Columns whose skin leaves a height limit or the width limit open get a row high minimum and
  // open maximums.
  void FitColumnSizes();

  int32_t GetColumnCount() const { return static_cast<int32_t>(mColumns.size()); }
  RCPtr<LListBox> GetColumn(int32_t column) const;
  int32_t GetHeaderCount() const { return static_cast<int32_t>(mHeaders.size()); }

 protected:
  ~LMultiColumnListBox() override;

  NHRESULT OnColumnHoverConditionChange(const NotificationDistributorRCPtr &sender,
                                        const ConstNotificationRCPtr &notification);
  NHRESULT OnColumnSelectionChange(const NotificationDistributorRCPtr &sender,
                                   const ConstNotificationRCPtr &notification);
  NHRESULT OnColumnItemNotification(const NotificationDistributorRCPtr &sender,
                                    const ConstNotificationRCPtr &notification);
  NHRESULT OnFirstColumnScrollOffsetChange(const NotificationDistributorRCPtr &sender,
                                           const ConstNotificationRCPtr &notification);
  NHRESULT OnFirstColumnClientExtentChange(const NotificationDistributorRCPtr &sender,
                                           const ConstNotificationRCPtr &notification);
  NHRESULT OnHeaderLeftClick(const NotificationDistributorRCPtr &sender,
                             const ConstNotificationRCPtr &notification);

 private:
  // The column's index, searched from the last; -1 when the sender is none of them.
  int32_t FindColumn(const LNotificationDistributor *sender) const;
  bool IsColumn(int32_t column) const { return column >= 0 && column < GetColumnCount(); }
  bool HasArrayForEveryColumn(const RCPtr<DataArray> &data) const;
  // Silences the table's entry for the column's notification while quiet lives, when there is
  // such an entry.
  void Silence(std::optional<CAutoNotificationDisabler<LMultiColumnListBox>> &quiet,
               LListBox &column, const wchar_t *name) const;

  RCPtr<LNotificationHandler<LMultiColumnListBox>> mTableHandlers;
  std::vector<RCPtr<LListBox>> mColumns;
  std::vector<RCPtr<LButton>> mHeaders;
  std::vector<bool> mSortAscending;
  int32_t mLastSortColumn = -1;
};

}  // namespace ZR
