/*
 * Asks for a new name and keeps OK disabled until the typed text is usable. Initialize looks up
 * the child controls and subscribes to the text changes of the new name box; Setup then supplies
 * the kind, the current name and the names already taken, so it has to follow Initialize.
 * OnNewNameChange checks the text against those names as it changes, and the caller reads the
 * answer with GetNewName or GetRenameChoice, which check it again. A child that was not found
 * stays null, and the methods test for that before using it.
 */
#include "ZRFramework/Controls/RenameSkinDlg.h"

#include "ZRFramework/ControlBase/ControlNotificationNames.h"
#include "ZRFramework/Controls/Button.h"
#include "ZRFramework/Controls/DescriptorEditorSupport.h"
#include "ZRFramework/Controls/EditorPanelSupport.h"
#include "ZRFramework/Controls/TextBox.h"

namespace ZR {

namespace {

using String = StringT<wchar_t, char>;

constexpr const wchar_t *kRenameSkinClass = L"LRenameSkinDlg";

}  // namespace

LRenameSkinDlg::LRenameSkinDlg(const RCPtr<LControl> &parent, const String &name)
    : LDialog(parent, name) {}

LRenameSkinDlg::~LRenameSkinDlg() = default;

void LRenameSkinDlg::ReceiveNotification(const NotificationDistributorRCPtr &sender,
                                         const ConstNotificationRCPtr &notification) {
  if (IsCreated() && DispatchAtLevel(mHandlerTable, sender, notification)) return;
  LDialog::ReceiveNotification(sender, notification);
}

ZRRESULT LRenameSkinDlg::UnregisterNotification(const NotificationDistributorRCPtr &distributor,
                                                NotificationID id) {
  if (!mHandlerTable.IsNull()) mHandlerTable->RemoveHandler(distributor, id);
  return LDialog::UnregisterNotification(distributor, id);
}

ZRRESULT LRenameSkinDlg::Initialize() {
  const ZRRESULT result = LDialog::Initialize();
  // Stopping here leaves mHandlerTable and the child pointers null, which the null tests in the
  // other methods allow for.
  if (result < 0) return result;
  mHandlerTable = new LNotificationHandler<LRenameSkinDlg>(this);
  mCurrentNameBox = FindEditorChild<LTextBox>(*this, L"textBoxCurrentSkinName", kRenameSkinClass);
  if (!mCurrentNameBox.IsNull()) mCurrentNameBox->SetReadOnly(true);
  mNewNameBox = FindEditorChild<LTextBox>(*this, L"textBoxNewSkinName", kRenameSkinClass);
  mRenameAllButton = FindEditorChild<LButton>(*this, L"buttonRenameAllInstances", kRenameSkinClass);
  mBranchButton = FindEditorChild<LButton>(*this, L"buttonBranchToNewSkin", kRenameSkinClass);
  mBranchAndRevertButton =
      FindEditorChild<LButton>(*this, L"buttonBranchAndRevertAllOthers", kRenameSkinClass);
  mOkButton = FindEditorChild<LButton>(*this, L"buttonOK", kRenameSkinClass);
  if (!mNewNameBox.IsNull()) {
    mHandlerTable->AddHandler(&LRenameSkinDlg::OnNewNameChange,
                              NotificationDistributorRCPtr(mNewNameBox.Get()), kNidTextBoxTextChange);
  }
  if (!mRenameAllButton.IsNull()) mRenameAllButton->SetChecked(true);
  // The new name has not been checked yet; OnNewNameChange is what enables the button later.
  if (!mOkButton.IsNull()) mOkButton->SetEnabled(false);
  return S_OK;
}

ZRRESULT LRenameSkinDlg::ReleaseInternalReferences() {
  mCurrentNameBox.Reset();
  mNewNameBox.Reset();
  mRenameAllButton.Reset();
  mBranchButton.Reset();
  mBranchAndRevertButton.Reset();
  mOkButton.Reset();
  mHandlerTable.Reset();
  return LDialog::ReleaseInternalReferences();
}

ZRRESULT LRenameSkinDlg::RegisterWithRoot() {
  // Has an effect only when the root window slot is already filled; otherwise UpdateTitle returns
  // without setting anything.
  UpdateTitle();
  return LDialog::RegisterWithRoot();
}

String LRenameSkinDlg::GetTitleText() const {
  // Shown means visible with a width and a height.
  if (!mBranchButton.IsNull() && mBranchButton->IsShown(false)) {
    return String(L"Rename/Branch Skin");
  }
  // A kind of "Look" gives "Rename Look".
  return String(L"Rename ") + mKind;
}

void LRenameSkinDlg::UpdateTitle() {
  const RCPtr<LRootWindow> &window = GetRootWindowSlot();
  if (window.IsNull()) return;
  const String title = GetTitleText();
  const RCPtr<LControl> &root = window->GetRootControl();
  // The title goes to two places, the root control's text and the window itself, and either one is
  // skipped when it is missing.
  if (!root.IsNull()) root->SetText(title);
  if (IWindowOSServices *services = window->GetWindowServices()) services->SetTitle(title);
}

ZRRESULT LRenameSkinDlg::Setup(const String &kind, const String &currentName,
                               const StringArrayT<wchar_t, char> &existingNames) {
  // Hiding the options also refreshes the title, but with the previous kind, so UpdateTitle has to
  // run again once mKind is set.
  ShowOptions(false);
  mKind = kind;
  mExistingNames = existingNames;
  UpdateTitle();
  if (mCurrentNameBox.IsNull()) return E_FAIL;
  return mCurrentNameBox->SetText(currentName);
}

void LRenameSkinDlg::ShowOptions(bool show) {
  // The list holds pointers to the members, so no reference counts change while looping.
  for (const RCPtr<LButton> *option : {&mRenameAllButton, &mBranchButton, &mBranchAndRevertButton}) {
    if (!option->IsNull()) (*option)->SetVisible(show);
  }
  // GetTitleText looks at whether the branch button is shown, so the title has to be refreshed
  // after the visibility changes.
  UpdateTitle();
}

bool LRenameSkinDlg::IsExistingName(const String &name) const {
  for (int32_t i = 0; i < mExistingNames.GetCount(); ++i) {
    if (*mExistingNames.GetConstPtrAt(static_cast<uint32_t>(i)) == name) return true;
  }
  return false;
}

ZRRESULT LRenameSkinDlg::GetNewName(String &out) const {
  if (mNewNameBox.IsNull()) return E_FAIL;
  // Written before the check, so the caller gets a rejected text too. Emptiness is not tested
  // here; OnNewNameChange does that for the OK button.
  out = mNewNameBox->GetText();
  return IsExistingName(out) ? E_FAIL : S_OK;
}

ZRRESULT LRenameSkinDlg::GetRenameChoice(String &outName, int32_t &choice) const {
  // Worked out before the name is checked, so the choice is valid even when the result is E_FAIL.
  // Should both branch buttons be on, the first one wins and the choice is 1.
  choice = 0;
  if (IsEditorSwitchOn(mBranchButton)) {
    choice = 1;
  } else if (IsEditorSwitchOn(mBranchAndRevertButton)) {
    choice = 2;
  }
  if (mNewNameBox.IsNull()) return E_FAIL;
  const String name = mNewNameBox->GetText();
  if (IsExistingName(name)) return E_FAIL;
  outName = name;
  return S_OK;
}

NHRESULT LRenameSkinDlg::OnNewNameChange(const NotificationDistributorRCPtr &,
                                         const ConstNotificationRCPtr &) {
  if (mOkButton.IsNull() || mNewNameBox.IsNull()) return 1;
  const String &name = mNewNameBox->GetText();
  // With "Blue" as the one taken name, an empty box and "Blue" disable OK, while "Blu" enables it.
  mOkButton->SetEnabled(!name.IsEmpty() && !IsExistingName(name));
  return 1;
}

}  // namespace ZR
