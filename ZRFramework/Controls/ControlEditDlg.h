#pragma once
// The framework's editor of one control's descriptor: its class and name, its children, string
// table and create parameters (the "class" page), its appearance flags, placements, size limits
// and font (the "layout" page), and its skin with the look list and each look (the "looklist"
// page). There is at most one editor per control, found by a key made from the descriptor's
// place (MakeEditorKey), which is also the editor dialog's control name.
//
// An editor is opened for a live control of a running window, or for a descriptor reached
// through its ancestors' names (the ancestor path: the application skin's text form, then the
// names from the top-level control down to the descriptor's parent). It edits a private working
// copy of the registered descriptor and keeps a baseline copy; every user edit runs the apply
// cycle at once: the panels are read back into the working copy, the live control is re-skinned
// from it, the other registered descriptors of the same control follow, and the other open
// editors reload in the next idle pass ("NID_CONTROL_EDIT_DLG_DESCRIPTOR_UPDATED" on the
// "application" centre). The caption marks unsaved edits ("(*n) ", n the descriptors the last
// cycle changed) until "NID_APP_EDITS_EXPORTED" says they are saved; the last editor to close
// asks about edits that are not.
//
// Saving is the application descriptor editor's (LAppEditDlg::ExportCurrentEdits). An export
// that fails, or that no application editor could make, is shown, and the closing editor stays
// open with its edits.
//
// The window is made from the layout "dialogControlEditor" of the editors' own skin; a child the
// layout lacks, or one of another class, is reported once and what needs it is left undone. A
// missing layout (for the editor, or for a dialog it opens) opens nothing: one debug message
// and a message box name it. User-interface thread only.
#include <cstdint>

#include "ZRFramework/ControlBase/ControlDescriptor.h"
#include "ZRFramework/ControlBase/CreateParamTable.h"
#include "ZRFramework/ControlBase/FontDescriptor.h"
#include "ZRFramework/ControlBase/MenuDescriptor.h"
#include "ZRFramework/ControlBase/StringTable.h"
#include "ZRFramework/Controls/ControlEditStringPropertyPanel.h"
#include "ZRFramework/Controls/Dialog.h"
#include "ZRFramework/Notification/NotificationHandler.h"
#include "ZRFramework/Utilities/Storage/StringArrayT.h"

namespace ZR {

class LButton;
class LComboBox;
class LFontSelectionPanel;
class LLabel;
class LLookEditPanel;
class LMainMenu;
class LPanel;
class LScrollView;
class LSizeOrPositionPanel;
class LTabControl;
class LTextBox;

// The notifications of the control editors.
inline constexpr const wchar_t kNidControlEditDlgUpdateAndReskinReq[] =
    L"NID_CONTROL_EDIT_DLG_UPDATE_AND_RESKIN_REQ";
inline constexpr const wchar_t kNidControlEditDlgUpdateReskinAndReloadReq[] =
    L"NID_CONTROL_EDIT_DLG_UPDATE_RESKIN_AND_RELOAD_REQ";
inline constexpr const wchar_t kNidControlEditDlgDescriptorUpdated[] =
    L"NID_CONTROL_EDIT_DLG_DESCRIPTOR_UPDATED";
inline constexpr const wchar_t kNidAppEditsExported[] = L"NID_APP_EDITS_EXPORTED";
// The commands of the editor's main menu.
inline constexpr const wchar_t kNidMenuGotoParent[] = L"NID_MENU_GOTO_PARENT";
inline constexpr const wchar_t kNidMenuFileExport[] = L"NID_MENU_FILE_EXPORT";

class LControlEditDlg : public LDialog, public IControlChildEditorHost {
 public:
  using StringArray = StringArrayT<wchar_t, char>;

  LControlEditDlg(const RCPtr<LControl> &parent, const String &name);

  // Its own handler table first, then the dialog's.
  void ReceiveNotification(const NotificationDistributorRCPtr &sender,
                           const ConstNotificationRCPtr &notification) override;
  ZRRESULT UnregisterNotification(const NotificationDistributorRCPtr &distributor,
                                  NotificationID id) override;
  // Wires the menu commands Go To Parent, Go To Child and Export on the new root window.
  ZRRESULT RegisterWithRoot() override;
  // Go To Child is enabled exactly when the edited control has children; other items keep
  // their state. 0.
  ZRRESULT QueryMenuItemState(const RCPtr<LMenuDescriptor> &menu, int32_t index,
                              const String &command, MenuItemState &state) override;
  // Binds the layout's children and subscribes the handlers; the dialog's set-up result. A
  // refused context-menu command or a refused "NID_APP_EDITS_EXPORTED" raises "Failed Result".
  ZRRESULT Initialize() override;
  // Takes the editor out of the list of open editors.
  void OnDialogClosed() override;
  // The look-name box's reference to the editor and the list's are let go first.
  ZRRESULT ReleaseInternalReferences() override;

