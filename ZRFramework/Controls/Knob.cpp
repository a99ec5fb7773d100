/*
 * Turns drags, arrow keys and wheel steps into a normalized value from 0 to 1 and shows it by
 * selecting one of a row of looks used as frames. Initialize reads the gesture parameters and
 * chooses between the radial and the linear drag; PostInitialize then counts the frames, on which
 * the default drag range and the displayed look depend. During a drag the pointer owns the value:
 * it writes through the base, while values set from elsewhere wait in mPendingValue until the
 * button is released.
 */
#include "ZRFramework/Controls/Knob.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "ZRFramework/ControlBase/ControlBaseServices.h"
#include "ZRFramework/ControlBase/DockedPart.h"
#include "ZRFramework/ControlBase/VisualPart.h"
#include "ZRFramework/Notification/Notification.h"
#include "ZRFramework/ObjectBase/Holder.h"
#include "ZRFramework/System/RootWindowInterface.h"
#include "ZRFramework/Utilities/Storage/NumberText.h"

namespace ZR {

namespace {

constexpr double kPi = 3.14159265358979323846;
// The pointer travel of a whole sweep when the frames give none: about one pixel per value step.
constexpr int32_t kDefaultLinearFullRange = 128;
// Fewer pixels than this cannot make a sweep: the steps would divide by zero or turn negative.
constexpr int32_t kSmallestLinearFullRange = 2;

// An angle in degrees brought into [0, 360).
double NormalizeAngle(double degrees) {
  // fmod keeps the sign of its input: 725 gives 5, while -90 stays -90 and needs the added turn to
  // become 270.
  double angle = std::fmod(degrees, 360.0);
  if (angle < 0.0) angle += 360.0;
  // fmod of a tiny negative number can round up to 360 itself.
  return angle >= 360.0 ? 0.0 : angle;
}

int32_t RoundToIntRange(double value) {
  const double rounded = RoundHalfAway(value);
  // The negated comparison also catches NaN, which would make the cast undefined. Values outside
  // the range saturate, so 3e9 gives 2147483647.
  if (!(rounded >= static_cast<double>(std::numeric_limits<int32_t>::min()))) {
    return std::numeric_limits<int32_t>::min();
  }
  if (rounded > static_cast<double>(std::numeric_limits<int32_t>::max())) {
    return std::numeric_limits<int32_t>::max();
  }
  return static_cast<int32_t>(rounded);
}

bool IsArrow(uint32_t virtualKey) {
  return virtualKey == kVirtualKeyLeft || virtualKey == kVirtualKeyUp ||
         virtualKey == kVirtualKeyRight || virtualKey == kVirtualKeyDown;
}

bool IsCtrlDown() {
  IControlBaseServices *services = GetControlBaseServices();
  // Without the services Ctrl counts as released, so drags are coarse.
  if (services == nullptr) return false;
  bool down = false;
  bool toggled = false;
  services->GetKeyState(kVirtualKeyControl, down, toggled);
  return down;
}

}  // namespace

LKnob::LKnob(const RCPtr<LControl> &parent, const String &name) : LControl(parent, name) {}

LKnob::~LKnob() = default;

void LKnob::Send(const wchar_t *name, const ConstRCPtr<LRefCountedObject> &payload) {
  Distribute(LNotification::Create(name, payload));
}

void LKnob::SendCapture(bool capturing) {
  const RCPtr<LHolder<bool>> holder = LHolder<bool>::Create();
  *holder->GetValuePtr() = capturing;
  Send(kNidValueChangeCapture, ConstRCPtr<LRefCountedObject>(holder.Get()));
}

// ==== Creation ====

ZRRESULT LKnob::Initialize() {
  const ZRRESULT result = LControl::Initialize();
  if (result < 0) return result;
  const RCPtr<LControlDescriptor> &descriptor = GetDescriptor();
  const RCPtr<LCreateParamTable> params =
      descriptor.IsNull() ? nullptr : descriptor->GetCreateParams();
  if (!params.IsNull()) {
    String text;
    if (params->FindParam(L"LINEAR_GESTURE_FULL_RANGE", text)) {
      mLinearFullRange = ParseDecimalInt32(text);
    }
    // A number too large for a double reads as an infinity, which no angle or scale can be:
    // such a parameter is taken as absent.
    const auto readFinite = [&](const wchar_t *id, double &member) {
      if (!params->FindParam(id, text)) return;
      const double value = ParseDoubleNumber(text);
      if (std::isfinite(value)) member = value;
    };
    readFinite(L"RADIAL_GESTURE_START_ANGLE", mRadialStartAngle);
    readFinite(L"RADIAL_GESTURE_END_ANGLE", mRadialEndAngle);
    readFinite(L"FINE_ADJUST_MULTIPLIER", mFineAdjustMultiplier);
  }
  // Decided before the angles are normalized: a sweep from 0 to 360 is radial, although both ends
  // become 0 afterwards.
  mRadial = mRadialStartAngle != 0.0 || mRadialEndAngle != 0.0 ? 1 : 0;
  mRadialStartAngle = NormalizeAngle(mRadialStartAngle);
  mRadialEndAngle = NormalizeAngle(mRadialEndAngle);
  // The fine drag divides by the multiplier, so zero is replaced by a quarter.
  if (mFineAdjustMultiplier == 0.0) mFineAdjustMultiplier = 0.25;
  SetRange(0.0, 127.0, 0);
  return result;
}

ZRRESULT LKnob::PostInitialize() {
  const auto hasLook = [this](int32_t index) {
    return index >= 0 && index < GetLookCount() && !GetLook(index).IsNull();
  };
  // The frames are the unbroken run of looks from index 0. One index is skipped after them, then
  // come the focus strip and the disabled strip: with 64 frames (0 to 63) these are looks 65 and
  // 66.
  mFrameCount = 0;
  while (hasLook(static_cast<int32_t>(mFrameCount))) ++mFrameCount;
  const int32_t frames = static_cast<int32_t>(mFrameCount);
  if (hasLook(frames + 1)) {
    mFocusLookIndex = frames + 1;
    if (HasFocus()) ApplyStrip(mFocusLookIndex);
  }
  if (hasLook(frames + 2)) {
    mDisabledLookIndex = frames + 2;
    // Applied after the focus strip, so a disabled knob shows the disabled one even when it has
    // the focus.
    if (!IsEnabled(true)) ApplyStrip(mDisabledLookIndex);
  }
  // For 100 frames, 1.28 pixels round to 1 and the range is 100; for 50 frames, 2.56 round to 3
  // and it is 150.
  if (mRadial == 0 && mLinearFullRange == 0) {
    // Each frame takes a whole number of pixels, about 128 in all.
    mLinearFullRange =
        mFrameCount == 0
            ? kDefaultLinearFullRange
            : static_cast<int32_t>(RoundHalfAway(128.0 / frames) * frames);
  }
  const RectT<double> client = GetClientInsets(-1);
  mCentre = {static_cast<int32_t>(client.x + 0.5 * client.width),
             static_cast<int32_t>(client.y + 0.5 * client.height)};
  // The value may have been set before the frames were counted.
  OnValueChanged();
  return S_OK;
}

// Hands the client bitmap of the given look to every frame. An index of -1, or a look without such
// a bitmap, hands them null instead; the callers use -1 when the focus or disabled state ends.
void LKnob::ApplyStrip(int32_t lookIndex) {
  ConstRCPtr<LBitmap> bitmap;
  if (lookIndex >= 0) {
    const RCPtr<LLook> &look = GetLook(lookIndex);
    const ConstRCPtr<LLookDescriptor> descriptor =
        look.IsNull() ? nullptr : look->GetDescriptor();
    const ConstRCPtr<LDockedPart> client =
        descriptor.IsNull() ? nullptr : descriptor->GetClientPart();
    if (!client.IsNull() && !client->GetPart().IsNull()) {
      const RCPtr<LVisualPart> part = client->GetPart()->GetVisualPart();
      if (!part.IsNull()) bitmap = part->GetBitmap();
    }
  }
  for (int32_t i = static_cast<int32_t>(mFrameCount) - 1; i >= 0; --i) {
    UpdateLookPart(bitmap, kResizeStretch, i, true);
  }
}

// ==== Value ====

double LKnob::SetValue(double value) {
  // The caller gets the current value back, not the one it passed. A later call in the same drag
  // replaces the waiting value.
  if ((GetConditions() & kConditionLeftDragging) != 0) {
    mPendingValue = value;
    return GetValue();
  }
  return LControl::SetValue(value);
}

void LKnob::OnValueChanged() {
  // A knob without frames has nothing to show.
  if (mFrameCount == 0) return;
  // With 64 frames a value of 0.5 gives 31.5, which rounds to frame 32. The early return also
  // keeps the count minus one from going below zero.
  const double frame = RoundHalfAway((mFrameCount - 1) * GetValue());
  SetLook(static_cast<int32_t>(std::clamp(frame, 0.0, static_cast<double>(mFrameCount - 1))));
}

void LKnob::StepUserValue(double step) {
  // The step is one unit of the knob's range, not of the normalized value. It goes through the
  // knob's own SetValue, so during a drag it waits like any other outside value.
  const double user = NormalizedToRange(GetValue());
  SetValue(RangeToNormalized(user + step));
}

// ==== Drag ====

void LKnob::OnConditionsChanged(const RCPtr<LConditionsParam> &param) {
  // Holds a reference for the whole call, since a client reacting to a notification may release
  // the knob.
  const RCPtr<LControl> self(this);
  if (param->TurnedOn(kConditionLeftDragging)) {
    const PointT<double> &press = GetPressPoint();
    const PointT<int32_t> p{RoundToIntRange(press.x - GetRect().x),
                            RoundToIntRange(press.y - GetRect().y)};
    mLastPoint = p;
    mPreviousPoint = p;
    // A radial knob jumps to the pressed angle at once; a linear one waits for movement.
    if (mRadial != 0) SetValueFromAngle(p);
    // -1 means that nothing is waiting. It is set before the clients are told, so a value they set
    // in response is kept.
    mPendingValue = -1.0;
    SendCapture(true);
  } else if (param->TurnedOff(kConditionLeftDragging)) {
    // A value that arrived during the drag replaces the dragged one, and does so before the
    // clients hear that the capture ended. The range test drops the -1 marker.
    if (mPendingValue >= 0.0 && mPendingValue <= 1.0) LControl::SetValue(mPendingValue);
    mPendingValue = -1.0;
    SendCapture(false);
  } else if (param->TurnedOff(kConditionHasFocus) && mKeyHeld) {
    // The release of a held key may not reach a knob that lost the focus, so the key-up is sent
    // here to match the earlier key-down.
    mKeyHeld = false;
    Send(kNidValueChangeKeyUp, nullptr);
  }
  // Both strip indices lie behind the frames, so 0 can stand for a strip that does not exist.
  if (mFocusLookIndex > 0) {
    if (param->TurnedOn(kConditionHasFocus)) {
      ApplyStrip(mFocusLookIndex);
    } else if (param->TurnedOff(kConditionHasFocus)) {
      ApplyStrip(-1);
    }
  }
  if (mDisabledLookIndex > 0) {
    if (param->TurnedOff(kConditionEnabled)) {
      ApplyStrip(mDisabledLookIndex);
    } else if (param->TurnedOn(kConditionEnabled)) {
      ApplyStrip(-1);
    }
  }
}

void LKnob::OnMouseMoved(const RCPtr<LPointWithModifiersParam> &param) {
  if (param.IsNull() || (GetConditions() & kConditionLeftDragging) == 0) return;
  const RCPtr<LControl> self(this);
  const int32_t x = param->GetX();
  const int32_t y = param->GetY();
  if (mRadial != 0) {
    SetValueFromAngle({x, y});
    return;
  }
  const bool fine = IsCtrlDown();
  // Differences in doubles: pointer coordinates far apart must not overflow.
  double dx = static_cast<double>(x) - mLastPoint.x;
  double dy = static_cast<double>(y) - mLastPoint.y;
  const double c = (static_cast<double>(x) - mPreviousPoint.x) -
                   (static_cast<double>(y) - mPreviousPoint.y);
  // Moving right and down (or left and up) at once must not cancel out: the weaker direction
  // gives way.
  if (dx > 0 && dy > 0) {
    // The sign of c tells which way the value went over the last two moves. With dx 3, dy 5 and c
    // 4 the drag was raising the value, so dy is dropped and the change is +3 pixels instead of
    // -2.
    if (c > 0 && dy > dx) {
      dy = 0;
    } else if (c < 0 && dy < dx) {
      dx = 0;
    }
  } else if (dx < 0 && dy < 0) {
    if (c > 0 && dx < dy) {
      dx = 0;
    } else if (c < 0 && dx > dy) {
      dy = 0;
    }
  }
  const double range =
      static_cast<double>(std::max(mLinearFullRange, kSmallestLinearFullRange));
  // Right and up raise the value. With a range of 128, 127 pixels cover the whole sweep.
  double delta = (dx - dy) / (range - 1.0);
  if (fine) delta *= mFineAdjustMultiplier;
  double v = std::clamp(GetValue() + delta, 0.0, 1.0);
  // For a range of 128 there are 127 coarse steps, or 128 / 0.25 - 1 = 511 fine ones.
  const double steps = fine ? range / mFineAdjustMultiplier - 1.0 : range - 1.0;
  // The value moves in whole steps; a multiplier that leaves less than one step keeps it free.
  if (std::isfinite(steps) && steps >= 1.0) v = RoundHalfAway(v * steps) / steps;
  // The base is called directly because the knob's own SetValue would only park the value during a
  // drag.
  LControl::SetValue(v);
  mPreviousPoint = mLastPoint;
  mLastPoint = {x, y};
}

int32_t LKnob::SetValueFromAngle(const PointT<int32_t> &point) {
  const double dx = static_cast<double>(point.x) - mCentre.x;
  const double dy = static_cast<double>(point.y) - mCentre.y;
  // The centre has no direction, so the value stays as it is.
  if (dx == 0 && dy == 0) return 1;
  // The quarter turn makes the angle run clockwise from the top: up is 0, right 90, down 180 and
  // left 270.
  const double a0 = NormalizeAngle((std::atan2(dy, dx) + kPi / 2) * 180.0 / kPi);
  double a = a0;
  const double s = mRadialStartAngle;
  double e = mRadialEndAngle;
  // Unwraps an arc that crosses the top. From 225 to 135 the end becomes 495; a pointer straight
  // up becomes 360 and gives (360 - 225) / 270 = 0.5.
  if (e <= s) e += 360.0;
  if (a <= s) a += 360.0;
  double v = 0.0;
  if (a >= s && a <= e) {
    v = (a - s) / (e - s);
  } else {
    // The dead zone: the nearer end of the arc wins.
    v = a <= e + ((s + 360.0) - e) * 0.5 ? 1.0 : 0.0;
  }
  LControl::SetValue(v);
  return 0;
}

// ==== Keys and wheel ====

ZRRESULT LKnob::OnKeyDown(const RCPtr<LKeyParam> &key) {
  if (key.IsNull()) return 1;
  const KeyCode &code = key->GetKey();
  const uint32_t virtualKey = code.GetVirtualKey();
  if (!IsArrow(virtualKey)) return 1;
  const RCPtr<LControl> self(this);
  // Tested before the exact comparison below, so a release ends the hold whatever other bits the
  // code carries.
  if ((code.code & kKeyCodePressed) == 0) {
    mKeyHeld = false;
    Send(kNidValueChangeKeyUp, ConstRCPtr<LRefCountedObject>(key.Get()));
    return 0;
  }
  // Only the plain arrow steps the value; a code with further bits set returns 1.
  if (code.code != KeyCode::FromVirtualKey(virtualKey, 0).code) return 1;
  // Auto-repeat sends one key-down for the whole hold, while each repeat still moves the value.
  if (!mKeyHeld) {
    mKeyHeld = true;
    Send(kNidValueChangeKeyDown, ConstRCPtr<LRefCountedObject>(key.Get()));
  }
  const bool up = virtualKey == kVirtualKeyRight || virtualKey == kVirtualKeyUp;
  StepUserValue(up ? 1.0 : -1.0);
  return 0;
}

ZRRESULT LKnob::OnMouseWheel(const RCPtr<LMouseWheelParam> &param) {
  const RCPtr<LControl> self(this);
  // Only the direction is read, so each event is one step. Anything but up, a null parameter
  // included, steps down.
  const bool up = !param.IsNull() && param->GetDirection() == kWheelUp;
  StepUserValue(up ? 1.0 : -1.0);
  return 0;
}

ZRRESULT LKnob::OnMouseHWheel(const RCPtr<LMouseWheelParam> &param) {
  const RCPtr<LControl> self(this);
  // As for the vertical wheel, with right raising the value and everything else lowering it.
  const bool up = !param.IsNull() && param->GetDirection() == kWheelRight;
  StepUserValue(up ? 1.0 : -1.0);
  return 0;
}

}  // namespace ZR
