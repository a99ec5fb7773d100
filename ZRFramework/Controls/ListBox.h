#pragma once
// The framework's list: a scroll view holding an ordered sequence of rows (a data object, a
// value and a few flags each) shown through a small set of row controls (LListBoxItem) made
// from the child "templateItem" and recycled while the list scrolls, so that thousands of rows
// need only as many controls as fit on screen (plus one). Without a template the list shows
// the fixed rows "item1", "item2", ... of its skin.
//
// Rows are selected by value (0.5 or more); the list keeps a range anchor and a caret for the
// keyboard and Shift clicks, activates rows with Enter (or a release in a drop-down list),
// stores in-place edits of its items, searches and sorts its rows and loads them from the
// "ITEM.<n>" entries of its string table. Clients learn of all that through notifications sent
// at once on the caller's thread.
//
// Derived lists enlarge the row record by overriding the five row-storage operations
// (GetItemCount, GetRow, InsertRow, EraseRow, SwapItems); every other operation reaches the
// rows only through them.
//
// The code is spread over ListBox.cpp (rows, selection, pointer, keys, sorting) and
// ListBoxItemControls.cpp (the item controls, the mapping of rows onto them, scrolling and
// sizing). User-interface thread only.
#include <cstdint>
#include <vector>

#include "ZRFramework/ControlBase/ControlParams.h"
#include "ZRFramework/Controls/ListBoxItem.h"
#include "ZRFramework/Controls/ScrollView.h"
#include "ZRFramework/ObjectBase/Holder.h"
#include "ZRFramework/Utilities/Storage/Array.h"
#include "ZRFramework/Utilities/Storage/LRCPtrArray.h"
#include "ZRFramework/Utilities/Storage/StringArrayT.h"

namespace ZR {

class LStringTable;

// The notifications of a list (all without parameter unless named).
inline constexpr const wchar_t kNidSelectionChange[] = L"NID_SELECTION_CHANGE";
inline constexpr const wchar_t kNidItemActivated[] = L"NID_ITEM_ACTIVATED";
inline constexpr const wchar_t kNidItemDoubleClicked[] = L"NID_ITEM_DOUBLE_CLICKED";
// LHolder<int> with the row.
inline constexpr const wchar_t kNidItemRightClick[] = L"NID_ITEM_RIGHT_CLICK";
// LItemConditionsParam.
inline constexpr const wchar_t kNidItemHoverConditionChange[] =
    L"NID_ITEM_HOVER_CONDITION_CHANGE";
inline constexpr const wchar_t kNidItemLeftDragConditionChange[] =
    L"NID_ITEM_LEFT_DRAG_CONDITION_CHANGE";
// The new item control.
inline constexpr const wchar_t kNidItemControlCreated[] = L"NID_ITEM_CONTROL_CREATED";

// An item control's conditions, with the row it shows (-1 for none), its active look and
// whether the pointer is over it.
class LItemConditionsParam : public LConditionsParam {
 public:
  LItemConditionsParam(const LConditionsParam &conditions, int32_t row, int32_t lookIndex,
                       bool pointerOver);
  int32_t GetRow() const { return mRow; }
  int32_t GetLookIndex() const { return mLookIndex; }
  bool IsPointerOver() const { return mPointerOver; }

 protected:
  ~LItemConditionsParam() override = default;

 private:
  int32_t mRow;
  int32_t mLookIndex;
  bool mPointerOver;
};

class LListBox : public LScrollView {
 public:
  using Item = LListBoxRow;
  using DataArray = LRCPtrArray<LTaggableObject, 1, 0>;

  LListBox(const RCPtr<LControl> &parent, const String &name);

  // ---- Overrides ----

