/*
 * Keeps a class box, a name box and a skin list in step while the user describes one control. A
 * change of class refills the skin list; a change of the name or of the taken names recomputes
 * whether OK is enabled. Initialize comes first, and an edit then needs SetControl before
 * SelectSkinName, since selecting the class can refill the list and put the selection back on its
 * first row. The button state deals with empty and taken names, and the closing handler with an
 * empty class or name and an unselected skin.
 */
#include "ZRFramework/Controls/AddEditControlDlg.h"

#include "ZRFramework/ControlBase/ControlDescriptor.h"
#include "ZRFramework/ControlBase/SkinUtils.h"
#include "ZRFramework/Controls/Button.h"
#include "ZRFramework/Controls/ComboBox.h"
#include "ZRFramework/Controls/DescriptorEditorSupport.h"
#include "ZRFramework/System/ApplicationServices.h"
#include "ZRFramework/Controls/ListBox.h"
#include "ZRFramework/Controls/TextBox.h"

namespace ZR {

namespace {

using String = StringT<wchar_t, char>;

constexpr const wchar_t *kAddEditControlClass = L"LAddEditControlDlg";
// Used with filterAccepts set, so these are the characters let in, not those kept out; a space, a
// point or an underscore is not among them.
constexpr const wchar_t *kNameCharacters =
    L"abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ1234567890";

// The first selected row of the list; -1 when none.
int32_t SelectedRow(const LListBox &list) {
  for (int32_t row = 0; row < list.GetItemCount(); ++row) {
    if (list.IsItemSelected(row)) return row;
  }
  return -1;
}

// A row without data reads as the empty text, which GetSkinName reports in the same way as no
// selection.
String RowText(const LListBox &list, int32_t row) {
  const ConstRCPtr<LTaggableObject> data = list.GetItemData(row);
  return data.IsNull() ? String() : data->ToString();
}

}  // namespace

LAddEditControlDlg::LAddEditControlDlg(const RCPtr<LControl> &parent, const String &name)
    : LDialog(parent, name) {}

LAddEditControlDlg::~LAddEditControlDlg() = default;

void LAddEditControlDlg::ReceiveNotification(const NotificationDistributorRCPtr &sender,
                                             const ConstNotificationRCPtr &notification) {
  if (IsCreated() && DispatchAtLevel(mHandlerTable, sender, notification)) return;
  LDialog::ReceiveNotification(sender, notification);
}

ZRRESULT LAddEditControlDlg::UnregisterNotification(const NotificationDistributorRCPtr &distributor,
                                                    NotificationID id) {
  if (!mHandlerTable.IsNull()) mHandlerTable->RemoveHandler(distributor, id);
  return LDialog::UnregisterNotification(distributor, id);
}

ZRRESULT LAddEditControlDlg::Initialize() {
  const ZRRESULT result = LDialog::Initialize();
  // After a failure here the boxes and the handler table stay null, which the other methods check
  // before using them.
  if (result < 0) return result;
  mHandlerTable = new LNotificationHandler<LAddEditControlDlg>(this);
  mClassBox = FindEditorChild<LComboBox>(*this, L"comboTextBoxControlClassName", kAddEditControlClass);
  mNameBox = FindEditorChild<LTextBox>(*this, L"textBoxControlName", kAddEditControlClass);
  mSkinList = FindEditorChild<LListBox>(*this, L"listBoxSkinName", kAddEditControlClass);
  if (!mClassBox.IsNull()) {
    if (mClassBox->HasTextBox()) mClassBox->SetAddEnteredText(true);
    // Class names are compared with case: a typed class must not select another spelling.
    mClassBox->SetCaseSensitive(true);
  }
  if (!mNameBox.IsNull()) {
    mNameBox->characterFilter = kNameCharacters;
    mNameBox->filterAccepts = true;
  }
  if (!mClassBox.IsNull()) {
    // The rows go in before OnClassSelectionChange is registered, so filling the box cannot
    // trigger a refill of the skin list for each class.
    StringArrayT<wchar_t, char> classNames;
    LControlDescriptor::GetAll(classNames);
    for (int32_t i = 0; i < classNames.GetCount(); ++i) {
      const String &className = *classNames.GetConstPtrAt(static_cast<uint32_t>(i));
      if (!className.IsEmpty()) mClassBox->AddItem(className);
    }
  }
  mHandlerTable->AddHandler(&LAddEditControlDlg::OnDialogClosing, NotificationDistributorRCPtr(this),
                            kNidDialogClosing);
  if (!mClassBox.IsNull()) {
    mHandlerTable->AddHandler(&LAddEditControlDlg::OnClassSelectionChange,
                              NotificationDistributorRCPtr(mClassBox.Get()), kNidSelectionChange);
  }
  if (!mNameBox.IsNull()) {
    mHandlerTable->AddHandler(&LAddEditControlDlg::OnNameChange,
                              NotificationDistributorRCPtr(mNameBox.Get()), kNidTextBoxTextChange);
  }
  if (!mClassBox.IsNull()) {
    mClassBox->SetSelectedIndex(0);
    // Filled directly as well, so the list matches the class even if selecting row 0 reports no
    // change.
    FillSkinList(mClassBox->GetText());
  }
  const RCPtr<LControl> &ok = GetChild(L"buttonOK");
  // No name has been entered yet; UpdateOkButton enables the button once there is a usable one.
  if (!ok.IsNull()) ok->SetEnabled(false);
  return S_OK;
}

ZRRESULT LAddEditControlDlg::ReleaseInternalReferences() {
  mClassBox.Reset();
  mNameBox.Reset();
  mSkinList.Reset();
  mHandlerTable.Reset();
  return LDialog::ReleaseInternalReferences();
}

int32_t LAddEditControlDlg::FillSkinList(const String &className) {
  if (mSkinList.IsNull()) return E_FAIL;
  // Holds a reference to the dialog until the method returns, in case a handler run by the list
  // changes below lets go of the last other one.
  const RCPtr<LControl> self(this);
  // Cleared before the names are collected, so a failed collection leaves an empty list and not
  // the skins of the previous class.
  mSkinList->RemoveAllItems();
  StringArrayT<wchar_t, char> skinNames;
  const int32_t collected = SkinUtils::GetSkinNames(className, skinNames);
  if (collected < 0) return collected;
  const int32_t result = mSkinList->SetItems(skinNames);
  if (mSkinList->GetItemCount() > 0) mSkinList->SetSelection(0, -1, true);
  return result;
}

ZRRESULT LAddEditControlDlg::SetControl(const String &className, const String &controlName) {
  String title;
  GetStringTableText(title, L"LABEL_EDIT_CHILD_DIALOG");
  SetText(title);
  if (className.IsEmpty() || controlName.IsEmpty()) return E_FAIL;
  // Set before the name box and the button are updated: both lead to IsNameTaken, which would
  // otherwise find the control's unchanged name among the existing ones and disable OK.
  mOwnName = controlName;
  if (!mClassBox.IsNull() && !mClassBox->GetListBox().IsNull()) {
    const RCPtr<LListBox> &classes = mClassBox->GetListBox();
    int32_t row = classes->FindString(className, true);
    if (row < 0) {
      mClassBox->AddItem(className);
      // Searched again because the position of the new row is not assumed; if it is still not
      // found, the selection stays as it was.
      row = classes->FindString(className, true);
    }
    // A changed selection refills the skin list.
    if (row >= 0) mClassBox->SetSelectedIndex(row);
  }
  if (!mNameBox.IsNull()) mNameBox->SetText(controlName);
  // Repeated here so that the button is right even if the box reported no change, for example when
  // it already held this name.
  UpdateOkButton();
  return S_OK;
}

ZRRESULT LAddEditControlDlg::SelectSkinName(const String &skinName) {
  if (skinName.IsEmpty()) return S_FALSE;
  if (mSkinList.IsNull()) return E_FAIL;
  for (int32_t row = 0; row < mSkinList->GetItemCount(); ++row) {
    if (RowText(*mSkinList, row) == skinName) {
      mSkinList->SetSelection(row, -1, true);
      return S_OK;
    }
  }
  // Leaves a selection that the closing check accepts, while E_FAIL tells the caller that the skin
  // shown is not the one asked for.
  if (mSkinList->GetItemCount() > 0) mSkinList->SetSelection(0, -1, true);
  return E_FAIL;
}

ZRRESULT LAddEditControlDlg::SetExistingNames(const StringArrayT<wchar_t, char> &names) {
  mExistingNames = names;
  // Both this method and SetControl recompute the button, so the caller may call them in either
  // order.
  UpdateOkButton();
  return S_OK;
}

ZRRESULT LAddEditControlDlg::GetClassAndName(String &className, String &controlName) const {
  if (mClassBox.IsNull()) return E_FAIL;
  const String classText = mClassBox->GetText();
  // A missing name box reads as an empty name and so fails in the test below, before either output
  // is written.
  const String nameText = mNameBox.IsNull() ? String() : mNameBox->GetText();
  if (classText.IsEmpty() || nameText.IsEmpty()) return E_FAIL;
  className = classText;
  controlName = nameText;
  return S_OK;
}

ZRRESULT LAddEditControlDlg::GetSkinName(String &skinName) const {
  const int32_t row = mSkinList.IsNull() ? -1 : SelectedRow(*mSkinList);
  skinName = row < 0 ? String() : RowText(*mSkinList, row);
  // S_FALSE is not negative, so a caller testing only for results below 0 must also look at the
  // name.
  return skinName.IsEmpty() ? S_FALSE : S_OK;
}

bool LAddEditControlDlg::IsNameTaken(const String &name) const {
  // While adding there is no own name, so this starts as true and every entry is compared.
  bool ownSkipped = mOwnName.IsEmpty();
  for (int32_t i = 0; i < mExistingNames.GetCount(); ++i) {
    const String &taken = *mExistingNames.GetConstPtrAt(static_cast<uint32_t>(i));
    // Only the first exact match is passed over. With the own name "ok" and the entries "ok" and
    // "OK", the first is skipped and the second still makes "ok" taken; with "ok" and "cancel",
    // changing the name to "Ok" is allowed.
    if (!ownSkipped && taken == mOwnName) {
      ownSkipped = true;
      continue;
    }
    if (taken.Compare(name, false) == 0) return true;
  }
  return false;
}

void LAddEditControlDlg::UpdateOkButton() {
  const RCPtr<LControl> &ok = GetChild(L"buttonOK");
  // Without a name box the button keeps the state it has, which is disabled after Initialize.
  if (ok.IsNull() || mNameBox.IsNull()) return;
  const String &name = mNameBox->GetText();
  ok->SetEnabled(!name.IsEmpty() && !IsNameTaken(name));
}

NHRESULT LAddEditControlDlg::OnClassSelectionChange(const NotificationDistributorRCPtr &,
                                                    const ConstNotificationRCPtr &) {
  // The refill selects the first skin of the new class, so a skin picked for the previous class is
  // not kept.
  if (!mClassBox.IsNull()) FillSkinList(mClassBox->GetText());
  return 1;
}

NHRESULT LAddEditControlDlg::OnNameChange(const NotificationDistributorRCPtr &,
                                          const ConstNotificationRCPtr &) {
  UpdateOkButton();
  return 1;
}

NHRESULT LAddEditControlDlg::OnDialogClosing(const NotificationDistributorRCPtr &,
                                             const ConstNotificationRCPtr &notification) {
  if (GetDialogResult() != IDOK || mNameBox.IsNull() || mClassBox.IsNull()) return 1;
  auto *args = dynamic_cast<LCancelArgs *>(const_cast<LRefCountedObject *>(notification->GetPayload().Get()));
  if (args == nullptr) return 1;
  String skinName;
  GetSkinName(skinName);
  // An empty skin name blocks the closing only if there were rows to choose from: a class without
  // skins, or a layout without the list, may still be confirmed.
  const bool skinMissing = skinName.IsEmpty() && !mSkinList.IsNull() && mSkinList->GetItemCount() > 0;
  if (skinMissing || mClassBox->GetText().IsEmpty() || mNameBox->GetText().IsEmpty()) {
    args->cancel = true;
  }
  // The return value is the same whether or not the closing is refused; only the cancel flag in
  // the payload carries the decision.
  return 1;
}

}  // namespace ZR
