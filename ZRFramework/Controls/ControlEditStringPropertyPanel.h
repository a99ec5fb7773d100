#pragma once
// One panel class, three pages: the children of a control descriptor (class, name and the three
// orders, which are edited in place), the texts of a string table language by language, and a
// control's create parameters. Each page is a sortable table with an add, an edit and a remove
// button; adding and editing go through the editors' dialogs ("dialogAddEditChildControl",
// "dialogAddEditStringTableEntry", "dialogAddEditCreateParam"), removing asks first. The page
// follows from the panel's children: "buttonAddCreateParam" makes a create-parameter page,
// "buttonAddStringTableEntry" a string-table page, anything else a children page.
//
// The panel changes the objects its host gives it, in place, and after each change distributes
// "NID_VALUE_CHANGE" (no parameter, delivered at once) to its clients; then it shows the object
// again. Filling sends nothing. A dialog's or a question's modal loop runs the other editors,
// which may give the panel a new working copy: what the dialog gives goes into the object shown
// when it closes, and when what it was about is gone from it (another control, a removed child
// or entry, a name taken meanwhile) nothing changes and a message box says so. The buttons are
// disabled until the page is filled; edit and remove follow the selected row. A page shown again
// keeps its selected row (found by the child's name or the id, else the same place or the new
// last row); without one it selects row 0.
//
// The children page's context menu comes from its string table ("CONTEXT_MENU." entries); its
// command "NID_MENU_GOTO_CHILD" asks the control editor at the root of the panel's tree
// (IControlChildEditorHost) to open the selected child's editor. The string-table page's
// language box ("checkedComboBoxLanguage") offers 15 languages: for a control's table those of
// the application, checked and fixed; for an application skin's table all of them, checked for
// the application's languages, where checking a language adds it to the application.
//
// Children, by page: "childViewMultiColumnListBox" (five columns), "buttonAddChild",
// "buttonEditChild", "buttonRemoveChild"; "listBox2ColumnSortableStringTable",
// "buttonAddStringTableEntry", "buttonEditStringTableEntry", "buttonRemoveStringTableEntry",
// "checkedComboBoxLanguage"; "listBox2ColumnSortableCreateParams", "buttonAddCreateParam",
// "buttonEditCreateParam", "buttonRemoveCreateParam". A missing one is reported and what needs it
// does nothing. User-interface thread only.
#include <cstdint>

#include "ZRFramework/ControlBase/ApplicationDescriptor.h"
#include "ZRFramework/ControlBase/ControlDescriptor.h"
#include "ZRFramework/ControlBase/CreateParamTable.h"
#include "ZRFramework/ControlBase/StringTable.h"
#include "ZRFramework/Controls/Panel.h"
#include "ZRFramework/Notification/NotificationHandler.h"
#include "ZRFramework/ObjectBase/Pair.h"
#include "ZRFramework/ObjectBase/WrapperStringable.h"

namespace ZR {

class LButton;
class LCheckedComboBox;
class LMultiColumnListBox;

// The command of the children page's context menu that opens a child's editor.
inline constexpr const wchar_t kNidMenuGotoChild[] = L"NID_MENU_GOTO_CHILD";

// A row of the language box: a language's name and its Windows language id, shown by its name.
using LanguageItem = LPair<StringT<wchar_t, char>, uint32_t, &StringToString, LTaggableObject>;
RCPtr<LanguageItem> MakeLanguageItem(const StringT<wchar_t, char> &name, uint32_t languageId);

// What the children page asks of the control editor at the root of its tree.
class IControlChildEditorHost {
 public:
  // Opens, or brings forward, the editor of the edited control's child of that name: 0, or
  // E_FAIL when none opened. (The control editor's own OpenChildEditor hands out the editor.)
  virtual ZRRESULT RequestChildEditor(const StringT<wchar_t, char> &childName) = 0;

 protected:
  ~IControlChildEditorHost() = default;
};

class LControlEditStringPropertyPanel : public LPanel {
 public:
  enum class Page { kChildren, kStringTable, kCreateParams };

  LControlEditStringPropertyPanel(const RCPtr<LControl> &parent, const String &name);

  void ReceiveNotification(const NotificationDistributorRCPtr &sender,
                           const ConstNotificationRCPtr &notification) override;
  ZRRESULT UnregisterNotification(const NotificationDistributorRCPtr &distributor,
                                  NotificationID id) override;
  // Chooses the page, finds its children and wires them: 0, the negative result of the panel's
  // set-up, or E_FAIL after a runtime error. A refused registration of a context-menu command
  // raises "Failed Result".
  ZRRESULT Initialize() override;
  ZRRESULT ReleaseInternalReferences() override;

