#include "ZRFramework/Controls/NumericUpDown.h"

#include <algorithm>
#include <cmath>

#include "ZRFramework/ControlBase/ControlNotificationNames.h"
#include "ZRFramework/Controls/Button.h"
#include "ZRFramework/Controls/TextBox.h"
#include "ZRFramework/Utilities/Storage/NumberText.h"

namespace ZR {

namespace {

// The validation parameter a notification carries; null for any other payload.
LTextValidationParams *ValidationParamsOf(const ConstNotificationRCPtr &notification) {
  if (notification.IsNull()) return nullptr;
  return dynamic_cast<LTextValidationParams *>(
      const_cast<LRefCountedObject *>(notification->GetPayload().Get()));
}

// A typed text that cannot be read as the number it seems to be: a minus sign after the start,
// a lone minus sign or point, two points, nothing at all.
bool IsMalformedNumberText(const StringT<wchar_t, char> &text) {
  const int32_t length = text.GetLength();
  if (length == 0) return true;
  const wchar_t *data = text.GetData();
  int32_t lastMinus = -1;
  int32_t firstPoint = -1;
  int32_t lastPoint = -1;
  for (int32_t i = 0; i < length; ++i) {
    if (data[i] == L'-') lastMinus = i;
    if (data[i] == L'.') {
      if (firstPoint < 0) firstPoint = i;
      lastPoint = i;
    }
  }
  if (lastMinus >= 1 || firstPoint != lastPoint) return true;
  return length == 1 && (data[0] == L'-' || data[0] == L'.');
}

}  // namespace

LNumericUpDown::LNumericUpDown(const RCPtr<LControl> &parent, const String &name)
    : LPanel(parent, name) {}

LNumericUpDown::~LNumericUpDown() = default;

void LNumericUpDown::ReceiveNotification(const NotificationDistributorRCPtr &sender,
                                         const ConstNotificationRCPtr &notification) {
  if (IsCreated() && DispatchAtLevel(mHandlerTable, sender, notification)) return;
  LPanel::ReceiveNotification(sender, notification);
}

ZRRESULT LNumericUpDown::UnregisterNotification(const NotificationDistributorRCPtr &distributor,
                                                NotificationID id) {
  if (!mHandlerTable.IsNull()) mHandlerTable->RemoveHandler(distributor, id);
  return LPanel::UnregisterNotification(distributor, id);
}

ZRRESULT LNumericUpDown::ReleaseInternalReferences() {
  textBox = nullptr;
  buttonUp = nullptr;
  buttonDown = nullptr;
  return LPanel::ReleaseInternalReferences();
}

// ==== Set-up ====

ZRRESULT LNumericUpDown::Initialize() {
  const ZRRESULT result = LPanel::Initialize();
  textBox = RCPtr<LTextBox>(dynamic_cast<LTextBox *>(GetChild(L"textBox").Get()));
  buttonUp = RCPtr<LButton>(dynamic_cast<LButton *>(GetChild(L"buttonUp").Get()));
  buttonDown = RCPtr<LButton>(dynamic_cast<LButton *>(GetChild(L"buttonDown").Get()));
  for (const RCPtr<LButton> &button : {buttonUp, buttonDown}) {
    // Switching the repetition on also ends one that might be under way.
    if (!button.IsNull()) button->SetAutoRepeat(true);
  }
  UpdateAcceptedChars();
  mHandlerTable = new LNotificationHandler<LNumericUpDown>(this);
  if (!textBox.IsNull()) {
    const NotificationDistributorRCPtr sender(textBox.Get());
    mHandlerTable->AddHandler(&LNumericUpDown::OnTextBoxValidating, sender,
                              kNidTextBoxValidating);
    mHandlerTable->AddHandler(&LNumericUpDown::OnTextBoxValidated, sender, kNidTextBoxValidated);
  }
  for (const RCPtr<LButton> &button : {buttonUp, buttonDown}) {
    if (button.IsNull()) continue;
    mHandlerTable->AddHandler(&LNumericUpDown::OnButtonAutoRepeat,
                              NotificationDistributorRCPtr(button.Get()), kNidButtonAutoRepeat);
    mHandlerTable->AddHandler(&LNumericUpDown::OnButtonClick,
                              NotificationDistributorRCPtr(button.Get()), kNidLeftClick);
  }
  return result;
}

ZRRESULT LNumericUpDown::ApplyCreateParams() {
  // The scroll view's own params (automatic extents) mean nothing for a number box.
  const ZRRESULT result = LControl::ApplyCreateParams();
  const RCPtr<LControlDescriptor> &descriptor = GetDescriptor();
  if (descriptor.IsNull() || descriptor->GetCreateParams().IsNull()) return result;
  ApplyParamTable(*descriptor->GetCreateParams());
  return result;
}

void LNumericUpDown::ApplyParamTable(const LCreateParamTable &params) {
  String text;
  if (params.FindParam(L"DECIMAL_PLACES", text)) SetNumDecimals(ParseDecimalInt32(text));
  if (params.FindParam(L"INCREMENT", text)) increment = ParseDoubleNumber(text);
  // The three range params make one range: applied one by one, a minimum above the default
  // maximum of 0 would be refused before the maximum arrives.
  double minimum = GetMinimum();
  double maximum = GetMaximum();
  int32_t scale = GetScale();
  bool rangeGiven = false;
  if (params.FindParam(L"RANGE_MIN", text)) {
    minimum = ParseDoubleNumber(text);
    rangeGiven = true;
  }
  if (params.FindParam(L"RANGE_MAX", text)) {
    maximum = ParseDoubleNumber(text);
    rangeGiven = true;
  }
  if (params.FindParam(L"RANGE_TYPE", text)) {
    const int32_t type = ParseDecimalInt32(text);
    if (type == 0 || type == 1) scale = type;
    rangeGiven = true;
  }
  if (rangeGiven) SetRange(minimum, maximum, scale);
}

ZRRESULT LNumericUpDown::PostInitialize() {
  SetNotFocusable(false);
  for (const RCPtr<LButton> &button : {buttonUp, buttonDown}) {
    if (!button.IsNull()) button->SetNotFocusable(true);
  }
  return S_OK;
}

// ==== Value, range and text ====

LNumericUpDown::String LNumericUpDown::FormatValue() const {
  const String format =
      decimals == 0 ? String(L"%0.0f") : String(L"%0.") + String::Format(L"%df", decimals);
  return String::Format(format.GetData(), NormalizedToRange(GetValue()));
}

ZRRESULT LNumericUpDown::UpdateText() {
  if (!IsCreated() || textBox.IsNull()) return S_FALSE;
  const RCPtr<LTextBox> box = textBox;
  return box->SetText(FormatValue());
}

void LNumericUpDown::UpdateAcceptedChars() {
  String accepted(L"0123456789");
  if (decimals > 0) accepted += String(L".");
  if (GetMinimum() < 0) accepted += String(L"-");
  if (!IsCreated() || textBox.IsNull()) return;
  textBox->characterFilter = accepted;
  textBox->filterAccepts = true;
}

ZRRESULT LNumericUpDown::SetRange(double minimum, double maximum, int32_t scale) {
  // Infinite bounds would turn every value into "not a number".
  if (!(minimum <= maximum) || !std::isfinite(minimum) || !std::isfinite(maximum)) return E_FAIL;
  const ZRRESULT result = LControl::SetRange(minimum, maximum, scale);
  if (result < 0) return result;
  const RCPtr<LControl> self(this);
  UpdateAcceptedChars();
  UpdateText();
  return S_OK;
}

void LNumericUpDown::SetNumDecimals(int32_t count) {
  if (count < 0) return;
  const RCPtr<LControl> self(this);
  decimals = count;
  UpdateAcceptedChars();
  UpdateText();
}

ZRRESULT LNumericUpDown::SetText(const String &text) {
  SetValue(RangeToNormalized(ParseDoubleNumber(text)));
  return S_OK;
}

void LNumericUpDown::OnValueChanged() {
  if (!IsCreated() || textBox.IsNull()) return;
  const RCPtr<LControl> self(this);
  const RCPtr<LTextBox> box = textBox;
  // The first change after creation also sets the filter when no range or decimals came since.
  UpdateAcceptedChars();
  UpdateText();
  // The validation finds the text matching the value; owners watching the text box see it.
  box->CanLoseFocus();
}

// ==== Typed text ====

NHRESULT LNumericUpDown::OnTextBoxValidating(const NotificationDistributorRCPtr &,
                                             const ConstNotificationRCPtr &notification) {
  const RCPtr<LControl> self(this);
  const RCPtr<LTextValidationParams> params(ValidationParamsOf(notification));
  if (params.IsNull()) return 1;
  Distribute(LNotification::Create(kNidTextBoxValidating, ConstRCPtr<LRefCountedObject>(params)));
  if (!params->accept) return 1;

  const double current = NormalizedToRange(GetValue());
  double candidate = ParseDoubleNumber(params->text);
  // A run of digits too long for a double reads as infinite: no number either.
  if (IsMalformedNumberText(params->text) || !std::isfinite(candidate)) {
    params->text = FormatValue();
    params->accept = true;
    candidate = current;
  }
  const double clamped = std::clamp(candidate, GetMinimum(), GetMaximum());
  if (clamped == current) {
    // The text may stay as typed ("5.0" for 5 without decimals), except at the ends of the
    // range and at 0, where the shown text is made the value's own.
    if (current == GetMinimum() || current == GetMaximum() || clamped == 0) {
      params->text = FormatValue();
      params->accept = true;
    }
    return 1;
  }
  SetValue(RangeToNormalized(clamped));
  params->text = FormatValue();
  params->accept = true;
  return 1;
}

NHRESULT LNumericUpDown::OnTextBoxValidated(const NotificationDistributorRCPtr &,
                                            const ConstNotificationRCPtr &notification) {
  const RCPtr<LControl> self(this);
  const RCPtr<LTextValidationParams> params(ValidationParamsOf(notification));
  if (params.IsNull()) return 1;
  Distribute(LNotification::Create(kNidTextBoxValidated, ConstRCPtr<LRefCountedObject>(params)));
  return 1;
}

// ==== Steps ====

NHRESULT LNumericUpDown::OnButtonAutoRepeat(const NotificationDistributorRCPtr &sender,
                                            const ConstNotificationRCPtr &) {
  Step(sender.Get());
  return 1;
}

NHRESULT LNumericUpDown::OnButtonClick(const NotificationDistributorRCPtr &sender,
                                       const ConstNotificationRCPtr &) {
  // A repeating button has stepped at its press already.
  const auto *button = dynamic_cast<const LButton *>(sender.Get());
  if (button != nullptr && !button->IsAutoRepeat()) Step(sender.Get());
  return 1;
}

void LNumericUpDown::Step(const LNotificationDistributor *button) {
  const RCPtr<LControl> self(this);
  const double value = NormalizedToRange(GetValue());
  if (!buttonUp.IsNull() && button == buttonUp.Get()) {
    SetValue(RangeToNormalized(value + increment));
  } else if (!buttonDown.IsNull() && button == buttonDown.Get()) {
    SetValue(RangeToNormalized(value - increment));
  }
}

ZRRESULT LNumericUpDown::HandleKey(const RCPtr<LKeyParam> &key) {
  if (key.IsNull()) return E_INVALIDARG;
  const RCPtr<LControl> self(this);
  const uint32_t code = key->GetKey().code;
  RCPtr<LButton> target;
  if (code == KeyCode::FromVirtualKey(kVirtualKeyUp, 0).code) target = buttonUp;
  if (code == KeyCode::FromVirtualKey(kVirtualKeyDown, 0).code) target = buttonDown;
  if (target.IsNull()) return LPanel::HandleKey(key);
  // The button flashes its pressed look, then steps the value through its repeat.
  target->ReceiveNotification(NotificationDistributorRCPtr(),
                              LNotification::Create(kNidSimulateClick, nullptr));
  return S_OK;
}

}  // namespace ZR
