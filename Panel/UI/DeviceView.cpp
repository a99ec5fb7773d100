/*
 * Runs the editing view of a control panel for pads, faders and global settings. Initialize builds
 * the modules and finds the child controls, and RegisterWithRoot, which needs the handler table
 * made there, ties menu commands and application events to the methods. ShowEditor picks the panel
 * to show and gives it a block of parameter ids; SetParamValue then passes each incoming value to
 * the panel or dialog whose block holds its id. Group editors work differently: a change to one of
 * their pads sets a flag, and the idle handler reads the whole group again. File commands go
 * through a file dialog and the preset manager.
 */
#include "Panel/UI/DeviceView.h"

#include <exception>
#include <filesystem>
#include <new>
#include <system_error>

#include "DeviceControl/GeneratedCode/Engine/Src/CustomFader.h"
#include "DeviceControl/GeneratedCode/Engine/Src/CustomPad.h"
#include "DeviceControl/GeneratedCode/Engine/Src/GlobalSettings.h"
#include "Panel/Engine/PresetEditorCommon/MidiManager.h"
#include "Panel/Engine/PresetEditorCommon/PresetEditorServices.h"
#include "Panel/UI/ChromaticKeyboardEditPanel.h"
#include "Panel/UI/CustomFadersPanel.h"
#include "Panel/UI/CustomPadsPanel.h"
#include "Panel/UI/DrumGroupEditPanel.h"
#include "Panel/UI/EditorUIServices.h"
#include "Panel/UI/FaderEditPanel.h"
#include "Panel/UI/GlobalSettingsDialog.h"
#include "Panel/UI/MainControl.h"
#include "Panel/UI/PadEditPanel.h"
#include "Panel/UI/PadGroups.h"
#include "Panel/UI/PresetEditorCommon/AboutDlg.h"
#include "Panel/UI/PresetEditorCommon/ApplicationText.h"
#include "Panel/UI/PresetEditorCommon/DescriptorNameChecks.h"
#include "Panel/UI/PresetEditorCommon/GetPresetFromMidiDeviceDlg.h"
#include "Panel/UI/PresetEditorCommon/SendPresetToMidiDeviceDlg.h"
#include "Panel/UI/ScaledKeyboardEditPanel.h"
#include "ZRFramework/ControlBase/ControlNotificationNames.h"
#include "ZRFramework/ControlBase/RootWindow.h"
#include "ZRFramework/Controls/Dialog.h"
#include "ZRFramework/Controls/MainMenu.h"
#include "ZRFramework/Notification/Notification.h"
#include "ZRFramework/Notification/NotificationCenter.h"
#include "ZRFramework/Notification/NotificationCenterManager.h"
#include "ZRFramework/Notification/NotificationNames.h"
#include "ZRFramework/ObjectBase/Exceptions.h"
#include "ZRFramework/System/DebugOutput.h"
#include "ZRFramework/System/IniFileManager.h"
#include "ZRFramework/System/ShellOpen.h"
#include "ZRFramework/System/WindowAppServices.h"
#include "ZRFramework/System/WindowNotificationNames.h"
#include "ZRFramework/Utilities/Storage/StringUtf8.h"

