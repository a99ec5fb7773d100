// The control side of pointer input: hit testing, presses that turn into drags past the
// threshold, releases and clicks, the wheel bubbling up (through layers to what lies beneath),
// the control's own cursor and the start and end of an axis's auto-scroll.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "ZRFramework/ControlBase/Control.h"
#include "ZRFramework/ControlBase/ControlBaseServices.h"
#include "ZRFramework/ControlBase/ControlNotificationNames.h"
#include "ZRFramework/ControlBase/RootWindow.h"
#include "ZRFramework/Renderer/RendererServices.h"

namespace ZR {

namespace {

// The right and bottom edges lie outside: a rect at x 10 with width 5 holds x 10 to 14.
bool ContainsIntPoint(const RectT<double> &rect, const PointT<int32_t> &point) {
  return point.x >= rect.x && point.x < rect.x + rect.width && point.y >= rect.y &&
         point.y < rect.y + rect.height;
}

// Whatever is neither left nor middle gives 2, so callers check IsButton first.
int32_t ButtonIndex(uint32_t button) { return button == kButtonLeft ? 0 : (button == kButtonMiddle ? 1 : 2); }

bool IsButton(uint32_t button) {
  return button == kButtonLeft || button == kButtonMiddle || button == kButtonRight;
}

}  // namespace

// ==== Hit testing ====

int32_t LControl::GetLayerZOrder() const {
  // The highest order among this control and its unclipped ancestors, so everything inside a layer
  // shares at least that layer's order. kNoLayer comes back when the whole chain is clipped.
  int32_t order = kNoLayer;
  for (const LControl *control = this; control != nullptr; control = control->mParent.Get()) {
    if (!control->IsClipped()) order = std::max(order, control->mLayout->zOrder);
  }
  return order;
}

// The local point is shifted by the rounded origin but compared with the unrounded rect. At width
// 20, x 10.4 accepts local x 1 to 20, while x 10.6 accepts 0 to 19.
bool LControl::ContainsPoint(const PointT<int32_t> &point) const {
  const double x = point.x + RoundHalfAway(mRect.x);
  const double y = point.y + RoundHalfAway(mRect.y);
  return x >= mRect.x && x < mRect.x + mRect.width && y >= mRect.y && y < mRect.y + mRect.height;
}

// One look with a positive weight and a non-zero top colour byte makes the point opaque. A control
// without such a look is transparent, so HitTest can return its descendants but not the control
// itself.
bool LControl::IsTransparentAtPoint(const PointT<int32_t> &point) const {
  for (int32_t i = 0; i < mLooks.GetCount(); ++i) {
    if (!(GetLookWeight(i) > 0.0f)) continue;
    if ((GetColorAtPoint(i, point) >> 24) != 0) return false;
  }
  return true;
}

// Searches depth first and returns the control hit, with the point in that control's own
// coordinates. Any descendant hit wins over the control itself. bestLayerOrder is shared by the
// whole search: a control in a layer must exceed the order already stored there to be hit.
RCPtr<LControl> LControl::HitTest(const PointT<int32_t> &point, bool inside,
                                  PointT<int32_t> &localPoint, int32_t &bestLayerOrder) {
  localPoint = {0, 0};
  if (!mLayout.IsNull() && !mLayout->visible) return nullptr;
  if (!(mRect.width > 0) || !(mRect.height > 0)) return nullptr;
  const bool contains = ContainsPoint(point);
  // Unclipped descendants may lie outside this rect, so a miss ends the search only when there are
  // none.
  if (!contains && mUnclippedDescendants <= 0) return nullptr;

  RCPtr<LControl> best;
  PointT<int32_t> bestLocal;
  if (mChildren.GetCount() > 0) {
    const int32_t ownLayer = GetLayerZOrder();
    // Each look has its own client insets, so the children are tested once per look that has
    // weight.
    for (int32_t look = 0; look < mLooks.GetCount(); ++look) {
      if (!(GetLookWeight(look) > 0.0f)) continue;
      const RectT<double> client = RoundRect(GetClientInsets(look));
      const bool inClient = ContainsIntPoint(client, point);
      const PointT<int32_t> q{RoundToInt32(point.x - client.x + mScrollOffset.x),
                              RoundToInt32(point.y - client.y + mScrollOffset.y)};
      for (int32_t i = mChildren.GetCount() - 1; i >= 0; --i) {
        const RCPtr<LControl> child = mChildren.GetAt(static_cast<uint32_t>(i), kOrderDrawing);
        const bool dockedBoth = !child->mLayout.IsNull() && child->mLayout->dockedX &&
                                child->mLayout->dockedY;
        // Before the first hit, a child is searched if the point is in the client area (a child
        // docked on both axes needs only this control's rect) or if this control is in a layer.
        // After a hit, only unclipped children or those with unclipped descendants are still
        // searched, since only they can bring a higher layer order.
        const bool visit =
            (best.IsNull() && ((contains && inside && (dockedBoth || inClient)) ||
                               ownLayer > kNoLayer)) ||
            !child->IsClipped() || child->mUnclippedDescendants > 0;
        if (!visit) continue;
        const PointT<int32_t> childPoint{q.x - RoundToInt32(child->mRect.x),
                                         q.y - RoundToInt32(child->mRect.y)};
        PointT<int32_t> childLocal;
        const RCPtr<LControl> hit =
            child->HitTest(childPoint, inside && contains, childLocal, bestLayerOrder);
        if (hit.IsNull()) continue;
        // Children are visited from the last drawn to the first, so the strict comparison leaves
        // the front one in place when orders are equal.
        if (best.IsNull() || hit->GetLayerZOrder() > best->GetLayerZOrder()) {
          best = hit;
          bestLocal = childLocal;
        }
      }
    }
  }
  if (!best.IsNull()) {
    bestLayerOrder = best->GetLayerZOrder();
    localPoint = bestLocal;
    return best;
  }

  const int32_t layer = GetLayerZOrder();
  bool outside = false;
  // A clipped control can reach past its parent's client area; the part beyond it takes no hits.
  // Docking on both axes lifts this limit, matching the dockedBoth case in the child loop.
  if (!mParent.IsNull() && IsClipped() &&
      !(mLayout->dockedX && mLayout->dockedY)) {
    PointT<double> inParent{static_cast<double>(point.x), static_cast<double>(point.y)};
    mParent->ConvertPointFrom(this, inParent);
    const RectT<double> client = RoundRect(mParent->GetClientInsets(-1));
    outside = !ContainsIntPoint(client, {RoundToInt32(inParent.x), RoundToInt32(inParent.y)});
  }
  // mHitTestExcluded hides only this control: its children were searched above and can still be
  // hit.
  if (!IsTransparentAtPoint(point) && !mHitTestExcluded && contains && !outside &&
      ((layer == kNoLayer && inside) || layer > bestLayerOrder)) {
    localPoint = point;
    bestLayerOrder = layer;
    return RCPtr<LControl>(this);
  }
  return nullptr;
}

// Looks at direct children only, the last inserted first, and decides by transparency alone;
// visibility and layer order play no part.
RCPtr<LControl> LControl::GetChildAtPoint(const PointT<int32_t> &point) const {
  const RectT<double> client = GetClientInsets(-1);
  const PointT<double> q{point.x - RoundHalfAway(client.x) + RoundHalfAway(mScrollOffset.x),
                         point.y - RoundHalfAway(client.y) + RoundHalfAway(mScrollOffset.y)};
  for (int32_t i = mChildren.GetCount() - 1; i >= 0; --i) {
    const RCPtr<LControl> &child = mChildren.GetConstAt(static_cast<uint32_t>(i), kOrderInsertion);
    const PointT<int32_t> local{RoundToInt32(q.x - RoundHalfAway(child->mRect.x)),
                                RoundToInt32(q.y - RoundHalfAway(child->mRect.y))};
    if (!child->IsTransparentAtPoint(local)) return child;
  }
  return nullptr;
}

// A null control stands for root coordinates. Both positions are rounded before subtracting: from
// 10.4 to 3.6 shifts by 10 - 4 = 6, not by 6.8 rounded to 7.
void LControl::ConvertPointFrom(const LControl *other, PointT<double> &point) const {
  const PointT<double> from = other == nullptr ? PointT<double>{} : other->GetRootPosition();
  const PointT<double> to = GetRootPosition();
  point.x += RoundHalfAway(from.x) - RoundHalfAway(to.x);
  point.y += RoundHalfAway(from.y) - RoundHalfAway(to.y);
}

// ==== Pointer events ====

ZRRESULT LControl::OnMouseEnter() {
  // OnMouseUp counts a release as a click, and SetCursor passes a cursor to the window, only while
  // this is set.
  mHover = true;
  UpdateConditions();
  return S_OK;
}

ZRRESULT LControl::OnMouseLeave() {
  mHover = false;
  UpdateConditions();
  return S_OK;
}

bool LControl::IsUsable() const {
  return IsShown(true) && IsEnabled(false) && (mParent.IsNull() || mParent->IsEnabled(true));
}

// Runs the button hook, then the listeners, then starts the capture. While a capture is on, a
// further button skips the usability test, the focus change and OnDragStart.
ZRRESULT LControl::OnMouseDown(const RCPtr<LMouseButtonParam> &param) {
  if (param.IsNull() || !IsButton(param->GetButton())) return E_INVALIDARG;
  // Keeps the control alive if a handler drops the last other reference to it.
  const RCPtr<LControl> self(this);
  if (!mCapture) {
    if (!IsUsable()) return S_FALSE;
    if (!IsNotFocusable(true)) {
      SetFocus(true);
    } else if (!mParent.IsNull()) {
      mParent->RequestFocus(self);
    }
  }
  switch (param->GetButton()) {
    case kButtonLeft:
      mLeftPressParam = param;
      OnLeftButtonDown(param);
      break;
    case kButtonMiddle:
      OnMiddleButtonDown(param);
      break;
    default:
      OnRightButtonDown(param);
      break;
  }
  DistributeSimple(kNidMouseDown, param);
  // Tested again because a handler may already have started the capture itself.
  if (!mCapture) OnDragStart(param->GetButton(), param->GetX(), param->GetY());
  return S_OK;
}

// Takes the capture and records the press that OnMouseMove may turn into a drag. Button 0 takes
// the capture without a press and leaves the press point as it was.
ZRRESULT LControl::OnDragStart(uint32_t button, int32_t x, int32_t y) {
  if (!IsUsable() || mCapture) return S_FALSE;
  LRootWindow *rootWindow = FindRootWindow();
  if (button != 0) {
    const uint32_t held = rootWindow == nullptr ? 0 : rootWindow->GetMouseButtons();
    // A handler may have run until the button was let go; a capture begun then would miss its
    // release. Without a root window no button counts as held.
    if ((held & button) == 0) return S_FALSE;
    // Kept in the parent's coordinates, so it stays put when the control moves. With mRect.x 100
    // and x 5 it is 105; once the control is at 110, OnMouseMove reads it as local -5.
    mPressPoint = {mRect.x + x, mRect.y + y};
    mDragDelta = {0, 0};
  }
  for (int32_t axis = 0; axis < 2; ++axis) {
    // A new press halts a flick, but not an auto-scroll started for another reason.
    if (mAutoScroll[axis].kinetic) StopAutoScroll(axis);
  }
  mCapture = true;
  mPressTime = GetApplicationTime();
  mLastMoveTime = mPressTime;
  mDragVelocity[0] = 0;
  mDragVelocity[1] = 0;
  if (rootWindow != nullptr) rootWindow->SetCapture(RCPtr<LControl>(this));
  if (IsButton(button)) {
    mPressed[ButtonIndex(button)] = true;
    // A mode set before this point is lost; one set while UpdateConditions runs is kept.
    if (button == kButtonLeft) mDragMode = kDragNone;
  }
  UpdateConditions();
  // Threshold 0 has to become a drag here: in OnMouseMove the replayed move to the press point, at
  // distance 0, would pass the threshold and call itself without end.
  if (mDragThreshold == 0 && IsButton(button)) {
    mPressed[ButtonIndex(button)] = false;
    mDragging[ButtonIndex(button)] = true;
    UpdateConditions();
    if (mDragging[0] && mDragMode != kDragNone) {
      OnDragMouseMove(LPointWithModifiersParam::Create({x, y}, 0, 0));
    }
  }
  return S_OK;
}

ZRRESULT LControl::OnMouseMove(const RCPtr<LPointWithModifiersParam> &param) {
  if (param.IsNull()) return E_INVALIDARG;
  const RCPtr<LControl> self(this);
  mMoveTime = GetApplicationTime();
  if (mPressed[0] || mPressed[1] || mPressed[2]) {
    const PointT<int32_t> press{RoundToInt32(mPressPoint.x - mRect.x),
                                RoundToInt32(mPressPoint.y - mRect.y)};
    // The larger axis distance counts: with threshold 4, a move by (3, -4) starts a drag and one
    // by (3, 3) does not.
    const int32_t distance = std::max(std::abs(param->GetX() - press.x),
                                      std::abs(param->GetY() - press.y));
    if (distance >= mDragThreshold) {
      // The move to the press point is seen first; at distance 0 it turns nothing into a drag.
      OnMouseMove(LPointWithModifiersParam::Create(press, param->GetModifiers(), 0));
      // Only one button becomes the drag, left before middle before right; the other presses are
      // dropped.
      for (int32_t i = 0; i < 3; ++i) {
        if (mPressed[i]) {
          mDragging[i] = true;
          break;
        }
      }
      mPressed[0] = mPressed[1] = mPressed[2] = false;
      UpdateConditions();
    }
  }
  OnMouseMoved(param);
  DistributeSimple(kNidMouseMove, param);
  if (mDragging[0] && mDragMode != kDragNone) OnDragMouseMove(param);
  // Set last, so that during the handlers mMoveTime - mLastMoveTime is the time since the previous
  // move, the replayed one included.
  mLastMoveTime = mMoveTime;
  return S_OK;
}

ZRRESULT LControl::OnMouseUp(const RCPtr<LMouseButtonParam> &param) {
  if (param.IsNull() || !IsButton(param->GetButton())) return E_INVALIDARG;
  if (!mCapture && !IsUsable()) return S_FALSE;
  const RCPtr<LControl> self(this);
  const uint32_t button = param->GetButton();
  const int32_t index = ButtonIndex(button);
  switch (button) {
    case kButtonLeft:
      OnLeftButtonUp(param);
      break;
    case kButtonMiddle:
      OnMiddleButtonUp(param);
      break;
    default:
      OnRightButtonUp(param);
      break;
  }
  // Worked out before ReleaseCapture clears the flags. A drag without a mode still counts as a
  // click, provided the pointer is over the control.
  const bool click = mHover && (mPressed[index] || (mDragging[index] && mDragMode == kDragNone));
  if (button == kButtonLeft && mDragging[0] && mDragMode == kDragPan) {
    // A flick: the content goes on scrolling when the release follows the last move closely.
    mReleaseTime = GetApplicationTime();
    if (mReleaseTime - mLastMoveTime < 100) {
      const RectT<double> limits = GetScrollLimits(self);
      const bool axisEnabled[2] = {mDragFlags == 3 || mDragFlags == 1,
                                   mDragFlags == 3 || mDragFlags == 2};
      for (int32_t axis = 0; axis < 2; ++axis) {
        // Each axis needs its own speed: with velocities 1500 and 400, only the first goes on
        // scrolling.
        if (!axisEnabled[axis] || std::fabs(mDragVelocity[axis]) < 1000.0) continue;
        StartAutoScroll(axis, mDragVelocity[axis], axis == 0 ? limits.width : limits.height, 0.0,
                        nullptr);
        // StartAutoScroll leaves this flag alone; it is what lets the next OnDragStart stop the
        // flick.
        mAutoScroll[axis].kinetic = true;
      }
    }
  }
  DistributeSimple(kNidMouseUp, param);
  // The capture lasts until the last held button is up.
  if (mCapture && param->GetHeldButtons() == 0) ReleaseCapture();
  // Enabled state is read again, since the handlers above may have changed it.
  if (click && IsEnabled(false) && (mParent.IsNull() || mParent->IsEnabled(true))) {
    OnMouseClick(param);
  }
  return S_OK;
}

ZRRESULT LControl::ReleaseCapture() {
  if (!mCapture) return S_FALSE;
  const RCPtr<LControl> self(this);
  // Cleared before the window is called, so a nested call returns S_FALSE at once.
  mCapture = false;
  for (int32_t i = 0; i < 3; ++i) {
    mPressed[i] = false;
    mDragging[i] = false;
  }
  ZRRESULT result = S_OK;
  if (LRootWindow *rootWindow = FindRootWindow()) result = rootWindow->ReleaseCapture();
  UpdateConditions();
  mLeftPressParam = nullptr;
  return result;
}

ZRRESULT LControl::OnMouseClick(const RCPtr<LMouseButtonParam> &param) {
  if (param.IsNull()) return E_INVALIDARG;
  switch (param->GetButton()) {
    case kButtonLeft:
      return OnLeftClick(param);
    case kButtonMiddle:
      return OnMiddleClick(param);
    case kButtonRight:
      return OnRightClick(param);
    default:
      return E_INVALIDARG;
  }
}

ZRRESULT LControl::OnLeftClick(const RCPtr<LMouseButtonParam> &param) {
  if (param.IsNull()) return E_INVALIDARG;
  OnLeftClicked(param);
  DistributeSimple(kNidLeftClick, param);
  return S_OK;
}

ZRRESULT LControl::OnMiddleClick(const RCPtr<LMouseButtonParam> &param) {
  if (param.IsNull()) return E_INVALIDARG;
  OnMiddleClicked(param);
  DistributeSimple(kNidMiddleClick, param);
  return S_OK;
}

ZRRESULT LControl::OnRightClick(const RCPtr<LMouseButtonParam> &param) {
  if (param.IsNull()) return E_INVALIDARG;
  OnRightClicked(param);
  DistributeSimple(kNidRightClick, param);
  // Asked for after the hook and the listeners, so they can still change the menu.
  const RCPtr<LMenuDescriptor> menu = GetContextMenu();
  if (!menu.IsNull()) CreateContextMenu(menu);
  return S_OK;
}

// ==== The wheel ====

ZRRESULT LControl::DispatchMouseWheel(const RCPtr<LMouseWheelParam> &param) {
  if (param.IsNull()) return -1;
  const bool vertical = param->GetDirection() == kWheelDown || param->GetDirection() == kWheelUp;
  ControlArray passedLayers;
  RCPtr<LControl> target(this);
  ZRRESULT result = S_FALSE;
  // S_FALSE means the wheel was not used and the search goes on; any other result, errors
  // included, ends it. Outside layers it climbs from parent to parent.
  while (!target.IsNull()) {
    result = vertical ? target->OnMouseWheel(param) : target->OnMouseHWheel(param);
    if (result != S_FALSE) return result;
    if (target->GetLayerZOrder() == kNoLayer) {
      target = target->mParent;
      continue;
    }
    // Inside a layer the wheel goes to what lies beneath the pointer, not to the layer's parent.
    LRootWindow *rootWindow = target->FindRootWindow();
    if (rootWindow == nullptr) break;
    // The list only grows, so a control that declined is not found again and the loop ends.
    passedLayers.AddItem(target);
    for (int32_t i = 0; i < passedLayers.GetCount(); ++i) {
      (*passedLayers.GetPtrAt(static_cast<uint32_t>(i)))->mHitTestExcluded = true;
    }
    PointT<int32_t> local;
    const RCPtr<LControl> found = rootWindow->HitTest(param->GetPoint(), local, true);
    // Cleared at once, so that ordinary hit tests find these controls again.
    for (int32_t i = 0; i < passedLayers.GetCount(); ++i) {
      (*passedLayers.GetPtrAt(static_cast<uint32_t>(i)))->mHitTestExcluded = false;
    }
    target = found;
  }
  return result;
}

// The direction in the parameter picks the handler, so one loop serves both wheels. The qualified
// call bypasses any override of DispatchMouseWheel.
ZRRESULT LControl::DispatchMouseHWheel(const RCPtr<LMouseWheelParam> &param) {
  return LControl::DispatchMouseWheel(param);
}

// ==== Cursor and auto-scroll ====

void LControl::SetCursor(CursorHandle cursor) {
  if (cursor == mCursor) return;
  const CursorHandle old = mCursor;
  mCursor = cursor;
  if (!mHover) return;
  if (LRootWindow *rootWindow = FindRootWindow()) {
    const CursorHandle replaced = rootWindow->SetCursor(mCursor);
    // Saved only when the control had no cursor before. On a change from A to B the window hands
    // back A, which would overwrite the cursor to restore.
    if (old == nullptr) mSavedCursor = replaced;
  }
}

ZRRESULT LControl::StartAutoScroll(int32_t axis, double velocity, double highest, double lowest,
                                   const RCPtr<LControl> &captureControl) {
  AutoScrollAxis &state = mAutoScroll[axis == 0 ? 0 : 1];
  state.velocity = velocity;
  state.highest = highest;
  state.lowest = lowest;
  state.capture = captureControl;
  // A running axis only takes the new values. Idle processing begins once per active axis, to pair
  // with the single end in StopAutoScroll.
  if (!state.active) {
    state.active = true;
    state.lastTime = ControlElapsedSeconds();
    BeginIdleProcessing();
  }
  return S_OK;
}

ZRRESULT LControl::StopAutoScroll(int32_t axis) {
  AutoScrollAxis &state = mAutoScroll[axis == 0 ? 0 : 1];
  // The reference is dropped even when the axis is not running.
  state.capture = nullptr;
  if (!state.active) return S_FALSE;
  state.active = false;
  state.kinetic = false;
  EndIdleProcessing();
  return S_OK;
}

}  // namespace ZR
