/*
 * Shows and edits one of three lists belonging to a control or application: child controls,
 * string-table entries or create parameters. Initialize picks the page by the Add button it finds,
 * so it has to run before a host hands over an object through SetChildren, SetStringTable,
 * SetAppSkinStringTable or SetCreateParams. Those setters keep the object in a member and fill the
 * list; edits go straight into that object, and SendChange tells the host. Dialogs and change
 * notices may make the host replace the object, so the methods hold a reference to the panel and
 * read the member again afterwards.
 */
#include "ZRFramework/Controls/ControlEditStringPropertyPanel.h"

#include <algorithm>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "ZRFramework/ControlBase/ControlNotificationNames.h"
#include "ZRFramework/ControlBase/MenuDescriptor.h"
#include "ZRFramework/ControlBase/SkinComponentSource.h"
#include "ZRFramework/ControlBase/SkinUtils.h"
#include "ZRFramework/Controls/AddEditControlDlg.h"
#include "ZRFramework/Controls/AddEditCreateParamEntryDlg.h"
#include "ZRFramework/Controls/AddEditStringTableEntryDlg.h"
#include "ZRFramework/Controls/Button.h"
#include "ZRFramework/Controls/CheckedComboBox.h"
#include "ZRFramework/Controls/DescriptorEditorSupport.h"
#include "ZRFramework/Controls/MultiColumnListBox.h"
#include "ZRFramework/Controls/NumericUpDown.h"
#include "ZRFramework/Controls/TextBox.h"
#include "ZRFramework/ObjectBase/Exceptions.h"
#include "ZRFramework/System/ApplicationServices.h"
#include "ZRFramework/Utilities/Storage/NumberText.h"

namespace ZR {

namespace {

using String = StringT<wchar_t, char>;
using DataArray = LMultiColumnListBox::DataArray;
// A create parameter's value cell: its value text and type name, shown by the value.
using ParamValueItem = LPair<String, String, &StringToString, LTaggableObject>;

constexpr const wchar_t *kPropertyPanelClass = L"LControlEditStringPropertyPanel";
// The fallback language: used when there is no application, when no language is ticked and when
// none is selected. It is also set as the second language of the table shown.
constexpr uint32_t kEnglish = kStringTableEnglish;

// The order cells of the children page.
constexpr int32_t kZOrderColumn = 2;
constexpr int32_t kLayoutOrderColumn = 3;
constexpr int32_t kTabStopColumn = 4;

// The first four fields are names of child controls that Initialize looks up. The headers are
// defaults for when the string table has no text for them, and the question is a format string
// with a single %s, which ConfirmRemoval fills with the row's name or id.
struct PageNames {
  const wchar_t *add;
  const wchar_t *edit;
  const wchar_t *remove;
  const wchar_t *list;
  const wchar_t *leftHeader;
  const wchar_t *rightHeader;
  const wchar_t *question;
  const wchar_t *questionTitle;
};

// The tables are static, so the returned reference stays valid after the call. The children's
// names are the default case: a new page value would get them until it has a case of its own.
const PageNames &NamesOf(LControlEditStringPropertyPanel::Page page) {
  static const PageNames children = {
      L"buttonAddChild", L"buttonEditChild", L"buttonRemoveChild", L"childViewMultiColumnListBox",
      L"CHILD CLASS", L"CHILD NAME", L"Are you sure you want to remove Control: %s", L"Remove Control"};
  static const PageNames strings = {
      L"buttonAddStringTableEntry", L"buttonEditStringTableEntry", L"buttonRemoveStringTableEntry",
      L"listBox2ColumnSortableStringTable", L"STRING ID", L"VALUE",
      L"Are you sure you want to remove String ID: %s", L"Remove String Table Entry"};
  static const PageNames params = {
      L"buttonAddCreateParam", L"buttonEditCreateParam", L"buttonRemoveCreateParam",
      L"listBox2ColumnSortableCreateParams", L"CREATE PARAM ID", L"VALUE",
      L"Are you sure you want to remove Create Param ID: %s", L"Remove Create Param Entry"};
  switch (page) {
    case LControlEditStringPropertyPanel::Page::kStringTable: return strings;
    case LControlEditStringPropertyPanel::Page::kCreateParams: return params;
    default: return children;
  }
}

// The id is compared whole with the application's languages, so 0x16 and 0x0416 are two separate
// rows although their low ten bits are equal.
struct LanguageRow {
  const wchar_t *name;
  uint32_t id;
};

// The languages the string tables are edited in, in the box's order.
constexpr LanguageRow kLanguages[] = {
    {L"English", 0x09},  {L"French", 0x0C},   {L"Italian", 0x10},
    {L"German", 0x07},   {L"Spanish", 0x0A},  {L"Simplified Chinese", 0x04},
    {L"Traditional Chinese", 0x7C04},        {L"Japanese", 0x11},
    {L"Korean", 0x12},   {L"Portugese", 0x16}, {L"Brazilian Portugese", 0x0416},
    {L"Russian", 0x19},  {L"Turkish", 0x1F},  {L"Polish", 0x15},
    {L"Swedish", 0x1D},
};

ConstRCPtr<LTaggableObject> TextItem(const String &text) { return LStringableString::CreateTaggable(text); }

// Builds one row of the list; the order of the arguments is the order of the columns, the first
// cell going to column 0.
RCPtr<DataArray> Cells(std::initializer_list<ConstRCPtr<LTaggableObject>> cells) {
  const RCPtr<DataArray> array(new DataArray());
  for (const ConstRCPtr<LTaggableObject> &cell : cells) {
    // The array takes pointers to non-const items while the callers pass const ones, hence the
    // cast. The array shares the items with the callers; nothing is copied here.
    array->AddItem(RCPtr<LTaggableObject>(const_cast<LTaggableObject *>(cell.Get())));
  }
  return array;
}

// A look-list entry on the look, or the XML reader's shared entry while it builds one (or for
// no look).
RCPtr<LLookDescriptor> EntryForLook(const RCPtr<LLookDescriptorBase> &look) {
  if (look.IsNull() || !XmlPendingLook().IsNull()) return XmlPendingLook();
  return RCPtr<LLookDescriptor>(new LLookDescriptor(ConstRCPtr<LLookDescriptorBase>(look.Get())));
}

// The skin a new or edited child takes: a copy of the registered skin of the class of that
// name, or, without one, a skin "class:name" of its own with the first named look.
RCPtr<LSkinDescriptor> SkinForChild(const String &className, const String &controlName,
                                    const String &skinName) {
  // An empty skin name, or one with no registered skin for this class, falls through to a skin
  // made here. For class LButton and control name ok that skin is named "LButton:ok".
  if (!skinName.IsEmpty()) {
    if (RCPtr<LSkinDescriptor> copy = SkinUtils::GetSkinDescriptorCopy(className, skinName); !copy.IsNull()) {
      return copy;
    }
  }
  const RCPtr<LSkinDescriptor> skin = LSkinDescriptor::Create(
      className + String(L":") + controlName, className, String(), String(), String());
  StringArrayT<wchar_t, char> looks;
  LLookDescriptorBase::GetAll(looks, false);
  const RCPtr<LookList> lookList(new LookList());
  // With no look registered the entry is asked for with a null look, and EntryForLook then hands
  // back the XML reader's pending entry, which may itself be null.
  lookList->AddItem(EntryForLook(looks.GetCount() > 0
                                     ? LLookDescriptorBase::FindByName(*looks.GetConstPtrAt(0), true)
                                     : RCPtr<LLookDescriptorBase>()));
  skin->SetLookList(lookList);
  return skin;
}

// Sets a flag for a scope.
class CPageFilling {
 public:
  // The old value is kept and put back rather than plain false, so when one filling runs inside
  // another, the end of the inner one does not clear the flag for the rest of the outer one.
  explicit CPageFilling(bool &flag) : mFlag(flag), mWas(flag) { mFlag = true; }
  ~CPageFilling() { mFlag = mWas; }
  CPageFilling(const CPageFilling &) = delete;
  CPageFilling &operator=(const CPageFilling &) = delete;

