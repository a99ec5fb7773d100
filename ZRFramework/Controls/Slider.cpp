/*
 * Ties a normalized value, 0 at the start marker and 1 at the end marker, to the place of a thumb
 * button between two hidden children. SetSliderValue stores a value and moves the thumb to match;
 * a drag runs the other way, placing the thumb first and deriving the value from where it landed.
 * While mDragging is set the pointer owns the thumb, and values set from outside wait in
 * mPendingValue. A press on the track steps the value on a click and, while held, from the idle
 * loop; the wheel and the arrow keys step it by 1 in user units.
 */
#include "ZRFramework/Controls/Slider.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "ZRFramework/ControlBase/ControlBaseServices.h"
#include "ZRFramework/ControlBase/ControlDescriptor.h"
#include "ZRFramework/ControlBase/ControlNotificationNames.h"
#include "ZRFramework/ControlBase/ControlParams.h"
#include "ZRFramework/ControlBase/LayoutDescriptor.h"
#include "ZRFramework/ControlBase/RootWindow.h"
#include "ZRFramework/Controls/Button.h"
#include "ZRFramework/Notification/Notification.h"
#include "ZRFramework/ObjectBase/Holder.h"
#include "ZRFramework/Renderer/RendererServices.h"
#include "ZRFramework/System/KeyCode.h"
#include "ZRFramework/System/RootWindowInterface.h"

