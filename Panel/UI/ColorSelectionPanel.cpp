/*
 * Keeps one colour in step between the picker's own value, six digits in a text box and a swatch
 * with a drop-down palette. An edit in the swatch or the text box ends in SetValue on the panel,
 * and OnValueChanged then writes the resulting colour number back to both parts. Initialize must
 * run first: it finds the children, fills the handler table through which the parts' notifications
 * arrive, and sets the range that the value conversions rely on. ReleaseInternalReferences drops
 * the children and the table together.
 */
#include "Panel/UI/ColorSelectionPanel.h"

#include "Panel/UI/ColorNumberText.h"
#include "Panel/UI/ColorPaletteView.h"
#include "Panel/UI/ColorSelectionComboView.h"
#include "Panel/UI/DescriptorNames.h"
#include "ZRFramework/ControlBase/ControlNotificationNames.h"
#include "ZRFramework/ControlBase/MenuDescriptor.h"
#include "ZRFramework/Controls/Label.h"
#include "ZRFramework/Controls/TextBox.h"
#include "ZRFramework/ObjectBase/Exceptions.h"

namespace ZR {

namespace {

constexpr const char *kPickerInitialize = "ZR::LColorSelectionPanel::Initialize";

// The named child as the class, or a raised "Child Control Not Found" at the line.
template <class T>
RCPtr<T> RequirePickerChild(const LControl &picker, const wchar_t *name, int line) {
  // The cast gives null for a child of another class too, so a wrong class is reported like a
  // missing child.
  RCPtr<T> child(dynamic_cast<T *>(picker.GetChild(name).Get()));
  if (child.IsNull()) {
    ZR_RAISE_AT_LINE(Runtime, "Null Pointer : Child Control Not Found", kPickerInitialize, line);
  }
  return child;
}

// The const is cast away because a validation handler answers by writing into the payload. A
// payload of another class gives null, like a missing notification.
LTextValidationParams *PickerValidationParams(const ConstNotificationRCPtr &notification) {
  if (notification.IsNull()) return nullptr;
  return dynamic_cast<LTextValidationParams *>(
      const_cast<LRefCountedObject *>(notification->GetPayload().Get()));
}

}  // namespace

LColorSelectionPanel::LColorSelectionPanel(const RCPtr<LControl> &parent, const String &name)
    : LPanel(parent, name) {}

LColorSelectionPanel::~LColorSelectionPanel() = default;

void LColorSelectionPanel::ReceiveNotification(const NotificationDistributorRCPtr &sender,
                                               const ConstNotificationRCPtr &notification) {
  // Until the panel is created its own table is passed over; once a handler here has taken a
  // notification, the base class no longer sees it.
  if (IsCreated() && DispatchAtLevel(mHandlerTable, sender, notification)) return;
  LPanel::ReceiveNotification(sender, notification);
}

ZRRESULT LColorSelectionPanel::UnregisterNotification(
    const NotificationDistributorRCPtr &distributor, NotificationID id) {
  if (!mHandlerTable.IsNull()) mHandlerTable->RemoveHandler(distributor, id);
  return LPanel::UnregisterNotification(distributor, id);
}

// OnValueChanged and FindPaletteHeader test the child pointers and do nothing once these are
// reset. The swatch and text box handlers use theirs untested, so the table that leads to them has
// to go as well.
ZRRESULT LColorSelectionPanel::ReleaseInternalReferences() {
  mPoundLabel.Reset();
  mTextBox.Reset();
  mSwatch.Reset();
  mHandlerTable.Reset();
  return LPanel::ReleaseInternalReferences();
}

ZRRESULT LColorSelectionPanel::Initialize() {
  const ZRRESULT result = LPanel::Initialize();
  if (result < 0) return result;
  mHandlerTable = new LNotificationHandler<LColorSelectionPanel>(this);
  // The children in the order of the names' table; the line of each is part of the error text
  // callers see.
  const auto &names = DescriptorNames::kColorPickerPanelChildren;
  mPoundLabel = RequirePickerChild<LLabel>(*this, names[0].name, 37);
  mTextBox = RequirePickerChild<LTextBox>(*this, names[1].name, 38);
  mSwatch = RequirePickerChild<LColorSelectionComboView>(*this, names[2].name, 39);

  mHandlerTable->AddHandler(&LColorSelectionPanel::OnComboValueChange,
                            NotificationDistributorRCPtr(mSwatch.Get()), kNidValueChange);
  for (const NotificationDistributorRCPtr &part :
       {NotificationDistributorRCPtr(mPoundLabel.Get()), NotificationDistributorRCPtr(mSwatch.Get())}) {
    mHandlerTable->AddHandler(&LColorSelectionPanel::OnPartRightClick, part, kNidRightClick);
  }
  const NotificationDistributorRCPtr textBox(mTextBox.Get());
  // One handler serves both stages of validation and tells them apart by the notification's name.
  mHandlerTable->AddHandler(&LColorSelectionPanel::OnTextBoxValidation, textBox,
                            kNidTextBoxValidating);
  mHandlerTable->AddHandler(&LColorSelectionPanel::OnTextBoxValidation, textBox,
                            kNidTextBoxValidated);

  // 4294967295 is 0xFFFFFFFF, which a double holds exactly, so no colour number is lost in user
  // units.
  LControl::SetRange(0, 4294967295.0, 0);
  // Six digits hold 24 bits, so the alpha byte of the colour number has no place in the text.
  mTextBox->SetMaxLength(6);
  mTextBox->SetText(L"000000");
  // Lower case may be typed because OnTextBoxValidation turns the text into upper case.
  mTextBox->characterFilter = L"0123456789ABCDEFabcdef";
  mTextBox->filterAccepts = true;
  // A caption set before the swatch was found reached only the panel's own text, so it is copied
  // to the header here.
  if (const RCPtr<LControl> header = FindPaletteHeader(); !header.IsNull()) {
    header->SetText(GetText());
  }
  return S_OK;
}

RCPtr<LControl> LColorSelectionPanel::FindPaletteHeader() const {
  // The palette's descriptor always gives the header; a descriptor without one just has no
  // caption in its drop-down.
  if (mSwatch.IsNull() || mSwatch->GetPaletteView().IsNull()) return nullptr;
  // The header is picked by its position in the names' table; reordering that table would send the
  // caption to another child.
  return mSwatch->GetPaletteView()->GetChild(DescriptorNames::kColorPaletteViewChildren[5].name);
}

ZRRESULT LColorSelectionPanel::SetText(const String &text) {
  if (const RCPtr<LControl> header = FindPaletteHeader(); !header.IsNull()) header->SetText(text);
  // S_FALSE speaks of the panel's own text alone; the header has been written by then in either
  // case.
  return ApplyText(text, true) ? S_OK : S_FALSE;
}

uint32_t LColorSelectionPanel::GetColorNumber() const {
  return ColorNumberFromUserValue(NormalizedToRange(GetValue()));
}

void LColorSelectionPanel::OnValueChanged() {
  if (mSwatch.IsNull() || mTextBox.IsNull()) return;
  const RCPtr<LControl> self(this);
  // Read once before either part is touched, so both get the same number even if setting the
  // swatch leads back into this method.
  const uint32_t color = GetColorNumber();
  mSwatch->SetValue(mSwatch->RangeToNormalized(color));
  mTextBox->SetText(ColorNumberToDigits(color));
}

bool LColorSelectionPanel::IsTransparentAtPoint(const PointT<int32_t> &) const { return false; }

NHRESULT LColorSelectionPanel::OnPartRightClick(const NotificationDistributorRCPtr &,
                                                const ConstNotificationRCPtr &) {
  const RCPtr<LMenuDescriptor> menu = GetContextMenu();
  if (menu.IsNull()) return 0;
  const RCPtr<LControl> self(this);
  CreateContextMenu(menu);
  return 0;
}

NHRESULT LColorSelectionPanel::OnComboValueChange(const NotificationDistributorRCPtr &,
                                                  const ConstNotificationRCPtr &) {
  const RCPtr<LControl> self(this);
  // The number goes through this panel's own range instead of copying the swatch's normalized
  // value.
  SetValue(RangeToNormalized(mSwatch->GetColorNumber()));
  return 0;
}

NHRESULT LColorSelectionPanel::OnTextBoxValidation(const NotificationDistributorRCPtr &,
                                                   const ConstNotificationRCPtr &notification) {
  if (notification.IsNull()) return 0;
  const RCPtr<LControl> self(this);
  if (notification->GetName() == String(kNidTextBoxValidating)) {
    if (LTextValidationParams *params = PickerValidationParams(notification)) {
      // For example, "ff8000" becomes "FF8000" here, before the validated stage reads the box. The
      // text is accepted whatever its length, since the filter and the limit of six are set on the
      // box itself.
      params->text = params->text.ToUpper();
      params->accept = true;
    }
    return 0;
  }
  SetValue(RangeToNormalized(ColorNumberFromDigits(mTextBox->GetText())));
  return 0;
}

}  // namespace ZR
