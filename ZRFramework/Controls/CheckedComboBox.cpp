/*
 * Joins a combo box to the check states of its drop-down list. The list owns those states; this
 * control reads the list's checked count and turns it into a summary value for the check box
 * beside the text and a choice between two sets of looks. A click in the list arrives through
 * OnItemCheckChange and is sent on to the combo box's clients, while SetItemChecked makes the same
 * updates without telling them. Initialize must have found the list before either path has any
 * effect.
 */
#include "ZRFramework/Controls/CheckedComboBox.h"

#include "ZRFramework/ControlBase/ControlNotificationNames.h"
#include "ZRFramework/Controls/ComboView.h"
#include "ZRFramework/Controls/MultiStateButton.h"
#include "ZRFramework/Controls/TextBox.h"

namespace ZR {

namespace {

// The second set of looks, used while some entry is checked, follows the first.
constexpr int32_t kCheckedLookOffset = kComboLookCount;

}  // namespace

LCheckedComboBox::LCheckedComboBox(const RCPtr<LControl> &parent, const String &name)
    : LComboBox(parent, name) {}

LCheckedComboBox::~LCheckedComboBox() {
  mCheckedList = nullptr;
  mCheckedHandlers = nullptr;
}

void LCheckedComboBox::ReceiveNotification(const NotificationDistributorRCPtr &sender,
                                           const ConstNotificationRCPtr &notification) {
  // A true result ends the notification here, and the combo box's own handlers do not see it.
  if (IsCreated() && DispatchAtLevel(mCheckedHandlers, sender, notification)) return;
  LComboBox::ReceiveNotification(sender, notification);
}

ZRRESULT LCheckedComboBox::UnregisterNotification(const NotificationDistributorRCPtr &distributor,
                                                  NotificationID id) {
  // The table exists only once Initialize has got past its checks, hence the null test. The base
  // is asked as well, since its table may hold the same sender and id.
  if (!mCheckedHandlers.IsNull()) mCheckedHandlers->RemoveHandler(distributor, id);
  return LComboBox::UnregisterNotification(distributor, id);
}

RCPtr<LButton> LCheckedComboBox::GetCheckBox() const {
  return RCPtr<LButton>(dynamic_cast<LButton *>(GetChild(L"checkBox").Get()));
}

bool LCheckedComboBox::HasMultiStateCheckBox() const {
  return dynamic_cast<LMultiStateButton *>(GetChild(L"checkBox").Get()) != nullptr;
}

ZRRESULT LCheckedComboBox::GetCheckBoxSize(int32_t &width, int32_t &height) const {
  if (mCheckedList.IsNull()) {
    width = 16;
    height = 16;
    return E_FAIL;
  }
  return mCheckedList->GetCheckBoxSize(width, height);
}

// ==== Set-up ====

ZRRESULT LCheckedComboBox::Initialize() {
  // Found before the base set-up runs, so that any override of this class called from there
  // already has the list.
  mCheckedList =
      RCPtr<LCheckedListBox>(dynamic_cast<LCheckedListBox *>(GetChild(L"listBox").Get()));
  if (LComboBox::Initialize() < 0 || mCheckedList.IsNull()) return E_FAIL;
  const RCPtr<LButton> checkBox = GetCheckBox();
  if (!checkBox.IsNull()) checkBox->SetUseParentToolTip(true);
  mCheckedList->SetDropDownMode(true);
  // With icons the box beside the text shows the selected entry's icon; clicking it would
  // change nothing the user can see in the list.
  if (mCheckedList->GetIconCount() > 0) {
    // The icon count comes from the list's own Initialize, so this test relies on the list having
    // been set up by now.
    mPassiveCheckBox = true;
    if (!checkBox.IsNull()) checkBox->SetIndicatorOnly(mPassiveCheckBox);
  }
  mCheckedHandlers = new LNotificationHandler<LCheckedComboBox>(this);
  mCheckedHandlers->AddHandler(&LCheckedComboBox::OnItemCheckChange,
                               NotificationDistributorRCPtr(mCheckedList.Get()),
                               kNidItemCheckChange);
  return S_OK;
}

ZRRESULT LCheckedComboBox::PostInitialize() {
  const int32_t selected = GetSelectedIndex();
  SetCheckBoxIcon(selected >= 0 && !mCheckedList.IsNull() ? mCheckedList->GetItemIcon(selected)
                                                         : ConstRCPtr<LBitmap>());
  return LComboBox::PostInitialize();
}

// ==== Entries ====

int32_t LCheckedComboBox::SetItemCount(int32_t count) {
  // Keeps this control alive to the end of the method, should a client called on the way release
  // the last other reference.
  const RCPtr<LControl> self(this);
  const int32_t result = LComboBox::SetItemCount(count);
  // Comes after the base call: fewer rows can mean that none is checked any more, which takes the
  // look back to the first set.
  UpdateLook();
  return result;
}

int32_t LCheckedComboBox::SetSelectedIndex(int32_t index) {
  const RCPtr<LControl> self(this);
  const RCPtr<LButton> checkBox = GetCheckBox();
  if (!checkBox.IsNull() && !mCheckedList.IsNull()) {
    if (index >= 0 && index < mCheckedList->GetItemCount()) {
      checkBox->SetValue(mCheckedList->IsItemChecked(index) ? 1.0 : 0.0);
      SetCheckBoxIcon(mCheckedList->GetItemIcon(index));
    } else {
      // An index outside the list, such as -1 for no selection, removes the icon but leaves the
      // check box's value as it was.
      SetCheckBoxIcon(nullptr);
    }
  }
  return LComboBox::SetSelectedIndex(index);
}

void LCheckedComboBox::SetItemChecked(int32_t row, bool checked) {
  if (mCheckedList.IsNull()) return;
  const RCPtr<LControl> self(this);
  const int32_t before = mCheckedList->GetCheckedCount();
  mCheckedList->SetItemChecked(row, checked);
  const int32_t after = mCheckedList->GetCheckedCount();
  // An equal count means the list ignored the call, because the row was invalid or already in that
  // state.
  if (after == before) return;
  UpdateSummary(after);
  const int32_t count = mCheckedList->GetItemCount();
  // The look depends on whether the count is zero, so only a step to or from zero matters with a
  // plain check box. With five rows, going from 2 to 3 checked skips the update and going from 0
  // to 1 makes it. A multi-state check box also gets it on reaching or leaving the full count.
  if (after == 0 || before == 0 ||
      (HasMultiStateCheckBox() && (before == count || after == count))) {
    UpdateLook();
  }
}

void LCheckedComboBox::UpdateSummary(int32_t checkedCount) {
  const RCPtr<LButton> checkBox = GetCheckBox();
  if (checkBox.IsNull() || mCheckedList.IsNull() || !HasMultiStateCheckBox() ||
      checkBox->GetMaximum() != 2.0) {
    return;
  }
  const int32_t count = mCheckedList->GetItemCount();
  double value = 0.5;
  // Zero is tested first, so an empty list, where both counts are 0, shows 0.0 and not 1.0. With
  // five rows, 2 checked gives 0.5 and 5 checked gives 1.0.
  if (checkedCount == 0) {
    value = 0.0;
  } else if (checkedCount == count) {
    value = 1.0;
  }
  checkBox->SetValue(value);
}

void LCheckedComboBox::SetCheckBoxIcon(const ConstRCPtr<LBitmap> &icon) {
  const RCPtr<LButton> checkBox = GetCheckBox();
  if (checkBox.IsNull()) return;
  for (int32_t i = checkBox->GetLookCount() - 1; i >= 0; --i) {
    if (checkBox->GetLook(i).IsNull()) continue;
    checkBox->UpdateLookPart(icon, kResizeCenter, i, false);
  }
}

// ==== Looks ====

ZRRESULT LCheckedComboBox::UpdateLook() {
  const uint32_t conditions = GetConditions();
  const bool hover = (conditions & kConditionHover) != 0;
  const bool focused = (conditions & (kConditionHasFocus | kConditionContainsFocus)) != 0;
  int32_t look = kComboLookClosed;
  // Disabled wins over open, and open wins over the closed looks. Both open looks are focused
  // ones, so the focus is not asked for there.
  if (!IsEnabled(true)) {
    look = kComboLookDisabled;
  } else if (IsDropDownShown()) {
    look = hover ? kComboLookOpenHoverFocused : kComboLookOpenFocused;
  } else if (hover) {
    look = focused ? kComboLookClosedHoverFocused : kComboLookClosedHover;
  } else {
    look = focused ? kComboLookClosedFocused : kComboLookClosed;
  }
  // Works because the second set repeats the order of the first: with a row checked, a closed look
  // n becomes n + 7.
  if (!mCheckedList.IsNull() && mCheckedList->GetCheckedCount() > 0) look += kCheckedLookOffset;
  SetLook(look, 1);
  return S_OK;
}

// ==== The list's check changes ====

NHRESULT LCheckedComboBox::OnItemCheckChange(const NotificationDistributorRCPtr &,
                                             const ConstNotificationRCPtr &notification) {
  if (mCheckedList.IsNull()) return 1;
  const RCPtr<LControl> self(this);
  // The list has already changed its count when it sends this, so the number includes the click.
  const int32_t checked = mCheckedList->GetCheckedCount();
  UpdateSummary(checked);
  // A click moves the count by one, so a step between 0 and 1 passes this test in both directions.
  // A count of 1 reached from 2 merely sets the same look again.
  if (checked == 0 || checked == 1 || HasMultiStateCheckBox()) UpdateLook();
  // The list's parameter object is passed on as it is, so clients of the combo box read the same
  // row index and value.
  Distribute(LNotification::Create(kNidItemCheckChange, notification->GetPayload()));
  return 1;
}

}  // namespace ZR
