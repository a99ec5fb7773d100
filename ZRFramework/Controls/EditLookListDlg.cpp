/*
 * Edits a look list through a table whose rows are the working copy: there is no separate list
 * between edits. FillLookRows turns a list into rows and GetLookList turns the rows back into a
 * new list. Insert, remove and copy go through EditRows, which reads the rows, changes the
 * resulting list and fills the table again. Buttons and context menu commands end in the same
 * three edits, and the selected row says what they act on. Each row's label carries the entry it
 * was made from, which is how overrides survive the round trip through text.
 */
#include "ZRFramework/Controls/EditLookListDlg.h"

#include "ZRFramework/ControlBase/ControlNotificationNames.h"
#include "ZRFramework/Controls/Button.h"
#include "ZRFramework/Controls/DescriptorEditorSupport.h"
#include "ZRFramework/Controls/MultiColumnListBox.h"
#include "ZRFramework/ObjectBase/Holder.h"
#include "ZRFramework/ObjectBase/Pair.h"
#include "ZRFramework/ObjectBase/TaggableStringArray.h"
#include "ZRFramework/ObjectBase/WrapperStringable.h"

namespace ZR {

namespace {

using String = StringT<wchar_t, char>;
using DataArray = LMultiColumnListBox::DataArray;
// The label of a row, which also keeps the entry the row came from (null for none).
using LookRowLabel = LPair<String, ConstRCPtr<LLookDescriptor>, &StringToString, LTaggableObject>;

constexpr const wchar_t *kEditLookListClass = L"LEditLookListDlg";
constexpr int32_t kLabelColumn = 0;
constexpr int32_t kLookColumn = 1;

// The edited control names its own look indexes; without a control the label is made from the
// number, so index 3 gives "Look Index 03:".
String RowLabel(const RCPtr<LControl> &control, int32_t index) {
  if (!control.IsNull()) return control->GetLookName(static_cast<uint32_t>(index));
  return String::Format(L"Look Index %02u:", static_cast<unsigned>(index));
}

// An entry without a base look is shown like a missing entry, since a row can only name a base
// look.
String EntryLookName(const ConstRCPtr<LLookDescriptor> &entry) {
  if (entry.IsNull() || entry->GetBase().IsNull()) return String(kNoLookDefined);
  return entry->GetBase()->GetName();
}

// Reads back the entry that FillLookRows stored in the label cell. Null means that the row came
// from an empty entry or that its label is of another type, and GetLookList then goes by the name
// alone.
ConstRCPtr<LLookDescriptor> KeptEntry(const LMultiColumnListBox &rows, int32_t row) {
  const auto *label = dynamic_cast<const LookRowLabel *>(rows.GetItemData(kLabelColumn, row).Get());
  return label == nullptr ? ConstRCPtr<LLookDescriptor>() : label->second;
}

const LMenuActivationParam *ActivationOf(const ConstNotificationRCPtr &notification) {
  return dynamic_cast<const LMenuActivationParam *>(notification->GetPayload().Get());
}

}  // namespace

LEditLookListDlg::LEditLookListDlg(const RCPtr<LControl> &parent, const String &name)
    : LDialog(parent, name) {}

LEditLookListDlg::~LEditLookListDlg() = default;

void LEditLookListDlg::ReceiveNotification(const NotificationDistributorRCPtr &sender,
                                           const ConstNotificationRCPtr &notification) {
  if (IsCreated() && DispatchAtLevel(mHandlerTable, sender, notification)) return;
  LDialog::ReceiveNotification(sender, notification);
}

ZRRESULT LEditLookListDlg::UnregisterNotification(const NotificationDistributorRCPtr &distributor,
                                                  NotificationID id) {
  if (!mHandlerTable.IsNull()) mHandlerTable->RemoveHandler(distributor, id);
  return LDialog::UnregisterNotification(distributor, id);
}

ZRRESULT LEditLookListDlg::Initialize() {
  const ZRRESULT result = LDialog::Initialize();
  // A failure of the base dialog ends the setup here, before the table is created and the children
  // are looked up.
  if (result < 0) return result;
  mHandlerTable = new LNotificationHandler<LEditLookListDlg>(this);
  mAddButton = FindEditorChild<LButton>(*this, L"buttonAddLook", kEditLookListClass);
  mRemoveButton = FindEditorChild<LButton>(*this, L"buttonRemoveLook", kEditLookListClass);
  mRows = FindEditorChild<LMultiColumnListBox>(*this, L"multiColumnListBoxLooksLookNames",
                                               kEditLookListClass);
  for (const RCPtr<LButton> &button : {mAddButton, mRemoveButton}) {
    if (button.IsNull()) continue;
    mHandlerTable->AddHandler(&LEditLookListDlg::OnButtonClick,
                              NotificationDistributorRCPtr(button.Get()), kNidLeftClick);
  }
  if (!mRows.IsNull()) {
    mHandlerTable->AddHandler(&LEditLookListDlg::OnRowRightClick,
                              NotificationDistributorRCPtr(mRows.Get()), kNidItemRightClick);
  }
  // The context menu hands its commands to the dialog directly.
  for (const wchar_t *command :
       {kNidInsertLookReq, kNidRemoveLookReq, kNidCopyToLookReq, kNidCopyFromLookReq}) {
    // Registered by command name instead of by sender, because the menu that sends them is built
    // anew for each right click and does not exist yet.
    mHandlerTable->RegisterHandlerOnReceiver(&LEditLookListDlg::OnMenuCommand, command);
  }
  return result;
}

// Drops the children, the edited control and the handler table before the base releases its own
// references. Later calls find no table of rows: GetSelectedRow gives -1 and InsertLook and
// RemoveLook return E_FAIL.
ZRRESULT LEditLookListDlg::ReleaseInternalReferences() {
  mAddButton.Reset();
  mRemoveButton.Reset();
  mRows.Reset();
  mControl.Reset();
  mHandlerTable.Reset();
  return LDialog::ReleaseInternalReferences();
}

StringArrayT<wchar_t, char> LEditLookListDlg::GetLookChoiceNames() {
  StringArrayT<wchar_t, char> registered;
  LLookDescriptorBase::GetAll(registered, false);
  StringArrayT<wchar_t, char> names;
  // The "none" text has to stay at position 0: FillLookRows removes that position for row 0 and
  // takes position 1 as the first named look.
  names.AddItem(String(kNoLookDefined));
  for (int32_t i = 0; i < registered.GetCount(); ++i) {
    names.AddItem(*registered.GetConstPtrAt(static_cast<uint32_t>(i)));
  }
  return names;
}

ZRRESULT LEditLookListDlg::FillLookRows(const RCPtr<LookList> &looks, const RCPtr<LControl> &control) {
  // Kept even when there is no table, because EditRows passes it back here to label the rows after
  // each edit.
  mControl = control;
  if (mRows.IsNull()) return S_OK;
  const RCPtr<LControl> self(this);
  mRows->RemoveAllItems();
  const StringArrayT<wchar_t, char> choices = GetLookChoiceNames();
  const int32_t count = looks.IsNull() ? 0 : looks->GetCount();
  mRows->SetItemCount(count);
  for (int32_t index = count - 1; index >= 0; --index) {
    const ConstRCPtr<LLookDescriptor> entry(looks->GetItemOrNull(static_cast<uint32_t>(index)).Get());
    // Each row needs its own array, as the array holds both the choices and the row's current
    // text, and row 0 has one choice fewer.
    const RCPtr<DataArray> rowChoices = MakeTaggableStringArray(choices);
    String shown = EntryLookName(entry);
    if (index == 0) {
      // Index 0 always has a look: no "none" among its choices, and the first named look in
      // place of none. Without any named look it stays as it is.
      RCPtr<LTaggableObject> removed;
      if (rowChoices->GetCount() > 0) rowChoices->RemoveItem(0, removed);
      // Reads from the shared choices, which still start with "none", so position 1 is the first
      // named look. An empty entry at index 0 therefore comes back from GetLookList as an entry on
      // that look.
      if (shown == String(kNoLookDefined) && choices.GetCount() > 1) shown = *choices.GetConstPtrAt(1);
    }
    // The text of the look cell is the name that GetLookList later compares with the kept entry.
    rowChoices->SetText(shown);
    const RCPtr<DataArray> cells(new DataArray());
    // The entry travels with the label, so it stays available even after the user picks another
    // look in the second column.
    cells->AddItem(RCPtr<LTaggableObject>(new LookRowLabel(RowLabel(control, index), entry)));
    cells->AddItem(RCPtr<LTaggableObject>(rowChoices.Get()));
    mRows->SetItemData(index, cells);
  }
  if (count > 0) mRows->SetSelection(0, -1, true);
  // With a single row left the button is disabled, so it cannot empty the list.
  if (!mRemoveButton.IsNull()) mRemoveButton->SetEnabled(count > 1);
  return S_OK;
}

ZRRESULT LEditLookListDlg::GetLookList(RCPtr<LookList> &looks) const {
  // A new list: the one given may be a skin's, which an edit changes only through its setter.
  looks = new LookList();
  const int32_t rows = mRows.IsNull() ? 0 : mRows->GetItemCount();
  for (int32_t row = 0; row < rows; ++row) {
    const String name = mRows->GetItemText(kLookColumn, row);
    const ConstRCPtr<LLookDescriptor> kept = KeptEntry(*mRows, row);
    RCPtr<LLookDescriptor> entry;
    // The row still names the base look of its kept entry, so a new descriptor is made on that
    // base and the overrides are copied. Picking a different look fails this test and drops the
    // overrides; picking the first one again restores them, because the label still holds the
    // entry.
    if (!kept.IsNull() && !kept->GetBase().IsNull() && kept->GetBase()->GetName() == name) {
      entry = new LLookDescriptor(kept->GetBase());
      entry->CopyOverridesFrom(kept.Get());
    } else if (const RCPtr<LLookDescriptorBase> look = LLookDescriptorBase::FindByName(name, true);
               !look.IsNull()) {
      entry = new LLookDescriptor(ConstRCPtr<LLookDescriptorBase>(look.Get()));
    }
    // Added even when null, so that list positions match row numbers. Skipping an empty row would
    // move every later look down by one index.
    looks->AddItem(entry);
  }
  return S_OK;
}

int32_t LEditLookListDlg::GetSelectedRow() const {
  return mRows.IsNull() ? -1 : mRows->GetSelectedIndex();
}

// The change works on a list freshly built from the rows, so picks made in the table since the
// last fill are included. The callers check their indexes beforehand, as the change uses them
// directly.
template <class Change>
ZRRESULT LEditLookListDlg::EditRows(Change change, int32_t selectAfter) {
  RCPtr<LookList> looks;
  GetLookList(looks);
  change(*looks);
  const ZRRESULT result = FillLookRows(looks, mControl);
  // FillLookRows has already selected row 0. That selection stands when the wanted row no longer
  // exists: removing row 2 of three leaves two rows, and 2 is not below 2.
  if (!mRows.IsNull() && selectAfter >= 0 && selectAfter < mRows->GetItemCount()) {
    mRows->SetSelection(selectAfter, -1, true);
  }
  return result;
}

ZRRESULT LEditLookListDlg::InsertLook() {
  const int32_t selected = GetSelectedRow();
  if (selected < 0) return E_FAIL;
  return EditRows(
      [selected](LookList &looks) {
        const RCPtr<LLookDescriptor> entry = looks.GetItemOrNull(static_cast<uint32_t>(selected));
        // Puts the same entry in a second time. Rows A, B, C with B selected become A, B, B, C,
        // with row 1 still selected. The two rows share one kept entry, but GetLookList makes a
        // separate descriptor for each, so the resulting list does not share them.
        looks.InsertItem(static_cast<uint32_t>(selected), entry);
      },
      selected);
}

ZRRESULT LEditLookListDlg::RemoveLook() {
  const int32_t selected = GetSelectedRow();
  if (selected < 0) return E_FAIL;
  return EditRows(
      [selected](LookList &looks) {
        RCPtr<LLookDescriptor> removed;
        looks.RemoveItem(static_cast<uint32_t>(selected), removed);
      },
      selected);
}

ZRRESULT LEditLookListDlg::CopyLook(int32_t from, int32_t to) {
  const int32_t rows = mRows.IsNull() ? 0 : mRows->GetItemCount();
  // Also catches the -1 that stands for no selection or a command without an item, so
  // OnMenuCommand can pass its values on unchecked.
  if (from < 0 || from >= rows || to < 0 || to >= rows) return E_INVALIDARG;
  return EditRows(
      [from, to](LookList &looks) {
        *looks.GetPtrAt(static_cast<uint32_t>(to)) = looks.GetItemOrNull(static_cast<uint32_t>(from));
      },
      GetSelectedRow());
}

ZRRESULT LEditLookListDlg::BuildLookMenu(RCPtr<LMenuDescriptor> &menu) const {
  menu = new LMenuDescriptor();
  const int32_t selected = GetSelectedRow();
  // A selected row also proves that the table exists, which the code below relies on.
  if (selected < 0) return S_OK;
  menu->InsertItem(0, L"Insert After", kNidInsertLookReq, true, false);
  menu->InsertItem(1, L"Remove Selected", kNidRemoveLookReq, true, false);
  const int32_t rows = mRows->GetItemCount();
  if (rows == 0) return S_OK;
  menu->InsertSeparator(2);
  const struct {
    const wchar_t *text;
    const wchar_t *command;
  } submenus[] = {{L"Copy Look To (Replaces Look)", kNidCopyToLookReq},
                  {L"Copy Look From (Replaces Look)", kNidCopyFromLookReq}};
  for (const auto &submenu : submenus) {
    // The submenus are appended after the two commands and the separator, so they land at
    // positions 3 and 4.
    const int32_t index = menu->InsertItem(menu->GetItemCount(), submenu.text, String(), true, false);
    const RCPtr<LMenuItemDescriptor> item = menu->GetItem(index);
    if (item.IsNull()) continue;
    for (int32_t row = 0; row < rows; ++row) {
      // Items are inserted in row order because OnMenuCommand uses the index of the activated item
      // as a row number. The selected row is disabled, as copying a look onto itself would change
      // nothing.
      item->InsertItem(row, mRows->GetItemText(kLabelColumn, row), submenu.command, row != selected,
                       false);
    }
  }
  return S_OK;
}

NHRESULT LEditLookListDlg::OnButtonClick(const NotificationDistributorRCPtr &sender,
                                         const ConstNotificationRCPtr &) {
  if (!mAddButton.IsNull() && sender.Get() == mAddButton.Get()) {
    InsertLook();
  } else if (!mRemoveButton.IsNull() && sender.Get() == mRemoveButton.Get()) {
    RemoveLook();
  }
  return 1;
}

NHRESULT LEditLookListDlg::OnRowRightClick(const NotificationDistributorRCPtr &,
                                           const ConstNotificationRCPtr &notification) {
  // The menu concerns the row the user clicked.
  const auto *cell = dynamic_cast<const LMultiColumnListBox::IndexPair *>(notification->GetPayload().Get());
  // The second number of the pair is the row. A click that gives no valid row leaves the selection
  // alone, and the menu is then built for the row selected before.
  if (cell != nullptr && !mRows.IsNull() && cell->second >= 0 && cell->second < mRows->GetItemCount()) {
    mRows->SetSelection(cell->second, -1, true);
  }
  RCPtr<LMenuDescriptor> menu;
  BuildLookMenu(menu);
  CreateContextMenu(menu);
  return 1;
}

NHRESULT LEditLookListDlg::OnMenuCommand(const NotificationDistributorRCPtr &,
                                         const ConstNotificationRCPtr &notification) {
  const String &command = notification->GetName();
  const LMenuActivationParam *activation = ActivationOf(notification);
  // Only the copy commands use the item index; insert and remove work on the selected row.
  const int32_t item = activation == nullptr ? -1 : activation->GetIndex();
  if (command == String(kNidInsertLookReq)) {
    InsertLook();
  } else if (command == String(kNidRemoveLookReq)) {
    RemoveLook();
  } else if (command == String(kNidCopyToLookReq)) {
    // The selected row is the source here and the target in the "from" command below; the chosen
    // item is the other end.
    CopyLook(GetSelectedRow(), item);
  } else if (command == String(kNidCopyFromLookReq)) {
    CopyLook(item, GetSelectedRow());
  }
  return 1;
}

}  // namespace ZR