namespace {

using ZR::RCPtr;
using String = ZR::StringT<wchar_t, char>;
namespace Names = DescriptorNames;
namespace Checks = DescriptorNameChecks;

// The line numbers that the error texts raised in this file carry. They are part of the texts
// (what callers and logs compare), so they stay as they are wherever the raising code moves.
struct DeviceViewErrorLines {
  static constexpr int kHandlerTable = 212;
  static constexpr int kShowOffColorsButton = 262;
  static constexpr int kShowOnColorsButton = 271;
  static constexpr int kPadEditor = 287;
  static constexpr int kFaderEditor = 293;
  static constexpr int kDrumGroupEditor = 299;
  static constexpr int kScaledKeyboardEditor = 305;
  static constexpr int kChromaticKeyboardEditor = 311;
};

constexpr const char kViewInitialize[] = "LDeviceView::Initialize";
// The seven raises for a missing child all carry this same text and the same method name, so the
// line number is the one part that tells which child was absent.
constexpr const char kChildNotFound[] = "Null Pointer : Child Control Not Found";

// Children of the view and of its parameter edit view.
constexpr const wchar_t kMainMenuName[] = L"mainMenu";
constexpr const wchar_t kShowOffColorsName[] = L"showPadColorsOffButton";
constexpr const wchar_t kShowOnColorsName[] = L"showPadColorsOnButton";
constexpr const wchar_t kParameterEditViewName[] = L"parameterEditView";
constexpr const wchar_t kPadPanelName[] = L"padPanel";
constexpr const wchar_t kFaderPanelName[] = L"faderPanel";
constexpr const wchar_t kDrumGroupPanelName[] = L"drumGroupPanel";
constexpr const wchar_t kScaledKeyboardPanelName[] = L"scaledKeyboardPanel";
constexpr const wchar_t kChromaticKeyboardPanelName[] = L"chromaticKeyboardPanel";
constexpr const wchar_t kCustomPadsPanelName[] = L"customPadsPanel";
constexpr const wchar_t kCustomFadersPanelName[] = L"customFadersPanel";
// These checks tie each child name to its parent's list and its class at compile time, so a name
// changed in the descriptor alone stops the build. The menu is checked against the main control's
// children because Initialize looks it up in the view's parent, not in the view. The lookups still
// test at run time, as a cast there can yield null.
static_assert(Checks::ListsChild(Names::kMainControlChildren, kMainMenuName, Names::kMainMenu));
static_assert(Checks::ListsChild(Names::kDeviceViewChildren, kShowOffColorsName, Names::kButton));
static_assert(Checks::ListsChild(Names::kDeviceViewChildren, kShowOnColorsName, Names::kButton));
static_assert(Checks::ListsChild(Names::kDeviceViewChildren, kParameterEditViewName,
                                 Names::kParameterEditViewClass));
static_assert(Checks::ListsChild(Names::kDeviceViewChildren, kCustomPadsPanelName,
                                 Names::kCustomPadsPanelClass));
static_assert(Checks::ListsChild(Names::kDeviceViewChildren, kCustomFadersPanelName,
                                 Names::kCustomFadersPanelClass));
static_assert(Checks::ListsChild(Names::kParameterEditViewChildren, kPadPanelName,
                                 Names::kPadEditPanelClass));
static_assert(Checks::ListsChild(Names::kParameterEditViewChildren, kFaderPanelName,
                                 Names::kFaderEditPanelClass));
static_assert(Checks::ListsChild(Names::kParameterEditViewChildren, kDrumGroupPanelName,
                                 Names::kDrumGroupEditPanelClass));
static_assert(Checks::ListsChild(Names::kParameterEditViewChildren, kScaledKeyboardPanelName,
                                 Names::kScaledKeyboardEditPanelClass));
static_assert(Checks::ListsChild(Names::kParameterEditViewChildren, kChromaticKeyboardPanelName,
                                 Names::kChromaticKeyboardEditPanelClass));

// The application's texts the view uses.
constexpr const wchar_t kFilterSegment1[] = L"CONTROL_PANEL_SETTINGS_FILTER_SEGMENT_1";
constexpr const wchar_t kFilterSegment2[] = L"CONTROL_PANEL_SETTINGS_FILTER_SEGMENT_2";
constexpr const wchar_t kOpenTitle[] = L"LOAD_PRESET_DIALOG_TITLE";
constexpr const wchar_t kSaveTitle[] = L"SAVE_PRESET_DIALOG_TITLE";
constexpr const wchar_t kSaveFailedCaption[] = L"LABEL_SAVE_PRESET_FAILED_MSGBOX_CAPTION";
constexpr const wchar_t kSaveFailedText[] = L"LABEL_SAVE_PRESET_FAILED_MSGBOX_TEXT";
constexpr const wchar_t kUserGuideFailedCaption[] =
    L"LABEL_OPEN_USERGUIDE_FILE_FAILED_MSGBOX_CAPTION";
constexpr const wchar_t kUserGuideFailedText[] = L"LABEL_OPEN_USERGUIDE_FILE_FAILED_MSGBOX_TEXT";
// Text ids are plain strings, so a misspelt one would otherwise show up only when its dialog or
// message box opens. Add a line here for each new id.
static_assert(Checks::ListsApplicationText(kFilterSegment1));
static_assert(Checks::ListsApplicationText(kFilterSegment2));
static_assert(Checks::ListsApplicationText(kOpenTitle));
static_assert(Checks::ListsApplicationText(kSaveTitle));
static_assert(Checks::ListsApplicationText(kSaveFailedCaption));
static_assert(Checks::ListsApplicationText(kSaveFailedText));
static_assert(Checks::ListsApplicationText(kUserGuideFailedCaption));
static_assert(Checks::ListsApplicationText(kUserGuideFailedText));

// The menu's commands.
constexpr const wchar_t kNidLoadProject[] = L"NID_MENU_FILE_LOAD_PRESET_FROM_FILE";
constexpr const wchar_t kNidSaveProject[] = L"NID_MENU_FILE_SAVE_PRESET_TO_FILE";
constexpr const wchar_t kNidFileExit[] = L"NID_MENU_FILE_EXIT_REQ";
constexpr const wchar_t kNidAbout[] = L"NID_MENU_HELP_ABOUT_REQ";
constexpr const wchar_t kNidUserGuide[] = L"NID_MENU_HELP_OPEN_USERGUIDE_REQ";
constexpr const wchar_t kNidSendProject[] = L"NID_MENU_FILE_SEND_PRESET_TO_DEVICE";
constexpr const wchar_t kNidGetProject[] = L"NID_MENU_FILE_GET_PRESET_FROM_DEVICE";
constexpr const wchar_t kNidGlobalSettings[] = L"NID_MENU_FILE_SHOW_GLOBAL_SETTINGS_DIALOG";

// Kept without a dot: the methods that build file patterns put the dot in themselves.
constexpr const wchar_t kProjectExtension[] = L"TRX88";
constexpr const wchar_t kUserGuideFileName[] = L"Orvessa - User Guide - v1.0.pdf";
constexpr const wchar_t kLastFolderKey[] = L"PresetLastFolderPath";
constexpr int32_t kUserSettingsFile = 1;
constexpr int32_t kProgramFolder = 0;
constexpr int32_t kUserPresetsFolder = 7;

// A project holds the pads and faders: ids 0 to 591.
constexpr int32_t kProjectParamCount = kGlobalSettingsOffset;

// Transfers try this often, this many milliseconds apart.
constexpr uint32_t kTransferTries = 4;
constexpr int32_t kTransferPauseMs = 250;

// The kind of group a group editor shows.
ZR::PadPresetType GroupKindOfEditor(int32_t editorKind) {
  // Links the editor kinds used by ShowEditor to the group kinds stored in pad data. Any other
  // value, such as the pad editor or the -1 that stands for no shown group, gives kPadPresetNone.
  // A new group editor needs a case here, or its pad list and the check in OnApplicationIdle would
  // work with the wrong kind.
  switch (editorKind) {
    case kEditorDrumGroup: return ZR::kPadPresetDrum;
    case kEditorChromaticKeyboard: return ZR::kPadPresetChromaticKeyboard;
    case kEditorScaledKeyboard: return ZR::kPadPresetScaledKeyboard;
    default: return ZR::kPadPresetNone;
  }
}

// Without the services the result is an empty string, so callers can join or pass it on without a
// test of their own.
String DeviceViewText(const wchar_t *id) {
  ZR::IPresetEditorServices *services = ZR::GetPresetEditorServices();
  return services == nullptr ? String() : services->GetAppSettingString(id);
}

// Without application services no box appears and the caller is not told, so the result of the
// failed action must be returned separately, as SaveProjectToFile does.
void ShowDeviceViewBox(const wchar_t *textId, const wchar_t *captionId, uint32_t style) {
  if (ZR::IApplicationServices *services = ZR::GetApplicationServices()) {
    services->ShowMessageBox(DeviceViewText(textId), DeviceViewText(captionId), style);
  }
}

String DeviceViewFolder(int32_t id) {
  ZR::IEditorUIServices *ui = ZR::GetEditorUIServices();
  return ui == nullptr ? String() : ui->GetFolder(id);
}

// The folder the file dialogs open in: the one stored after the last save, else the user
// presets.
String DeviceViewInitialFolder() {
  // The fallback serves twice: it is handed to the settings store as the default value, and it is
  // returned directly when the services, the store or the settings file are missing or the read
  // gives a negative result.
  const String fallback = DeviceViewFolder(kUserPresetsFolder);
  ZR::IApplicationServices *services = ZR::GetApplicationServices();
  if (services == nullptr) return fallback;
  ZR::IIniFileManager *store = services->GetIniFileManager();
  ZR::IniFileInfo *file = services->GetSettingsFile(kUserSettingsFile);
  if (store == nullptr || file == nullptr) return fallback;
  String folder;
  if (store->GetString(file, kLastFolderKey, fallback, folder) < 0) return fallback;
  return folder;
}

// The project range, as the project-file manager takes it.
ZR::Array<ZR::ParamRange> DeviceViewProjectRanges() {
  ZR::Array<ZR::ParamRange> ranges;
  // The range is a first id and a count: 0 and 592 cover ids 0 to 591. Global settings start at id
  // 592, so they are neither written to a project file nor read from one.
  ranges.AddItem(ZR::ParamRange{0, kProjectParamCount});
  return ranges;
}

// A dialog of the descriptor made as the class the command needs; null, and a line in the debug
// output, when the descriptor has no such dialog or makes it as another class: the command then
// does nothing rather than run a dialog that cannot do its work, or end the program over it.
template <class Dialog>
RCPtr<Dialog> CreateDeviceViewDialog(const wchar_t *name) {
  RCPtr<ZR::LDialog> dialog;
  // A failure to build the dialog is caught here because the callers are notification handlers
  // that treat null as "do nothing". Only exceptions derived from std::exception are turned into
  // null; others pass through.
  try {
    dialog = ZR::LDialog::CreateDialog(name);
  } catch (const std::exception &error) {
    ZR::GetDebugOutput().GetStream() << "LDeviceView: dialog " << ZR::ToUtf8(String(name))
                                     << " not made: " << error.what() << std::endl;
    return nullptr;
  }
  // The cast gives null both for a dialog of another class and for no dialog at all, so one test
  // covers the two cases and the inner test tells them apart. On success the typed pointer holds
  // its own reference, which keeps the dialog alive after the untyped one goes.
  RCPtr<Dialog> typed(dynamic_cast<Dialog *>(dialog.Get()));
  if (typed.IsNull()) {
    ZR::GetDebugOutput().GetStream() << "LDeviceView: no dialog " << ZR::ToUtf8(String(name))
                                     << " of the class it needs" << std::endl;
    // A dialog of another class was made all the same: it goes without being run.
    if (!dialog.IsNull()) dialog->EndDialog(2);
  }
  return typed;
}

// A project transfer: its dialog, with the tries and pause the controller needs, run modally.
template <class Dialog>
void RunTransferDialog(const wchar_t *name) {
  // The retry values are set before RunModal, since that call returns only when the dialog has
  // ended.
  if (const RCPtr<Dialog> dialog = CreateDeviceViewDialog<Dialog>(name); !dialog.IsNull()) {
    dialog->SetRetryParams(kTransferTries, kTransferPauseMs);
    dialog->RunModal();
  }
}

template <class Child>
RCPtr<Child> DeviceViewChild(const ZR::LControl &parent, const wchar_t *name) {
  // Null means either that no child has this name or that the child is of another class. Callers
  // cannot tell the two apart, and those in Initialize raise the same error for both.
  return RCPtr<Child>(dynamic_cast<Child *>(parent.GetChild(name).Get()));
}

}  // namespace

