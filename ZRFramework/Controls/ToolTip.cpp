#include "ZRFramework/Controls/ToolTip.h"

#include "ZRFramework/ControlBase/RootWindow.h"
#include "ZRFramework/Threads/Clock.h"

namespace ZR {

namespace {

constexpr uint32_t kAppearDelay = 500;    // ms of rest before a tip appears
constexpr uint32_t kShowTime = 5000;      // ms a tip stays
constexpr uint32_t kFollowOnTime = 50;    // ms after a tip went in which the next appears at once
constexpr int32_t kBelowPointer = 20;     // pixels between the pointer and the tip's top
constexpr int32_t kWidthMargin = 8;       // pixels the tip stays narrower than its window

// When a shown tip last went, shared by all tips. Whether one went at all is kept apart, so that
// a clock reading near 0 (start-up, or the clock's wrap) is not taken for a tip that just went.
struct LastHide {
  bool happened = false;
  uint32_t time = 0;
};
LastHide &SharedLastHide() {
  static LastHide last;
  return last;
}

uint32_t Milliseconds() { return TimeGetTime(); }

}  // namespace

void LToolTip::ForgetLastHide() { SharedLastHide() = LastHide(); }

bool LToolTip::IsTransparentAtPoint(const PointT<int32_t> &) const { return false; }

ZRRESULT LToolTip::ApplyCreateParams() {
  SetNotFocusable(true);
  return S_OK;
}

ZRRESULT LToolTip::PostInitialize() {
  SetVisible(false);
  return S_OK;
}

ZRRESULT LToolTip::Show() {
  const RCPtr<LControl> self(this);
  if (LRootWindow *rootWindow = GetRootWindowSlot().Get()) {
    rootWindow->GetClientScreenRect();
    LimitPlacement minimum;
    LimitPlacement maximum;
    GetSizeLimitPlacements(0, minimum, maximum);
    maximum.kind = kLimitNone;
    maximum.name = String();
    maximum.relativeOffset = 0.0f;
    maximum.absoluteOffset = rootWindow->GetClientSize().width - kWidthMargin;
    SetSizeLimitPlacements(0, minimum, maximum);
  }
  const uint32_t now = Milliseconds();
  mTipStateTime = now;
  const LastHide &last = SharedLastHide();
  if (last.happened && now - last.time < kFollowOnTime) {
    mTipState = 2;
    Place();
    SetVisible(true);
  } else {
    mTipState = 1;
  }
  BeginIdleProcessing();
  return S_OK;
}

ZRRESULT LToolTip::Hide() {
  const RCPtr<LControl> self(this);
  if (mTipState != 0) {
    mTipState = 0;
    EndIdleProcessing();
  }
  if (IsShown(false)) {
    LastHide &last = SharedLastHide();
    last.happened = true;
    last.time = Milliseconds();
  }
  if (!GetParent().IsNull()) GetParent()->RemoveChild(self);
  return S_OK;
}

void LToolTip::OnIdle() {
  const uint32_t now = Milliseconds();
  if (mTipState == 1 && now - mTipStateTime > kAppearDelay) {
    mTipState = 2;
    mTipStateTime = now;
    Place();
    SetVisible(true);
  } else if (mTipState == 2 && now - mTipStateTime > kShowTime) {
    Hide();
  }
}

void LToolTip::Place() {
  LRootWindow *rootWindow = GetRootWindowSlot().Get();
  const RCPtr<LControl> &parent = GetParent();
  if (rootWindow == nullptr || parent.IsNull()) return;
  const PointT<int32_t> cursor = rootWindow->GetCursorPos();
  rootWindow->GetClientScreenRect();
  const SizeT<int32_t> window = rootWindow->GetClientSize();
  // Where the parent's content starts in the window: the tip is placed against it.
  const PointT<double> parentPosition = parent->GetRootPosition();
  const PointT<double> &parentScroll = parent->GetScrollOffset();
  const int32_t origin[2] = {
      RoundToInt32(parentPosition.x) - RoundToInt32(parentScroll.x),
      RoundToInt32(parentPosition.y) - RoundToInt32(parentScroll.y)};
  const int32_t wanted[2] = {cursor.x, cursor.y + kBelowPointer};
  const int32_t windowExtent[2] = {window.width, window.height};
  for (int32_t axis = 0; axis < 2; ++axis) {
    const int32_t extent = RoundToInt32(GetExtent(axis));
    int32_t v = wanted[axis];
    if (v + extent > windowExtent[axis]) v = windowExtent[axis] - extent;
    if (v < 0) v = 0;
    AnchoredPosition position;
    SizePlacement size;
    GetPositionPlacement(axis, position, size);
    position.placement.kind = kPositionParent;
    position.placement.name = String();
    position.placement.relativeOffset = 0.0f;
    position.placement.absoluteOffset = v - origin[axis];
    SetPositionPlacement(axis, position, size);
  }
}

}  // namespace ZR