  // Shows the descriptor's children (a children page): 0; E_INVALIDARG for null, E_FAIL for
  // another page. The selected child (by name) and the sort stay over a refill.
  ZRRESULT SetChildren(const RCPtr<LControlDescriptor> &descriptor);
  // Shows a control's own string table in the application's languages, the default one
  // selected (a string-table page): 0; E_INVALIDARG for null, E_FAIL for another page.
  ZRRESULT SetStringTable(const RCPtr<LStringTable> &table);
  // Shows the string table of the application skin of that name, every language offered and
  // the application's checked (a string-table page): 0; E_INVALIDARG for a null application,
  // E_FAIL for another page. A skin the application lacks, or one without a table, shows an
  // empty list.
  ZRRESULT SetAppSkinStringTable(const RCPtr<LApplicationDescriptor> &application,
                                 const AppSkinName &skinName);
  // Shows the create parameters, sorted by id (a create-parameter page): 0; E_INVALIDARG for
  // null, E_FAIL for another page.
  ZRRESULT SetCreateParams(const RCPtr<LCreateParamTable> &params);

  Page GetPage() const { return mPage; }
  const RCPtr<LControlDescriptor> &GetEditedDescriptor() const { return mDescriptor; }
  const RCPtr<LStringTable> &GetEditedStringTable() const { return mTable; }
  const RCPtr<LCreateParamTable> &GetEditedCreateParams() const { return mParams; }

 protected:
  ~LControlEditStringPropertyPanel() override;

  NHRESULT OnButtonClicked(const NotificationDistributorRCPtr &sender,
                           const ConstNotificationRCPtr &notification);
  // An edited order cell of the children page goes to its child; every change is then sent.
  NHRESULT OnItemEdited(const NotificationDistributorRCPtr &sender,
                        const ConstNotificationRCPtr &notification);
  NHRESULT OnListSelectionChanged(const NotificationDistributorRCPtr &sender,
                                  const ConstNotificationRCPtr &notification);
  // The display language shows its texts; a checked language joins the application's.
  NHRESULT OnLanguageChanged(const NotificationDistributorRCPtr &sender,
                             const ConstNotificationRCPtr &notification);
  // Selects the clicked row and opens the context menu.
  NHRESULT OnItemRightClick(const NotificationDistributorRCPtr &sender,
                            const ConstNotificationRCPtr &notification);
  NHRESULT OnMenuItemActivated(const NotificationDistributorRCPtr &sender,
                               const ConstNotificationRCPtr &notification);
  // The number box of a new order cell: no repetition, zOrder 0 to 999, the others -999 to 999.
  NHRESULT OnItemControlCreated(const NotificationDistributorRCPtr &sender,
                                const ConstNotificationRCPtr &notification);

 private:
  void SetUpChildrenPage();
  void SetUpOrderCell(int32_t column, LControl &itemControl);
  void SetUpLanguages();
  void SetColumnHeaders();
  // Edit and remove enabled with a selected row; add once the page shows an object.
  void UpdateButtons();
  int32_t GetSelectedRow() const;
  String GetCellText(int32_t column, int32_t row) const;
  void SendChange();
  // The language rows of the application's languages (a control's table: the others removed
  // and the check boxes fixed), then the default language selected, which fills the list.
  void ShowLanguages(const LApplicationDescriptor *application, bool controlTable);
  // The page shown again from its objects.
  void Refill();
  // After the rows were made again: the row whose key cell has the key, else the previous row
  // (or the new last one); row 0 when no row was selected before.
  void RestoreSelection(const String &key, int32_t keyColumn, int32_t previousRow);
  // Asks the page's question about the row; true for Yes.
  bool ConfirmRemoval(int32_t row) const;
  // The same control (class and place), though perhaps another working copy of it.
  static bool IsSameControl(const LControlDescriptor &a, const LControlDescriptor &b);
  // The page still shows the string table of that application skin (a null application: a table
  // of no skin, as before).
  bool ShowsAppSkinTable(const RCPtr<LApplicationDescriptor> &application, const AppSkinName &skinName) const;
  // Says that what a dialog or question was about changed meanwhile and nothing was done.
  static void ReportPageTargetGone(const String &name, const wchar_t *caption);

  void AddOrEditChild(bool edit);
  void RemoveChild();
  void AddOrEditString(bool edit);
  void RemoveString();
  void AddOrEditParam(bool edit);
  void RemoveParam();

  RCPtr<LNotificationHandler<LControlEditStringPropertyPanel>> mHandlerTable;
  Page mPage = Page::kChildren;
  bool mFilling = false;
  RCPtr<LButton> mAddButton;
  RCPtr<LButton> mEditButton;
  RCPtr<LButton> mRemoveButton;
  RCPtr<LMultiColumnListBox> mList;
  RCPtr<LCheckedComboBox> mLanguageBox;
  RCPtr<LControlDescriptor> mDescriptor;
  RCPtr<LStringTable> mTable;
  RCPtr<LCreateParamTable> mParams;
  RCPtr<LApplicationDescriptor> mApplication;
  AppSkinName mAppSkinName;
};

}  // namespace ZR
