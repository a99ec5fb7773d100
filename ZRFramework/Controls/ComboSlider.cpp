/*
 * Keeps one value in step between a control, its text and a slider on a panel that the control
 * shows and hides. A value set from outside goes to the slider and then to the base class, while
 * OnValueChanged writes the held value to the slider and formats the text. Reports from the slider
 * come back through the handler table to OnSliderValueChange. The panel and the slider are looked
 * up once, in Initialize, and may stay null, so the methods test them before use.
 */
#include "ZRFramework/Controls/ComboSlider.h"

#include <algorithm>

#include "ZRFramework/ControlBase/ControlDescriptor.h"
#include "ZRFramework/ControlBase/ControlNotificationNames.h"
#include "ZRFramework/ControlBase/ControlParams.h"
#include "ZRFramework/ControlBase/LayoutDescriptor.h"
#include "ZRFramework/Controls/ComboView.h"
#include "ZRFramework/Controls/Panel.h"
#include "ZRFramework/Controls/Slider.h"
#include "ZRFramework/Notification/Notification.h"
#include "ZRFramework/System/KeyCode.h"

namespace ZR {

namespace {

// The key is the press of the virtual key without modifiers.
bool IsPlainPress(const RCPtr<LKeyParam> &key, uint32_t virtualKey) {
  // A null key matches nothing, so OnKeyDown and HandleKey answer S_FALSE for it.
  return !key.IsNull() && key->GetKey().code == KeyCode::FromVirtualKey(virtualKey, 0).code;
}

}  // namespace

LComboSlider::LComboSlider(const RCPtr<LControl> &parent, const String &name)
    : LDropDownControl(parent, name) {}

LComboSlider::~LComboSlider() {
  slider = nullptr;
  dropDownPanel = nullptr;
  mHandlerTable = nullptr;
}

void LComboSlider::ReceiveNotification(const NotificationDistributorRCPtr &sender,
                                       const ConstNotificationRCPtr &notification) {
  if (IsCreated() && DispatchAtLevel(mHandlerTable, sender, notification)) return;
  LDropDownControl::ReceiveNotification(sender, notification);
}

ZRRESULT LComboSlider::UnregisterNotification(const NotificationDistributorRCPtr &distributor,
                                              NotificationID id) {
  if (!mHandlerTable.IsNull()) mHandlerTable->RemoveHandler(distributor, id);
  return LDropDownControl::UnregisterNotification(distributor, id);
}

ZRRESULT LComboSlider::Initialize() {
  if (LDropDownControl::Initialize() < 0) return E_FAIL;
  dropDownPanel = RCPtr<LPanel>(dynamic_cast<LPanel *>(GetChild(L"dropDownPanel").Get()));
  if (dropDownPanel.IsNull()) return S_OK;
  dropDownPanel->SetVisible(false);
  mHandlerTable = new LNotificationHandler<LComboSlider>(this);
  const RCPtr<LControl> child = dropDownPanel->GetChild(L"slider");
  if (child.IsNull()) return S_OK;
  // Subscribed before the child's type is known: if it is no LSlider, the slider member stays null
  // and OnSliderValueChange drops its reports.
  mHandlerTable->AddHandler(&LComboSlider::OnSliderValueChange,
                            NotificationDistributorRCPtr(child.Get()), kNidValueChange);
  slider = RCPtr<LSlider>(dynamic_cast<LSlider *>(child.Get()));
  // The slider repeats its value when a thumb drag ends: the host's cue to take the value.
  if (!slider.IsNull()) slider->SetPostValueOnRelease(true);
  return S_OK;
}

ZRRESULT LComboSlider::PostInitialize() {
  if (!dropDownPanel.IsNull()) dropDownPanel->SetVisible(false);
  return S_OK;
}

// ==== Value ====

double LComboSlider::SetValue(double value) {
  const RCPtr<LControl> self(this);
  if (!slider.IsNull()) slider->SetValue(value);
  return LControl::SetValue(value);
}

void LComboSlider::OnValueChanged() {
  const RCPtr<LControl> self(this);
  if (!slider.IsNull()) slider->SetValue(GetValue());
  const double shown = NormalizedToRange(GetValue());
  // The number of decimals is first formatted into the format string itself: 2 gives "%0.2f",
  // which shows 3.14159 as 3.14.
  const String format =
      decimals == 0 ? String(L"%0.0f") : String(L"%0.") + String::Format(L"%df", decimals);
  LControl::SetText(String::Format(format.GetData(), shown));
}

NHRESULT LComboSlider::OnSliderValueChange(const NotificationDistributorRCPtr &,
                                           const ConstNotificationRCPtr &) {
  if (slider.IsNull()) return 1;
  const RCPtr<LControl> self(this);
  const double reported = slider->GetValue();
  // A new value goes through SetValue; an equal one is a repeat and is sent on explicitly.
  // Dragging from 0.25 to 0.5 takes the first branch, and the repeat of 0.5 on release finds the
  // value already held and takes the second.
  if (reported != GetValue()) {
    SetValue(reported);
  } else {
    const double value = GetValue();
    Distribute(LNotification::Create(kNidValueChange,
                                     LValueParam::Create(value, NormalizedToRange(value))));
  }
  return 1;
}

// ==== Drop-down ====

bool LComboSlider::IsDropDownShown() const { return IsPartShown(dropDownPanel.Get()); }

ZRRESULT LComboSlider::SetDropDownShown(bool show) { return ShowDropDown(show); }

// The panel is placed before it is shown, so it does not appear at its old place first. With a
// root 640 wide, a panel 200 wide and an unscaled control at 500 with designed offset 0, 200 + 500
// exceeds 640, so the root position becomes 440 and the offset -60. Closing skips the placement
// altogether.
ZRRESULT LComboSlider::ShowDropDown(bool show) {
  if (dropDownPanel.IsNull()) return E_FAIL;
  const RCPtr<LControl> self(this);
  const RCPtr<LPanel> panel = dropDownPanel;
  if (show) {
    AnchoredPosition position;
    SizePlacement size;
    RCPtr<LControl> root;
    GetRootControl(root);
    if (!root.IsNull() && panel->GetPositionPlacement(0, position, size) >= 0) {
      // The designed offset, not the current one: a panel pushed left once opens where it was
      // meant to when there is room again.
      const RCPtr<LControlDescriptor> &descriptor = panel->GetDescriptor();
      // Without a descriptor or its layout there is no designed offset to read, and the current
      // one serves instead.
      const double designed = descriptor.IsNull() || descriptor->GetLayout().IsNull()
                                  ? position.placement.absoluteOffset
                                  : descriptor->GetLayout()->Position(0).absoluteOffset;
      PointT<double> point{designed, 0};
      root->ConvertPointFrom(this, point);
      double offset = designed;
      if (root->GetRect().width < panel->GetRect().width + point.x) {
        point.x = std::max(0.0, root->GetRect().width - panel->GetRect().width);
        ConvertPointFrom(root.Get(), point);
        offset = point.x;
      }
      if (position.placement.absoluteOffset != offset) {
        position.placement.absoluteOffset = offset;
        panel->SetPositionPlacement(0, position, size);
      }
    }
  }
  panel->SetVisible(show);
  return S_OK;
}

// ==== Keys ====

ZRRESULT LComboSlider::OnKeyDown(const RCPtr<LKeyParam> &key) {
  const RCPtr<LControl> self(this);
  const bool open = IsDropDownShown();
  // These keys only open: while the panel is shown, Down and Return fall through to S_FALSE, and
  // only Escape is taken.
  if (!open && (IsPlainPress(key, kVirtualKeyDown) || IsPlainPress(key, kVirtualKeyReturn))) {
    SetDropDownShown(true);
    return S_OK;
  }
  if (open && IsPlainPress(key, kVirtualKeyEscape)) {
    SetDropDownShown(false);
    return S_OK;
  }
  return S_FALSE;
}

ZRRESULT LComboSlider::HandleKey(const RCPtr<LKeyParam> &key) {
  if (IsPlainPress(key, kVirtualKeyEscape)) {
    const RCPtr<LControl> self(this);
    // The result is passed on, so Escape is reported as E_FAIL when there is no panel.
    return SetDropDownShown(false);
  }
  return S_FALSE;
}

// ==== Looks ====

void LComboSlider::OnConditionsChanged(const RCPtr<LConditionsParam> &param) {
  const RCPtr<LControl> self(this);
  LDropDownControl::OnConditionsChanged(param);
  // Chosen after the base call, which may open or close the panel; chosen earlier, the look would
  // show the state before the press.
  SetLook(ChooseComboLook(*this, IsDropDownShown()));
}

LComboSlider::String LComboSlider::GetLookName(uint32_t index) const {
  // Indices 0 to 6 take the names shared with the combo view; for higher ones the helper returns
  // null and the base class answers.
  if (const wchar_t *name = GetComboLookName(index)) return name;
  return LControl::GetLookName(index);
}

}  // namespace ZR
