/*
 * Scrolls content that is larger than the view, with two optional bars and an optional corner. The
 * client extent, set directly or worked out from the children, is compared with the client
 * rectangle in LayoutScrollBars, which shows or hides the bars and then updates their ranges. A
 * bar's value change becomes a scroll offset in OnScrollBarValueChange, and UpdateLayerRegion
 * carries an offset back to the bars with that handler silenced. These paths call into each other,
 * so mUpdatingBars, mScrolling, mClientRectGuard and mApplyingDescriptor keep them from running in
 * circles or on half-applied state.
 */
#include "ZRFramework/Controls/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "ZRFramework/ControlBase/ControlNotificationNames.h"
#include "ZRFramework/ControlBase/RootWindow.h"
#include "ZRFramework/Controls/Scrollbar.h"
#include "ZRFramework/System/RootWindowInterface.h"

namespace ZR {

namespace {

// Extents closer than this are the same extent.
constexpr double kExtentTolerance = 2.220446049250313e-15;
// The limit of an axis without extent: every offset is allowed.
constexpr double kUnlimited = 4503599627370496.0;  // 2^52

// Axis numbers in this class: 0 is horizontal, 1 is vertical.
int32_t HorizontalAxis() { return 0; }

// A coordinate as an integer: saturated at the 32-bit range, else rounded half away from zero.
int32_t ToEdge(double value) {
  // The limits are tested first because casting a double outside the 32-bit range to int32_t is
  // undefined.
  if (value < -2147483648.0) return INT32_MIN;
  if (value > 2147483647.0) return INT32_MAX;
  return static_cast<int32_t>(RoundHalfAway(value));
}

bool IsTrueText(const StringT<wchar_t, char> &text) {
  // Spaces around the word and its case do not matter, so " True " counts; other texts, "1" among
  // them, do not.
  return text.Trim().ToLower() == StringT<wchar_t, char>(L"true");
}

double Coordinate(const PointT<double> &point, int32_t axis) { return axis == 0 ? point.x : point.y; }

}  // namespace

LScrollView::LScrollView(const RCPtr<LControl> &parent, const String &name)
    : LControl(parent, name) {}

LScrollView::~LScrollView() = default;

// ==== Notifications ====

void LScrollView::ReceiveNotification(const NotificationDistributorRCPtr &sender,
                                      const ConstNotificationRCPtr &notification) {
  if (IsCreated() && DispatchAtLevel(mHandlerTable, sender, notification)) return;
  LControl::ReceiveNotification(sender, notification);
}

ZRRESULT LScrollView::UnregisterNotification(const NotificationDistributorRCPtr &distributor,
                                             NotificationID id) {
  if (!mHandlerTable.IsNull()) mHandlerTable->RemoveHandler(distributor, id);
  return LControl::UnregisterNotification(distributor, id);
}

ZRRESULT LScrollView::ReleaseInternalReferences() {
  mHorizontalBar = nullptr;
  mVerticalBar = nullptr;
  mCorner = nullptr;
  return LControl::ReleaseInternalReferences();
}

// ==== Set-up ====

ZRRESULT LScrollView::Initialize() {
  const ZRRESULT result = LControl::Initialize();
  if (result < 0) return result;
  // Has to exist before SetUpScrollBars, which adds the bars' handlers to it.
  mHandlerTable = new LNotificationHandler<LScrollView>(this);
  mCorner = GetChild(L"corner");
  // A child that is missing or of another type leaves the pointer null, and the view then works
  // without that bar.
  mHorizontalBar = RCPtr<LScrollbar>(dynamic_cast<LScrollbar *>(GetChild(L"hBar").Get()));
  mVerticalBar = RCPtr<LScrollbar>(dynamic_cast<LScrollbar *>(GetChild(L"vBar").Get()));
  return SetUpScrollBars();
}

ZRRESULT LScrollView::ApplyCreateParams() {
  const ZRRESULT result = LControl::ApplyCreateParams();
  const RCPtr<LControlDescriptor> &descriptor = GetDescriptor();
  if (descriptor.IsNull() || descriptor->GetCreateParams().IsNull()) return result;
  const RCPtr<LCreateParamTable> &params = descriptor->GetCreateParams();
  String text;
  // Bit 1 stands for x and bit 2 for y, so both parameters set to true give mode 3, and neither
  // gives 0, which turns the automatic extent off.
  int32_t mode = 0;
  if (params->FindParam(L"AUTO_CLIENT_EXTENT_X", text) && IsTrueText(text)) mode |= 1;
  if (params->FindParam(L"AUTO_CLIENT_EXTENT_Y", text) && IsTrueText(text)) mode |= 2;
  mAutoClientExtentMode = mode;
  mAutoClientExtentMargin = {0, 0};
  UpdateAutoClientExtent();
  return result;
}

ZRRESULT LScrollView::SetUpScrollBars() {
  // Works out both thicknesses, subscribes to the bars and lays them out. It runs from Initialize
  // and again for a live re-skin, so each step has to stand being repeated.
  if (!mCorner.IsNull()) {
    const RCPtr<LControlDescriptor> &descriptor = mCorner->GetDescriptor();
    const RCPtr<LLayoutDescriptor> layout =
        descriptor.IsNull() ? mCorner->GetLayout() : descriptor->GetLayout();
    if (!layout.IsNull()) {
      // A thickness is fixed, or a share of a child's width or height.
      const auto thickness = [this](const SizePlacement &size, double &out) {
        if (size.kind == kSizeSelf) {
          out = size.absoluteOffset;
          return true;
        }
        // With a share of 0.5, an offset of 2 and a child 34 wide, the thickness is 19. When the
        // named child is missing the earlier thickness stays and the call still succeeds.
        if (size.kind == kSizeSiblingWidth || size.kind == kSizeSiblingHeight) {
          const RCPtr<LControl> &child = GetChild(size.name);
          if (!child.IsNull()) {
            const double extent =
                size.kind == kSizeSiblingWidth ? child->GetRect().width : child->GetRect().height;
            out = size.relativeOffset * extent + size.absoluteOffset;
          }
          return true;
        }
        return false;
      };
      // Leaving here means the bars are not subscribed to, a state that FollowOffset checks for.
      if (!thickness(layout->sizeX, mVerticalBarWidth)) return E_FAIL;
      thickness(layout->sizeY, mHorizontalBarHeight);
    }
  } else {
    // Zero makes the code below fall back on the thickness in each bar's own layout.
    mVerticalBarWidth = 0;
    mHorizontalBarHeight = 0;
  }
  const auto ownThickness = [](const RCPtr<LScrollbar> &bar, int32_t axis) {
    const RCPtr<LControlDescriptor> &descriptor = bar->GetDescriptor();
    const RCPtr<LLayoutDescriptor> layout =
        descriptor.IsNull() ? bar->GetLayout() : descriptor->GetLayout();
    return layout.IsNull() ? 0.0 : layout->Size(axis).absoluteOffset;
  };
  if (!mHorizontalBar.IsNull()) {
    // Once the view is created the subscription is already there, so a re-skin must not add it a
    // second time.
    if (!IsCreated()) {
      mHandlerTable->AddHandler(&LScrollView::OnScrollBarValueChange,
                                NotificationDistributorRCPtr(mHorizontalBar.Get()), kNidValueChange);
    }
    if (mHorizontalBarHeight == 0) mHorizontalBarHeight = ownThickness(mHorizontalBar, 1);
  }
  if (!mVerticalBar.IsNull()) {
    if (!IsCreated()) {
      mHandlerTable->AddHandler(&LScrollView::OnScrollBarValueChange,
                                NotificationDistributorRCPtr(mVerticalBar.Get()), kNidValueChange);
    }
    if (mVerticalBarWidth == 0) mVerticalBarWidth = ownThickness(mVerticalBar, 0);
  }
  LayoutScrollBars();
  return S_OK;
}

ZRRESULT LScrollView::ApplyDescriptor(const RCPtr<LControlDescriptor> &descriptor) {
  // While this is set, ShowScrollBar rewrites a thickness even if the bar's shown state stays the
  // same, and RefreshClientRect on a created view stops before touching extent or bars.
  mApplyingDescriptor = true;
  if (!IsCreated()) {
    const ZRRESULT result = LControl::ApplyDescriptor(descriptor);
    mApplyingDescriptor = false;
    return result;
  }
  // A live re-skin: the extent is applied once, after the bars were set up again.
  const int32_t mode = mAutoClientExtentMode;
  // Mode 0 makes UpdateAutoClientExtent return at once, so nothing the base class does meanwhile
  // can derive an extent from children that are only partly re-skinned.
  mAutoClientExtentMode = 0;
  const ZRRESULT result = LControl::ApplyDescriptor(descriptor);
  SetUpScrollBars();
  mAutoClientExtentMode = mode;
  if (mode != 0) {
    const SizeT<int32_t> children = GetChildrenExtent();
    // An axis whose bit is off keeps its extent. With mode 1, children 300 wide and a margin of
    // 10, x becomes 310 and y is untouched.
    const double x = (mode & 1) != 0 ? children.width + mAutoClientExtentMargin.x : mClientExtent.x;
    const double y = (mode & 2) != 0 ? children.height + mAutoClientExtentMargin.y : mClientExtent.y;
    SetClientExtent(x, y);
  }
  LayoutScrollBars();
  // Also lowers mClientRectGuard. It returns early because mApplyingDescriptor is still set, which
  // is why the bars are laid out just before it.
  RefreshClientRect();
  mApplyingDescriptor = false;
  return result;
}

// ==== The extent ====

int32_t LScrollView::SetClientExtent(double x, double y) {
  // Answering 1 for an unchanged extent ends the loop in which laying out the bars recomputes the
  // extent, and a new extent lays out the bars again.
  if (std::fabs(x - mClientExtent.x) < kExtentTolerance &&
      std::fabs(y - mClientExtent.y) < kExtentTolerance) {
    return 1;
  }
  const RCPtr<LControl> self(this);
  // Stored before the bars are updated, since the layout and any nested call read it from here.
  mClientExtent = {x, y};
  UpdateScrollBars();
  Distribute(LNotification::Create(kNidClientExtentChange));
  return 0;
}

int32_t LScrollView::SetAutoClientExtent(int32_t mode, int32_t marginX, int32_t marginY) {
  // Turning the mode to 0 leaves the last extent standing; it is not reset.
  mAutoClientExtentMode = mode;
  mAutoClientExtentMargin = {marginX, marginY};
  UpdateAutoClientExtent();
  return 0;
}

int32_t LScrollView::UpdateAutoClientExtent() {
  // Answers 1 when the mode is off or the extent did not change, and 0 when it was set. A mode
  // outside 1 to 3 also gives 0, but changes nothing.
  if (mAutoClientExtentMode == 0) return 1;
  if (mAutoClientExtentMode < 0 || mAutoClientExtentMode > 3) return 0;
  const SizeT<int32_t> children = GetChildrenExtent();
  const double x = static_cast<double>(children.width) + mAutoClientExtentMargin.x;
  const double y = static_cast<double>(children.height) + mAutoClientExtentMargin.y;
  switch (mAutoClientExtentMode) {
    case 1:
      return SetClientExtent(x, mClientExtent.y);
    case 2:
      return SetClientExtent(mClientExtent.x, y);
    default:
      return SetClientExtent(x, y);
  }
}

SizeT<int32_t> LScrollView::GetChildrenExtent() const {
  // Starting from zero means children lying wholly at negative coordinates cannot make the extent
  // negative, and no children give 0 by 0.
  SizeT<int32_t> extent{0, 0};
  const ControlArray &children = GetChildList().GetChildren();
  for (int32_t i = 0; i < children.GetCount(); ++i) {
    const LControl &child = **children.GetConstPtrAt(static_cast<uint32_t>(i));
    const RCPtr<LLayoutDescriptor> &layout = child.GetLayout();
    const RectT<double> &rect = child.GetRect();
    if (layout.IsNull() || !layout->IsDocked(0)) {
      // Position and size are rounded separately: x 10.5 and width 20.5 give 11 + 21 = 32, not 31.
      // The sum is made in 64 bits because two saturated edges would overflow 32. A child docked
      // on one axis is left out of that axis but can still count on the other.
      const int64_t right = int64_t{ToEdge(rect.x)} + ToEdge(rect.width);
      extent.width = static_cast<int32_t>(std::clamp<int64_t>(
          std::max<int64_t>(extent.width, right), INT32_MIN, INT32_MAX));
    }
    if (layout.IsNull() || !layout->IsDocked(1)) {
      const int64_t bottom = int64_t{ToEdge(rect.y)} + ToEdge(rect.height);
      extent.height = static_cast<int32_t>(std::clamp<int64_t>(
          std::max<int64_t>(extent.height, bottom), INT32_MIN, INT32_MAX));
    }
  }
  return extent;
}

// ==== The bars ====

bool LScrollView::IsScrollBarShown(int32_t axis) const {
  const RCPtr<LScrollbar> &bar = axis == HorizontalAxis() ? mHorizontalBar : mVerticalBar;
  if (bar.IsNull()) return false;
  const RCPtr<LLayoutDescriptor> &layout = bar->GetLayout();
  // The state is read from the bar itself, not from a flag. ShowScrollBar hides a bar by giving it
  // no thickness, so an empty rectangle means hidden.
  return (layout.IsNull() || layout->visible) && bar->GetRect().width > 0 &&
         bar->GetRect().height > 0;
}

SizeT<double> LScrollView::GetScrollBarSizes() const {
  // The corner's width is the vertical bar's thickness and its height the horizontal bar's, the
  // same place ShowScrollBar writes them to.
  if (!mCorner.IsNull()) return {mCorner->GetRect().width, mCorner->GetRect().height};
  return {mVerticalBar.IsNull() ? 0.0 : mVerticalBar->GetRect().width,
          mHorizontalBar.IsNull() ? 0.0 : mHorizontalBar->GetRect().height};
}

// The stored thickness stays unscaled, so a change of scale factor needs no new set-up. A width of
// 17 at a scale of 1.5 gives 25.5, which ShowScrollBar cuts to 25.
double LScrollView::VerticalThickness() const { return GetScaleFactor() * mVerticalBarWidth; }
double LScrollView::HorizontalThickness() const { return GetScaleFactor() * mHorizontalBarHeight; }

void LScrollView::UpdateScrollBars() { LayoutScrollBars(); }

int32_t LScrollView::LayoutScrollBars() {
  const double vT = VerticalThickness();
  const double hT = HorizontalThickness();
  // A new extent found further down calls back into this method through SetClientExtent; the flag
  // turns that nested call away with 1.
  if (mUpdatingBars) return 1;
  mUpdatingBars = true;
  const RCPtr<LControl> self(this);

  bool verticalWasOn = false;
  bool horizontalWasOn = false;
  if (!mCorner.IsNull()) {
    verticalWasOn = mCorner->GetRect().width > 0;
    horizontalWasOn = mCorner->GetRect().height > 0;
  } else {
    verticalWasOn = !mVerticalBar.IsNull() && mVerticalBar->GetRect().width > 0;
    horizontalWasOn = !mHorizontalBar.IsNull() && mHorizontalBar->GetRect().height > 0;
  }

  const RectT<double> before = GetClientRect();
  // The room there would be with neither bar showing, so that the decision does not depend on
  // which bars happen to be on now.
  const double fullWidth = before.width + (verticalWasOn ? vT : 0.0);
  const double fullHeight = before.height + (horizontalWasOn ? hT : 0.0);

  // The needs below are judged by the extent, so it has to be current first; the nested layout
  // this may ask for is refused by the flag.
  UpdateAutoClientExtent();
  bool needV = fullHeight < mClientExtent.y;
  const bool needH = (fullWidth - (needV ? vT : 0.0)) < mClientExtent.x;
  // A bar takes room from the other axis, so one can force the other. With 200 by 100 of room,
  // bars 17 thick and an extent of 210 by 90, the height fits at first; the horizontal bar leaves
  // 83, less than 90, so the vertical bar is needed too.
  if (needH && !needV) needV = (fullHeight - hT) < mClientExtent.y;
  ShowScrollBar(1, needV);
  ShowScrollBar(0, needH);
  UpdateScrollBarRanges();

  if (IsScrollBarShown(1) != verticalWasOn) OnScrollBarVisibilityChanged(1);
  if (IsScrollBarShown(0) != horizontalWasOn) OnScrollBarVisibilityChanged(0);
  const RectT<double> after = GetClientRect();
  if (after.x != before.x || after.y != before.y || after.width != before.width ||
      after.height != before.height) {
    OnClientRectChanged();
  }
  // The children may have moved or been resized with the new client rectangle, so the extent is
  // worked out once more while nested layouts are still held off.
  UpdateAutoClientExtent();
  mUpdatingBars = false;
  return 0;
}

void LScrollView::ShowScrollBar(int32_t axis, bool show) {
  const bool horizontal = axis == HorizontalAxis();
  const RCPtr<LScrollbar> &bar = horizontal ? mHorizontalBar : mVerticalBar;
  if (bar.IsNull()) return;
  if (IsScrollBarShown(axis) == show && !mApplyingDescriptor) return;
  // The thickness lives on the corner when there is one: the bars' sizes refer to it.
  const RCPtr<LControl> target = mCorner.IsNull() ? RCPtr<LControl>(bar.Get()) : mCorner;
  // Thickness lies across the scrolling direction: a horizontal bar's is its height, a vertical
  // bar's its width.
  const int32_t across = horizontal ? 1 : 0;
  AnchoredPosition position;
  SizePlacement size;
  // The current placement is read so that the position can be written back unchanged; only the
  // size is replaced.
  if (target->GetPositionPlacement(across, position, size) < 0) return;
  size.kind = kSizeSelf;
  size.absoluteOffset = show ? std::trunc(horizontal ? HorizontalThickness() : VerticalThickness())
                             : 0.0;
  target->SetPositionPlacement(across, position, size);
}

void LScrollView::UpdateScrollBarRanges() {
  const RectT<double> client = GetClientRect();
  if (!mHorizontalBar.IsNull() && !mHorizontalBar->GetParent().IsNull()) {
    UpdatePixelRange(*mHorizontalBar, 0, client.width, mClientExtent.x);
  }
  if (!mVerticalBar.IsNull() && !mVerticalBar->GetParent().IsNull()) {
    // Item mode concerns the vertical bar alone; the horizontal one scrolls in pixels either way.
    if (IsItemMode()) {
      UpdateItemRange(*mVerticalBar, client.height);
    } else {
      UpdatePixelRange(*mVerticalBar, 1, client.height, mClientExtent.y);
    }
  }
}

void LScrollView::UpdatePixelRange(LScrollbar &bar, int32_t axis, double size, double extent) {
  const RCPtr<LScrollbar> keep(&bar);
  float visible = 1.0f;
  float page = 1.0f;
  if (size < extent) {
    visible = static_cast<float>(size / extent);
    page = static_cast<float>(std::clamp(size / (extent - size), 0.0, 1.0));
  }
  bar.SetRange(0.0, extent - size, 0);
  bar.visibleFraction = visible;
  bar.UpdateThumbSize();
  bar.pageStep = page;
  bar.lineStep = page / 10.0f;
  // The offset the bar stands for, which a shrinking extent may have moved.
  double implied = std::trunc(RoundHalfAway((extent - size) * bar.GetValue()));
  // The product is negative when the content is smaller than the view, and the offset then goes
  // back to the start. Otherwise a bar at 0.5 whose range shrinks from 200 to 100 moves the offset
  // from 100 to 50.
  if (implied < 0) implied = 0;
  const PointT<double> &offset = GetScrollOffset();
  if (implied != Coordinate(offset, axis)) {
    SetScrollOffset(axis == 0 ? PointT<double>{implied, offset.y} : PointT<double>{offset.x, implied});
  }
}

void LScrollView::UpdateItemRange(LScrollbar &bar, double size) {
  const RCPtr<LScrollbar> keep(&bar);
  // Here the range counts whole rows. With items 20 high, an extent of 500 and a size of 110,
  // there are 25 rows with 5 visible, so a line is 1/20, a page 0.25 and the visible part 0.2.
  const double rows = std::trunc(mClientExtent.y / verticalItemHeight);
  const double visibleRows = std::trunc(size / verticalItemHeight);
  if (visibleRows < rows) {
    bar.lineStep = 1.0 / (rows - visibleRows);
    bar.pageStep = std::min(1.0, bar.lineStep * visibleRows);
    bar.visibleFraction = visibleRows / rows;
  } else {
    bar.lineStep = 1.0;
    bar.pageStep = std::min(visibleRows, 1.0);
    bar.visibleFraction = 1.0;
  }
  bar.UpdateThumbSize();
  // Read as a row before the range changes, because the same normalized value means another row
  // afterwards: row 15 of 20 is 0.75, but in a range of 30 it has to become 0.5 to stay on row 15.
  const double userValue = bar.NormalizedToRange(bar.GetValue());
  const double maximum = rows > visibleRows ? rows - visibleRows : 0.0;
  bar.SetRange(0.0, maximum, 0);
  bar.SetValue(bar.RangeToNormalized(std::min(userValue, maximum)));
  // A bar already at its end keeps its value, so no change comes back to move the offset: fewer
  // rows must still pull it back to the last row there is.
  const double implied = std::trunc(bar.NormalizedToRange(bar.GetValue())) * verticalItemHeight;
  const PointT<double> &offset = GetScrollOffset();
  if (implied != offset.y) SetScrollOffset({offset.x, implied});
}

NHRESULT LScrollView::OnScrollBarValueChange(const NotificationDistributorRCPtr &sender,
                                             const ConstNotificationRCPtr &) {
  const LScrollbar *bar = dynamic_cast<const LScrollbar *>(sender.Get());
  if (bar == nullptr) return 1;
  PointT<double> offset = GetScrollOffset();
  const double userValue = bar->NormalizedToRange(bar->GetValue());
  if (bar == mHorizontalBar.Get()) {
    offset.x = RoundHalfAway(userValue);
  } else if (bar == mVerticalBar.Get()) {
    // Item mode cuts to a whole row so that a row starts at the top edge: 3.7 with items 20 high
    // gives an offset of 60.
    offset.y = IsItemMode() ? std::trunc(userValue) * verticalItemHeight : RoundHalfAway(userValue);
  } else {
    return 1;
  }
  SetScrollOffset(offset);
  return 1;
}

void LScrollView::FollowOffset(const RCPtr<LScrollbar> &bar, double offset, double range) {
  // Bars hold a value from 0 to 1, so an offset of 50 in a range of 200 becomes 0.25. A range of
  // zero or less gives 0 and avoids the division.
  const double value = range <= 0 ? 0.0 : offset / range;
  if (mHandlerTable.IsNull() ||
      !mHandlerTable->HasHandler(bar.Get(), InternNotificationID(kNidValueChange))) {
    // A bar this view never subscribed to (its set-up failed) just follows.
    bar->SetValue(value);
    return;
  }
  // Without this the new value would come back through OnScrollBarValueChange, which rounds it and
  // sets the offset again.
  CAutoNotificationDisabler<LScrollView> silence(
      mHandlerTable, NotificationDistributorRCPtr(bar.Get()), kNidValueChange);
  bar->SetValue(value);
}

void LScrollView::UpdateLayerRegion(const PointT<double> &oldOffset,
                                    const PointT<double> &newOffset) {
  const RectT<double> client = GetClientRect();
  if (!mHorizontalBar.IsNull()) {
    FollowOffset(mHorizontalBar, newOffset.x, std::max(mClientExtent.x - client.width, 0.0));
  }
  if (!mVerticalBar.IsNull()) {
    FollowOffset(mVerticalBar, newOffset.y, std::max(mClientExtent.y - client.height, 0.0));
  }
  LControl::UpdateLayerRegion(oldOffset, newOffset);
}

// ==== Keeping the extent current ====

void LScrollView::InvalidateChildArea(const RCPtr<LControl> &child) {
  // Changes to children caused by the view's own layout, scrolling or client rectangle update are
  // skipped, as they would start the same work again from inside it.
  if (!mUpdatingBars && !mScrolling && !mClientRectGuard && !child.IsNull()) {
    const RCPtr<LLayoutDescriptor> &layout = child->GetLayout();
    if (!layout.IsNull() && layout->dockedX && layout->dockedY) {
      LayoutScrollBars();
    } else {
      UpdateAutoClientExtent();
    }
  }
  LControl::InvalidateChildArea(child);
}

void LScrollView::UpdateClientRect() {
  // Stays set until RefreshClientRect clears it, so child changes in between do not recompute
  // anything.
  mClientRectGuard = true;
  LControl::UpdateClientRect();
}

void LScrollView::RefreshClientRect() {
  LControl::RefreshClientRect();
  mClientRectGuard = false;
  if (mApplyingDescriptor && IsCreated()) return;
  UpdateAutoClientExtent();
  // A changed extent has laid out the bars already, but an unchanged one has not, and the client
  // size may still be new.
  LayoutScrollBars();
}

void LScrollView::OnChildRemoved(const RCPtr<LControl> &child, int32_t index) {
  LControl::OnChildRemoved(child, index);
  // Without a root window the extent is left as it is.
  if (GetRootWindowSlot().IsNull()) return;
  UpdateAutoClientExtent();
}

// ==== Geometry ====

RectT<double> LScrollView::GetClientRect() const {
  RectT<double> rect = LControl::GetClientRect();
  const SizeT<double> bars = GetScrollBarSizes();
  if (IsScrollBarShown(1)) rect.width = std::max(rect.width - bars.width, 0.0);
  if (IsScrollBarShown(0)) rect.height = std::max(rect.height - bars.height, 0.0);
  return rect;
}

RectT<double> LScrollView::GetScrollLimits(const RCPtr<LControl> &) const {
  const RectT<double> client = GetClientRect();
  const auto range = [](double extent, double size) {
    // An extent of 300 in a client width of 100 allows offsets up to 200, and one of 50 allows
    // none. An extent of zero or less does not mean nothing to scroll but no limit.
    return extent <= 0 ? kUnlimited : std::max(extent - size, 0.0);
  };
  return {0, 0, range(mClientExtent.x, client.width), range(mClientExtent.y, client.height)};
}

RectT<double> LScrollView::GetViewRect() const {
  const PointT<double> &offset = GetScrollOffset();
  const RCPtr<LLook> &look = GetLook(-1);
  const SizeT<double> size = look.IsNull() ? GetSize()
                                           : SizeT<double>{GetClientInsets(-1).width,
                                                           GetClientInsets(-1).height};
  const RectT<double> children = GetChildrenBounds();
  // The size is the smaller of the view's own and the children's far edge, and at least 1: a view
  // 200 wide with children from 10 to 60 gives 60.
  return {std::max(offset.x, 0.0), std::max(offset.y, 0.0),
          std::max(std::min(size.width, children.x + children.width), 1.0),
          std::max(std::min(size.height, children.y + children.height), 1.0)};
}

double LScrollView::GetMaximumExtent(int32_t axis) {
  const RCPtr<LLayoutDescriptor> &layout = GetLayout();
  if (layout.IsNull()) return 0.0;
  const LimitPlacement &maximum = layout->MaxSize(axis);
  // Any other kind of limit is answered with the children's extent, so the view need not grow
  // beyond its content.
  if (maximum.kind == kLimitNone) return LControl::GetMaximumExtent(axis);
  const SizeT<int32_t> children = GetChildrenExtent();
  return axis == 0 ? children.width : children.height;
}

void LScrollView::SetScrollOffset(const PointT<double> &offset) {
  // The earlier state is restored instead of cleared, so that a nested call does not end the
  // protection of the outer one.
  const bool wasScrolling = mScrolling;
  mScrolling = true;
  LControl::SetScrollOffset(offset);
  mScrolling = wasScrolling;
}

// ==== The wheel ====

ZRRESULT LScrollView::OnMouseWheel(const RCPtr<LMouseWheelParam> &param) {
  const bool vertical = IsScrollBarShown(1);
  const bool horizontal = IsScrollBarShown(0);
  if (!vertical && !horizontal) return 1;
  const uint32_t modifiers = param.IsNull() ? 0 : param->GetModifiers();
  // The vertical bar is preferred; Alt picks the horizontal one, but only when both are shown.
  // Shift moves by a page instead of a line.
  RCPtr<LScrollbar> target = vertical ? mVerticalBar : mHorizontalBar;
  if (vertical && horizontal && (modifiers & kPointerAlt) != 0) target = mHorizontalBar;
  const double step = (modifiers & kPointerShift) != 0 ? target->pageStep : target->lineStep;
  const bool towardsUser = !param.IsNull() && param->GetDirection() == kWheelDown;
  // Only the bar is moved; the offset follows through its value change. A null parameter counts as
  // turning away from the user and lowers the value.
  target->SetValue(target->GetValue() + (towardsUser ? step : -step));
  return 0;
}

ZRRESULT LScrollView::OnMouseHWheel(const RCPtr<LMouseWheelParam> &param) {
  const bool vertical = IsScrollBarShown(1);
  const bool horizontal = IsScrollBarShown(0);
  if (!vertical && !horizontal) return 1;
  const uint32_t modifiers = param.IsNull() ? 0 : param->GetModifiers();
  // The preference is the reverse of OnMouseWheel's: horizontal first, vertical as the fallback.
  // Alt plays no part here.
  const RCPtr<LScrollbar> target = horizontal ? mHorizontalBar : mVerticalBar;
  const double step = (modifiers & kPointerShift) != 0 ? target->pageStep : target->lineStep;
  // Turning left raises the value; another direction or a null parameter lowers it.
  const bool adds = !param.IsNull() && param->GetDirection() == kWheelLeft;
  target->SetValue(target->GetValue() + (adds ? step : -step));
  return 0;
}

}  // namespace ZR
