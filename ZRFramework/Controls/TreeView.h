#pragma once
// The tree view: a checked list whose rows carry a parent link and whose check boxes serve as
// expanders (a checked row is expanded). Rows are kept in pre-order, so a row is followed
// directly by all rows below it; each row control is indented by the row's depth, its expander
// is enabled only when rows lie below it, and a row is hidden while any row above it in the
// tree is collapsed.
//
// Callers build a tree by inserting rows in pre-order, setting each row's parent in its record
// (GetTreeRow) and running UpdateSubtreeVisibility for the changed rows. Sorting is refused:
// exchanging records by text would tear subtrees apart and break the parent links.
//
// User-interface thread only.
#include <cstdint>
#include <vector>

#include "ZRFramework/Controls/CheckedListBox.h"

namespace ZR {

// The row control of a tree view: a checked row that indents itself.
class LTreeViewItem : public LCheckedListBoxItem {
 public:
  LTreeViewItem(const RCPtr<LControl> &parent, const String &name);

  // Places the control depth expander widths ("checkBox") from the left; the rest of its
  // placement stays.
  void SetIndentLevel(uint32_t depth);

 protected:
  ~LTreeViewItem() override = default;
};

class LTreeView : public LCheckedListBox {
 public:
  // A checked row with the index of its parent row (-1 at the top level).
  struct Item : LCheckedListBox::Item {
    int32_t parent = -1;
  };

  LTreeView(const RCPtr<LControl> &parent, const String &name);

  void ReceiveNotification(const NotificationDistributorRCPtr &sender,
                           const ConstNotificationRCPtr &notification) override;
  ZRRESULT UnregisterNotification(const NotificationDistributorRCPtr &distributor,
                                  NotificationID id) override;
  void OnIdle() override;
  ZRRESULT ReleaseInternalReferences() override;
  ZRRESULT Initialize() override;
  int32_t GetItemCount() const override;
  // Removes the row with its whole subtree; the selection, the anchor and the caret follow.
  int32_t RemoveItem(int32_t row) override;
  // Refused: false, nothing changes.
  bool Sort() override;
  int32_t CreateItemControls() override;
  // Also enables the expander and indents the item control, silently.
  int32_t UpdateItemControl(int32_t row, int32_t &itemControlIndex) override;
  // Exchanges whole records, parent links included.
  int32_t SwapItems(int32_t a, int32_t b) override;
  // Refused (E_NOTIMPL), as Sort is.
  int32_t SortItems(int32_t first, int32_t count) override;
  LListBoxRow &GetRow(int32_t row) override;
  // A new top-level record; the parent links of the rows after it keep their parents.
  int32_t InsertRow(int32_t row) override;
  // Erases the row and every row below it in the tree; E_INVALIDARG for an invalid row.
  int32_t EraseRow(int32_t row) override;
  LCheckedListBox::Item &GetCheckedRow(int32_t row) override;
  // The tree's own expander registrations move with the flag too.
  void SetAutoCheck(bool on) override;

  // Makes the row (with its subtree) a child of the parent (-1 or less: the top level) and
  // returns its new index. Nothing changes, and the row's index comes back, for row 0, an
  // invalid row or parent, the row itself, its present parent or a row inside its subtree.
  virtual int32_t SetItemParent(int32_t row, int32_t parent);
  // -1 for a top-level row and an invalid one.
  virtual int32_t GetParentIndex(int32_t row) const;
  // Number of ancestors; 0 for an invalid row.
  virtual uint32_t GetDepth(int32_t row) const;
  // The rows directly following the row that lie deeper than it.
  virtual int32_t GetDescendantCount(int32_t row) const;
  // Indexes are the caller's to check.
  virtual Item &GetTreeRow(int32_t row);
  // Hides or shows the rows of the row's subtree by whether all their ancestors are expanded.
  virtual void UpdateSubtreeVisibility(int32_t row);

  // Whether a is found on the way up from b's parent; false for invalid rows.
  bool IsAncestor(int32_t a, int32_t b) const;
  // Expands the row through its expander when a control shows it, else directly.
  void ExpandItem(int32_t row);
  // The item control as a tree row; null past the last one.
  RCPtr<LTreeViewItem> GetTreeViewItem(int32_t index) const;

 protected:
  ~LTreeView() override;

  NHRESULT OnExpanderValueChange(const NotificationDistributorRCPtr &sender,
                                 const ConstNotificationRCPtr &notification);
  NHRESULT OnExpanderLeftClick(const NotificationDistributorRCPtr &sender,
                               const ConstNotificationRCPtr &notification);

 private:
  // The parent link when it points to an earlier row; -1 otherwise, so that walks up the
  // tree always end even on links a caller set wrongly.
  int32_t UpwardParent(int32_t row) const;
  // The rows erased with the row: the row and every row whose parent is among them.
  std::vector<bool> SubtreeMask(int32_t row) const;
  // Whether every ancestor of the row is expanded.
  bool AncestorsExpanded(int32_t row) const;
  // The row shown by the expander's item control; -1 for none.
  int32_t RowOfExpander(const NotificationDistributorRCPtr &sender) const;
  // Takes a click on an expander: the row's state, its subtree, the selection, the client.
  void OnExpanderChanged(int32_t row, double value, const wchar_t *name);
  // Puts the records in the new order (new index -> old index), parent links and the
  // anchor and caret following their rows; the new index of each old one.
  std::vector<int32_t> Reorder(const std::vector<int32_t> &order);
  void WireExpander(const RCPtr<LButton> &checkBox, bool autoCheck);

  RCPtr<LNotificationHandler<LTreeView>> mTreeHandlers;
  std::vector<Item> mTreeRows;
  bool mUpdating = false;
};

}  // namespace ZR
