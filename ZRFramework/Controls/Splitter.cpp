/*
 * Lets the user drag a thin bar to share room between neighbouring controls. Outside a drag the
 * bar's position hangs on one sibling by name, so changing that sibling's size is what moves the
 * bar. BeginDrag pins the bar at its present coordinate and takes the limits, OnDragMoved carries
 * the drag offset into the sibling's size, and EndDrag ties the bar to the sibling again;
 * mAttached links these steps. Relayout uses the same limit computation to bring a bar back into
 * range.
 */
#include "ZRFramework/Controls/Splitter.h"

#include <algorithm>
#include <cmath>

#include "ZRFramework/System/WindowAppServices.h"

namespace ZR {

namespace {

// No position limit: the largest coordinate a double holds exactly.
constexpr double kNoUpperLimit = 4503599627370496.0;
// A laid-out extent counts as held by its limits from this difference on.
constexpr double kLimitedTolerance = 2.220446049250313e-15;

constexpr int32_t kSplitterLookNormal = 0;
constexpr int32_t kSplitterLookHover = 1;
constexpr int32_t kSplitterLookDraggedOver = 2;
// Added to one of the three looks above, so 3 to 5 mirror 0 to 2; the disabled look has no focused
// variant.
constexpr int32_t kSplitterLookFocusOffset = 3;
constexpr int32_t kSplitterLookDisabled = 6;

}  // namespace

LSplitterBase::LSplitterBase(const RCPtr<LControl> &parent, const String &name, bool vertical)
    : LControl(parent, name), mVertical(vertical) {}

LSplitterBase::~LSplitterBase() { mAttached = nullptr; }

ZRRESULT LSplitterBase::ReleaseInternalReferences() {
  mAttached = nullptr;
  return LControl::ReleaseInternalReferences();
}

// The cursor is set whatever the base returned, and the base's result is passed on. Without window
// services the cursor is left alone.
ZRRESULT LSplitterBase::Initialize() {
  const ZRRESULT result = LControl::Initialize();
  if (IWindowAppServices *services = GetWindowAppServices()) {
    SetCursor(services->GetAppCursor(mVertical ? L"UI_CURSOR_SIZE_WE" : L"UI_CURSOR_SIZE_NS"));
  }
  return result;
}

void LSplitterBase::OnConditionsChanged(const RCPtr<LConditionsParam> &param) {
  if (param->TurnedOn(kConditionLeftDragging)) {
    SetDragMode(kDragMoveWithScroll, mVertical ? kDragFlagX : kDragFlagY);
  } else if (param->TurnedOff(kConditionLeftDragging)) {
    // EndDrag restores the placement only while mAttached is set, so the reference has to outlast
    // that call.
    mAttached = nullptr;
  }
  const uint32_t conditions = param->GetConditions();
  const bool focus = (conditions & kConditionHasFocus) != 0;
  const bool hover = (conditions & kConditionHover) != 0;
  const bool capture = (conditions & kConditionCapture) != 0;
  int32_t look;
  // Disabled wins over every other state. A drag with the pointer over a focused bar gives 2 + 3 =
  // 5, with the pointer outside 1 + 3 = 4. A capture without a left drag shows no hover look.
  if (!IsEnabled(true)) {
    look = kSplitterLookDisabled;
  } else if (capture && (conditions & kConditionLeftDragging) != 0) {
    look = (hover ? kSplitterLookDraggedOver : kSplitterLookHover) + (focus ? kSplitterLookFocusOffset : 0);
  } else {
    look = (hover && !capture ? kSplitterLookHover : kSplitterLookNormal) + (focus ? kSplitterLookFocusOffset : 0);
  }
  SetLook(look);
}

// ==== Limits ====

RCPtr<LControl> LSplitterBase::FindAttachedSibling() const {
  AnchoredPosition position;
  SizePlacement size;
  if (GetParent().IsNull() || GetPositionPlacement(Axis(), position, size) < 0) return nullptr;
  // BeginDrag switches an attached bar to kPositionClient, so this yields null during its drag and
  // Relayout does not correct against the pointer.
  if (position.placement.kind != kPositionSibling) return nullptr;
  return GetParent()->GetChild(position.placement.name);
}

// Each limit is p moved by how far a control can still shrink or grow, and each further sibling
// can only narrow the range. A maximum extent of 0 or less means no maximum. Conflicting
// neighbours can leave lower above upper, which the callers have to handle.
void LSplitterBase::ComputeLimits(const RCPtr<LControl> &attached, double attachedSize, double p,
                                  bool fresh, double &lower, double &upper) const {
  const int32_t axis = Axis();
  lower = 0.0;
  upper = kNoUpperLimit;
  if (!attached.IsNull()) {
    const double smallest = attached->GetDesiredExtent(axis);
    const double largest = attached->GetMaximumExtent(axis);
    // With p 200, a size of 150, a smallest extent of 50 and a largest of 300, lower becomes 200 -
    // 100 = 100 and upper 200 + 150 = 350.
    lower = std::max(0.0, p - (attachedSize - smallest));
    if (largest > 0) upper = std::min(kNoUpperLimit, p + (largest - attachedSize));
  }
  const RCPtr<LControl> parent = GetParent();
  if (parent.IsNull() || GetLayout().IsNull()) return;
  const int32_t ownOrder = GetLayout()->layoutOrder;
  const String &ownName = GetName();
  for (int32_t i = 0; i < parent->GetChildCount(); ++i) {
    const RCPtr<LControl> child = parent->GetChildAt(static_cast<uint32_t>(i));
    if (child.Get() == this || child->GetLayout().IsNull() ||
        child->GetLayout()->layoutOrder <= ownOrder) {
      continue;
    }
    AnchoredPosition position;
    SizePlacement size;
    if (child->GetPositionPlacement(axis, position, size) < 0) continue;
    float relative = 0.0f;
    // A size tied to the splitter is looked at before a position tied to it. The relative offset
    // then tells the side: 0 refers to the bar's start, anything else to a place beyond it.
    if (size.kind == kSizeSibling && size.name == ownName) {
      relative = size.relativeOffset;
    } else if (position.placement.kind == kPositionSibling && position.placement.name == ownName &&
               size.kind != kSizeSelf) {
      relative = position.placement.relativeOffset;
    } else {
      continue;
    }
    double extent = child->GetExtent(axis);
    if (fresh) {
      // Only a sibling that its own limits hold back needs room from the splitter.
      RectT<double> placed;
      if (ComputeControlPlacement(child->GetLayout().Get(), parent.Get(), {}, {}, {},
                                  child->GetScaleFactor(), placed) < 0) {
        continue;
      }
      PointT<double> limitedPosition{placed.x, placed.y};
      SizeT<double> limitedSize{placed.width, placed.height};
      child->ComputeMinimumSize(limitedPosition, limitedSize);
      child->ComputeMaximumSize(limitedPosition, limitedSize);
      const double freshExtent = axis == 0 ? placed.width : placed.height;
      const double limitedExtent = axis == 0 ? limitedSize.width : limitedSize.height;
      // A sibling whose limits leave its extent unchanged sets no limit. One given 60 but needing
      // 80 goes on, and if it lies after the bar, upper becomes p + (60 - 80), so Relayout moves
      // the bar back by 20.
      if (std::fabs(freshExtent - limitedExtent) < kLimitedTolerance) continue;
      extent = freshExtent;
    }
    const double smallest = child->GetDesiredExtent(axis);
    const double largest = child->GetMaximumExtent(axis);
    // For an extent of 180, a smallest extent of 80 and p 200, a sibling before the bar raises
    // lower to 100, while one after it brings upper down to 300.
    if (relative == 0.0f) {
      // The sibling ends where the splitter starts: it shrinks as the splitter moves back.
      lower = std::max(lower, p - (extent - smallest));
      if (largest > 0) upper = std::min(upper, p + (largest - extent));
    } else {
      // The sibling starts after the splitter: it shrinks as the splitter moves on.
      upper = std::min(upper, p + (extent - smallest));
      if (largest > 0) lower = std::max(lower, p - (largest - extent));
    }
  }
}

// ==== Drag ====

void LSplitterBase::BeginDrag() {
  // Holds a reference so that the splitter outlives whatever the calls below set off.
  const RCPtr<LControl> self(this);
  const int32_t axis = Axis();
  const double p = GetPositionOn(axis);
  mAttached = FindAttachedSibling();
  if (!mAttached.IsNull()) {
    AnchoredPosition position;
    SizePlacement size;
    GetPositionPlacement(axis, position, size);
    // Both offsets are overwritten below; EndDrag needs them to rebuild the placement.
    mSavedPositionOffset = position.placement.absoluteOffset;
    mSavedPositionRelativeOffset = position.placement.relativeOffset;
    // Placed where it stands while it moves; the sibling's name is kept for the way back.
    position.placement.kind = kPositionClient;
    position.placement.relativeOffset = 0.0f;
    position.placement.absoluteOffset = p;
    SetPositionPlacement(axis, position, size);
    AnchoredPosition attachedPosition;
    SizePlacement attachedSize;
    mAttached->GetPositionPlacement(axis, attachedPosition, attachedSize);
    // The size at the start of the drag is the fixed base for each later move.
    mAttachedSize = attachedSize.absoluteOffset;
  }
  // Without an attached sibling mAttachedSize may be left from an earlier drag, but it is read
  // only together with one.
  ComputeLimits(mAttached, mAttachedSize, p, false, mLowerLimit, mUpperLimit);
  LControl::BeginDrag();
}

void LSplitterBase::GetDragLimits(RectT<double> &limits) {
  // The drag keeps the whole bar inside the rectangle: widened by the bar's own extent, the
  // rectangle keeps its position between the limits, wherever on the bar the press was.
  AnchoredPosition position;
  SizePlacement size;
  GetPositionPlacement(Axis(), position, size);
  // Limits of 100 and 300 with a bar 4 thick give a span of 204, so the bar's start can reach 300.
  // Crossed limits count as a zero range, which holds the bar at the lower one.
  const double span = std::max(0.0, mUpperLimit - mLowerLimit) + size.absoluteOffset;
  if (mVertical) {
    limits.x = mLowerLimit;
    limits.width = span;
  } else {
    limits.y = mLowerLimit;
    limits.height = span;
  }
}

void LSplitterBase::OnDragMoved(const RCPtr<LPointWithModifiersParam> &) {
  if (mAttached.IsNull()) return;
  const RCPtr<LControl> attached = mAttached;
  const int32_t axis = Axis();
  AnchoredPosition position;
  SizePlacement size;
  attached->GetPositionPlacement(axis, position, size);
  // Counted from the size at the drag's start, not the current one, so moves do not add up twice:
  // 150 with an offset of 30 gives 180, however many moves led there.
  size.absoluteOffset = mAttachedSize + (mVertical ? GetDragOffset().x : GetDragOffset().y);
  attached->SetPositionPlacement(axis, position, size);
}

void LSplitterBase::EndDrag() {
  const RCPtr<LControl> self(this);
  if (!mAttached.IsNull()) {
    const int32_t axis = Axis();
    AnchoredPosition position;
    SizePlacement size;
    GetPositionPlacement(axis, position, size);
    // The sibling's name is still in the placement, because BeginDrag changed only the kind and
    // the offsets.
    position.placement.kind = kPositionSibling;
    position.placement.relativeOffset = mSavedPositionRelativeOffset;
    position.placement.absoluteOffset = mSavedPositionOffset;
    SetPositionPlacement(axis, position, size);
  }
  LControl::EndDrag();
}

// ==== Re-layout ====

ZRRESULT LSplitterBase::Relayout(int32_t width, int32_t height) {
  // The base goes first, since the position and the extents read below must be those of the new
  // layout.
  const ZRRESULT result = LControl::Relayout(width, height);
  const RCPtr<LControl> self(this);
  const RCPtr<LControl> attached = FindAttachedSibling();
  // A splitter that resizes nothing cannot correct its place.
  if (attached.IsNull()) return result;
  const int32_t axis = Axis();
  AnchoredPosition position;
  SizePlacement size;
  attached->GetPositionPlacement(axis, position, size);
  const double p = GetPositionOn(axis);
  double lower = 0.0;
  double upper = 0.0;
  ComputeLimits(attached, size.absoluteOffset, p, true, lower, upper);
  // Neighbours that cannot all be satisfied cross the limits; swapped, they still form a range,
  // and a bar already inside it stays put.
  if (lower > upper) std::swap(lower, upper);
  double correction = 0.0;
  if (p < lower) {
    correction = lower - p;
  } else if (p > upper) {
    correction = upper - p;
  }
  if (correction != 0.0) {
    // Read again: the extents asked above may have laid the sibling out.
    attached->GetPositionPlacement(axis, position, size);
    // The bar follows the sibling's end, so the sibling grows by what the bar lacks: p 80 with
    // lower 100 adds 20, p 320 with upper 300 takes 20 away.
    size.absoluteOffset += correction;
    attached->SetPositionPlacement(axis, position, size);
  }
  return result;
}

}  // namespace ZR