  // ---- Opening, the open editors, closing ----

  // "ROOT|" or the application-skin name and "|", then the skin name, "|" and the control name;
  // empty for no descriptor.
  static String MakeEditorKey(const ConstRCPtr<LControlDescriptor> &descriptor);
  // The oldest open editor whose key is the key of the control's descriptor; null.
  static RCPtr<LControlEditDlg> FindEditorForControl(const RCPtr<LControl> &control);
  // The editor of a live control: the open one brought to the top, else a new one. Null for no
  // control or when no window could be made.
  static RCPtr<LControlEditDlg> OpenForControl(const RCPtr<LControl> &control);
  // The editor of a descriptor given with its ancestor path: the open one of the same key shown
  // and brought to the top (its path and descriptor unchanged), else a new one. Null for no
  // descriptor or when no window could be made.
  static RCPtr<LControlEditDlg> OpenForDescriptor(const RCPtr<LControlDescriptor> &descriptor,
                                                  const StringArray &ancestorPath);
  // Asks every open editor to close, the newest first; true when none stayed open. Stops at an
  // editor that refused or that runs a dialog (which is brought to the top).
  static bool CloseAll();
  static bool HasOpenEditors();
  static int32_t GetOpenEditorCount();

  // Edits of editors that closed unsaved: whether there are any, and the closed editors' names
  // in closing order. ClearPendingEdits forgets them (an export saved them).
  static bool HasPendingEdits();
  static StringArray GetPendingEditNames();
  static void ClearPendingEdits();

  // ---- Navigation ----

  // Appends one "NID_MENU_GOTO_CHILD" item per sub-control of the descriptor, each holding the
  // items of its own sub-controls; kMaxControlsFromOneDescriptor items at most (depth first).
  static void AddChildMenuItems(const RCPtr<LMenuDescriptor> &menu,
                                const RCPtr<LControlDescriptor> &descriptor);
  // The editor of the descendant an item of the Go To Child menu names; null.
  RCPtr<LControlEditDlg> OpenChildFromMenu(const RCPtr<LMenuItemDescriptor> &item);
  // The editor of the direct child of that name: its live control when it has one, else its
  // descriptor with the path through this control. Null when no sub-control has the name.
  RCPtr<LControlEditDlg> OpenChildEditor(const String &childName);
  // The children page's request: 0 when an editor opened, else E_FAIL.
  ZRRESULT RequestChildEditor(const String &childName) override;
  // The ancestor path of a live control: [application-skin text, topmost name, ..., parent's
  // name]; the application-skin text is empty when the topmost control's descriptor names none.
  static void BuildControlPath(const RCPtr<LControl> &control, StringArray &path);

  // ---- Fonts ----

  // A new font with the face, size and style of the control's current font.
  static RCPtr<LFontDescriptor> GetControlFontDescriptor(const RCPtr<LControl> &control);
  // The system font, the application skin's font over it, and down the path each descriptor's
  // font over that. A path whose first name is no application skin leaves both outputs.
  static void ResolvePathFonts(const StringArray &path, RCPtr<LFontDescriptor> &inheritedFont,
                               RCPtr<LFontDescriptor> &appSkinFont);
  // The fonts the font panel shows as inherited: the parent's and the base (application) font.
  void GetInheritedFonts(RCPtr<LFontDescriptor> &parentFont, RCPtr<LFontDescriptor> &baseFont) const;
  // The font the edited control is drawn with.
  RCPtr<LFontDescriptor> GetEffectiveFont() const;
  // The application's system font as a new font descriptor (a default one when the desktop
  // does not tell).
  static RCPtr<LFontDescriptor> GetSystemFontDescriptor();

  // ---- Loading, information, caption ----