namespace ZR {

namespace {

// Seconds from a track press to its first step, and between steps.
constexpr double kTrackFirstDelay = 0.3;
constexpr double kTrackRepeatDelay = 0.1;
// The clock ticks in milliseconds, but times are summed in seconds as doubles: a step due within
// half a tick is due now, so that rounding never holds it back for another idle pass.
constexpr double kTrackTimerTolerance = 0.0005;

// The focus is on the slider or inside it (a slider without thumb holds it itself).
constexpr uint32_t kFocusWithin = kConditionHasFocus | kConditionContainsFocus;

// MakeThumbDescriptor gives this name, AddChild insists on it and RefreshClientRect searches for
// it, so the three must share it.
const wchar_t kThumbName[] = L"thumb";

// Seconds from the services' clock, or else from the application time, which counts milliseconds.
// Only differences between two readings are used.
double Now() {
  if (IControlBaseServices *services = GetControlBaseServices()) {
    return services->GetElapsedSeconds();
  }
  return GetApplicationTime() / 1000.0;
}

// Rounded half away from zero and kept within int.
int32_t ToPixel(double value) {
  const double rounded = RoundHalfAway(value);
  // Must come before the range tests: NaN fails both comparisons and would reach the cast, whose
  // result is then undefined.
  if (std::isnan(rounded)) return 0;
  if (rounded <= std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  if (rounded >= std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  return static_cast<int32_t>(rounded);
}

// Whole pixels, so that positions can be compared exactly with the targets computed below.
PointT<int32_t> PositionOf(const LControl &control) {
  return {ToPixel(control.GetRect().x), ToPixel(control.GetRect().y)};
}

double Distance(double x0, double y0, double x1, double y1) {
  return std::hypot(x1 - x0, y1 - y0);
}

// Null for a missing notification as well as for a payload of another type, so that handlers need
// a single test.
template <class Param>
const Param *PayloadOf(const ConstNotificationRCPtr &notification) {
  return notification.IsNull() ? nullptr
                               : dynamic_cast<const Param *>(notification->GetPayload().Get());
}

}  // namespace

LSlider::LSlider(const RCPtr<LControl> &parent, const String &name) : LPanel(parent, name) {}

LSlider::~LSlider() {
  mThumb = nullptr;
  mThumbStart = nullptr;
  mThumbEnd = nullptr;
  mHandlerTable = nullptr;
}

// ==== Creation and notifications ====

ZRRESULT LSlider::Initialize() {
  if (LPanel::Initialize() < 0) return E_FAIL;
  // Needed before any thumb is adopted: AdoptThumb adds its handlers to this table, and
  // RefreshClientRect takes no thumb while it is null.
  mHandlerTable = new LNotificationHandler<LSlider>(this);
  mThumbEnd = GetChild(L"thumbEnd");
  mThumbStart = GetChild(L"thumbStart");
  if (!mThumbStart.IsNull() && mThumb.IsNull()) {
    const RCPtr<LControl> created =
        CreateFromDescriptor(MakeThumbDescriptor(), RCPtr<LControl>(this));
    const RCPtr<LButton> thumb(dynamic_cast<LButton *>(created.Get()));
    if (!thumb.IsNull()) {
      AdoptThumb(thumb);
    } else if (!created.IsNull()) {
      // A thumb that is no button cannot be dragged: the slider goes without one.
      created->Close();
    }
  }
  // Also adopts a child already named "thumb" if none was taken above, then moves the thumb to the
  // current value.
  RefreshClientRect();
  // The user range, in which wheel and keys move by 1: about 1/127 of the track for each step.
  LControl::SetRange(0.0, 127.0, 0);
  // A press on the track counts as a drag at once, which starts the track-press steps.
  SetDragThreshold(0);
  return S_OK;
}

ZRRESULT LSlider::PostInitialize() {
  if (!mThumbEnd.IsNull()) mThumbEnd->SetVisible(false);
  if (!mThumbStart.IsNull()) {
    mThumbStart->SetVisible(false);
    const SizeT<double> size = mThumbStart->GetSize();
    // The point of the thumb that a track press brings under the pointer: its middle, unless the
    // marker's layout has an anchor. For a marker 20 pixels wide that is 10, or 5 with an anchor
    // of 0.25. An anchor of 0 counts as none.
    mAnchorOffset = {ToPixel(size.width * 0.5), ToPixel(size.height * 0.5)};
    const RCPtr<LLayoutDescriptor> &layout = mThumbStart->GetLayout();
    if (!layout.IsNull()) {
      if (layout->anchorX != 0.0f) mAnchorOffset.x = ToPixel(layout->anchorX * size.width);
      if (layout->anchorY != 0.0f) mAnchorOffset.y = ToPixel(layout->anchorY * size.height);
    }
  }
  RefreshClientRect();
  return S_OK;
}

// The thumb is modelled on the start marker: the layout of the live control is preferred, then the
// one in its descriptor, then an empty one. Null without a marker or its descriptor.
RCPtr<LControlDescriptor> LSlider::MakeThumbDescriptor() const {
  if (mThumbStart.IsNull() || mThumbStart->GetDescriptor().IsNull()) return nullptr;
  const RCPtr<LControlDescriptor> &start = mThumbStart->GetDescriptor();
  RCPtr<LLayoutDescriptor> layout;
  if (!mThumbStart->GetLayout().IsNull()) {
    mThumbStart->GetLayout()->CopyToNew(layout);
  } else if (!start->GetLayout().IsNull()) {
    start->GetLayout()->CopyToNew(layout);
  } else {
    layout = new LLayoutDescriptor();
  }
  // The slider places the thumb by the absolute offsets of its position alone.
  for (int32_t axis = 0; axis < 2; ++axis) {
    layout->Anchor(axis) = 0.0f;
    layout->Position(axis).relativeOffset = 0.0f;
    layout->Docked(axis) = false;
  }
  layout->tabStop = 0;
  RCPtr<LControlDescriptor> descriptor = start->CreateSubControlDescriptor(kThumbName);
  descriptor->SetLayout(layout);
  return descriptor;
}

void LSlider::AdoptThumb(const RCPtr<LButton> &thumb) {
  mThumb = thumb;
  // The start marker it is modelled on is hidden, so the thumb is shown explicitly.
  thumb->SetVisible(true);
  const NotificationDistributorRCPtr sender(thumb.Get());
  mHandlerTable->AddHandler(&LSlider::OnThumbMouseMove, sender, kNidMouseMove);
  mHandlerTable->AddHandler(&LSlider::OnThumbLeftDragChange, sender, kNidLeftDragConditionChange);
  thumb->SetKeepPressedLook(true);
}

ZRRESULT LSlider::AddChild(const RCPtr<LControl> &child,
                           const RCPtr<LControlDescriptor> &descriptor) {
  // A child that brings a descriptor is added as usual. Without one, only the thumb is accepted,
  // because its descriptor can be built here.
  if (child.IsNull() || !descriptor.IsNull()) return LControl::AddChild(child, descriptor);
  if (child->GetName() != String(kThumbName)) return E_FAIL;
  const RCPtr<LControlDescriptor> thumbDescriptor = MakeThumbDescriptor();
  if (thumbDescriptor.IsNull()) return E_FAIL;
  const ZRRESULT result = LControl::AddChild(child, thumbDescriptor);
  if (result >= 0) child->SetVisible(true);
  return result;
}

void LSlider::ReceiveNotification(const NotificationDistributorRCPtr &sender,
                                  const ConstNotificationRCPtr &notification) {
  if (IsCreated() && DispatchAtLevel(mHandlerTable, sender, notification)) return;
  LPanel::ReceiveNotification(sender, notification);
}

ZRRESULT LSlider::UnregisterNotification(const NotificationDistributorRCPtr &distributor,
                                         NotificationID id) {
  if (!mHandlerTable.IsNull()) mHandlerTable->RemoveHandler(distributor, id);
  return LPanel::UnregisterNotification(distributor, id);
}

// ==== Value and geometry ====

double LSlider::SetValue(double value) {
  // During a drag the value is only noted, and the release decides whether to apply it. The return
  // value is then still the current one, not the one asked for.
  if (mDragging) {
    mPendingValue = value;
  } else {
    SetSliderValue(value);
  }
  return GetValue();
}

double LSlider::SetSliderValue(double value) {
  const RCPtr<LControl> self(this);
  // Calls the base directly, since the slider's own SetValue would put the value aside during a
  // drag, and the drag itself sets its values through here.
  LControl::SetValue(value);
  UpdateThumbPosition();
  return GetValue();
}

void LSlider::UpdateValueFromThumb() {
  if (mThumb.IsNull()) return;
  // The value is read back from whole pixels, so a drag along a track of 100 pixels yields steps
  // of 0.01.
  const PointT<int32_t> position = PositionOf(*mThumb);
  SetSliderValue(GetValueFromThumbPos(position.x, position.y));
}

bool LSlider::GetTrack(PointT<double> &start, PointT<double> &end) const {
  if (mThumbStart.IsNull() || mThumbEnd.IsNull()) return false;
  start = mThumbStart->GetPosition();
  end = mThumbEnd->GetPosition();
  return true;
}

void LSlider::PlaceThumb(const PointT<int32_t> &position) {
  // Held locally so that both axes go to the same thumb even if mThumb changes during the calls.
  const RCPtr<LButton> thumb = mThumb;
  const double coordinates[2] = {static_cast<double>(position.x),
                                 static_cast<double>(position.y)};
  for (int32_t axis = 0; axis < 2; ++axis) {
    AnchoredPosition where;
    SizePlacement size;
    // The placement is read first so that only the absolute offset changes and the rest, including
    // the size, is written back as it was. An axis that cannot be read is skipped.
    if (thumb->GetPositionPlacement(axis, where, size) < 0) continue;
    where.placement.absoluteOffset = coordinates[axis];
    thumb->SetPositionPlacement(axis, where, size);
  }
}

void LSlider::UpdateThumbPosition() {
  // Without this, each value set during a drag would pull the thumb away from where the pointer
  // put it.
  if (mDragging || mThumb.IsNull()) return;
  PointT<double> start;
  PointT<double> end;
  if (!GetTrack(start, end)) return;
  const double value = GetValue();
  // With markers at x 10 and 210, a value of 0.25 gives 10 + 50 = 60. The end marker may lie left
  // of or above the start; the span is then negative and the sum still holds.
  const PointT<int32_t> target{ToPixel(start.x) + ToPixel((end.x - start.x) * value),
                               ToPixel(start.y) + ToPixel((end.y - start.y) * value)};
  if (target != PositionOf(*mThumb)) PlaceThumb(target);
}

// The distance from the start marker as a share of the track's length: 50 pixels along a track of
// 200 give 0.25. Without a usable track the current value is returned, so nothing moves. The
// result is not limited to 1; drags pass positions already kept between the markers.
double LSlider::GetValueFromThumbPos(int32_t x, int32_t y) {
  PointT<double> start;
  PointT<double> end;
  if (!GetTrack(start, end)) return GetValue();
  const double length = Distance(start.x, start.y, end.x, end.y);
  // Markers at one place make a track without length: no position says anything about the
  // value.
  if (!(length > 0.0)) return GetValue();
  return Distance(start.x, start.y, x, y) / length;
}

PointT<int32_t> LSlider::GetThumbPosFromPoint(int32_t x, int32_t y) {
  PointT<double> start;
  PointT<double> end;
  if (mThumb.IsNull() || !GetTrack(start, end)) {
    // Without a track the thumb's own position comes back, which the caller sees as no movement.
    return mThumb.IsNull() ? PointT<int32_t>{x, y} : PositionOf(*mThumb);
  }
  // Takes off the place where the thumb was grabbed, so that it does not jump its corner to the
  // pointer.
  int32_t px = x - mGrabOffset.x;
  int32_t py = y - mGrabOffset.y;
  // A vertical track keeps the thumb's x. It needs its own branch because the slope below would
  // divide by zero; a horizontal one would do so in the slope of the normal.
  if (end.x == start.x) {
    px = static_cast<int32_t>(std::trunc(mThumb->GetRect().x));
  } else if (end.y == start.y) {
    py = static_cast<int32_t>(std::trunc(mThumb->GetRect().y));
  } else {
    // The foot of the perpendicular from the point onto the track, in single precision.
    const float m = static_cast<float>((end.y - start.y) / (end.x - start.x));
    const float c = static_cast<float>(start.y) - static_cast<float>(start.x) * m;
    const float normal = -1.0f / m;
    // Where the track y = m*x + c meets its normal through the point. For markers (0, 10) and
    // (100, 60), m is 0.5, c is 10 and normal is -2; the point (40, 80) gives (80 + 80 - 10) / 2.5
    // = 60, and then y = 60 * 0.5 + 10 = 40.
    const float footX = (static_cast<float>(py) - static_cast<float>(px) * normal - c) / (m - normal);
    px = ToPixel(footX);
    // Taken from the rounded x, so that the pair stays on the track to within a pixel.
    py = ToPixel(static_cast<float>(px) * m + c);
  }
  // Stops the thumb at the markers. The min and max are needed because either marker may have the
  // smaller coordinate.
  px = std::clamp(px, ToPixel(std::min(start.x, end.x)), ToPixel(std::max(start.x, end.x)));
  py = std::clamp(py, ToPixel(std::min(start.y, end.y)), ToPixel(std::max(start.y, end.y)));
  return {px, py};
}

void LSlider::RefreshClientRect() {
  LPanel::RefreshClientRect();
  if (mThumb.IsNull()) {
    const RCPtr<LButton> thumb(dynamic_cast<LButton *>(GetChild(kThumbName).Get()));
    if (thumb.IsNull() || mHandlerTable.IsNull()) return;
    AdoptThumb(thumb);
  }
  // The markers may have moved with the new client area, so the thumb is placed again for the
  // unchanged value.
  UpdateThumbPosition();
}

// From the slider's own coordinates to those in which its children lie: the client inset comes off
// and the scroll offset is added. An x of 50 with an inset of 5 and a scroll of 20 becomes 65.
PointT<int32_t> LSlider::ToContent(const PointT<int32_t> &point) const {
  const RectT<double> client = GetClientInsets(-1);
  const PointT<double> scroll = GetScrollOffset();
  return {ToPixel(point.x - client.x + scroll.x), ToPixel(point.y - client.y + scroll.y)};
}

// ==== Dragging the thumb ====

NHRESULT LSlider::OnThumbLeftDragChange(const NotificationDistributorRCPtr &,
                                        const ConstNotificationRCPtr &notification) {
  const LConditionsParam *param = PayloadOf<LConditionsParam>(notification);
  if (param == nullptr || mThumb.IsNull()) return 1;
  const RCPtr<LControl> self(this);
  if (param->TurnedOn(kConditionLeftDragging)) {
    mDragging = true;
    // Kept for the whole drag and subtracted from each pointer position in GetThumbPosFromPoint.
    mGrabOffset = {ToPixel(param->GetPoint().x - mThumb->GetRect().x),
                   ToPixel(param->GetPoint().y - mThumb->GetRect().y)};
    // A value outside 0 to 1 stands for nothing pending, which the range test on release turns
    // away.
    mPendingValue = -1.0;
    RCPtr<LHolder<bool>> capturing = LHolder<bool>::Create();
    *capturing->GetValuePtr() = true;
    Send(kNidValueChangeCapture, capturing);
  } else if (param->TurnedOff(kConditionLeftDragging)) {
    // Cleared before the pending value is applied; otherwise UpdateThumbPosition would return
    // early and leave the thumb where it was dropped.
    mDragging = false;
    const double pending = mPendingValue;
    mPendingValue = -1.0;
    if (mApplyPendingOnRelease && pending >= 0.0 && pending <= 1.0) SetSliderValue(pending);
    Send(kNidValueChangeCapture, LHolder<bool>::Create());
    if (mPostValueOnRelease) {
      const double value = GetValue();
      Send(kNidValueChange, LValueParam::Create(value, NormalizedToRange(value)));
    }
  }
  return 1;
}

NHRESULT LSlider::OnThumbMouseMove(const NotificationDistributorRCPtr &sender,
                                   const ConstNotificationRCPtr &notification) {
  // Every path forwards to the base, so the drag only adds to the normal handling of mouse moves.
  if (!mDragging || mThumb.IsNull() ||
      sender.Get() != static_cast<LNotificationDistributor *>(mThumb.Get())) {
    return NH_FORWARD_TO_BASE;
  }
  const LPointWithModifiersParam *param = PayloadOf<LPointWithModifiersParam>(notification);
  if (param == nullptr) return NH_FORWARD_TO_BASE;
  const RCPtr<LControl> self(this);
  // From the thumb's coordinates into the slider's content coordinates, where the thumb and the
  // markers are placed.
  const PointT<int32_t> pointer{ToPixel(param->GetX() + mThumb->GetRect().x),
                                ToPixel(param->GetY() + mThumb->GetRect().y)};
  const PointT<int32_t> target = GetThumbPosFromPoint(pointer.x, pointer.y);
  if (target != PositionOf(*mThumb)) {
    // Placed first, because UpdateValueFromThumb reads the position back. Moves that leave the
    // thumb on the same pixel do not touch the value.
    PlaceThumb(target);
    UpdateValueFromThumb();
  }
  return NH_FORWARD_TO_BASE;
}

// ==== Pressing the track ====

void LSlider::OnConditionsChanged(const RCPtr<LConditionsParam> &param) {
  LPanel::OnConditionsChanged(param);
  if (param.IsNull()) return;
  const RCPtr<LControl> self(this);
  if (param->TurnedOn(kConditionLeftDragging) && IsEnabled(true)) {
    // Started once for a press, to match the single EndIdleProcessing in EndTrackPress.
    if (!mTrackPressActive) BeginIdleProcessing();
    mTrackPressActive = true;
    mTrackLastTime = Now();
    mTrackRemaining = kTrackFirstDelay;
  } else if (param->TurnedOff(kConditionLeftDragging)) {
    EndTrackPress();
  }

  const bool enabled = (param->GetConditions() & kConditionEnabled) != 0;
  // The two focus flags are judged together: when the focus passes between the slider and a child,
  // one goes off while the other is on, and that is no loss of focus.
  if (param->TurnedOff(kFocusWithin) && (param->GetConditions() & kFocusWithin) == 0) {
    // The release of the key may go to another control once the focus is gone, so the key-up that
    // closes the pair is sent now, without a key.
    if (mKeyHeld) {
      mKeyHeld = false;
      Send(kNidValueChangeKeyUp, nullptr);
    }
    SetLook(enabled ? kSliderLookNormal : kSliderLookDisabled);
  } else if (param->TurnedOn(kFocusWithin) &&
             (param->GetPreviousConditions() & kFocusWithin) == 0) {
    SetLook(kSliderLookFocused);
  } else if (param->Changed(kConditionEnabled)) {
    const bool focused = (param->GetConditions() & kFocusWithin) != 0;
    SetLook(!enabled ? kSliderLookDisabled : (focused ? kSliderLookFocused : kSliderLookNormal));
  }
}

void LSlider::EndTrackPress() {
  if (!mTrackPressActive) return;
  mTrackPressActive = false;
  EndIdleProcessing();
}

void LSlider::OnIdle() {
  LPanel::OnIdle();
  // The time is not brought up to date here, so time spent with the pointer elsewhere counts once
  // it returns, and a step may then be due at once.
  if (!mTrackPressActive || !IsEnabled(true) ||
      (GetConditions() & kConditionHoverOrHighlighted) == 0) {
    return;
  }
  const RCPtr<LControl> self(this);
  const double now = Now();
  mTrackRemaining -= now - mTrackLastTime;
  mTrackLastTime = now;
  if (mTrackRemaining > kTrackTimerTolerance) return;
  // Starts a full delay instead of carrying over the excess, so a late idle pass makes one step
  // and not several to catch up.
  mTrackRemaining = kTrackRepeatDelay;
  LRootWindow *rootWindow = FindRootWindow();
  if (rootWindow == nullptr) return;
  const PointT<int32_t> cursor = rootWindow->GetCursorPos();
  const PointT<double> origin = GetRootPosition();
  // The cursor is first made relative to the slider, then turned into content coordinates, as a
  // click's point is.
  TrackPressStep(ToContent({ToPixel(cursor.x - origin.x), ToPixel(cursor.y - origin.y)}));
}

void LSlider::OnLeftClicked(const RCPtr<LMouseButtonParam> &param) {
  LPanel::OnLeftClicked(param);
  if (param.IsNull()) return;
  TrackPressStep(ToContent(param->GetPoint()));
}

void LSlider::TrackPressStep(const PointT<int32_t> &point) {
  PointT<double> start;
  PointT<double> end;
  if (mThumb.IsNull() || !GetTrack(start, end)) return;
  // Where the thumb's corner must be for its anchor point to lie under the pointer.
  const PointT<int32_t> target{point.x - mAnchorOffset.x, point.y - mAnchorOffset.y};
  // The value at the pointer limits the step. With a step of 0.1 and a value of 0.2, a press at
  // 0.9 gives 0.3 and one at 0.25 gives 0.25.
  const double reached = GetValueFromThumbPos(target.x, target.y);
  const PointT<int32_t> thumb = PositionOf(*mThumb);
  const double thumbDistance = Distance(start.x, start.y, thumb.x, thumb.y);
  const double targetDistance = Distance(start.x, start.y, target.x, target.y);
  // Towards the pointer by at most one step, never past it.
  const double value = thumbDistance > targetDistance
                           ? std::max(reached, GetValue() - mTrackStep)
                           : std::min(reached, GetValue() + mTrackStep);
  SetSliderValue(value);
}

// ==== Keys and the wheel ====

void LSlider::StepUserValue(double delta) {
  const RCPtr<LControl> self(this);
  // The step is made in user units and converted back, so it means the same amount in any range.
  // During a drag SetValue puts it aside like any other value.
  SetValue(RangeToNormalized(NormalizedToRange(GetValue()) + delta));
}

ZRRESULT LSlider::OnMouseWheel(const RCPtr<LMouseWheelParam> &param) {
  if (param.IsNull()) return S_FALSE;
  StepUserValue(param->GetDirection() == kWheelUp ? 1.0 : -1.0);
  return S_OK;
}

ZRRESULT LSlider::OnMouseHWheel(const RCPtr<LMouseWheelParam> &param) {
  if (param.IsNull()) return S_FALSE;
  StepUserValue(param->GetDirection() == kWheelRight ? 1.0 : -1.0);
  return S_OK;
}

void LSlider::Send(const wchar_t *name, const ConstRCPtr<LRefCountedObject> &parameter) {
  Distribute(LNotification::Create(name, parameter));
}

bool LSlider::HandleArrowKey(const RCPtr<LKeyParam> &key) {
  const KeyCode &code = key->GetKey();
  const uint32_t virtualKey = code.GetVirtualKey();
  const bool arrow = virtualKey == kVirtualKeyLeft || virtualKey == kVirtualKeyUp ||
                     virtualKey == kVirtualKeyRight || virtualKey == kVirtualKeyDown;
  if (!arrow || code.IsNoKey()) return false;
  const RCPtr<LControl> self(this);
  // A release ends the series whatever other bits the code carries, unlike a press, which is
  // compared in full below.
  if ((code.code & kKeyCodePressed) == 0) {
    mKeyHeld = false;
    Send(kNidValueChangeKeyUp, ConstRCPtr<LRefCountedObject>(key.Get()));
    return true;
  }
  // An arrow press with additional bits in its code is not taken, and the callers pass it to the
  // base.
  if (code.code != KeyCode::FromVirtualKey(virtualKey, 0).code) return false;
  // A held key can arrive as repeated presses: the key-down is sent for the first alone, while
  // each press moves the value.
  if (!mKeyHeld) {
    mKeyHeld = true;
    Send(kNidValueChangeKeyDown, ConstRCPtr<LRefCountedObject>(key.Get()));
  }
  const bool up = virtualKey == kVirtualKeyRight || virtualKey == kVirtualKeyUp;
  if (up) {
    SetValue(RangeToNormalized(NormalizedToRange(GetValue()) + 1.0));
  } else {
    SetRealValue(NormalizedToRange(GetValue()) - 1.0);
  }
  return true;
}

ZRRESULT LSlider::HandleKey(const RCPtr<LKeyParam> &key) {
  if (key.IsNull()) return E_INVALIDARG;
  if (HandleArrowKey(key)) return S_OK;
  return LPanel::HandleKey(key);
}

ZRRESULT LSlider::OnKeyDown(const RCPtr<LKeyParam> &key) {
  // With a thumb present this method leaves the arrows to the base, and HandleKey is where the
  // slider takes them.
  if (!key.IsNull() && mThumb.IsNull() && HandleArrowKey(key)) return S_OK;
  return LPanel::OnKeyDown(key);
}

}  // namespace ZR
