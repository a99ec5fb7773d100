/*
 * Keeps a check state and an icon for each row and shows them through the check boxes of a smaller
 * or larger set of item controls. Data goes one way through UpdateItemControl, which copies a row
 * into the control that shows it, and comes back through the two click handlers, which use
 * RowOfCheckBox to find the row behind a check box. The number of checked rows is kept beside the
 * rows and adjusted as flags change. The handler table must exist before the first item control is
 * made, and the auto-check mode decides which of the two handlers each check box is wired to.
 */
#include "ZRFramework/Controls/CheckedListBox.h"

#include <algorithm>
#include <optional>
#include <typeinfo>

#include "ZRFramework/ControlBase/ControlNotificationNames.h"
#include "ZRFramework/ControlBase/DockedPart.h"
#include "ZRFramework/ControlBase/LookDescriptor.h"
#include "ZRFramework/ControlBase/NonClientList.h"
#include "ZRFramework/ControlBase/VisualPart.h"
#include "ZRFramework/ControlBase/VisualPartDescriptor.h"
#include "ZRFramework/Notification/Notification.h"

namespace ZR {

namespace {

using String = StringT<wchar_t, char>;

// A size as an integer: rounded half away from zero, saturated at the 32-bit range.
int32_t ToInt32(double value) {
  // Halves go away from zero, so 15.5 gives 16 and -15.5 gives -16. The range tests come before
  // the cast because converting a double that does not fit into an int32_t is undefined.
  const double rounded = RoundHalfAway(value);
  if (rounded <= -2147483648.0) return INT32_MIN;
  if (rounded >= 2147483647.0) return INT32_MAX;
  return static_cast<int32_t>(rounded);
}

// The bitmap of a look's part, its image loaded when it has not been yet.
ConstRCPtr<LBitmap> PartBitmap(const ConstRCPtr<LVisualPartDescriptor> &part) {
  if (part.IsNull()) return nullptr;
  if (part->GetBitmap().IsNull()) {
    // Creating the part is wanted only for its effect on the descriptor, which then holds the
    // bitmap; the part itself is released at the end of the block. The result can still be null,
    // and LoadIconList tests for that.
    RCPtr<LVisualPart> loaded;
    LVisualPart::Create(loaded, part);
  }
  return part->GetBitmap();
}

}  // namespace

// ==== Parameters ====

String LIndexedDataParam::ToString() const {
  // Without an object the text simply ends after "Data = ". For row 3 with value 1 the derived
  // class then yields "LIndexedDataParam: Index = 3, Data =  Value = 1.000000".
  String text = String::Format(L"LIndexedDataParam: Index = %d, Data = ", Index);
  if (!Data.IsNull()) text = text + Data->ToString();
  return text;
}

String LIndexedDataWithValueParam::ToString() const {
  return LIndexedDataParam::ToString() + String::Format(L" Value = %lf", Value);
}

// ==== The row control ====

LCheckedListBoxItem::LCheckedListBoxItem(const RCPtr<LControl> &parent, const String &name)
    : LListBoxItem(parent, name) {}

LCheckedListBoxItem::~LCheckedListBoxItem() { mCheckedItemHandlers = nullptr; }

void LCheckedListBoxItem::ReceiveNotification(const NotificationDistributorRCPtr &sender,
                                              const ConstNotificationRCPtr &notification) {
  if (IsCreated() && DispatchAtLevel(mCheckedItemHandlers, sender, notification)) return;
  LListBoxItem::ReceiveNotification(sender, notification);
}

ZRRESULT LCheckedListBoxItem::UnregisterNotification(const NotificationDistributorRCPtr &distributor,
                                                     NotificationID id) {
  if (!mCheckedItemHandlers.IsNull()) mCheckedItemHandlers->RemoveHandler(distributor, id);
  return LListBoxItem::UnregisterNotification(distributor, id);
}

ZRRESULT LCheckedListBoxItem::Initialize() {
  // The check box is wired even when the base set-up reports a failure; that result is still what
  // the caller gets.
  const ZRRESULT result = LListBoxItem::Initialize();
  mCheckedItemHandlers = new LNotificationHandler<LCheckedListBoxItem>(this);
  const RCPtr<LButton> checkBox = GetCheckBox();
  if (!checkBox.IsNull()) {
    mCheckedItemHandlers->AddHandler(&LCheckedListBoxItem::OnCheckBoxHoverChange,
                                     NotificationDistributorRCPtr(checkBox.Get()),
                                     kNidHoverConditionChange);
    // The check box cannot take the focus, so a click on it does not move the focus into the row.
    checkBox->SetNotFocusable(true);
    checkBox->SetUseParentToolTip(true);
  }
  return result;
}

RCPtr<LButton> LCheckedListBoxItem::GetCheckBox() const {
  return RCPtr<LButton>(dynamic_cast<LButton *>(GetChild(L"checkBox").Get()));
}

NHRESULT LCheckedListBoxItem::OnCheckBoxHoverChange(const NotificationDistributorRCPtr &,
                                                    const ConstNotificationRCPtr &notification) {
  const auto *param = dynamic_cast<const LConditionsParam *>(notification->GetPayload().Get());
  // A payload that is missing or of another type counts as the pointer having left, so the
  // highlight goes off.
  SetHighlighted(param != nullptr && param->TurnedOn(kConditionHover));
  return 1;
}

ZRRESULT LCheckedListBoxItem::SetRow(const LListBoxRow &row, bool relayout) {
  // Only the empty case is handled here. For a real row, LCheckedListBox::UpdateItemControl sets
  // the value, the icon and the visibility.
  if (row.IsEmpty()) {
    SetIcon(nullptr);
    SetCheckBoxVisible(false);
  }
  return LListBoxItem::SetRow(row, relayout);
}

bool LCheckedListBoxItem::ShowLook(int32_t look, bool exclusive) {
  // A negative look must be refused before the cast, which would turn -1 into 4294967295.
  return look >= 0 && SetLookWeight(static_cast<uint32_t>(look), 1.0f, exclusive) >= 0;
}

void LCheckedListBoxItem::SetChecked(bool checked) {
  const RCPtr<LButton> checkBox = GetCheckBox();
  if (!checkBox.IsNull()) checkBox->SetValue(checked ? 1.0 : 0.0);
}

void LCheckedListBoxItem::SetCheckBoxVisible(bool visible) {
  const RCPtr<LButton> checkBox = GetCheckBox();
  if (!checkBox.IsNull()) checkBox->SetVisible(visible);
}

void LCheckedListBoxItem::SetIcon(const ConstRCPtr<LBitmap> &bitmap) {
  const RCPtr<LButton> checkBox = GetCheckBox();
  if (checkBox.IsNull()) return;
  // Each look has its own parts, so the icon goes into all of them; otherwise it would vanish when
  // the check box changes its look. Empty look slots are skipped.
  for (int32_t i = checkBox->GetLookCount() - 1; i >= 0; --i) {
    if (checkBox->GetLook(i).IsNull()) continue;
    checkBox->UpdateLookPart(bitmap, kResizeCenter, i, false);
  }
}

ZRRESULT LCheckedListBoxItem::SetCheckBoxLook(int32_t look, bool) {
  // The 1 is not negative and so does not read as a failure: before creation there is just nothing
  // to set yet.
  if (!IsCreated()) return 1;
  const RCPtr<LButton> checkBox = GetCheckBox();
  if (checkBox.IsNull()) return E_FAIL;
  return checkBox->SetLook(look);
}

// ==== The list ====

LCheckedListBox::LCheckedListBox(const RCPtr<LControl> &parent, const String &name)
    : LListBox(parent, name) {}

LCheckedListBox::~LCheckedListBox() { mCheckedHandlers = nullptr; }

ZRRESULT LCheckedListBox::ReleaseInternalReferences() {
  // Lets go of the icons held by the rows and by the icon list. The item count is 0 from here on,
  // so the methods that check the row range turn every row away.
  mCheckedRows.clear();
  mIcons.clear();
  return LListBox::ReleaseInternalReferences();
}

void LCheckedListBox::ReceiveNotification(const NotificationDistributorRCPtr &sender,
                                          const ConstNotificationRCPtr &notification) {
  if (IsCreated() && DispatchAtLevel(mCheckedHandlers, sender, notification)) return;
  LListBox::ReceiveNotification(sender, notification);
}

ZRRESULT LCheckedListBox::UnregisterNotification(const NotificationDistributorRCPtr &distributor,
                                                 NotificationID id) {
  if (!mCheckedHandlers.IsNull()) mCheckedHandlers->RemoveHandler(distributor, id);
  return LListBox::UnregisterNotification(distributor, id);
}

ZRRESULT LCheckedListBox::Initialize() {
  // The list makes its first item controls while it initialises (rows from its string table):
  // the table that wires their check boxes must be there first.
  mCheckedHandlers = new LNotificationHandler<LCheckedListBox>(this);
  const ZRRESULT result = LListBox::Initialize();
  // Derived lists (menus, trees) give their fourth look other meanings.
  if (typeid(*this) == typeid(LCheckedListBox) && GetLookCount() > 3 && !GetLook(3).IsNull()) {
    LoadIconList();
    SetCheckBoxesPassive(true);
  }
  return result;
}

// Rebuilds the icon list from the fourth look, the client part's image first and then the
// non-client parts in their order. That order decides which row gets which icon. Parts without an
// image are left out, so they take no place in the cycle. The caller must have checked that the
// look exists.
void LCheckedListBox::LoadIconList() {
  mIcons.clear();
  const RCPtr<LLook> &look = GetLook(3);
  const ConstRCPtr<LLookDescriptor> &descriptor = look->GetDescriptor();
  if (descriptor.IsNull()) return;
  const auto add = [this](const ConstRCPtr<LVisualPartDescriptor> &part) {
    const ConstRCPtr<LBitmap> bitmap = PartBitmap(part);
    if (!bitmap.IsNull()) mIcons.push_back(bitmap);
  };
  const ConstRCPtr<LDockedPart> client = descriptor->GetClientPart();
  if (!client.IsNull()) add(client->GetPart());
  const ConstRCPtr<LNonClientList> nonClient = descriptor->GetNonClientList();
  if (!nonClient.IsNull()) {
    const auto &parts = nonClient->GetParts();
    for (int32_t i = 0; i < parts.GetCount(); ++i) {
      const ConstRCPtr<LDockedPart> &part = *parts.GetConstPtrAt(static_cast<uint32_t>(i));
      if (!part.IsNull()) add(part->GetPart());
    }
  }
}

// ==== Row storage ====

int32_t LCheckedListBox::GetItemCount() const { return static_cast<int32_t>(mCheckedRows.size()); }

// Gives the base list access to the row storage, seen as plain list rows. There is no range check,
// and the reference is good only until rows are inserted or erased, as the vector may move them.
LListBoxRow &LCheckedListBox::GetRow(int32_t row) { return mCheckedRows[static_cast<size_t>(row)]; }

// Reaches the same row as GetRow, with the check state and icon. CheckedRowAt reads through this
// virtual method too, so an override that stores rows elsewhere serves reads and writes alike.
LCheckedListBox::Item &LCheckedListBox::GetCheckedRow(int32_t row) {
  return mCheckedRows[static_cast<size_t>(row)];
}

// Takes a row from 0 up to and including the item count, which appends. The new row starts
// unchecked, so the checked count stays right.
int32_t LCheckedListBox::InsertRow(int32_t row) {
  mCheckedRows.insert(mCheckedRows.begin() + row, Item());
  return S_OK;
}

int32_t LCheckedListBox::EraseRow(int32_t row) {
  mCheckedRows.erase(mCheckedRows.begin() + row);
  return S_OK;
}

// Swaps whole rows, so the check state and the row's own icon travel with the rest and the checked
// count is unaffected. Icons from the icon list stay in place, since they go by position.
int32_t LCheckedListBox::SwapItems(int32_t a, int32_t b) {
  std::swap(mCheckedRows[static_cast<size_t>(a)], mCheckedRows[static_cast<size_t>(b)]);
  return S_OK;
}

int32_t LCheckedListBox::SetItemCount(int32_t n) {
  const int32_t result = LListBox::SetItemCount(n);
  // EraseRow does not adjust the checked count, so it is taken afresh once the base has added or
  // removed rows.
  RecountCheckedItems();
  return result;
}

void LCheckedListBox::RecountCheckedItems() {
  int32_t count = 0;
  for (int32_t i = 0; i < GetItemCount(); ++i) count += CheckedRowAt(i).checked ? 1 : 0;
  mCheckedCount = count;
}

// ==== Check states and icons ====

void LCheckedListBox::SetItemChecked(int32_t row, bool checked) {
  // Leaving early for an unchanged state is what lets the count move by exactly one below; a
  // second call with the same state must not count twice.
  if (row < 0 || row >= GetItemCount() || CheckedRowAt(row).checked == checked) return;
  GetCheckedRow(row).checked = checked;
  mCheckedCount += checked ? 1 : -1;
  // Stays negative when no item control shows the row, for example one scrolled out of view; the
  // flag alone is kept then.
  int32_t index = -1;
  UpdateItemControl(row, index);
}

bool LCheckedListBox::IsItemChecked(int32_t row) const {
  return row >= 0 && row < GetItemCount() && CheckedRowAt(row).checked;
}

ZRRESULT LCheckedListBox::SetItemIcon(int32_t row, const ConstRCPtr<LBitmap> &icon) {
  if (row < 0 || row >= GetItemCount()) return E_FAIL;
  // Kept in the row even before any item control exists, so it shows once the list does.
  GetCheckedRow(row).icon = icon;
  int32_t index = -1;
  // When the list has an icon list, GetItemIcon prefers it, so the icon stored here does not
  // appear.
  UpdateItemControl(row, index);
  return S_OK;
}

ConstRCPtr<LBitmap> LCheckedListBox::GetItemIcon(int32_t row) const {
  if (row < 0 || row >= GetItemCount()) return nullptr;
  // With three icons, row 7 gets 7 % 3 = 1, the second icon. The test for an empty list also
  // prevents a division by zero.
  if (!mIcons.empty()) return mIcons[static_cast<size_t>(row) % mIcons.size()];
  return CheckedRowAt(row).icon;
}

ZRRESULT LCheckedListBox::GetCheckBoxSize(int32_t &width, int32_t &height) const {
  const RCPtr<LCheckedListBoxItem> item = GetItemControl(0);
  const RCPtr<LButton> checkBox = item.IsNull() ? nullptr : item->GetCheckBox();
  if (checkBox.IsNull()) {
    width = 16;
    height = 16;
    return E_FAIL;
  }
  width = ToInt32(checkBox->GetRect().width);
  height = ToInt32(checkBox->GetRect().height);
  return S_OK;
}

void LCheckedListBox::SetCheckBoxesPassive(bool indicatorOnly) {
  // Remembered for item controls made later, which read it in CreateItemControls; the loop brings
  // the existing ones into line.
  mIndicatorOnly = indicatorOnly;
  for (int32_t i = GetItemControlCount() - 1; i >= 0; --i) {
    const RCPtr<LCheckedListBoxItem> item = GetItemControl(i);
    const RCPtr<LButton> checkBox = item.IsNull() ? nullptr : item->GetCheckBox();
    if (!checkBox.IsNull()) checkBox->SetIndicatorOnly(indicatorOnly);
  }
}

RCPtr<LCheckedListBoxItem> LCheckedListBox::GetItemControl(int32_t index) const {
  // The base method is named in full because this one hides it; a bare call would call itself
  // without end.
  const RCPtr<LListBoxItem> item = LListBox::GetItemControl(index);
  return RCPtr<LCheckedListBoxItem>(dynamic_cast<LCheckedListBoxItem *>(item.Get()));
}

// ==== Item controls ====

int32_t LCheckedListBox::CreateItemControls() {
  const int32_t result = LListBox::CreateItemControls();
  if (result < 0) return result;
  // Only the last item control is wired, the one the base call has just added. Earlier ones got
  // their handler in their own call, and wiring them again would register it twice.
  const RCPtr<LCheckedListBoxItem> item = GetItemControl(GetItemControlCount() - 1);
  const RCPtr<LButton> checkBox = item.IsNull() ? nullptr : item->GetCheckBox();
  if (checkBox.IsNull()) return result;
  checkBox->SetIndicatorOnly(mIndicatorOnly);
  checkBox->SetAutoValueSet(mAutoCheck);
  // One handler for each check box: a value change with auto-check on, a left click with it off.
  // SetAutoCheck relies on this pairing when it swaps them.
  mCheckedHandlers->AddHandler(mAutoCheck ? &LCheckedListBox::OnCheckBoxValueChange
                                          : &LCheckedListBox::OnCheckBoxLeftClick,
                               NotificationDistributorRCPtr(checkBox.Get()),
                               mAutoCheck ? kNidValueChange : kNidLeftClick);
  return result;
}

int32_t LCheckedListBox::UpdateItemControl(int32_t row, int32_t &itemControlIndex) {
  const int32_t result = LListBox::UpdateItemControl(row, itemControlIndex);
  // A negative index means that no item control shows the row, so there is no check box to update.
  if (result < 0 || itemControlIndex < 0) return result;
  const RCPtr<LCheckedListBoxItem> item = GetItemControl(itemControlIndex);
  const RCPtr<LButton> checkBox = item.IsNull() ? nullptr : item->GetCheckBox();
  if (checkBox.IsNull()) return result;
  // An item control can be left over past the last row. Its check box is then unchecked, loses its
  // icon and is hidden, so nothing remains of the row shown before.
  const bool valid = row < GetItemCount();
  const double value = valid && CheckedRowAt(row).checked ? 1.0 : 0.0;
  // Showing a row is no click: the list's own handler must not take the value for one.
  if (mAutoCheck && !mCheckedHandlers.IsNull() &&
      mCheckedHandlers->HasHandler(checkBox.Get(), InternNotificationID(kNidValueChange))) {
    // Silences only this check box, and only until the block ends. Otherwise showing a checked row
    // would run OnCheckBoxValueChange, which selects the row and tells clients of a change nobody
    // made.
    CAutoNotificationDisabler<LCheckedListBox> silence(
        mCheckedHandlers, NotificationDistributorRCPtr(checkBox.Get()), kNidValueChange);
    checkBox->SetValue(value);
  } else {
    checkBox->SetValue(value);
  }
  item->SetIcon(valid ? GetItemIcon(row) : nullptr);
  checkBox->SetVisible(valid);
  return result;
}

void LCheckedListBox::SetAutoCheck(bool on) {
  if (on == mAutoCheck) return;
  // Set before the loop so that item controls made from now on are wired for the new mode.
  mAutoCheck = on;
  for (int32_t i = GetItemControlCount() - 1; i >= 0; --i) {
    const RCPtr<LCheckedListBoxItem> item = GetItemControl(i);
    const RCPtr<LButton> checkBox = item.IsNull() ? nullptr : item->GetCheckBox();
    if (checkBox.IsNull()) continue;
    checkBox->SetAutoValueSet(on);
    const NotificationDistributorRCPtr sender(checkBox.Get());
    const wchar_t *const dropped = on ? kNidLeftClick : kNidValueChange;
    // The old handler has to go before the new one is added. If both stayed, one click could reach
    // both and clients would get two different notifications for it.
    UnregisterNotification(sender, InternNotificationID(dropped));
    mCheckedHandlers->AddHandler(on ? &LCheckedListBox::OnCheckBoxValueChange
                                    : &LCheckedListBox::OnCheckBoxLeftClick,
                                 sender, on ? kNidValueChange : kNidLeftClick);
  }
}

// ==== Check-box clicks ====

int32_t LCheckedListBox::RowOfCheckBox(const NotificationDistributorRCPtr &sender,
                                       RCPtr<LIndexedDataWithValueParam> &param) const {
  // The check box is a child of its item control, so the parent leads to the row. The parameter is
  // filled only when a row is returned; after -1 it is still null and must not be read.
  const auto *checkBox = dynamic_cast<const LButton *>(sender.Get());
  if (checkBox == nullptr || checkBox->GetParent().IsNull()) return -1;
  const int32_t row = GetRowOfItemControl(checkBox->GetParent().Get());
  // A check box of an item control past the last row belongs to no row.
  if (row < 0 || row >= GetItemCount()) return -1;
  param = new LIndexedDataWithValueParam(nullptr, row, checkBox->GetValue());
  return row;
}

NHRESULT LCheckedListBox::OnCheckBoxValueChange(const NotificationDistributorRCPtr &sender,
                                                const ConstNotificationRCPtr &) {
  RCPtr<LIndexedDataWithValueParam> param;
  const int32_t row = RowOfCheckBox(sender, param);
  if (row < 0) return 1;
  // Clients called from here may release the list, so it holds itself until the method returns.
  const RCPtr<LControl> self(this);
  const bool checked = param->Value >= 0.5;
  // Compared with the old flag, so this must stay above the line that overwrites it. A value of
  // 1.0 on an unchecked row adds one; a value that agrees with the flag leaves the count alone.
  if (CheckedRowAt(row).checked != checked) mCheckedCount += checked ? 1 : -1;
  GetCheckedRow(row).checked = checked;
  SetSelection(row, row, !IsMultipleSelection());
  // Sent last, with flag, count and selection already in their new state, because clients read
  // them straight away; the checked combo box asks for the checked count in its handler.
  Distribute(LNotification::Create(kNidItemCheckChange, ConstRCPtr<LRefCountedObject>(param.Get())));
  return 1;
}

NHRESULT LCheckedListBox::OnCheckBoxLeftClick(const NotificationDistributorRCPtr &sender,
                                              const ConstNotificationRCPtr &) {
  RCPtr<LIndexedDataWithValueParam> param;
  const int32_t row = RowOfCheckBox(sender, param);
  if (row < 0) return 1;
  const RCPtr<LControl> self(this);
  GetCheckedRow(row).checked = param->Value >= 0.5;
  SetSelection(row, row, !IsMultipleSelection());
  // The check box does not toggle itself in this mode, so the value sent is the state before the
  // click: a checked row sends 1.0. A client that wants the row to toggle calls SetItemChecked
  // with the opposite state.
  Distribute(LNotification::Create(kNidItemCheckBoxClicked, ConstRCPtr<LRefCountedObject>(param.Get())));
  return 1;
}

}  // namespace ZR
