/*
 * Lists the top-level controls of one application skin by class and name, and lets the user add,
 * edit or remove them or open their editors from a context menu. SetAppSkin stores the skin and
 * rebuilds the rows; the button handler changes the skin's descriptors directly, sends a value
 * change and calls SetAppSkin again. Dialogs and questions run a modal loop in which other windows
 * can change things. The methods that open them therefore hold the skin in a local and, before
 * changing anything, test that it is still shown and look an existing control up again by name.
 */
#include "ZRFramework/Controls/AppChildrenPanel.h"

#include <exception>
#include <stdexcept>
#include <string_view>

#include "ZRFramework/ControlBase/ControlNotificationNames.h"
#include "ZRFramework/ControlBase/LookDescriptor.h"
#include "ZRFramework/ControlBase/MenuDescriptor.h"
#include "ZRFramework/ControlBase/RootWindow.h"
#include "ZRFramework/ControlBase/SkinUtils.h"
#include "ZRFramework/Controls/AddEditControlDlg.h"
#include "ZRFramework/Controls/AppEditDlg.h"
#include "ZRFramework/Controls/Button.h"
#include "ZRFramework/Controls/ControlEditDlg.h"
#include "ZRFramework/Controls/ControlEditStringPropertyPanel.h"
#include "ZRFramework/Controls/DescriptorEditorSupport.h"
#include "ZRFramework/Controls/EditorPanelSupport.h"
#include "ZRFramework/Controls/MultiColumnListBox.h"
#include "ZRFramework/Notification/Notification.h"
#include "ZRFramework/Notification/NotificationID.h"
#include "ZRFramework/ObjectBase/Exceptions.h"
#include "ZRFramework/ObjectBase/WrapperStringable.h"
#include "ZRFramework/System/ApplicationServices.h"
#include "ZRFramework/Utilities/Storage/StringUtf8.h"

