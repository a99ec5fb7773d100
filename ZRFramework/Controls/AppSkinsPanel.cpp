/*
 * Shows the skins of an application descriptor as rows of a two-column list and turns four buttons
 * into edits of that same descriptor: adding a copy, renaming, removing, and switching the program
 * to the selected skin. Rows hold the skin objects, so each action resolves the selected row to a
 * skin and then to its index in the descriptor. The current skin is known only by an index kept
 * outside the panel, which has to move when a skin is inserted or removed before it. Choices and
 * edits go to the owner as notifications, and mUpdating holds selection notices back while the
 * panel selects rows itself.
 */
#include "ZRFramework/Controls/AppSkinsPanel.h"

#include <stdexcept>
#include <string_view>

#include "ZRFramework/ControlBase/ControlBaseServices.h"
#include "ZRFramework/ControlBase/ControlFactory.h"
#include "ZRFramework/ControlBase/ControlNotificationNames.h"
#include "ZRFramework/Controls/AddEditAppSkinDlg.h"
#include "ZRFramework/Controls/Button.h"
#include "ZRFramework/Controls/DescriptorEditorServices.h"
#include "ZRFramework/Controls/DescriptorEditorSupport.h"
#include "ZRFramework/Controls/EditorPanelSupport.h"
#include "ZRFramework/Controls/MultiColumnListBox.h"
#include "ZRFramework/Notification/Notification.h"
#include "ZRFramework/ObjectBase/Pair.h"
#include "ZRFramework/ObjectBase/WrapperStringable.h"
#include "ZRFramework/System/ApplicationServices.h"
#include "ZRFramework/System/IniFileManager.h"