// Only the base classes are set up here. The handler table, modules and child pointers wait for
// Initialize, which is why methods that may run earlier test them before use.
LDeviceView::LDeviceView(const RCPtr<ZR::LControl> &parent, const String &name)
    : ZR::LScrollView(parent, name), IDevice(0) {}

// The module accessors hand out counted references, so a caller may still hold a module when the
// view goes. The modules are therefore parted from the view here rather than left to the members'
// own destruction.
LDeviceView::~LDeviceView() {
  ReleaseChildren(mPadModules);
  ReleaseChildren(mFaderModules);
  DetachChild(mGlobalSettingsModule.Get(), this);
}

// The view's own handlers come first, and the base class sees a notification only if none of them
// took it. Before the view is created the table is skipped and everything goes to the base.
void LDeviceView::ReceiveNotification(const ZR::NotificationDistributorRCPtr &sender,
                                      const ZR::ConstNotificationRCPtr &notification) {
  if (IsCreated() && ZR::DispatchAtLevel(mHandlerTable, sender, notification)) return;
  ZR::LScrollView::ReceiveNotification(sender, notification);
}

// A handler may sit in the view's table or in the base class, so both are asked to drop it. The
// returned result is the base's alone.
ZRRESULT LDeviceView::UnregisterNotification(const ZR::NotificationDistributorRCPtr &distributor,
                                             ZR::NotificationID id) {
  if (!mHandlerTable.IsNull()) mHandlerTable->RemoveHandler(distributor, id);
  return ZR::LScrollView::UnregisterNotification(distributor, id);
}

