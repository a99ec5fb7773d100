#pragma once
// The framework's editor of the whole application descriptor: the application's name, its
// skins with their suffixes and fonts, and the selected skin's top-level controls and string
// table, in one window. At most one is open (Open raises it when it is).
//
// It edits a private copy of the descriptor the control factory holds and hands that copy to
// the factory after every edit, so that every window made afterwards is made from it; when the
// selected skin is the one the program shows, the program is re-skinned at once. Unsaved changes
// are measured against a baseline copy (taken at opening and after every export, with tables of
// its own) and marked with "(*)" in the caption "Edit Application: <name>"; a string-table import
// marks them too.
//
// Its menus: File (Export, which writes the descriptor into the skin tree the program was
// started on and regenerates the class list, the control registrations and the skeleton
// classes; Export String Tables and Import String Tables, the translators' spreadsheets) and Go
// To, one row per top-level control of the selected skin, which opens that control's editor.
// Errors of these commands are shown in a message box and change nothing; a failed export
// leaves the edits unsaved. An import tells how many entries it replaced and how many rows it
// skipped, and why. Closing first closes every control editor, then asks about unsaved
// changes (Yes exports; the editor stays open when that fails).
//
// The window is made from the layout "dialogAppSkinEditor" of the editors' skin; a missing
// layout opens nothing (reported). Children: "mainMenu" (LMainMenu), "panelSkinAndFont" holding
// "panelSkins" (LAppSkinsPanel) and "panelFont" (LFontSelectionPanel), "panelStringTable"
// (LControlEditStringPropertyPanel), "panelAppChildren" (LAppChildrenPanel) and "panelAppName"
// holding "textBox" (LTextBox); a missing one is reported and what needs it does nothing.
// User-interface thread only.
#include <cstdint>
#include <string>

#include "ZRFramework/ControlBase/ApplicationDescriptor.h"
#include "ZRFramework/ControlBase/MenuDescriptor.h"
#include "ZRFramework/Controls/Dialog.h"
#include "ZRFramework/Notification/NotificationHandler.h"
#include "ZRFramework/Utilities/Storage/StringArrayT.h"

namespace ZR {

class LAppChildrenPanel;
class LAppSkinsPanel;
class LControlEditDlg;
class LControlEditStringPropertyPanel;
class LFontSelectionPanel;
class LMainMenu;
class LTextBox;

// The commands of the editor's File menu.
inline constexpr const wchar_t kNidMenuExportStringTables[] = L"NID_MENU_GOTO_STRING_TABLE_EDITOR";
inline constexpr const wchar_t kNidMenuImportStringTables[] = L"NID_MENU_IMPORT_STRING_TABLES";

// A copy of the descriptor: its name, languages and default language, its tree's pixel budget
// (shared, not copied), and a copy of every application skin (LAppSkin::CreateCopy: each copy
// shares its skin's string table). Null for null.
RCPtr<LApplicationDescriptor> CopyApplicationDescriptor(const RCPtr<LApplicationDescriptor> &descriptor);

class LAppEditDlg : public LDialog {
 public:
  using StringArray = StringArrayT<wchar_t, char>;

  LAppEditDlg(const RCPtr<LControl> &parent, const String &name);

  // Its own handler table first, then the dialog's.
  void ReceiveNotification(const NotificationDistributorRCPtr &sender,
                           const ConstNotificationRCPtr &notification) override;
  ZRRESULT UnregisterNotification(const NotificationDistributorRCPtr &distributor,
                                  NotificationID id) override;
  // Wires the menu commands on the new root window.
  ZRRESULT RegisterWithRoot() override;
  // Export String Tables is always enabled, Go To while the selected skin has top-level
  // controls; other items keep their state. 0.
  ZRRESULT QueryMenuItemState(const RCPtr<LMenuDescriptor> &menu, int32_t index,
                              const String &command, MenuItemState &state) override;
  // Binds the layout's children and subscribes the handlers: the dialog's set-up result.
  ZRRESULT Initialize() override;
  // Stops being the open editor.
  void OnDialogClosed() override;
  // Stops being the open editor, then lets go of the children.
  ZRRESULT ReleaseInternalReferences() override;

  // ---- Opening and closing ----

  // The open editor shown and brought to the top, else a new one on a copy of the factory's
  // descriptor, showing the program's skin. Null when no editor window could be made (a
  // missing layout is reported).
  static RCPtr<LAppEditDlg> Open();
  // The open editor; null when none is.
  static RCPtr<LAppEditDlg> GetOpenEditor();
  // Ends the editor as its close box does and closes its window at once: false when it stays
  // open (a control editor refused to close, Cancel in the save question, or a failed export
  // after Yes).
  bool CloseEditor();