namespace ZR {

namespace {

using String = StringT<wchar_t, char>;
// A row's first cell: the skin it shows, shown by its name.
using SkinRowItem = LPair<String, RCPtr<LAppSkin>, &StringToString, LTaggableObject>;

constexpr const wchar_t *kSkinsPanelClass = L"LAppSkinsPanel";

// The text of the suffix column: "." before each suffix.
String SuffixColumnText(const AppSkinName &name) {
  // Suffixes "A" and "B" give ".A.B"; a skin without suffixes gives an empty cell.
  String text;
  for (int32_t i = 0; i < name.suffixes.GetCount(); ++i) {
    text += String(L".");
    text += *name.suffixes.GetConstPtrAt(static_cast<uint32_t>(i));
  }
  return text;
}

// The name alone decides here, whatever the suffixes; EditorsSkinIndex also requires that there
// are none.
bool IsEditorsSkinName(const String &name) { return name == String(kFrameworkSkinningSkinName); }

// The index of the editors' own skin (the last one of that exact name); -1 when there is none.
int32_t EditorsSkinIndex(const LApplicationDescriptor &descriptor) {
  // Walking from the end makes the last match win. Null entries are passed over.
  const LApplicationDescriptor::AppSkins &skins = descriptor.GetAppSkins();
  for (int32_t i = skins.GetCount() - 1; i >= 0; --i) {
    const RCPtr<LAppSkin> &skin = *skins.GetConstPtrAt(static_cast<uint32_t>(i));
    if (!skin.IsNull() && IsEditorsSkinName(skin->GetName().name) && skin->GetName().suffixes.GetCount() == 0) {
      return i;
    }
  }
  return -1;
}

// Without services the answer is -1, which equals no valid index, so no skin counts as current.
int32_t CurrentSkinIndex() {
  IDescriptorEditorServices *services = GetDescriptorEditorServices();
  return services == nullptr ? -1 : services->GetCurrentSkinIndex();
}

}  // namespace

LAppSkinsPanel::LAppSkinsPanel(const RCPtr<LControl> &parent, const String &name) : LPanel(parent, name) {}

LAppSkinsPanel::~LAppSkinsPanel() = default;

// The panel's own table is asked first, and only once the panel is created; what it doesn't handle
// goes on to LPanel.
void LAppSkinsPanel::ReceiveNotification(const NotificationDistributorRCPtr &sender,
                                         const ConstNotificationRCPtr &notification) {
  if (IsCreated() && DispatchAtLevel(mHandlerTable, sender, notification)) return;
  LPanel::ReceiveNotification(sender, notification);
}

ZRRESULT LAppSkinsPanel::UnregisterNotification(const NotificationDistributorRCPtr &distributor,
                                                NotificationID id) {
  // The table is null before Initialize and after ReleaseInternalReferences; the base is called in
  // either case.
  if (!mHandlerTable.IsNull()) mHandlerTable->RemoveHandler(distributor, id);
  return LPanel::UnregisterNotification(distributor, id);
}

ZRRESULT LAppSkinsPanel::Initialize() {
  const ZRRESULT result = LPanel::Initialize();
  if (result < 0) return result;
  // Selection notices that arrive during set-up must not reach the owner as the user's choices.
  mUpdating = true;
  try {
    mHandlerTable = new LNotificationHandler<LAppSkinsPanel>(this);
    mList = FindEditorChild<LMultiColumnListBox>(*this, L"multiColumnListBox", kSkinsPanelClass);
    mAddButton = FindEditorChild<LButton>(*this, L"buttonAddSkin", kSkinsPanelClass);
    mEditButton = FindEditorChild<LButton>(*this, L"buttonEditSkin", kSkinsPanelClass);
    mRemoveButton = FindEditorChild<LButton>(*this, L"buttonRemoveSkin", kSkinsPanelClass);
    mLoadButton = FindEditorChild<LButton>(*this, L"buttonLoadSelectedSkin", kSkinsPanelClass);
    // A list or button that wasn't found is tolerated: it gets no handler, and later uses test for
    // null.
    if (!mList.IsNull()) {
      mList->SetColumnHeaderText(0, L"Skin Name");
      mList->SetColumnHeaderText(1, L"Skin Suffixes");
      mHandlerTable->AddHandler(&LAppSkinsPanel::OnSelectionChange,
                                NotificationDistributorRCPtr(mList.Get()), kNidSelectionChange);
    }
    // The four buttons share one handler; OnButtonClick tells them apart by the sender.
    for (const RCPtr<LButton> &button : {mAddButton, mEditButton, mRemoveButton, mLoadButton}) {
      if (button.IsNull()) continue;
      mHandlerTable->AddHandler(&LAppSkinsPanel::OnButtonClick, NotificationDistributorRCPtr(button.Get()),
                                kNidLeftClick);
    }
    // Nothing to act on before the owner shows a descriptor.
    UpdateButtons();
  } catch (const std::runtime_error &error) {
    mUpdating = false;
    // Only errors whose text starts with "Runtime Error" become a failed result; other runtime
    // errors travel on to the caller. The flag is cleared before either way out.
    if (!std::string_view(error.what()).starts_with("Runtime Error")) throw;
    return E_FAIL;
  }
  mUpdating = false;
  return S_OK;
}

// Afterwards GetSelectedSkin finds no list and GetSelectedIndex gives -1, so the button commands
// return without doing anything.
ZRRESULT LAppSkinsPanel::ReleaseInternalReferences() {
  mList.Reset();
  mAddButton.Reset();
  mEditButton.Reset();
  mRemoveButton.Reset();
  mLoadButton.Reset();
  mDescriptor.Reset();
  mHandlerTable.Reset();
  return LPanel::ReleaseInternalReferences();
}

// ==== Showing and reading the selection ====

ZRRESULT LAppSkinsPanel::SetApplicationDescriptor(const RCPtr<LApplicationDescriptor> &descriptor) {
  // Null is refused before anything is touched, so the rows and descriptor shown so far stay.
  if (descriptor.IsNull()) return E_INVALIDARG;
  // Keeps the panel alive while the list calls below may run handlers that let go of it.
  const RCPtr<LControl> self(this);
  // The earlier value is put back at the end rather than false, so that a call made inside another
  // update doesn't end that update's silence.
  const bool wasUpdating = mUpdating;
  mUpdating = true;
  // The descriptor is shared with the caller, not copied: adding, renaming and removing change the
  // caller's object.
  mDescriptor = descriptor;
  if (!mList.IsNull()) {
    mList->RemoveAllItems();
    const int32_t current = CurrentSkinIndex();
    const LApplicationDescriptor::AppSkins &skins = descriptor->GetAppSkins();
    for (int32_t i = 0; i < skins.GetCount(); ++i) {
      const RCPtr<LAppSkin> &skin = *skins.GetConstPtrAt(static_cast<uint32_t>(i));
      // Null entries get no row, so a row number is not a skin index: with skins A, null, B the
      // skin B has index 2 but row 1.
      if (skin.IsNull()) continue;
      const RCPtr<LMultiColumnListBox::DataArray> cells(new LMultiColumnListBox::DataArray());
      cells->AddItem(RCPtr<LTaggableObject>(new SkinRowItem(skin->GetName().name, skin)));
      // The cast only lets the const text object be stored in the cell array.
      cells->AddItem(RCPtr<LTaggableObject>(const_cast<LTaggableObject *>(
          LStringableString::CreateTaggable(SuffixColumnText(skin->GetName())).Get())));
      const int32_t row = mList->InsertItem(static_cast<uint32_t>(mList->GetItemCount()), cells);
      if (row >= 0) mList->SetItemAlternate(row, i == current);
    }
    // The current index may be -1 or beyond this descriptor's skins. The row is found through the
    // skin's pointer because rows and indices can differ.
    if (current >= 0 && current < skins.GetCount()) {
      const int32_t row = FindRow(skins.GetConstPtrAt(static_cast<uint32_t>(current))->Get());
      if (row >= 0) mList->SetSelection(row, -1, true);
    }
  }
  // The selection made above is not passed on to the owner, since mUpdating is still set; a caller
  // that wants the skin shown elsewhere has to do that itself.
  UpdateButtons();
  mUpdating = wasUpdating;
  return S_OK;
}

// Matches by object, not by name, so a renamed skin is still found. A row whose first cell holds
// something else is passed over.
int32_t LAppSkinsPanel::FindRow(const LAppSkin *skin) const {
  if (mList.IsNull() || skin == nullptr) return -1;
  for (int32_t row = 0; row < mList->GetItemCount(); ++row) {
    const auto *item = dynamic_cast<const SkinRowItem *>(mList->GetItemData(0, row).Get());
    if (item != nullptr && item->second.Get() == skin) return row;
  }
  return -1;
}

RCPtr<LAppSkin> LAppSkinsPanel::GetSelectedSkin() const {
  if (mList.IsNull()) return nullptr;
  const int32_t row = mList->GetSelectedIndex();
  if (row < 0) return nullptr;
  const auto *item = dynamic_cast<const SkinRowItem *>(mList->GetItemData(0, row).Get());
  return item == nullptr ? nullptr : item->second;
}

// Gives the position in the descriptor, not the row. A row whose skin has already left the
// descriptor gives -1, as happens in RemoveSkinAt between the two removals.
int32_t LAppSkinsPanel::GetSelectedIndex() const {
  const RCPtr<LAppSkin> skin = GetSelectedSkin();
  if (skin.IsNull() || mDescriptor.IsNull()) return -1;
  const LApplicationDescriptor::AppSkins &skins = mDescriptor->GetAppSkins();
  for (int32_t i = 0; i < skins.GetCount(); ++i) {
    if (skins.GetConstPtrAt(static_cast<uint32_t>(i))->Get() == skin.Get()) return i;
  }
  return -1;
}

const AppSkinName &LAppSkinsPanel::GetSelectedSkinName() const {
  // The static empty name lets the returned reference outlive the call when nothing is selected.
  static const AppSkinName none;
  const RCPtr<LAppSkin> skin = GetSelectedSkin();
  return skin.IsNull() ? none : skin->GetName();
}

void LAppSkinsPanel::UpdateButtons() {
  const int32_t index = GetSelectedIndex();
  const RCPtr<LAppSkin> skin = GetSelectedSkin();
  const bool selected = index >= 0;
  // The skin may be dereferenced because an index of 0 or more is only found for a non-null skin.
  // With the current skin selected, Add and Load are enabled; with the editors' skin, Add alone.
  const bool editors = selected && IsEditorsSkinName(skin->GetName().name);
  const bool current = selected && index == CurrentSkinIndex();
  // A new skin copies the selected one.
  EnableEditorControl(mAddButton, selected);
  EnableEditorControl(mEditButton, selected && !current && !editors);
  EnableEditorControl(mRemoveButton, selected && !current && !editors);
  EnableEditorControl(mLoadButton, selected && !editors);
}

// The payload is the added or renamed skin, or null after loading and removing. The self reference
// keeps the panel alive while the receivers run.
void LAppSkinsPanel::SendChange(const RCPtr<LAppSkin> &skin) {
  const RCPtr<LControl> self(this);
  Distribute(LNotification::Create(kNidValueChange, ConstRCPtr<LRefCountedObject>(skin.Get())));
}

NHRESULT LAppSkinsPanel::OnSelectionChange(const NotificationDistributorRCPtr &,
                                           const ConstNotificationRCPtr &notification) {
  const RCPtr<LControl> self(this);
  // Rows selected by the panel itself are not choices of the user, and a selection that resolves
  // to no skin has nothing to show. The buttons are updated in both cases.
  if (!mUpdating && GetSelectedIndex() >= 0) {
    // The owner shows the new skin before the buttons follow.
    Distribute(LNotification::Create(kNidSelectionChange, notification->GetPayload()));
  }
  UpdateButtons();
  return 1;
}

NHRESULT LAppSkinsPanel::OnButtonClick(const NotificationDistributorRCPtr &sender,
                                       const ConstNotificationRCPtr &) {
  // Adding, renaming and removing run a modal loop in which the panel's owner may let go of it;
  // this reference keeps it valid until the command returns.
  const RCPtr<LControl> self(this);
  if (IsEditorSender(sender, mAddButton)) AddOrRenameSkin(false);
  if (IsEditorSender(sender, mEditButton)) AddOrRenameSkin(true);
  if (IsEditorSender(sender, mRemoveButton)) RemoveSelectedSkin();
  if (IsEditorSender(sender, mLoadButton)) LoadSelectedSkin();
  return 1;
}

// ==== Loading and removing ====

void LAppSkinsPanel::LoadSelectedSkin() {
  const int32_t index = GetSelectedIndex();
  IDescriptorEditorServices *services = GetDescriptorEditorServices();
  if (index < 0 || services == nullptr || mList.IsNull()) return;
  const RCPtr<LAppSkin> skin = GetSelectedSkin();
  if (IsEditorsSkinName(skin->GetName().name)) return;
  // The index is a position in the edited descriptor. The marks are redrawn afterwards from the
  // selected row, so that exactly the loaded skin's row carries one.
  services->SetSkin(index);
  const int32_t selectedRow = mList->GetSelectedIndex();
  for (int32_t row = 0; row < mList->GetItemCount(); ++row) mList->SetItemAlternate(row, row == selectedRow);
  UpdateButtons();
  SendChange(nullptr);
}

void LAppSkinsPanel::RemoveSelectedSkin() {
  const RCPtr<LControl> self(this);
  const int32_t index = GetSelectedIndex();
  IApplicationServices *services = GetApplicationServices();
  if (index < 0 || services == nullptr) return;
  const RCPtr<LAppSkin> skin = GetSelectedSkin();
  // The buttons say so already; a click that raced a change of the current skin is refused too.
  if (IsEditorsSkinName(skin->GetName().name) || index == CurrentSkinIndex()) return;
  const String question =
      String::Format(L"Are you sure you want to remove Skin: %s", skin->GetName().ToString().GetData());
  if (services->ShowMessageBox(question, String(L"Remove Skin"), MB_YESNO) != IDYES) return;
  // The question's loop runs the other windows: the skin is looked for again.
  const int32_t now = IndexOfSkin(skin.Get());
  // A negative index means that the skin was removed or that the panel now shows a descriptor
  // without it. A skin that became the current one meanwhile is refused as well.
  if (now < 0 || now == CurrentSkinIndex()) {
    ReportChangedMeanwhile(String::Format(L"The skin \"%s\" changed while the question was open.",
                                          skin->GetName().ToString().GetData()),
                           L"Remove Skin");
    return;
  }
  RemoveSkinAt(now);
}

// Finding a skin by its object makes an index usable again after a modal loop: a skin at 3 is
// found at 2 once the one at 1 is gone, and another skin of the same name is not mistaken for it.
int32_t LAppSkinsPanel::IndexOfSkin(const LAppSkin *skin) const {
  if (mDescriptor.IsNull() || skin == nullptr) return -1;
  const LApplicationDescriptor::AppSkins &skins = mDescriptor->GetAppSkins();
  for (int32_t i = 0; i < skins.GetCount(); ++i) {
    if (skins.GetConstPtrAt(static_cast<uint32_t>(i))->Get() == skin) return i;
  }
  return -1;
}

// Corrects the number only, in the factory and in the settings file: the current skin is the same
// object at a new position, so SetSkin is not called. Each of the two is skipped when its service
// is absent.
void LAppSkinsPanel::MoveCurrentSkinIndex(int32_t index) const {
  IControlBaseServices *controlServices = GetControlBaseServices();
  if (controlServices != nullptr) {
    if (const RCPtr<LControlFactory> factory = controlServices->GetControlFactory(); !factory.IsNull()) {
      factory->SetCurrentSkinIndex(index);
    }
  }
  IApplicationServices *services = GetApplicationServices();
  if (services == nullptr) return;
  IniFileInfo *settings = services->GetSettingsFile(1);
  if (settings != nullptr && services->GetIniFileManager() != nullptr) {
    services->GetIniFileManager()->SetInt(settings, L"CurrentSkinIndex", index);
  }
}

ZRRESULT LAppSkinsPanel::RemoveSkinAt(int32_t index) {
  if (mDescriptor.IsNull()) return E_FAIL;
  LApplicationDescriptor::AppSkins &skins = mDescriptor->GetAppSkins();
  // The last remaining skin can't be removed. The current skin is not tested for here;
  // RemoveSelectedSkin rules it out before calling.
  if (index < 0 || index >= skins.GetCount() || skins.GetCount() <= 1) return E_FAIL;
  const RCPtr<LControl> self(this);
  const int32_t current = CurrentSkinIndex();
  // A counted copy, not a reference into the array: the slot is gone after the removal, but the
  // pointer is still needed to find the row.
  const RCPtr<LAppSkin> removed = *skins.GetConstPtrAt(static_cast<uint32_t>(index));
  RCPtr<LAppSkin> taken;
  skins.RemoveItem(static_cast<uint32_t>(index), taken);
  // Skins behind the removed one move down by one: with current 3, removing 1 makes it 2, while
  // removing 4 leaves it at 3.
  if (index < current) MoveCurrentSkinIndex(current - 1);
  if (!mList.IsNull()) {
    const int32_t row = FindRow(removed.Get());
    if (row >= 0) mList->RemoveItem(row);
    // The owner is told of the new selection and shows that skin before it hears of the change.
    if (mList->GetItemCount() > 0) mList->SetSelection(row > 0 ? row - 1 : 0, -1, true);
  }
  UpdateButtons();
  SendChange(nullptr);
  return S_OK;
}

// ==== Adding and renaming ====

LAppSkinsPanel::String LAppSkinsPanel::RefuseSkinName(const AppSkinName &name, int32_t except) const {
  // An empty result means that the name may be used. The descriptor must not be null.
  if (name.name.Compare(String(kFrameworkSkinningSkinName), false) == 0) {
    return String::Format(L"The name \"%s\" belongs to the editors' own skin.", name.name.GetData());
  }
  const LApplicationDescriptor::AppSkins &skins = mDescriptor->GetAppSkins();
  for (int32_t i = 0; i < skins.GetCount(); ++i) {
    const RCPtr<LAppSkin> &skin = *skins.GetConstPtrAt(static_cast<uint32_t>(i));
    // The skin being renamed may keep its own name; an exception of -1 equals no index, so a new
    // skin is compared with every one.
    if (i == except || skin.IsNull() || !skin->GetName().Matches(name)) continue;
    return String::Format(L"The skin \"%s\" exists already.", skin->GetName().ToString().GetData());
  }
  return String();
}

// Renames the selected skin or adds a copy of it under a new name. Conditions checked before the
// dialog are checked again after it, because its loop may change the descriptor or the current
// skin.
void LAppSkinsPanel::AddOrRenameSkin(bool rename) {
  const RCPtr<LControl> self(this);
  const int32_t index = GetSelectedIndex();
  if (index < 0 || mDescriptor.IsNull()) return;
  const RCPtr<LAppSkin> selected = GetSelectedSkin();
  if (rename && (IsEditorsSkinName(selected->GetName().name) || index == CurrentSkinIndex())) return;
  const RCPtr<LAddEditAppSkinDlg> dialog = OpenEditorDialog<LAddEditAppSkinDlg>(L"dialogAddEditSkin");
  if (dialog.IsNull()) return;
  Array<AppSkinName> names;
  const LApplicationDescriptor::AppSkins &skins = mDescriptor->GetAppSkins();
  for (int32_t i = 0; i < skins.GetCount(); ++i) {
    const RCPtr<LAppSkin> &skin = *skins.GetConstPtrAt(static_cast<uint32_t>(i));
    // A null skin still contributes an empty name, so that positions in this array equal skin
    // indices, on which the index passed below depends.
    names.AddItem(skin.IsNull() ? AppSkinName() : skin->GetName());
  }
  dialog->SetAppSkins(names, rename ? index : -1);
  if (dialog->RunModal() != IDOK) return;
  AppSkinName name;
  if (Failed(dialog->GetAppSkin(name))) return;
  // The dialog's loop runs the other windows: the skin it was about is looked for again.
  const int32_t now = IndexOfSkin(selected.Get());
  if (now < 0 || (rename && now == CurrentSkinIndex())) {
    ReportChangedMeanwhile(String::Format(L"The skin \"%s\" changed while the dialog was open.",
                                          selected->GetName().ToString().GetData()),
                           rename ? L"Rename Skin" : L"Add Skin");
    return;
  }
  // The descriptor is not null here, since IndexOfSkin found the skin in it. The index is the
  // fresh one, as the earlier one may now belong to another skin.
  const String refusal = RefuseSkinName(name, rename ? now : -1);
  if (!refusal.IsEmpty()) {
    if (IApplicationServices *services = GetApplicationServices()) {
      services->ShowMessageBox(refusal + String(L" Nothing was changed."),
                               String(rename ? L"Rename Skin" : L"Add Skin"), MB_OK | MB_ICONERROR);
    }
    return;
  }
  RCPtr<LAppSkin> changed;
  if (rename) {
    // Renaming works on the same object, so whoever holds the skin sees the new name and FindRow
    // finds it after the rebuild.
    changed = selected;
    changed->SetName(name);
  } else {
    changed = LAppSkin::CreateCopy(ConstRCPtr<LAppSkin>(selected.Get()));
    if (changed.IsNull()) return;
    changed->SetName(name);
    LApplicationDescriptor::AppSkins &list = mDescriptor->GetAppSkins();
    const int32_t editors = EditorsSkinIndex(*mDescriptor);
    // A new skin goes directly before the editors' skin, or to the end without one: with the
    // editors' skin at 2, the new one takes 2 and the editors' moves to 3.
    const int32_t place = editors >= 0 ? editors : list.GetCount();
    list.InsertItem(static_cast<uint32_t>(place), changed);
    const int32_t current = CurrentSkinIndex();
    // The stored index still counts positions from before the insertion: with place 2, a current
    // index of 2 becomes 3 and 1 stays.
    if (current >= place) MoveCurrentSkinIndex(current + 1);
  }
  SetApplicationDescriptor(mDescriptor);
  // The rows are made again with the current skin selected; the skin the owner shows (the
  // renamed one, or the new one's template) stays the selected one, so that the owner's panels
  // and the selection agree.
  if (!mList.IsNull()) {
    const bool wasUpdating = mUpdating;
    // The owner already shows this skin, so selecting it again must not send a selection notice.
    mUpdating = true;
    const int32_t row = FindRow(selected.Get());
    if (row >= 0) mList->SetSelection(row, -1, true);
    mUpdating = wasUpdating;
    UpdateButtons();
  }
  SendChange(changed);
}

}  // namespace ZR