  void ReceiveNotification(const NotificationDistributorRCPtr &sender,
                           const ConstNotificationRCPtr &notification) override;
  ZRRESULT UnregisterNotification(const NotificationDistributorRCPtr &distributor,
                                  NotificationID id) override;
  ZRRESULT ReleaseInternalReferences() override;
  void RefreshClientRect() override;
  // Shown, the list makes the item controls it was spared while hidden (see FillVisibleArea).
  bool SetVisible(bool visible) override;
  // Scrolling moves the first shown row and maps the rows again.
  void UpdateLayerRegion(const PointT<double> &oldOffset, const PointT<double> &newOffset) override;
  void InvalidateChildArea(const RCPtr<LControl> &child) override;
  void OnConditionsChanged(const RCPtr<LConditionsParam> &param) override;
  void OnChildRemoved(const RCPtr<LControl> &child, int32_t index) override;
  // Drop-down tracking: a release over a row activates it.
  void OnLeftButtonUp(const RCPtr<LMouseButtonParam> &param) override;
  void OnMouseMoved(const RCPtr<LPointWithModifiersParam> &param) override;
  // The arrows, the page keys, Home and End move the caret row and bring it into view, and
  // Enter activates it; in a list without a row to choose those keys scroll through the shown
  // bars, which also take Left and Right. 1 for keys the list does not use.
  ZRRESULT OnKeyDown(const RCPtr<LKeyParam> &key) override;
  ZRRESULT Initialize() override;
  // A live re-skin: the new skin's template is measured and new item controls show the rows.
  ZRRESULT ApplyDescriptor(const RCPtr<LControlDescriptor> &descriptor) override;
  // A descriptor "templateItem" added without a control becomes the list's template (the
  // descriptor editors do that); any other descriptor without a control is refused (E_FAIL). A
  // row control "item<n>" added with its descriptor becomes the next fixed row's control.
  ZRRESULT AddChild(const RCPtr<LControl> &child,
                    const RCPtr<LControlDescriptor> &descriptor) override;
  void OnScrollBarVisibilityChanged(int32_t axis) override;

  // ---- Rows (virtual in this order) ----

  virtual int32_t GetItemCount() const;
  // n rows: appends empty rows or removes the last ones. n; minus the count reached when it
  // fell short (E_FAIL when that is 0); E_INVALIDARG for a negative n.
  virtual int32_t SetItemCount(int32_t n);
  virtual int32_t SetItems(const StringArrayT<wchar_t, char> &strings);
  // E_INVALIDARG for null; else the rows' data from the array, the last result.
  virtual int32_t SetItemsFromArray(const RCPtr<DataArray> &array);
  virtual bool IsEditable() const { return mItemsEditable; }
  // E_INVALIDARG for an invalid row; else the new count.
  virtual int32_t RemoveItem(int32_t row);
  // 1 without rows; 0, or E_FAIL when a row could not be erased.
  virtual int32_t RemoveAllItems();
  // Case-insensitive by the row texts; whether it succeeded.
  virtual bool Sort();
  virtual int32_t ApplyItemTemplate(const RCPtr<LListBoxItem> &templateItem);
  // A hook after every change of the selection.
  virtual void OnSelectionChanged() {}
  // Whether an activation goes on (derived lists give rows a meaning).
  virtual bool OnItemActivated() { return true; }
  virtual int32_t GetRowOfItemControl(const LControl *itemControl) const;
  // E_INVALIDARG for an invalid row, 1 when the flag is unchanged, else 0.
  virtual int32_t SetItemHidden(int32_t row, bool hidden);
  // One more item control. 0.
  virtual int32_t CreateItemControls();
  // Shows the row in its item control; index -1 when none shows it.
  virtual int32_t UpdateItemControl(int32_t row, int32_t &itemControlIndex);
  virtual int32_t GetItemControlIndex(int32_t row) const;
  virtual int32_t MeasureRowWidth(int32_t row) const;
  virtual int32_t GetTotalItemsHeight() const;
  virtual bool IsItemSelectable(int32_t) const { return true; }
  // Row storage: indexes are the caller's to check.
  virtual int32_t SwapItems(int32_t a, int32_t b);
  // 1 for no rows, E_INVALIDARG for a range beyond the rows, else 0. A refused SwapItems ends
  // the sort with its failure and nothing moved.
  virtual int32_t SortItems(int32_t first, int32_t count);
  virtual Item &GetRow(int32_t row);
  const Item &RowAt(int32_t row) const { return const_cast<LListBox *>(this)->GetRow(row); }
  virtual int32_t InsertRow(int32_t row);
  virtual int32_t EraseRow(int32_t row);

