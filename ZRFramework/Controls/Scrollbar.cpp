/*
 * Keeps the normalised value and the thumb's pixel position in step. Buttons, keys and presses in
 * the channel go through SetValue, which clamps the value and then places the thumb from it; a
 * drag runs the other way, placing the thumb first and deriving the value from where it lands.
 * mDragging separates the two paths: while it is set, SetValue only stores a pending value and the
 * thumb is not moved from the value. Measuring needs the children and the orientation found in
 * Initialize, and then goes channel, thumb length, thumb position, each step using the one before.
 * A held press repeats from OnIdle, with mPressedPart as the state shared by the press, hover and
 * idle code.
 */
#include "ZRFramework/Controls/Scrollbar.h"

#include <algorithm>
#include <cmath>

#include "ZRFramework/ControlBase/ControlBaseServices.h"
#include "ZRFramework/ControlBase/ControlNotificationNames.h"
#include "ZRFramework/ControlBase/RootWindow.h"
#include "ZRFramework/Controls/Button.h"
#include "ZRFramework/System/KeyCode.h"

namespace ZR {

namespace {

// The look of a channel while a press pages through it (its normal look is look 0).
constexpr int32_t kChannelPressedLook = 1;

int32_t On(const PointT<int32_t> &point, int32_t axis) { return axis == 0 ? point.x : point.y; }
double AlongOf(const RectT<double> &rect, int32_t axis) { return axis == 0 ? rect.x : rect.y; }
double LengthOf(const RectT<double> &rect, int32_t axis) {
  return axis == 0 ? rect.width : rect.height;
}

// Null both for a missing notification and for a payload of another type, so the handlers need a
// single check before they read the conditions.
const LConditionsParam *ConditionsOf(const ConstNotificationRCPtr &notification) {
  return notification.IsNull()
             ? nullptr
             : dynamic_cast<const LConditionsParam *>(notification->GetPayload().Get());
}

// Moves a control along one axis to a whole pixel position, keeping the rest of its placement.
void PlaceOnAxis(LControl &control, int32_t axis, double position) {
  AnchoredPosition where;
  SizePlacement size;
  // The placement is read, changed in one field and written back; when it cannot be read, the
  // control stays where it is.
  if (control.GetPositionPlacement(axis, where, size) < 0) return;
  where.placement.absoluteOffset = position;
  control.SetPositionPlacement(axis, where, size);
}

}  // namespace

LScrollbar::LScrollbar(const RCPtr<LControl> &parent, const String &name)
    : LControl(parent, name) {
  // Calls the base directly: this class's SetRange would also reapply the value and place the
  // thumb, which is not looked up until Initialize.
  LControl::SetRange(0.0, 100.0, 0);
}

LScrollbar::~LScrollbar() = default;

// Without the control base services every reading is 0, so the elapsed time in OnIdle is 0 as well
// and a held press does not count down.
double LScrollbar::Now() const {
  IControlBaseServices *services = GetControlBaseServices();
  return services == nullptr ? 0.0 : services->GetElapsedSeconds();
}

const RCPtr<LControl> &LScrollbar::Channel() const { return GetChild(L"channel"); }

// ==== Notifications ====

void LScrollbar::ReceiveNotification(const NotificationDistributorRCPtr &sender,
                                     const ConstNotificationRCPtr &notification) {
  // The handler table exists only after Initialize; a notification that the dispatch reports as
  // handled does not reach the base.
  if (IsCreated() && DispatchAtLevel(mHandlerTable, sender, notification)) return;
  LControl::ReceiveNotification(sender, notification);
}

ZRRESULT LScrollbar::UnregisterNotification(const NotificationDistributorRCPtr &distributor,
                                            NotificationID id) {
  if (!mHandlerTable.IsNull()) mHandlerTable->RemoveHandler(distributor, id);
  return LControl::UnregisterNotification(distributor, id);
}

ZRRESULT LScrollbar::ReleaseInternalReferences() {
  // From here on mThumb is null, and the geometry, hit test and drag code take their paths for a
  // bar without a thumb.
  mThumb = nullptr;
  return LControl::ReleaseInternalReferences();
}

// ==== Set-up ====

ZRRESULT LScrollbar::Initialize() {
  if (LControl::Initialize() < 0) return E_FAIL;
  mHandlerTable = new LNotificationHandler<LScrollbar>(this);

  const RCPtr<LControl> &channel = Channel();
  if (!channel.IsNull()) {
    const NotificationDistributorRCPtr sender(channel.Get());
    mHandlerTable->AddHandler(&LScrollbar::OnChannelLeftDragChange, sender,
                              kNidLeftDragConditionChange);
    mHandlerTable->AddHandler(&LScrollbar::OnChannelHoverChange, sender, kNidHoverConditionChange);
    // A "thumb" child that is not a button counts as missing, as do "dec" and "inc" below.
    mThumb = RCPtr<LButton>(dynamic_cast<LButton *>(channel->GetChild(L"thumb").Get()));
    if (!mThumb.IsNull()) {
      const NotificationDistributorRCPtr thumb(mThumb.Get());
      mHandlerTable->AddHandler(&LScrollbar::OnThumbMouseMove, thumb, kNidMouseMove);
      mHandlerTable->AddHandler(&LScrollbar::OnThumbLeftDragChange, thumb,
                                kNidLeftDragConditionChange);
      mThumb->SetKeepPressedLook(true);
    }
  }

  const RCPtr<LButton> dec(dynamic_cast<LButton *>(GetChild(L"dec").Get()));
  const RCPtr<LButton> inc(dynamic_cast<LButton *>(GetChild(L"inc").Get()));
  for (const RCPtr<LButton> &button : {dec, inc}) {
    if (button.IsNull()) continue;
    mHandlerTable->AddHandler(&LScrollbar::OnStepButtonAutoRepeat,
                              NotificationDistributorRCPtr(button.Get()), kNidButtonAutoRepeat);
    button->SetAutoRepeat(true);
  }
  if (!dec.IsNull() && !inc.IsNull()) {
    const PointT<double> d = dec->GetPosition();
    const PointT<double> i = inc->GetPosition();
    // The axis along which the buttons lie further apart decides the orientation. With "dec" at
    // (0, 0) and "inc" at (0, 184), 0 <= 184 makes the bar vertical; with "inc" at (184, 0) it is
    // horizontal. A tie gives vertical, and with either button missing the initial vertical
    // setting stays.
    mVertical = (i.x - d.x) <= (i.y - d.y) ? 1 : 0;
  }

  // Must follow the orientation, because every measurement is taken along Axis().
  RefreshClientRect();
  if (mKeyMask == 0 && !GetParent().IsNull()) {
    mHandlerTable->AddHandler(&LScrollbar::OnSiblingKey,
                              NotificationDistributorRCPtr(GetParent().Get()), kNidSiblingKey);
  }
  mKeyMask = 0xFF;
  return S_OK;
}

ZRRESULT LScrollbar::PostInitialize() {
  SetNotFocusable(true);
  for (const wchar_t *name : {L"dec", L"inc", L"channel"}) {
    const RCPtr<LControl> &child = GetChild(name);
    if (!child.IsNull()) child->SetNotFocusable(true);
  }
  if (!mThumb.IsNull()) {
    mThumb->SetNotFocusable(true);
    // A thumb is never shorter than it is thick.
    mMinThumbLength = mVertical != 0 ? mThumb->GetRect().width : mThumb->GetRect().height;
  }
  // Initialize sized the thumb with the default minimum of 10, so it is sized again with the
  // measured one. In a channel of 100 with a visible fraction of 0.1, a thumb 16 thick grows from
  // 10 to 16.
  RefreshClientRect();
  return S_OK;
}

// ==== Value and range ====

double LScrollbar::SetValue(double value) {
  if (mDragging) {
    // The user's drag wins; the host's value is applied at the release.
    mPendingValue = value;
    return GetValue();
  }
  return ApplyValue(value);
}

double LScrollbar::ApplyValue(double value) {
  // Holds a reference to the bar while the value changes, since the code notified of the change
  // may drop the last other one.
  const RCPtr<LControl> self(this);
  LControl::SetValue(std::clamp(value, 0.0, 1.0));
  UpdateThumbPosition();
  return GetValue();
}

ZRRESULT LScrollbar::SetRange(double minimum, double maximum, int32_t scale) {
  // Read before the range changes, because the same normalised value stands for another user value
  // afterwards.
  const double userValue = NormalizedToRange(GetValue());
  ZRRESULT result = S_OK;
  // Written as negated comparisons so that a NaN bound is refused too.
  if (scale == 1 && (!(minimum > 0) || !(maximum > 0))) {
    result = E_INVALIDARG;
  } else {
    result = LControl::SetRange(minimum, maximum, scale);
  }
  // Goes through SetValue, so during a drag the converted value waits for the release like any
  // other value set by the host.
  SetValue(RangeToNormalized(userValue));
  UpdateThumbPosition();
  return result < 0 ? result : S_OK;
}

// ==== Geometry ====

double LScrollbar::ChannelInset() const {
  const RCPtr<LControl> &channel = Channel();
  return channel.IsNull() ? 0.0 : AlongOf(channel->GetClientInsets(-1), Axis());
}

void LScrollbar::RefreshClientRect() {
  LControl::RefreshClientRect();
  const RCPtr<LControl> &channel = Channel();
  // The base calls this before the children are known as well; without a thumb or channel the
  // measurements keep their earlier values.
  if (mThumb.IsNull() || channel.IsNull()) return;
  const RectT<double> client = channel->GetClientInsets(-1);
  mChannelStart = 0;
  // The start of the channel's client area as seen from the bar's client area. Thumb positions
  // count from this point, which is why the drag code subtracts it from the pointer.
  mChannelOrigin = channel->GetPositionOn(Axis()) + AlongOf(client, Axis());
  mChannelEnd = LengthOf(client, Axis());
  UpdateThumbSize();
}

void LScrollbar::UpdateThumbSize() {
  if (mThumb.IsNull()) return;
  const RCPtr<LButton> thumb = mThumb;
  // Rounds to whole pixels after applying the minimum: a channel of 203 with a fraction of 0.1
  // gives 20.3, plus 0.5 is 20.8, cut to 20.
  mThumbLength =
      std::trunc(std::max(mMinThumbLength, (mChannelEnd - mChannelStart) * visibleFraction) + 0.5);
  AnchoredPosition position;
  SizePlacement size;
  if (thumb->GetPositionPlacement(Axis(), position, size) >= 0) {
    size.absoluteOffset = mThumbLength;
    thumb->SetPositionPlacement(Axis(), position, size);
  }
  // A new length changes the distance the thumb can travel, so the same value now belongs to
  // another position.
  UpdateThumbPosition();
}

void LScrollbar::UpdateThumbPosition() {
  // During a drag the thumb follows the pointer; placing it from the value here would pull it
  // away.
  if (mDragging || mThumb.IsNull()) return;
  const RCPtr<LButton> thumb = mThumb;
  // The value covers only the travel left beside the thumb. With a channel of 200, a thumb of 20
  // and a value of 0.5, (200 - 20) * 0.5 puts the leading edge at 90.
  const double p = RoundHalfAway((mChannelEnd - mChannelStart - mThumbLength) * GetValue() +
                                 mChannelStart);
  if (p != thumb->GetPositionOn(Axis())) PlaceOnAxis(*thumb, Axis(), p);
}

int32_t LScrollbar::HitTestChannel(const PointT<int32_t> &point) const {
  if (mThumb.IsNull()) return kPartNone;
  const double a = On(point, Axis());
  const double t = mThumb->GetPositionOn(Axis());
  // Both tests include the thumb's edges. For a thumb of 20 at 90 in a channel of 200, 0 to 90 is
  // before, 91 to 109 is none and 110 to 200 is after.
  if (mChannelStart <= a && a <= t) return kPartBefore;
  if (t + mThumbLength <= a && a <= mChannelEnd) return kPartAfter;
  return kPartNone;
}

PointT<int32_t> LScrollbar::CursorInChannel() const {
  const RCPtr<LControl> &channel = Channel();
  LRootWindow *window = const_cast<LScrollbar *>(this)->GetRootWindowSlot().Get();
  // This point lies below any channel start, so HitTestChannel answers kPartNone for it.
  if (channel.IsNull() || window == nullptr) return {INT32_MIN, INT32_MIN};
  const PointT<int32_t> cursor = window->GetCursorPos();
  PointT<double> point{static_cast<double>(cursor.x), static_cast<double>(cursor.y)};
  channel->ConvertPointFrom(nullptr, point);
  const RectT<double> client = channel->GetClientInsets(-1);
  return {RoundToInt32(point.x - client.x), RoundToInt32(point.y - client.y)};
}

// ==== Paging in the channel ====

void LScrollbar::PageBy(int32_t part) {
  SetValue(GetValue() + (part == kPartBefore ? -pageStep : pageStep));
}

// This is what stops paging at the pointer. Press at 100 in a channel of 200 with a thumb of 20 at
// 0 and a page step of 0.2: the thumb goes to 36, 72 and 108, and then 100 lies before the thumb
// instead of after it, so the part no longer matches.
bool LScrollbar::IsPointerOverPressedPart() const {
  const RCPtr<LControl> &channel = Channel();
  return !channel.IsNull() && channel->IsHovered() &&
         HitTestChannel(CursorInChannel()) == mPressedPart;
}

NHRESULT LScrollbar::OnChannelLeftDragChange(const NotificationDistributorRCPtr &,
                                             const ConstNotificationRCPtr &notification) {
  const LConditionsParam *param = ConditionsOf(notification);
  const RCPtr<LControl> channel = Channel();
  if (param == nullptr || channel.IsNull()) return 1;
  const RCPtr<LControl> self(this);
  if (param->TurnedOn(kConditionLeftPressed)) {
    const RectT<double> client = channel->GetClientInsets(-1);
    const PointT<int32_t> press{
        RoundToInt32(param->GetPoint().x) - RoundToInt32(channel->GetRect().x + client.x),
        RoundToInt32(param->GetPoint().y) - RoundToInt32(channel->GetRect().y + client.y)};
    // The part is fixed at the press and kept until the capture ends, so a held press cannot turn
    // round and page back once the thumb has passed the pointer.
    mPressedPart = HitTestChannel(press);
    if (mPressedPart != kPartNone) {
      // The first page comes at once; the longer first delay applies only to the repeats.
      PageBy(mPressedPart);
      UpdateChannelPressLook();
      mLastRepeatTime = Now();
      mRepeatRemaining = mFirstRepeatDelay;
      BeginIdleProcessing();
    }
  } else if (param->TurnedOff(kConditionCapture) && mPressedPart != kPartNone) {
    mPressedPart = kPartNone;
    ResetChannelLook();
    EndIdleProcessing();
  }
  if (mPressedPart != kPartNone) UpdateChannelPressLook();
  return 1;
}

NHRESULT LScrollbar::OnChannelHoverChange(const NotificationDistributorRCPtr &,
                                          const ConstNotificationRCPtr &notification) {
  const LConditionsParam *param = ConditionsOf(notification);
  if (param == nullptr) return 1;
  // Back over the channel: the time spent away does not count.
  if (param->TurnedOn(kConditionHoverOrHighlighted)) mLastRepeatTime = Now();
  if (mPressedPart != kPartNone) UpdateChannelPressLook();
  return 1;
}

void LScrollbar::OnIdle() {
  if (GetIdleRequestCount() < 1) return;
  if (mPressedPart == kPartNone || !IsPointerOverPressedPart()) return;
  const RCPtr<LControl> self(this);
  const double now = Now();
  mRepeatRemaining -= now - mLastRepeatTime;
  mLastRepeatTime = now;
  if (mRepeatRemaining > 0) return;
  // Set afresh instead of added to, so a late idle pass pages once and does not catch up. If 0.9
  // seconds pass against a first delay of 0.4, one page follows and the next is due after 0.2.
  mRepeatRemaining = mRepeatInterval;
  PageBy(mPressedPart);
  UpdateChannelPressLook();
}

void LScrollbar::UpdateChannelPressLook() {
  const RCPtr<LControl> channel = Channel();
  if (channel.IsNull()) return;
  // Past this test HitTestChannel has returned a part other than kPartNone, which it does only
  // with a thumb, so mThumb can be used below without a check.
  if (channel->GetLookCount() <= kChannelPressedLook || !channel->IsHovered() ||
      mPressedPart == kPartNone || HitTestChannel(CursorInChannel()) != mPressedPart) {
    ResetChannelLook();
    return;
  }
  const int32_t axis = Axis();
  const double inset = ChannelInset();
  const double thumb = mThumb->GetPositionOn(axis);
  const double length = LengthOf(channel->GetRect(), axis);
  const double across = LengthOf(channel->GetRect(), 1 - axis);
  // The region is in the channel's outer coordinates, hence the added inset. With an inset of 2, a
  // thumb of 20 at 90 and a channel 204 long, the part before runs from 0 to 92 and the part after
  // from 112 to 204.
  const double start = mPressedPart == kPartBefore ? 0.0 : inset + thumb + mThumbLength;
  const double end = mPressedPart == kPartBefore ? inset + thumb : length;
  RectRegion region;
  if (axis == 0) {
    region.AddRect(RectT<double>{start, 0, std::max(end - start, 0.0), across});
  } else {
    region.AddRect(RectT<double>{0, start, across, std::max(end - start, 0.0)});
  }
  channel->SetLookWeight(kChannelPressedLook, 1.0f, false);
  channel->ResetLookRegion(kChannelPressedLook);
  channel->SetLookRegion(kChannelPressedLook, region);
  // Look 0 gets the rest of the channel, so the pressed look shows only on the pressed side.
  channel->SetLookRegionToComplement(0, kChannelPressedLook);
}

void LScrollbar::ResetChannelLook() {
  const RCPtr<LControl> channel = Channel();
  if (channel.IsNull()) return;
  channel->ResetLookRegions();
  channel->SetLookWeight(0, 1.0f, true);
}

// ==== Dragging the thumb ====

NHRESULT LScrollbar::OnThumbLeftDragChange(const NotificationDistributorRCPtr &,
                                           const ConstNotificationRCPtr &notification) {
  const LConditionsParam *param = ConditionsOf(notification);
  if (param == nullptr || mThumb.IsNull()) return 1;
  if (param->TurnedOn(kConditionLeftDragging)) {
    mDragging = true;
    // Where the pointer holds the thumb; subtracting it on each move keeps the thumb from jumping
    // its leading edge to the pointer.
    mGrabOffset = {RoundToInt32(param->GetPoint().x - mThumb->GetRect().x),
                   RoundToInt32(param->GetPoint().y - mThumb->GetRect().y)};
    // Negative means that nothing is pending; this drops any value left from before the drag.
    mPendingValue = -1.0;
  } else if (param->TurnedOff(kConditionLeftDragging)) {
    const RCPtr<LControl> self(this);
    // Cleared before the pending value is applied, because UpdateThumbPosition does nothing while
    // it is set.
    mDragging = false;
    const double pending = mPendingValue;
    mPendingValue = -1.0;
    // A pending value outside 0 to 1 is ignored here, not clamped.
    if (mApplyPendingOnRelease && pending >= 0.0 && pending <= 1.0) ApplyValue(pending);
  }
  return 1;
}

NHRESULT LScrollbar::OnThumbMouseMove(const NotificationDistributorRCPtr &sender,
                                      const ConstNotificationRCPtr &notification) {
  if (!mDragging || mThumb.IsNull() || sender.Get() != static_cast<LNotificationDistributor *>(mThumb.Get())) {
    return NH_FORWARD_TO_BASE;
  }
  const LPointWithModifiersParam *param =
      notification.IsNull()
          ? nullptr
          : dynamic_cast<const LPointWithModifiersParam *>(notification->GetPayload().Get());
  if (param == nullptr) return NH_FORWARD_TO_BASE;
  const RCPtr<LControl> self(this);
  const RCPtr<LButton> thumb = mThumb;
  // The pointer from the thumb's coordinates into the bar's, one parent at a time.
  PointT<int32_t> point = param->GetPoint();
  // Two steps, thumb to channel and channel to bar. Without insets or scrolling, a pointer at 5 in
  // a thumb at 90 in a channel at 16 becomes 111.
  const LControl *const steps[] = {thumb.Get(), thumb->GetParent().Get()};
  for (const LControl *control : steps) {
    if (control == nullptr || control->GetParent().IsNull()) break;
    const LControl &parent = *control->GetParent();
    const RectT<double> client = parent.GetClientInsets(-1);
    point.x += RoundToInt32(control->GetRect().x - parent.GetScrollOffset().x + client.x);
    point.y += RoundToInt32(control->GetRect().y - parent.GetScrollOffset().y + client.y);
  }
  const int32_t axis = Axis();
  // Turns the pointer into the thumb's wanted leading edge: 111 less the channel origin 16 and the
  // grab offset 5 gives 90, with no inset on the bar.
  double c = On(point, axis) - RoundHalfAway(mChannelOrigin) - On(mGrabOffset, axis) -
             AlongOf(GetClientInsets(-1), axis);
  if (c < mChannelStart) {
    c = mChannelStart;
  } else if (c > mChannelEnd - mThumbLength) {
    c = mChannelEnd - mThumbLength;
  }
  // Pushing on past an end, or moving across the bar, leaves the position as it is and sets no
  // value.
  if (c != RoundHalfAway(thumb->GetPositionOn(axis))) {
    PlaceOnAxis(*thumb, axis, c);
    double ratio = (thumb->GetPositionOn(axis) - mChannelStart) /
                   (mChannelEnd - mChannelStart - mThumbLength);
    // A thumb as long as the channel has no travel, and 0 / 0 is NaN, which std::clamp would pass
    // through.
    if (std::isnan(ratio)) ratio = 0.0;
    // The base is called directly because this class's SetValue would only store the value as
    // pending during the drag.
    LControl::SetValue(std::clamp(ratio, 0.0, 1.0));
    UpdateThumbPosition();
  }
  return NH_FORWARD_TO_BASE;
}

// ==== Buttons and keys ====

NHRESULT LScrollbar::OnStepButtonAutoRepeat(const NotificationDistributorRCPtr &sender,
                                            const ConstNotificationRCPtr &) {
  const LControl *button = dynamic_cast<const LControl *>(sender.Get());
  if (button == nullptr) return 1;
  const RCPtr<LControl> self(this);
  // One handler serves both buttons and tells them apart by name; SetValue stops the steps at 0
  // and 1.
  if (button->GetName() == String(L"dec")) {
    SetValue(GetValue() - lineStep);
  } else if (button->GetName() == String(L"inc")) {
    SetValue(GetValue() + lineStep);
  }
  return 1;
}

NHRESULT LScrollbar::OnSiblingKey(const NotificationDistributorRCPtr &,
                                  const ConstNotificationRCPtr &notification) {
  // The const is cast away because the answer is written into the notification's own parameter.
  LSiblingKeyParam *offer =
      notification.IsNull()
          ? nullptr
          : dynamic_cast<LSiblingKeyParam *>(
                const_cast<LRefCountedObject *>(notification->GetPayload().Get()));
  if (offer == nullptr || !IsShown(true)) return NH_FORWARD_TO_BASE;
  struct KeyAction {
    uint32_t virtualKey;
    uint32_t mask;
    int32_t orientation;  // 1 vertical only, 0 horizontal only, -1 either
    int32_t kind;         // 0 line step, 1 page step, 2 an end
    double sign;          // the direction of a step, or the end (0 or 1)
  };
  static constexpr KeyAction kActions[] = {
      {kVirtualKeyUp, kKeyUp, 1, 0, -1.0},         {kVirtualKeyDown, kKeyDown, 1, 0, 1.0},
      {kVirtualKeyLeft, kKeyLeft, 0, 0, -1.0},     {kVirtualKeyRight, kKeyRight, 0, 0, 1.0},
      {kVirtualKeyPageUp, kKeyPageUp, 1, 1, -1.0}, {kVirtualKeyPageDown, kKeyPageDown, 1, 1, 1.0},
      {kVirtualKeyHome, kKeyHome, -1, 2, 0.0},     {kVirtualKeyEnd, kKeyEnd, -1, 2, 1.0},
  };
  const uint32_t code = offer->GetKey().code;
  for (const KeyAction &action : kActions) {
    if (code != KeyCode::FromVirtualKey(action.virtualKey, 0).code) continue;
    if ((mKeyMask & action.mask) == 0) continue;
    // A vertical bar leaves left and right alone and a horizontal one leaves up, down and the page
    // keys; Home and End, with -1, pass for both.
    if (action.orientation >= 0 && action.orientation != mVertical) continue;
    const RCPtr<LControl> self(this);
    if (action.kind == 2) {
      SetValue(action.sign);
    } else {
      SetValue(GetValue() + action.sign * (action.kind == 0 ? lineStep : pageStep));
    }
    // Set even when the value was already at its end and did not move, so the key still counts as
    // answered.
    offer->SetResult(0);
    break;
  }
  return NH_FORWARD_TO_BASE;
}

}  // namespace ZR