// The order matters: the base class comes first and a negative result from it ends the work, the
// handler table must exist before the button handlers are added, and the buttons must be found
// before one is checked near the end. A missing required child raises an error instead of
// returning a code.
ZRRESULT LDeviceView::Initialize() {
  const ZRRESULT result = ZR::LScrollView::Initialize();
  if (result < 0) return result;
  // The non-throwing form of new yields null when memory runs out, so the failure can be raised as
  // the framework's own error with its fixed line number.
  mHandlerTable = new (std::nothrow) ZR::LNotificationHandler<LDeviceView>(this);
  if (mHandlerTable.IsNull()) {
    ZR_RAISE_FAILED_RESULT_AT_LINE(E_OUTOFMEMORY, kViewInitialize,
                                   DeviceViewErrorLines::kHandlerTable);
  }

  // The dialogs move on to a folder only once a file there was written or read.
  mFileDialog = RCPtr<ZR::LFileDialog>(new ZR::LFileDialog(
      DeviceViewInitialFolder(), ZR::LFileDialog::EFolderFollows::kKeptChoice));

  // The menu asks the view whether its items are enabled or checked.
  if (dynamic_cast<LMainControl *>(ZR::LControl::GetParent().Get()) != nullptr) {
    // The menu is a sibling of the view, reached through the parent. With a parent of another
    // class, or without a menu, the view works on without an updater.
    if (const RCPtr<ZR::LMainMenu> menu =
            DeviceViewChild<ZR::LMainMenu>(*ZR::LControl::GetParent(), kMainMenuName);
        !menu.IsNull()) {
      menu->SetMenuItemUpdater(GetMenuItemUpdater());
    }
  }

  mStatusView = RCPtr<LStatusView>(new LStatusView());
  mPresetManager = ZR::LPresetManager::Create();

  // The factories convert from the concrete class to the interface through a raw pointer. This
  // holds because the temporary returned by Create lives until the new RCPtr has taken its own
  // reference; storing the raw pointer first and wrapping it in a later statement would lose the
  // object.
  FillChildren(mFaderModules, kFaderCount,
               [] { return RCPtr<ICustomFader>(ZR::LCustomFader::Create().Get()); });
  FillChildren(mPadModules, kPadCount,
               [] { return RCPtr<ICustomPad>(ZR::LCustomPad::Create().Get()); });

  mShowOffColorsButton = DeviceViewChild<ZR::LButton>(*this, kShowOffColorsName);
  if (mShowOffColorsButton.IsNull()) {
    ZR_RAISE_AT_LINE(Runtime, kChildNotFound, kViewInitialize,
                     DeviceViewErrorLines::kShowOffColorsButton);
  }
  // Both colour buttons share one handler, which tells them apart by the sender. The buttons are
  // required, so later code uses them without a null test.
  mHandlerTable->AddHandler(&LDeviceView::OnShowPadColorsClicked,
                            ZR::NotificationDistributorRCPtr(mShowOffColorsButton.Get()),
                            ZR::kNidLeftClick);
  mShowOnColorsButton = DeviceViewChild<ZR::LButton>(*this, kShowOnColorsName);
  if (mShowOnColorsButton.IsNull()) {
    ZR_RAISE_AT_LINE(Runtime, kChildNotFound, kViewInitialize,
                     DeviceViewErrorLines::kShowOnColorsButton);
  }
  mHandlerTable->AddHandler(&LDeviceView::OnShowPadColorsClicked,
                            ZR::NotificationDistributorRCPtr(mShowOnColorsButton.Get()),
                            ZR::kNidLeftClick);

  // The edit view may be absent as a whole, but once it is there all five panels must be in it.
  // ShowEditor relies on this: after a completed Initialize, a pad editor that is not null means
  // the other four are present too.
  if (const RCPtr<ZR::LControl> &editView = GetChild(kParameterEditViewName); !editView.IsNull()) {
    mPadEditor = DeviceViewChild<ZR::LPadEditPanel>(*editView, kPadPanelName);
    if (mPadEditor.IsNull()) {
      ZR_RAISE_AT_LINE(Runtime, kChildNotFound, kViewInitialize, DeviceViewErrorLines::kPadEditor);
    }
    mFaderEditor = DeviceViewChild<ZR::LFaderEditPanel>(*editView, kFaderPanelName);
    if (mFaderEditor.IsNull()) {
      ZR_RAISE_AT_LINE(Runtime, kChildNotFound, kViewInitialize,
                       DeviceViewErrorLines::kFaderEditor);
    }
    mDrumGroupEditor = DeviceViewChild<ZR::LDrumGroupEditPanel>(*editView, kDrumGroupPanelName);
    if (mDrumGroupEditor.IsNull()) {
      ZR_RAISE_AT_LINE(Runtime, kChildNotFound, kViewInitialize,
                       DeviceViewErrorLines::kDrumGroupEditor);
    }
    mScaledKeyboardEditor =
        DeviceViewChild<ZR::LScaledKeyboardEditPanel>(*editView, kScaledKeyboardPanelName);
    if (mScaledKeyboardEditor.IsNull()) {
      ZR_RAISE_AT_LINE(Runtime, kChildNotFound, kViewInitialize,
                       DeviceViewErrorLines::kScaledKeyboardEditor);
    }
    mChromaticKeyboardEditor =
        DeviceViewChild<ZR::LChromaticKeyboardEditPanel>(*editView, kChromaticKeyboardPanelName);
    if (mChromaticKeyboardEditor.IsNull()) {
      ZR_RAISE_AT_LINE(Runtime, kChildNotFound, kViewInitialize,
                       DeviceViewErrorLines::kChromaticKeyboardEditor);
    }
  }

  SetAutoClientExtent(3, 0, 0);
  mShowOffColorsButton->SetChecked(true);
  // OnMenuGlobalSettings reads the first id and index for its dialog from this module.
  mGlobalSettingsModule = RCPtr<IGlobalSettings>(ZR::LGlobalSettings::Create().Get());
  return result;
}

