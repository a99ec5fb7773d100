/*
 * Keeps two child controls, one for the range on each side of the thumb, placed at the thumb's
 * centre along the track. Initialize finds them and places them once; after that, mouse moves
 * reported by the thumb and calls of SetSliderValue place them again. Both paths end in
 * SetBoundsPosFromThumbPos, which reads the thumb's placement, so the thumb must have moved before
 * it runs. Either range control may be absent, but the thumb may not.
 */
#include "ZRFramework/Controls/CenteredSlider.h"

#include <cmath>

#include "ZRFramework/ControlBase/ControlNotificationNames.h"
#include "ZRFramework/Controls/Button.h"
#include "ZRFramework/ObjectBase/Exceptions.h"

namespace ZR {

namespace {

// Pointer events pass through a bound and its fill to what lies beneath.
void ExcludeFromHitTest(const RCPtr<LControl> &bound) {
  if (bound.IsNull()) return;
  bound->SetHitTestExcluded(true);
  const RCPtr<LControl> fill = bound->GetChild(L"fill");
  if (!fill.IsNull()) fill->SetHitTestExcluded(true);
}

// Reads the whole placement and writes it back with only the offset changed, so the bound keeps
// its anchoring and its size on that axis.
void PlaceOnAxis(const RCPtr<LControl> &bound, int32_t axis, double offset) {
  if (bound.IsNull()) return;
  AnchoredPosition position;
  SizePlacement size;
  if (bound->GetPositionPlacement(axis, position, size) < 0) return;
  position.placement.absoluteOffset = offset;
  bound->SetPositionPlacement(axis, position, size);
}

}  // namespace

LCenteredSlider::LCenteredSlider(const RCPtr<LControl> &parent, const String &name)
    : LSlider(parent, name) {}

LCenteredSlider::~LCenteredSlider() {
  mLowRangeBounds = nullptr;
  mHighRangeBounds = nullptr;
  mHandlerTable = nullptr;
}

void LCenteredSlider::ReceiveNotification(const NotificationDistributorRCPtr &sender,
                                          const ConstNotificationRCPtr &notification) {
  if (IsCreated() && DispatchAtLevel(mHandlerTable, sender, notification)) return;
  LSlider::ReceiveNotification(sender, notification);
}

ZRRESULT LCenteredSlider::UnregisterNotification(const NotificationDistributorRCPtr &distributor,
                                                 NotificationID id) {
  if (!mHandlerTable.IsNull()) mHandlerTable->RemoveHandler(distributor, id);
  return LSlider::UnregisterNotification(distributor, id);
}

ZRRESULT LCenteredSlider::Initialize() {
  if (LSlider::Initialize() < 0) return E_FAIL;
  mHandlerTable = new LNotificationHandler<LCenteredSlider>(this);
  mLowRangeBounds = GetChild(L"lowRangeBounds");
  mHighRangeBounds = GetChild(L"highRangeBounds");
  ExcludeFromHitTest(mLowRangeBounds);
  ExcludeFromHitTest(mHighRangeBounds);
  if (!GetThumb().IsNull()) {
    mHandlerTable->AddHandler(&LCenteredSlider::OnThumbMoved,
                              NotificationDistributorRCPtr(GetThumb().Get()), kNidMouseMove);
  }
  // Needs the thumb: without one this call raises a runtime error, although the registration above
  // tolerates a missing thumb.
  SetBoundsPosFromThumbPos();
  return S_OK;
}

double LCenteredSlider::SetSliderValue(double value) {
  const RCPtr<LControl> self(this);
  // The base goes first, since the bounds are derived from where the thumb stands afterwards. The
  // result is the base's, unchanged.
  const double result = LSlider::SetSliderValue(value);
  SetBoundsPosFromThumbPos();
  return result;
}

NHRESULT LCenteredSlider::OnThumbMoved(const NotificationDistributorRCPtr &,
                                       const ConstNotificationRCPtr &) {
  SetBoundsPosFromThumbPos();
  // Forwarded so that the base class still gets the thumb's mouse move.
  return NH_FORWARD_TO_BASE;
}

void LCenteredSlider::SetBoundsPosFromThumbPos() {
  const RCPtr<LButton> thumb = GetThumb();
  if (thumb.IsNull()) {
    ZR_RAISE_AT_LINE(Runtime, "Null Pointer : Thumb Child was not created.",
                     "ZR::LCenteredSlider::SetBoundsPosFromThumbPos", 67);
  }
  const RCPtr<LControl> &start = GetThumbStart();
  const RCPtr<LControl> &end = GetThumbEnd();
  if (start.IsNull() || end.IsNull()) return;
  // The bounds follow on the axis the track runs along; a slanted track has no such axis.
  int32_t axis = -1;
  // Equal y means a horizontal track, axis 0; equal x a vertical one, axis 1. If both ends
  // coincide, axis 0 is taken.
  if (end->GetPosition().y == start->GetPosition().y) {
    axis = 0;
  } else if (end->GetPosition().x == start->GetPosition().x) {
    axis = 1;
  }
  if (axis < 0) return;
  AnchoredPosition position;
  SizePlacement size;
  if (thumb->GetPositionPlacement(axis, position, size) < 0) return;
  // The size counts by its magnitude: an offset of 40 with a size of 10 or -10 gives a centre of
  // 45.
  const double centre = position.placement.absoluteOffset + 0.5 * std::fabs(size.absoluteOffset);
  PlaceOnAxis(mLowRangeBounds, axis, centre);
  PlaceOnAxis(mHighRangeBounds, axis, centre);
}

}  // namespace ZR
