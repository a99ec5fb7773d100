/*
 * Runs the rename side of an editor panel's name box. A one-item context menu sends its command to
 * the panel, IsMenuCommand recognises it there, and AskNewComponentName gets the new name through
 * a modal dialog. ShowNamesInCombo fills the box's rows and shows a name in it. The attach and
 * detach pair share a held flag kept by the caller, which records whether the owner's reference
 * count is raised.
 */
#include "ZRFramework/Controls/EditorPanelSupport.h"

#include "ZRFramework/Controls/DescriptorEditorSupport.h"
#include "ZRFramework/Controls/ListBox.h"
#include "ZRFramework/Controls/RenameSkinDlg.h"
#include "ZRFramework/ObjectBase/TaggableStringArray.h"
#include "ZRFramework/System/ApplicationServices.h"

namespace ZR {

namespace {

using String = StringT<wchar_t, char>;

constexpr const wchar_t *kRenameDialogLayout = L"dialogRenameSkin";

}  // namespace

RCPtr<LMenuDescriptor> MakeRenameMenu(const wchar_t *label) {
  const RCPtr<LMenuDescriptor> menu(new LMenuDescriptor());
  menu->InsertItemDescriptor(0, RCPtr<LMenuItemDescriptor>(new LMenuItemDescriptor(
                                    label, kNidRenameComponent, true, false, false)));
  return menu;
}

// Needs one DetachEditorRenameMenu before it is called again for the same owner: held records that
// the count was raised, not how often, so a second attach would leave one raise that is never
// taken back.
void AttachEditorRenameMenu(const RCPtr<LComboBox> &box, LControl &owner, const wchar_t *label,
                            bool &held) {
  if (box.IsNull()) return;
  box->SetContextMenu(MakeRenameMenu(label));
  box->SetContextMenuReceiver(RCPtr<LNotificationReceiver>(&owner));
  owner.AdjustInternalRefCount(+1);
  held = true;
}

void DetachEditorRenameMenu(const RCPtr<LComboBox> &box, LControl &owner, bool &held) {
  if (!held) return;
  // Cleared before the count drops, so a repeated or nested call returns above and the count is
  // lowered only once.
  held = false;
  owner.AdjustInternalRefCount(-1);
  if (!box.IsNull()) box->SetContextMenuReceiver(nullptr);
}

bool IsMenuCommand(const ConstNotificationRCPtr &notification, const wchar_t *command) {
  if (notification.IsNull()) return false;
  const auto *param = dynamic_cast<const LMenuActivationParam *>(notification->GetPayload().Get());
  if (param == nullptr || param->GetMenu().IsNull()) return false;
  const int32_t index = param->GetIndex();
  if (index < 0 || index >= param->GetMenu()->GetItemCount()) return false;
  const RCPtr<LMenuItemDescriptor> item = param->GetMenu()->GetItem(index);
  if (item.IsNull()) return false;
  const String &id = item->GetNotificationId();
  return !id.IsEmpty() && id == String(command);
}

bool AskNewComponentName(const String &kind, const String &currentName,
                         const StringArrayT<wchar_t, char> &existingNames, String &newName) {
  const RCPtr<LRenameSkinDlg> dialog = OpenEditorDialog<LRenameSkinDlg>(kRenameDialogLayout);
  if (dialog.IsNull()) return false;
  dialog->Setup(kind, currentName, existingNames);
  if (dialog->RunModal() != IDOK) return false;
  String name;
  // Whether the name is taken is for the registry to decide.
  dialog->GetNewName(name);
  // Tested here whatever the dialog let through; on a name such as "*Part" newName keeps its old
  // value.
  if (name.IsEmpty() || name.StartsWith(String(L"*"))) return false;
  newName = name;
  return true;
}

int32_t SelectComboRow(const RCPtr<LComboBox> &combo, const String &text) {
  if (combo.IsNull()) return -1;
  const RCPtr<LListBox> &list = combo->GetListBox();
  const int32_t row = list.IsNull() ? -1 : list->FindString(text, true);
  return combo->SetSelectedIndex(row);
}

void ShowNamesInCombo(const RCPtr<LComboBox> &combo, const StringArrayT<wchar_t, char> &names,
                      const String &name) {
  if (combo.IsNull()) return;
  // Cleared while the old rows are still there, so an old index such as 4 is not left pointing at
  // a different name in the new rows.
  combo->SetSelectedIndex(-1);
  combo->SetItemsFromArray(RCPtr<LComboBox::DataArray>(MakeTaggableStringArray(names).Get()));
  if (SelectComboRow(combo, name) < 0) combo->SetText(name);
}

}  // namespace ZR