// Initialize must have run, since without the handler table no command is tied to the view. Menu
// commands are taken from the root window, while exit and idle events come from the application's
// notification center. Load and save are registered with both, so they work from either sender.
ZRRESULT LDeviceView::RegisterWithRoot() {
  const RCPtr<ZR::LRootWindow> &window = GetRootWindowSlot();
  if (!mHandlerTable.IsNull() && !window.IsNull()) {
    const ZR::NotificationDistributorRCPtr root(window.Get());
    mHandlerTable->AddHandler(&LDeviceView::LoadProjectFromFile, root, kNidLoadProject);
    mHandlerTable->AddHandler(&LDeviceView::SaveProjectToFile, root, kNidSaveProject);
    mHandlerTable->AddHandler(&LDeviceView::OnMenuFileExit, root, kNidFileExit);
    mHandlerTable->AddHandler(&LDeviceView::OnMenuAbout, root, kNidAbout);
    mHandlerTable->AddHandler(&LDeviceView::OnMenuOpenUserGuide, root, kNidUserGuide);
    mHandlerTable->AddHandler(
        [this] {
          // The lambda captures a bare pointer, which does not keep the view alive. This reference
          // does so while the modal dialog handles other events, during which the last outside
          // reference could be dropped.
          const RCPtr<ZR::LControl> self(this);
          RunTransferDialog<LSendPresetToMidiDeviceDlg>(Names::kSendPresetDialogName);
        },
        root, kNidSendProject);
    mHandlerTable->AddHandler(
        [this] {
          const RCPtr<ZR::LControl> self(this);
          RunTransferDialog<LGetPresetFromMidiDeviceDlg>(Names::kGetPresetDialogName);
        },
        root, kNidGetProject);
    mHandlerTable->AddHandler(&LDeviceView::OnMenuGlobalSettings, root, kNidGlobalSettings);
  }
  if (!mHandlerTable.IsNull()) {
    if (const ZR::NotificationCenterRCPtr center = ZR::GetApplicationNotificationCenter();
        !center.IsNull()) {
      const ZR::NotificationDistributorRCPtr application(center.Get());
      mHandlerTable->AddHandler(&LDeviceView::LoadProjectFromFile, application, kNidLoadProject);
      mHandlerTable->AddHandler(&LDeviceView::SaveProjectToFile, application, kNidSaveProject);
      mHandlerTable->AddHandler(&LDeviceView::OnAppExitRequest, application, ZR::kNidAppExitReq);
      // This handler carries out the group rereads that SetParamValue asks for; without it the
      // pending flag would stay set and a shown group would go stale.
      mHandlerTable->AddHandler(&LDeviceView::OnApplicationIdle, application, ZR::kNidIdle);
    }
  }
  // The view starts on the editor of the first pad, so some editor is visible before the user
  // picks a pad or fader.
  ShowEditor(kEditorPad, 0);
  return ZR::LScrollView::RegisterWithRoot();
}

// ==== Files ====

RCPtr<LStatusView> LDeviceView::GetStatusView() { return mStatusView; }

String LDeviceView::GetFileExtension() { return String(kProjectExtension); }

// With the extension TRX88 this gives "*.TRX88".
String LDeviceView::GetDefaultFileName() { return String(L"*.") + GetFileExtension(); }

// The parts between the two texts come out as "TRX88)|*.TRX88". The first text therefore has to
// open the bracket that is closed here, and the second carries on right after the pattern.
String LDeviceView::GetFileFilter() {
  const String extension = GetFileExtension();
  return DeviceViewText(kFilterSegment1) + extension + String(L")|*.") + extension +
         DeviceViewText(kFilterSegment2);
}

// The path is written only when the result is not negative, so after a cancelled or failed dialog
// the caller's string is unchanged. A result that is not negative also proves that mFileDialog
// exists, which the load and save methods rely on when they use it without a test.
int32_t LDeviceView::ShowOpenDialog(String &path) {
  if (mFileDialog.IsNull()) return E_FAIL;
  const int32_t result = mFileDialog->ShowOpenDialog(GetFileFilter(), GetDefaultFileName(),
                                                     DeviceViewText(kOpenTitle), false);
  if (result >= 0) path = mFileDialog->GetFilePath();
  return result;
}

int32_t LDeviceView::ShowSaveDialog(String &path) {
  if (mFileDialog.IsNull()) return E_FAIL;
  const int32_t result = mFileDialog->ShowSaveDialog(GetFileFilter(), GetDefaultFileName(),
                                                     DeviceViewText(kSaveTitle), -1);
  if (result >= 0) path = mFileDialog->GetFilePath();
  return result;
}

int32_t LDeviceView::LoadProjectFromFile() {
  const RCPtr<ZR::LControl> self(this);
  String path;
  const int32_t chosen = ShowOpenDialog(path);
  if (chosen < 0 || mPresetManager.IsNull()) return chosen;
  const int32_t result = mPresetManager->LoadPresetFile(path, DeviceViewProjectRanges());
  // Reading a file moves only the dialog's own folder. The folder stored for the next start is
  // changed by a save, not by a load.
  if (result >= 0) mFileDialog->KeepChosenFolder();
  // The preset manager's codes -1 to -5 each have their own message; for example, -3 reports a
  // corrupt file. Any other result goes back to the caller without a box.
  switch (result) {
    case -1: ZR::ShowPresetFileOlderMessage(); break;
    case -2: ZR::ShowPresetFileNewerMessage(); break;
    case -3: ZR::ShowPresetFileCorruptMessage(); break;
    case -4: ZR::ShowPresetFileWrongDeviceMessage(); break;
    case -5: ZR::ShowPresetFileTranslationFailureMessage(); break;
    default: break;
  }
  return result;
}

