/*
 * Keeps a tree as a flat list of rows, each holding its parent's index, on top of a checked list
 * box whose check mark serves as the expanded state. Depth, descendants and visibility are worked
 * out from these links on demand, so inserting, erasing and reordering rows also renumber the
 * links. Expander input arrives through a handler table of its own, which marks the row, hides or
 * shows its subtree, selects the row and announces the change. While a row is being shown in its
 * control, mUpdating mutes those handlers.
 */
#include "ZRFramework/Controls/TreeView.h"

#include <algorithm>
#include <utility>

#include "ZRFramework/ControlBase/ControlNotificationNames.h"
#include "ZRFramework/ControlBase/LayoutDescriptor.h"
#include "ZRFramework/Notification/Notification.h"

namespace ZR {

// ==== The row control ====

LTreeViewItem::LTreeViewItem(const RCPtr<LControl> &parent, const String &name)
    : LCheckedListBoxItem(parent, name) {}

void LTreeViewItem::SetIndentLevel(uint32_t depth) {
  const RCPtr<LButton> checkBox = GetCheckBox();
  // One level is as wide as the expander: at 16 pixels, depth 3 is indented by 48. Without a check
  // box the indent is 0.
  const double unit = checkBox.IsNull() ? 0.0 : checkBox->GetRect().width;
  AnchoredPosition position;
  SizePlacement size;
  if (GetPositionPlacement(0, position, size) < 0) return;
  const double offset = static_cast<double>(depth) * unit;
  // Rows are shown again on every scroll step: an unchanged indent must not lay out anew.
  if (position.placement.absoluteOffset == offset) return;
  position.placement.absoluteOffset = offset;
  SetPositionPlacement(0, position, size);
}

// ==== The tree ====

LTreeView::LTreeView(const RCPtr<LControl> &parent, const String &name)
    : LCheckedListBox(parent, name) {}

LTreeView::~LTreeView() { mTreeHandlers = nullptr; }

ZRRESULT LTreeView::ReleaseInternalReferences() {
  // From here on GetItemCount gives 0, also for the list's own release that follows.
  mTreeRows.clear();
  return LCheckedListBox::ReleaseInternalReferences();
}

void LTreeView::ReceiveNotification(const NotificationDistributorRCPtr &sender,
                                    const ConstNotificationRCPtr &notification) {
  // The tree's table comes first, and a notification it has dealt with does not reach the list.
  // Before the control is created everything goes to the list.
  if (IsCreated() && DispatchAtLevel(mTreeHandlers, sender, notification)) return;
  LCheckedListBox::ReceiveNotification(sender, notification);
}

ZRRESULT LTreeView::UnregisterNotification(const NotificationDistributorRCPtr &distributor,
                                           NotificationID id) {
  // A registration may sit in the tree's table or in the list's, so both are asked to drop it.
  if (!mTreeHandlers.IsNull()) mTreeHandlers->RemoveHandler(distributor, id);
  return LCheckedListBox::UnregisterNotification(distributor, id);
}

// The list's idle work is not run; the first idle call ends the processing.
void LTreeView::OnIdle() { EndIdleProcessing(); }

ZRRESULT LTreeView::Initialize() {
  // The list makes its first item controls while it initialises; their expanders are wired
  // into this table, so it must exist first.
  mTreeHandlers = new LNotificationHandler<LTreeView>(this);
  return LCheckedListBox::Initialize();
}

// ==== Row storage ====

int32_t LTreeView::GetItemCount() const { return static_cast<int32_t>(mTreeRows.size()); }

// This and the next two accessors check no range. They refer into the vector, so a reference must
// not be kept across an insertion, a removal or a reordering.
LListBoxRow &LTreeView::GetRow(int32_t row) { return mTreeRows[static_cast<size_t>(row)]; }

LCheckedListBox::Item &LTreeView::GetCheckedRow(int32_t row) {
  return mTreeRows[static_cast<size_t>(row)];
}

LTreeView::Item &LTreeView::GetTreeRow(int32_t row) { return mTreeRows[static_cast<size_t>(row)]; }

int32_t LTreeView::InsertRow(int32_t row) {
  for (Item &record : mTreeRows) {
    // Links to rows at or after the insertion point move along: inserting at 2 turns parent 2 into
    // 3 and leaves parent 1. This runs before the insertion, so the new record's own link is not
    // touched.
    if (record.parent >= row) ++record.parent;
  }
  mTreeRows.insert(mTreeRows.begin() + row, Item());
  return S_OK;
}

std::vector<bool> LTreeView::SubtreeMask(int32_t row) const {
  // A row belongs when it is the row itself or its parent belongs; parents come before their
  // rows, so one pass finds the whole subtree even where a caller left it split.
  const int32_t count = GetItemCount();
  // The row must be valid, since its entry is set unchecked. With the parents -1, 0, -1, 0 and row
  // 0, the rows 0, 1 and 3 are marked although row 2 lies between them.
  std::vector<bool> mask(static_cast<size_t>(count), false);
  mask[static_cast<size_t>(row)] = true;
  for (int32_t i = row + 1; i < count; ++i) {
    const int32_t parent = UpwardParent(i);
    // The comparison with row also keeps a parent of -1 from being used as an index.
    mask[static_cast<size_t>(i)] = parent >= row && mask[static_cast<size_t>(parent)];
  }
  return mask;
}

int32_t LTreeView::EraseRow(int32_t row) {
  const int32_t count = GetItemCount();
  if (row < 0 || row >= count) return E_INVALIDARG;
  // The whole subtree goes, not the row alone. With the parents -1, 0, 1, -1, 3, erasing row 1
  // takes rows 1 and 2; old rows 3 and 4 become 1 and 2, and the last one's parent turns from 3
  // into 1.
  const std::vector<bool> removed = SubtreeMask(row);
  std::vector<int32_t> newIndex(static_cast<size_t>(count), -1);
  std::vector<Item> kept;
  kept.reserve(static_cast<size_t>(count));
  for (int32_t i = 0; i < count; ++i) {
    if (removed[static_cast<size_t>(i)]) continue;
    newIndex[static_cast<size_t>(i)] = static_cast<int32_t>(kept.size());
    kept.push_back(std::move(mTreeRows[static_cast<size_t>(i)]));
  }
  // Links are translated in a second pass because a stored parent may lie after its row, where the
  // new index is not known during the first. A link to a removed or nonexistent row becomes -1.
  for (Item &record : kept) {
    const int32_t parent = record.parent;
    record.parent = parent < 0 || parent >= count ? -1 : newIndex[static_cast<size_t>(parent)];
  }
  mTreeRows = std::move(kept);
  return S_OK;
}

int32_t LTreeView::SwapItems(int32_t a, int32_t b) {
  std::swap(mTreeRows[static_cast<size_t>(a)], mTreeRows[static_cast<size_t>(b)]);
  return S_OK;
}

// Parent links are row indexes, so sorting the rows by themselves would leave children pointing at
// the wrong parents.
bool LTreeView::Sort() { return false; }

int32_t LTreeView::SortItems(int32_t, int32_t) { return E_NOTIMPL; }

int32_t LTreeView::RemoveItem(int32_t row) {
  if (row < 0 || row >= GetItemCount()) return E_INVALIDARG;
  const RCPtr<LControl> self(this);
  // The list removes one row and keeps its counts for that one; the rest of the subtree is
  // deselected here and the anchor and caret are put where a single removal expects them.
  const std::vector<bool> removed = SubtreeMask(row);
  // Entry i counts the removed rows before row i, and the extra last entry holds the total.
  std::vector<int32_t> removedBefore(removed.size() + 1, 0);
  for (size_t i = 0; i < removed.size(); ++i) {
    removedBefore[i + 1] = removedBefore[i] + (removed[i] ? 1 : 0);
    // Deselecting must come before the removal, while the indexes still name these rows.
    if (removed[i] && static_cast<int32_t>(i) != row) DeselectItem(static_cast<int32_t>(i));
  }
  const auto follow = [&](int32_t &index) {
    if (index <= row || index >= GetItemCount()) return;
    // One step is left for the list's own removal. When rows 2 to 4 go, a caret at 7 has three
    // removed rows before it and is set to 5; the list then takes it to 4, its final place. A
    // caret inside the subtree lands on the removed row itself.
    index = removed[static_cast<size_t>(index)]
                ? row
                : index - (removedBefore[static_cast<size_t>(index)] - 1);
  };
  follow(anchorRow);
  follow(caretRow);
  const bool several = removedBefore.back() > 1;
  const int32_t result = LCheckedListBox::RemoveItem(row);
  // The list accounts for a single row, but descendants that went with it may have been checked
  // too, so the count is taken afresh.
  RecountCheckedItems();
  if (several) RecomputeContentWidth();
  return result;
}

// ==== Structure ====

int32_t LTreeView::UpwardParent(int32_t row) const {
  // A link to the row itself or to a later one counts as none. Each step of a walk therefore goes
  // to a smaller index, and the walk must end.
  const int32_t parent = mTreeRows[static_cast<size_t>(row)].parent;
  return parent >= 0 && parent < row ? parent : -1;
}

int32_t LTreeView::GetParentIndex(int32_t row) const {
  if (row < 0 || row >= GetItemCount()) return -1;
  // Unlike UpwardParent, this reports the stored link even when it points to a later row.
  const int32_t parent = mTreeRows[static_cast<size_t>(row)].parent;
  return parent < 0 ? -1 : parent;
}

uint32_t LTreeView::GetDepth(int32_t row) const {
  if (row < 0 || row >= GetItemCount()) return 0;
  uint32_t depth = 0;
  for (int32_t i = UpwardParent(row); i >= 0; i = UpwardParent(i)) ++depth;
  return depth;
}

int32_t LTreeView::GetDescendantCount(int32_t row) const {
  if (row < 0 || row >= GetItemCount()) return 0;
  // Counting stops at the first row that is not deeper: the depths 0, 1, 2, 1, 0 give row 0 three
  // descendants. This relies on a subtree being contiguous, which SubtreeMask does not.
  const uint32_t depth = GetDepth(row);
  int32_t j = row + 1;
  while (j < GetItemCount() && GetDepth(j) > depth) ++j;
  return j - row - 1;
}

bool LTreeView::IsAncestor(int32_t a, int32_t b) const {
  const int32_t count = GetItemCount();
  if (a < 0 || a >= count || b < 0 || b >= count) return false;
  // The walk starts at the parent of b, so a row is not its own ancestor.
  for (int32_t i = UpwardParent(b); i >= 0; i = UpwardParent(i)) {
    if (i == a) return true;
  }
  return false;
}

bool LTreeView::AncestorsExpanded(int32_t row) const {
  for (int32_t i = UpwardParent(row); i >= 0; i = UpwardParent(i)) {
    // A single collapsed ancestor at any height hides the row; the row's own mark plays no part.
    if (!mTreeRows[static_cast<size_t>(i)].checked) return false;
  }
  return true;
}

void LTreeView::UpdateSubtreeVisibility(int32_t row) {
  if (row < 0 || row >= GetItemCount()) return;
  const RCPtr<LControl> self(this);
  for (int32_t i = row + 1; i < GetItemCount() && IsAncestor(row, i); ++i) {
    // Each descendant is tested against its whole chain of ancestors, so reopening a row leaves
    // the branches below a collapsed child hidden. The row itself is not touched.
    SetItemHidden(i, !AncestorsExpanded(i));
  }
}

void LTreeView::ExpandItem(int32_t row) {
  if (row < 0 || row >= GetItemCount()) return;
  const RCPtr<LControl> self(this);
  const RCPtr<LTreeViewItem> item = GetTreeViewItem(GetItemControlIndex(row));
  const RCPtr<LButton> checkBox = item.IsNull() ? nullptr : item->GetCheckBox();
  // Only with auto-check on does the expander's value come back through its handler.
  if (!checkBox.IsNull() && IsAutoCheck() && checkBox->GetValue() < 0.5) {
    // The handler then marks the row and updates its subtree, and it also selects the row and
    // sends the notification. The direct path below does neither of these last two.
    checkBox->SetValue(1.0);
    return;
  }
  SetItemChecked(row, true);
  UpdateSubtreeVisibility(row);
}

// Entry k of order names the old row that goes to place k, and the result maps the other way: {0,
// 3, 1, 2} gives {0, 2, 3, 1}. The order must name every row exactly once, because each record is
// moved out of the old vector.
std::vector<int32_t> LTreeView::Reorder(const std::vector<int32_t> &order) {
  const int32_t count = GetItemCount();
  std::vector<int32_t> newIndex(static_cast<size_t>(count));
  for (int32_t k = 0; k < count; ++k) {
    newIndex[static_cast<size_t>(order[static_cast<size_t>(k)])] = k;
  }
  std::vector<Item> rows;
  rows.reserve(static_cast<size_t>(count));
  for (int32_t k = 0; k < count; ++k) {
    Item record = std::move(mTreeRows[static_cast<size_t>(order[static_cast<size_t>(k)])]);
    if (record.parent >= count) record.parent = -1;
    if (record.parent >= 0) record.parent = newIndex[static_cast<size_t>(record.parent)];
    rows.push_back(std::move(record));
  }
  mTreeRows = std::move(rows);
  const auto follow = [&](int32_t &index) {
    if (index >= 0 && index < count) index = newIndex[static_cast<size_t>(index)];
  };
  follow(anchorRow);
  follow(caretRow);
  return newIndex;
}

// Moves the row with its subtree below the new parent and returns the row's new index, or the
// unchanged index when nothing is done; row 0 cannot be moved. With the parents -1, 0, -1, -1,
// putting row 3 under row 0 leaves the others as {0, 1, 2}. The subtree of row 0 ends at place 2
// among them, so the order becomes {0, 1, 3, 2} and the result is 2.
int32_t LTreeView::SetItemParent(int32_t row, int32_t parent) {
  const int32_t count = GetItemCount();
  if (parent < 0) parent = -1;
  if (row <= 0 || row >= count || parent >= count || parent == row ||
      parent == GetParentIndex(row)) {
    return row;
  }
  const int32_t span = 1 + GetDescendantCount(row);
  // A row cannot go below itself: that would cut its subtree off the tree.
  if (parent > row && parent < row + span) return row;
  const RCPtr<LControl> self(this);

  // The other rows in their order; the subtree goes back in at one of their boundaries.
  std::vector<int32_t> rest;
  rest.reserve(static_cast<size_t>(count - span));
  for (int32_t i = 0; i < count; ++i) {
    if (i < row || i >= row + span) rest.push_back(i);
  }
  const int32_t restCount = static_cast<int32_t>(rest.size());
  // A parent after the subtree slides up once the subtree is taken out: parent 6 with a span of 3
  // stands at 3.
  const int32_t parentAt = parent < 0 ? -1 : (parent < row ? parent : parent - span);
  // The end of the new parent's subtree among the other rows (depths do not change there).
  int32_t parentEnd = restCount;
  if (parent >= 0) {
    const uint32_t parentDepth = GetDepth(parent);
    parentEnd = parentAt + 1;
    while (parentEnd < restCount && GetDepth(rest[static_cast<size_t>(parentEnd)]) > parentDepth) {
      ++parentEnd;
    }
  }
  // The subtree may go directly after the parent, between two of its children's subtrees or
  // after the last one; anywhere else it would split a sibling's subtree.
  const auto fits = [&](int32_t at) {
    if (at <= parentAt || at > parentEnd) return false;
    // The test for the end comes before the lookup because the end may equal the size of rest.
    return at == parentAt + 1 || at == parentEnd ||
           UpwardParent(rest[static_cast<size_t>(at)]) == parent;
  };
  // Stay when possible; else move as little as the order allows: up for a parent above the
  // row (the top level included), to the first child's place for a parent below it.
  int32_t at = row;
  if (!fits(at)) {
    if (parent > row) {
      at = parentAt + 1;
    } else {
      // The start is never above the first child's place, and that place fits, so the loop below
      // ends there at the latest.
      at = std::min(row, parentEnd);
      while (!fits(at)) --at;
    }
  }
  std::vector<int32_t> order(rest.begin(), rest.begin() + at);
  for (int32_t i = row; i < row + span; ++i) order.push_back(i);
  order.insert(order.end(), rest.begin() + at, rest.end());
  const std::vector<int32_t> newIndex = Reorder(order);
  // Reorder has already renumbered the links inside the subtree, so only the link of its top row
  // is still to be set, in new indexes.
  const int32_t newParent = parent < 0 ? -1 : newIndex[static_cast<size_t>(parent)];
  mTreeRows[static_cast<size_t>(at)].parent = newParent;

  // The controls show the new order first: expanding the parent goes through its control.
  UpdateItemControls(std::max(0, std::min(row, at) - 1));
  if (newParent >= 0) {
    ExpandItem(newParent);
    UpdateSubtreeVisibility(newParent);
  } else {
    // UpdateSubtreeVisibility leaves its own row alone, so a row that came from a collapsed branch
    // to the top level must be shown explicitly.
    SetItemHidden(at, false);
    UpdateSubtreeVisibility(at);
  }
  UpdateClientExtent();
  return at;
}

// ==== Item controls ====

RCPtr<LTreeViewItem> LTreeView::GetTreeViewItem(int32_t index) const {
  const RCPtr<LListBoxItem> item = LListBox::GetItemControl(index);
  // Null when there is no such control or it is of another class.
  return RCPtr<LTreeViewItem>(dynamic_cast<LTreeViewItem *>(item.Get()));
}

void LTreeView::WireExpander(const RCPtr<LButton> &checkBox, bool autoCheck) {
  // An expander is listened to in one way at a time: by its value when auto-check is on, by its
  // clicks when it is off.
  mTreeHandlers->AddHandler(autoCheck ? &LTreeView::OnExpanderValueChange
                                      : &LTreeView::OnExpanderLeftClick,
                            NotificationDistributorRCPtr(checkBox.Get()),
                            autoCheck ? kNidValueChange : kNidLeftClick);
}

int32_t LTreeView::CreateItemControls() {
  const int32_t result = LCheckedListBox::CreateItemControls();
  if (result < 0) return result;
  // The control just made is expected to be the last one, so it is the one that gets wired.
  const RCPtr<LCheckedListBoxItem> item = GetItemControl(GetItemControlCount() - 1);
  const RCPtr<LButton> checkBox = item.IsNull() ? nullptr : item->GetCheckBox();
  if (!checkBox.IsNull()) WireExpander(checkBox, IsAutoCheck());
  return result;
}

int32_t LTreeView::UpdateItemControl(int32_t row, int32_t &itemControlIndex) {
  // Showing a row sets its expander's value; that is no click.
  const bool wasUpdating = mUpdating;
  mUpdating = true;
  const int32_t result = LCheckedListBox::UpdateItemControl(row, itemControlIndex);
  if (result >= 0 && itemControlIndex >= 0) {
    const RCPtr<LTreeViewItem> item = GetTreeViewItem(itemControlIndex);
    if (!item.IsNull()) {
      const RCPtr<LButton> checkBox = item->GetCheckBox();
      // A row without descendants has nothing to open, so its expander is disabled.
      if (!checkBox.IsNull()) checkBox->SetEnabled(GetDescendantCount(row) > 0);
      item->SetIndentLevel(GetDepth(row));
    }
  }
  mUpdating = wasUpdating;
  return result;
}

void LTreeView::SetAutoCheck(bool on) {
  const bool was = IsAutoCheck();
  LCheckedListBox::SetAutoCheck(on);
  // Before Initialize there is no table to rewire; controls made later are wired for the mode then
  // in force.
  if (was == on || mTreeHandlers.IsNull()) return;
  for (int32_t i = GetItemControlCount() - 1; i >= 0; --i) {
    const RCPtr<LCheckedListBoxItem> item = GetItemControl(i);
    const RCPtr<LButton> checkBox = item.IsNull() ? nullptr : item->GetCheckBox();
    if (checkBox.IsNull()) continue;
    // The old mode's registration must go, or one click could be handled twice, once as a value
    // change and once as a click.
    mTreeHandlers->RemoveHandler(NotificationDistributorRCPtr(checkBox.Get()),
                                 on ? kNidLeftClick : kNidValueChange);
    WireExpander(checkBox, on);
  }
}

// ==== Expander clicks ====

int32_t LTreeView::RowOfExpander(const NotificationDistributorRCPtr &sender) const {
  const auto *checkBox = dynamic_cast<const LButton *>(sender.Get());
  if (checkBox == nullptr || checkBox->GetParent().IsNull()) return -1;
  // The row is found through the expander's parent, which is the item control showing that row.
  const int32_t row = GetRowOfItemControl(checkBox->GetParent().Get());
  // An item control past the last row shows no row.
  return row >= 0 && row < GetItemCount() ? row : -1;
}

void LTreeView::OnExpanderChanged(int32_t row, double value, const wchar_t *name) {
  // Listeners run during this method and may let go of the tree; this reference keeps it alive to
  // the end.
  const RCPtr<LControl> self(this);
  const RCPtr<LIndexedDataWithValueParam> param(
      new LIndexedDataWithValueParam(nullptr, row, value));
  SetItemChecked(row, value >= 0.5);
  UpdateSubtreeVisibility(row);
  UpdateItemControls(row);
  UpdateClientExtent();
  SetSelection(row, row, !IsMultipleSelection());
  // Sent last, so listeners find the mark, the visibility, the controls, the extent and the
  // selection already up to date.
  Distribute(LNotification::Create(name, ConstRCPtr<LRefCountedObject>(param.Get())));
}

NHRESULT LTreeView::OnExpanderValueChange(const NotificationDistributorRCPtr &sender,
                                          const ConstNotificationRCPtr &) {
  // A muted change also counts as handled, which keeps the list from treating it as input.
  if (mUpdating) return 1;
  const int32_t row = RowOfExpander(sender);
  if (row >= 0) {
    OnExpanderChanged(row, dynamic_cast<const LButton *>(sender.Get())->GetValue(),
                      kNidItemCheckChange);
  }
  return 1;
}

NHRESULT LTreeView::OnExpanderLeftClick(const NotificationDistributorRCPtr &sender,
                                        const ConstNotificationRCPtr &) {
  if (mUpdating) return 1;
  const int32_t row = RowOfExpander(sender);
  if (row >= 0) {
    // The row takes over whatever value the button holds at the click; nothing is toggled here.
    OnExpanderChanged(row, dynamic_cast<const LButton *>(sender.Get())->GetValue(),
                      kNidItemCheckBoxClicked);
  }
  return 1;
}

}  // namespace ZR
