/*
 * Decides when a drop-down part opens and closes, leaving the test and the switch themselves to
 * derived classes. One left press passes through SetFocus, OnMouseDown and OnConditionsChanged in
 * that order, and two flags carry the outcome of the first step to the last. If SetFocus closed
 * the part, OnMouseDown marks the press and OnConditionsChanged uses the mark up instead of
 * opening again.
 */
#include "ZRFramework/Controls/DropDownControl.h"

#include "ZRFramework/ControlBase/ControlNotificationNames.h"

namespace ZR {

LDropDownControl::LDropDownControl(const RCPtr<LControl> &parent, const String &name)
    : LControl(parent, name) {}

LDropDownControl::~LDropDownControl() = default;

void LDropDownControl::ReceiveNotification(const NotificationDistributorRCPtr &sender,
                                           const ConstNotificationRCPtr &notification) {
  if (!mHandlerTable.IsNull() && IsCreated()) {
    // Handlers of this level run before the control's own; NH_FORWARD_TO_BASE, which OnMouseDown
    // returns, still lets the base class see the notification.
    const std::optional<NHRESULT> handled = mHandlerTable->Dispatch(sender, notification);
    if (handled.has_value() && *handled != NH_FORWARD_TO_BASE) return;
  }
  LControl::ReceiveNotification(sender, notification);
}

ZRRESULT LDropDownControl::UnregisterNotification(const NotificationDistributorRCPtr &distributor,
                                                  NotificationID id) {
  if (!mHandlerTable.IsNull()) mHandlerTable->RemoveHandler(distributor, id);
  return LControl::UnregisterNotification(distributor, id);
}

ZRRESULT LDropDownControl::Initialize() {
  const ZRRESULT result = LControl::Initialize();
  mHandlerTable = new LNotificationHandler<LDropDownControl>(this);
  mHandlerTable->AddHandler(&LDropDownControl::OnMouseDown, NotificationDistributorRCPtr(this),
                            kNidMouseDown);
  return result;
}

bool LDropDownControl::IsPartShown(const LControl *part) {
  // A part without a layout counts as closed, as does a visible one whose width or height is zero.
  if (part == nullptr || part->GetLayout().IsNull() || !part->GetLayout()->visible) return false;
  return part->GetRect().width > 0 && part->GetRect().height > 0;
}

NHRESULT LDropDownControl::OnMouseDown(const NotificationDistributorRCPtr &,
                                       const ConstNotificationRCPtr &) {
  if (closedBySetFocus) suppressNextOpen = true;
  // Answered as not handled, so that the control's own level and the clients still see it.
  return NH_FORWARD_TO_BASE;
}

ZRRESULT LDropDownControl::SetFocus(bool forward) {
  const RCPtr<LControl> self(this);
  const ZRRESULT result = LControl::SetFocus(forward);
  // Tested after the base has handled the focus, so the flag records a part still open at that
  // point. Each call rewrites the flag: a press on a closed control clears what an earlier closing
  // press left.
  if (IsDropDownShown()) {
    SetDropDownShown(false);
    closedBySetFocus = true;
  } else {
    closedBySetFocus = false;
  }
  return result;
}

void LDropDownControl::OnConditionsChanged(const RCPtr<LConditionsParam> &param) {
  // Changes other than a left press leave early and do not use up the suppression mark.
  if (param.IsNull() || !param->TurnedOn(kConditionLeftPressed)) return;
  const RCPtr<LControl> self(this);
  if (suppressNextOpen) {
    // The mark serves a single press, so the next press on the now closed control opens the part.
    suppressNextOpen = false;
  } else {
    SetDropDownShown(true);
  }
}

ZRRESULT LDropDownControl::LoseFocus() {
  const RCPtr<LControl> self(this);
  SetDropDownShown(false);
  return LControl::LoseFocus();
}

}  // namespace ZR