int32_t LDeviceView::SaveProjectToFile() {
  const RCPtr<ZR::LControl> self(this);
  String path;
  const int32_t chosen = ShowSaveDialog(path);
  if (chosen < 0) return chosen;
  // A missing preset manager counts as a failed save, so the user gets the same error box as for a
  // file that could not be written.
  const int32_t result = mPresetManager.IsNull()
                             ? E_FAIL
                             : mPresetManager->SavePresetFile(path, DeviceViewProjectRanges());
  // A save that did not happen is said, not passed over: the user would otherwise take the old
  // file (or none) for the project. Its folder is not remembered, neither for the next dialog
  // nor for the next start.
  if (result < 0) {
    ShowDeviceViewBox(kSaveFailedText, kSaveFailedCaption, MB_OK | MB_ICONERROR);
  } else {
    mFileDialog->KeepChosenFolder();
    ZR::StorePresetLastFolderPath(*mFileDialog);
  }
  return result;
}

// ==== Values and editors ====

int32_t LDeviceView::SetParamValue(const ZR::ParamDescriptor &descriptor, const ZR::Variant &value,
                                   bool fromDevice) {
  const RCPtr<ZR::LControl> self(this);
  const int32_t id = descriptor.id;
  // The id alone decides where a value goes: pads lie below kFirstFaderOffset, faders from there
  // to id 591, global settings from 592 on. A value whose editor is not showing that block is
  // passed over with 0, as ShowEditor asks for the values again when the block is shown.
  if (id < kFirstFaderOffset) {
    // The group editors read their group only when they are shown it: a project opened or
    // fetched over the shown group, or a single value of one of its pads, would otherwise leave
    // the editor showing, and its next edit writing, values the project no longer holds. One
    // reading per pass, once every change of the pass has arrived.
    if (mShownGroupKind >= 0 && !mGroupRereadPending && id >= 0) {
      // The pad list is built from the kind and anchor that ShowEditor recorded. Once a reread is
      // pending the outer test skips this work, so a whole project arriving builds the list only
      // until the first pad of the group turns up.
      ZR::PadList pads;
      ZR::MakeGroupPadList(GroupKindOfEditor(mShownGroupKind),
                           static_cast<unsigned char>(mShownGroupAnchor), pads);
      // Ids of one pad are consecutive, so whole-number division gives the pad: ids from 3 *
      // kPadParamCount to 4 * kPadParamCount - 1 all give pad 3.
      const int32_t pad = id / kPadParamCount;
      for (int32_t i = 0; i < pads.GetCount(); ++i) {
        if (pads.GetConstData()[i] != pad) continue;
        mGroupRereadPending = true;
        // "NID_IDLE" comes with the first pass of a burst: a change delivered in a later pass
        // must not wait for the next input event.
        if (ZR::IWindowAppServices *services = ZR::GetWindowAppServices()) services->WakeIdle();
        break;
      }
    }
    // The offset is compared as an unsigned number, so a negative distance would count as a very
    // large one. One test thus rules out ids on both sides of the editor's block.
    if (!mPadEditor.IsNull() &&
        ParamOffset(id, mPadEditor->GetFirstParamID()) < static_cast<uint32_t>(kPadParamCount)) {
      return mPadEditor->SetParamValueLocal(descriptor, value, fromDevice);
    }
  } else if (id < kGlobalSettingsOffset) {
    if (!mFaderEditor.IsNull() && ParamOffset(id, mFaderEditor->GetFirstParamID()) <
                                      static_cast<uint32_t>(kFaderParamCount)) {
      return mFaderEditor->SetParamValueLocal(descriptor, value, fromDevice);
    }
  } else if (!mGlobalSettingsDialog.IsNull()) {
    // The pointer is set only while the global settings dialog runs, so at other times these
    // values stop here.
    mGlobalSettingsDialog->SetParamValueLocal(descriptor, value, fromDevice);
  }
  return 0;
}

// An index outside the list gives null rather than an error, so callers must test the result.
RCPtr<ICustomPad> LDeviceView::GetCustomPadModule(int32_t index) {
  if (index < 0 || index >= mPadModules.GetCount()) return nullptr;
  return mPadModules.GetData()[index];
}

RCPtr<ICustomFader> LDeviceView::GetCustomFaderModule(int32_t index) {
  if (index < 0 || index >= mFaderModules.GetCount()) return nullptr;
  return mFaderModules.GetData()[index];
}

RCPtr<IGlobalSettings> LDeviceView::GetGlobalSettingsModule() { return mGlobalSettingsModule; }