 private:
  bool &mFlag;
  bool mWas;
};

}  // namespace

RCPtr<LanguageItem> MakeLanguageItem(const String &name, uint32_t languageId) {
  return RCPtr<LanguageItem>(new LanguageItem(name, languageId));
}

LControlEditStringPropertyPanel::LControlEditStringPropertyPanel(const RCPtr<LControl> &parent,
                                                                 const String &name)
    : LPanel(parent, name) {}

LControlEditStringPropertyPanel::~LControlEditStringPropertyPanel() = default;

void LControlEditStringPropertyPanel::ReceiveNotification(const NotificationDistributorRCPtr &sender,
                                                          const ConstNotificationRCPtr &notification) {
  // A notification that the panel's own table handles does not go on to LPanel. Before creation
  // the table is passed over and LPanel gets everything.
  if (IsCreated() && DispatchAtLevel(mHandlerTable, sender, notification)) return;
  LPanel::ReceiveNotification(sender, notification);
}

ZRRESULT LControlEditStringPropertyPanel::UnregisterNotification(
    const NotificationDistributorRCPtr &distributor, NotificationID id) {
  // Handlers may sit in the panel's own table as well as in the base class, so both are told. The
  // table is null before Initialize and after ReleaseInternalReferences, which this check allows
  // for.
  if (!mHandlerTable.IsNull()) mHandlerTable->RemoveHandler(distributor, id);
  return LPanel::UnregisterNotification(distributor, id);
}

// ==== Set-up ====

ZRRESULT LControlEditStringPropertyPanel::Initialize() {
  const ZRRESULT result = LPanel::Initialize();
  if (result < 0) return result;
  // Made before the set-up calls below, since they add their handlers to it.
  mHandlerTable = new LNotificationHandler<LControlEditStringPropertyPanel>(this);
  try {
    // The skin decides the page: create parameters are tested first, then strings, and a panel
    // with neither Add button is a children page. This has to come before NamesOf, because the
    // names of the other controls depend on the page.
    if (!GetChild(L"buttonAddCreateParam").IsNull()) {
      mPage = Page::kCreateParams;
    } else if (!GetChild(L"buttonAddStringTableEntry").IsNull()) {
      mPage = Page::kStringTable;
    } else {
      mPage = Page::kChildren;
    }
    const PageNames &names = NamesOf(mPage);
    mAddButton = FindEditorChild<LButton>(*this, names.add, kPropertyPanelClass);
    mEditButton = FindEditorChild<LButton>(*this, names.edit, kPropertyPanelClass);
    mRemoveButton = FindEditorChild<LButton>(*this, names.remove, kPropertyPanelClass);
    mList = FindEditorChild<LMultiColumnListBox>(*this, names.list, kPropertyPanelClass);
    // The list has to be found before these calls: the children page adds handlers to it and sets
    // up its cells, and the headers are written to it.
    if (mPage == Page::kChildren) SetUpChildrenPage();
    if (mPage == Page::kStringTable) SetUpLanguages();
    SetColumnHeaders();
    for (const RCPtr<LButton> &button : {mAddButton, mEditButton, mRemoveButton}) {
      if (button.IsNull()) continue;
      mHandlerTable->AddHandler(&LControlEditStringPropertyPanel::OnButtonClicked,
                                NotificationDistributorRCPtr(button.Get()), kNidLeftClick);
    }
    if (!mList.IsNull()) {
      const NotificationDistributorRCPtr list(mList.Get());
      mHandlerTable->AddHandler(&LControlEditStringPropertyPanel::OnItemEdited, list, kNidItemEdited);
      mHandlerTable->AddHandler(&LControlEditStringPropertyPanel::OnListSelectionChanged, list,
                                kNidSelectionChange);
    }
    // Nothing to add to or edit before the host shows an object.
    UpdateButtons();
  } catch (const std::runtime_error &error) {
    // A runtime error whose text begins with "Runtime Error" turns into E_FAIL for the caller.
    // Other runtime errors are thrown on unchanged, and exceptions of other types are not caught
    // here at all.
    if (!std::string_view(error.what()).starts_with("Runtime Error")) throw;
    return E_FAIL;
  }
  return S_OK;
}

void LControlEditStringPropertyPanel::SetUpChildrenPage() {
  if (!mList.IsNull()) {
    mHandlerTable->AddHandler(&LControlEditStringPropertyPanel::OnItemRightClick,
                              NotificationDistributorRCPtr(mList.Get()), kNidItemRightClick);
  }
  RCPtrArray<LMenuDescriptor, 1, 0> menus;
  BuildContextMenu(menus);
  // The panel takes a context menu only when BuildContextMenu gives exactly one; with none or
  // several, no menu is set and no command is registered.
  if (menus.GetCount() == 1) {
    const RCPtr<LMenuDescriptor> &menu = *menus.GetConstPtrAt(0);
    SetContextMenu(menu);
    std::vector<RCPtr<LMenuItemDescriptor>> commands;
    for (int32_t i = 0; i < menu->GetItemCount(); ++i) {
      const RCPtr<LMenuItemDescriptor> item = menu->GetItem(i);
      // Flattens the menu by one level: an item with a submenu gives its entries in place of
      // itself, while a plain item is taken as it is.
      if (item->GetItemCount() == 0) {
        commands.push_back(item);
        continue;
      }
      for (int32_t j = 0; j < item->GetItemCount(); ++j) commands.push_back(item->GetItem(j));
    }
    for (const RCPtr<LMenuItemDescriptor> &command : commands) {
      // Separators command nothing.
      if (command->IsSeparator() || command->GetNotificationId().IsEmpty()) continue;
      // Every command goes to the same handler, which tells them apart by the notification's name.
      // One failed registration stops the set-up by raising an error.
      const ZRRESULT registered = mHandlerTable->RegisterHandlerOnReceiver(
          &LControlEditStringPropertyPanel::OnMenuItemActivated, command->GetNotificationId().GetData());
      if (Failed(registered)) {
        ZR_RAISE_FAILED_RESULT(registered, "ZR::LControlEditStringPropertyPanel::Initialize");
      }
    }
  }
  if (mList.IsNull()) return;
  // Item controls that exist already are set up at once; those the list creates later come in
  // through OnItemControlCreated. Both ways end in SetUpOrderCell, so a cell gets the same limits
  // whenever it is made.
  for (const int32_t column : {kZOrderColumn, kLayoutOrderColumn, kTabStopColumn}) {
    const RCPtr<LListBox> cells = mList->GetColumn(column);
    if (cells.IsNull()) continue;
    for (int32_t i = 0; i < cells->GetItemControlCount(); ++i) {
      const RCPtr<LListBoxItem> item = cells->GetItemControl(i);
      if (!item.IsNull()) SetUpOrderCell(column, *item);
    }
    mHandlerTable->AddHandler(&LControlEditStringPropertyPanel::OnItemControlCreated,
                              NotificationDistributorRCPtr(cells.Get()), kNidItemControlCreated);
  }
}

void LControlEditStringPropertyPanel::SetUpOrderCell(int32_t column, LControl &itemControl) {
  auto *item = dynamic_cast<LListBoxItem *>(&itemControl);
  auto *box = item == nullptr ? nullptr : dynamic_cast<LNumericUpDown *>(item->GetEditor().Get());
  // Items without a numeric box as their editor are left as they are.
  if (box == nullptr) return;
  // One step per click: each step is an edit of the child's order, which sorts the children.
  for (const RCPtr<LButton> &button : {box->GetButtonUp(), box->GetButtonDown()}) {
    if (!button.IsNull()) button->SetAutoRepeat(false);
  }
  // The z-order box starts at 0, while layout order and tab stop may go down to -999. The same
  // upper limit of 999 holds for the three columns.
  if (column == kZOrderColumn) {
    box->SetRange(0.0, 999.0, 0);
  } else {
    box->SetRange(-999.0, 999.0, 0);
  }
}

void LControlEditStringPropertyPanel::SetUpLanguages() {
  mLanguageBox = FindEditorChild<LCheckedComboBox>(*this, L"checkedComboBoxLanguage", kPropertyPanelClass);
  if (mLanguageBox.IsNull()) return;
  // The rows are added before the handlers below, so filling the box does not run
  // OnLanguageChanged. Each row carries a LanguageItem, which ShowLanguages, OnLanguageChanged and
  // AddOrEditString cast back to read the language id.
  for (const LanguageRow &language : kLanguages) {
    mLanguageBox->AddItemObject(ConstRCPtr<LTaggableObject>(MakeLanguageItem(language.name, language.id).Get()));
  }
  const NotificationDistributorRCPtr box(mLanguageBox.Get());
  // One handler serves both notices and tells them apart by name: a new selection refills the
  // list, a changed tick updates the application's languages.
  mHandlerTable->AddHandler(&LControlEditStringPropertyPanel::OnLanguageChanged, box, kNidSelectionChange);
  mHandlerTable->AddHandler(&LControlEditStringPropertyPanel::OnLanguageChanged, box, kNidItemCheckChange);
}

void LControlEditStringPropertyPanel::SetColumnHeaders() {
  if (mList.IsNull()) return;
  const PageNames &names = NamesOf(mPage);
  String left;
  String right;
  GetStringTableText(left, L"COLUMN_LEFT_HEADER");
  GetStringTableText(right, L"COLUMN_RIGHT_HEADER");
  // Each header falls back on its own: a skin that gives text for the left column only still gets
  // the built-in right header.
  mList->SetColumnHeaderText(0, left.IsEmpty() ? String(names.leftHeader) : left);
  mList->SetColumnHeaderText(1, right.IsEmpty() ? String(names.rightHeader) : right);
}

// Drops the references to child controls and to the edited objects, then the handler table, before
// the base class does its own release. The null checks in the other methods let them be called
// after this: GetSelectedRow, for one, then gives -1.
ZRRESULT LControlEditStringPropertyPanel::ReleaseInternalReferences() {
  mAddButton.Reset();
  mEditButton.Reset();
  mRemoveButton.Reset();
  mList.Reset();
  mLanguageBox.Reset();
  mDescriptor.Reset();
  mTable.Reset();
  mParams.Reset();
  mApplication.Reset();
  mHandlerTable.Reset();
  return LPanel::ReleaseInternalReferences();
}

// ==== Common ====

int32_t LControlEditStringPropertyPanel::GetSelectedRow() const {
  // A missing list also gives -1, so the callers' test for a negative row covers a panel without a
  // list as well as a list without a selection.
  return mList.IsNull() ? -1 : mList->GetSelectedIndex();
}

LControlEditStringPropertyPanel::String LControlEditStringPropertyPanel::GetCellText(int32_t column,
                                                                                    int32_t row) const {
  return mList.IsNull() ? String() : mList->GetItemText(column, row);
}

// Add needs an object to add to; Edit and Remove need a selected row too. A string page with a
// table but no selected row thus has Add enabled and the other two disabled. Call this after any
// change of the object or the selection.
void LControlEditStringPropertyPanel::UpdateButtons() {
  const bool filled = mPage == Page::kChildren     ? !mDescriptor.IsNull()
                      : mPage == Page::kStringTable ? !mTable.IsNull()
                                                    : !mParams.IsNull();
  const bool selected = filled && GetSelectedRow() >= 0;
  if (!mAddButton.IsNull()) mAddButton->SetEnabled(filled);
  if (!mEditButton.IsNull()) mEditButton->SetEnabled(selected);
  if (!mRemoveButton.IsNull()) mRemoveButton->SetEnabled(selected);
}

void LControlEditStringPropertyPanel::SendChange() {
  // Keeps the panel alive while the receivers run. They may hand the panel another object before
  // Distribute returns, so a caller has to read mDescriptor, mTable or mParams again after this
  // call instead of relying on an earlier copy.
  const RCPtr<LControl> self(this);
  Distribute(LNotification::Create(kNidValueChange));
}

bool LControlEditStringPropertyPanel::ConfirmRemoval(int32_t row) const {
  IApplicationServices *services = GetApplicationServices();
  // Without application services the question cannot be asked, and the answer counts as no, so
  // nothing is removed.
  if (services == nullptr) return false;
  const PageNames &names = NamesOf(mPage);
  // Children are named by column 1, since column 0 holds their class; the other two pages have
  // their id in column 0. A child called ok gives the question "Are you sure you want to remove
  // Control: ok".
  const String shown = GetCellText(mPage == Page::kChildren ? 1 : 0, row);
  const String question = String::Format(names.question, shown.GetData());
  return services->ShowMessageBox(question, String(names.questionTitle), MB_YESNO) == IDYES;
}

// Loads the page again from the object it holds, through the same setter the host uses, so the
// list is rebuilt and the selection restored in one place. With no object held it does nothing.
void LControlEditStringPropertyPanel::Refill() {
  const RCPtr<LControl> self(this);
  if (mPage == Page::kChildren) {
    if (!mDescriptor.IsNull()) SetChildren(mDescriptor);
  } else if (mPage == Page::kStringTable) {
    // An application skin's table is looked up again by skin name, not taken from mTable, so a
    // table that was replaced in the application is picked up.
    if (!mApplication.IsNull()) {
      SetAppSkinStringTable(mApplication, mAppSkinName);
    } else if (!mTable.IsNull()) {
      SetStringTable(mTable);
    }
  } else if (!mParams.IsNull()) {
    SetCreateParams(mParams);
  }
}

void LControlEditStringPropertyPanel::RestoreSelection(const String &key, int32_t keyColumn,
                                                       int32_t previousRow) {
  // The key is looked for first and the old position is the second choice. If row 4 of 5 rows was
  // selected and then removed, its key is not found among the 4 left, and min(4, 3) selects row 3,
  // the new last one. With no selection before, row 0 is taken; an empty list is left without a
  // selection.
  const int32_t rows = mList.IsNull() ? 0 : mList->GetItemCount();
  if (rows == 0) return;
  int32_t row = 0;
  if (previousRow >= 0) {
    row = -1;
    // An empty key skips the search, so it cannot match a row with an empty cell. Where several
    // rows have the key, the first one wins.
    for (int32_t r = 0; r < rows && !key.IsEmpty(); ++r) {
      if (GetCellText(keyColumn, r) == key) {
        row = r;
        break;
      }
    }
    if (row < 0) row = std::min(previousRow, rows - 1);
  }
  mList->SetSelection(row, -1, true);
}

NHRESULT LControlEditStringPropertyPanel::OnListSelectionChanged(const NotificationDistributorRCPtr &,
                                                                 const ConstNotificationRCPtr &) {
  UpdateButtons();
  return 1;
}

NHRESULT LControlEditStringPropertyPanel::OnButtonClicked(const NotificationDistributorRCPtr &sender,
                                                          const ConstNotificationRCPtr &) {
  const RCPtr<LControl> self(this);
  // The null tests matter: without them a null sender would compare equal to a button the skin
  // does not have.
  const bool add = !mAddButton.IsNull() && sender.Get() == mAddButton.Get();
  const bool edit = !mEditButton.IsNull() && sender.Get() == mEditButton.Get();
  const bool remove = !mRemoveButton.IsNull() && sender.Get() == mRemoveButton.Get();
  switch (mPage) {
    case Page::kChildren:
      // Add and Edit share one method; its argument is true for Edit, and false means the click
      // came from Add.
      if (add || edit) AddOrEditChild(edit);
      if (remove) RemoveChild();
      break;
    case Page::kStringTable:
      if (add || edit) AddOrEditString(edit);
      if (remove) RemoveString();
      break;
    case Page::kCreateParams:
      if (add || edit) AddOrEditParam(edit);
      if (remove) RemoveParam();
      break;
  }
  return 1;
}

NHRESULT LControlEditStringPropertyPanel::OnItemEdited(const NotificationDistributorRCPtr &,
                                                       const ConstNotificationRCPtr &notification) {
  // Changes that come from filling the page are not the user's edits: they must not be written
  // back to the descriptor or sent to the host.
  if (mFilling) return 1;
  const RCPtr<LControl> self(this);
  const auto *cell = dynamic_cast<const LMultiColumnListBox::IndexPair *>(notification->GetPayload().Get());
  // The payload gives the column and row of the edited cell. The row is checked against the list
  // before its cells are read. On the other pages nothing is written here, and only the change is
  // sent on.
  if (mPage == Page::kChildren && cell != nullptr && cell->second >= 0 && !mDescriptor.IsNull() &&
      cell->second < mList->GetItemCount()) {
    const int32_t row = cell->second;
    // The three orders are written together, whichever cell was edited, and the child is found by
    // its name in column 1. The argument order differs from the column order: cells 5, 1, 2 in
    // columns 2 to 4 give layout order 1, tab stop 2 and z-order 5.
    mDescriptor->UpdateSubControlOrder(GetCellText(1, row),
                                       ParseDecimalInt32(GetCellText(kLayoutOrderColumn, row)),
                                       ParseDecimalInt32(GetCellText(kTabStopColumn, row)),
                                       ParseDecimalInt32(GetCellText(kZOrderColumn, row)));
  }
  SendChange();
  return 1;
}

NHRESULT LControlEditStringPropertyPanel::OnItemControlCreated(const NotificationDistributorRCPtr &sender,
                                                               const ConstNotificationRCPtr &notification) {
  if (mList.IsNull()) return 1;
  auto *item = dynamic_cast<LControl *>(const_cast<LRefCountedObject *>(notification->GetPayload().Get()));
  if (item == nullptr) return 1;
  // The sender is the list box of one column, and comparing it with the three order columns tells
  // which range the new cell needs.
  for (const int32_t column : {kZOrderColumn, kLayoutOrderColumn, kTabStopColumn}) {
    const RCPtr<LListBox> cells = mList->GetColumn(column);
    if (!cells.IsNull() && sender.Get() == cells.Get()) SetUpOrderCell(column, *item);
  }
  return 1;
}

// ==== Children page ====

ZRRESULT LControlEditStringPropertyPanel::SetChildren(const RCPtr<LControlDescriptor> &descriptor) {
  if (descriptor.IsNull()) return E_INVALIDARG;
  if (mPage != Page::kChildren) return E_FAIL;
  const RCPtr<LControl> self(this);
  const CPageFilling filling(mFilling);
  // The page refers to one kind of object at a time, so taking a descriptor lets go of the table,
  // the parameters and the application.
  mDescriptor = descriptor;
  mTable.Reset();
  mParams.Reset();
  mApplication.Reset();
  if (mList.IsNull()) {
    UpdateButtons();
    return S_OK;
  }
  // A right click below the rows opens the menu too.
  mHandlerTable->AddHandler(&LControlEditStringPropertyPanel::OnItemRightClick,
                            NotificationDistributorRCPtr(mList.Get()), kNidRightClick);
  // Selection, name and sort order are read before the rows are removed, since they could not be
  // recovered from the emptied list.
  const int32_t selected = GetSelectedRow();
  String selectedName;
  int32_t sortColumn = -1;
  bool ascending = true;
  if (selected >= 0) {
    selectedName = GetCellText(1, selected);
    sortColumn = mList->GetLastSortColumn();
    // The next sort of a column turns its direction round.
    if (sortColumn >= 0) ascending = !mList->GetNextSortAscending(sortColumn);
  }
  mList->RemoveAllItems();
  const RCPtr<LSkinDescriptor> &skin = descriptor->GetSkin();
  const int32_t count = skin.IsNull() ? 0 : skin->GetSubControls().GetCount();
  for (int32_t i = 0; i < count; ++i) {
    const RCPtr<LControlDescriptor> &child = *skin->GetSubControls().GetConstPtrAt(static_cast<uint32_t>(i));
    if (child.IsNull()) continue;
    const RCPtr<LLayoutDescriptor> &layout = child->GetLayout();
    // Makes the text of one order cell; the member pointer picks which of the layout's three
    // numbers. A child without a layout shows 0. The calls below have to follow the column
    // constants: z-order, layout order, tab stop.
    const auto order = [&layout](int32_t LLayoutDescriptor::*field) {
      return TextItem(String::Format(L"%d", layout.IsNull() ? 0 : (*layout).*field));
    };
    // The row is the list's current count and not i, because null children are skipped: of A, null
    // and B, B goes to row 1 although its index is 2.
    mList->InsertItem(static_cast<uint32_t>(mList->GetItemCount()),
                      Cells({TextItem(child->GetClassName()), TextItem(child->GetControlName()),
                             order(&LLayoutDescriptor::zOrder), order(&LLayoutDescriptor::layoutOrder),
                             order(&LLayoutDescriptor::tabStop)}));
  }
  // Without a selection before, the rows stay in the children's order.
  if (selected >= 0 && sortColumn >= 0 && mList->GetItemCount() > 0) mList->Sort(sortColumn, ascending);
  // Runs after the sort, as sorting moves the rows; the child is found again by its name.
  RestoreSelection(selectedName, 1, selected);
  UpdateButtons();
  return S_OK;
}

// Both ways have the same three stages: fill the dialog from the descriptor as it was asked about,
// run it, then check the answer against the descriptor held afterwards before changing anything.
// Nothing is altered if the dialog is not closed with OK.
void LControlEditStringPropertyPanel::AddOrEditChild(bool edit) {
  const RCPtr<LControl> self(this);
  // What the dialog is about is held by value: its modal loop runs the other editors, and an
  // edit there reloads this page with a new working copy.
  const RCPtr<LControlDescriptor> asked = mDescriptor;
  if (asked.IsNull()) return;
  const int32_t selected = GetSelectedRow();
  if (edit && selected < 0) return;
  const RCPtr<LAddEditControlDlg> dialog = OpenEditorDialog<LAddEditControlDlg>(L"dialogAddEditChildControl");
  if (dialog.IsNull()) return;
  const RCPtr<LSkinDescriptor> askedSkin = asked->GetSkin();
  String oldName;
  if (edit) {
    const String className = GetCellText(0, selected);
    oldName = GetCellText(1, selected);
    dialog->SetControl(className, oldName);
    const int32_t index = askedSkin.IsNull() ? -1 : askedSkin->FindSubControl(oldName);
    if (index >= 0) {
      const RCPtr<LControlDescriptor> child = *askedSkin->GetSubControls().GetConstPtrAt(static_cast<uint32_t>(index));
      // The skin is preselected only if the child still has the class shown in the row and has a
      // skin; otherwise the dialog keeps its own choice.
      if (!child.IsNull() && child->GetClassName() == className && !child->GetSkin().IsNull()) {
        dialog->SelectSkinName(child->GetSkin()->GetSkinName());
      }
    }
  }
  // Collects the names of the control's children for the dialog. When editing, the child's own
  // present name is among them.
  StringArrayT<wchar_t, char> names;
  const int32_t count = askedSkin.IsNull() ? 0 : askedSkin->GetSubControls().GetCount();
  for (int32_t i = 0; i < count; ++i) {
    const RCPtr<LControlDescriptor> child = *askedSkin->GetSubControls().GetConstPtrAt(static_cast<uint32_t>(i));
    if (!child.IsNull()) names.AddItem(child->GetControlName());
  }
  dialog->SetExistingNames(names);
  if (dialog->RunModal() != IDOK) return;
  String className;
  String controlName;
  String skinName;
  if (Failed(dialog->GetClassAndName(className, controlName)) || Failed(dialog->GetSkinName(skinName))) return;
  // Without a skin of its own the edited control has no children to change.
  if (askedSkin.IsNull()) return;
  const wchar_t *caption = edit ? L"Edit Child Control" : L"Add Child Control";
  // The page's descriptor now: the same control, perhaps a new working copy of it.
  const RCPtr<LControlDescriptor> descriptor = mDescriptor;
  const RCPtr<LSkinDescriptor> ownSkin = descriptor.IsNull() ? RCPtr<LSkinDescriptor>() : descriptor->GetSkin();
  // A new working copy of the same control is accepted, while a different control is refused,
  // since the answer was given for the first one.
  if (ownSkin.IsNull() || !IsSameControl(*descriptor, *asked)) {
    ReportPageTargetGone(edit ? oldName : controlName, caption);
    return;
  }
  // The index is looked up afresh by the old name. A name in use is refused unless it belongs to
  // the edited child: renaming ok at index 0 to cancel at index 2 fails, while keeping the name ok
  // gives taken == index and goes on.
  const int32_t index = edit ? ownSkin->FindSubControl(oldName) : -1;
  const int32_t taken = ownSkin->FindSubControl(controlName);
  if ((edit && index < 0) || (taken >= 0 && taken != index)) {
    // The child went, or another took the name, while the dialog was open.
    ReportPageTargetGone(edit ? oldName : controlName, caption);
    return;
  }
  if (!edit) {
    const RCPtr<LControlDescriptor> child(
        new LControlDescriptor(className, controlName, descriptor->GetClassName(), ownSkin->GetSkinName()));
    int32_t layoutOrder = 0;
    int32_t tabStop = 0;
    int32_t zOrder = 0;
    // A new child comes after its siblings in the three orders: maxima of 4, 7 and 2 give 5, 8 and
    // 3. For the layout order a negative maximum counts as 0, so -3 gives 1.
    ownSkin->GetMaxOrders(layoutOrder, tabStop, zOrder);
    const RCPtr<LLayoutDescriptor> layout(new LLayoutDescriptor());
    layout->layoutOrder = std::max(layoutOrder, 0) + 1;
    layout->tabStop = tabStop + 1;
    layout->zOrder = zOrder + 1;
    child->SetLayout(layout);
    child->CopyFrom(SkinForChild(className, controlName, skinName));
    // The add path has no other insertion, so this is the call that puts the child into the
    // descriptor, despite its name. Class, name, orders and skin are set before it.
    descriptor->FindSubControlByOrder(child);
    SendChange();
    // Reloads from the member and not from the local pointer, because the change just sent may
    // have given the page a new working copy.
    if (!mDescriptor.IsNull()) SetChildren(mDescriptor);
    return;
  }
  // Held by a counted pointer of its own, not a reference into the array, so the child outlives
  // its removal on the next line.
  const RCPtr<LControlDescriptor> child = *ownSkin->GetSubControls().GetConstPtrAt(static_cast<uint32_t>(index));
  descriptor->RemoveSubControl(index);
  // The removal is sent as a change of its own while the child still has its old class and name;
  // the second change follows once it is back in. No new orders are worked out here, unlike for an
  // added child.
  SendChange();
  child->SetClassName(className);
  child->SetName(controlName);
  child->CopyFrom(SkinForChild(className, controlName, skinName));
  // The change sent reloads the host's pages: the child goes back into the copy shown now.
  if (mDescriptor.IsNull()) return;
  mDescriptor->FindSubControlByOrder(child);
  SendChange();
  if (!mDescriptor.IsNull()) SetChildren(mDescriptor);
}

void LControlEditStringPropertyPanel::RemoveChild() {
  const RCPtr<LControl> self(this);
  const int32_t selected = GetSelectedRow();
  if (selected < 0 || mDescriptor.IsNull()) return;
  // Descriptor and name are noted before the question: afterwards the selected row may be another
  // one or may be gone.
  const RCPtr<LControlDescriptor> asked = mDescriptor;
  const String name = GetCellText(1, selected);
  if (!ConfirmRemoval(selected)) return;
  // The question's loop runs the other editors: the child is looked for again in what the page
  // shows now.
  const RCPtr<LControlDescriptor> descriptor = mDescriptor;
  const RCPtr<LSkinDescriptor> skin = descriptor.IsNull() ? RCPtr<LSkinDescriptor>() : descriptor->GetSkin();
  // One value of -1 covers three cases: no skin, a different control on the page, and a child no
  // longer there. They lead to the same message, and nothing is removed.
  const int32_t index =
      skin.IsNull() || !IsSameControl(*descriptor, *asked) ? -1 : skin->FindSubControl(name);
  if (index < 0) {
    ReportPageTargetGone(name, NamesOf(mPage).questionTitle);
    return;
  }
  descriptor->RemoveSubControl(index);
  SendChange();
  if (!mDescriptor.IsNull()) SetChildren(mDescriptor);
}

// Lets a dialog's answer be applied to a fresh working copy of the control: two different objects
// count as the same control if both class name and identity text are equal.
bool LControlEditStringPropertyPanel::IsSameControl(const LControlDescriptor &a, const LControlDescriptor &b) {
  if (&a == &b) return true;
  return a.GetClassName() == b.GetClassName() && IdentityText(a) == IdentityText(b);
}

bool LControlEditStringPropertyPanel::ShowsAppSkinTable(const RCPtr<LApplicationDescriptor> &application,
                                                        const AppSkinName &skinName) const {
  // Without an application the answer is yes only if the page has none now either. With one, both
  // the application object and the skin name have to match.
  if (application.IsNull()) return mApplication.IsNull();
  return mApplication.Get() == application.Get() && mAppSkinName.Matches(skinName);
}

void LControlEditStringPropertyPanel::ReportPageTargetGone(const String &name, const wchar_t *caption) {
  ReportChangedMeanwhile(String(L"\"") + name + String(L"\" changed in another editor while the dialog was open."),
                         caption);
}

NHRESULT LControlEditStringPropertyPanel::OnItemRightClick(const NotificationDistributorRCPtr &,
                                                           const ConstNotificationRCPtr &notification) {
  OpenRowContextMenu(*this, mList, notification);
  return 1;
}

NHRESULT LControlEditStringPropertyPanel::OnMenuItemActivated(const NotificationDistributorRCPtr &,
                                                              const ConstNotificationRCPtr &notification) {
  // Every menu command arrives here, but only the go-to-child one is acted on.
  if (notification->GetName() != String(kNidMenuGotoChild)) return 1;
  const int32_t selected = GetSelectedRow();
  if (selected < 0) return 1;
  RCPtr<LControl> root;
  GetRootControl(root);
  // The request goes to the root control. If that does not implement the host interface, the
  // command has no effect.
  if (auto *host = dynamic_cast<IControlChildEditorHost *>(root.Get())) {
    host->RequestChildEditor(GetCellText(1, selected));
  }
  return 1;
}

// ==== String-table page ====

void LControlEditStringPropertyPanel::ShowLanguages(const LApplicationDescriptor *application,
                                                    bool controlTable) {
  if (mLanguageBox.IsNull() || mLanguageBox->GetListBox().IsNull()) return;
  // Without an application, English is both the only language listed and the default.
  const std::vector<uint32_t> languages =
      application != nullptr ? application->GetLanguages() : std::vector<uint32_t>{kEnglish};
  const uint32_t defaultLanguage = application != nullptr ? application->GetCurrentLanguage() : kEnglish;
  const RCPtr<LListBox> &rows = mLanguageBox->GetListBox();
  // Rows go away below: no selection may point past them meanwhile.
  mLanguageBox->SetSelectedIndex(-1);
  int32_t defaultRow = -1;
  // Goes from the last row up, so removing a row does not shift the rows still to be visited.
  for (int32_t row = rows->GetItemCount() - 1; row >= 0; --row) {
    const auto *item = dynamic_cast<const LanguageItem *>(rows->GetItemData(row).Get());
    const bool listed = item != nullptr &&
                        std::find(languages.begin(), languages.end(), item->second) != languages.end();
    mLanguageBox->SetItemChecked(row, listed);
    // For a control's table the languages the application does not have are taken out of the box;
    // for an application skin they stay as unticked rows, so that they can be ticked.
    if (!listed && controlTable) {
      rows->RemoveItem(row);
      // The default row lies below the one removed and so moves up by one: found at row 3, it is
      // at 2 after row 1 goes.
      if (defaultRow >= 0) --defaultRow;
      continue;
    }
    if (item != nullptr && item->second == defaultLanguage) defaultRow = row;
  }
  mLanguageBox->SetCheckBoxPassive(true);
  if (const RCPtr<LButton> checkBox = mLanguageBox->GetCheckBox(); !checkBox.IsNull()) {
    checkBox->SetIndicatorOnly(true);
  }
  if (!mLanguageBox->GetCheckedListBox().IsNull()) {
    mLanguageBox->GetCheckedListBox()->SetCheckBoxesPassive(controlTable);
  }
  if (defaultRow >= 0) {
    // The selection changes in any case, so the list is filled for the new table.
    mLanguageBox->SetSelectedIndex(defaultRow);
  } else if (!mList.IsNull()) {
    mList->RemoveAllItems();
  }
}

ZRRESULT LControlEditStringPropertyPanel::SetStringTable(const RCPtr<LStringTable> &table) {
  if (table.IsNull()) return E_INVALIDARG;
  if (mPage != Page::kStringTable) return E_FAIL;
  const RCPtr<LControl> self(this);
  const CPageFilling filling(mFilling);
  // Set before ShowLanguages, because selecting a language there makes OnLanguageChanged fill the
  // list from mTable.
  mTable = table;
  mDescriptor.Reset();
  mParams.Reset();
  // A control's table has no languages of its own to offer here, so the installed application's
  // list is used; if none is installed, ShowLanguages falls back to English.
  const RCPtr<LApplicationDescriptor> application = GetInstalledApplicationDescriptor();
  ShowLanguages(application.Get(), true);
  UpdateButtons();
  return S_OK;
}

ZRRESULT LControlEditStringPropertyPanel::SetAppSkinStringTable(
    const RCPtr<LApplicationDescriptor> &application, const AppSkinName &skinName) {
  if (application.IsNull()) return E_INVALIDARG;
  if (mPage != Page::kStringTable) return E_FAIL;
  const RCPtr<LControl> self(this);
  const CPageFilling filling(mFilling);
  mApplication = application;
  mAppSkinName = skinName;
  const RCPtr<LAppSkin> &skin = application->FindAppSkin(skinName);
  // A skin the application does not have is not an error: the table stays null, the list is
  // emptied, the buttons are disabled and the result is still S_OK.
  mTable = skin.IsNull() ? RCPtr<LStringTable>() : skin->GetStringTable();
  mDescriptor.Reset();
  mParams.Reset();
  ShowLanguages(application.Get(), false);
  if (mTable.IsNull() && !mList.IsNull()) mList->RemoveAllItems();
  UpdateButtons();
  return S_OK;
}

NHRESULT LControlEditStringPropertyPanel::OnLanguageChanged(const NotificationDistributorRCPtr &,
                                                            const ConstNotificationRCPtr &notification) {
  if (mLanguageBox.IsNull() || mLanguageBox->GetListBox().IsNull()) return 1;
  const RCPtr<LControl> self(this);
  const RCPtr<LListBox> &rows = mLanguageBox->GetListBox();
  if (notification->GetName() == String(kNidItemCheckChange)) {
    // Ticks set the languages of an application; for a table shown without one they change
    // nothing.
    if (mApplication.IsNull()) return 1;
    std::vector<uint32_t> languages;
    // The list is rebuilt from the ticked rows, last row first: with English and French ticked it
    // is 0x0C, 0x09.
    for (int32_t row = rows->GetItemCount() - 1; row >= 0; --row) {
      const auto *item = dynamic_cast<const LanguageItem *>(rows->GetItemData(row).Get());
      const RCPtr<LCheckedListBox> &checks = mLanguageBox->GetCheckedListBox();
      if (item != nullptr && !checks.IsNull() && checks->IsItemChecked(row)) {
        languages.push_back(item->second);
      }
    }
    // The application is not left without a language: unticking the last one gives it English.
    if (languages.empty()) languages.push_back(kEnglish);
    mApplication->SetLanguageList(languages);
    return 1;
  }
  const int32_t selected = mLanguageBox->GetSelectedIndex();
  // ShowLanguages clears the selection before it removes rows; a notice for that ends here and
  // leaves the list untouched.
  if (selected < 0 || mList.IsNull()) return 1;
  const auto *item = dynamic_cast<const LanguageItem *>(rows->GetItemData(selected).Get());
  const int32_t selectedRow = GetSelectedRow();
  const String selectedId = selectedRow >= 0 ? GetCellText(0, selectedRow) : String();
  mList->RemoveAllItems();
  if (!mTable.IsNull() && item != nullptr) {
    // The languages are set before the strings are read, since the same table serves every
    // language. The table keeps this setting after the list is filled.
    mTable->SetCurrentLanguage(item->second);
    mTable->SetSecondLanguage(kEnglish);
    LStringTable::StringPairs pairs;
    mTable->GetAllStrings(pairs);
    for (int32_t i = 0; i < pairs.GetCount(); ++i) {
      const Pair<String, String> &pair = *pairs.GetConstPtrAt(static_cast<uint32_t>(i));
      mList->InsertItem(static_cast<uint32_t>(mList->GetItemCount()),
                        Cells({TextItem(pair.first), TextItem(pair.second)}));
    }
  }
  RestoreSelection(selectedId, 0, selectedRow);
  UpdateButtons();
  return 1;
}

void LControlEditStringPropertyPanel::AddOrEditString(bool edit) {
  const RCPtr<LControl> self(this);
  if (mTable.IsNull()) return;
  const int32_t selected = GetSelectedRow();
  if (edit && selected < 0) return;
  const RCPtr<LAddEditStringTableEntryDlg> dialog =
      OpenEditorDialog<LAddEditStringTableEntryDlg>(L"dialogAddEditStringTableEntry");
  if (dialog.IsNull()) return;
  // The application skin whose table is shown, if any: the page may be given another one.
  const RCPtr<LApplicationDescriptor> askedApplication = mApplication;
  const AppSkinName askedSkin = mAppSkinName;
  String editedId;
  if (edit) {
    editedId = GetCellText(0, selected);
    String help;
    mTable->GetHelpText(editedId, help);
    dialog->SetEntry(editedId, GetCellText(1, selected), help);
  }
  if (dialog->RunModal() != IDOK) return;
  String id;
  String text;
  String help;
  if (Failed(dialog->GetEntry(id, text, help))) return;
  // The dialog's loop runs the other editors, which may give the page another table: the entry
  // goes into the one shown now, and an entry edited must still be in it (else the edit would
  // bring back an entry removed meanwhile).
  NamedMap edited;
  if (mTable.IsNull() || !ShowsAppSkinTable(askedApplication, askedSkin) ||
      (edit && !mTable->GetEntry(editedId, edited))) {
    ReportPageTargetGone(edit ? editedId : id, L"String Table Entry");
    return;
  }
  // The language is read after the dialog has closed, so the text is stored under the one selected
  // at that moment, or under English if none is.
  uint32_t language = kEnglish;
  if (!mLanguageBox.IsNull() && mLanguageBox->GetSelectedIndex() >= 0) {
    const auto *item =
        dynamic_cast<const LanguageItem *>(mLanguageBox->GetItemData(mLanguageBox->GetSelectedIndex()).Get());
    if (item != nullptr) language = item->second;
  }
  NamedMap entry;
  // Starts from the stored entry, if there is one, so the other translations survive: an entry
  // with English text, saved with French selected, keeps 0x09 and gets a new 0x0C. The help text
  // belongs to the whole entry and is replaced for every language.
  mTable->GetEntry(id, entry);
  entry.helpText = help;
  entry.translations[language] = text;
  mTable->SetEntry(id, entry);
  SendChange();
  Refill();
  if (!mList.IsNull()) {
    // Refill brings back the row that was selected before; this moves the selection to the entry
    // just saved, which may be a new one.
    if (const int32_t row = mList->FindString(id, 0, true); row >= 0) mList->SetSelection(row, -1, true);
  }
  UpdateButtons();
}

void LControlEditStringPropertyPanel::RemoveString() {
  const RCPtr<LControl> self(this);
  const int32_t selected = GetSelectedRow();
  if (selected < 0 || mTable.IsNull()) return;
  // Id, application and skin name are copied before the question, as the page's members and rows
  // may be different once it is answered.
  const String id = GetCellText(0, selected);
  const RCPtr<LApplicationDescriptor> askedApplication = mApplication;
  const AppSkinName askedSkin = mAppSkinName;
  if (!ConfirmRemoval(selected)) return;
  NamedMap removed;
  // The question's loop runs the other editors: the entry is looked for in the table shown now,
  // if it is still the same skin's.
  if (mTable.IsNull() || !ShowsAppSkinTable(askedApplication, askedSkin) ||
      Failed(mTable->RemoveEntry(id, removed))) {
    ReportPageTargetGone(id, NamesOf(mPage).questionTitle);
    return;
  }
  // The row at the removed one's place (or the new last row) is selected.
  Refill();
  // The list already lacks the entry when the receivers hear of the change. The second Refill then
  // shows whatever they have changed or replaced in the meantime.
  SendChange();
  Refill();
}

// ==== Create-parameter page ====

ZRRESULT LControlEditStringPropertyPanel::SetCreateParams(const RCPtr<LCreateParamTable> &params) {
  if (params.IsNull()) return E_INVALIDARG;
  if (mPage != Page::kCreateParams) return E_FAIL;
  const RCPtr<LControl> self(this);
  const CPageFilling filling(mFilling);
  mParams = params;
  mDescriptor.Reset();
  mTable.Reset();
  mApplication.Reset();
  if (!mList.IsNull()) {
    const int32_t selectedRow = GetSelectedRow();
    const String selectedId = selectedRow >= 0 ? GetCellText(0, selectedRow) : String();
    mList->RemoveAllItems();
    // The table keeps its ids in the order of their characters.
    for (const auto &[id, entry] : params->GetEntries()) {
      // The value cell carries the type name along with the value. AddOrEditParam reads both back
      // from the list item, so a plain text item here would leave it without a type.
      mList->InsertItem(static_cast<uint32_t>(mList->GetItemCount()),
                        Cells({TextItem(id), ConstRCPtr<LTaggableObject>(new ParamValueItem(entry.value, entry.typeName))}));
    }
    RestoreSelection(selectedId, 0, selectedRow);
  }
  UpdateButtons();
  return S_OK;
}

void LControlEditStringPropertyPanel::AddOrEditParam(bool edit) {
  const RCPtr<LControl> self(this);
  // Editing needs exactly one selected row; with several selected it would be unclear which one is
  // meant. Adding does not depend on the selection.
  if (edit && (mList.IsNull() || mList->GetSelectedIndices().GetCount() != 1)) return;
  const int32_t selected = GetSelectedRow();
  const RCPtr<LAddEditCreateParamEntryDlg> dialog =
      OpenEditorDialog<LAddEditCreateParamEntryDlg>(L"dialogAddEditCreateParam");
  if (dialog.IsNull()) return;
  String editedId;
  if (edit) {
    editedId = GetCellText(0, selected);
    const auto *value = dynamic_cast<const ParamValueItem *>(mList->GetItemData(1, selected).Get());
    int32_t type = 0;
    // The type is kept in the table as a name and in the dialog as a number. The dialog is filled
    // only if the name parses; otherwise it opens without values.
    if (value != nullptr && LCreateParamTable::ParseType(value->second, type) == S_OK) {
      dialog->SetParam(editedId, value->first, type);
    }
  }
  if (dialog->RunModal() != IDOK) return;
  String id;
  String value;
  int32_t type = 0;
  if (Failed(dialog->GetParam(id, value, type))) return;
  // The parameter goes into the table the page shows now (the dialog's loop may have changed it);
  // a parameter edited must still be in it.
  String kept;
  // FindParam is used as a test of presence here; the value it puts in kept is not needed.
  if (edit && (mParams.IsNull() || !mParams->FindParam(editedId, kept))) {
    ReportPageTargetGone(editedId, L"Create Param Entry");
    return;
  }
  // An addition with no table held starts an empty one, which the page then keeps as its own.
  if (mParams.IsNull()) mParams = LCreateParamTable::Create(LCreateParamTable::EntryMap());
  mParams->SetParam(id, value, type);
  // The list is filled and the new row selected before the change is sent, so receivers find the
  // page up to date. The last Refill takes in what they changed and finds the selected parameter
  // again by its id.
  SetCreateParams(mParams);
  if (!mList.IsNull()) {
    if (const int32_t row = mList->FindString(id, 0, true); row >= 0) mList->SetSelection(row, -1, true);
  }
  SendChange();
  Refill();
}

void LControlEditStringPropertyPanel::RemoveParam() {
  const RCPtr<LControl> self(this);
  const int32_t selected = GetSelectedRow();
  if (selected < 0 || mParams.IsNull()) return;
  const String id = GetCellText(0, selected);
  if (!ConfirmRemoval(selected)) return;
  String value;
  int32_t type = 0;
  // The question's loop runs the other editors: the parameter is looked for in the table shown now.
  if (mParams.IsNull() || Failed(mParams->RemoveParam(id, value, type))) {
    ReportPageTargetGone(id, NamesOf(mPage).questionTitle);
    return;
  }
  Refill();
  SendChange();
  Refill();
}

}  // namespace ZR
