/*
 * Turns a click into the next state of a button, and a state into one of its looks. Initialize
 * gives the value a range taken from the state count; a click moves the value along that range,
 * and OnValueChanged has UpdateLook choose the look again. The state is not stored: GetState works
 * it out from the value on each call.
 */
#include "ZRFramework/Controls/MultiStateButton.h"

#include <cmath>
#include <cwchar>
#include <optional>

namespace ZR {

namespace {

constexpr int32_t kLooksPerState = 7;

}  // namespace

LMultiStateButton::~LMultiStateButton() { mMultiStateHandlers = nullptr; }

ZRRESULT LMultiStateButton::Initialize() {
  const ZRRESULT result = LButton::Initialize();
  if (result < 0) return result;
  mMultiStateHandlers = new LNotificationHandler<LMultiStateButton>(this);
  const RCPtr<LControlDescriptor> &descriptor = GetDescriptor();
  const RCPtr<LCreateParamTable> params =
      descriptor.IsNull() ? nullptr : descriptor->GetCreateParams();
  String text;
  if (!params.IsNull() && params->FindParam(L"NUMBER_OF_STATES", text)) {
    // Read as the C library reads a number: leading digits, 0 without any.
    const int32_t states = static_cast<int32_t>(std::wcstol(text.GetData(), nullptr, 10));
    SetRange(0.0, static_cast<double>(states - 1), 0);
    // An initial value was placed before the range existed.
    UpdateLook();
  }
  return S_OK;
}

void LMultiStateButton::ReceiveNotification(const NotificationDistributorRCPtr &sender,
                                            const ConstNotificationRCPtr &notification) {
  if (IsCreated() && DispatchAtLevel(mMultiStateHandlers, sender, notification)) return;
  LButton::ReceiveNotification(sender, notification);
}

ZRRESULT LMultiStateButton::UnregisterNotification(const NotificationDistributorRCPtr &distributor,
                                                   NotificationID id) {
  if (!mMultiStateHandlers.IsNull()) mMultiStateHandlers->RemoveHandler(distributor, id);
  return LButton::UnregisterNotification(distributor, id);
}

int32_t LMultiStateButton::GetState() const {
  return static_cast<int32_t>(RoundHalfAway(NormalizedToRange(GetValue())));
}

ZRRESULT LMultiStateButton::SetIsRadio(bool isRadio) { return isRadio ? E_FAIL : S_OK; }

void LMultiStateButton::OnValueChanged() { UpdateLook(); }

void LMultiStateButton::OnLeftClicked(const RCPtr<LMouseButtonParam> &) {
  if (!IsAutoValueSet()) return;
  // The top of the range, n - 1 for n states. With n = 4, state 1 goes to 2 and state 3 back to 0;
  // compared as unsigned, a negative state also goes to 0.
  const int32_t last = static_cast<int32_t>(std::trunc(NormalizedToRange(1.0)));
  const int32_t state = GetState();
  if (static_cast<uint32_t>(state) < static_cast<uint32_t>(last)) {
    SetValue(RangeToNormalized(static_cast<double>(state + 1)));
  } else {
    SetValue(0.0);
  }
}

ZRRESULT LMultiStateButton::UpdateLook() {
  if (IsIndicatorOnly()) return S_OK;
  // During a click flash the look is left alone, except for SimulateClick's own call, which has
  // mShowPressedLook set.
  if (IsClickFlashing() && !mShowPressedLook) return S_OK;
  // State 2 begins at look 14: disabled it shows 20, focused and pressed 19.
  const int32_t group = kLooksPerState * GetState();
  if (!IsEnabled(true)) {
    SetLook(group + 6);
    return S_OK;
  }
  const uint32_t conditions = GetConditions();
  const bool focus = (conditions & kConditionHasFocus) != 0;
  const bool hover = (conditions & kConditionHover) != 0;
  const bool capture = (conditions & kConditionCapture) != 0;
  const bool pressed =
      (capture && (conditions & kConditionLeftDragging) != 0) || mShowPressedLook;
  int32_t offset;
  // A press shows as pressed only with the pointer over the button, unless KeepsPressedLook or a
  // keyboard click decides otherwise; dragged off, it takes the hover look.
  if (pressed && (hover || KeepsPressedLook() || mShowPressedLook)) {
    offset = focus ? 5 : 2;
  } else if (pressed || (hover && !capture)) {
    offset = focus ? 4 : 1;
  } else {
    offset = focus ? 3 : 0;
  }
  SetLook(group + offset);
  return S_OK;
}

ZRRESULT LMultiStateButton::SimulateClick() {
  const RCPtr<LControl> self(this);
  BeginClickFlash();
  mShowPressedLook = true;
  UpdateLook();
  // Cleared as soon as the look is chosen, so that later UpdateLook calls leave the flash alone.
  mShowPressedLook = false;
  InvalidateAll();
  return S_OK;
}

}  // namespace ZR