  // ---- Exporting ----

  // The open editor's export: its result; E_FAIL when no editor is open.
  static ZRRESULT ExportCurrentEdits();
  // Writes the factory's descriptor into the skin tree and regenerates the code from it. A
  // failed write is shown with the folder and the reason and changes nothing: no notice goes
  // out, the changes stay unsaved, and the result is negative (a write that replaced only some
  // files, kSkinTreeWrittenInPart, is shown with the lists of both). After a write the changes are
  // saved ("NID_APP_EDITS_EXPORTED" is posted on the "application" centre, the baseline is
  // taken again) and 0 is returned; a generator that fails then is shown.
  ZRRESULT ExportEdits();

  // ---- Control editors ----

  // The editor of the selected skin's top-level control of that name: of the running control
  // when the selected skin is the program's and a root window shows the control, else, with
  // live, of a new window made from its descriptor, else of the descriptor. Null for a name the
  // skin lacks, or with no skin selected.
  RCPtr<LControlEditDlg> OpenControlEditor(const String &controlName, bool live);

  // ---- What it shows ----

  // Shows the skin in the panels and the Go To menu. 0; E_INVALIDARG for null.
  ZRRESULT SelectSkin(const RCPtr<LAppSkin> &skin);
  const RCPtr<LApplicationDescriptor> &GetEditedDescriptor() const { return mEdited; }
  const RCPtr<LApplicationDescriptor> &GetBaselineDescriptor() const { return mBaseline; }
  // The descriptor differs from the baseline, or an import changed string tables since the
  // last export.
  bool HasUnsavedChanges() const;
  // The names the Go To menu lists, in its order.
  const StringArray &GetChildNames() const { return mChildNames; }

 protected:
  ~LAppEditDlg() override;

  NHRESULT OnAppNameValidating(const NotificationDistributorRCPtr &sender,
                               const ConstNotificationRCPtr &notification);
  NHRESULT OnDescriptorValueChange(const NotificationDistributorRCPtr &sender,
                                   const ConstNotificationRCPtr &notification);
  NHRESULT OnFontValueChange(const NotificationDistributorRCPtr &sender,
                             const ConstNotificationRCPtr &notification);
  NHRESULT OnSkinSelectionChange(const NotificationDistributorRCPtr &sender,
                                 const ConstNotificationRCPtr &notification);
  NHRESULT OnGotoChild(const NotificationDistributorRCPtr &sender,
                       const ConstNotificationRCPtr &notification);
  NHRESULT OnExportMenu(const NotificationDistributorRCPtr &sender,
                        const ConstNotificationRCPtr &notification);
  NHRESULT OnExportStringTables(const NotificationDistributorRCPtr &sender,
                                const ConstNotificationRCPtr &notification);
  NHRESULT OnImportStringTables(const NotificationDistributorRCPtr &sender,
                                const ConstNotificationRCPtr &notification);
  NHRESULT OnDialogClosing(const NotificationDistributorRCPtr &sender,
                           const ConstNotificationRCPtr &notification);

 private:
  // The edited descriptor to the factory, the program re-skinned when it shows the selected
  // skin, the caption refreshed.
  void ApplyEdits();
  void TakeBaseline();
  void UpdateCaption();
  void SetOpenEditor(bool open);
  // Runs a File-menu command; an error it raises is shown and ends it.
  void RunFileCommand(const char *what, void (LAppEditDlg::*command)());
  void ExportFromMenu();
  void ExportStringTables();
  void ImportStringTables();
  // Shows an error of the editor's in a message box.
  static void ShowError(const String &text, const String &caption);

  RCPtr<LNotificationHandler<LAppEditDlg>> mHandlerTable;
  RCPtr<LMainMenu> mMainMenu;
  RCPtr<LFontSelectionPanel> mFontPanel;
  RCPtr<LControlEditStringPropertyPanel> mStringTablePanel;
  RCPtr<LAppChildrenPanel> mChildrenPanel;
  RCPtr<LAppSkinsPanel> mSkinsPanel;
  RCPtr<LTextBox> mNameBox;
  StringArray mChildNames;
  RCPtr<LApplicationDescriptor> mEdited;
  RCPtr<LApplicationDescriptor> mBaseline;
  // The selected skin is the one the program shows.
  bool mLiveSkin = false;
  // A string-table import changed entries since the last export.
  bool mImportMark = false;
  // Set while the editor writes into its own children: their notifications are no edits.
  bool mUpdating = false;
  // The open-editor reference holds this editor.
  bool mIsOpenEditor = false;
};

}  // namespace ZR
