// How a list shows its rows: the template measured once, just enough item controls made from it
// to fill the visible height, the shown rows mapped onto them from the first shown row on and
// mapped again when the list scrolls, and the list's extent, content width and drop-down
// height.
#include <algorithm>
#include <cmath>

#include "ZRFramework/ControlBase/ControlNotificationNames.h"
#include "ZRFramework/ControlBase/FontDescriptor.h"
#include "ZRFramework/ControlBase/RootWindow.h"
#include "ZRFramework/Controls/ListBox.h"
#include "ZRFramework/Notification/Notification.h"
#include "ZRFramework/ObjectBase/WrapperStringable.h"
#include "ZRFramework/Renderer/RendererServices.h"

namespace ZR {

namespace {

using String = StringT<wchar_t, char>;

// The decimal number at the start of a text; 0 without digits or above 1,000,000.
int32_t LeadingNumber(const String &text) {
  // Digits are read until another character comes: "12ab" gives 12. The limit is tested after each
  // digit, so the value never exceeds 10,000,009 and cannot overflow.
  int32_t value = 0;
  for (int32_t i = 0; i < text.GetLength(); ++i) {
    const wchar_t c = text.GetData()[i];
    if (c < L'0' || c > L'9') break;
    value = value * 10 + (c - L'0');
    if (value > 1000000) return 0;
  }
  return value;
}

// The name of the n-th item control (from 1).
String ItemControlName(int32_t n) { return String::Format(L"ItemControl%d", n); }

}  // namespace

// ==== Set-up ====

ZRRESULT LListBox::Initialize() {
  // Two kinds of skin are served. One with a "templateItem" has its item controls made on demand
  // from the template's descriptor; one without brings ready controls, and each of them supplies a
  // row of its own.
  const ZRRESULT result = LScrollView::Initialize();
  // Created even if the base failed, so the pointer is set whichever way this method ends.
  mListHandlers = new LNotificationHandler<LListBox>(this);
  if (result < 0) return result;
  const RCPtr<LControl> self(this);
  SetAutoClientExtent(0, 0, 0);
  const RCPtr<LListBoxItem> templateItem(dynamic_cast<LListBoxItem *>(GetChild(L"templateItem").Get()));
  if (!templateItem.IsNull()) {
    // Fetched before the template is closed: CreateItemControls builds every later item control
    // from this descriptor.
    mTemplateDescriptor = templateItem->GetDescriptor();
    ApplyItemTemplate(templateItem);
    // The template is only measured, never shown.
    templateItem->Close();
    // Vertical scrolling goes by one row at a time. The row height must have been measured by
    // ApplyItemTemplate before it is copied here and the scroll bar ranges are computed from it.
    verticalItemScroll = 1;
    verticalItemHeight = rowHeight;
    UpdateScrollBarRanges();
    if (!GetStringTable().IsNull()) LoadItemsFromStringTable(GetStringTable());
    // Laid out already: an empty list shows its (empty) rows too.
    FillVisibleArea();
    return result;
  }
  // Fixed rows: the skin's own "item1", "item2", ... are the item controls.
  for (int32_t n = 1;; ++n) {
    const RCPtr<LListBoxItem> item(
        dynamic_cast<LListBoxItem *>(GetChild(String::Format(L"item%d", n)).Get()));
    // The first missing number ends the search: with "item1", "item2" and "item4" the list gets
    // two rows. mTemplateDescriptor stays null on this path, so FillVisibleArea makes no further
    // controls.
    if (item.IsNull()) break;
    if (n == 1) ApplyItemTemplate(item);
    mItemControls.push_back(item);
    InsertRow(n - 1);
    // The skin's text becomes the row's data. It is read through the base class because
    // LListBoxItem::GetText would return the text of the row record, and the control has none yet.
    SetItemData(n - 1, LStringableString::CreateTaggable(item->LControl::GetText()));
    WireItemControl(item);
  }
  if (!mItemControls.empty()) {
    UpdateItemControls(0);
    if (dropDownMode) FitHeightToRows(GetTotalItemsHeight());
    UpdateClientExtent();
  }
  return result;
}

ZRRESULT LListBox::ApplyDescriptor(const RCPtr<LControlDescriptor> &descriptor) {
  // Before creation there are no item controls to replace, so the base's rule is enough.
  if (!IsCreated()) return LScrollView::ApplyDescriptor(descriptor);
  const RCPtr<LControl> self(this);
  // Every child leaves the list and only those the new skin names come back: the item controls
  // are made again from the new template.
  for (const RCPtr<LListBoxItem> &item : mItemControls) UnwireItemControl(item);
  mItemControls.clear();
  mTemplateDescriptor = nullptr;
  // Holds FillVisibleArea back until the new skin's template has been measured. If the new skin
  // has none, it stays back.
  mTemplateApplied = false;
  // While this is set, AddChild also accepts the new skin's other children, and no item controls
  // are made until all children are there.
  mReskinning = true;
  const ZRRESULT result = LScrollView::ApplyDescriptor(descriptor);
  mReskinning = false;
  // The order matters: the controls are made first, then given their rows, and only then are
  // widths measured, since MeasureRowWidth takes its font from the first item control.
  FillVisibleArea();
  UpdateItemControls(firstShownRow);
  RecomputeContentWidth();
  // Called in any case, because RecomputeContentWidth stops early when the width is the same,
  // although the row height may have changed.
  UpdateClientExtent();
  return result;
}

ZRRESULT LListBox::AddChild(const RCPtr<LControl> &child,
                            const RCPtr<LControlDescriptor> &descriptor) {
  // A null child with a descriptor asks the list to make the child itself. Outside a change of
  // skin this is accepted for the "templateItem" alone.
  if (child.IsNull()) {
    if (descriptor.IsNull()) return E_FAIL;
    if (!(NameOf(descriptor) == String(L"templateItem"))) {
      // A re-skin brings the new skin's other children.
      return mReskinning ? LScrollView::AddChild(child, descriptor) : E_FAIL;
    }
    const RCPtr<LControl> self(this);
    const RCPtr<LControl> made = CreateFromDescriptor(descriptor, self);
    const RCPtr<LListBoxItem> templateItem(dynamic_cast<LListBoxItem *>(made.Get()));
    // A template of another class cannot be measured as a row; it is closed again and the list
    // keeps its former descriptor.
    if (templateItem.IsNull()) {
      if (!made.IsNull()) made->Close();
      return E_FAIL;
    }
    mTemplateDescriptor = descriptor;
    mItemsEditable = !templateItem->GetEditor().IsNull();
    ApplyItemTemplate(templateItem);
    templateItem->Close();
    verticalItemScroll = 1;
    verticalItemHeight = rowHeight;
    UpdateScrollBarRanges();
    // During a change of skin the remaining steps are left to ApplyDescriptor, which does them
    // once for all children.
    if (mReskinning) return S_OK;
    UpdateClientExtent();
    FillVisibleArea();
    UpdateItemControls(firstShownRow);
    return S_OK;
  }
  const ZRRESULT result = LScrollView::AddChild(child, descriptor);
  const RCPtr<LListBoxItem> item(dynamic_cast<LListBoxItem *>(child.Get()));
  if (result >= 0 && !descriptor.IsNull() && !item.IsNull() && item->GetParent().Get() == this) {
    const String name = NameOf(descriptor);
    // Cuts off the four letters of "item" and reads the number after them. A name such as
    // "ItemControl1" has no digit in that place and yields 0, so a control made by
    // CreateItemControls is not entered a second time here.
    const int32_t n = name.StartsWith(String(L"item")) ? LeadingNumber(name.MidToEnd(4)) : 0;
    // Controls must arrive in order without gaps: with two present, just number 3 is taken. The 0
    // of a name without a number never matches, as the sum is at least 1.
    if (n == GetItemControlCount() + 1) {
      mItemControls.push_back(item);
      WireItemControl(item);
    }
  }
  return result;
}

// When true, the list's own width follows its widest row: SetContentWidth and
// OnScrollBarVisibilityChanged then call FitWidthToContent. Without a descriptor or a font the
// answer is false.
bool LListBox::TemplateExpandsHorizontally() const {
  if (mTemplateDescriptor.IsNull() || mTemplateDescriptor->GetFontDescriptor().IsNull()) {
    return false;
  }
  return mTemplateDescriptor->GetFontDescriptor()->GetXOverflow() == LFontDescriptor::kOverflowExpand;
}

// When true, UpdateClientExtent makes the content as wide as the widest row and gives every item
// control that width.
bool LListBox::TemplateSizedBySelf() const {
  if (mTemplateDescriptor.IsNull() || mTemplateDescriptor->GetLayout().IsNull()) return false;
  return mTemplateDescriptor->GetLayout()->sizeX.kind == kSizeSelf;
}

int32_t LListBox::ApplyItemTemplate(const RCPtr<LListBoxItem> &templateItem) {
  if (templateItem.IsNull()) return E_INVALIDARG;
  const RCPtr<LControl> self(this);
  const RCPtr<LLook> &look = GetLook(-1);
  const int32_t frame =
      look.IsNull() ? 0 : static_cast<int32_t>(GetRect().height - GetClientInsets(-1).height);
  // Fills the members emptyTextWidth and rowHeight, on which extents, scrolling and row widths are
  // based. The result can be ignored because MeasureRow puts in a usable height when it fails.
  templateItem->MeasureRow(emptyTextWidth, rowHeight);
  // An empty drop-down list still gets room for one row.
  if (dropDownMode) FitHeightToRows(rowHeight * std::max(GetItemCount(), 1) + frame);
  mTemplateApplied = true;
  return S_OK;
}

void LListBox::WireItemControl(const RCPtr<LListBoxItem> &item) {
  const NotificationDistributorRCPtr sender(item.Get());
  // Edits are listened to just for items that have an editor. One such item is enough to mark the
  // whole list as editable.
  if (!item->GetEditor().IsNull()) {
    mItemsEditable = true;
    mListHandlers->AddHandler(&LListBox::OnItemEdited, sender, kNidItemEdited);
  }
  mListHandlers->AddHandler(&LListBox::OnItemMouseDown, sender, kNidMouseDown);
  mListHandlers->AddHandler(&LListBox::OnItemMouseUp, sender, kNidMouseUp);
  mListHandlers->AddHandler(&LListBox::OnItemLeftDragConditionChange, sender,
                            kNidLeftDragConditionChange);
  mListHandlers->AddHandler(&LListBox::OnItemHoverConditionChange, sender,
                            kNidHoverConditionChange);
  item->SetForwardDragStart(dropDownMode);
  item->SetDragThreshold(dragThreshold);
}

void LListBox::UnwireItemControl(const RCPtr<LListBoxItem> &item) {
  const NotificationDistributorRCPtr sender(item.Get());
  // These names must match those registered in WireItemControl. A handler missing here would still
  // be called for an item that the list has given up.
  for (const wchar_t *name : {kNidItemEdited, kNidMouseDown, kNidMouseUp,
                              kNidLeftDragConditionChange, kNidHoverConditionChange}) {
    UnregisterNotification(sender, InternNotificationID(name));
  }
}

// ==== Item controls ====

int32_t LListBox::CreateItemControls() {
  if (mTemplateDescriptor.IsNull() || mTemplateDescriptor->GetLayout().IsNull()) return E_FAIL;
  const RCPtr<LControl> self(this);
  RCPtr<LLayoutDescriptor> layout;
  // The copy is changed, not the template's layout, which all item controls share as their
  // starting point.
  mTemplateDescriptor->GetLayout()->CopyToNew(layout);
  layout->dockedY = true;
  layout->anchorY = 0.0f;
  layout->positionY.absoluteOffset = 0.0;
  // Names count from 1, so this is both the number of the new control and, less one, its index in
  // mItemControls.
  const int32_t n = GetItemControlCount() + 1;
  if (n == 1) {
    layout->positionY.kind = kPositionClient;
    layout->positionY.name = String();
    layout->positionY.relativeOffset = 0.0f;
  } else {
    // Each item control starts where the one before it ends.
    layout->positionY.kind = kPositionSibling;
    // The control before is found by its name, so the names have to form an unbroken chain. The
    // relative offset of 1 stands for that control's far edge.
    layout->positionY.name = ItemControlName(n - 1);
    layout->positionY.relativeOffset = 1.0f;
  }
  RCPtr<LControlDescriptor> descriptor = mTemplateDescriptor->CreateSubControlDescriptor(ItemControlName(n));
  descriptor->SetLayout(layout);
  const RCPtr<LControl> made = CreateFromDescriptor(descriptor, self);
  const RCPtr<LListBoxItem> item(dynamic_cast<LListBoxItem *>(made.Get()));
  // A control of another class, or one that did not become a child of this list, cannot show rows
  // and is reported as a failure.
  if (item.IsNull() || item->GetParent().Get() != this) return E_FAIL;
  WireItemControl(item);
  item->SetUseParentToolTip(true);
  // Entered before UpdateItemControl is called, which looks its control up in this vector and
  // checks the index against its size.
  mItemControls.push_back(item);
  int32_t index = -1;
  UpdateItemControl(firstShownRow + GetItemControlCount() - 1, index);
  Distribute(LNotification::Create(kNidItemControlCreated, ConstRCPtr<LRefCountedObject>(item.Get())));
  return S_OK;
}

int32_t LListBox::FillVisibleArea() {
  // Making a control can come back here through InvalidateChildArea; mFilling ends that recursion.
  // The other conditions mean that there is no measured template to build from, or that a change
  // of skin is under way.
  if (mFilling || mReskinning || !mTemplateApplied || mTemplateDescriptor.IsNull()) return 1;
  const RCPtr<LControl> self(this);
  mFilling = true;
  // A hidden list that spares its rows gets a single item control, enough to supply a font and a
  // height. PrepareToShow has the others made.
  const bool hidden = mSparingHiddenRows && !GetLayout().IsNull() && !GetLayout()->visible;
  const RectT<double> client = GetClientInsets(-1);
  const double bottom = client.y + client.height + GetScrollOffset().y;
  int32_t result = S_OK;
  double previousBottom = -1.0;
  while (true) {
    double lastBottom = 0.0;
    if (!mItemControls.empty()) {
      const RectT<double> &rect = mItemControls.back()->GetRect();
      lastBottom = rect.y + rect.height;
      // An item control without height, or one that does not reach below the one before it,
      // would never fill the area.
      if (rect.height <= 0 || lastBottom <= previousBottom) {
        result = E_FAIL;
        break;
      }
    }
    // With a client area 100 high, no scrolling and rows of 30, the controls end at 30, 60, 90 and
    // 120. The loop stops after the fourth, which is cut off by the lower edge.
    if (lastBottom >= bottom) break;
    if (hidden && !mItemControls.empty()) break;
    previousBottom = lastBottom;
    if (CreateItemControls() < 0) {
      result = E_FAIL;
      break;
    }
  }
  // Every exit from the loop is a break, so this line is always reached. A return inside the loop
  // would leave the flag set and block all later fills.
  mFilling = false;
  return result;
}

// Moves to the first row not hidden at or after the start, then on by the given number of shown
// rows. With row 1 of five hidden, two steps from row 0 lead to row 3. Past the last row it goes
// on counting, so the result can be equal to or above the row count and callers have to check for
// it.
int32_t LListBox::StepShownRows(int32_t from, int32_t steps) const {
  const int32_t count = GetItemCount();
  int32_t row = from;
  while (row < count && RowAt(row).hidden) ++row;
  for (int32_t k = 0; k < steps; ++k) {
    ++row;
    while (row < count && RowAt(row).hidden) ++row;
  }
  return row;
}

// The reverse of StepShownRows: the number of shown rows from the first up to, but not including,
// the given row. With row 1 hidden, the count from 0 to 3 is 2. Positions past the last row count
// as shown, to agree with that method.
int32_t LListBox::CountShownRows(int32_t first, int32_t row) const {
  const int32_t count = GetItemCount();
  int32_t shown = 0;
  for (int32_t i = std::max(first, 0); i < row; ++i) {
    if (i >= count || !RowAt(i).hidden) ++shown;
  }
  return shown;
}

int32_t LListBox::CountAllShownRows() const { return CountShownRows(0, GetItemCount()); }

int32_t LListBox::UpdateItemControl(int32_t row, int32_t &itemControlIndex) {
  itemControlIndex = -1;
  const int32_t count = GetItemCount();
  // A row above the first shown one, or a hidden row, has no item control. That is no error: the
  // result is S_OK and the index stays -1.
  if (row < firstShownRow || row < 0 || (row < count && RowAt(row).hidden)) return S_OK;
  const int32_t k = CountShownRows(firstShownRow, row);
  // The row lies below the last item control. The positive result lets a loop over rows go on, as
  // it stops at negative ones.
  if (k >= GetItemControlCount()) return 1;
  itemControlIndex = k;
  const RCPtr<LListBoxItem> item = mItemControls[static_cast<size_t>(k)];
  const bool valid = row < count;
  if (valid) item->SetRow(RowAt(row), !mNotShownFill);
  // Comes after SetRow, so it overrides the enabled state that UpdateState took from the row. A
  // position past the last row is just disabled.
  item->SetEnabled(valid);
  return S_OK;
}

int32_t LListBox::UpdateItemControls(int32_t from) {
  if (mItemControls.empty()) return 1;
  const RCPtr<LControl> self(this);
  const int32_t count = GetItemCount();
  int32_t last = -1;
  int32_t lastRow = -1;
  if (firstShownRow < count) {
    // With 10 rows, first shown row 7 and five item controls, 3 rows are left. So last becomes 2,
    // lastRow becomes 9, and the controls 3 and 4 are emptied below.
    const int32_t shownAfter = CountShownRows(firstShownRow, count);
    last = std::min(shownAfter - 1, GetItemControlCount() - 1);
    if (last >= 0) lastRow = StepShownRows(firstShownRow, last);
  }
  for (int32_t k = last + 1; k < GetItemControlCount(); ++k) {
    const RCPtr<LListBoxItem> item = mItemControls[static_cast<size_t>(k)];
    item->SetRow(LListBoxRow(), true);
  }
  int32_t result = S_OK;
  // Rows above the first shown one are skipped. If no row is shown at all, last is -1 and the loop
  // does not run.
  for (int32_t row = std::max(from, firstShownRow); last >= 0 && row <= lastRow; ++row) {
    int32_t index = -1;
    result = UpdateItemControl(row, index);
    if (result < 0) break;
  }
  return result;
}

// Gives the position in mItemControls of the control that shows the row, or -1 if the row is
// hidden, outside the list or scrolled out of the controls' reach.
int32_t LListBox::GetItemControlIndex(int32_t row) const {
  if (row < firstShownRow || row < 0 || row >= GetItemCount() || RowAt(row).hidden) return -1;
  const int32_t k = CountShownRows(firstShownRow, row);
  return k < GetItemControlCount() ? k : -1;
}

int32_t LListBox::GetRowOfItemControl(const LControl *itemControl) const {
  for (size_t k = 0; k < mItemControls.size(); ++k) {
    if (mItemControls[k].Get() == itemControl) {
      // The control at position k shows the k-th shown row counted from firstShownRow. For a
      // control below the last row the result is not a valid row, as HitTestRow takes into
      // account.
      return StepShownRows(firstShownRow, static_cast<int32_t>(k));
    }
  }
  return -1;
}

int32_t LListBox::GetRowOfItem(const LListBoxItem *item) const {
  if (firstShownRow >= GetItemCount()) return -1;
  return GetRowOfItemControl(item);
}

RCPtr<LListBoxItem> LListBox::GetItemControl(int32_t index) const {
  if (index < 0 || index >= GetItemControlCount()) return nullptr;
  return mItemControls[static_cast<size_t>(index)];
}

RectT<double> LListBox::GetItemRect(int32_t row) const {
  const RCPtr<LListBoxItem> item = GetItemControl(GetItemControlIndex(row));
  return item.IsNull() ? RectT<double>{0, 0, 0, 0} : item->GetRect();
}

int32_t LListBox::HitTestRow(const PointT<int32_t> &point) const {
  const RectT<double> client = GetClientInsets(-1);
  const double width = GetLook(-1).IsNull() ? GetRect().width : client.width;
  const double height = GetLook(-1).IsNull() ? GetRect().height : client.height;
  const double x = point.x - client.x;
  const double y = point.y - client.y;
  // The left and upper edges belong to the area, the right and lower ones do not; the same holds
  // for the item rectangles below. A point on the border of two rows therefore hits one of them.
  if (x < 0 || y < 0 || x >= width || y >= height) return -1;
  const PointT<double> &scroll = GetScrollOffset();
  const double cx = x + scroll.x;
  const double cy = y + scroll.y;
  // Searched from the last control to the first, so where two overlap the later one wins.
  for (int32_t k = GetItemControlCount() - 1; k >= 0; --k) {
    const RectT<double> &rect = mItemControls[static_cast<size_t>(k)]->GetRect();
    if (cx >= rect.x && cx < rect.x + rect.width && cy >= rect.y && cy < rect.y + rect.height) {
      const int32_t row = GetRowOfItemControl(mItemControls[static_cast<size_t>(k)].Get());
      return row < GetItemCount() ? row : -1;
    }
  }
  return -1;
}

void LListBox::OnChildRemoved(const RCPtr<LControl> &child, int32_t index) {
  const auto found = std::find_if(mItemControls.begin(), mItemControls.end(),
                                  [&](const RCPtr<LListBoxItem> &item) { return item.Get() == child.Get(); });
  // The template is a child too but is not in this vector, so finding nothing is normal. A control
  // that was removed must go, or rows would still be mapped onto it.
  if (found != mItemControls.end()) mItemControls.erase(found);
  LScrollView::OnChildRemoved(child, index);
}

// ==== Scrolling ====

int32_t LListBox::FirstShownRowForOffset(double offsetY) const {
  const int32_t count = GetItemCount();
  if (count == 0 || rowHeight <= 0) return 0;
  // The offset is turned into a number of whole shown rows. With a row height of 20, an offset of
  // 50 gives 2, the third shown row; if row 1 is hidden, that is row 3. Negative offsets count as
  // 0.
  const int64_t v = static_cast<int64_t>(std::max(std::trunc(offsetY / rowHeight), 0.0));
  int64_t seen = -1;
  int32_t lastShown = -1;
  for (int32_t row = 0; row < count; ++row) {
    if (RowAt(row).hidden) continue;
    lastShown = row;
    if (++seen == v) return row;
  }
  // An offset beyond the end gives the last row that is shown, or 0 if all are hidden.
  return lastShown < 0 ? 0 : lastShown;
}

void LListBox::SetFirstShownRow(int32_t row) {
  if (row == firstShownRow) return;
  const RCPtr<LControl> self(this);
  // Set before the update, because UpdateItemControls maps every row relative to this member.
  firstShownRow = row;
  UpdateItemControls(firstShownRow);
  // The focused item control shows another row now: hidden and shown again, its editor and
  // focus follow.
  if (LRootWindow *window = GetRootWindowSlot().Get()) {
    const RCPtr<LControl> focused = window->GetFocusControl();
    for (const RCPtr<LListBoxItem> &item : mItemControls) {
      if (item.Get() != focused.Get()) continue;
      item->SetVisible(false);
      item->SetVisible(true);
      break;
    }
  }
}

void LListBox::UpdateLayerRegion(const PointT<double> &oldOffset, const PointT<double> &newOffset) {
  // A purely horizontal move leaves the mapping alone. Otherwise the item controls receive their
  // new rows before the base handles the move.
  if (oldOffset.y != newOffset.y) SetFirstShownRow(FirstShownRowForOffset(newOffset.y));
  LScrollView::UpdateLayerRegion(oldOffset, newOffset);
}

int32_t LListBox::CountFullyShownItemControls() const {
  const RCPtr<LLook> &look = GetLook(-1);
  const RectT<double> client = GetClientInsets(-1);
  const double visibleBottom =
      (look.IsNull() ? GetRect().height : client.y + client.height) + GetScrollOffset().y;
  int32_t n = 0;
  for (const RCPtr<LListBoxItem> &item : mItemControls) {
    // The first control that is cut off ends the count: with a visible height of 100 and rows of
    // 30 the result is 3. It is at least 1, so that EnsureVisible can work with pages of one row.
    if (item->GetRect().y + item->GetRect().height > visibleBottom) return std::max(n, 1);
    ++n;
  }
  // A hidden list that was spared its other item controls counts them where they would lie,
  // each below the one before, so that it scrolls as it will once they are made.
  if (mSparingHiddenRows && !mItemControls.empty()) {
    const RectT<double> &last = mItemControls.back()->GetRect();
    if (last.height > 0) {
      // For a single control that ends at 20, with a visible bottom of 100, floor(80 / 20) gives 4
      // more and a total of 5. The number is clamped to the row count before the cast.
      const double spare = std::floor((visibleBottom - (last.y + last.height)) / last.height);
      n += static_cast<int32_t>(std::clamp(spare, 0.0, static_cast<double>(GetItemCount())));
    }
  }
  return std::max(n, 1);
}

int32_t LListBox::EnsureVisible(int32_t row) {
  const int32_t count = GetItemCount();
  // Removing the only row asks for row -1.
  if (row < 0 || row >= count) return E_INVALIDARG;
  if (RowAt(row).hidden) {
    int32_t before = row - 1;
    while (before >= 0 && RowAt(before).hidden) --before;
    int32_t after = row + 1;
    while (after < count && RowAt(after).hidden) ++after;
    // A hidden row cannot be scrolled to. The nearest shown row before it takes its place, else
    // the nearest after it, and -1 if there is none.
    row = before >= 0 ? before : (after < count ? after : -1);
  }
  if (row < 0 || mItemControls.empty()) return 1;
  const RCPtr<LControl> self(this);
  const int32_t n = CountFullyShownItemControls();
  // The row that starts the last full page; -1 when all rows fit, which ranks after every row.
  int32_t lastPage = -1;
  // Counts shown rows back from the end. With 10 rows, none hidden, and n = 4, the rows 9, 8 and 7
  // are passed and lastPage becomes 6.
  for (int32_t i = count - 1, after = 0; i >= 0; --i) {
    if (RowAt(i).hidden) continue;
    if (after == n - 1) {
      lastPage = i;
      break;
    }
    ++after;
  }
  const auto beforeOrAt = [](int32_t a, int32_t b) { return b < 0 || a <= b; };
  const int32_t lastShown = StepShownRows(firstShownRow, n - 1);
  // The list stands further down than its last full page, which leaves empty space below the last
  // row. It is then scrolled back even if the requested row is in view.
  const bool lastPageBeforeFirst = lastPage >= 0 && lastPage < firstShownRow;
  if (!(row < firstShownRow || row > lastShown || lastPageBeforeFirst)) return S_OK;
  int32_t newFirst = firstShownRow;
  // A row above the view becomes the first one shown.
  if (beforeOrAt(row, lastPage) && row < firstShownRow) {
    newFirst = row;
  } else if (beforeOrAt(row, lastPage) && row > lastShown) {
    // A row below the view becomes the last one that is fully shown: for row 5 and n = 4 the loop
    // goes back three shown rows, to row 2.
    newFirst = row;
    for (int32_t back = 0; back < n - 1;) {
      int32_t previous = newFirst - 1;
      while (previous >= 0 && RowAt(previous).hidden) --previous;
      if (previous < 0) break;
      newFirst = previous;
      ++back;
    }
  } else if (lastPage >= 0) {
    newFirst = lastPage;
  }
  const bool wasDropDown = dropDownMode;
  dropDownMode = false;
  // The offset counts shown rows only, in step with FirstShownRowForOffset: two shown rows of 20
  // above give 40, and 40 / 20 leads back to the same row. The change of firstShownRow itself
  // happens in UpdateLayerRegion.
  SetScrollOffset({GetScrollOffset().x, static_cast<double>(CountShownRows(0, newFirst)) * rowHeight});
  dropDownMode = wasDropDown;
  return S_OK;
}

void LListBox::RefreshClientRect() {
  LScrollView::RefreshClientRect();
  if (!IsCreated()) return;
  // A taller area may need more item controls. They are made first, because EnsureVisible counts
  // how many fit.
  FillVisibleArea();
  // Asking for the row already on top moves the list just when it stands past its last full page,
  // as after it has grown.
  if (firstShownRow < GetItemCount()) EnsureVisible(firstShownRow);
}

bool LListBox::SetVisible(bool visible) {
  // Before the base shows the list, so that the spared item controls are there and filled by then.
  if (visible) PrepareToShow();
  return LScrollView::SetVisible(visible);
}

void LListBox::PrepareToShow() {
  if (!mSparingHiddenRows) return;
  // Cleared before filling, since FillVisibleArea would otherwise stop at one control while the
  // layout is still invisible. It also makes later calls return at once.
  mSparingHiddenRows = false;
  if (!IsCreated()) return;
  const RCPtr<LControl> self(this);
  const int32_t before = GetItemControlCount();
  FillVisibleArea();
  if (GetItemControlCount() == before) return;
  UpdateItemControls(firstShownRow);
  UpdateClientExtent();
}

void LListBox::InvalidateChildArea(const RCPtr<LControl> &child) {
  LScrollView::InvalidateChildArea(child);
  // A control that shrank or moved may have opened a gap at the lower end. The call that comes
  // from within a fill is turned away by mFilling.
  if (IsCreated()) FillVisibleArea();
}

// ==== Extents and widths ====

int32_t LListBox::GetTotalItemsHeight() const { return rowHeight * CountAllShownRows(); }

int32_t LListBox::MeasureRowWidth(int32_t row) const {
  // The font is taken from the first item control, so without any control the width cannot be
  // measured and counts as 0.
  if (row < 0 || row >= GetItemCount() || mItemControls.empty()) return 0;
  float width = static_cast<float>(emptyTextWidth);
  const RCPtr<LMeasurementRenderer> renderer = GetMeasurementRenderer();
  const RCPtr<LFont> &font = mItemControls.front()->GetFont();
  const Item &record = RowAt(row);
  if (!renderer.IsNull() && !font.IsNull() && !record.data.IsNull()) {
    width += renderer->MeasureText(record.data->ToString(), ConstRCPtr<LFont>(font.Get())).width;
  }
  // Adding 0.5 before the cut rounds to the nearest pixel: 12 for the empty item and 40.6 for the
  // text give 53.
  return static_cast<int32_t>(width + 0.5f);
}

int32_t LListBox::UpdateClientExtent() {
  if (suspendUpdates) return 1;
  const RCPtr<LControl> self(this);
  // Fixed rows and templates that size themselves make the content as wide as its widest row. In
  // the other case the width is 0 and just the height is set.
  const bool widthFollowsContent = mTemplateDescriptor.IsNull() || TemplateSizedBySelf();
  const double width = widthFollowsContent ? contentWidth : 0.0;
  SetClientExtent(width, GetTotalItemsHeight());
  if (widthFollowsContent && !mTemplateDescriptor.IsNull()) {
    for (const RCPtr<LListBoxItem> &item : mItemControls) {
      AnchoredPosition position;
      SizePlacement size;
      if (item->GetPositionPlacement(0, position, size) < 0) continue;
      // Anchor and offset of one half centre the control in the client area, and all controls get
      // the same width, that of the widest row.
      position.anchor = 0.5f;
      position.placement.kind = kPositionClient;
      position.placement.name = String();
      position.placement.relativeOffset = 0.5f;
      position.placement.absoluteOffset = 0.0;
      size.kind = kSizeSelf;
      size.name = String();
      size.relativeOffset = 0.0f;
      size.absoluteOffset = contentWidth;
      item->SetPositionPlacement(0, position, size);
    }
  }
  return S_OK;
}

int32_t LListBox::SetContentWidth(int32_t width) {
  // An unchanged width ends the call here, so a caller whose row count or row height changed must
  // update the extent itself.
  if (suspendUpdates || width == contentWidth) return 1;
  contentWidth = width;
  UpdateClientExtent();
  if (TemplateExpandsHorizontally()) {
    // The scroll bar takes its share of the width: a bar of 16 and content of 120 ask for 136, to
    // which FitWidthToContent adds the frame.
    FitWidthToContent(static_cast<int32_t>(GetScrollBarSizes().width) + contentWidth);
  }
  return S_OK;
}

int32_t LListBox::RecomputeContentWidth() {
  if (suspendUpdates) return 1;
  int32_t widest = 0;
  // All rows are measured, hidden ones included, so the time grows with the length of the list.
  // This is the way to find out that the widest row has become narrower.
  for (int32_t i = 0; i < GetItemCount(); ++i) widest = std::max(widest, MeasureRowWidth(i));
  return SetContentWidth(widest);
}

void LListBox::OnScrollBarVisibilityChanged(int32_t axis) {
  // Axis 1 is the vertical one; its bar takes width away from the rows, so the list has to be
  // fitted again.
  if (axis == 1 && TemplateExpandsHorizontally()) {
    FitWidthToContent(static_cast<int32_t>(GetScrollBarSizes().width) + contentWidth);
  }
}

// ==== Sizing for drop-down lists ====

int32_t LListBox::FitHeightToRows(int32_t height) {
  if (suspendUpdates) return 1;
  RCPtr<LControl> root;
  GetRootControl(root);
  const double rootHeight = root.IsNull() ? 0.0 : root->GetRect().height;
  const RCPtr<LLook> &look = GetLook(-1);
  const double frame = look.IsNull() ? 0.0 : GetRect().height - GetClientInsets(-1).height;
  // The rows may be no taller than the root control, but one row always fits. With 1000 wanted, a
  // root of 600 and a frame of 4, the list becomes 604 high. Without a root the limit is a single
  // row.
  const double rows = std::min<double>(height, std::max<double>(rowHeight, rootHeight));
  AnchoredPosition position;
  SizePlacement size;
  if (GetPositionPlacement(1, position, size) < 0) return E_FAIL;
  size.kind = kSizeSelf;
  size.name = String();
  size.relativeOffset = 0.0f;
  size.absoluteOffset = RoundHalfAway(rows + frame);
  return SetPositionPlacement(1, position, size);
}

int32_t LListBox::SnapSizeToRows() {
  if (rowHeight <= 0) return E_FAIL;
  const RCPtr<LLook> &look = GetLook(-1);
  const double frame = look.IsNull() ? 0.0 : GetRect().height - GetClientInsets(-1).height;
  // Cuts a limit down to whole rows plus the frame, and never below one row: with a frame of 4 and
  // rows of 20, a limit of 110 becomes 104 and one of 10 would become 24.
  const auto snapLimit = [&](double limit) {
    return std::max(std::floor((limit - frame) / rowHeight) * rowHeight + frame, rowHeight + frame);
  };
  LimitPlacement minimum;
  LimitPlacement maximum;
  if (GetSizeLimitPlacements(1, minimum, maximum) >= 0) {
    // A limit that is not set, or that does not exceed the frame, is left as it is.
    if (minimum.kind == kLimitSet && minimum.absoluteOffset > frame) {
      minimum.absoluteOffset = snapLimit(minimum.absoluteOffset);
    }
    if (maximum.kind == kLimitSet && maximum.absoluteOffset > frame) {
      maximum.absoluteOffset = snapLimit(maximum.absoluteOffset);
    }
    SetSizeLimitPlacements(1, minimum, maximum);
  }
  AnchoredPosition position;
  SizePlacement size;
  if (GetPositionPlacement(1, position, size) < 0) return E_FAIL;
  // A size without a positive absolute part is not given in pixels here, so there is nothing to
  // snap.
  if (size.absoluteOffset > 0) {
    size.absoluteOffset = std::max(std::floor(size.absoluteOffset / rowHeight) * rowHeight + frame,
                                   rowHeight + frame);
    SetPositionPlacement(1, position, size);
  }
  return S_OK;
}

int32_t LListBox::FitWidthToContent(int32_t width) {
  const RCPtr<LLook> &look = GetLook(-1);
  const double frame = look.IsNull() ? 0.0 : GetRect().width - GetClientInsets(-1).width;
  AnchoredPosition position;
  SizePlacement size;
  if (GetPositionPlacement(0, position, size) < 0) return E_FAIL;
  size.kind = kSizeSelf;
  size.name = String();
  size.relativeOffset = 0.0f;
  // The width passed in is that of the content; the frame around the client area is added so that
  // the content fits inside.
  size.absoluteOffset = RoundHalfAway(frame + width);
  return SetPositionPlacement(0, position, size);
}

PointT<double> LListBox::GetPositionInParentClient() const {
  PointT<double> point = GetPosition();
  const RCPtr<LControl> &parent = GetParent();
  if (parent.IsNull()) return point;
  // Adds the origin of the parent's client area and takes off how far the parent is scrolled: 30
  // with an origin of 2 and a scroll of 10 gives 22.
  const RectT<double> client = parent->GetClientInsets(-1);
  point.x += client.x - parent->GetScrollOffset().x;
  point.y += client.y - parent->GetScrollOffset().y;
  return point;
}

}  // namespace ZR
