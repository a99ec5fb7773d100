// The control editor dialog: binding its layout, the menu commands, the list of open editors,
// opening and closing. Loading (ControlEditDlgLoading.cpp), the apply cycle
// (ControlEditDlgApplying.cpp) and the look list page (ControlEditDlgLooks.cpp) are beside it.
#include "ZRFramework/Controls/ControlEditDlg.h"

#include <atomic>

#include "ZRFramework/ControlBase/ControlNotificationNames.h"
#include "ZRFramework/ControlBase/RootWindow.h"
#include "ZRFramework/Controls/Button.h"
#include "ZRFramework/Controls/ComboBox.h"
#include "ZRFramework/Controls/DescriptorEditorSupport.h"
#include "ZRFramework/Controls/EditorPanelSupport.h"
#include "ZRFramework/Controls/FontSelectionPanel.h"
#include "ZRFramework/Controls/Label.h"
#include "ZRFramework/Controls/LookEditPanel.h"
#include "ZRFramework/Controls/MainMenu.h"
#include "ZRFramework/Controls/Panel.h"
#include "ZRFramework/Controls/ScrollView.h"
#include "ZRFramework/Controls/SizeOrPositionPanel.h"
#include "ZRFramework/Controls/TabControl.h"
#include "ZRFramework/Controls/TextBox.h"
#include "ZRFramework/Notification/NotificationCenterManager.h"
#include "ZRFramework/ObjectBase/Exceptions.h"
#include "ZRFramework/System/AutoBusyIndicator.h"
#include "ZRFramework/Utilities/Storage/RCPtrArray.h"