  // ---- Row operations (a row is valid below GetItemCount) ----

  // The new row's index; E_INVALIDARG outside 0 to the count.
  int32_t InsertItem(int32_t row, const ConstRCPtr<LTaggableObject> &data);
  // 0; nothing for an invalid row.
  int32_t SetItemData(int32_t row, const ConstRCPtr<LTaggableObject> &data);
  ConstRCPtr<LTaggableObject> GetItemData(int32_t row) const;
  int32_t SetItem(int32_t row, const ConstRCPtr<LTaggableObject> &data, double value,
                  bool alternate, bool disabledLook);
  bool SetItemAlternate(int32_t row, bool alternate);
  bool SetItemDisabledLook(int32_t row, bool disabledLook);
  bool IsItemSelected(int32_t row) const;
  bool IsItemAlternate(int32_t row) const;
  bool IsItemHidden(int32_t row) const;
  double GetItemValue(int32_t row) const;
  // Keeps the selected count; no notification. 0.
  int32_t SetItemValue(int32_t row, double value);
  int32_t SetItemHighlighted(int32_t row, bool highlighted);
  int32_t SetItemLook(int32_t row, int32_t lookIndex);
  // The selected rows in ascending order.
  const Array<uint32_t> &GetSelectedRows();
  // The highest row whose text equals the text; -1 when none.
  int32_t FindString(const String &text, bool caseSensitive) const;
  // Selects the first match after start (wrapping round); -1 when none.
  int32_t SelectString(const String &text, int32_t start, bool caseSensitive);
  // The "ITEM.<n>" entries as rows; E_INVALIDARG for null.
  int32_t LoadItemsFromStringTable(const RCPtr<LStringTable> &table);
  int32_t SetDropDownMode(bool dropDown);

  // ---- Selection ----

  // Selects first..last (last -1: first alone), exclusively or adding. first, or E_INVALIDARG.
  int32_t SetSelection(int32_t first, int32_t last, bool exclusive);
  // 1 for an invalid or unselected row, else 0.
  int32_t DeselectItem(int32_t row);
  int32_t ClearSelection();
  void NotifySelectionChanged();
  int32_t ActivateItem(int32_t row);

  // ---- Item controls, scrolling and sizing ----

  // Makes item controls until they cover the client area. A list hidden itself since it was
  // made (a drop-down's list until it first opens; most never do) keeps only the first, which
  // its rows are measured with; the others are made when it is about to be shown, and from then
  // on it fills as any list does.
  int32_t FillVisibleArea();
  // Called before a hidden list is placed and shown: makes the spared item controls.
  void PrepareToShow();
  int32_t UpdateItemControls(int32_t from);
  int32_t GetRowOfItem(const LListBoxItem *item) const;
  RCPtr<LListBoxItem> GetItemControl(int32_t index) const;
  int32_t GetItemControlCount() const { return static_cast<int32_t>(mItemControls.size()); }
  RectT<double> GetItemRect(int32_t row) const;
  // The row under a point of the list; -1 when none.
  int32_t HitTestRow(const PointT<int32_t> &point) const;
  // Scrolls the row into view: E_INVALIDARG for an invalid row, 1 when nothing can be shown.
  int32_t EnsureVisible(int32_t row);
  int32_t UpdateClientExtent();
  int32_t RecomputeContentWidth();
  int32_t SetContentWidth(int32_t width);
  int32_t FitHeightToRows(int32_t height);
  int32_t SnapSizeToRows();
  int32_t FitWidthToContent(int32_t width);
  PointT<double> GetPositionInParentClient() const;

  int32_t GetAnchorRow() const { return anchorRow; }
  int32_t GetCaretRow() const { return caretRow; }
  int32_t GetSelectedCount() const { return selectedCount; }
  int32_t GetFirstShownRow() const { return firstShownRow; }
  int32_t GetRowHeight() const { return rowHeight; }
  int32_t GetContentWidth() const { return contentWidth; }
  bool IsDropDownMode() const { return dropDownMode; }
  bool IsMultipleSelection() const { return multipleSelection; }
  void SetMultipleSelection(bool multiple) { multipleSelection = multiple; }
  void SetExtendedSelection(int32_t extended) { extendedSelection = extended; }

