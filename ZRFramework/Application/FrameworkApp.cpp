/*
 * Runs the life of a windowed application: start-up registers control classes, loads hot keys and
 * applies the stored skin, Execute puts idle passes round the message loop, and shut-down lets the
 * shared services go. Posted requests wait in the notification centres until OnIdle drains their
 * queues. The list of root windows is the state most methods share, and its order matters because
 * index 0 counts as the main window. Windows can leave that list while a loop is calling into
 * them, so such loops check their index again. Start-up fails without a control factory, while the
 * skin and descriptor methods cope with its absence.
 */
#include "ZRFramework/Application/FrameworkApp.h"

#include <algorithm>
#include <exception>
#include <optional>
#include <ostream>
#include <string>

#include "ZRFramework/Application/EditorHooks.h"
#include "ZRFramework/Application/FrameworkClassRegistrations.h"
#include "ZRFramework/ControlBase/Control.h"
#include "ZRFramework/Notification/Notification.h"
#include "ZRFramework/Notification/NotificationCenterManager.h"
#include "ZRFramework/ObjectBase/Exceptions.h"
#include "ZRFramework/Platform/Desktop.h"
#include "ZRFramework/System/AutoBusyIndicator.h"
#include "ZRFramework/System/DebugOutput.h"
#include "ZRFramework/System/IniFileManager.h"
#include "ZRFramework/System/OSWindow.h"
#include "ZRFramework/System/WindowNotificationNames.h"