// Shows one editor and hides the rest. The index is a fader or pad number for the single editors
// and the group's anchor pad for the group editors. The grid panels are looked up on each call and
// may be missing, in which case only the selection marks are left out.
int32_t LDeviceView::ShowEditor(int32_t kind, int32_t index) {
  const RCPtr<ZR::LControl> self(this);
  const RCPtr<ZR::LCustomPadsPanel> pads =
      DeviceViewChild<ZR::LCustomPadsPanel>(*this, kCustomPadsPanelName);
  const RCPtr<ZR::LCustomFadersPanel> faders =
      DeviceViewChild<ZR::LCustomFadersPanel>(*this, kCustomFadersPanelName);
  // Without the edit view there is no editor to show.
  if (mPadEditor.IsNull()) return E_FAIL;

  if (const RCPtr<ZR::LControl> &editView = mPadEditor->ZR::LControl::GetParent();
      !editView.IsNull()) {
    // Every panel is hidden first, so the chosen one is the only one visible no matter which was
    // shown before.
    for (int32_t i = 0; i < editView->GetChildCount(); ++i) {
      editView->GetChildAt(static_cast<uint32_t>(i))->SetVisible(false);
    }
  }

  const RCPtr<ZR::LPresetEditorAppEngine> engine = ZR::GetAppEngine();
  // A group editor reads its group below; a pad or fader editor takes its values as they come.
  mShownGroupKind = -1;
  mGroupRereadPending = false;
  switch (kind) {
    case kEditorFader: {
      // Fader blocks follow one another from kFirstFaderOffset: index 0 starts right there, index
      // 2 two blocks further on. The editor gets its block before the engine announces the values,
      // because SetParamValue passes on only ids that lie in the editor's current block.
      const int32_t first = kFirstFaderOffset + kFaderParamCount * index;
      mFaderEditor->SetFirstParamID(static_cast<IDevice *>(this), first, index);
      if (!engine.IsNull()) {
        engine->NotifyParamValuesChanged(
            ZR::ParamDescriptors(ZR::ParamRange{first, kFaderParamCount}));
      }
      mFaderEditor->SetVisible(true);
      if (!pads.IsNull()) pads->ClearSelection();
      if (!faders.IsNull()) faders->SelectButton(static_cast<uint8_t>(index));
      mFaderEditor->SetFocus(true);
      break;
    }
    case kEditorPad: {
      const int32_t first = kPadParamCount * index;
      mPadEditor->SetFirstParamID(static_cast<IDevice *>(this), first, index);
      // The group byte is the grid's business, not the pad editor's.
      if (!engine.IsNull()) {
        // The count is one short of the block, which leaves out its last id, the group byte.
        engine->NotifyParamValuesChanged(
            ZR::ParamDescriptors(ZR::ParamRange{first, kPadParamCount - 1}));
      }
      mPadEditor->SetVisible(true);
      mPadEditor->SetFocus(true);
      if (!faders.IsNull()) faders->ClearSelection();
      if (!pads.IsNull()) pads->SelectButton(static_cast<uint8_t>(index));
      break;
    }
    case kEditorDrumGroup:
    case kEditorChromaticKeyboard:
    case kEditorScaledKeyboard: {
      ZR::LPanel *editor = nullptr;
      if (kind == kEditorDrumGroup) editor = mDrumGroupEditor.Get();
      if (kind == kEditorChromaticKeyboard) editor = mChromaticKeyboardEditor.Get();
      if (kind == kEditorScaledKeyboard) editor = mScaledKeyboardEditor.Get();
      editor->SetVisible(true);
      editor->SetFocus(true);
      const uint32_t anchor = static_cast<uint32_t>(index);
      // The kind and anchor are recorded before SetGroup reads the group, so a change that arrives
      // from here on is already matched against the new group and not the old one.
      mShownGroupKind = kind;
      mShownGroupAnchor = anchor;
      if (kind == kEditorDrumGroup) mDrumGroupEditor->SetGroup(anchor);
      if (kind == kEditorChromaticKeyboard) mChromaticKeyboardEditor->SetGroup(anchor);
      if (kind == kEditorScaledKeyboard) mScaledKeyboardEditor->SetGroup(anchor);
      if (!faders.IsNull()) faders->ClearSelection();
      break;
    }
    default: return E_FAIL;
  }
  return 0;
}

// Taking the pad as unsigned lets one comparison reject every bad number, as a negative value
// converted by a caller becomes very large. The loop covers the pad's whole block, group byte
// included, unlike the announcement in ShowEditor. Without an engine or module nothing is changed
// and the result is still 0.
int32_t LDeviceView::ResetPadToDefaults(uint32_t pad) {
  if (pad >= static_cast<uint32_t>(kPadCount)) return E_INVALIDARG;
  const RCPtr<ZR::LPresetEditorAppEngine> engine = ZR::GetAppEngine();
  const RCPtr<ICustomPad> &module = mPadModules.GetData()[pad];
  if (engine.IsNull() || module.IsNull()) return 0;
  for (int32_t i = 0; i < kPadParamCount; ++i) {
    const int32_t id = kPadParamCount * static_cast<int32_t>(pad) + i;
    engine->SetParamValue(ZR::ParamDescriptor(id), module->GetParamValueDefault(id));
  }
  return 0;
}

// ==== Menu commands ====

ZR::NHRESULT LDeviceView::OnMenuFileExit(const ZR::NotificationDistributorRCPtr &,
                                         const ZR::ConstNotificationRCPtr &) {
  // Exit is only requested here. The posted notification comes back through the application's
  // center to OnAppExitRequest, so MIDI is shut down the same way when something else asks for the
  // exit.
  if (const ZR::NotificationCenterRCPtr center = ZR::GetApplicationNotificationCenter();
      !center.IsNull()) {
    center->PostNotification(ZR::LNotification::Create(ZR::kNidAppExitReq));
  }
  return 1;
}

ZR::NHRESULT LDeviceView::OnAppExitRequest(const ZR::NotificationDistributorRCPtr &,
                                           const ZR::ConstNotificationRCPtr &) {
  if (const RCPtr<ZR::LMidiManager> manager = ZR::GetMidiManager(); !manager.IsNull()) {
    // The manager is stopped before its ports are closed, so it is not still at work on ports that
    // are going away.
    manager->Stop();
    manager->ClosePorts();
  }
  return 0;
}