 protected:
  ~LListBox() override;

  NHRESULT OnItemMouseDown(const NotificationDistributorRCPtr &sender,
                           const ConstNotificationRCPtr &notification);
  NHRESULT OnItemMouseUp(const NotificationDistributorRCPtr &sender,
                         const ConstNotificationRCPtr &notification);
  NHRESULT OnItemHoverConditionChange(const NotificationDistributorRCPtr &sender,
                                      const ConstNotificationRCPtr &notification);
  NHRESULT OnItemLeftDragConditionChange(const NotificationDistributorRCPtr &sender,
                                         const ConstNotificationRCPtr &notification);
  NHRESULT OnItemEdited(const NotificationDistributorRCPtr &sender,
                        const ConstNotificationRCPtr &notification);
  void OnItemClicked(const RCPtr<LListBoxItem> &item, const RCPtr<LMouseButtonParam> &param);
  void OnItemRightClicked(const RCPtr<LListBoxItem> &item, const RCPtr<LMouseButtonParam> &param);
  // Shows the row again in its item control.
  void RefreshRow(int32_t row);
  // Registers the list's handlers for a new item control and sets it up as the list needs.
  void WireItemControl(const RCPtr<LListBoxItem> &item);
  void UnwireItemControl(const RCPtr<LListBoxItem> &item);

  RCPtr<LNotificationHandler<LListBox>> mListHandlers;

  int32_t anchorRow = -1;
  int32_t caretRow = -1;
  bool multipleSelection = false;
  int32_t extendedSelection = 1;
  int32_t pressedRow = -1;
  bool dropDownMode = false;
  bool mSparingHiddenRows = true;  // until the list is first about to be shown
  int32_t selectedCount = 0;
  bool mItemsEditable = false;

  int32_t firstShownRow = 0;
  int32_t rowHeight = 14;
  int32_t emptyTextWidth = 0;
  int32_t contentWidth = 0;
  int32_t dragThreshold = 1;
  bool suspendUpdates = false;

 private:
  // The row shown by item control k from the first shown row on: hidden rows are skipped, rows
  // past the end count as shown.
  int32_t StepShownRows(int32_t from, int32_t steps) const;
  // Shown rows from first up to row (exclusive).
  int32_t CountShownRows(int32_t first, int32_t row) const;
  int32_t CountAllShownRows() const;
  // The item controls that lie wholly inside the visible height, at least 1.
  int32_t CountFullyShownItemControls() const;
  // A row the keyboard may move the caret to: shown and selectable.
  bool IsRowReachable(int32_t row) const;
  // The first reachable row from row on in the direction of step (+1 or -1); -1 when none.
  int32_t ReachableRowFrom(int32_t row, int32_t step) const;
  // Where the key moves the caret: a row, -1 when it moves it nowhere, -2 when it is no key
  // that moves the caret.
  int32_t CaretTargetForKey(uint32_t code) const;
  // The first shown row for a vertical offset.
  int32_t FirstShownRowForOffset(double offsetY) const;
  // Sets the first shown row and maps the rows again when it changed.
  void SetFirstShownRow(int32_t row);
  // Ends a batch of row changes: the extent, the content width and the drop-down fit once.
  void ResumeUpdates();
  // The item control as a mouse parameter in the list's client coordinates.
  RCPtr<LMouseButtonParam> ToListParam(const LControl &item, const LMouseButtonParam &param) const;
  RCPtr<LListBoxItem> ItemOf(const NotificationDistributorRCPtr &sender) const;
  // The template's font spreads horizontally; its width refers to itself.
  bool TemplateExpandsHorizontally() const;
  bool TemplateSizedBySelf() const;

  std::vector<Item> mRows;
  Array<uint32_t> mScratch;
  RCPtr<LControlDescriptor> mTemplateDescriptor;
  // The item controls in display order.
  std::vector<RCPtr<LListBoxItem>> mItemControls;
  bool mTemplateApplied = false;
  bool mFilling = false;
  bool mNotShownFill = false;
  bool mReskinning = false;
};

}  // namespace ZR
