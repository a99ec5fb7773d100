/*
 * Keeps a number box, the selector's own value and a label that names the number in step. SetValue
 * pushes a value into the box and adopts what the box then holds; a change that starts in the box
 * arrives at OnNumberValueChanged, which passes it through SetValue and refreshes the label, so
 * the two calls can nest. ClearShownValue blanks the display while the box keeps its value, and
 * mShowsNoValue makes the next SetValue draw it again. Before Initialize and after
 * ReleaseInternalReferences there is no box, and SetValue acts on the panel alone.
 */
#include "Panel/UI/PresetEditorCommon/NumberBoxTextSelector.h"

#include <cmath>

#include "ZRFramework/ControlBase/ControlNotificationNames.h"
#include "ZRFramework/ControlBase/ControlParams.h"
#include "ZRFramework/ControlBase/StringTable.h"
#include "ZRFramework/Controls/Label.h"
#include "ZRFramework/Controls/NumericUpDown.h"
#include "ZRFramework/Controls/TextBox.h"
#include "ZRFramework/ObjectBase/Exceptions.h"

namespace ZR {

namespace {

constexpr const char *kSelectorInitialize = "ZR::LNumberBoxTextSelector::Initialize";
// The line the set-up errors carry; callers and logs compare the texts.
constexpr int kSelectorSetUpLine = 31;

// The number a user value names: truncated toward zero; -1 for a value that names none
// (negative, or not a number at all).
int64_t NamedNumberOf(double userValue) {
  // The negated test also catches NaN, which fails every comparison. The upper bound keeps the
  // cast within int64_t. So 64.9 gives 64, while -0.5 gives -1 and not 0.
  if (!(userValue >= 0.0) || userValue >= 4294967296.0) return -1;
  return static_cast<int64_t>(userValue);
}

}  // namespace

LNumberBoxTextSelector::LNumberBoxTextSelector(const RCPtr<LControl> &parent, const String &name)
    : LPanel(parent, name) {}

LNumberBoxTextSelector::~LNumberBoxTextSelector() = default;

void LNumberBoxTextSelector::ReceiveNotification(const NotificationDistributorRCPtr &sender,
                                                 const ConstNotificationRCPtr &notification) {
  if (IsCreated() && DispatchAtLevel(mHandlerTable, sender, notification)) return;
  LPanel::ReceiveNotification(sender, notification);
}

ZRRESULT LNumberBoxTextSelector::UnregisterNotification(
    const NotificationDistributorRCPtr &distributor, NotificationID id) {
  if (!mHandlerTable.IsNull()) mHandlerTable->RemoveHandler(distributor, id);
  return LPanel::UnregisterNotification(distributor, id);
}

ZRRESULT LNumberBoxTextSelector::Initialize() {
  const ZRRESULT result = LPanel::Initialize();
  if (result < 0) return result;
  mHandlerTable = new LNotificationHandler<LNumberBoxTextSelector>(this);
  mLabel = RCPtr<LLabel>(dynamic_cast<LLabel *>(GetChild(L"label").Get()));
  mNumericUpDown =
      RCPtr<LNumericUpDown>(dynamic_cast<LNumericUpDown *>(GetChild(L"numericUpDown").Get()));
  if (mNumericUpDown.IsNull()) {
    ZR_RAISE_FAILED_RESULT_AT_LINE(E_INVALIDARG, kSelectorInitialize, kSelectorSetUpLine);
  }
  const ZRRESULT registered = mHandlerTable->AddHandler(
      &LNumberBoxTextSelector::OnNumberValueChanged,
      NotificationDistributorRCPtr(mNumericUpDown.Get()), kNidValueChange);
  if (registered < 0) {
    ZR_RAISE_FAILED_RESULT_AT_LINE(E_FAIL, kSelectorInitialize, kSelectorSetUpLine);
  }
  // The handler hears only of later changes, so the name of the number the box already holds is
  // set here.
  UpdateLabelText();
  return result;
}

ZRRESULT LNumberBoxTextSelector::ReleaseInternalReferences() {
  // From here on the null tests in the other methods take over: SetRange answers E_FAIL and
  // UpdateLabelText does nothing.
  mLabel.Reset();
  mNumericUpDown.Reset();
  mHandlerTable.Reset();
  return LPanel::ReleaseInternalReferences();
}

double LNumberBoxTextSelector::SetValue(double value) {
  if (mNumericUpDown.IsNull()) return LPanel::SetValue(value);
  // Listeners run inside this call and could drop the last outside reference; this one keeps the
  // selector alive for the member accesses that follow.
  const RCPtr<LControl> self(this);
  // The number box's change comes back through OnNumberValueChanged, nested in this call.
  mNumericUpDown->SetValue(value);
  // Reads the value back from the box instead of reusing the argument, so the selector takes what
  // the box made of it.
  const double taken = LPanel::SetValue(mNumericUpDown->GetValue());
  // When the calls nest, the inner SetValue gets here first and clears the flag, and the outer one
  // skips the redraw.
  if (mShowsNoValue) {
    // The number box held its value while it showed none, so it saw no change to show.
    mShowsNoValue = false;
    if (const RCPtr<LTextBox> &text = mNumericUpDown->GetTextBox(); !text.IsNull()) {
      text->SetText(mNumericUpDown->FormatValue());
    }
    UpdateLabelText();
  }
  return taken;
}

ZRRESULT LNumberBoxTextSelector::SetRange(double minimum, double maximum, int32_t scale) {
  // An invalid range leaves the selector's own as it was, but the box is still asked and its
  // result returned: (0, 127, 1) fails the test because the minimum is not above 0, while (0, 127,
  // 0) passes.
  const bool valid = scale == 0 || (scale == 1 && minimum > 0 && maximum > 0);
  if (valid) LPanel::SetRange(minimum, maximum, scale);
  if (mNumericUpDown.IsNull()) return E_FAIL;
  return mNumericUpDown->SetRange(minimum, maximum, scale);
}

NHRESULT LNumberBoxTextSelector::OnNumberValueChanged(const NotificationDistributorRCPtr &,
                                                      const ConstNotificationRCPtr &notification) {
  if (notification.IsNull() || mNumericUpDown.IsNull()) return 1;
  // Only a notification that carries a value parameter counts as a change of value.
  if (dynamic_cast<const LValueParam *>(notification->GetPayload().Get()) == nullptr) return 1;
  const RCPtr<LControl> self(this);
  // The box's range turns its normalized value into a user value, and the selector's own range
  // normalizes that again. With a linear 0 to 127 on both, 0.5 becomes 63.5 and then 0.5 once
  // more.
  const double userValue = mNumericUpDown->NormalizedToRange(mNumericUpDown->GetValue());
  SetValue(RangeToNormalized(userValue));
  UpdateLabelText();
  return 1;
}

void LNumberBoxTextSelector::UpdateLabelText() {
  if (mLabel.IsNull() || mNumericUpDown.IsNull()) return;
  const int64_t number =
      NamedNumberOf(mNumericUpDown->NormalizedToRange(mNumericUpDown->GetValue()));
  // Without a string table the list stays empty, so every number counts as nameless.
  LStringTable::StringPairs names;
  if (const RCPtr<LStringTable> &table = mLabel->GetStringTable(); !table.IsNull()) {
    table->GetAllStrings(names);
  }
  // A number without a name shows none: an earlier number's name would name the wrong
  // controller.
  if (number < 0 || number >= names.GetCount()) {
    mLabel->SetText(String());
    return;
  }
  // The number is a position in the list, not an id: 7 shows the eighth entry, and a gap in the
  // ids would shift the names after it.
  mLabel->SetText(names.GetConstData()[number].second);
}

void LNumberBoxTextSelector::ClearShownValue() {
  mShowsNoValue = true;
  if (!mLabel.IsNull()) mLabel->SetText(String());
  if (mNumericUpDown.IsNull()) return;
  if (const RCPtr<LTextBox> &text = mNumericUpDown->GetTextBox(); !text.IsNull()) {
    text->SetText(String());
  }
}

void LNumberBoxTextSelector::SetMaxTextLength(int32_t length) {
  // The limit is not remembered, so a call made before Initialize has no effect later.
  if (mNumericUpDown.IsNull()) return;
  if (const RCPtr<LTextBox> &text = mNumericUpDown->GetTextBox(); !text.IsNull()) {
    text->SetMaxLength(length);
  }
}

}  // namespace ZR