namespace ZR {

namespace {

using String = StringT<wchar_t, char>;

constexpr const wchar_t *kAppChildrenPanelClass = L"LAppChildrenPanel";
// SetUpContextMenu raises its errors under the name of Initialize, which calls it.
constexpr const char *kInitializeFunction = "ZR::LAppChildrenPanel::Initialize";
// The lines that the errors of a refused context-menu command name: a command of the menu
// itself, and one of a submenu whose notification id cannot be had.
constexpr int kMenuItemRefusedLine = 67;
constexpr int kSubmenuItemRefusedLine = 74;

// The column numbers have to match the order in which SetAppSkin fills the cells of a row: class
// first, then name.
constexpr int32_t kClassColumn = 0;
constexpr int32_t kNameColumn = 1;

ConstRCPtr<LTaggableObject> TextCell(const String &text) { return LStringableString::CreateTaggable(text); }

// The skin a new or edited top-level control takes: a copy of the registered skin of that name
// for the class, or, without a name, a skin "<class>:<name>" of its own whose look list holds
// the first named look (an empty entry when there is none).
RCPtr<LSkinDescriptor> SkinForTopLevelControl(const String &className, const String &controlName,
                                              const String &skinName) {
  // The result can be null, and AddOrEditControl tests for that before it copies the skin into a
  // control.
  if (!skinName.IsEmpty()) return SkinUtils::GetSkinDescriptorCopy(className, skinName);
  // For the class "Button" and the control name "ok" the skin is called "Button:ok".
  const RCPtr<LSkinDescriptor> skin = LSkinDescriptor::Create(className + String(L":") + controlName, className,
                                                              String(), String(), String());
  StringArrayT<wchar_t, char> looks;
  LLookDescriptorBase::GetAll(looks, false);
  RCPtr<LLookDescriptorBase> first;
  // Stays null when no look is registered, and the list below then gets an empty entry instead of
  // none.
  if (looks.GetCount() > 0) first = LLookDescriptorBase::FindByName(*looks.GetConstPtrAt(0), true);
  const RCPtr<LookList> lookList(new LookList());
  lookList->AddItem(first.IsNull() ? RCPtr<LLookDescriptor>()
                                   : RCPtr<LLookDescriptor>(new LLookDescriptor(ConstRCPtr<LLookDescriptorBase>(first.Get()))));
  skin->SetLookList(lookList);
  return skin;
}

}  // namespace

LAppChildrenPanel::LAppChildrenPanel(const RCPtr<LControl> &parent, const String &name) : LPanel(parent, name) {}

LAppChildrenPanel::~LAppChildrenPanel() = default;

void LAppChildrenPanel::ReceiveNotification(const NotificationDistributorRCPtr &sender,
                                            const ConstNotificationRCPtr &notification) {
  // The panel's own handlers come first, but only once it is created. What they do not take goes
  // to the base panel.
  if (IsCreated() && DispatchAtLevel(mHandlerTable, sender, notification)) return;
  LPanel::ReceiveNotification(sender, notification);
}

ZRRESULT LAppChildrenPanel::UnregisterNotification(const NotificationDistributorRCPtr &distributor,
                                                   NotificationID id) {
  // The table may not exist yet or may already be released; the base panel is told in either case.
  if (!mHandlerTable.IsNull()) mHandlerTable->RemoveHandler(distributor, id);
  return LPanel::UnregisterNotification(distributor, id);
}

ZRRESULT LAppChildrenPanel::Initialize() {
  const ZRRESULT result = LPanel::Initialize();
  if (result < 0) return result;
  try {
    // Everything that follows registers with this table, including SetUpContextMenu, so it is made
    // first.
    mHandlerTable = new LNotificationHandler<LAppChildrenPanel>(this);
    mList = FindEditorChild<LMultiColumnListBox>(*this, L"multiColumnListBox", kAppChildrenPanelClass);
    mAddButton = FindEditorChild<LButton>(*this, L"buttonAddChild", kAppChildrenPanelClass);
    mEditButton = FindEditorChild<LButton>(*this, L"buttonEditChild", kAppChildrenPanelClass);
    mRemoveButton = FindEditorChild<LButton>(*this, L"buttonRemoveChild", kAppChildrenPanelClass);
    // The three buttons share one handler, which tells them apart by the sender. A button missing
    // from the layout is passed over.
    for (const RCPtr<LButton> &button : {mAddButton, mEditButton, mRemoveButton}) {
      if (button.IsNull()) continue;
      mHandlerTable->AddHandler(&LAppChildrenPanel::OnButtonClick, NotificationDistributorRCPtr(button.Get()),
                                kNidLeftClick);
    }
    if (!mList.IsNull()) {
      mList->SetColumnHeaderText(kClassColumn, L"Control Class");
      mList->SetColumnHeaderText(kNameColumn, L"Control Name");
      const NotificationDistributorRCPtr list(mList.Get());
      // The buttons for editing and removing depend on the selected row, so they have to follow
      // each change of it.
      mHandlerTable->AddHandler(&LAppChildrenPanel::OnSelectionChange, list, kNidSelectionChange);
      mHandlerTable->AddHandler(&LAppChildrenPanel::OnItemRightClick, list, kNidItemRightClick);
    }
    SetUpContextMenu();
    // Nothing to act on before the owner shows a skin.
    UpdateButtons();
  } catch (const std::runtime_error &error) {
    // Only errors whose text begins with "Runtime Error" are turned into a failure code. Any other
    // is thrown on unchanged, with its original type.
    if (!std::string_view(error.what()).starts_with("Runtime Error")) throw;
    return E_FAIL;
  }
  return S_OK;
}

void LAppChildrenPanel::SetUpContextMenu() {
  RCPtrArray<LMenuDescriptor, 1, 0> menus;
  BuildContextMenu(menus);
  // A table that describes no menu, or several, gives the panel none.
  if (menus.GetCount() != 1) return;
  // This refers into the local array, which lives until the end of the method.
  const RCPtr<LMenuDescriptor> &menu = *menus.GetConstPtrAt(0);
  SetContextMenu(menu);
  // The walk goes two levels deep: items of the menu itself and items of its submenus. An item one
  // level further down would get no handler here.
  for (int32_t i = 0; i < menu->GetItemCount(); ++i) {
    const RCPtr<LMenuItemDescriptor> item = menu->GetItem(i);
    // A separator carries no command.
    if (item->IsSeparator()) continue;
    // An item without items of its own is a command. One that has some is a submenu and is handled
    // below.
    if (item->GetItemCount() == 0) {
      const ZRRESULT registered =
          mHandlerTable->RegisterHandlerOnReceiver(&LAppChildrenPanel::OnMenuCommand, item->GetNotificationId().GetData());
      // A refused command ends the whole setup with an error, so the items after it are not
      // registered.
      if (Failed(registered)) {
        ZR_RAISE_FAILED_RESULT_AT_LINE(registered, kInitializeFunction, kMenuItemRefusedLine);
      }
      continue;
    }
    // A submenu's own id commands nothing; its items do.
    for (int32_t j = 0; j < item->GetItemCount(); ++j) {
      const RCPtr<LMenuItemDescriptor> subItem = item->GetItem(j);
      if (subItem->IsSeparator()) continue;
      // The id is resolved before the registration, so that one that cannot be had is reported
      // with the line kept for submenus.
      if (InternNotificationID(subItem->GetNotificationId().GetData()) == nullptr) {
        ZR_RAISE_FAILED_RESULT_AT_LINE(E_FAIL, kInitializeFunction, kSubmenuItemRefusedLine);
      }
      mHandlerTable->RegisterHandlerOnReceiver(&LAppChildrenPanel::OnMenuCommand, subItem->GetNotificationId().GetData());
    }
  }
}

ZRRESULT LAppChildrenPanel::ReleaseInternalReferences() {
  mList.Reset();
  mAddButton.Reset();
  mEditButton.Reset();
  mRemoveButton.Reset();
  // With the skin gone too, a late call finds nothing to edit: UpdateButtons disables the buttons
  // and AddOrEditControl returns at once.
  mSkin.Reset();
  mHandlerTable.Reset();
  return LPanel::ReleaseInternalReferences();
}

// ==== Showing the skin ====

ZRRESULT LAppChildrenPanel::SetAppSkin(const RCPtr<LAppSkin> &skin) {
  // A null skin is refused before anything changes, so the panel goes on showing the previous one.
  if (skin.IsNull()) return E_INVALIDARG;
  // Changing the rows and the selection can run handlers, and this reference keeps the panel alive
  // until the method is done.
  const RCPtr<LControl> self(this);
  mSkin = skin;
  if (!mList.IsNull()) {
    // The rows are rebuilt from nothing, so calling this again with the same skin refreshes the
    // list without duplicates.
    mList->RemoveAllItems();
    const LAppSkin::Descriptors &controls = skin->GetDescriptors();
    for (int32_t i = 0; i < controls.GetCount(); ++i) {
      const RCPtr<LControlDescriptor> &control = *controls.GetConstPtrAt(static_cast<uint32_t>(i));
      // An empty entry gets no row, so a row number need not equal the index in the skin. With the
      // entries A, empty and B, B is in row 1 but at index 2. The other methods therefore find a
      // control by its name and not by its row.
      if (control.IsNull()) continue;
      const RCPtr<LMultiColumnListBox::DataArray> cells(new LMultiColumnListBox::DataArray());
      for (const String &text : {control->GetClassName(), control->GetControlName()}) {
        cells->AddItem(RCPtr<LTaggableObject>(const_cast<LTaggableObject *>(TextCell(text).Get())));
      }
      // Inserting at the current row count appends the row, which keeps the order of the skin.
      mList->InsertItem(static_cast<uint32_t>(mList->GetItemCount()), cells);
    }
    // A skin shown, or shown again after a change, starts at its first control.
    if (mList->GetItemCount() > 0) mList->SetSelection(0, -1, true);
  }
  // Needed even without a selection change, for example when the skin has no controls or the list
  // is missing.
  UpdateButtons();
  return S_OK;
}

LAppChildrenPanel::String LAppChildrenPanel::SelectedName() const {
  // An empty name stands for no selection as well as for a missing list.
  if (mList.IsNull()) return String();
  const int32_t row = mList->GetSelectedIndex();
  return row < 0 ? String() : mList->GetItemText(kNameColumn, row);
}

void LAppChildrenPanel::UpdateButtons() {
  // Adding needs only a skin, while editing and removing also need a selected row. Each button's
  // state is computed afresh, so this can be called at any time.
  const bool selected = !mSkin.IsNull() && !mList.IsNull() && mList->GetSelectedIndex() >= 0;
  EnableEditorControl(mAddButton, !mSkin.IsNull());
  EnableEditorControl(mEditButton, selected);
  EnableEditorControl(mRemoveButton, selected);
}

void LAppChildrenPanel::SendChange() {
  // A listener may let go of the panel while it handles the change.
  const RCPtr<LControl> self(this);
  Distribute(LNotification::Create(kNidValueChange));
}

NHRESULT LAppChildrenPanel::OnSelectionChange(const NotificationDistributorRCPtr &, const ConstNotificationRCPtr &) {
  UpdateButtons();
  return 1;
}

NHRESULT LAppChildrenPanel::OnButtonClick(const NotificationDistributorRCPtr &sender, const ConstNotificationRCPtr &) {
  // The actions below run modal loops, during which the panel's last other reference could go.
  const RCPtr<LControl> self(this);
  if (IsEditorSender(sender, mAddButton)) AddOrEditControl(false);
  if (IsEditorSender(sender, mEditButton)) AddOrEditControl(true);
  if (IsEditorSender(sender, mRemoveButton)) RemoveControl();
  return 1;
}

// ==== Removing, adding and editing ====

void LAppChildrenPanel::RemoveControl() {
  const RCPtr<LControl> self(this);
  // The name and the skin are taken before the question is asked, because the selection and the
  // shown skin can both change while it is open.
  const String name = SelectedName();
  const RCPtr<LAppSkin> skin = mSkin;
  IApplicationServices *services = GetApplicationServices();
  if (skin.IsNull() || mList.IsNull() || mList->GetSelectedIndex() < 0 || services == nullptr) return;
  const String question = String::Format(L"Are you sure you want to remove Control: %s", name.GetData());
  // Any answer but Yes leaves the skin as it is.
  if (services->ShowMessageBox(question, String(L"Remove Control"), MB_YESNO) != IDYES) return;
  // The question's loop runs the other windows: the control is looked for again.
  const int32_t index = IsShowing(skin) ? skin->FindControlIndex(name) : -1;
  if (index < 0) {
    ReportControlGone(name, L"Remove Control");
    return;
  }
  RCPtr<LControlDescriptor> removed;
  // The descriptor is handed to the local, which keeps it alive while the change is sent and the
  // list is rebuilt.
  skin->GetDescriptors().RemoveItem(static_cast<uint32_t>(index), removed);
  // The skin is already changed when listeners hear of it. The rows follow afterwards from the
  // local reference, which is valid whatever the listeners did to the member.
  SendChange();
  SetAppSkin(skin);
}

bool LAppChildrenPanel::IsShowing(const RCPtr<LAppSkin> &skin) const {
  // Compares the objects and not their contents: an equal skin loaded anew is not the one the
  // dialog was opened for.
  return !skin.IsNull() && mSkin.Get() == skin.Get();
}

void LAppChildrenPanel::ReportControlGone(const String &name, const wchar_t *caption) {
  ReportChangedMeanwhile(String(L"The top-level control \"") + name +
                             String(L"\" or the skin it belongs to changed while the dialog was open."),
                         caption);
}

void LAppChildrenPanel::AddOrEditControl(bool edit) {
  const RCPtr<LControl> self(this);
  // What the dialog is about is held here: its modal loop runs the other windows meanwhile.
  const RCPtr<LAppSkin> shown = mSkin;
  if (shown.IsNull()) return;
  // Without a list the row is -1 and an edit ends at the next line, so the edit branch below can
  // use the list without testing it.
  const int32_t row = mList.IsNull() ? -1 : mList->GetSelectedIndex();
  if (edit && row < 0) return;
  const RCPtr<LAddEditControlDlg> dialog = OpenEditorDialog<LAddEditControlDlg>(L"dialogAddEditChildControl");
  if (dialog.IsNull()) return;
  String oldName;
  if (edit) {
    const String className = mList->GetItemText(kClassColumn, row);
    // The old name identifies the control after the dialog has closed, when the entered name may
    // be a new one.
    oldName = mList->GetItemText(kNameColumn, row);
    dialog->SetControl(className, oldName);
    const int32_t index = shown->FindControlIndex(oldName);
    if (index >= 0) {
      const RCPtr<LControlDescriptor> &control = *shown->GetDescriptors().GetConstPtrAt(static_cast<uint32_t>(index));
      // The current skin is preselected, so that confirming the dialog without touching the skin
      // asks for the same one again.
      if (!control->GetSkin().IsNull()) dialog->SelectSkinName(control->GetSkin()->GetSkinName());
    }
  }
  // Every top-level control's name is taken; the dialog lets an edited control keep its own.
  StringArrayT<wchar_t, char> names;
  const LAppSkin::Descriptors &controls = shown->GetDescriptors();
  for (int32_t i = 0; i < controls.GetCount(); ++i) {
    const RCPtr<LControlDescriptor> &control = *controls.GetConstPtrAt(static_cast<uint32_t>(i));
    if (!control.IsNull()) names.AddItem(control->GetControlName());
  }
  // The names are a snapshot from before the dialog runs and have to be set before it opens.
  dialog->SetExistingNames(names);
  if (dialog->RunModal() != IDOK) return;
  String className;
  String controlName;
  String skinName;
  // If either part cannot be read, nothing has been changed yet and the command ends quietly.
  if (Failed(dialog->GetClassAndName(className, controlName)) || Failed(dialog->GetSkinName(skinName))) return;
  const wchar_t *caption = edit ? L"Edit Control" : L"Add Control";
  if (!IsShowing(shown)) {
    // An edit reports the name the control had when the dialog opened, since the newly entered one
    // belongs to no control yet.
    ReportControlGone(edit ? oldName : controlName, caption);
    return;
  }
  const RCPtr<LSkinDescriptor> skin = SkinForTopLevelControl(className, controlName, skinName);
  if (!edit) {
    const RCPtr<LControlDescriptor> control(new LControlDescriptor(className, controlName, shown));
    // A new control starts with an empty layout. An edited one keeps its descriptor object, and
    // its layout is not set here.
    control->SetLayout(RCPtr<LLayoutDescriptor>(new LLayoutDescriptor()));
    // When no skin could be had, the control is still added, only without one copied into it.
    if (!skin.IsNull()) control->CopyFrom(skin);
    shown->GetDescriptors().AddItem(control);
    SendChange();
    SetAppSkin(shown);
    return;
  }
  // The index found before the dialog may be out of date, so the name is looked up again.
  const int32_t index = shown->FindControlIndex(oldName);
  if (index >= 0) {
    RCPtr<LControlDescriptor> control;
    // The control is taken out and later added back, which moves it to the end: editing A in A, B,
    // C leaves B, C, A. The local holds the descriptor in between.
    shown->GetDescriptors().RemoveItem(static_cast<uint32_t>(index), control);
    // Listeners hear of an edit twice: here, while the control is out of the skin, and again
    // below, when it is back under its new class and name.
    SendChange();
    control->SetClassName(className);
    control->SetName(controlName);
    if (!skin.IsNull()) control->CopyFrom(skin);
    shown->GetDescriptors().AddItem(control);
  } else {
    // After the report the code still goes on to send a change and rebuild the list, so the rows
    // show what the skin now holds.
    ReportControlGone(oldName, caption);
  }
  SendChange();
  SetAppSkin(shown);
}

// ==== The context menu ====

NHRESULT LAppChildrenPanel::OnItemRightClick(const NotificationDistributorRCPtr &,
                                             const ConstNotificationRCPtr &notification) {
  const RCPtr<LControl> self(this);
  // The list and the notification are passed on, so the helper can work out which row was clicked.
  OpenRowContextMenu(*this, mList, notification);
  return 1;
}

NHRESULT LAppChildrenPanel::OnMenuCommand(const NotificationDistributorRCPtr &,
                                          const ConstNotificationRCPtr &notification) {
  const auto *activation = dynamic_cast<const LMenuActivationParam *>(notification->GetPayload().Get());
  // The payload says which menu and which item were chosen. Without both there is no command to
  // carry out, and the notification still counts as handled.
  if (activation == nullptr || activation->GetMenu().IsNull()) return 1;
  const RCPtr<LMenuItemDescriptor> item = activation->GetMenu()->GetItem(activation->GetIndex());
  // The command is told by the item's notification id and not by its position, so items can be
  // moved within the menu.
  const String command = item.IsNull() ? String() : item->GetNotificationId();
  // Two commands share this handler and differ only in the flag passed to the editor: true for the
  // control command, false for the child command. Any other id is ignored.
  const bool live = command == String(kNidMenuGotoControl);
  if (!live && command != String(kNidMenuGotoChild)) return 1;
  const RCPtr<LControl> self(this);
  const RCPtr<LRootWindow> &window = GetRootWindowSlot();
  if (window.IsNull()) return 1;
  // The editor is found as the root control of the panel's window. Under any other root the cast
  // gives null and the command does nothing. The reference holds the editor while it opens another
  // one.
  RCPtr<LAppEditDlg> editor(dynamic_cast<LAppEditDlg *>(window->GetRootControl().Get()));
  if (editor.IsNull()) return 1;
  // Copied first, because the error message needs the name even if the selection has changed by
  // then.
  const String name = SelectedName();
  try {
    editor->OpenControlEditor(name, live);
  } catch (const std::exception &error) {
    // A command runs in the main loop's idle pass, where an error would end the program: it is
    // shown as the Go To menu shows it.
    if (IApplicationServices *services = GetApplicationServices()) {
      services->ShowMessageBox(String(L"The editor of \"") + name + String(L"\" could not be opened: ") +
                                   FromUtf8(error.what()),
                               String(L"Go To"), MB_OK | MB_ICONERROR);
    }
  }
  return 1;
}

}  // namespace ZR
