/*
 * Edits a copy of the running application descriptor in a dialog and writes it into the skin tree.
 * Open copies the factory's descriptor into mEdited; the panels change that copy in place, and
 * their notifications lead to ApplyEdits, which hands it to the factory. ExportEdits then saves
 * whatever descriptor the factory holds. mBaseline, a further copy taken at opening and after a
 * completed export, is what mEdited is compared with for the caption's mark and the question on
 * closing. While mUpdating is set, the editor is filling its own controls and the handlers that
 * test it take no edit from them.
 */
#include "ZRFramework/Controls/AppEditDlg.h"

#include <exception>
#include <string>
#include <vector>

#include "ZRFramework/Application/AppFolders.h"
#include "ZRFramework/ControlBase/ControlBaseServices.h"
#include "ZRFramework/ControlBase/ControlFactory.h"
#include "ZRFramework/ControlBase/ControlNotificationNames.h"
#include "ZRFramework/ControlBase/RootWindow.h"
#include "ZRFramework/ControlBase/SkinCodeGenerator.h"
#include "ZRFramework/ControlBase/SkinTreeFiles.h"
#include "ZRFramework/Controls/AppChildrenPanel.h"
#include "ZRFramework/Controls/AppSkinsPanel.h"
#include "ZRFramework/Controls/ControlEditDlg.h"
#include "ZRFramework/Controls/ControlEditStringPropertyPanel.h"
#include "ZRFramework/Controls/DescriptorEditorServices.h"
#include "ZRFramework/Controls/DescriptorEditorSupport.h"
#include "ZRFramework/Controls/EditorPanelSupport.h"
#include "ZRFramework/Controls/FontSelectionPanel.h"
#include "ZRFramework/Controls/ListBox.h"
#include "ZRFramework/Controls/MainMenu.h"
#include "ZRFramework/Controls/StringTableSpreadsheet.h"
#include "ZRFramework/Controls/TextBox.h"
#include "ZRFramework/Notification/Notification.h"
#include "ZRFramework/Notification/NotificationCenterManager.h"
#include "ZRFramework/Renderer/RendererServices.h"
#include "ZRFramework/System/ApplicationServices.h"
#include "ZRFramework/System/AutoBusyIndicator.h"
#include "ZRFramework/System/FileDialog.h"
#include "ZRFramework/Utilities/Storage/StringUtf8.h"

