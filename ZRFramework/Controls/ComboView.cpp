/*
 * Shows a value as text and edits it in a child scroll view that drops down, and supplies the look
 * choice and look names that other combo controls can share. Values run both ways: SetValue and
 * OnValueChanged push to the view, and the view's own reports return through the handler table to
 * OnViewValueChange. Opening announces itself, places the view on each axis inside the root
 * control, then shows and focuses it. The view is looked up in Initialize and may be null, in
 * which case ShowDropDown fails.
 */
#include "ZRFramework/Controls/ComboView.h"

#include <algorithm>

#include "ZRFramework/ControlBase/ControlNotificationNames.h"
#include "ZRFramework/Controls/ScrollView.h"

namespace ZR {

namespace {

// Indexed by the kComboLook constants, so the order here must follow their values 0 to 6.
constexpr const wchar_t *kComboViewLookNames[kComboLookCount] = {
    L"COMBO_VIEW_CLOSED",        L"COMBO_VIEW_CLOSED_FOCUSED",
    L"COMBO_VIEW_CLOSED_HOVER",  L"COMBO_VIEW_CLOSED_HOVER_FOCUSED",
    L"COMBO_VIEW_OPEN_FOCUSED",  L"COMBO_VIEW_OPEN_HOVER_FOCUSED",
    L"COMBO_VIEW_DISABLED",
};

// Returns a reference so that PlaceViewInRoot can both read and assign the coordinate; axis 0 is x
// and any other value is y.
double &OnAxis(PointT<double> &point, int32_t axis) { return axis == 0 ? point.x : point.y; }

}  // namespace

int32_t ChooseComboLook(const LControl &control, bool open) {
  // The current conditions: opening or closing the part inside the drop-down rule may have
  // moved the focus since the conditions parameter was made.
  const uint32_t conditions = control.GetConditions();
  const bool hover = (conditions & kConditionHover) != 0;
  const bool focused = (conditions & (kConditionHasFocus | kConditionContainsFocus)) != 0;
  // The tests run by rank: disabled hides every other state, then open, then hover and focus. An
  // open part has no unfocused look, so focus matters only when closed: closed under the pointer
  // without focus gives 2, the same with focus gives 3.
  if (!control.IsEnabled(true)) return kComboLookDisabled;
  if (open) return hover ? kComboLookOpenHoverFocused : kComboLookOpenFocused;
  if (hover) return focused ? kComboLookClosedHoverFocused : kComboLookClosedHover;
  return focused ? kComboLookClosedFocused : kComboLookClosed;
}

const wchar_t *GetComboLookName(uint32_t index) {
  return index < static_cast<uint32_t>(kComboLookCount) ? kComboViewLookNames[index] : nullptr;
}

LComboView::LComboView(const RCPtr<LControl> &parent, const String &name)
    : LDropDownControl(parent, name) {}

LComboView::~LComboView() = default;

void LComboView::ReceiveNotification(const NotificationDistributorRCPtr &sender,
                                     const ConstNotificationRCPtr &notification) {
  if (IsCreated() && DispatchAtLevel(mHandlerTable, sender, notification)) return;
  LDropDownControl::ReceiveNotification(sender, notification);
}

ZRRESULT LComboView::UnregisterNotification(const NotificationDistributorRCPtr &distributor,
                                            NotificationID id) {
  if (!mHandlerTable.IsNull()) mHandlerTable->RemoveHandler(distributor, id);
  return LDropDownControl::UnregisterNotification(distributor, id);
}

ZRRESULT LComboView::Initialize() {
  if (LDropDownControl::Initialize() < 0) return E_FAIL;
  view = RCPtr<LScrollView>(dynamic_cast<LScrollView *>(GetChild(L"view").Get()));
  if (view.IsNull()) return S_OK;
  view->SetVisible(false);
  mHandlerTable = new LNotificationHandler<LComboView>(this);
  mHandlerTable->AddHandler(&LComboView::OnViewValueChange,
                            NotificationDistributorRCPtr(view.Get()), kNidValueChange);
  return S_OK;
}

// ==== Value ====

NHRESULT LComboView::OnViewValueChange(const NotificationDistributorRCPtr &,
                                       const ConstNotificationRCPtr &) {
  // SetValue hands the value back to the view first and then to the base class, the same path as a
  // value set from outside.
  if (!view.IsNull()) SetValue(view->GetValue());
  return 1;
}

double LComboView::SetValue(double value) {
  const RCPtr<LControl> self(this);
  if (!view.IsNull()) view->SetValue(value);
  return LControl::SetValue(value);
}

void LComboView::OnValueChanged() {
  const RCPtr<LControl> self(this);
  if (!view.IsNull()) view->SetValue(GetValue());
  const double shown = NormalizedToRange(GetValue());
  const String format =
      decimals == 0 ? String(L"%0.0f") : String(L"%0.") + String::Format(L"%df", decimals);
  LControl::SetText(String::Format(format.GetData(), shown));
}

// ==== Drop-down ====

bool LComboView::IsDropDownShown() const { return IsPartShown(view.Get()); }

ZRRESULT LComboView::SetDropDownShown(bool show) { return ShowDropDown(show); }

ZRRESULT LComboView::ShowDropDown(bool show) {
  if (view.IsNull()) return E_FAIL;
  const RCPtr<LControl> self(this);
  // Holds the view for the length of the call, since the notification and the focus change below
  // can run other code.
  const RCPtr<LScrollView> part = view;
  if (!show) {
    part->SetVisible(false);
    return S_OK;
  }
  // Sent before the placement, so a change a listener makes to the view's size at this point is
  // still taken into account.
  Distribute(LNotification::Create(kNidDropDownOpening, nullptr));
  RCPtr<LControl> root;
  GetRootControl(root);
  if (!root.IsNull()) {
    PlaceViewInRoot(*root, 0);
    PlaceViewInRoot(*root, 1);
  }
  part->SetVisible(true);
  part->SetFocus(true);
  return S_OK;
}

// Works on one axis: the offset is converted to root coordinates, corrected there and converted
// back. With a root extent of 600, a view extent of 200 and a position of 500, 200 + 500 exceeds
// 600, so the view moves to 400. A view larger than the root is held at 0. If the placement cannot
// be read, the view stays where it is.
void LComboView::PlaceViewInRoot(const LControl &root, int32_t axis) {
  // The designed offset, not the current one: a view pushed in once opens where it was meant
  // to when there is room again.
  const RCPtr<LControlDescriptor> &descriptor = view->GetDescriptor();
  AnchoredPosition position;
  SizePlacement size;
  if (Failed(view->GetPositionPlacement(axis, position, size))) return;
  // The descriptor's offset is unscaled while the placement's is scaled, so the fallback is
  // divided by the scale factor to suit the multiplication that follows. At a scale of 1.5 a
  // designed 20 becomes 30, and a current 30 becomes 20 and then 30 again.
  const double designed =
      descriptor.IsNull() || descriptor->GetLayout().IsNull()
          ? position.placement.absoluteOffset / GetScaleFactor()
          : descriptor->GetLayout()->Position(axis).absoluteOffset;
  double offset = GetScaleFactor() * designed;
  PointT<double> point{0, 0};
  OnAxis(point, axis) = offset;
  root.ConvertPointFrom(this, point);
  const double rootExtent = root.GetExtent(axis);
  const double viewExtent = view->GetExtent(axis);
  if (rootExtent < viewExtent + OnAxis(point, axis)) {
    OnAxis(point, axis) = std::max(0.0, rootExtent - viewExtent);
    ConvertPointFrom(&root, point);
    offset = OnAxis(point, axis);
  } else if (OnAxis(point, axis) < 0) {
    // Subtracting a negative position moves the view forward to the root's near edge: offset -120
    // at root position -20 becomes -100, which lies at 0.
    offset -= OnAxis(point, axis);
  }
  if (position.placement.absoluteOffset != offset) {
    position.placement.absoluteOffset = offset;
    view->SetPositionPlacement(axis, position, size);
  }
}

// ==== Looks ====

void LComboView::OnConditionsChanged(const RCPtr<LConditionsParam> &param) {
  const RCPtr<LControl> self(this);
  LDropDownControl::OnConditionsChanged(param);
  // Read after the base call because its press handling may just have opened or closed the view.
  SetLook(ChooseComboLook(*this, IsDropDownShown()));
}

LComboView::String LComboView::GetLookName(uint32_t index) const {
  if (const wchar_t *name = GetComboLookName(index)) return name;
  return LControl::GetLookName(index);
}

}  // namespace ZR