ZR::NHRESULT LDeviceView::OnMenuAbout(const ZR::NotificationDistributorRCPtr &,
                                      const ZR::ConstNotificationRCPtr &) {
  const RCPtr<ZR::LControl> self(this);
  if (const RCPtr<LAboutDlg> dialog = CreateDeviceViewDialog<LAboutDlg>(Names::kDialogAboutName);
      !dialog.IsNull()) {
    dialog->RunModal();
  }
  return 1;
}

ZR::NHRESULT LDeviceView::OnMenuOpenUserGuide(const ZR::NotificationDistributorRCPtr &,
                                              const ZR::ConstNotificationRCPtr &) {
  const String path = DeviceViewFolder(kProgramFolder) + String(L"/") + String(kUserGuideFileName);
  // The desktop may report a launch for a file that is not there; the user would then see
  // nothing at all.
  std::error_code error;
  // The overload with an error code reports trouble through its argument instead of throwing, and
  // returns false then. A missing file, a folder of that name and an unreadable path all lead to
  // the same message box.
  const bool present = std::filesystem::is_regular_file(ZR::ToUtf8(path), error);
  if (!present || ZR::ShellOpen(path) < 0) {
    ShowDeviceViewBox(kUserGuideFailedText, kUserGuideFailedCaption, MB_OK);
  }
  return 1;
}

ZR::NHRESULT LDeviceView::OnMenuGlobalSettings(const ZR::NotificationDistributorRCPtr &,
                                               const ZR::ConstNotificationRCPtr &) {
  const RCPtr<ZR::LControl> self(this);
  const RCPtr<ZR::LGlobalSettingsDialog> dialog =
      CreateDeviceViewDialog<ZR::LGlobalSettingsDialog>(Names::kGlobalSettingsDialogName);
  if (dialog.IsNull()) return 1;
  // Stored before the dialog gets its ids and runs, because SetParamValue reaches the dialog
  // through this member. Setting it later would lose values that arrive in between.
  mGlobalSettingsDialog = dialog;
  // Without the module the dialog falls back to the start of the global settings range, id 592,
  // and index 0.
  const int32_t first = mGlobalSettingsModule.IsNull() ? kGlobalSettingsOffset
                                                       : mGlobalSettingsModule->GetFirstParamID();
  const int32_t index = mGlobalSettingsModule.IsNull() ? 0 : mGlobalSettingsModule->GetIndex();
  dialog->IGlobalSettings::SetFirstParamID(static_cast<IDevice *>(this), first, index);
  dialog->RunModal();
  // Cleared as soon as the dialog has ended, so later values are not sent to a closed dialog. The
  // local reference keeps the object alive until the method returns.
  mGlobalSettingsDialog.Reset();
  return 1;
}

ZR::NHRESULT LDeviceView::OnApplicationIdle(const ZR::NotificationDistributorRCPtr &,
                                            const ZR::ConstNotificationRCPtr &) {
  if (!mGroupRereadPending) return 0;
  // Cleared before the group is read, so a change that arrives during the reading can set it again
  // and be picked up on the next idle pass.
  mGroupRereadPending = false;
  const RCPtr<ZR::LPresetEditorAppEngine> engine = ZR::GetAppEngine();
  if (mShownGroupKind < 0 || engine.IsNull()) return 0;
  const RCPtr<ZR::LControl> self(this);
  const uint32_t anchor = mShownGroupAnchor;
  ZR::Variant groupByte;
  // The anchor pad's group byte tells which kind of group the project now holds there. If the drum
  // group editor is shown and the byte now stands for a chromatic keyboard, the kinds differ and
  // the pad editor takes over. ShowEditor then also resets the shown kind, which ends the watch on
  // the old group.
  engine->GetParamValue(
      ZR::ParamDescriptor(ZR::PadParamId(static_cast<int32_t>(anchor), ZR::kPadParamGroupByte)),
      groupByte);
  if (ZR::GroupKindOf(groupByte.GetUInt8()) != GroupKindOfEditor(mShownGroupKind)) {
    // The group is gone (a project without it, or another kind on its anchor): its editor would
    // go on writing to pads that form no such group. The grid shows the editor of any group
    // that took its place.
    ShowEditor(kEditorPad, static_cast<int32_t>(anchor));
    return 0;
  }
  // The kind still matches, so the editor stays visible with its focus and only reads the group
  // again; going through ShowEditor would hide and refocus it.
  switch (mShownGroupKind) {
    case kEditorDrumGroup: mDrumGroupEditor->SetGroup(anchor); break;
    case kEditorChromaticKeyboard: mChromaticKeyboardEditor->SetGroup(anchor); break;
    case kEditorScaledKeyboard: mScaledKeyboardEditor->SetGroup(anchor); break;
    default: break;
  }
  return 0;
}

// The two buttons act as a pair: clicking one checks it and unchecks the other, and a second click
// on the same button leaves it checked. A sender that is not a button changes nothing.
ZR::NHRESULT LDeviceView::OnShowPadColorsClicked(const ZR::NotificationDistributorRCPtr &sender,
                                                 const ZR::ConstNotificationRCPtr &) {
  const auto *button = dynamic_cast<ZR::LButton *>(sender.Get());
  if (button == nullptr) return 1;
  const bool offClicked = button == mShowOffColorsButton.Get();
  if (const RCPtr<ZR::LCustomPadsPanel> pads =
          DeviceViewChild<ZR::LCustomPadsPanel>(*this, kCustomPadsPanelName);
      !pads.IsNull()) {
    pads->SetShowOffColors(offClicked);
  }
  mShowOffColorsButton->SetChecked(offClicked);
  // Taken from the off button's value after it was set, so the two cannot show the same state: a
  // value below 0.5 means off is unchecked and on becomes checked.
  mShowOnColorsButton->SetChecked(mShowOffColorsButton->GetValue() < 0.5);
  return 1;
}