namespace ZR {

namespace {

using String = StringT<wchar_t, char>;
using EditorList = RCPtrArray<LControlEditDlg, 1, 0>;

// The line numbers that the error texts raised in this file carry. They are part of the texts
// (what callers and logs compare), so they stay as they are wherever the raising code moves.
struct ControlEditDlgErrorLines {
  static constexpr int kRenameLookMenu = 329;
  static constexpr int kAppEditsExported = 330;
};

constexpr const char kControlEditDlgInitialize[] = "ZR::LControlEditDlg::Initialize";
constexpr const wchar_t *kControlEditDlgClass = L"LControlEditDlg";
constexpr const wchar_t *kControlEditorLayout = L"dialogControlEditor";
constexpr const char *kLoadingEditorText = "Loading Control Edit Dialog...";
constexpr const wchar_t *kRenameLookLabel = L"Rename Look...";

// Every open editor, the oldest first. Never destroyed: an editor still listed at exit would
// otherwise be released after the registries its descriptors live in.
EditorList &OpenEditors() {
  static auto *editors = new EditorList();
  return *editors;
}

uint64_t NextEditorSerial() {
  static std::atomic<uint64_t> serial{0};
  // The increment comes before the return, so the first serial is 1, and the atomic keeps serials
  // distinct even when editors are made on several threads.
  return ++serial;
}

// A tab page of the tab control as T; null, reported, when it is missing or no T.
template <class T>
RCPtr<T> FindEditorPage(const RCPtr<LTabControl> &tabs, const wchar_t *pageName) {
  // Without a tab control the page is not reported as well; the result is simply null.
  if (tabs.IsNull()) return nullptr;
  const RCPtr<LControl> page = tabs->GetPage(pageName);
  RCPtr<T> typed(dynamic_cast<T *>(page.Get()));
  // The last argument tells the two failures apart: true when the page exists but has another
  // type, false when there is none.
  if (typed.IsNull()) ReportMissingEditorChild(kControlEditDlgClass, pageName, !page.IsNull());
  return typed;
}

// The named child of a parent that may be missing itself.
template <class T>
RCPtr<T> FindEditorChildOf(const RCPtr<LControl> &parent, const wchar_t *childName) {
  // Lets BindChildren chain lookups without tests: a missing page gives null for each control
  // searched below it.
  if (parent.IsNull()) return nullptr;
  return FindEditorChild<T>(*parent, childName, kControlEditDlgClass);
}

}  // namespace

LControlEditDlg::LControlEditDlg(const RCPtr<LControl> &parent, const String &name)
    : LDialog(parent, name), mSerial(NextEditorSerial()) {}

LControlEditDlg::~LControlEditDlg() = default;

void LControlEditDlg::ReceiveNotification(const NotificationDistributorRCPtr &sender,
                                          const ConstNotificationRCPtr &notification) {
  if (IsCreated() && DispatchAtLevel(mHandlerTable, sender, notification)) return;
  LDialog::ReceiveNotification(sender, notification);
}

ZRRESULT LControlEditDlg::UnregisterNotification(const NotificationDistributorRCPtr &distributor,
                                                 NotificationID id) {
  if (!mHandlerTable.IsNull()) mHandlerTable->RemoveHandler(distributor, id);
  return LDialog::UnregisterNotification(distributor, id);
}

// ==== Binding the layout ====

ZRRESULT LControlEditDlg::Initialize() {
  // The base result is kept and returned at the end, while the set-up below runs in any case. The
  // order matters: the table must exist before SubscribeChildren uses it, and BindChildren must
  // have filled the members that SubscribeChildren reads.
  const ZRRESULT result = LDialog::Initialize();
  mHandlerTable = new LNotificationHandler<LControlEditDlg>(this);
  BindChildren();
  SubscribeChildren();
  // Paired with DetachEditorRenameMenu in ReleaseInternalReferences; both work on
  // mLookNameMenuHeld, so the two calls must be kept together.
  AttachEditorRenameMenu(mComboBoxLookName, *this, kRenameLookLabel, mLookNameMenuHeld);
  // The look-name box's menu hands its command to the editor without a sender.
  if (mHandlerTable->RegisterHandlerOnReceiver(&LControlEditDlg::OnRenameLookMenu,
                                               kNidRenameComponent) < 0) {
    ZR_RAISE_FAILED_RESULT_AT_LINE(E_FAIL, kControlEditDlgInitialize,
                                   ControlEditDlgErrorLines::kRenameLookMenu);
  }
  const NotificationCenterRCPtr center = GetApplicationNotificationCenter();
  const ZRRESULT exported = mHandlerTable->AddHandler(
      &LControlEditDlg::OnAppEditsExported, NotificationDistributorRCPtr(center.Get()),
      kNidAppEditsExported);
  // A failure here raises, whereas SubscribeChildren ignores the results of its registrations.
  if (exported < 0) {
    ZR_RAISE_FAILED_RESULT_AT_LINE(exported, kControlEditDlgInitialize,
                                   ControlEditDlgErrorLines::kAppEditsExported);
  }
  // The dialog listens to itself here, so its own closing notification reaches OnDialogClosing
  // through the same table as the children's.
  mHandlerTable->AddHandler(&LControlEditDlg::OnDialogClosing, NotificationDistributorRCPtr(this),
                            kNidDialogClosing);
  return result;
}

// Fills the members from the names used in the layout. Parents come before what lies in them: the
// tab control, then its pages, then the controls on each page. A name or nesting level changed in
// the layout must be changed here too, or the member stays null and its subscription is skipped.
void LControlEditDlg::BindChildren() {
  const wchar_t *const owner = kControlEditDlgClass;
  mMainMenu = FindEditorChild<LMainMenu>(*this, L"mainMenu", owner);
  // Connects the menu with this dialog, whose QueryMenuItemState supplies the items' states.
  if (!mMainMenu.IsNull()) mMainMenu->SetMenuItemUpdater(GetMenuItemUpdater());
  mInfoLabel = FindEditorChild<LControl>(*this, L"controlInfoLabel", owner);
  mTabControl = FindEditorChild<LTabControl>(*this, L"tabControl", owner);
  mClassPage = FindEditorPage<LScrollView>(mTabControl, L"class");
  // The same child name is looked up again below as a string property panel, so mChildrenPanel and
  // mChildrenPropertyPanel are two typed views of one child.
  mChildrenPanel = FindEditorChildOf<LPanel>(RCPtr<LControl>(mClassPage.Get()), L"panelViewChildren");
  mLayoutPage = FindEditorPage<LScrollView>(mTabControl, L"layout");
  mLookListPage = FindEditorPage<LScrollView>(mTabControl, L"looklist");
  // The dialog grows downwards with what its pages hold, and scrolls.
  SetAutoClientExtent(2, 0, 5);

  // The page is wrapped again as a plain control because the helper takes its parent in that type;
  // a null page stays null.
  const RCPtr<LControl> layout(mLayoutPage.Get());
  const RCPtr<LControl> appearance = FindEditorChildOf<LControl>(layout, L"appearance");
  mButtonClipToParent = FindEditorChildOf<LButton>(appearance, L"buttonClipToParent");
  mButtonIsVisible = FindEditorChildOf<LButton>(appearance, L"buttonIsVisible");
  mButtonIsEnabled = FindEditorChildOf<LButton>(appearance, L"buttonIsEnabled");
  mButtonIsScaled = FindEditorChildOf<LButton>(appearance, L"buttonIsScaled");
  mFontPanel = FindEditorChildOf<LFontSelectionPanel>(layout, L"font");
  // Only xSizeToControl and ySizeToControl sit inside this group; the minimum, maximum and
  // position panels are looked up directly on the layout page.
  const RCPtr<LControl> sizes = FindEditorChildOf<LControl>(layout, L"sizeToControls");
  mXMinSizeToControl = FindEditorChildOf<LSizeOrPositionPanel>(layout, L"xMinSizeToControl");
  mXMaxSizeToControl = FindEditorChildOf<LSizeOrPositionPanel>(layout, L"xMaxSizeToControl");
  mXSizeToControl = FindEditorChildOf<LSizeOrPositionPanel>(sizes, L"xSizeToControl");
  mXPosition = FindEditorChildOf<LSizeOrPositionPanel>(layout, L"xPosition");
  mYMinSizeToControl = FindEditorChildOf<LSizeOrPositionPanel>(layout, L"yMinSizeToControl");
  mYMaxSizeToControl = FindEditorChildOf<LSizeOrPositionPanel>(layout, L"yMaxSizeToControl");
  mYSizeToControl = FindEditorChildOf<LSizeOrPositionPanel>(sizes, L"ySizeToControl");
  mYPosition = FindEditorChildOf<LSizeOrPositionPanel>(layout, L"yPosition");

  const RCPtr<LControl> classPage(mClassPage.Get());
  mTextBoxClassName = FindEditorChildOf<LTextBox>(classPage, L"textBoxClassName");
  if (!mTextBoxClassName.IsNull()) mTextBoxClassName->SetReadOnly(true);
  mRenameClassButton = FindEditorChildOf<LButton>(classPage, L"renameClassButton");
  mCreateParamsPanel =
      FindEditorChildOf<LControlEditStringPropertyPanel>(classPage, L"createParamsEditPanel");
  mStringsPanel = FindEditorChildOf<LControlEditStringPropertyPanel>(classPage, L"strings");
  mChildrenPropertyPanel =
      FindEditorChildOf<LControlEditStringPropertyPanel>(classPage, L"panelViewChildren");

  const RCPtr<LControl> lookList(mLookListPage.Get());
  mComboTextBoxSkin = FindEditorChildOf<LComboBox>(lookList, L"comboTextBoxSkin");
  if (!mComboTextBoxSkin.IsNull()) mComboTextBoxSkin->SetReadOnly(true);
  mComboBoxShowActiveSuffixes = FindEditorChildOf<LComboBox>(lookList, L"comboBoxShowActiveSuffixes");
  mButtonIsExternalFile = FindEditorChildOf<LButton>(lookList, L"buttonIsExternalFile");
  mPanelAddRemoveSelectLook = FindEditorChildOf<LControl>(lookList, L"panelAddRemoveSelectLook");
  mLabelNumLooks = FindEditorChildOf<LLabel>(mPanelAddRemoveSelectLook, L"labelNumLooks");
  mComboBoxSelectedLook = FindEditorChildOf<LComboBox>(mPanelAddRemoveSelectLook, L"comboBoxSelectedLook");
  mComboBoxLookName = FindEditorChildOf<LComboBox>(mPanelAddRemoveSelectLook, L"comboBoxLookName");
  mButtonEditLookList = FindEditorChildOf<LButton>(mPanelAddRemoveSelectLook, L"buttonEditLookList");
  mButtonRenameSkin = FindEditorChildOf<LButton>(lookList, L"buttonRenameSkin");
  // This "tabControl" is the one inside the look list page, not the dialog's own of the same name
  // bound above; searching from lookList keeps the two apart. It must be bound before the two look
  // pages that are taken from it.
  mLookTabControl = FindEditorChildOf<LTabControl>(lookList, L"tabControl");
  mOriginalLook = FindEditorPage<LLookEditPanel>(mLookTabControl, L"originalLook");
  mOverrideLook = FindEditorPage<LLookEditPanel>(mLookTabControl, L"overrideLook");
}

void LControlEditDlg::SubscribeChildren() {
  // A missing child is refused by the table (no sender); what it would have told is then not
  // heard, which is all a layout without it can ask for.
  const auto subscribe = [this](auto method, const auto &child, const wchar_t *id) {
    if (!child.IsNull()) mHandlerTable->RegisterHandler(method, EditorDistributorOf(child), id);
  };
  // The list holds the addresses of the members, so the loop reads what BindChildren stored
  // without copying the pointers.
  for (const RCPtr<LSizeOrPositionPanel> *panel :
       {&mXMinSizeToControl, &mXMaxSizeToControl, &mXSizeToControl, &mXPosition,
        &mYMinSizeToControl, &mYMaxSizeToControl, &mYSizeToControl, &mYPosition}) {
    subscribe(&LControlEditDlg::OnValueChange, *panel, kNidValueChange);
  }
  for (const RCPtr<LButton> *button :
       {&mButtonClipToParent, &mButtonIsVisible, &mButtonIsEnabled, &mButtonIsScaled}) {
    subscribe(&LControlEditDlg::OnValueChange, *button, kNidValueChange);
  }
  subscribe(&LControlEditDlg::OnValueChange, mFontPanel, kNidValueChange);
  for (const RCPtr<LControlEditStringPropertyPanel> *panel :
       {&mCreateParamsPanel, &mStringsPanel, &mChildrenPropertyPanel}) {
    subscribe(&LControlEditDlg::OnValueChange, *panel, kNidValueChange);
  }
  // The skin box is heard for validated text as well as for a selection, and both lead to the same
  // handler.
  subscribe(&LControlEditDlg::OnEditCommand, mComboTextBoxSkin, kNidTextBoxValidated);
  subscribe(&LControlEditDlg::OnEditCommand, mComboTextBoxSkin, kNidSelectionChange);
  for (const RCPtr<LButton> *button : {&mButtonIsExternalFile, &mButtonEditLookList, &mButtonRenameSkin}) {
    subscribe(&LControlEditDlg::OnEditCommand, *button, kNidLeftClick);
  }
  // The two look boxes differ on purpose in their handler: choosing which look is selected is a
  // command, while choosing a look's name counts as an edited value.
  subscribe(&LControlEditDlg::OnEditCommand, mComboBoxSelectedLook, kNidSelectionChange);
  subscribe(&LControlEditDlg::OnValueChange, mComboBoxLookName, kNidSelectionChange);
  for (const RCPtr<LLookEditPanel> *look : {&mOriginalLook, &mOverrideLook}) {
    subscribe(&LControlEditDlg::OnValueChange, *look, kNidValueChange);
    subscribe(&LControlEditDlg::OnCopyTextDescriptorRequest, *look, kNidCopyTextDescriptorReq);
  }
  subscribe(&LControlEditDlg::OnEditCommand, mRenameClassButton, kNidLeftClick);
  const NotificationCenterRCPtr center = GetApplicationNotificationCenter();
  // Without an application notification center the three requests are skipped and the dialog still
  // works on its own. One handler serves all three, so it has to tell them apart by the
  // notification it is given.
  if (!center.IsNull()) {
    const NotificationDistributorRCPtr application(center.Get());
    for (const wchar_t *id : {kNidControlEditDlgUpdateAndReskinReq,
                              kNidControlEditDlgUpdateReskinAndReloadReq,
                              kNidControlEditDlgDescriptorUpdated}) {
      mHandlerTable->RegisterHandler(&LControlEditDlg::OnUpdateRequest, application, id);
    }
  }
  subscribe(&LControlEditDlg::OnLookListTabSelected, mLookTabControl, LTabControl::kNidTabSelected);
}

ZRRESULT LControlEditDlg::ReleaseInternalReferences() {
  // Keeps the editor alive through the whole method: leaving the open list gives up the list's
  // reference, which could otherwise be the last one while the base call is still to come.
  const RCPtr<LControl> self(this);
  DetachEditorRenameMenu(mComboBoxLookName, *this, mLookNameMenuHeld);
  RemoveFromOpenEditors(*this);
  return LDialog::ReleaseInternalReferences();
}

// ==== The main menu ====

ZRRESULT LControlEditDlg::RegisterWithRoot() {
  const RCPtr<LRootWindow> &window = GetRootWindowSlot();
  // The menu commands are heard from the root window, so they are subscribed here, where that
  // window is at hand, rather than in Initialize. Going to the parent and going to a child share
  // OnGotoMenu.
  if (!mHandlerTable.IsNull() && !window.IsNull()) {
    const NotificationDistributorRCPtr root(window.Get());
    mHandlerTable->AddHandler(&LControlEditDlg::OnGotoMenu, root, kNidMenuGotoParent);
    mHandlerTable->AddHandler(&LControlEditDlg::OnGotoMenu, root, kNidMenuGotoChild);
    mHandlerTable->AddHandler(&LControlEditDlg::OnExportMenu, root, kNidMenuFileExport);
  }
  return LDialog::RegisterWithRoot();
}

ZRRESULT LControlEditDlg::QueryMenuItemState(const RCPtr<LMenuDescriptor> &, int32_t,
                                             const String &command, MenuItemState &state) {
  // Only the command for going to a child depends on the editor's content: it is enabled when at
  // least one child name is held. For other commands the state is left as it came in.
  if (command == String(kNidMenuGotoChild)) state.enabled = mChildNames.GetCount() > 0;
  return S_OK;
}

// ==== The open editors ====

void LControlEditDlg::AddToOpenEditors(LControlEditDlg &editor) {
  // A second call does nothing, so one list entry always goes with one step of the internal count.
  // Without the test an editor could be listed twice, and RemoveFromOpenEditors would take out
  // only one of the entries.
  if (editor.mListed) return;
  OpenEditors().AddItem(RCPtr<LControlEditDlg>(&editor));
  // The list's reference is the editor's own: once nothing else holds the editor, it leaves
  // the list (ReleaseInternalReferences).
  editor.AdjustInternalRefCount(+1);
  editor.mListed = true;
}

// Undoes AddToOpenEditors and may be called more than once: both OnDialogClosed and
// ReleaseInternalReferences call it, and the later call returns at the flag.
void LControlEditDlg::RemoveFromOpenEditors(LControlEditDlg &editor) {
  if (!editor.mListed) return;
  EditorList &editors = OpenEditors();
  for (int32_t i = 0; i < editors.GetCount(); ++i) {
    if (editors.GetConstPtrAt(static_cast<uint32_t>(i))->Get() != &editor) continue;
    // The flag is cleared before the reference goes, so a release that leads back here through
    // ReleaseInternalReferences returns at once.
    editor.mListed = false;
    editor.AdjustInternalRefCount(-1);
    // Takes over the list's reference, so that it is dropped when this local goes out of scope,
    // after the array has finished its removal, and not in the middle of it.
    RCPtr<LControlEditDlg> removed;
    editors.RemoveItem(static_cast<uint32_t>(i), removed);
    return;
  }
}

bool LControlEditDlg::HasOpenEditors() { return OpenEditors().GetCount() >= 1; }

int32_t LControlEditDlg::GetOpenEditorCount() { return OpenEditors().GetCount(); }

void LControlEditDlg::OnDialogClosed() {
  // Needed because RemoveFromOpenEditors may give up the last other reference to this editor.
  const RCPtr<LControl> self(this);
  LDialog::OnDialogClosed();
  RemoveFromOpenEditors(*this);
}

// Builds the text that identifies an editor; it is stored as the editor's name and compared on
// each opening. App skin "Main", skin "Button" and control "ok" give "Main|Button|ok"; with an
// empty app skin name the key is "ROOT|Button|ok". Without an identifier it ends after the second
// bar. Both opening methods and FindEditorForControl must build it here, or an open editor would
// not be found again.
String LControlEditDlg::MakeEditorKey(const ConstRCPtr<LControlDescriptor> &descriptor) {
  if (descriptor.IsNull()) return String();
  const String appSkinName = descriptor->GetAppSkinName();
  String key = appSkinName.IsEmpty() ? String(L"ROOT|") : appSkinName + String(L"|");
  key = key + descriptor->GetSkinName() + String(L"|");
  const ConstRCPtr<LControlIdentifier> &identifier = descriptor->GetIdentifier();
  if (!identifier.IsNull()) key = key + identifier->GetControlName();
  return key;
}

// Matches by key, not by control: two controls whose descriptors carry the same skin and control
// names lead to the same editor.
RCPtr<LControlEditDlg> LControlEditDlg::FindEditorForControl(const RCPtr<LControl> &control) {
  if (control.IsNull()) return nullptr;
  const String key = MakeEditorKey(ConstRCPtr<LControlDescriptor>(control->GetDescriptor().Get()));
  const EditorList &editors = OpenEditors();
  for (int32_t i = 0; i < editors.GetCount(); ++i) {
    const RCPtr<LControlEditDlg> &editor = *editors.GetConstPtrAt(static_cast<uint32_t>(i));
    if (editor->GetName() == key) return editor;
  }
  return nullptr;
}

RCPtr<LControlEditDlg> LControlEditDlg::CreateEditorWindow() {
  return OpenEditorRoot<LControlEditDlg>(kControlEditorLayout, true, true, true, false);
}

// Reuses the editor already open for the descriptor's key and otherwise creates one. A reused
// editor is only raised: the given ancestor path is not applied and nothing is loaded again, so
// its present content stays.
RCPtr<LControlEditDlg> LControlEditDlg::OpenForDescriptor(const RCPtr<LControlDescriptor> &descriptor,
                                                          const StringArray &ancestorPath) {
  if (descriptor.IsNull()) return nullptr;
  const String key = MakeEditorKey(ConstRCPtr<LControlDescriptor>(descriptor.Get()));
  const EditorList &editors = OpenEditors();
  for (int32_t i = 0; i < editors.GetCount(); ++i) {
    // A counted copy, not a reference into the list, so the editor stays valid if raising its
    // window changes the list.
    const RCPtr<LControlEditDlg> editor = *editors.GetConstPtrAt(static_cast<uint32_t>(i));
    if (editor->GetName() != key) continue;
    RaiseEditorWindow(*editor, true);
    return editor;
  }
  const RCPtr<LControlEditDlg> editor = CreateEditorWindow();
  if (editor.IsNull()) return nullptr;
  {
    // The braces end the busy indicator as soon as loading is done, before the editor is returned.
    const CAutoBusyIndicator busy(kLoadingEditorText);
    RaiseEditorWindow(*editor, true);
    // The name is set before the editor is listed, because later openings recognise a listed
    // editor by its name alone.
    editor->SetEditorName(key);
    AddToOpenEditors(*editor);
    if (&editor->mAncestorPath != &ancestorPath) editor->mAncestorPath = ancestorPath;
    editor->LoadDescriptor(descriptor);
    // Comes after LoadDescriptor, so the baseline is taken from the loaded descriptor and not from
    // the empty dialog.
    editor->ResetBaseline();
  }
  return editor;
}

RCPtr<LControlEditDlg> LControlEditDlg::OpenForControl(const RCPtr<LControl> &control) {
  const CAutoBusyIndicator busy(kLoadingEditorText);
  // The search accepts a null control and finds nothing for it, so the null test can follow below.
  if (const RCPtr<LControlEditDlg> open = FindEditorForControl(control); !open.IsNull()) {
    RaiseEditorWindow(*open, false);
    return open;
  }
  if (control.IsNull()) return nullptr;
  const RCPtr<LControlEditDlg> editor = CreateEditorWindow();
  if (editor.IsNull()) return nullptr;
  RaiseEditorWindow(*editor, true);
  editor->SetEditorName(MakeEditorKey(ConstRCPtr<LControlDescriptor>(control->GetDescriptor().Get())));
  AddToOpenEditors(*editor);
  // In place by the time the descriptor is loaded; this is the step that sets this way of opening
  // apart from OpenForDescriptor, which passes an ancestor path instead.
  editor->SetRuntimeControl(control);
  editor->LoadDescriptor(control->GetDescriptor());
  editor->ResetBaseline();
  return editor;
}

// Closes the editors from the newest to the oldest and stops at the first that cannot be closed.
// It then returns false, and those closed before it stay closed. With no editor open it returns
// true.
bool LControlEditDlg::CloseAll() {
  const int32_t count = OpenEditors().GetCount();
  for (int32_t i = count - 1; i >= 0; --i) {
    // Closing one editor may take others off the list, so the index is checked against the current
    // count. If closing number 2 of three also removes another, one is left: index 1 is skipped
    // and index 0 is handled.
    if (i >= OpenEditors().GetCount()) continue;
    // This copy keeps the editor alive after OnDialogClosed has taken it off the list.
    const RCPtr<LControlEditDlg> editor = *OpenEditors().GetConstPtrAt(static_cast<uint32_t>(i));
    // Fetched before EndDialog, because the window is still needed for its key queue once the
    // dialog has ended.
    const RCPtr<LRootWindow> window = editor->GetRootWindowSlot();
    // A window with a modal child is not closed under it; the child is brought to the front so
    // that the user can see what is holding up the closing.
    if (!window.IsNull() && !window->GetModalChild().IsNull()) {
      if (IWindowOSServices *services = window->GetModalChild()->GetWindowServices()) {
        services->BringToTop();
      }
      return false;
    }
    if (!editor->EndDialog(0)) return false;
    if (!window.IsNull()) window->ProcessKeyQueue(false);
  }
  return true;
}

}  // namespace ZR