namespace ZR {

namespace {

using String = StringT<wchar_t, char>;

constexpr const wchar_t *kAppEditDlgClass = L"LAppEditDlg";
constexpr const wchar_t *kAppEditorLayout = L"dialogAppSkinEditor";
constexpr const wchar_t *kCaptionStart = L"Edit Application: ";
constexpr const wchar_t *kUnsavedMark = L"(*)";
constexpr const wchar_t *kAppSaveQuestion =
    L"The Appplication Descriptor has unsaved changes. Would you like to save ?";
constexpr const wchar_t *kAppSaveQuestionCaption = L"Save Changes";
constexpr const wchar_t *kAppExportCaption = L"Export";
// The Go To menu: the second of the menu bar.
constexpr int32_t kGotoMenuIndex = 1;

// The one open editor. Never destroyed: the editor leaves it when it closes, and a reference
// let go after the program's end would reach a framework that is gone.
RCPtr<LAppEditDlg> &OpenEditorSlot() {
  static auto *slot = new RCPtr<LAppEditDlg>();
  return *slot;
}

// Null when the control services are not there; the callers test the result before they use it.
RCPtr<LControlFactory> Factory() {
  IControlBaseServices *services = GetControlBaseServices();
  return services == nullptr ? nullptr : services->GetControlFactory();
}

// The desktop's font as a font descriptor: what a skin's font leaves open.
RCPtr<LFontDescriptor> AppEditorSystemFont() {
  const RCPtr<LFontDescriptor> font = LFontDescriptor::Create();
  String face;
  float points = 0.0f;
  uint32_t style = 0;
  IRendererServices *services = GetRendererServices();
  // When the font cannot be read, the descriptor keeps what Create gave it, so the caller gets an
  // object in either case.
  if (services != nullptr && services->GetSystemFont(face, points, style) >= 0) {
    font->SetFaceName(face);
    font->SetSize(points);
    font->SetStyle(static_cast<int32_t>(style));
  }
  return font;
}

// The activated item of a menu command; null when there is none.
RCPtr<LMenuItemDescriptor> ActivatedItem(const ConstNotificationRCPtr &notification, int32_t &index) {
  // The cast gives null for a missing payload as well as for one of another type, and index is
  // then -1. The index is set even when the activation names no menu.
  const auto *activation = dynamic_cast<const LMenuActivationParam *>(notification->GetPayload().Get());
  index = activation == nullptr ? -1 : activation->GetIndex();
  if (activation == nullptr || activation->GetMenu().IsNull()) return nullptr;
  return activation->GetMenu()->GetItem(index);
}

// Why the skin tree was not written, for the user.
String SaveFailureReason(const String &root, const std::string &errorText) {
  // The empty root is tested first: with no tree to write to, the hint about starting the program
  // helps more than an error text would.
  if (root.IsEmpty()) {
    return String(L"the program runs on its built-in descriptor: start it with ZR_SKIN_ROOT naming a skin "
                  L"tree to export into");
  }
  if (!errorText.empty()) return FromUtf8(errorText);
  return String(L"its files could not be written");
}

// The skins' names and suffixes, character for character. The descriptors' equivalence takes
// names that differ only in case for the same skin, as skins are looked up; but the skin tree's
// file names keep the case they are written with, so a rename in case alone is an edit to save.
bool SkinNamesDiffer(const RCPtr<LApplicationDescriptor> &a, const RCPtr<LApplicationDescriptor> &b) {
  // Two missing descriptors count as the same, one missing as a difference.
  if (a.IsNull() || b.IsNull()) return a.IsNull() != b.IsNull();
  const LApplicationDescriptor::AppSkins &skinsA = a->GetAppSkins();
  const LApplicationDescriptor::AppSkins &skinsB = b->GetAppSkins();
  if (skinsA.GetCount() != skinsB.GetCount()) return true;
  // Skins are compared position by position, so a changed order counts as a difference too. A
  // rename from "Dark" to "dark" is found here although the equivalence test passes it.
  for (int32_t i = 0; i < skinsA.GetCount(); ++i) {
    const RCPtr<LAppSkin> &x = *skinsA.GetConstPtrAt(static_cast<uint32_t>(i));
    const RCPtr<LAppSkin> &y = *skinsB.GetConstPtrAt(static_cast<uint32_t>(i));
    if (x.IsNull() || y.IsNull()) {
      if (x.IsNull() != y.IsNull()) return true;
      continue;
    }
    if (!(x->ToString() == y->ToString())) return true;
  }
  return false;
}

}  // namespace

// Copies the skins one by one instead of sharing them, because the panels edit skins in place and
// the source must not change with them. The order is kept, so an index into one descriptor's skins
// means the same skin in the other. Null gives null.
RCPtr<LApplicationDescriptor> CopyApplicationDescriptor(const RCPtr<LApplicationDescriptor> &descriptor) {
  if (descriptor.IsNull()) return nullptr;
  LApplicationDescriptor::AppSkins skins;
  const LApplicationDescriptor::AppSkins &source = descriptor->GetAppSkins();
  for (int32_t i = 0; i < source.GetCount(); ++i) {
    const RCPtr<LAppSkin> &skin = *source.GetConstPtrAt(static_cast<uint32_t>(i));
    skins.AddItem(LAppSkin::CreateCopy(ConstRCPtr<LAppSkin>(skin.Get())));
  }
  const RCPtr<LApplicationDescriptor> copy = LApplicationDescriptor::Create(descriptor->GetName(), skins);
  // Create takes the name and the skins only, so the rest is carried over by hand. A property left
  // out here would be lost to the program as soon as ApplyEdits gives the copy to the factory.
  copy->SetLanguageList(descriptor->GetLanguages());
  copy->SetCurrentLanguage(descriptor->GetCurrentLanguage());
  // The copy draws from the same tree: once the factory holds it, what drawing keeps is counted
  // with what the tree's load spent, as it was before the first edit.
  copy->SetPixelBudget(descriptor->GetPixelBudget());
  return copy;
}

LAppEditDlg::LAppEditDlg(const RCPtr<LControl> &parent, const String &name) : LDialog(parent, name) {}

LAppEditDlg::~LAppEditDlg() = default;

// A notification for which DispatchAtLevel returns true does not reach LDialog; others do, and so
// does whatever arrives before the control is created.
void LAppEditDlg::ReceiveNotification(const NotificationDistributorRCPtr &sender,
                                      const ConstNotificationRCPtr &notification) {
  if (IsCreated() && DispatchAtLevel(mHandlerTable, sender, notification)) return;
  LDialog::ReceiveNotification(sender, notification);
}

// Both levels are told, as either may hold a handler for the distributor. The table is null before
// Initialize and after ReleaseInternalReferences.
ZRRESULT LAppEditDlg::UnregisterNotification(const NotificationDistributorRCPtr &distributor, NotificationID id) {
  if (!mHandlerTable.IsNull()) mHandlerTable->RemoveHandler(distributor, id);
  return LDialog::UnregisterNotification(distributor, id);
}

// ==== Set-up ====

ZRRESULT LAppEditDlg::Initialize() {
  // The base's result is what the method returns at its end: a missing child does not change it,
  // and the code that uses a child tests it for null.
  const ZRRESULT result = LDialog::Initialize();
  mHandlerTable = new LNotificationHandler<LAppEditDlg>(this);
  mMainMenu = FindEditorChild<LMainMenu>(*this, L"mainMenu", kAppEditDlgClass);
  if (!mMainMenu.IsNull()) mMainMenu->SetMenuItemUpdater(GetMenuItemUpdater());
  // The font and skins panels sit one level deeper, inside "panelSkinAndFont"; without that
  // container neither is looked up.
  if (const RCPtr<LControl> skinAndFont = FindEditorChild<LControl>(*this, L"panelSkinAndFont", kAppEditDlgClass);
      !skinAndFont.IsNull()) {
    mFontPanel = FindEditorChild<LFontSelectionPanel>(*skinAndFont, L"panelFont", kAppEditDlgClass);
    mSkinsPanel = FindEditorChild<LAppSkinsPanel>(*skinAndFont, L"panelSkins", kAppEditDlgClass);
  }
  mStringTablePanel = FindEditorChild<LControlEditStringPropertyPanel>(*this, L"panelStringTable", kAppEditDlgClass);
  mChildrenPanel = FindEditorChild<LAppChildrenPanel>(*this, L"panelAppChildren", kAppEditDlgClass);
  if (const RCPtr<LControl> namePanel = FindEditorChild<LPanel>(*this, L"panelAppName", kAppEditDlgClass);
      !namePanel.IsNull()) {
    mNameBox = FindEditorChild<LTextBox>(*namePanel, L"textBox", kAppEditDlgClass);
  }
  // Skips a child that was not found, so an incomplete layout only loses the handlers of that
  // child.
  const auto on = [this](const auto &child, LNotificationHandler<LAppEditDlg>::Method method, const wchar_t *name) {
    if (!child.IsNull()) mHandlerTable->AddHandler(method, NotificationDistributorRCPtr(child.Get()), name);
  };
  on(mNameBox, &LAppEditDlg::OnAppNameValidating, kNidTextBoxValidating);
  on(mSkinsPanel, &LAppEditDlg::OnDescriptorValueChange, kNidValueChange);
  on(mSkinsPanel, &LAppEditDlg::OnSkinSelectionChange, kNidSelectionChange);
  on(mFontPanel, &LAppEditDlg::OnFontValueChange, kNidValueChange);
  on(mChildrenPanel, &LAppEditDlg::OnDescriptorValueChange, kNidValueChange);
  on(mStringTablePanel, &LAppEditDlg::OnDescriptorValueChange, kNidValueChange);
  // The editor listens to itself here: the closing notification is where it can still refuse to
  // close.
  mHandlerTable->AddHandler(&LAppEditDlg::OnDialogClosing, NotificationDistributorRCPtr(this), kNidDialogClosing);
  return result;
}

// Menu commands are handled with the root window as their sender, so they are entered here and not
// in Initialize. The handler table must exist by then, or no command is entered.
ZRRESULT LAppEditDlg::RegisterWithRoot() {
  const RCPtr<LRootWindow> &window = GetRootWindowSlot();
  if (!mHandlerTable.IsNull() && !window.IsNull()) {
    const NotificationDistributorRCPtr root(window.Get());
    mHandlerTable->AddHandler(&LAppEditDlg::OnExportStringTables, root, kNidMenuExportStringTables);
    mHandlerTable->AddHandler(&LAppEditDlg::OnImportStringTables, root, kNidMenuImportStringTables);
    mHandlerTable->AddHandler(&LAppEditDlg::OnGotoChild, root, kNidMenuGotoChild);
    mHandlerTable->AddHandler(&LAppEditDlg::OnExportMenu, root, kNidMenuFileExport);
  }
  return LDialog::RegisterWithRoot();
}

ZRRESULT LAppEditDlg::QueryMenuItemState(const RCPtr<LMenuDescriptor> &, int32_t, const String &command,
                                         MenuItemState &state) {
  // Commands not named here keep the state the caller passed in. The Go To items depend on
  // mChildNames, which SelectSkin fills.
  if (command == String(kNidMenuExportStringTables)) state.enabled = true;
  if (command == String(kNidMenuGotoChild)) state.enabled = mChildNames.GetCount() > 0;
  return S_OK;
}

ZRRESULT LAppEditDlg::ReleaseInternalReferences() {
  // Leaves the slot while the members are still in place. After OnDialogClosed this is a repeat
  // and does nothing, because mIsOpenEditor is already false.
  SetOpenEditor(false);
  mMainMenu.Reset();
  mFontPanel.Reset();
  mStringTablePanel.Reset();
  mChildrenPanel.Reset();
  mSkinsPanel.Reset();
  mNameBox.Reset();
  mEdited.Reset();
  mBaseline.Reset();
  mHandlerTable.Reset();
  return LDialog::ReleaseInternalReferences();
}

// ==== Opening and closing ====

void LAppEditDlg::SetOpenEditor(bool open) {
  RCPtr<LAppEditDlg> &slot = OpenEditorSlot();
  if (open) {
    // Keeps the internal count in step: one increment per stay in the slot, matched by the one
    // decrement below.
    if (mIsOpenEditor) return;
    slot = RCPtr<LAppEditDlg>(this);
    // The slot's reference is the editor's own: once nothing else holds the editor, it lets go
    // of the slot (ReleaseInternalReferences).
    AdjustInternalRefCount(+1);
    mIsOpenEditor = true;
    return;
  }
  if (!mIsOpenEditor) return;
  // The flag is cleared and the count restored before the slot lets go. Dropping that reference
  // can release the editor, and a nested call from ReleaseInternalReferences must then find
  // nothing left to undo.
  mIsOpenEditor = false;
  AdjustInternalRefCount(-1);
  // A slot that holds a different editor is left alone.
  if (slot.Get() == this) slot.Reset();
}

RCPtr<LAppEditDlg> LAppEditDlg::GetOpenEditor() { return OpenEditorSlot(); }

RCPtr<LAppEditDlg> LAppEditDlg::Open() {
  const CAutoBusyIndicator busy("Loading App Edit Dialog...");
  // A second call brings the open editor to the front, with its edits as they are, instead of
  // making another.
  if (const RCPtr<LAppEditDlg> open = GetOpenEditor(); !open.IsNull()) {
    RaiseEditorWindow(*open, true);
    return open;
  }
  const RCPtr<LAppEditDlg> editor =
      OpenEditorRoot<LAppEditDlg>(kAppEditorLayout, true, true, true, false);
  if (editor.IsNull()) return nullptr;
  RaiseEditorWindow(*editor, true);
  editor->SetOpenEditor(true);
  const RCPtr<LControlFactory> factory = Factory();
  RCPtr<LApplicationDescriptor> running;
  if (!factory.IsNull()) factory->GetApplicationDescriptor(running);
  // The factory keeps its own descriptor until the first edit is applied. With no running
  // descriptor mEdited is null and the panels stay unfilled.
  editor->mEdited = CopyApplicationDescriptor(running);
  if (!editor->mEdited.IsNull()) {
    // Setting the text may set off a validation; with mUpdating on, OnAppNameValidating returns
    // before it renames anything.
    editor->mUpdating = true;
    if (!editor->mNameBox.IsNull()) editor->mNameBox->SetText(editor->mEdited->GetName());
    editor->mUpdating = false;
    if (!editor->mSkinsPanel.IsNull()) editor->mSkinsPanel->SetApplicationDescriptor(editor->mEdited);
    IDescriptorEditorServices *services = GetDescriptorEditorServices();
    const int32_t current = services == nullptr ? -1 : services->GetCurrentSkinIndex();
    const LApplicationDescriptor::AppSkins &skins = editor->mEdited->GetAppSkins();
    // One unsigned comparison covers both ends of the range. With three skins, 2 passes and 3
    // fails; -1 becomes 4294967295 and fails as well, which is also how missing services end up
    // selecting no skin.
    if (static_cast<uint32_t>(current) < static_cast<uint32_t>(skins.GetCount())) {
      editor->SelectSkin(*skins.GetConstPtrAt(static_cast<uint32_t>(current)));
      // The program shows the skin the editor opens on: its edits re-skin the program at once.
      editor->mLiveSkin = true;
    }
  }
  // Taken after the panels are filled, so whatever filling them did to the descriptor does not
  // count as an unsaved change. This also writes the first caption.
  editor->TakeBaseline();
  return editor;
}

bool LAppEditDlg::CloseEditor() {
  // Holds the editor through EndDialog, which may drop the last other reference, since its window
  // is still used afterwards.
  const RCPtr<LControl> self(this);
  if (!EndDialog(0)) return false;
  if (const RCPtr<LRootWindow> window = GetRootWindowSlot(); !window.IsNull()) window->ProcessKeyQueue(false);
  return true;
}

void LAppEditDlg::OnDialogClosed() {
  // The slot is left before the base handles the closing, so a call of Open from then on makes a
  // new editor.
  SetOpenEditor(false);
  LDialog::OnDialogClosed();
}

NHRESULT LAppEditDlg::OnDialogClosing(const NotificationDistributorRCPtr &, const ConstNotificationRCPtr &notification) {
  // The answer travels back in the payload, through its cancel member, so the const of the
  // notification has to be cast away.
  auto *args = dynamic_cast<LCancelArgs *>(const_cast<LRefCountedObject *>(notification->GetPayload().Get()));
  if (args == nullptr) return 1;
  const RCPtr<LControl> self(this);
  // The control editors go first. When one refuses to close, close is false and the question about
  // unsaved changes is not asked.
  bool close = LControlEditDlg::CloseAll();
  if (close && HasUnsavedChanges()) {
    IApplicationServices *services = GetApplicationServices();
    // Without application services nobody can be asked, and IDCANCEL keeps the unsaved edits open.
    // IDNO matches neither branch below: the dialog closes and the files stay unwritten, while the
    // factory still holds the edits already applied.
    const int32_t answer = services == nullptr ? IDCANCEL
                                               : services->ShowMessageBox(String(kAppSaveQuestion),
                                                                          String(kAppSaveQuestionCaption),
                                                                          MB_YESNOCANCEL);
    if (answer == IDYES) {
      // Edits that were not written stay open to be saved another way.
      if (ExportEdits() < 0) close = false;
    } else if (answer == IDCANCEL) {
      close = false;
    }
  }
  // Asked again because the message box and the export can run a message loop, in which a control
  // editor may have been opened since CloseAll.
  args->cancel = LControlEditDlg::HasOpenEditors() || !close;
  return 1;
}

// ==== Changes and the caption ====

bool LAppEditDlg::HasUnsavedChanges() const {
  // An import counts as unsaved on its own, whatever the comparison finds, until an export clears
  // the mark. The name test adds renames in case alone, which the equivalence lets pass.
  return mImportMark || !LControlDescriptor::IsEquivalent(mBaseline, mEdited) || SkinNamesDiffer(mBaseline, mEdited);
}

void LAppEditDlg::TakeBaseline() {
  // A copy and not a second reference: mEdited is changed in place, so a shared object would
  // compare as equal after any edit.
  mBaseline = CopyApplicationDescriptor(mEdited);
  UpdateCaption();
}

void LAppEditDlg::UpdateCaption() {
  String caption(kCaptionStart);
  if (!mEdited.IsNull()) caption += mEdited->GetName();
  // With the name "Demo" the caption is "Edit Application: Demo" when nothing is unsaved and "Edit
  // Application: Demo(*)" otherwise. The mark is worked out anew at each call, so whoever changes
  // mEdited must call this afterwards.
  if (HasUnsavedChanges()) caption += String(kUnsavedMark);
  SetText(caption);
  const RCPtr<LRootWindow> &window = GetRootWindowSlot();
  if (!window.IsNull() && window->GetWindowServices() != nullptr) window->GetWindowServices()->SetTitle(caption);
}

void LAppEditDlg::ApplyEdits() {
  // Keeps the editor alive while windows are given a new skin, which can run code that lets go of
  // it.
  const RCPtr<LControl> self(this);
  // The factory holds the edited copy itself: every window made from now on is made from it.
  if (const RCPtr<LControlFactory> factory = Factory(); !factory.IsNull() && !mEdited.IsNull()) {
    factory->SetApplicationDescriptor(mEdited);
  }
  // Comes after the factory has the edited descriptor, so that the skin is set from the edits.
  // When the editor shows a skin the program is not using, the program's skin is left alone.
  if (mLiveSkin && !mSkinsPanel.IsNull()) {
    if (IDescriptorEditorServices *services = GetDescriptorEditorServices()) {
      services->SetSkin(mSkinsPanel->GetSelectedIndex());
    }
  }
  UpdateCaption();
}

// ==== The panels' edits ====

NHRESULT LAppEditDlg::OnDescriptorValueChange(const NotificationDistributorRCPtr &, const ConstNotificationRCPtr &) {
  // Notifications that arrive while the editor fills its panels, as in SelectSkin, are not edits
  // and must not reach the factory.
  if (!mUpdating) ApplyEdits();
  return 1;
}

NHRESULT LAppEditDlg::OnFontValueChange(const NotificationDistributorRCPtr &, const ConstNotificationRCPtr &) {
  if (mUpdating || mFontPanel.IsNull() || mSkinsPanel.IsNull()) return 1;
  RCPtr<LFontDescriptor> font;
  bool inheritsFromParent = false;
  mFontPanel->GetFont(font, inheritsFromParent);
  const RCPtr<LAppSkin> skin = mSkinsPanel->GetSelectedSkin();
  if (skin.IsNull()) return 1;
  // The skin gets a font object of its own, filled from the panel's, so that the two do not share
  // one. When the panel yields no font, the skin still gets a fresh descriptor and not null;
  // SelectSkin fills the font panel only for a skin that has a font.
  RCPtr<LFontDescriptor> own = LFontDescriptor::Create();
  if (!font.IsNull()) font->CreateCopy(own);
  skin->SetFont(own);
  ApplyEdits();
  return 1;
}

NHRESULT LAppEditDlg::OnAppNameValidating(const NotificationDistributorRCPtr &, const ConstNotificationRCPtr &notification) {
  if (mEdited.IsNull() || mUpdating) return 1;
  // The handler answers through the payload by writing text and accept, hence the cast from const.
  auto *params = dynamic_cast<LTextValidationParams *>(const_cast<LRefCountedObject *>(notification->GetPayload().Get()));
  if (params == nullptr) return 1;
  const RCPtr<LControl> self(this);
  if (!params->text.IsEmpty()) {
    // A rename goes to the factory directly and not through ApplyEdits, so it does not set the
    // program's skin again.
    mEdited->SetName(params->text);
    if (const RCPtr<LControlFactory> factory = Factory(); !factory.IsNull()) factory->SetApplicationDescriptor(mEdited);
    if (!mNameBox.IsNull()) {
      // SetText can cause another validation; the flag makes that nested call return at once
      // instead of renaming again.
      mUpdating = true;
      mNameBox->SetText(mEdited->GetName());
      mUpdating = false;
    }
  } else {
    // An application needs a name: the box takes its last one back.
    params->text = params->previousText;
    // Accepted because the text is now the former one and no longer the empty input.
    params->accept = true;
  }
  UpdateCaption();
  return 1;
}

NHRESULT LAppEditDlg::OnSkinSelectionChange(const NotificationDistributorRCPtr &, const ConstNotificationRCPtr &) {
  if (mSkinsPanel.IsNull() || mEdited.IsNull()) return 1;
  const RCPtr<LControl> self(this);
  const RCPtr<LAppSkin> skin = mSkinsPanel->GetSelectedSkin();
  // No skin selected: the panels keep what they show.
  if (skin.IsNull()) return 1;
  SelectSkin(skin);
  IDescriptorEditorServices *services = GetDescriptorEditorServices();
  const int32_t current = services == nullptr ? -1 : services->GetCurrentSkinIndex();
  const LApplicationDescriptor::AppSkins &skins = mEdited->GetAppSkins();
  // Live means that the program's current index falls on the very object selected here. Objects
  // are compared, not names, which works because the panel was given mEdited itself. An index of
  // -1 fails the unsigned range test.
  mLiveSkin = static_cast<uint32_t>(current) < static_cast<uint32_t>(skins.GetCount()) &&
              skins.GetConstPtrAt(static_cast<uint32_t>(current))->Get() == skin.Get();
  return 1;
}

ZRRESULT LAppEditDlg::SelectSkin(const RCPtr<LAppSkin> &skin) {
  if (skin.IsNull()) return E_INVALIDARG;
  const RCPtr<LControl> self(this);
  // The former value is put back at the end instead of false, so a call made during another update
  // does not end that update's protection early.
  const bool wasUpdating = mUpdating;
  mUpdating = true;
  // For a skin without a font the font panel keeps what it showed before. The system font is
  // passed along to fill in what the skin's font leaves open.
  if (!skin->GetFont().IsNull() && !mFontPanel.IsNull()) {
    mFontPanel->SetFont(ConstRCPtr<LFontDescriptor>(skin->GetFont().Get()),
                        ConstRCPtr<LFontDescriptor>(AppEditorSystemFont().Get()), nullptr, false);
  }
  if (!mChildrenPanel.IsNull()) mChildrenPanel->SetAppSkin(skin);
  mMainMenu = FindEditorChild<LMainMenu>(*this, L"mainMenu", kAppEditDlgClass);
  const RCPtr<LMenuDescriptor> gotoMenu = mMainMenu.IsNull() ? nullptr : mMainMenu->GetMenuDescriptor(kGotoMenuIndex);
  // The items are built in a clone, and the menu bar gets it in one step below. When there is no
  // Go To menu, an empty descriptor takes the items, so that the loop can still fill mChildNames.
  const RCPtr<LMenuDescriptor> items = gotoMenu.IsNull() ? RCPtr<LMenuDescriptor>(new LMenuDescriptor()) : gotoMenu->Clone();
  items->RemoveAllItems();
  mChildNames.RemoveAll();
  const LAppSkin::Descriptors &controls = skin->GetDescriptors();
  for (int32_t i = 0; i < controls.GetCount(); ++i) {
    const RCPtr<LControlDescriptor> &control = *controls.GetConstPtrAt(static_cast<uint32_t>(i));
    // A null control adds an empty name instead of being skipped. Menu item i, mChildNames entry i
    // and control i of the skin must stay in step, since OnGotoChild finds the name by the item's
    // index.
    const String name = control.IsNull() ? String() : control->GetControlName();
    mChildNames.AddItem(name);
    items->InsertItem(items->GetItemCount(), name, String(kNidMenuGotoChild), true, false);
  }
  if (!mStringTablePanel.IsNull() && !mEdited.IsNull()) mStringTablePanel->SetAppSkinStringTable(mEdited, skin->GetName());
  if (!gotoMenu.IsNull()) mMainMenu->SetMenuDescriptor(kGotoMenuIndex, items);
  mUpdating = wasUpdating;
  return S_OK;
}

// ==== Control editors ====

RCPtr<LControlEditDlg> LAppEditDlg::OpenControlEditor(const String &controlName, bool live) {
  const RCPtr<LControl> self(this);
  IControlBaseServices *controlServices = GetControlBaseServices();
  // Three ways are tried in order: a window already running with that name, when the program shows
  // the selected skin; a new window made for the skin, when live is set; and the descriptor alone.
  // The first does not depend on live, so a plain Go To also lands on a running control.
  if (mLiveSkin && controlServices != nullptr) {
    for (const RCPtr<IRootWindow> &each : controlServices->GetRootWindows()) {
      const auto *window = dynamic_cast<const LRootWindow *>(each.Get());
      if (window == nullptr || window->GetRootControl().IsNull()) continue;
      if (window->GetRootControl()->GetName() == controlName) {
        return LControlEditDlg::OpenForControl(window->GetRootControl());
      }
    }
  }
  const RCPtr<LAppSkin> skin = mSkinsPanel.IsNull() ? nullptr : mSkinsPanel->GetSelectedSkin();
  if (skin.IsNull()) return nullptr;
  // The control is looked up by name in the selected skin at the moment of the call, so a name
  // that has since left the skin gives null and opens nothing.
  const int32_t index = skin->FindControlIndex(controlName);
  if (index < 0) return nullptr;
  // A reference of its own, so the descriptor survives changes to the skin's list while a window
  // is being made below.
  const RCPtr<LControlDescriptor> descriptor = *skin->GetDescriptors().GetConstPtrAt(static_cast<uint32_t>(index));
  StringArray path;
  path.AddItem(skin->GetName().ToString());
  if (live) {
    IDescriptorEditorServices *services = GetDescriptorEditorServices();
    RCPtr<LRootWindow> window;
    try {
      // Only runtime errors fall back to the descriptor; other exceptions pass to the caller. A
      // window without a root control also ends in the fallback.
      if (services != nullptr) window = services->CreateRootWindowForSkin(controlName, skin, true, true, true, false);
    } catch (const std::runtime_error &) {
      // A descriptor no window can be made from (no layout, say) is edited as a descriptor.
      window = nullptr;
    }
    if (!window.IsNull() && !window->GetRootControl().IsNull()) {
      RaiseEditorWindow(*window->GetRootControl(), true);
      return LControlEditDlg::OpenForControl(window->GetRootControl());
    }
  }
  return LControlEditDlg::OpenForDescriptor(descriptor, path);
}

NHRESULT LAppEditDlg::OnGotoChild(const NotificationDistributorRCPtr &, const ConstNotificationRCPtr &notification) {
  int32_t index = -1;
  const RCPtr<LMenuItemDescriptor> item = ActivatedItem(notification, index);
  // The item's command is checked as well as its index, because an index into another menu could
  // also be in range for mChildNames.
  if (item.IsNull() || item->GetNotificationId() != String(kNidMenuGotoChild)) return 1;
  if (index < 0 || index >= mChildNames.GetCount()) return 1;
  // Copied out of the list: selecting a skin while the editor opens would rebuild mChildNames.
  const String name = *mChildNames.GetConstPtrAt(static_cast<uint32_t>(index));
  const RCPtr<LControl> self(this);
  // An error ends in a message box here and does not leave the notification handler.
  try {
    OpenControlEditor(name, false);
  } catch (const std::exception &error) {
    ShowError(String(L"The editor of \"") + name + String(L"\" could not be opened: ") + FromUtf8(error.what()),
              String(L"Go To"));
  }
  return 1;
}

// ==== Exporting ====

ZRRESULT LAppEditDlg::ExportCurrentEdits() {
  const RCPtr<LAppEditDlg> editor = GetOpenEditor();
  if (editor.IsNull()) return E_FAIL;
  return editor->ExportEdits();
}

ZRRESULT LAppEditDlg::ExportEdits() {
  const CAutoBusyIndicator busy("Writing Skin Files...");
  const RCPtr<LControl> self(this);
  const RCPtr<LControlFactory> factory = Factory();
  RCPtr<LApplicationDescriptor> descriptor;
  // What is saved is the factory's descriptor. After ApplyEdits that is mEdited itself; before the
  // first edit it is the one mEdited was copied from.
  if (!factory.IsNull()) factory->GetApplicationDescriptor(descriptor);
  const String root = factory.IsNull() ? String() : factory->GetSkinRootFolder();
  std::string errorText;
  const ZRRESULT saved =
      factory.IsNull() || descriptor.IsNull() ? E_FAIL : factory->SaveApplicationDescriptor(descriptor, &errorText);
  // Tested before the general failure so that a partial write gets its own message. Both early
  // returns leave mImportMark and mBaseline untouched, which keeps the editor marked as unsaved.
  if (saved == kSkinTreeWrittenInPart) {
    // Some files of the descriptor were replaced and others not: the reason lists both, and the
    // changes stay unsaved, so that the next export writes them all again.
    ShowError(String(L"The application descriptor was written into the skin tree \"") + root +
                  String(L"\" only in part: ") + FromUtf8(errorText) +
                  String(L".\nThe changes are not saved: export again to write every file."),
              String(L"Export Failed"));
    return saved;
  }
  if (saved < 0) {
    ShowError(String(L"The application descriptor could not be written into the skin tree \"") + root +
                  String(L"\": ") + SaveFailureReason(root, errorText) +
                  String(L".\nNothing was exported: the changes are not saved."),
              String(L"Export Failed"));
    return saved;
  }
  // Cleared only once the descriptor is written, and before TakeBaseline, whose caption depends on
  // it.
  mImportMark = false;
  // The code made from the written descriptor: a failure here leaves the descriptor written.
  std::vector<std::string> failures;
  // Collects failures so that one failed step does not stop the next. A negative result without a
  // reason gives, for instance, "the class list: could not be written"; results of zero and above
  // add nothing.
  const auto check = [&failures](ZRRESULT result, const char *what, const std::string &reason) {
    if (result < 0) failures.push_back(std::string(what) + ": " + (reason.empty() ? "could not be written" : reason));
  };
  std::string classesError;
  check(SkinUtils::WriteApplicationClasses(&classesError), "the class list", classesError);
  // Hand-edited entries the code cannot name are left out of every generated file, and named
  // here once.
  if (classesError.empty()) {
    // Skipped when writing the list already gave an error text, so that the class list is not
    // reported twice.
    check(SkinUtils::CheckApplicationClasses(&classesError), "the class list", classesError);
  }
  std::string registrationsError;
  check(SkinUtils::WriteControlClassRegistrations(&registrationsError), "the control registrations",
        registrationsError);
  IDescriptorEditorServices *services = GetDescriptorEditorServices();
  const StringArray none;
  std::string skeletonsError;
  check(SkinUtils::WriteSkeletonSources(descriptor, services == nullptr ? none : services->GetFrameworkClassNames(),
                                        &skeletonsError),
        "the skeleton classes", skeletonsError);
  if (const NotificationCenterRCPtr center = GetApplicationNotificationCenter(); !center.IsNull()) {
    // Sent even when some generated code failed, since the descriptor itself has been exported by
    // now.
    center->PostNotification(LNotification::Create(kNidAppEditsExported));
  }
  // The baseline moves on in spite of failures in the generated code: it stands for the written
  // descriptor, and that write succeeded.
  TakeBaseline();
  if (!failures.empty()) {
    std::string list;
    for (const std::string &failure : failures) list += "\n" + failure;
    ShowError(String(L"The application descriptor was written into \"") + root +
                  String(L"\", but code made from it was not:") + FromUtf8(list),
              String(kAppExportCaption));
  }
  // Only the descriptor's write decides the result. OnDialogClosing therefore still closes the
  // editor when nothing but generated code failed, after the message above.
  return S_OK;
}

NHRESULT LAppEditDlg::OnExportMenu(const NotificationDistributorRCPtr &, const ConstNotificationRCPtr &notification) {
  if (!IsMenuCommand(notification, kNidMenuFileExport)) return 1;
  // Run through RunFileCommand, which needs a member without parameters or result; ExportFromMenu
  // gives ExportEdits that form.
  RunFileCommand("Export", &LAppEditDlg::ExportFromMenu);
  return 1;
}

void LAppEditDlg::ExportFromMenu() {
  // A failed write is shown by the export itself.
  ExportEdits();
}

// ==== String tables ====

NHRESULT LAppEditDlg::OnExportStringTables(const NotificationDistributorRCPtr &, const ConstNotificationRCPtr &notification) {
  if (IsMenuCommand(notification, kNidMenuExportStringTables)) RunFileCommand("Export String Tables", &LAppEditDlg::ExportStringTables);
  return 1;
}

NHRESULT LAppEditDlg::OnImportStringTables(const NotificationDistributorRCPtr &, const ConstNotificationRCPtr &notification) {
  if (IsMenuCommand(notification, kNidMenuImportStringTables)) RunFileCommand("Import String Tables", &LAppEditDlg::ImportStringTables);
  return 1;
}

void LAppEditDlg::ExportStringTables() {
  IDescriptorEditorServices *services = GetDescriptorEditorServices();
  if (mEdited.IsNull() || services == nullptr) return;
  const RCPtr<LFileDialog> dialog(new LFileDialog(services->GetFolder(kAppFolderDocuments)));
  // A negative result means no file was chosen, and the command ends without a message.
  if (dialog->ShowSaveDialog(L"Tab Separated Values UTF-8 (*.ts8)|*.ts8|All Files (*.*)|*.*", L"*.ts8",
                             L"Save Localization Spreadsheet", -1) < 0) {
    return;
  }
  const String path = dialog->GetFilePath();
  std::string errorText;
  // Writes from mEdited and not from the files, so edits that were not exported yet are in the
  // sheet.
  if (Failed(ExportStringTableSpreadsheet(*mEdited, ToUtf8(path), &errorText))) {
    ShowError(String(L"The string tables could not be written: ") + FromUtf8(errorText), String(L"Export String Tables"));
  }
}

void LAppEditDlg::ImportStringTables() {
  IDescriptorEditorServices *services = GetDescriptorEditorServices();
  if (mEdited.IsNull() || services == nullptr) return;
  const CAutoBusyIndicator busy("Importing String Tables...");
  const RCPtr<LFileDialog> dialog(new LFileDialog(services->GetFolder(kAppFolderDocuments)));
  if (dialog->ShowOpenDialog(L"Tab Separated Values Unicode (*.txt)|*.txt|All Files (*.*)|*.*", L"*.txt",
                             L"Load Localization Spreadsheet", false) < 0) {
    return;
  }
  const String path = dialog->GetFilePath();
  SStringTableImportCounts counts;
  std::string errorText;
  if (Failed(ImportStringTableSpreadsheetFile(*mEdited, ToUtf8(path), counts, &errorText))) {
    ShowError(String(L"The string tables could not be read: ") + FromUtf8(errorText), String(L"Import String Tables"));
    return;
  }
  // Only replaced texts make a change. A sheet with 40 matching rows and no new text sets no mark
  // and leaves the program's skin alone, but is still reported below.
  if (counts.replaced > 0) {
    // Set before ApplyEdits, which ends by drawing the caption from it.
    mImportMark = true;
    ApplyEdits();
    // The string page shows the texts that came in.
    if (!mStringTablePanel.IsNull() && !mSkinsPanel.IsNull()) {
      if (const RCPtr<LAppSkin> skin = mSkinsPanel->GetSelectedSkin(); !skin.IsNull()) {
        const bool wasUpdating = mUpdating;
        // Keeps the refilling of the page from coming back as a further edit through
        // OnDescriptorValueChange.
        mUpdating = true;
        mStringTablePanel->SetAppSkinStringTable(mEdited, skin->GetName());
        mUpdating = wasUpdating;
      }
    }
  }
  // The user learns what came in, also when nothing matched (a sheet of another application,
  // say), and how many rows were left out. Last: the editor has taken in the import before the
  // box's loop runs.
  if (IApplicationServices *appServices = GetApplicationServices()) {
    // With 3 texts replaced, 2 unchanged and none skipped, the box shows the information icon; one
    // skipped row turns it into a warning, and so does a sheet in which nothing matched, where the
    // sum is 0.
    const bool applied = counts.replaced + counts.unchanged > 0;
    const uint32_t icon = applied && counts.Skipped() == 0 ? MB_ICONINFORMATION : MB_ICONWARNING;
    appServices->ShowMessageBox(path + String(L": ") + FromUtf8(DescribeStringTableImport(counts)),
                             String(L"Import String Tables"), MB_OK | icon);
  }
}

// ==== Errors ====

void LAppEditDlg::RunFileCommand(const char *what, void (LAppEditDlg::*command)()) {
  // Holds the editor while the command runs: its file dialogs and message boxes have loops of
  // their own, in which the editor may be closed.
  const RCPtr<LControl> self(this);
  try {
    (this->*command)();
  } catch (const std::exception &error) {
    // A command runs in the main loop's idle pass, where an error would end the program.
    ShowError(FromUtf8(std::string(what) + " failed: " + error.what()), FromUtf8(what));
  }
}

void LAppEditDlg::ShowError(const String &text, const String &caption) {
  // Without application services the message is dropped, so callers must not rely on the user
  // having seen it.
  if (IApplicationServices *services = GetApplicationServices()) {
    services->ShowMessageBox(text, caption, MB_OK | MB_ICONERROR);
  }
}

}  // namespace ZR
