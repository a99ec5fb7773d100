/*
 * Turns a button's value and input conditions into one of its looks, and turns clicks, keys and
 * held presses into value changes and notifications. Changes to the value, the conditions or the
 * enabled state lead to UpdateLook, which picks the look afresh. A keyboard click has two halves:
 * SimulateClick shows the pressed look, and OnIdle later ends it and delivers the click. Auto
 * repeat starts and stops in OnConditionsChanged and is counted down in OnIdle. Both timers share
 * a single idle request, so UpdateIdleRequest must follow each change of their flags.
 */
#include "ZRFramework/Controls/Button.h"

#include <optional>

#include "ZRFramework/ControlBase/ControlBaseServices.h"
#include "ZRFramework/ControlBase/RootWindow.h"
#include "ZRFramework/Notification/Notification.h"
#include "ZRFramework/ObjectBase/Exceptions.h"
#include "ZRFramework/Renderer/RendererServices.h"

namespace ZR {

namespace {

// Enter pressed without modifiers.
constexpr uint32_t kEnterKey = 0x200D0000;

// The clock ticks in milliseconds, but times are summed in seconds as doubles: a timer due
// within half a tick is due now, so that rounding never holds it back for another idle pass.
constexpr double kTimerTolerance = 0.0005;

// Indexed by the kButtonLook constants, so the order must match them: seven off looks, then the
// seven on looks in the same order. UpdateLook relies on the same layout when it adds an offset to
// a group's first look.
const wchar_t *const kButtonLookNames[kButtonLookCount] = {
    L"BUTTON_OFF",          L"BUTTON_OFF_HOVER",         L"BUTTON_OFF_PRESSED",
    L"BUTTON_OFF_FOCUSED",  L"BUTTON_OFF_FOCUSED_HOVER", L"BUTTON_OFF_FOCUSED_PRESSED",
    L"BUTTON_OFF_DISABLED", L"BUTTON_ON",                L"BUTTON_ON_HOVER",
    L"BUTTON_ON_PRESSED",   L"BUTTON_ON_FOCUSED",        L"BUTTON_ON_FOCUSED_HOVER",
    L"BUTTON_ON_FOCUSED_PRESSED", L"BUTTON_ON_DISABLED"};

// A switch among the create parameters: on when its text, lower-cased, is "true" (descriptors
// write "True"); off when empty or absent. The text is taken as it stands, blanks included.
bool ReadSwitch(const RCPtr<LCreateParamTable> &params, const wchar_t *id) {
  // "TRUE" reads as on, while "1" or " true" reads as off.
  StringT<wchar_t, char> text;
  if (!params->FindParam(id, text)) return false;
  return text.ToLower() == StringT<wchar_t, char>(L"true");
}

}  // namespace

LButton::LButton(const RCPtr<LControl> &parent, const String &name) : LControl(parent, name) {}

LButton::~LButton() { mButtonHandlers = nullptr; }

// Both clocks give seconds: the application time, in milliseconds, is divided by 1000 and is used
// only when there are no control base services.
double LButton::Now() {
  if (IControlBaseServices *services = GetControlBaseServices()) {
    return services->GetElapsedSeconds();
  }
  return GetApplicationTime() / 1000.0;
}

void LButton::Send(const wchar_t *name) { Distribute(LNotification::Create(name, nullptr)); }

// ==== Creation and notifications ====

ZRRESULT LButton::Initialize() {
  const ZRRESULT result = LControl::Initialize();
  if (result < 0) return result;
  mButtonHandlers = new LNotificationHandler<LButton>(this);
  if (Failed(mButtonHandlers->RegisterHandlerOnReceiver(&LButton::OnSimulateClick,
                                                        kNidSimulateClick))) {
    ZR_RAISE_FAILED_RESULT(E_FAIL, "ZR::LButton::Initialize");
  }
  const RCPtr<LControlDescriptor> &descriptor = GetDescriptor();
  const RCPtr<LCreateParamTable> params =
      descriptor.IsNull() ? nullptr : descriptor->GetCreateParams();
  // Without a descriptor or its parameters both switches keep their present values; with
  // parameters, an absent switch is set to off.
  if (!params.IsNull()) {
    SetAutoValueSet(ReadSwitch(params, L"AUTO_VALUE_SET"));
    SetIsRadio(ReadSwitch(params, L"IS_RADIO"));
  }
  return result;
}

void LButton::ReceiveNotification(const NotificationDistributorRCPtr &sender,
                                  const ConstNotificationRCPtr &notification) {
  if (IsCreated() && DispatchAtLevel(mButtonHandlers, sender, notification)) return;
  LControl::ReceiveNotification(sender, notification);
}

ZRRESULT LButton::UnregisterNotification(const NotificationDistributorRCPtr &distributor,
                                         NotificationID id) {
  if (!mButtonHandlers.IsNull()) mButtonHandlers->RemoveHandler(distributor, id);
  return LControl::UnregisterNotification(distributor, id);
}

NHRESULT LButton::OnSimulateClick(const NotificationDistributorRCPtr &,
                                  const ConstNotificationRCPtr &) {
  if (IsEnabled(true)) SimulateClick();
  return 1;
}

// ==== Settings ====

ZRRESULT LButton::SetAutoValueSet(bool autoValueSet) {
  mAutoValueSet = autoValueSet;
  return S_OK;
}

ZRRESULT LButton::SetIsRadio(bool isRadio) {
  mIsRadio = isRadio;
  return S_OK;
}

bool LButton::SetChecked(bool checked) { return SetValue(checked ? 1.0 : 0.0) >= 0.5; }

void LButton::SetAutoRepeat(bool autoRepeat) {
  mAutoRepeat = autoRepeat;
  // Cleared before UpdateIdleRequest, which then gives the idle request back unless a keyboard
  // click is still flashing.
  mRepeating = false;
  UpdateIdleRequest();
}

void LButton::SetIndicatorOnly(bool indicatorOnly) {
  mIndicatorOnly = indicatorOnly;
  UpdateLook();
}

void LButton::SetKeepPressedLook(bool keepPressedLook) {
  mKeepPressedLook = keepPressedLook;
  UpdateLook();
}

// ==== Value, conditions and looks ====

void LButton::OnValueChanged() {
  // Only direct children of the same parent form a radio group. A sibling set to 0 is no longer
  // on, so its own call of this method skips the loop and the clearing does not come back here.
  if (mIsRadio && IsOn() && !GetParent().IsNull()) {
    const RCPtr<LControl> parent = GetParent();
    for (int32_t i = parent->GetChildCount() - 1; i >= 0; --i) {
      const RCPtr<LControl> child = parent->GetChildAt(static_cast<uint32_t>(i));
      if (child.Get() == this) continue;
      LButton *sibling = dynamic_cast<LButton *>(child.Get());
      if (sibling != nullptr && sibling->mIsRadio) sibling->SetValue(0.0);
    }
  }
  UpdateLook();
}

void LButton::SetEnabled(bool enabled) {
  LControl::SetEnabled(enabled);
  UpdateLook();
}

LButton::String LButton::GetLookName(uint32_t index) const {
  if (index < static_cast<uint32_t>(kButtonLookCount)) return kButtonLookNames[index];
  return LControl::GetLookName(index);
}

ZRRESULT LButton::UpdateLook() {
  const bool on = IsOn();
  // Tested first, so an indicator shows just these two looks even while disabled.
  if (mIndicatorOnly) {
    SetLook(on ? kButtonLookOn : kButtonLookOff);
    return S_OK;
  }
  // The pressed look of a keyboard click must outlast changes of focus or hover. OnIdle therefore
  // clears the flag before it calls this method.
  if (mClickFlashing) return S_OK;
  if (!IsEnabled(true)) {
    SetLook(on ? kButtonLookOnDisabled : kButtonLookOffDisabled);
    return S_OK;
  }
  const uint32_t conditions = GetConditions();
  const bool focus = (conditions & kConditionHasFocus) != 0;
  const bool hover = (conditions & kConditionHover) != 0;
  const bool capture = (conditions & kConditionCapture) != 0;
  const bool pressed =
      capture && (conditions & (kConditionLeftPressed | kConditionLeftDragging)) != 0;
  // The look is the group's first index plus an offset from 0 to 5. An on button that is held,
  // hovered and focused gets 7 + 5 = 12, BUTTON_ON_FOCUSED_PRESSED.
  const int32_t group = on ? kButtonLookOn : kButtonLookOff;
  int32_t offset;
  if (pressed && (hover || mKeepPressedLook)) {
    offset = focus ? 5 : 2;
  } else if (pressed || (hover && !capture)) {
    // Held but with the pointer outside shows the hover look, so the user sees that a release
    // there will not click.
    offset = focus ? 4 : 1;
  } else {
    offset = focus ? 3 : 0;
  }
  SetLook(group + offset);
  return S_OK;
}

void LButton::OnConditionsChanged(const RCPtr<LConditionsParam> &param) {
  if (mAutoRepeat && param->TurnedOn(kConditionHoverOrHighlighted)) {
    // Back over the button: the countdown goes on from where it stood.
    mLastRepeatTime = Now();
  } else if (param->TurnedOn(kConditionLeftPressed)) {
    // The first repeat goes out at the press itself. With the default delays, a press at 10.0 s
    // sends at once, then is due at 10.3 s and 10.4 s.
    if (mAutoRepeat && IsEnabled(true) && !mRepeating) {
      Send(kNidButtonAutoRepeat);
      mRepeating = true;
      UpdateIdleRequest();
      mLastRepeatTime = Now();
      mRepeatRemaining = mFirstRepeatDelay;
    }
  } else if (param->TurnedOff(kConditionCapture) && mAutoRepeat && mRepeating) {
    // Losing the capture ends the repetition; a pointer that merely leaves the button only pauses
    // it, since OnIdle counts down while hovered.
    mRepeating = false;
    UpdateIdleRequest();
  }
  UpdateLook();
}

// ==== Pointer and keys ====

void LButton::OnLeftClicked(const RCPtr<LMouseButtonParam> &) {
  if (!mAutoValueSet) return;
  // A radio button is set to 1 even when already on, so a click cannot leave its group with none
  // on.
  SetValue(!mIsRadio && IsOn() ? 0.0 : 1.0);
}

bool LButton::ContainsPoint(const PointT<int32_t> &point) const {
  return !mIndicatorOnly && LControl::ContainsPoint(point);
}

ZRRESULT LButton::OnKeyDown(const RCPtr<LKeyParam> &key) {
  if (key.IsNull() || key->GetKey().code != kEnterKey) return 1;
  SimulateClick();
  return S_OK;
}

LButton::String LButton::GetToolTipText() const {
  if (IsTextTruncated()) return GetText();
  return LControl::GetToolTipText();
}

// ==== Keyboard clicks and auto repeat ====

void LButton::CompleteClick() {
  if (mAutoRepeat) Send(kNidButtonAutoRepeat);
  LRootWindow *rootWindow = GetRootWindowSlot().Get();
  // The click reports the mouse buttons really held at this moment, or 0 when there is no root
  // window.
  const uint32_t held = rootWindow == nullptr ? 0 : rootWindow->GetMouseButtons();
  OnLeftClick(LMouseButtonParam::Create(kButtonLeft, {0, 0}, 0, false, held, 0));
}

void LButton::BeginClickFlash() {
  // Handlers run by the click may drop the last outside reference; this one keeps the button alive
  // until the method returns.
  const RCPtr<LControl> self(this);
  if (mClickFlashing) {
    // A second Enter before the first click landed: that click happens now.
    mClickFlashing = false;
    mClickFlashStart = 0.0;
    CompleteClick();
  }
  mClickFlashing = true;
  SetFocus(true);
  UpdateIdleRequest();
  // Read last, so that time spent moving the focus does not shorten the flash.
  mClickFlashStart = Now();
}

ZRRESULT LButton::SimulateClick() {
  const RCPtr<LControl> self(this);
  BeginClickFlash();
  // Set directly, because UpdateLook leaves the look alone once BeginClickFlash has set the flag.
  // The click itself has not happened yet when this returns.
  SetLook(IsOn() ? kButtonLookOnPressed : kButtonLookOffPressed);
  InvalidateAll();
  return S_OK;
}

void LButton::UpdateIdleRequest() {
  // Begin and end calls stay paired because only a change of the combined state acts. A flash
  // starting during a repetition makes no second request, and the request is held until both have
  // ended.
  const bool wanted = mClickFlashing || mRepeating;
  if (wanted == mHoldsIdleRequest) return;
  mHoldsIdleRequest = wanted;
  if (wanted) {
    BeginIdleProcessing();
  } else {
    EndIdleProcessing();
  }
}

void LButton::OnIdle() {
  const RCPtr<LControl> self(this);
  // With the default 0.15 s the flash ends once 0.1495 s have passed. CompleteClick comes last:
  // its handlers may start a new flash, whose flag and start time must not be reset here.
  if (mClickFlashing && Now() - mClickFlashStart >= mClickFlashDuration - kTimerTolerance) {
    mClickFlashing = false;
    UpdateIdleRequest();
    mClickFlashStart = 0.0;
    UpdateLook();
    CompleteClick();
  }
  if (mRepeating && IsHovered() && IsEnabled(true)) {
    const double now = Now();
    // Only the time since the last check is taken off. With 0.1 s left and a pass 0.25 s later,
    // the rest is -0.15 s: one repeat is sent and the countdown restarts at 0.1 s.
    mRepeatRemaining -= now - mLastRepeatTime;
    mLastRepeatTime = now;
    if (mRepeatRemaining <= kTimerTolerance) {
      // A late pass starts a full interval again rather than catching up.
      mRepeatRemaining = mRepeatInterval;
      Send(kNidButtonAutoRepeat);
      // Read again after sending, so the time the receivers took does not count towards the next
      // repeat.
      mLastRepeatTime = Now();
    }
  }
}

}  // namespace ZR