  // Makes the working copy from the registered descriptor at the descriptor's place and fills
  // every page from it: 0; E_FAIL for no descriptor or one no longer registered (the pages keep
  // what they show).
  ZRRESULT LoadDescriptor(const RCPtr<LControlDescriptor> &descriptor);
  // The live control, and the information line from its own descriptor: 0; E_FAIL for null.
  ZRRESULT SetRuntimeControl(const RCPtr<LControl> &control);
  // Names the dialog (through its parent when it has one): the rename's result.
  ZRRESULT SetEditorName(const String &name);
  // The caption: "ROOT" or the skin identifier, " : ", the class, " : ", the control name, with
  // "(*count) " in front while there are unsaved edits. The window title's result.
  ZRRESULT UpdateCaption(uint32_t count);
  String GetCaption() const;

  // ---- Applying edits ----

  // Runs the apply cycle now, reloading every page afterwards when asked.
  ZRRESULT RequestUpdate(bool reload);
  // Carries the working copy to the other registered descriptors of the control; how many of
  // them changed.
  uint32_t PropagateEdits();
  // The baseline becomes a copy of the working copy with tables, a placement and children of its
  // own (the pages change those in place): no unsaved edits.
  void ResetBaseline();
  // The working copy differs from the baseline in anything the pages edit: what the descriptors'
  // equality compares, the overrides of each look slot, and the children's class, name, skin and
  // placement (the baseline holds copies of them, not the children themselves).
  bool HasUnsavedEdits() const;

  // ---- The look list page ----

  // Fills the look list page from the working copy. 0.
  ZRRESULT RefreshLookList();

  // ---- What the editor holds ----

  const RCPtr<LControl> &GetRuntimeControl() const { return mRuntimeControl; }
  const RCPtr<LControlDescriptor> &GetWorkingDescriptor() const { return mWorkingDescriptor; }
  const RCPtr<LControlDescriptor> &GetBaselineDescriptor() const { return mBaselineDescriptor; }
  const StringArray &GetAncestorPath() const { return mAncestorPath; }
  const StringArray &GetChildNames() const { return mChildNames; }
  uint32_t GetLastChangedCount() const { return mLastChangedCount; }

 protected:
  ~LControlEditDlg() override;

  // The apply cycle, and another editor's broadcast.
  NHRESULT OnValueChange(const NotificationDistributorRCPtr &sender,
                         const ConstNotificationRCPtr &notification);
  NHRESULT OnUpdateRequest(const NotificationDistributorRCPtr &sender,
                           const ConstNotificationRCPtr &notification);
  NHRESULT OnAppEditsExported(const NotificationDistributorRCPtr &sender,
                              const ConstNotificationRCPtr &notification);
  // The save question of the last editor to close.
  NHRESULT OnDialogClosing(const NotificationDistributorRCPtr &sender,
                           const ConstNotificationRCPtr &notification);
  // The look list page's buttons and combo boxes, and renaming the class.
  NHRESULT OnEditCommand(const NotificationDistributorRCPtr &sender,
                         const ConstNotificationRCPtr &notification);
  NHRESULT OnCopyTextDescriptorRequest(const NotificationDistributorRCPtr &sender,
                                       const ConstNotificationRCPtr &notification);
  NHRESULT OnLookListTabSelected(const NotificationDistributorRCPtr &sender,
                                 const ConstNotificationRCPtr &notification);
  NHRESULT OnRenameLookMenu(const NotificationDistributorRCPtr &sender,
                            const ConstNotificationRCPtr &notification);
  // The main menu's commands.
  NHRESULT OnGotoMenu(const NotificationDistributorRCPtr &sender,
                      const ConstNotificationRCPtr &notification);
  NHRESULT OnExportMenu(const NotificationDistributorRCPtr &sender,
                        const ConstNotificationRCPtr &notification);

 private:
  // Initialize's parts.
  void BindChildren();
  void SubscribeChildren();

  // Loading's parts.
  void ShowInformation(const String &controlName, const String &className);
  void RebuildChildNames();
  void RebuildGotoMenu();
  void ShowLayout(bool topLevel, const StringArray &siblings);
  void ShowFont(bool topLevel);
  void ShowClassTables();
  String DescribeClass(const String &className) const;
  void RenameClass();

  // The apply cycle's parts.
  void ReadLayoutBack();
  void ReadFontBack();
  void ReadLookBack();
  uint32_t ReskinAndPropagate();
  void DropRuntimeControl();
  void BroadcastUpdate();
  // Shows a failed export; true when the export succeeded.
  static bool ExportEdits();

