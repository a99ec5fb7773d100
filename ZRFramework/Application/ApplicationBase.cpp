#include "ZRFramework/Application/ApplicationBase.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <ostream>

#include "ZRFramework/Application/AppCursors.h"
#include "ZRFramework/Application/AppFolders.h"
#include "ZRFramework/Application/MainWindowPlacement.h"
#include "ZRFramework/Application/Version.h"
#include "ZRFramework/ControlBase/Control.h"
#include "ZRFramework/Notification/Notification.h"
#include "ZRFramework/Notification/NotificationCenterManager.h"
#include "ZRFramework/Notification/NotificationQueue.h"
#include "ZRFramework/ObjectBase/Exceptions.h"
#include "ZRFramework/Platform/Desktop.h"
#include "ZRFramework/Platform/GtkStartup.h"
#include "ZRFramework/Platform/MessageBoxBackend.h"
#include "ZRFramework/System/DebugOutput.h"
#include "ZRFramework/System/KeyCode.h"
#include "ZRFramework/System/WindowNotificationNames.h"
#include "ZRFramework/System/WindowPlacement.h"
#include "ZRFramework/Utilities/Storage/StringUtf8.h"

namespace ZR {

namespace {

constexpr const wchar_t *kSettingsVersion = L"1_0_0";

// Keeps a frame inside the bounds with its size: moved right and down onto them first, then
// left and up.
RectT<int32_t> KeepInside(RectT<int32_t> frame, const RectT<int32_t> &bounds) {
  if (frame.x < bounds.x) frame.x = bounds.x;
  if (frame.y < bounds.y) frame.y = bounds.y;
  if (int64_t{frame.x} + frame.width > int64_t{bounds.x} + bounds.width) {
    frame.x = bounds.x + bounds.width - frame.width;
  }
  if (int64_t{frame.y} + frame.height > int64_t{bounds.y} + bounds.height) {
    frame.y = bounds.y + bounds.height - frame.height;
  }
  return frame;
}

// Every notification posted anywhere wakes the idle pass that delivers it, or the modal loop
// that runs inside one of its passes.
void WakeIdlePass(void *idlePass) {
  static_cast<Platform::LIdlePass *>(idlePass)->Wake();
  OSWindow::NotePosted();
}

int32_t Truncated(double value) {
  return static_cast<int32_t>(std::clamp(std::trunc(value), -2147483648.0, 2147483647.0));
}

}  // namespace

LApplicationBaseCommon::LApplicationBaseCommon(const RCPtr<LControlFactory> &factory,
                                               const RCPtr<LStringTable> &frameworkStrings,
                                               const String &commandLine)
    : LFrameworkApp(factory, frameworkStrings, commandLine),
      mLastTime(ZR::TimeGetTime()),
      mSettingsStore(new LIniFileManager()),
      mIdlePass([this](bool firstPass) { return !IsExiting() && OnIdle(firstPass); }) {
  LNotificationQueue::SetPostedHook(&WakeIdlePass, &mIdlePass);
}

LApplicationBaseCommon::~LApplicationBaseCommon() {
  LNotificationQueue::ResetPostedHook(&mIdlePass);
  mListener.reset();
  // Every settings file still open is written now, at the end of the run.
  if (!mSettingsStore.IsNull()) mSettingsStore->CloseAllFiles();
  mSettingsFiles.reset();
  mSettingsStore = nullptr;
}

// ---- The exit request ----

void LApplicationBaseCommon::ReceiveNotification(const NotificationDistributorRCPtr &sender,
                                                 const ConstNotificationRCPtr &notification) {
  if (notification.IsNull() || notification->GetName() != String(kNidAppExitReq)) {
    LFrameworkApp::ReceiveNotification(sender, notification);
    return;
  }
  if (!QueryCloseAppEditors()) return;
  if (!CanExit()) return;
  LFrameworkApp::ReceiveNotification(sender, notification);
  CloseMainWindow();
  PostQuitMessage();
}

void LApplicationBaseCommon::CloseMainWindow() {
  // A later start finds no listener once the window it would be handed to is gone.
  mListener.reset();
  const RCPtr<OSWindow> window = mMainWindow;
  mMainWindow = nullptr;
  if (!window.IsNull()) window->DeleteWindow();
}

void LApplicationBaseCommon::PostQuitMessage() { Platform::RequestQuit(); }

// ---- Version texts ----

LApplicationBaseCommon::String LApplicationBaseCommon::GetCompanyName() {
  return Version().GetStringFileInfo(L"CompanyName");
}

LApplicationBaseCommon::String LApplicationBaseCommon::GetProductName() {
  return Version().GetProductName();
}

LApplicationBaseCommon::String LApplicationBaseCommon::GetProductVersion() {
  return Version().GetStringFileInfo(L"ProductVersion");
}

// ---- Folders and settings ----

LApplicationBaseCommon::String LApplicationBaseCommon::GetFolder(int32_t id) {
  return GetAppFolder(id, GetCompanyName(), GetProductName());
}

CSettingsFiles &LApplicationBaseCommon::Settings() {
  if (!mSettingsFiles) {
    mSettingsFiles = std::make_unique<CSettingsFiles>(
        *mSettingsStore, [this](int32_t id) { return GetFolder(id); }, kSettingsVersion,
        GetProductName());
  }
  return *mSettingsFiles;
}

IniFileInfo *LApplicationBaseCommon::GetSettingsFile(int32_t kind) {
  return Settings().GetSettingsFile(kind);
}

bool LApplicationBaseCommon::WriteProfileBinary(const String &section, const String &entry,
                                                const std::vector<uint8_t> &bytes) {
  return Settings().WriteProfileBinary(section, entry, bytes);
}

std::optional<std::vector<uint8_t>> LApplicationBaseCommon::ReadProfileBinary(const String &section,
                                                                              const String &entry) {
  return Settings().ReadProfileBinary(section, entry);
}

// ---- Desktop services ----

CursorHandle LApplicationBaseCommon::GetCursor(const String &name) {
  return ZR::GetAppCursor(name, GetPlatformCursorSource());
}

ZRRESULT LApplicationBaseCommon::GetSystemFont(String &face, float &points, uint32_t &style) {
  std::string family;
  if (!Platform::GetDesktopUiFont(family, points, style)) {
    face = String();
    return E_FAIL;
  }
  face = FromUtf8(family);
  return S_OK;
}

RectT<int32_t> LApplicationBaseCommon::GetVirtualScreenRect() {
  return Platform::GetVirtualScreenRect();
}

RectT<int32_t> LApplicationBaseCommon::GetWorkArea() { return Platform::GetWorkAreaRect(); }

double LApplicationBaseCommon::GetElapsedSeconds() {
  const uint32_t now = TimeGetTime();
  // The difference of two readings is right across the clock's wrap.
  mElapsedSeconds += static_cast<double>(static_cast<int32_t>(now - mLastTime)) / 1000.0;
  mLastTime = now;
  return mElapsedSeconds;
}

ZRRESULT LApplicationBaseCommon::GetLocalTime(int32_t fields[8]) {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  tm local{};
  localtime_r(&now.tv_sec, &local);
  fields[0] = local.tm_year + 1900;
  fields[1] = local.tm_mon + 1;
  fields[2] = local.tm_wday;
  fields[3] = local.tm_mday;
  fields[4] = local.tm_hour;
  fields[5] = local.tm_min;
  fields[6] = local.tm_sec;
  fields[7] = static_cast<int32_t>(now.tv_nsec / 1000000);
  return S_OK;
}

void LApplicationBaseCommon::GetKeyState(uint32_t virtualKey, bool &down, bool &toggled) {
  Platform::GetDesktopKeyState(virtualKey, down, toggled);
}

ZRRESULT LApplicationBaseCommon::SetCursorPos(int32_t x, int32_t y) {
  return Platform::WarpScreenPointer({x, y}) ? S_OK : E_FAIL;
}

int32_t LApplicationBaseCommon::ShowMessageBox(const String &text, const String &caption,
                                               uint32_t type) {
  Platform::SMessageBoxRequest request;
  request.text = ToUtf8(text);
  request.caption = ToUtf8(caption);
  request.style = type;
  if (!mMainWindow.IsNull()) {
    const RCPtr<LRootWindow> owner = FindOwnerRootWindow();
    IWindowOSServices *services = owner.IsNull() ? nullptr : owner->GetWindowServices();
    request.owner = services != nullptr ? services->GetNativeHandle() : nullptr;
  }
  return Platform::GetMessageBoxBackend().RunMessageBox(request);
}

int32_t LApplicationBaseCommon::OnPowerBroadcast(uint32_t, intptr_t) { return 1; }

// ---- Windows ----

ZRRESULT LApplicationBaseCommon::CreateMainWindow(RendererType rendererType) {
  const RCPtr<OSWindow> window(new OSWindow());
  mMainWindow = window;
  const String title = GetCompanyName();
  const RCPtr<LControlFactory> factory = GetControlFactory();
  RCPtr<LControlDescriptor> descriptor;
  if (!factory.IsNull()) descriptor = factory->GetDescriptor(GetMainControlName(), RCPtr<LAppSkin>());
  if (descriptor.IsNull() || descriptor->GetLayout().IsNull()) {
    mMainWindow = nullptr;
    ZR_RAISE(Runtime, "Null Pointer : Invalid Control Name",
             "ZR::LApplicationBase<class LApplication>::CreateMainWindow");
  }
  const LLayoutDescriptor &layout = *descriptor->GetLayout();
  const bool resizable = IsRootWindowResizable(layout);

  SWindowCreateParams params;
  params.className = kMainWindowClassName;
  params.title = title;
  params.frame = {Truncated(layout.positionX.absoluteOffset), Truncated(layout.positionY.absoluteOffset),
                  Truncated(layout.sizeX.absoluteOffset), Truncated(layout.sizeY.absoluteOffset)};
  params.resizable = resizable;
  Platform::SetDefaultWindowIcons();
  if (!window->CreateEx(params)) {
    window->DeleteWindow();
    mMainWindow = nullptr;
    return E_FAIL;
  }
  RestoreMainWindowPlacement(resizable);
  return window->CreateRenderer(rendererType);
}

void LApplicationBaseCommon::RestoreMainWindowPlacement(bool resizable) {
  Platform::IWindowBackend &backend = mMainWindow->GetBackend();
  std::optional<SWindowPlacement> stored;
  if (const auto bytes = ReadProfileBinary(kMainWindowClassName, L"WP")) {
    stored = DecodeWindowPlacement(*bytes);
  }
  const RectT<int32_t> created = backend.GetFrameRect();
  const SMainWindowPlacement placed =
      PlaceMainWindow(stored, created, GetVirtualScreenRect(), GetWorkArea(),
                      [this](RectT<int32_t> &frame) { mMainWindow->AdjustSizingRect(frame); });
  // A window of a fixed size keeps it; only where it stands comes from the placement.
  RectT<int32_t> client{placed.frame.x, placed.frame.y, created.width, created.height};
  if (resizable) {
    const SizeT<int32_t> size = backend.GetClientSize();
    client.width = placed.frame.width - (created.width - size.width);
    client.height = placed.frame.height - (created.height - size.height);
  }
  mMainWindow->SetClientArea(client);
  if (placed.maximized) backend.Show(Platform::SW_SHOWMAXIMIZED);
}

RCPtr<LRootWindow> LApplicationBaseCommon::FindOwnerRootWindow() {
  const RCPtr<LRootWindow> active = FindActiveRootWindow();
  // While nothing is active the main window stands in as the active one; while a modal dialog
  // runs it takes no input, and a box it owned would hand the focus back to a window that drops
  // every key. An active window that takes input owns the box (the dialog itself, or a window
  // opened from it).
  auto *activeWindow =
      active.IsNull() ? nullptr : dynamic_cast<OSWindow *>(active->GetWindowServices());
  // Nothing is active either while the focus that the program handed on is on its way (a file
  // chooser that closed gives it back to the window it was opened from): the window it goes to
  // owns what opens now, not the main window standing in, so that the focus comes back to it
  // after a box that follows the chooser.
  if (activeWindow != nullptr && activeWindow->GetBackend().GetActiveNativeWindow() == nullptr) {
    Platform::IWindowBackend &backend = activeWindow->GetBackend();
    void *pending = backend.GetPendingFocusWindow();
    for (int32_t index = 0; pending != nullptr && index < GetRootWindowCount(); ++index) {
      const RCPtr<LRootWindow> window = GetRootWindowAt(index);
      IWindowOSServices *services = window.IsNull() ? nullptr : window->GetWindowServices();
      if (services == nullptr || services->GetNativeHandle() != pending) continue;
      if (backend.IsSensitive(pending)) return window;
      break;
    }
  }
  if (activeWindow != nullptr && activeWindow->GetBackend().IsSensitive(nullptr)) return active;
  const std::vector<RCPtr<OSWindow>> modal = OSWindow::GetModalWindows();
  for (auto window = modal.rbegin(); window != modal.rend(); ++window) {
    RCPtr<LRootWindow> dialog(dynamic_cast<LRootWindow *>((*window)->GetRootWindow().Get()));
    if (!dialog.IsNull()) return dialog;
  }
  return active.IsNull() ? GetRootWindowAt(0) : active;
}

RCPtr<LRootWindow> LApplicationBaseCommon::CreateRootWindow(
    const RCPtr<LControlDescriptor> &descriptor, bool topLevel, bool, bool minimizeBox,
    bool maximizeBox) {
  if (descriptor.IsNull() || descriptor->GetLayout().IsNull()) {
    ZR_RAISE(Runtime, "Null Pointer : Control descriptor is null",
             "ZR::LApplicationBase<class LApplication>::CreateRootWindow");
  }
  const RCPtr<LRootWindow> owner = FindOwnerRootWindow();
  if (owner.IsNull()) return RCPtr<LRootWindow>();

  String title;
  if (!descriptor->GetStringTable().IsNull()) descriptor->GetStringTable()->GetString(L"LABEL", title);
  const LLayoutDescriptor &layout = *descriptor->GetLayout();
  RectT<int32_t> frame{0, 0, 0, 0};
  ComputeRootWindowRect(layout, frame);

  const RCPtr<OSWindow> window(new OSWindow());
  SWindowCreateParams params;
  params.className = kFrameworkWindowClassName;
  params.title = title;
  params.frame = frame;
  params.parent = topLevel || owner->GetWindowServices() == nullptr
                      ? nullptr
                      : owner->GetWindowServices()->GetNativeHandle();
  params.resizable = topLevel && IsRootWindowResizable(layout);
  params.dialog = params.parent != nullptr;
  params.minimizeBox = minimizeBox;
  params.maximizeBox = maximizeBox;
  if (!window->CreateEx(params)) {
    window->DeleteWindow();
    return RCPtr<LRootWindow>();
  }
  const int32_t before = GetRootWindowCount();
  window->Create(owner->GetRenderer());
  if (GetRootWindowCount() != before + 1) return RCPtr<LRootWindow>();
  const RCPtr<LRootWindow> root = GetRootWindowAt(before);
  if (root.IsNull()) return root;

  RCPtr<LControl> control;
  GetControlFactory()->CreateControlWithRootWindow(control, descriptor, root);
  if (control.IsNull()) {
    root->EndModal(0);
    return RCPtr<LRootWindow>();
  }
  // A dialog sized by its contents takes the size its laid-out root control has.
  const bool contentSized = layout.minSizeX.kind != kLimitNone || layout.minSizeY.kind != kLimitNone ||
                            layout.maxSizeX.kind != kLimitNone || layout.maxSizeY.kind != kLimitNone;
  SizeT<int32_t> sized{0, 0};
  if (contentSized) {
    root->ProcessLayoutQueue(INT32_MAX);
    // The control was placed against the window as created, whose size was not known yet: where
    // it stands in that window is where the window goes to have it placed as its layout says
    // (centred on its owner, say).
    const RectT<int32_t> client = root->GetClientScreenRect();
    const RectT<double> rect = control->GetRect();
    root->SetWindowRect({client.x + static_cast<int32_t>(std::lround(rect.x)),
                         client.y + static_cast<int32_t>(std::lround(rect.y)),
                         static_cast<int32_t>(std::lround(rect.width)),
                         static_cast<int32_t>(std::lround(rect.height))});
    sized = {static_cast<int32_t>(std::lround(rect.width)),
             static_cast<int32_t>(std::lround(rect.height))};
  }
  // The window shows, lays out and routes input to the control from here on.
  root->SetRootControl(control);
  if (contentSized) {
    // Installed, the control fills the window and its content limits apply from its top left
    // instead of around its anchor, which may settle it on another size; the window took that
    // size keeping its top left. Its anchor point stays where the layout put it.
    root->ProcessLayoutQueue(INT32_MAX);
    const RectT<int32_t> client = root->GetClientScreenRect();
    if (client.width != sized.width || client.height != sized.height) {
      const auto shift = [&layout](int32_t axis, int32_t before, int32_t after) {
        return static_cast<int32_t>(RoundHalfAway(layout.GetAnchor(axis) * (before - after)));
      };
      root->SetWindowRect({client.x + shift(0, sized.width, client.width),
                           client.y + shift(1, sized.height, client.height), client.width,
                           client.height});
    }
  }
  const RectT<int32_t> placed = KeepInside(window->GetBackend().GetFrameRect(), GetVirtualScreenRect());
  window->GetBackend().SetClientRect(
      {placed.x, placed.y, window->GetBackend().GetClientSize().width,
       window->GetBackend().GetClientSize().height});
  return root;
}

RCPtr<LControl> &LApplicationBaseCommon::CreateControl(RCPtr<LControl> &out, const String &controlName) {
  out = nullptr;
  const RCPtr<LControlFactory> factory = GetControlFactory();
  if (!factory.IsNull()) factory->CreateRootControl(out, controlName, RCPtr<LRootWindow>(), RCPtr<LAppSkin>());
  return out;
}

// ---- The loop ----

void LApplicationBaseCommon::RunMessageLoop() { Platform::RunMainLoop(mIdlePass); }

void LApplicationBaseCommon::WakeIdle() {
  mIdlePass.Arm();
  OSWindow::NotePosted();
}

// ---- Start-up ----

ZRRESULT LApplicationBaseCommon::RunApplicationStartup() {
  if (LFrameworkApp::RunApplicationStartup() < 0) return E_FAIL;
  const NotificationDistributorRCPtr center(GetApplicationNotificationCenter().Get());
  RegisterNotification(center, kNidAppExitReq, 0);
  // Nothing in the program posts the editor request; whoever does reaches the hook here.
  RegisterNotification(center, kNidOpenAppEditorReq, 0);
  const KeyCode altF4 = ParseKeyCode(L"Alt+VKEY_F4");
  if (const RCPtr<LGlobalHotKeyManager> hotKeys = GetHotKeyManager(); !hotKeys.IsNull()) {
    // A binding the skin's string table made stays in force.
    if (hotKeys->GetHotKeyMap().FindCommand(altF4).IsEmpty()) {
      hotKeys->GetHotKeyMap().AddHotKey(altF4, kNidAppExitReq);
    }
  }
  return S_OK;
}

// ---- The hand-over from a later start ----

bool LApplicationBaseCommon::AdoptHandOverListener(
    std::unique_ptr<Platform::LSingleInstanceListener> &listener,
    std::vector<Platform::SHandOver> &received) {
  if (mMainWindow.IsNull() || !listener) return false;
  mListener = std::move(listener);
  mListener->SetReceiver([this](const Platform::SHandOver &handOver) { ReceiveHandOver(handOver); });
  std::vector<Platform::SHandOver> kept;
  kept.swap(received);
  for (const Platform::SHandOver &handOver : kept) ReceiveHandOver(handOver);
  return true;
}

bool LApplicationBaseCommon::ReceiveHandOver(const Platform::SHandOver &handOver) {
  const std::string &payload = handOver.payload;
  std::ostream &log = GetDebugOutput().GetStream();
  if (mMainWindow.IsNull()) {
    log << "second start: received " << payload.size() << " bytes, dropped: no main window"
        << std::endl;
    return false;
  }
  bool passed = false;
  if (!handOver.IsCut()) {
    passed = mMainWindow->OnCopyData(kSecondInstanceDataId, payload.data(), payload.size());
  }
  // The main window comes to the front with its last active popup: the dialogs that run, each
  // raised above the one it was opened from, and the last raised gets the focus
  // (the main window takes no input then; left above them it hid them). Without a dialog, the
  // window that was active comes above it.
  mMainWindow->BringToTopOnRequest();
  std::vector<RCPtr<OSWindow>> raised = OSWindow::GetModalWindows();
  if (raised.empty()) {
    const RCPtr<LRootWindow> active = FindActiveRootWindow();
    auto *window = active.IsNull() ? nullptr : dynamic_cast<OSWindow *>(active->GetWindowServices());
    if (window != nullptr && window != mMainWindow.Get()) raised.emplace_back(window);
  }
  for (const RCPtr<OSWindow> &window : raised) window->BringToTopOnRequest();
  // The toolkit's own modal dialogs (a message box, a file chooser) come last: they are the
  // innermost.
  Platform::PresentModalDialogsOnRequest();
  if (handOver.IsCut()) {
    log << "second start: received " << payload.size() << " of " << handOver.sentSize
        << " bytes, cut on the way; dropped" << std::endl;
  } else if (!passed) {
    log << "second start: received " << payload.size()
        << " bytes, dropped: the main window takes no input (a dialog is open)" << std::endl;
  } else {
    log << "second start: received " << payload.size() << " bytes, passed on" << std::endl;
  }
  return passed;
}

// ---- The end ----

void LApplicationBaseCommon::RequestExit() {
  if (NotificationCenterRCPtr center = GetApplicationNotificationCenter(); !center.IsNull()) {
    center->PostNotification(LNotification::Create(kNidAppExitReq));
  }
  WakeIdle();
}

void LApplicationBaseCommon::StoreBeforeEnd() {
  mListener.reset();
  if (!mSettingsStore.IsNull()) mSettingsStore->CloseAllFiles();
}

}  // namespace ZR
