// Dragging controls with the left button: moving a control over drop targets (mode 1), within
// limits (2, and 3 with edge auto-scroll), resizing it by its edges (4, and 5 with edge
// auto-scroll), and panning its content with a flick at the end (6); the drop-target search and
// the hooks through which controls take dragged controls and files.
#include <algorithm>
#include <cmath>

#include "ZRFramework/ControlBase/Control.h"
#include "ZRFramework/ControlBase/ControlBaseServices.h"
#include "ZRFramework/ControlBase/RootWindow.h"

namespace ZR {

namespace {

using String = StringT<wchar_t, char>;

// Depth of the strip along a view's edge in which the pointer triggers auto-scroll.
constexpr double kEdgeZone = 30.0;
// Factor from the pointer's depth in the edge strip to the scroll velocity: a depth of 10 gives
// (10 + 1) * 15 = 165.
constexpr double kScrollSpeedPerPixel = 15.0;

CursorHandle AppCursor(const wchar_t *name) {
  IWindowAppServices *services = GetWindowAppServices();
  return services == nullptr ? nullptr : services->GetAppCursor(name);
}

void SetWindowCursor(LRootWindow *rootWindow, const wchar_t *name) {
  if (rootWindow != nullptr) rootWindow->SetCursor(AppCursor(name));
}

// Auto-scroll wanted on one axis during a single mouse move. With neither direction set, scrolling
// on that axis is stopped, whatever the speed says.
struct ScrollRequest {
  bool towardsEnd = false;    // right or down
  bool towardsStart = false;  // left or up
  // Depth of the pointer in the edge strip, not negative; the sign is applied when the scroll is
  // started.
  double speed = 0.0;
};

bool ListContains(const LControl::ControlArray &list, const LControl *control) {
  for (int32_t i = 0; i < list.GetCount(); ++i) {
    if (list.GetConstPtrAt(static_cast<uint32_t>(i))->Get() == control) return true;
  }
  return false;
}

}  // namespace

ZRRESULT LControl::SetDragMode(int32_t mode, int32_t flags) {
  mDragMode = mode;
  mDragFlags = flags;
  return S_OK;
}

ZRRESULT LControl::SetDragThreshold(int32_t pixels) {
  if (pixels < 0) return E_INVALIDARG;
  mDragThreshold = pixels;
  return S_OK;
}

// Also clears the caller's pointer, so a caller that still needs the control passes a separate
// reference.
void LControl::ClearHitTestExclusion(RCPtr<LControl> &control) {
  if (!control.IsNull()) control->mHitTestExcluded = false;
  control = nullptr;
}

// By default the question climbs the parent chain until an override answers; a control without a
// parent refuses. OnFilesDropped climbs the same way and ends with S_FALSE.
bool LControl::CanAcceptFiles(const RCPtr<LFileList> &files) {
  return !mParent.IsNull() && mParent->CanAcceptFiles(files);
}

ZRRESULT LControl::OnFilesDropped(const RCPtr<LFileList> &files) {
  return mParent.IsNull() ? S_FALSE : mParent->OnFilesDropped(files);
}

// Records the base from which OnDragMouseMove computes placements. mDragOrigin holds the position
// offsets for x and y in 0 and 1, the size offsets in 2 and 3. For a move over drop targets, the
// control is first unclipped and docked, and its former state is kept for EndDrag to restore.
void LControl::BeginDrag() {
  const PointT<double> parentScroll = mParent.IsNull() ? PointT<double>{} : mParent->mScrollOffset;
  if (mDragging[0]) {
    mSizeAtStart = {mRect.width, mRect.height};
    mParentScrollAtStart = parentScroll;
  }
  if (mDragMode == kDragMoveOverTargets && mDragging[0]) {
    mDropTarget = nullptr;
    mWasUnclipped = !IsClipped();
    // Drawn above everything while it moves.
    SetClipToParent(false);
    for (int32_t axis = 0; axis < 2; ++axis) {
      AnchoredPosition position;
      SizePlacement size;
      GetPositionPlacement(axis, position, size);
      mWasDocked[axis] = position.docked;
      if (!position.docked) {
        position.docked = true;
        // A docked offset does not include the parent's scroll. A control at 240 in a parent
        // scrolled by 100 gets 140, and so stays where it was on screen.
        position.placement.absoluteOffset =
            GetPositionOn(axis) - (axis == 0 ? parentScroll.x : parentScroll.y);
        SetPositionPlacement(axis, position, size);
      }
    }
  }
  // Has to follow the docking above: the origins must be offsets of the placement that the moves
  // will write.
  for (int32_t axis = 0; axis < 2; ++axis) {
    AnchoredPosition position;
    SizePlacement size;
    GetPositionPlacement(axis, position, size);
    mDragOrigin[axis] = position.placement.absoluteOffset;
    mDragOrigin[2 + axis] = size.absoluteOffset;
  }
}

// Makes the current placement the new base in the middle of a drag. The press point moves on by
// the offset already applied: pressed at 105 with an offset of 7, it becomes 112, and the same
// pointer position then yields 0. Origins, size and parent scroll are read again to match.
void LControl::UpdateDragOffset() {
  mPressPoint.x += mDragOffset.x;
  mPressPoint.y += mDragOffset.y;
  mSizeAtStart = {mRect.width, mRect.height};
  mParentScrollAtStart = mParent.IsNull() ? PointT<double>{} : mParent->mScrollOffset;
  for (int32_t axis = 0; axis < 2; ++axis) {
    AnchoredPosition position;
    SizePlacement size;
    GetPositionPlacement(axis, position, size);
    mDragOrigin[axis] = position.placement.absoluteOffset;
    mDragOrigin[2 + axis] = size.absoluteOffset;
  }
}

// Works in stages: measure the offset since the press, clamp it to the limits, write the placement
// or scroll, find the drop target, then start or stop auto-scroll. Later stages use the clamped
// offset and the scroll requests of earlier ones, so the order matters.
void LControl::OnDragMouseMove(const RCPtr<LPointWithModifiersParam> &param) {
  if (param.IsNull()) return;
  // Keeps this control alive through the callbacks below, which may release other references to
  // it.
  const RCPtr<LControl> self(this);
  const RCPtr<LControl> parent = mParent;
  LRootWindow *rootWindow = FindRootWindow();
  const PointT<double> pointer{static_cast<double>(param->GetX()),
                               static_cast<double>(param->GetY())};
  const PointT<double> rootPosition = GetRootPosition();
  const PointT<double> rootPoint{pointer.x + rootPosition.x, pointer.y + rootPosition.y};
  // The pointer is relative to the control, so adding mRect makes the offset independent of the
  // control's own movement. Pressed at 105, a control at 100 with the pointer at 12 gives 7; once
  // moved to 107, the unmoved pointer reads 5 and the result is still 7.
  const double offset[2] = {mRect.x + pointer.x - mPressPoint.x,
                            mRect.y + pointer.y - mPressPoint.y};
  // Without limits the offset passes unchanged, as when moving over drop targets.
  double clamped[2] = {offset[0], offset[1]};
  ScrollRequest requests[2];
  // Relies on the numeric order of the modes: the two limited moves and the two resizes must stay
  // adjacent.
  const bool limited = mDragMode >= kDragMoveInLimits && mDragMode <= kDragResizeWithScroll;
  const bool edgeScroll = mDragMode == kDragMoveWithScroll || mDragMode == kDragResizeWithScroll;

  RectT<double> visible;
  RectT<double> limits;
  if (limited && !parent.IsNull()) {
    const RectT<double> client = parent->GetClientRect();
    // Expressed in the parent's content coordinates, scroll included, like the positions it is
    // compared with.
    visible = {client.x + parent->mScrollOffset.x, client.y + parent->mScrollOffset.y,
               client.width, client.height};
    // The visible area is the starting value, which GetDragLimits may then change.
    limits = visible;
    GetDragLimits(limits);
    const double origin[2] = {mDragOrigin[0], mDragOrigin[1]};
    const double originSize[2] = {mDragOrigin[2], mDragOrigin[3]};
    const double press[2] = {mPressPoint.x, mPressPoint.y};
    const double sizeAtStart[2] = {mSizeAtStart.width, mSizeAtStart.height};
    const int32_t growEdge[2] = {kDragEdgeRight, kDragEdgeBottom};
    const int32_t shrinkEdge[2] = {kDragEdgeLeft, kDragEdgeTop};
    for (int32_t axis = 0; axis < 2; ++axis) {
      const double start = axis == 0 ? limits.x : limits.y;
      const double extent = axis == 0 ? limits.width : limits.height;
      double low = 0;
      double high = 0;
      if (mDragMode <= kDragMoveWithScroll) {
        // Keeps both edges inside the limits. With limits 0 to 400, origin 50 and size 100, the
        // offset may run from -50 to 250.
        low = start - origin[axis];
        high = start + extent - (origin[axis] + originSize[axis]);
        // A control larger than the limits is held at their start. With extent 80, origin 50 and
        // size 100, low is -50 and high would be -70.
        if (high < low) high = low;
      } else {
        // When resizing, it is the pointer that is confined, not the whole control, so the range
        // is measured from the press point.
        low = start - press[axis];
        high = start + extent - press[axis];
        // A resized control keeps at least one pixel.
        if ((mDragFlags & growEdge[axis]) != 0 && low <= -sizeAtStart[axis]) {
          low = 1 - sizeAtStart[axis];
        }
        // Dragging the left or top edge shrinks the control as the offset grows: at size 40 the
        // offset stops at 39.
        if ((mDragFlags & shrinkEdge[axis]) != 0 && high >= sizeAtStart[axis]) {
          high = sizeAtStart[axis] - 1;
        }
      }
      // std::clamp requires its lower bound not to exceed the upper one. The one-pixel rule may
      // have raised low above high, and then low wins.
      clamped[axis] = std::clamp(offset[axis], low, std::max(low, high));
    }

    if (edgeScroll) {
      PointT<double> q = pointer;
      parent->ConvertPointFrom(this, q);
      q.x += parent->mScrollOffset.x;
      q.y += parent->mScrollOffset.y;
      const double p[2] = {mRect.x + pointer.x, mRect.y + pointer.y};
      const int32_t axisFlags[2] = {kDragFlagX | kDragEdgeRight | kDragEdgeLeft,
                                    kDragFlagY | kDragEdgeTop | kDragEdgeBottom};
      for (int32_t axis = 0; axis < 2; ++axis) {
        const double vStart = axis == 0 ? visible.x : visible.y;
        const double vExtent = axis == 0 ? visible.width : visible.height;
        const double lStart = axis == 0 ? limits.x : limits.y;
        const double lExtent = axis == 0 ? limits.width : limits.height;
        const bool allowed = (mDragFlags & axisFlags[axis]) != 0;
        // Just the edge of the half the pointer is in is considered, so an axis cannot ask for
        // both directions.
        if ((axis == 0 ? q.x : q.y) > vStart + vExtent / 2) {
          const double vEnd = std::trunc(vStart + vExtent);
          const double lEnd = std::trunc(lStart + lExtent);
          // The strip is at its full 30 when the limits end at or before the visible area, and
          // narrows as they reach beyond it. With the visible end at 400 and limits ending at 410
          // it starts at 380; with limits ending at 430 or later, the pointer must reach 400
          // itself.
          const double zone = vEnd - std::clamp(kEdgeZone + vEnd - lEnd, 0.0, kEdgeZone);
          if (p[axis] >= zone) {
            requests[axis].speed = p[axis] - zone;
            requests[axis].towardsEnd = allowed;
          }
        } else {
          // Mirror image of the end: limits that start 10 before the visible area leave a strip of
          // 20.
          const double zone = vStart + std::clamp(std::trunc(kEdgeZone + lStart - vStart), 0.0, kEdgeZone);
          if (p[axis] <= zone) {
            requests[axis].speed = zone - p[axis];
            requests[axis].towardsStart = allowed;
          }
        }
      }
    }
    for (int32_t axis = 0; axis < 2; ++axis) {
      // An axis held at its limit does not scroll.
      if (clamped[axis] != offset[axis]) requests[axis] = ScrollRequest();
    }
    // Kept for UpdateDragOffset, which moves the press point on by this amount.
    mDragOffset = {clamped[0], clamped[1]};
  }

  // Apply the offset.
  if (mDragMode >= kDragMoveOverTargets && mDragMode <= kDragMoveWithScroll) {
    const int32_t axisFlags[2] = {kDragFlagX, kDragFlagY};
    for (int32_t axis = 0; axis < 2; ++axis) {
      if ((mDragFlags & axisFlags[axis]) == 0) continue;
      AnchoredPosition position;
      SizePlacement size;
      GetPositionPlacement(axis, position, size);
      double correction = 0.0;
      // Parent scroll since the start has to come off a docked offset, which does not include it.
      // From origin 20 with an offset of 70 and 50 scrolled meanwhile, the new offset is 20 + 70 -
      // 50 = 40.
      if (position.docked && !parent.IsNull()) {
        correction = (axis == 0 ? parent->mScrollOffset.x - mParentScrollAtStart.x
                                : parent->mScrollOffset.y - mParentScrollAtStart.y);
      }
      // Computed from the origin, not from the last placement, so errors do not add up over many
      // moves.
      position.placement.absoluteOffset = mDragOrigin[axis] + clamped[axis] - correction;
      SetPositionPlacement(axis, position, size);
    }
  } else if (mDragMode == kDragResizeInLimits || mDragMode == kDragResizeWithScroll) {
    const int32_t startEdge[2] = {kDragEdgeLeft, kDragEdgeTop};
    const int32_t endEdge[2] = {kDragEdgeRight, kDragEdgeBottom};
    for (int32_t axis = 0; axis < 2; ++axis) {
      const bool fromStart = (mDragFlags & startEdge[axis]) != 0;
      const bool fromEnd = (mDragFlags & endEdge[axis]) != 0;
      if (!fromStart && !fromEnd) continue;
      AnchoredPosition position;
      SizePlacement size;
      GetPositionPlacement(axis, position, size);
      // With both edges of an axis flagged, the start edge takes precedence.
      if (fromStart) {
        double correction = 0.0;
        if (position.docked && !parent.IsNull()) {
          correction = (axis == 0 ? parent->mScrollOffset.x - mParentScrollAtStart.x
                                  : parent->mScrollOffset.y - mParentScrollAtStart.y);
        }
        position.placement.absoluteOffset = mDragOrigin[axis] + clamped[axis] - correction;
        // Position and size change by opposite amounts, which holds the far edge still: x 50 and
        // width 100 with an offset of 30 become x 80 and width 70, still ending at 150.
        size.absoluteOffset = mDragOrigin[2 + axis] - clamped[axis];
      } else {
        size.absoluteOffset = mDragOrigin[2 + axis] + clamped[axis];
      }
      SetPositionPlacement(axis, position, size);
    }
  } else if (mDragMode == kDragPan) {
    const RectT<double> scrollLimits =
        parent.IsNull() ? GetScrollLimits(self) : parent->GetScrollLimits(self);
    const double dt = static_cast<double>(static_cast<int32_t>(mMoveTime - mLastMoveTime)) / 1000.0;
    // Without elapsed time the whole step is skipped, mDragOffset included. That avoids a division
    // by zero, and the movement is picked up by the next event with a later time.
    if (dt > 0) {
      // The flags are compared as whole values: 1 pans along x, 2 along y, 3 along both. Any
      // further bit turns panning off.
      const bool axisEnabled[2] = {mDragFlags == 3 || mDragFlags == 1,
                                   mDragFlags == 3 || mDragFlags == 2};
      PointT<double> scroll = mScrollOffset;
      const double previous[2] = {mDragOffset.x, mDragOffset.y};
      for (int32_t axis = 0; axis < 2; ++axis) {
        // Previous minus current, so the content follows the pointer: going from 10 to 25 gives
        // -15, and a scroll of 100 becomes 85.
        const double d = previous[axis] - offset[axis];
        // Averages the new speed with the old to smooth out jitter: -15 in 0.05 s is -300, and
        // with an old value of -100 the result is -200. The first sample, or one after a gap of
        // 0.2 s or more, counts alone.
        mDragVelocity[axis] = (mDragVelocity[axis] == 0 || dt >= 0.2)
                                  ? d / dt
                                  : 0.5 * d / dt + 0.5 * mDragVelocity[axis];
        if (axisEnabled[axis] && d != 0) {
          const double minimum = axis == 0 ? scrollLimits.x : scrollLimits.y;
          const double range = axis == 0 ? scrollLimits.width : scrollLimits.height;
          double &value = axis == 0 ? scroll.x : scroll.y;
          value = std::clamp(value + d, minimum, minimum + range);
        }
      }
      SetScrollOffset(scroll);
      mDragOffset = {offset[0], offset[1]};
    }
  }

  // Drop targets.
  if (mDragMode == kDragMoveOverTargets && rootWindow != nullptr) {
    // The dragged control lies under the pointer and would otherwise be hit itself. The flag is
    // cleared right after the test so that normal mouse handling finds the control again.
    mHitTestExcluded = true;
    PointT<int32_t> local;
    RCPtr<LControl> hit = rootWindow->HitTest(
        {RoundToInt32(rootPoint.x), RoundToInt32(rootPoint.y)}, local, false);
    RCPtr<LControl> excluded(this);
    ClearHitTestExclusion(excluded);
    RCPtr<LControl> target;
    PointT<double> targetPoint{static_cast<double>(local.x), static_cast<double>(local.y)};
    if (!hit.IsNull()) {
      target = hit->FindDropTarget(self, rootPoint);
      if (!target.IsNull() && target.Get() != hit.Get()) {
        // The hit test's local point belongs to the control that was hit; when another one takes
        // the drop, the point must be converted to it.
        target->ConvertPointFrom(hit.Get(), targetPoint);
        targetPoint = {RoundHalfAway(targetPoint.x), RoundHalfAway(targetPoint.y)};
      }
    }
    // The old target is stopped and left before the new one is entered, so two targets are not
    // active at once.
    if (target.Get() != mDropTarget.Get()) {
      if (!mDropTarget.IsNull()) {
        const RCPtr<LControl> old = mDropTarget;
        old->StopAutoScroll(0);
        old->StopAutoScroll(1);
        old->OnDragLeave(self);
      }
      mDropTarget = target;
      if (!target.IsNull()) {
        SetWindowCursor(rootWindow, L"UI_CURSOR_DROP_MOVE");
        target->OnDragEnter(self);
      }
    }
    if (target.IsNull()) SetWindowCursor(rootWindow, L"UI_CURSOR_NO_DROP");
    if (!mDropTarget.IsNull()) {
      mDropTarget->OnDragOver(self, rootPoint);
      // A mask of the edges towards which the target may be scrolled; 0 means no auto-scroll.
      const int32_t sides = mDropTarget->CanHostDraggedControl(self);
      if (sides != 0) {
        const RectT<double> client = mDropTarget->GetClientInsets(-1);
        const PointT<double> scroll = mDropTarget->mScrollOffset;
        // In content coordinates, to match start and end. With a client origin of 0, a scroll of
        // 200 and a height of 300, a point at 280 becomes 480; the end strip starts at 470, so the
        // speed is 10.
        const double point[2] = {targetPoint.x + scroll.x - client.x,
                                 targetPoint.y + scroll.y - client.y};
        const double start[2] = {scroll.x, scroll.y};
        const double extent[2] = {client.width, client.height};
        const int32_t endSide[2] = {kDragEdgeRight, kDragEdgeBottom};
        const int32_t startSide[2] = {kDragEdgeLeft, kDragEdgeTop};
        for (int32_t axis = 0; axis < 2; ++axis) {
          const double end = start[axis] + extent[axis];
          // The end is tested first, so in a view less than 60 deep, where the strips overlap, the
          // end strip wins.
          if (point[axis] >= end - kEdgeZone) {
            if ((sides & endSide[axis]) != 0) {
              requests[axis].towardsEnd = true;
              requests[axis].speed = point[axis] - (end - kEdgeZone);
            }
          } else if (point[axis] <= start[axis] + kEdgeZone) {
            if ((sides & startSide[axis]) != 0) {
              requests[axis].towardsStart = true;
              requests[axis].speed = start[axis] + kEdgeZone - point[axis];
            }
          }
        }
      }
    }
  }

  // Auto-scroll of the view the control is dragged in.
  const RCPtr<LControl> scrollTarget =
      mDragMode == kDragMoveOverTargets && !mDropTarget.IsNull() ? mDropTarget : parent;
  // While a drop target is active it is the one scrolled, otherwise the parent. When no axis asks
  // for scrolling, both are stopped, which also ends a scroll begun by an earlier move.
  if (!scrollTarget.IsNull()) {
    const bool any = requests[0].towardsEnd || requests[0].towardsStart ||
                     requests[1].towardsEnd || requests[1].towardsStart;
    if (!any) {
      scrollTarget->StopAutoScroll(0);
      scrollTarget->StopAutoScroll(1);
    } else {
      const RectT<double> scrollLimits = scrollTarget->GetScrollLimits(self);
      for (int32_t axis = 0; axis < 2; ++axis) {
        const ScrollRequest &request = requests[axis];
        if (!request.towardsEnd && !request.towardsStart) {
          scrollTarget->StopAutoScroll(axis);
          continue;
        }
        const double minimum = axis == 0 ? scrollLimits.x : scrollLimits.y;
        const double range = axis == 0 ? scrollLimits.width : scrollLimits.height;
        // The added 1 makes the view move as soon as the pointer touches the strip: depth 0
        // already gives 15.
        double velocity = (request.speed + 1) * kScrollSpeedPerPixel;
        if (request.towardsStart) velocity = -velocity;
        scrollTarget->StartAutoScroll(axis, velocity, minimum + range, minimum, self);
      }
    }
  }
  OnDragMoved(param);
}

// Undoes what BeginDrag changed for a move over drop targets, and then delivers the drop. Other
// modes just stop the parent's auto-scroll.
void LControl::EndDrag() {
  const RCPtr<LControl> self(this);
  if (mDragMode == kDragMoveOverTargets) {
    LRootWindow *rootWindow = FindRootWindow();
    SetWindowCursor(rootWindow, L"UI_CURSOR_ARROW");
    if (!mWasUnclipped) SetClipToParent(true);
    const PointT<double> parentScroll =
        mParent.IsNull() ? PointT<double>{} : mParent->mScrollOffset;
    for (int32_t axis = 0; axis < 2; ++axis) {
      // An axis that was docked before the drag keeps its new docked offset.
      if (mWasDocked[axis]) continue;
      AnchoredPosition position;
      SizePlacement size;
      GetPositionPlacement(axis, position, size);
      position.docked = false;
      // Uses the scroll as it is now, not as it was at the start: a docked offset of 140 in a
      // parent now scrolled by 150 becomes 290.
      position.placement.absoluteOffset += axis == 0 ? parentScroll.x : parentScroll.y;
      SetPositionPlacement(axis, position, size);
    }
    // Comes after clipping and docking are restored, so OnDrop sees the control in its normal
    // state. OnDragLeave follows even after a drop, which lets a target do its clean-up there.
    if (!mDropTarget.IsNull()) {
      const RCPtr<LControl> target = mDropTarget;
      target->StopAutoScroll(0);
      target->StopAutoScroll(1);
      target->OnDrop(self);
      target->OnDragLeave(self);
      mDropTarget = nullptr;
    }
    return;
  }
  if (!mParent.IsNull()) {
    const RCPtr<LControl> parent = mParent;
    parent->StopAutoScroll(0);
    parent->StopAutoScroll(1);
  }
}

// Climbs from this control to the first ancestor that accepts the drop. At an unclipped control it
// stops climbing and repeats the hit test with that layer hidden, continuing from whatever lies
// beneath. Returns null when nothing accepts.
RCPtr<LControl> LControl::FindDropTarget(const RCPtr<LControl> &dragged,
                                         const PointT<double> &rootPoint) {
  RCPtr<LControl> target(this);
  ControlArray visited;
  while (!target.IsNull() && !target->AcceptsDrop(dragged)) {
    if (target->IsClipped()) {
      target = target->mParent;
      continue;
    }
    // A layer (an open drop-down): look through it at what lies beneath.
    if (ListContains(visited, target.Get())) return nullptr;
    visited.AddItem(target);
    ControlArray descendants;
    target->GetAllDescendants(descendants);
    // The descendants have to be hidden too, or the next hit test would find a child of the same
    // layer.
    visited.AddItems(descendants);
    LRootWindow *rootWindow = target->FindRootWindow();
    if (rootWindow == nullptr) return nullptr;
    if (!dragged.IsNull()) dragged->mHitTestExcluded = true;
    // Covers the layers of earlier rounds as well, because their flags were cleared after the last
    // hit test.
    for (int32_t i = 0; i < visited.GetCount(); ++i) {
      (*visited.GetPtrAt(static_cast<uint32_t>(i)))->mHitTestExcluded = true;
    }
    PointT<int32_t> local;
    const RCPtr<LControl> found = rootWindow->HitTest(
        {RoundToInt32(rootPoint.x), RoundToInt32(rootPoint.y)}, local, true);
    // Cleared before the search goes on; a flag left set would hide the control from later hit
    // tests.
    if (!dragged.IsNull()) dragged->mHitTestExcluded = false;
    for (int32_t i = 0; i < visited.GetCount(); ++i) {
      (*visited.GetPtrAt(static_cast<uint32_t>(i)))->mHitTestExcluded = false;
    }
    // A hit inside what was already looked through means there is nothing new beneath.
    if (!found.IsNull() && ListContains(visited, found.Get())) return nullptr;
    target = found;
  }
  return target;
}

}  // namespace ZR