namespace ZR {

namespace {

// Set by the constructor and cleared by the destructor. It does not own the object.
LFrameworkApp *gFrameworkApp = nullptr;

constexpr const wchar_t *kStartupErrorText =
    L"The application encountered problems during startup and will now close.";
constexpr const wchar_t *kStartupErrorCaption = L"Error";

// What the exception being handled says, for the log.
std::string DescribeCurrentException() {
  // Rethrowing is how the current exception gets its type back. This must be called from inside a
  // catch block, since a bare throw with no exception being handled ends the process through
  // std::terminate.
  try {
    throw;
  } catch (const std::exception &error) {
    return error.what();
  } catch (...) {
    return "unknown exception";
  }
}

// Gives a borrowed pointer, so the caller must keep its own reference while using it. The result
// is null both for a null window and for a root window of another class.
LRootWindow *AsControlBaseWindow(const RCPtr<IRootWindow> &window) {
  return dynamic_cast<LRootWindow *>(window.Get());
}

bool IsEditorRoot(const LRootWindow &window) {
  const RCPtr<LControl> &root = window.GetRootControl();
  if (root.IsNull()) return false;
  // Each hook is tested before it is called, because calling an empty std::function throws
  // std::bad_function_call.
  const SEditorHooks &hooks = GetEditorHooks();
  return (hooks.isControlEditor && hooks.isControlEditor(*root)) ||
         (hooks.isAppEditor && hooks.isAppEditor(*root));
}

}  // namespace

LFrameworkApp *GetFrameworkApp() { return gFrameworkApp; }

// The object makes itself reachable here, before the constructors of derived classes have run. A
// virtual call made through either pointer during this time does not reach the derived overrides
// yet.
LFrameworkApp::LFrameworkApp(const RCPtr<LControlFactory> &factory,
                             const RCPtr<LStringTable> &frameworkStrings,
                             const String &commandLine)
    : mControlFactory(factory), mCommandLine(commandLine), mFrameworkStrings(frameworkStrings) {
  gFrameworkApp = this;
  // The earlier services object is remembered so that the destructor can put it back.
  mPreviousServices = SetApplicationServices(this);
  // The global hot keys post their commands to the "application" centre, so that they are
  // handled in the next idle pass, after the key's own processing has ended.
  const NotificationCenterRCPtr center = GetApplicationNotificationCenter();
  // Without an application centre the manager is still made, but with a null receiver.
  mHotKeys = new LGlobalHotKeyManager(
      RCPtr<LNotificationReceiver>(center.IsNull() ? nullptr : center->GetPostingReceiver().Get()),
      &MakeKeyParam);
  mClipboard = LClipboard::Create();
  // The start-up step reads its hot keys from this table, so it is fetched before
  // RunApplicationStartup can be called.
  if (!mControlFactory.IsNull()) mControlFactory->GetCurrentStringTable(mSkinStrings);
}

LFrameworkApp::~LFrameworkApp() {
  // The registrations went when the last holder let go (ReleaseInternalReferences): each one
  // counts as an internal reference, so none is left here.
  // The manager owns every centre; letting it go ends them all, with what they still queue.
  LNotificationCenterManager::ReleaseInstance();
  LNotification::SetRecyclingEnabled(false);
  // Both process-wide pointers are touched only while they still name this object, so one that was
  // installed later is not overwritten.
  if (gFrameworkApp == this) gFrameworkApp = nullptr;
  if (GetApplicationServices() == static_cast<IApplicationServices *>(this)) {
    SetApplicationServices(mPreviousServices);
  }
}

// ---- Notifications ----

void LFrameworkApp::ReceiveNotification(const NotificationDistributorRCPtr &,
                                        const ConstNotificationRCPtr &notification) {
  if (notification.IsNull()) return;
  // The name is copied into a local string and compared by content, so any notification carrying
  // the same text matches, whoever made it.
  const String name = notification->GetName();
  if (name.IsEmpty()) return;
  if (name == String(kNidAppExitReq)) {
    // Set before the windows are asked to close, so code that runs during a close already sees
    // IsExiting() as true.
    mExiting = true;
    // The main window is left to the application base, which decides how the process ends.
    for (int32_t index = GetRootWindowCount() - 1; index >= 1; --index) {
      // A close may take several windows off the list. With four windows, if closing index 3 also
      // removes another, two are left, index 2 is skipped and index 1 is still asked.
      if (index < GetRootWindowCount()) mRootWindows[static_cast<size_t>(index)]->RequestClose();
    }
    return;
  }
  if (name == String(kNidOpenAppEditorReq)) {
    const SEditorHooks &hooks = GetEditorHooks();
    if (hooks.openAppEditor) {
      hooks.openAppEditor();
    } else {
      GetDebugOutput().GetStream()
          << "NID_OPEN_APP_EDITOR_REQ: this program has no application descriptor editor"
          << std::endl;
    }
  }
}

// ---- Command line hooks ----

int32_t LFrameworkApp::ProcessCommandLine(const String &) { return 0; }
int32_t LFrameworkApp::ProcessCommandLineAfterStartup(const String &) { return 0; }
int32_t LFrameworkApp::ProcessSecondInstanceCommandLine(const String &) { return 0; }

// ---- The run step ----

void LFrameworkApp::GetStartupErrorTexts(const LStringTable *frameworkStrings, String &text,
                                         String &caption) {
  // The built-in texts go in first and each is replaced on its own, so a table that has the text
  // but no caption gives its own text under the built-in caption.
  text = kStartupErrorText;
  caption = kStartupErrorCaption;
  if (frameworkStrings == nullptr) return;
  String found;
  if (frameworkStrings->GetString(L"STARTUP_ERROR", found)) text = found;
  if (frameworkStrings->GetString(L"STARTUP_ERROR_CAPTION", found)) caption = found;
}

void LFrameworkApp::Execute() {
  // A main window that is missing or is not an LRootWindow just skips the redraw; the run goes on.
  if (RCPtr<LRootWindow> main = GetRootWindowAt(0); !main.IsNull()) {
    main->RefreshFromWindow();
    if (IWindowOSServices *services = main->GetWindowServices()) services->Redraw();
  }
  OnExecuteStart();
  OnIdle(true);
  try {
    RunMessageLoop();
  } catch (...) {
    GetDebugOutput().GetStream() << "main loop: " << DescribeCurrentException() << std::endl;
    String text;
    String caption;
    GetStartupErrorTexts(mFrameworkStrings.Get(), text, caption);
    ShowMessageBox(text, caption, MB_ICONERROR);
    if (NotificationCenterRCPtr center = GetApplicationNotificationCenter(); !center.IsNull()) {
      // With the loop over, the posted request depends on the idle pass below for its delivery.
      // Posting after the message box keeps the exit from starting while the box is shown.
      center->PostNotification(LNotification::Create(kNidAppExitReq));
    }
  }
  OnIdle(true);
}

bool LFrameworkApp::OnIdle(bool firstPass) {
  // The centres are drained before the windows work, so the windows see the effects of
  // notifications queued earlier.
  bool more = LNotificationCenterManager::GetInstance()->ProcessAllQueues(firstPass);
  // Every window does its idle work, whatever the others answered; windows that close during
  // the pass leave the list, so each index is checked again.
  const int32_t count = GetRootWindowCount();
  for (int32_t index = count - 1; index >= 0; --index) {
    // With three windows at the start, if the work at index 2 removes two of them, one is left:
    // index 1 is skipped and index 0 still gets its turn.
    if (index >= GetRootWindowCount()) continue;
    // A counted copy, not a reference into the list: the window's own handlers may remove it from
    // the list, and it must outlive the call.
    const RCPtr<IRootWindow> window = mRootWindows[static_cast<size_t>(index)];
    if (LRootWindow *root = AsControlBaseWindow(window)) {
      // The answer is only ever raised to true, so one window with work left keeps the idle passes
      // coming even if the others have finished.
      if (root->ProcessKeyQueue(firstPass)) more = true;
    }
  }
  // What the windows' handlers posted to the centres, drained already in this pass (a menu
  // command asking for the exit, say), is for the next pass: the posts themselves do not wake
  // the pass that is running.
  if (!more && LNotificationCenterManager::GetInstance()->HasQueuedNotifications()) more = true;
  OSWindow::ReleaseDeletedWindows();
  // Between passes the windows' timers tick only for timed work, or to bring the next burst
  // when this one ends with work left.
  OSWindow::UpdateTimers(more);
  return more;
}

// ---- Start-up and shut-down ----

void LFrameworkApp::RegisterFrameworkControlClasses() {
  // Needs a non-null factory, which RunApplicationStartup checks first. The first failed
  // registration raises and stops the loop, leaving the earlier classes registered.
  for (const SFrameworkClassRegistration &entry : GetFrameworkClassRegistrations()) {
    const ZRRESULT result =
        mControlFactory->RegisterControlClass(entry.skinClassName, ResolveRegistrationCreator(entry));
    if (result < 0) {
      ZR_RAISE_FAILED_RESULT(result, "ZR::LFrameworkApp::RunApplicationStartup");
    }
    // The name recorded is the class name, while the factory registers the class under its skin
    // class name.
    if (entry.recordsClassName) mFrameworkClassNames.AddItem(String(entry.className));
  }
}

ZRRESULT LFrameworkApp::RunApplicationStartup() {
  try {
    LNotification::SetRecyclingEnabled(true);
    if (mControlFactory.IsNull()) {
      ZR_RAISE(Runtime, "Null Pointer : No Control Factory", "ZR::LFrameworkApp::RunApplicationStartup");
    }
    // Classes are registered before SetSkin below, which reapplies descriptors to the windows that
    // already exist.
    RegisterFrameworkControlClasses();
    mHotKeys->GetHotKeyMap().LoadFromStringTable(mSkinStrings.Get(), L"GHK");
    const ZRRESULT clipboard = mClipboard->Initialize();
    if (clipboard < 0) {
      ZR_RAISE_FAILED_RESULT(clipboard, "ZR::LFrameworkApp::RunApplicationStartup");
    }
    // Keeps a stored index within the skins that exist. With 3 skins, last is 2, so a stored 7
    // becomes 2 and a stored 1 stays 1. With no skins, last is -1, which SetSkin takes as no skin.
    const int32_t last = mControlFactory->GetAppSkinCount() - 1;
    const int32_t stored = GetCurrentSkinIndex();
    SetSkin(std::min(last, stored));
    return S_OK;
  } catch (const std::exception &error) {
    GetDebugOutput().GetStream() << "start-up: " << error.what() << std::endl;
    return E_FAIL;
  }
}

ZRRESULT LFrameworkApp::RunApplicationShutdown() {
  // Drops this object's references only, so another holder can keep any of the three alive. From
  // here on the matching getters return null.
  mControlFactory = nullptr;
  mHotKeys = nullptr;
  mClipboard = nullptr;
  return S_OK;
}

// ---- Skins ----

int32_t LFrameworkApp::GetCurrentSkinIndex() {
  // -1 stands for no factory, and it survives only if there is no settings file or the read fails.
  // With a file, a factory index of -1 gives a default of 0, and a stored -3 also comes out as 0.
  int32_t result = mControlFactory.IsNull() ? -1 : mControlFactory->GetCurrentSkinIndex();
  if (IniFileInfo *file = GetSettingsFile(1)) {
    int32_t stored = std::max(0, result);
    if (GetIniFileManager()->GetInt(file, kCurrentSkinIndexKey, std::max(0, result), stored) >= 0) {
      result = std::max(0, stored);
    }
  }
  return result;
}

ZRRESULT LFrameworkApp::SetSkin(int32_t index) {
  String face;
  float size = 0.0F;
  uint32_t systemStyle = 0;
  const ZRRESULT font = GetSystemFont(face, size, systemStyle);
  // Raised before anything has changed, so a failure here leaves the current skin, the font and
  // the windows as they were.
  if (font < 0) ZR_RAISE_FAILED_RESULT(font, "ZR::LFrameworkApp::SetSkin");
  if (mControlFactory.IsNull()) return S_OK;

  // Must come before the font query below, which asks for the font of the skin that is current at
  // that moment.
  mControlFactory->SetCurrentSkinIndex(index);
  int32_t style = static_cast<int32_t>(systemStyle);
  // Face, size and style already hold the system font's values and are handed over to be
  // overwritten. With a negative index they go to LFont::GetFont unchanged.
  if (index >= 0) mControlFactory->GetCurrentAppFont(face, size, style);
  mApplicationFont = LFont::GetFont(face, size, style);

  // One guard round the whole loop: the close requests made meanwhile are carried out once every
  // window has its new skin, where a guard for each window would close one in the middle of the
  // loop and make it pass over the window after it.
  std::optional<CAutoBusyIndicator> busy;
  if (GetRootWindowCount() > 0) busy.emplace("Loading Skin...");
  const int32_t count = GetRootWindowCount();
  // The count taken at the start keeps windows added during the loop out of it, and the live count
  // guards against windows that have gone.
  for (int32_t i = 0; i < count && i < GetRootWindowCount(); ++i) {
    const RCPtr<IRootWindow> window = mRootWindows[static_cast<size_t>(i)];
    LRootWindow *root = AsControlBaseWindow(window);
    // The descriptor editors keep the skin they edit in.
    if (root == nullptr || IsEditorRoot(*root)) continue;
    IWindowOSServices *services = root->GetWindowServices();
    // Asked before the re-skinning, so that the hover reset before it and the focus restore after
    // it go to the same window.
    const bool wasActive = services != nullptr && services->IsActive();
    if (wasActive) root->ResetHover();
    mControlFactory->ReapplyDescriptor(root->GetRootControl());
    root->RefreshFromWindow();
    if (wasActive) root->RestoreFocus();
  }
  // Ends the guard here and not at the end of the function, so the delayed close requests are
  // carried out before the index is stored.
  busy.reset();

  if (index >= 0) {
    if (IniFileInfo *file = GetSettingsFile(1)) {
      GetIniFileManager()->SetInt(file, kCurrentSkinIndexKey, index);
    }
  }
  return S_OK;
}

// ---- Root windows ----

void LFrameworkApp::AddRootWindow(const RCPtr<IRootWindow> &rootWindow) {
  if (rootWindow.IsNull()) return;
  // Windows are compared by address. Adding one twice changes nothing and keeps its place, so the
  // first window added stays the main one.
  const auto found = std::find_if(mRootWindows.begin(), mRootWindows.end(),
                                  [&](const RCPtr<IRootWindow> &w) { return w.Get() == rootWindow.Get(); });
  if (found == mRootWindows.end()) mRootWindows.push_back(rootWindow);
}

void LFrameworkApp::RemoveRootWindow(IRootWindow *rootWindow) {
  const auto found = std::find_if(mRootWindows.begin(), mRootWindows.end(),
                                  [&](const RCPtr<IRootWindow> &w) { return w.Get() == rootWindow; });
  // Erasing moves the later windows down by one, and if the first goes, the next becomes the main
  // window. The list's reference is dropped too, so the caller's pointer stays valid only if
  // someone else holds the window. An unknown pointer is ignored.
  if (found != mRootWindows.end()) mRootWindows.erase(found);
}

RCPtr<IRootWindow> LFrameworkApp::CreateRootWindow(const RCPtr<LRenderer> &renderer,
                                                   IWindowOSServices *services) {
  return CreateControlBaseRootWindow(renderer, services);
}

RCPtr<LRootWindow> LFrameworkApp::CreateRootWindowByName(const String &controlName, bool topLevel,
                                                         bool systemMenu, bool minimizeBox,
                                                         bool maximizeBox) {
  RCPtr<LControlDescriptor> descriptor;
  // The null skin asks the factory to search the current skin. Without a factory the descriptor
  // stays null and is still passed on, so CreateRootWindow must accept a null one.
  if (!mControlFactory.IsNull()) descriptor = mControlFactory->GetDescriptor(controlName, RCPtr<LAppSkin>());
  return CreateRootWindow(descriptor, topLevel, systemMenu, minimizeBox, maximizeBox);
}

RCPtr<LRootWindow> LFrameworkApp::CreateRootWindowForSkin(const String &controlName,
                                                          const String &skinName, bool topLevel,
                                                          bool systemMenu, bool minimizeBox,
                                                          bool maximizeBox) {
  RCPtr<LAppSkin> skin;
  if (!mControlFactory.IsNull()) {
    RCPtr<LApplicationDescriptor> application;
    mControlFactory->GetApplicationDescriptor(application);
    if (!application.IsNull()) {
      AppSkinName name;
      name.name = skinName;
      // An unknown skin name leaves the skin null, and the overload called below then looks up no
      // descriptor instead of falling back to the current skin.
      skin = application->FindAppSkin(name);
    }
  }
  return CreateRootWindowForSkin(controlName, skin, topLevel, systemMenu, minimizeBox,
                                 maximizeBox);
}

RCPtr<LRootWindow> LFrameworkApp::CreateRootWindowForSkin(const String &controlName,
                                                          const ConstRCPtr<LAppSkin> &appSkin,
                                                          bool topLevel, bool systemMenu,
                                                          bool minimizeBox, bool maximizeBox) {
  RCPtr<LControlDescriptor> descriptor;
  // A null skin would make the factory search the current skin instead.
  if (!mControlFactory.IsNull() && !appSkin.IsNull()) {
    descriptor = mControlFactory->GetDescriptor(
        controlName, RCPtr<LAppSkin>(appSkin.GetRaw()));
  }
  return CreateRootWindow(descriptor, topLevel, systemMenu, minimizeBox, maximizeBox);
}

RCPtr<LRootWindow> LFrameworkApp::GetRootWindowAt(int32_t index) const {
  if (index < 0 || index >= GetRootWindowCount()) return RCPtr<LRootWindow>();
  // Null can also mean that the window is there but is not an LRootWindow, so a null at index 0
  // does not prove that the list is empty.
  return RCPtr<LRootWindow>(AsControlBaseWindow(mRootWindows[static_cast<size_t>(index)]));
}

RCPtr<LRootWindow> LFrameworkApp::FindActiveRootWindow() {
  // Searches from the window added last. The first active one ends the search, even if it is not
  // an LRootWindow, in which case the result is null.
  for (int32_t index = GetRootWindowCount() - 1; index >= 0; --index) {
    const RCPtr<IRootWindow> &window = mRootWindows[static_cast<size_t>(index)];
    IWindowOSServices *services = window->GetWindowServices();
    if (services != nullptr && services->IsActive()) {
      return RCPtr<LRootWindow>(AsControlBaseWindow(window));
    }
  }
  return RCPtr<LRootWindow>();
}

RCPtr<IRootWindow> LFrameworkApp::GetActiveRootWindow() {
  const RCPtr<LRootWindow> active = FindActiveRootWindow();
  // If the active window is not an LRootWindow, FindActiveRootWindow gives null and the main
  // window is returned in its place.
  if (!active.IsNull()) return RCPtr<IRootWindow>(active.Get());
  return GetMainRootWindow();
}

RCPtr<IRootWindow> LFrameworkApp::GetMainRootWindow() {
  return mRootWindows.empty() ? RCPtr<IRootWindow>() : mRootWindows.front();
}

void *LFrameworkApp::GetActiveWindowHandle() {
  // Through GetActiveRootWindow this falls back to the main window's handle when no window is
  // active.
  const RCPtr<IRootWindow> window = GetActiveRootWindow();
  if (window.IsNull()) return nullptr;
  IWindowOSServices *services = window->GetWindowServices();
  return services != nullptr ? services->GetNativeHandle() : nullptr;
}

bool LFrameworkApp::QueryCloseAppEditors() {
  const SEditorHooks &hooks = GetEditorHooks();
  if (!hooks.isAppEditor) return true;
  // Index 0 is never asked. The search stops at the first editor found from the end, so at most
  // one is asked to close per call.
  for (int32_t index = GetRootWindowCount() - 1; index >= 1; --index) {
    const RCPtr<LRootWindow> window = GetRootWindowAt(index);
    if (window.IsNull()) continue;
    const RCPtr<LControl> &root = window->GetRootControl();
    if (root.IsNull() || !hooks.isAppEditor(*root)) continue;
    // With no close hook installed, the answer is true although nothing was asked to close.
    return hooks.closeAppEditor ? hooks.closeAppEditor(*root) : true;
  }
  return true;
}

// ---- Pointer, status bar, measurement ----

PointT<int32_t> LFrameworkApp::GetCursorPos() {
  const RCPtr<LRootWindow> active = FindActiveRootWindow();
  if (!active.IsNull()) {
    PointT<int32_t> screen{0, 0};
    // The window's pointer position is in client coordinates and is converted, so both branches
    // answer in screen coordinates. The services need no null check, since FindActiveRootWindow
    // returns only windows whose services exist and report them active.
    active->GetWindowServices()->ClientToScreenPoint(screen, active->GetCursorPos());
    return screen;
  }
  PointT<int32_t> point{0, 0};
  uint32_t buttons = 0;
  Platform::GetScreenPointer(point, buttons);
  return point;
}

uint32_t LFrameworkApp::GetMouseButtons() {
  const RCPtr<LRootWindow> active = FindActiveRootWindow();
  if (!active.IsNull()) return active->GetMouseButtons();
  uint32_t buttons = 0;
  const struct {
    uint32_t virtualKey;
    uint32_t bit;
  } keys[] = {{kVirtualKeyLeftButton, 1}, {kVirtualKeyMiddleButton, 2}, {kVirtualKeyRightButton, 4}};
  // Builds the mask from the key states: left and right held together give 1 | 4 = 5. The toggled
  // state is read but plays no part.
  for (const auto &key : keys) {
    bool down = false;
    bool toggled = false;
    GetKeyState(key.virtualKey, down, toggled);
    if (down) buttons |= key.bit;
  }
  return buttons;
}

void LFrameworkApp::SetStatusText(const String &text, bool immediately) {
  const RCPtr<LStatusBar> bar = GetStatusBar();
  // The main window is required as well as the bar, so a text set before that window exists is
  // dropped, not kept for later.
  if (GetRootWindowAt(0).IsNull() || bar.IsNull()) return;
  if (immediately) {
    bar->SetStatusText(text);
  } else {
    bar->PostStatusText(text);
  }
}

void LFrameworkApp::ResetStatusText(bool immediately) {
  const RCPtr<LStatusBar> bar = GetStatusBar();
  if (bar.IsNull()) return;
  // Sends the bar's own text back through SetStatusText, so the main window condition there
  // applies here too.
  SetStatusText(bar->GetStatusText(), immediately);
}

RCPtr<LMeasurementRenderer> LFrameworkApp::GetMeasurementRenderer() {
  const RCPtr<LRootWindow> main = GetRootWindowAt(0);
  if (main.IsNull()) return RCPtr<LMeasurementRenderer>();
  // This is the window's own renderer seen through its measurement type, not a separate one made
  // for measuring.
  return RCPtr<LMeasurementRenderer>(main->GetRenderer().Get());
}

RCPtr<LPixelBudget> LFrameworkApp::GetPixelBudget() {
  // Null comes back both without a factory, as after shut-down, and when the factory has no
  // application descriptor.
  if (mControlFactory.IsNull()) return RCPtr<LPixelBudget>();
  RCPtr<LApplicationDescriptor> descriptor;
  mControlFactory->GetApplicationDescriptor(descriptor);
  return descriptor.IsNull() ? RCPtr<LPixelBudget>() : descriptor->GetPixelBudget();
}

}  // namespace ZR
