/*
 * Keeps a swatch's control value, a colour number in user units, in step with the palette in its
 * drop-down, and paints the swatch in that colour. A change in the palette arrives as a
 * notification and is rounded to a whole number before it becomes the swatch's value. A change of
 * the swatch's value is passed on to the palette in normalised form, so both controls must hold
 * the same range. Initialize finds the palette, and value and range changes that come without one
 * affect the swatch alone.
 */
#include "Panel/UI/ColorSelectionComboView.h"

#include "Panel/UI/ColorNumberText.h"
#include "Panel/UI/ColorPaletteView.h"
#include "Panel/UI/DescriptorNames.h"
#include "ZRFramework/ControlBase/ControlNotificationNames.h"
#include "ZRFramework/ObjectBase/Exceptions.h"
#include "ZRFramework/Utilities/Graphics/ColorRGBA.h"

namespace ZR {

namespace {

constexpr uint32_t kSwatchKeyReturn = 0x0D;
constexpr uint32_t kSwatchKeyEscape = 0x1B;
constexpr uint32_t kSwatchKeyDown = 0x28;

// Reads the key without a null test, so callers must reject a null key first.
bool IsSwatchKey(const RCPtr<LKeyParam> &key, uint32_t virtualKey) {
  return key->GetKey().code == KeyCode::FromVirtualKey(virtualKey, 0).code;
}

}  // namespace

LColorSelectionComboView::LColorSelectionComboView(const RCPtr<LControl> &parent,
                                                   const String &name)
    : LComboView(parent, name) {}

LColorSelectionComboView::~LColorSelectionComboView() = default;

void LColorSelectionComboView::ReceiveNotification(const NotificationDistributorRCPtr &sender,
                                                   const ConstNotificationRCPtr &notification) {
  if (IsCreated() && DispatchAtLevel(mHandlerTable, sender, notification)) return;
  LComboView::ReceiveNotification(sender, notification);
}

ZRRESULT LColorSelectionComboView::UnregisterNotification(
    const NotificationDistributorRCPtr &distributor, NotificationID id) {
  if (!mHandlerTable.IsNull()) mHandlerTable->RemoveHandler(distributor, id);
  return LComboView::UnregisterNotification(distributor, id);
}

ZRRESULT LColorSelectionComboView::ReleaseInternalReferences() {
  mPalette.Reset();
  mHandlerTable.Reset();
  return LComboView::ReleaseInternalReferences();
}

ZRRESULT LColorSelectionComboView::Initialize() {
  const ZRRESULT result = LComboView::Initialize();
  if (result < 0) return result;
  mHandlerTable = new LNotificationHandler<LColorSelectionComboView>(this);
  // The cast gives null for a missing child and for one of another class, so both end in the same
  // error.
  mPalette = RCPtr<LColorPaletteView>(dynamic_cast<LColorPaletteView *>(
      GetChild(DescriptorNames::kColorComboViewChildren[0].name).Get()));
  if (mPalette.IsNull()) {
    // The line is part of the error text callers see.
    ZR_RAISE_AT_LINE(Runtime, "Null Pointer : Child Control Not Found",
                     "ZR::LColorSelectionComboView::Initialize", 37);
  }
  mHandlerTable->AddHandler(&LColorSelectionComboView::OnViewValueChange,
                            NotificationDistributorRCPtr(mPalette.Get()), kNidValueChange);
  // Comes after the palette is found, because SetRange passes the range on only when mPalette is
  // set.
  SetRange(0, 4294967295.0, 0);
  return S_OK;
}

uint32_t LColorSelectionComboView::GetColorNumber() const {
  return ColorNumberFromUserValue(NormalizedToRange(GetValue()));
}

NHRESULT LColorSelectionComboView::OnViewValueChange(const NotificationDistributorRCPtr &,
                                                     const ConstNotificationRCPtr &) {
  // Holds a reference so that the control outlives whatever the new value sets off.
  const RCPtr<LControl> self(this);
  // Whole colour numbers: a value read back through the range must give the same number.
  SetRealValue(ColorNumberFromUserValue(mPalette->NormalizedToRange(mPalette->GetValue())));
  // The combo view's own handler copies the palette's normalised value as well.
  return 0;
}

void LColorSelectionComboView::OnValueChanged() {
  const RCPtr<LControl> self(this);
  if (!mPalette.IsNull()) mPalette->SetValue(GetValue());
  Invalidate(RectT<double>{0, 0, GetRect().width, GetRect().height}, true);
}

ZRRESULT LColorSelectionComboView::SetRange(double minimum, double maximum, int32_t scale) {
  if (!mPalette.IsNull()) mPalette->SetRange(minimum, maximum, scale);
  return LControl::SetRange(minimum, maximum, scale);
}

// S_OK means the key was used, 1 that it was not. Down and Return count only while the drop-down
// is closed, Escape only while it is open.
ZRRESULT LColorSelectionComboView::OnKeyDown(const RCPtr<LKeyParam> &key) {
  if (key.IsNull()) return 1;
  const RCPtr<LControl> self(this);
  if (!IsDropDownShown()) {
    if (IsSwatchKey(key, kSwatchKeyDown) || IsSwatchKey(key, kSwatchKeyReturn)) {
      SetDropDownShown(true);
      return S_OK;
    }
  } else if (IsSwatchKey(key, kSwatchKeyEscape)) {
    SetDropDownShown(false);
    return S_OK;
  }
  return 1;
}

ZRRESULT LColorSelectionComboView::HandleKey(const RCPtr<LKeyParam> &key) {
  if (key.IsNull()) return E_INVALIDARG;
  // Unlike in OnKeyDown, Escape is used up here even when the drop-down is already closed.
  if (IsSwatchKey(key, kSwatchKeyEscape)) {
    const RCPtr<LControl> self(this);
    SetDropDownShown(false);
    return S_OK;
  }
  return 1;
}

void LColorSelectionComboView::DrawCustomLayered(const RCPtr<LRenderer> &renderer) {
  if (renderer.IsNull()) return;
  RectT<int32_t> rect{0, 0, 0, 0};
  RCPtr<LLook> look;
  // Takes the first look with a weight above 0; if there is none, look 0 supplies the area, and
  // without looks the whole control does.
  for (int32_t i = 0; i < GetLookCount() && look.IsNull(); ++i) {
    if (GetLookWeight(i) > 0) look = GetLook(i);
  }
  if (look.IsNull() && GetLookCount() > 0) look = GetLook(0);
  if (!look.IsNull()) {
    rect = look->GetClientRect();
  } else {
    const RectT<double> whole = RoundRect(RectT<double>{0, 0, GetRect().width, GetRect().height});
    rect = {static_cast<int32_t>(whole.x), static_cast<int32_t>(whole.y),
            static_cast<int32_t>(whole.width), static_cast<int32_t>(whole.height)};
  }
  ColorRGBA fill(GetColorNumber());
  // The number's own alpha must not show: 0x00FF1234, which the entry of four digits 1234 gives,
  // is painted as opaque FF1234.
  fill.alpha = 1.0f;
  renderer->DrawFilledRectangle(rect, fill, ColorRGBA(0x00FFFFFFu), 0.0f);
}

}  // namespace ZR
