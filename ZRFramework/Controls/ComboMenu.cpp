/*
 * Opens, closes and places a child popup menu for one title of a bar and keeps the title's look in
 * step with it. Initialize builds the handler table through which the popup's visibility changes
 * and item activations come back, and PostInitialize then records the popup's designed offset,
 * from which each opening computes its place. Pointer and button changes arrive in
 * OnConditionsChanged, which sets the look, may take the open menu over from a sibling title,
 * stores the press point and then lets the base class act.
 */
#include "ZRFramework/Controls/ComboMenu.h"

#include <algorithm>

#include "ZRFramework/ControlBase/ControlNotificationNames.h"
#include "ZRFramework/Controls/PopupMenu.h"

namespace ZR {

namespace {

int32_t RoundToInt(double value) {
  // The clamp comes before the cast because casting a double outside the int32_t range is
  // undefined: 3e9 becomes 2147483647 here.
  return static_cast<int32_t>(std::clamp<double>(RoundHalfAway(value), INT32_MIN, INT32_MAX));
}

}  // namespace

LComboMenu::LComboMenu(const RCPtr<LControl> &parent, const String &name)
    : LDropDownControl(parent, name) {}

LComboMenu::~LComboMenu() = default;

void LComboMenu::ReceiveNotification(const NotificationDistributorRCPtr &sender,
                                     const ConstNotificationRCPtr &notification) {
  if (IsCreated() && DispatchAtLevel(mComboHandlers, sender, notification)) return;
  LDropDownControl::ReceiveNotification(sender, notification);
}

ZRRESULT LComboMenu::UnregisterNotification(const NotificationDistributorRCPtr &distributor,
                                            NotificationID id) {
  if (!mComboHandlers.IsNull()) mComboHandlers->RemoveHandler(distributor, id);
  return LDropDownControl::UnregisterNotification(distributor, id);
}

ZRRESULT LComboMenu::ReleaseInternalReferences() {
  // UnregisterNotification tests the table for null, so a call that comes after this release, or
  // before Initialize, goes straight to the base.
  mComboHandlers = nullptr;
  return LDropDownControl::ReleaseInternalReferences();
}

ZRRESULT LComboMenu::Initialize() {
  if (LDropDownControl::Initialize() < 0) return E_FAIL;
  mComboHandlers = new LNotificationHandler<LComboMenu>(this);
  const RCPtr<LPopupMenu> popup = GetPopupMenu();
  // A title without a popup is valid: the table stays empty and SetDropDownShown then does
  // nothing.
  if (popup.IsNull()) return S_OK;
  const NotificationDistributorRCPtr sender(popup.Get());
  mComboHandlers->AddHandler(&LComboMenu::OnPopupVisibilityChange, sender,
                             kNidVisibilityConditionChange);
  mComboHandlers->AddHandler(&LComboMenu::OnPopupItemActivated, sender, kNidItemActivated);
  // The title shows and hides its menu; the menu's own closing rules do not apply.
  popup->SetAutoClose(false);
  return S_OK;
}

ZRRESULT LComboMenu::PostInitialize() {
  LDropDownControl::PostInitialize();
  const RCPtr<LPopupMenu> popup = GetPopupMenu();
  AnchoredPosition position;
  SizePlacement size;
  if (!popup.IsNull() && popup->GetPositionPlacement(0, position, size) >= 0) {
    // Kept apart from the placement because SetDropDownShown overwrites the placement's offset
    // when it pushes the popup left.
    mPopupHomeX = position.placement.absoluteOffset;
  }
  return S_OK;
}

RCPtr<LPopupMenu> LComboMenu::GetPopupMenu() const {
  // The cast yields null both for a missing child and for one of another type, so callers need
  // only one test.
  return RCPtr<LPopupMenu>(dynamic_cast<LPopupMenu *>(GetChild(L"popupMenu").Get()));
}

RCPtr<LMenuDescriptor> LComboMenu::GetMenuDescriptor() const {
  const RCPtr<LPopupMenu> popup = GetPopupMenu();
  return popup.IsNull() ? RCPtr<LMenuDescriptor>() : popup->GetMenuDescriptor();
}

ZRRESULT LComboMenu::SetMenuItemUpdater(const RCPtr<LMenuItemUpdater> &updater) {
  const RCPtr<LPopupMenu> popup = GetPopupMenu();
  if (!popup.IsNull()) popup->SetMenuItemUpdater(updater);
  return S_OK;
}

ZRRESULT LComboMenu::SetNotificationTarget(const RCPtr<LNotificationQueue> &queue) {
  if (queue.IsNull()) return E_INVALIDARG;
  const RCPtr<LPopupMenu> popup = GetPopupMenu();
  if (popup.IsNull()) return E_FAIL;
  return popup->SetNotificationTarget(queue);
}

bool LComboMenu::IsDropDownShown() const { return IsPartShown(GetPopupMenu().Get()); }

void LComboMenu::ShowStateLook() {
  if (IsDropDownShown()) {
    SetLook(kComboMenuLookOpen);
  } else {
    SetLook(IsHovered() ? kComboMenuLookHover : kComboMenuLookClosed);
  }
}

// Each opening starts from mPopupHomeX, so a popup pushed left earlier returns to its place once
// there is room. The offset is checked in root coordinates and then turned back into the title's
// own. With a root 800 wide, a popup 200 wide and an unscaled title at 700 with home offset 0, 200
// + 700 exceeds 800, so the root position becomes 600 and the offset -100.
ZRRESULT LComboMenu::SetDropDownShown(bool show) {
  const RCPtr<LPopupMenu> popup = GetPopupMenu();
  if (popup.IsNull()) return S_OK;
  const RCPtr<LControl> self(this);
  if (!show) {
    popup->SetVisible(false);
    SetLook(IsHovered() ? kComboMenuLookHover : kComboMenuLookClosed);
    return S_OK;
  }
  // Inside the root control: pushed left where the window ends, never beyond its left edge.
  RCPtr<LControl> root;
  GetRootControl(root);
  double x = mPopupHomeX;
  if (!root.IsNull()) {
    PointT<double> point{mPopupHomeX, 0.0};
    root->ConvertPointFrom(this, point);
    const double width = popup->GetRect().width;
    if (root->GetRect().width < width + point.x) {
      // A popup wider than the root would get a negative position; it is held at 0 and runs over
      // on the right instead.
      point.x = std::max(0.0, root->GetRect().width - width);
      ConvertPointFrom(root.Get(), point);
      x = point.x;
    }
  }
  AnchoredPosition position;
  SizePlacement size;
  if (popup->GetPositionPlacement(0, position, size) >= 0 &&
      position.placement.absoluteOffset != x) {
    position.placement.absoluteOffset = x;
    popup->SetPositionPlacement(0, position, size);
  }
  popup->SetVisible(true);
  popup->SetFocus(true);
  SetLook(kComboMenuLookOpen);
  if ((GetConditions() & kConditionLeftPressed) != 0) {
    // The popup owns the press from now on: releasing over an item chooses it.
    popup->OnDragStart(kButtonLeft, RoundToInt(mPressPoint.x), RoundToInt(mPressPoint.y));
  }
  return S_OK;
}

void LComboMenu::OnConditionsChanged(const RCPtr<LConditionsParam> &param) {
  if (param.IsNull()) return;
  const RCPtr<LControl> self(this);
  if (IsEnabled(true)) {
    ShowStateLook();
    if (param->Changed(kConditionHover) && IsHovered()) {
      // Another title of the bar is open: the open menu moves here.
      const RCPtr<LControl> &parent = GetParent();
      // Searches from the last child back and stops at the first open title. If that is this one,
      // nothing changes; otherwise the sibling is closed before this one opens.
      for (int32_t i = parent.IsNull() ? -1 : parent->GetChildCount() - 1; i >= 0; --i) {
        const RCPtr<LControl> child = parent->GetChildAt(static_cast<uint32_t>(i));
        auto *other = dynamic_cast<LComboMenu *>(child.Get());
        if (other == nullptr || !other->IsDropDownShown()) continue;
        if (other != this) {
          other->SetDropDownShown(false);
          SetDropDownShown(true);
        }
        break;
      }
    }
  } else {
    SetLook(kComboMenuLookDisabled);
  }
  if (param->TurnedOn(kConditionLeftPressed)) {
    const RCPtr<LPopupMenu> popup = GetPopupMenu();
    const PointT<double> popupPosition = popup.IsNull() ? PointT<double>{0, 0} : popup->GetPosition();
    // Must be stored before the base call below, whose press handling can open the popup:
    // SetDropDownShown hands this point to OnDragStart.
    mPressPoint = {param->GetPoint().x - popupPosition.x, param->GetPoint().y - popupPosition.y};
  }
  LDropDownControl::OnConditionsChanged(param);
}

NHRESULT LComboMenu::OnPopupItemActivated(const NotificationDistributorRCPtr &,
                                          const ConstNotificationRCPtr &) {
  const RCPtr<LPopupMenu> popup = GetPopupMenu();
  if (!popup.IsNull()) popup->SetVisible(false);
  SetLook(IsHovered() ? kComboMenuLookHover : kComboMenuLookClosed);
  return 1;
}

NHRESULT LComboMenu::OnPopupVisibilityChange(const NotificationDistributorRCPtr &,
                                             const ConstNotificationRCPtr &) {
  ShowStateLook();
  // Unlike an activation, which ends here with 1, a visibility change is also left to the
  // drop-down control's own handling.
  return NH_FORWARD_TO_BASE;
}

}  // namespace ZR