  // The look list page's parts.
  void ShowActiveSuffixes();
  String LookSlotName(uint32_t index) const;
  void ShowLookSlot();
  void SelectLookName(const String &name);
  void ChangeSkinName();
  void EditLookList();
  void RenameSkin();
  void TakeSkinUnderNewName(const String &name);
  void ShowSkinNames(const String &current);

  // The open editors are a list for the whole process.
  static void AddToOpenEditors(LControlEditDlg &editor);
  static void RemoveFromOpenEditors(LControlEditDlg &editor);
  // A new editor window, its dialog; null when the layout is missing or the window no editor.
  static RCPtr<LControlEditDlg> CreateEditorWindow();

  RCPtr<LNotificationHandler<LControlEditDlg>> mHandlerTable;
  RCPtr<LControl> mRuntimeControl;
  RCPtr<LControlDescriptor> mBaselineDescriptor;
  RCPtr<LControlDescriptor> mWorkingDescriptor;
  StringArray mChildNames;
  RCPtr<LMainMenu> mMainMenu;
  RCPtr<LPanel> mChildrenPanel;
  RCPtr<LTabControl> mTabControl;
  RCPtr<LScrollView> mClassPage;
  RCPtr<LScrollView> mLayoutPage;
  RCPtr<LScrollView> mLookListPage;
  RCPtr<LButton> mButtonClipToParent;
  RCPtr<LButton> mButtonIsVisible;
  RCPtr<LButton> mButtonIsEnabled;
  RCPtr<LButton> mButtonIsScaled;
  RCPtr<LFontSelectionPanel> mFontPanel;
  RCPtr<LSizeOrPositionPanel> mXMaxSizeToControl;
  RCPtr<LSizeOrPositionPanel> mXMinSizeToControl;
  RCPtr<LSizeOrPositionPanel> mXPosition;
  RCPtr<LSizeOrPositionPanel> mXSizeToControl;
  RCPtr<LSizeOrPositionPanel> mYMaxSizeToControl;
  RCPtr<LSizeOrPositionPanel> mYMinSizeToControl;
  RCPtr<LSizeOrPositionPanel> mYPosition;
  RCPtr<LSizeOrPositionPanel> mYSizeToControl;
  RCPtr<LTextBox> mTextBoxClassName;
  RCPtr<LButton> mRenameClassButton;
  RCPtr<LControlEditStringPropertyPanel> mCreateParamsPanel;
  RCPtr<LControlEditStringPropertyPanel> mStringsPanel;
  RCPtr<LControlEditStringPropertyPanel> mChildrenPropertyPanel;
  RCPtr<LStringTable> mStringTable;
  RCPtr<LCreateParamTable> mCreateParams;
  RCPtr<LLabel> mLabelNumLooks;
  RCPtr<LComboBox> mComboTextBoxSkin;
  RCPtr<LComboBox> mComboBoxShowActiveSuffixes;
  RCPtr<LButton> mButtonIsExternalFile;
  RCPtr<LControl> mPanelAddRemoveSelectLook;
  RCPtr<LButton> mButtonEditLookList;
  RCPtr<LButton> mButtonRenameSkin;
  RCPtr<LComboBox> mComboBoxSelectedLook;
  RCPtr<LComboBox> mComboBoxLookName;
  RCPtr<LTabControl> mLookTabControl;
  RCPtr<LLookEditPanel> mOriginalLook;
  RCPtr<LLookEditPanel> mOverrideLook;
  StringArray mAncestorPath;
  // The font and flag the last load gave the font page. The page cannot show every stored value
  // (a top-level control is shown not inheriting; the size box clamps and rounds; the vertical
  // overflow has no wrap), so an apply takes from the page only what the user changed there.
  RCPtr<LFontDescriptor> mLoadedFont;
  bool mLoadedFontInherits = false;
  // Set while the editor fills its own children: their notifications are no user edits.
  bool mUpdating = false;

  RCPtr<LControl> mInfoLabel;
  // The descriptors the last apply cycle changed, for the caption.
  uint32_t mLastChangedCount = 0;
  // This editor's mark on its broadcasts, so that it knows its own when they come back.
  uint64_t mSerial;
  bool mListed = false;
  bool mLookNameMenuHeld = false;
};

}  // namespace ZR
