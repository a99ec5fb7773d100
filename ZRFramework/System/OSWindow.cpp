#include "ZRFramework/System/OSWindow.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <optional>
#include <ostream>
#include <string>

#include "ZRFramework/Notification/Notification.h"
#include "ZRFramework/Notification/NotificationCenterManager.h"
#include "ZRFramework/Platform/GLContext.h"
#include "ZRFramework/Platform/GtkStartup.h"
#include "ZRFramework/Platform/ModalWindows.h"
#include "ZRFramework/System/DebugOutput.h"
#include "ZRFramework/System/WindowAppServices.h"
#include "ZRFramework/System/WindowNotificationNames.h"
#include "ZRFramework/System/WindowPlacement.h"
#include "ZRFramework/Utilities/Storage/StringUtf8.h"
#include "ZRFramework/Utilities/Storage/UtfConversion.h"

namespace ZR {

namespace {

// The windows of the process: listed from creation until they delete themselves, then kept
// until nothing of a window runs any more.
std::vector<RCPtr<OSWindow>> &LiveWindows() {
  static std::vector<RCPtr<OSWindow>> windows;
  return windows;
}
std::vector<RCPtr<OSWindow>> &DeletedWindows() {
  static std::vector<RCPtr<OSWindow>> windows;
  return windows;
}

// Whether a native window still belongs to a listed window of the process. A modal loop's owner
// may be gone when the loop ends: the exit request closes the main window under an open dialog.
bool IsListedNativeWindow(void *native) {
  for (const RCPtr<OSWindow> &window : LiveWindows()) {
    if (window->GetBackend().Exists() && window->GetNativeHandle() == native) return true;
  }
  return false;
}

// How many window callbacks, modal loops and idle passes are running, nested.
int gBusyDepth = 0;
// How many modal loops are running, nested. Read by posting threads.
std::atomic<int> gModalLoops{0};
// A notification was queued while a modal loop ran; the loop takes the mark.
std::atomic<bool> gPostedWhileModal{false};
// Set on the user-interface thread while a modal loop runs an idle pass: what that pass queues
// is for the pass's own answer to bring on, or work that queues work would keep the loop
// spinning.
thread_local bool tInModalIdlePass = false;

// Sets tInModalIdlePass for a scope: true for a modal loop's idle pass, false for a modal loop
// (one opened by such a pass starts a level of its own).
class CModalIdlePassScope {
 public:
  explicit CModalIdlePassScope(bool inPass) : mOuter(tInModalIdlePass) {
    tInModalIdlePass = inPass;
  }
  ~CModalIdlePassScope() { tInModalIdlePass = mOuter; }
  CModalIdlePassScope(const CModalIdlePassScope &) = delete;
  CModalIdlePassScope &operator=(const CModalIdlePassScope &) = delete;

 private:
  bool mOuter;
};
// Counts the events that start the idle passes of a modal loop afresh.
uint64_t gActivity = 0;
bool gReleaseScheduled = false;

// Held while a window is being called from outside: the window stays, and the deleted windows
// are let go once the outermost scope ends.
class CBusyScope {
 public:
  explicit CBusyScope(OSWindow *window) : mWindow(window) { ++gBusyDepth; }
  ~CBusyScope() {
    --gBusyDepth;
    if (gBusyDepth == 0) OSWindow::ReleaseDeletedWindows();
  }
  CBusyScope(const CBusyScope &) = delete;
  CBusyScope &operator=(const CBusyScope &) = delete;

 private:
  RCPtr<OSWindow> mWindow;
};

void LogFailure(const char *event, const char *what) {
  GetDebugOutput().GetStream() << "OSWindow " << event << ": " << what << std::endl;
}

// Runs an event of the backend. Nothing thrown may reach the toolkit that called: it goes to
// the debug output instead, and the event counts as unhandled.
template <class R, class F>
R RunEvent(OSWindow *window, const char *event, R unhandled, F &&body) {
  CBusyScope scope(window);
  try {
    return body();
  } catch (const std::exception &error) {
    LogFailure(event, error.what());
  } catch (...) {
    LogFailure(event, "unknown exception");
  }
  return unhandled;
}

template <class F>
void RunEvent(OSWindow *window, const char *event, F &&body) {
  RunEvent(window, event, 0, [&] {
    body();
    return 0;
  });
}

bool Contains(const RectT<int32_t> &outer, const RectT<int32_t> &inner) {
  return inner.x >= outer.x && inner.y >= outer.y &&
         int64_t{inner.x} + inner.width <= int64_t{outer.x} + outer.width &&
         int64_t{inner.y} + inner.height <= int64_t{outer.y} + outer.height;
}

// A window's renderers are handed its backend as their window handle (CreateRenderer). An
// OpenGL renderer draws with GLX into the X window of the drawing area, which only the backend
// can name, made ready for GL drawing (painted by the program alone, without the toolkit's
// double buffer).
bool ResolveBackendGLWindow(void *windowHandle, GLWindowTarget &target) {
  const std::optional<Platform::SX11Drawable> drawable =
      static_cast<Platform::IWindowBackend *>(windowHandle)->GetX11Drawable(true);
  if (!drawable) return false;
  target.display = drawable->display;
  target.window = drawable->window;
  return true;
}

}  // namespace

OSWindow::OSWindow() : OSWindow(Platform::CreateWindowBackend()) {}

OSWindow::OSWindow(std::unique_ptr<Platform::IWindowBackend> backend)
    : mBackend(std::move(backend)), mClassName(kFrameworkWindowClassName) {
  SetGLWindowResolver(&ResolveBackendGLWindow);
}

OSWindow::~OSWindow() {
  mBackend->Destroy();
  if (!mRootWindow.IsNull()) {
    if (IWindowAppServices *app = GetWindowAppServices()) app->RemoveRootWindow(mRootWindow.Get());
  }
  mRenderContext = nullptr;
  mRenderer = nullptr;
  mRootWindow = nullptr;
}

bool OSWindow::CreateEx(const SWindowCreateParams &params) {
  if (mBackend->Exists()) return false;
  mClassName = params.className.IsEmpty() ? StringT<wchar_t, char>(kFrameworkWindowClassName)
                                          : params.className;
  Platform::SWindowCreateRequest request;
  request.title = ToUtf8(params.title);
  request.frame = params.frame;
  request.parent = params.parent;
  request.resizable = params.resizable;
  request.decorated = params.decorated;
  request.dialog = params.dialog;
  request.minimizeBox = params.minimizeBox;
  request.maximizeBox = params.maximizeBox;
  if (!mBackend->Create(request, this)) return false;
  if (!mInList) {
    mInList = true;
    LiveWindows().push_back(RCPtr<OSWindow>(this));
  }
  return true;
}

ZRRESULT OSWindow::CreateRenderer(RendererType type) {
  RectT<int32_t> area;
  GetClientArea(area);
  const RCPtr<LRenderer> renderer = LRenderer::Create(type, area, mBackend.get());
  return Create(renderer);
}

ZRRESULT OSWindow::Create(const RCPtr<LRenderer> &renderer) {
  mRenderer = renderer;
  RectT<int32_t> area;
  GetClientArea(area);
  mRenderContext = nullptr;
  if (!mRenderer.IsNull()) {
    // Made at no size: how large the window may be is known only from the context, and its
    // surfaces are made at the size the window is held to.
    mRenderer->InitRenderContextInfo({0, 0, 0, 0}, mBackend.get(), false, mRenderContext);
  }
  if (!mRenderContext.IsNull()) {
    const SizeT<int32_t> asked{area.width, area.height};
    const SizeT<int32_t> size = WithinSurface(asked);
    if (size != asked) mBackend->RequestClientSize(size);
    mRenderContext->SetViewport({area.x, area.y, size.width, size.height});
  }
  IWindowAppServices *app = GetWindowAppServices();
  if (app != nullptr) {
    mRootWindow = app->CreateRootWindow(mRenderer, this);
    if (!mRootWindow.IsNull()) app->AddRootWindow(mRootWindow);
  }
  if (!mRootWindow.IsNull()) {
    mRootWindow->OnWindowRectChanged(mBackend->GetFrameRect(), mBackend->GetMonitorRect());
  }
  mBackend->EnableFileDrop();
  return S_OK;
}

void OSWindow::DestroyWindow() {
  if (!mBackend->Exists()) return;
  if (IsMainRootWindow() && mBackend->GetNativeParent() == nullptr) {
    IWindowAppServices *app = GetWindowAppServices();
    app->WriteProfileBinary(app->GetMainWindowClassName(), L"WP", GetWindowPlacement());
  }
  mBackend->Destroy();
  mCaptured = false;
  mPressedCount = 0;
  mTimerRunning = false;  // the timer goes with the system's window
}

void OSWindow::DeleteWindow() {
  const RCPtr<OSWindow> self(this);
  DestroyWindow();
  if (!mInList) return;
  mInList = false;
  std::vector<RCPtr<OSWindow>> &live = LiveWindows();
  const auto found = std::find_if(live.begin(), live.end(),
                                  [&](const RCPtr<OSWindow> &w) { return w.Get() == this; });
  if (found != live.end()) {
    DeletedWindows().push_back(*found);
    live.erase(found);
  }
  ScheduleRelease();
}

void OSWindow::ScheduleRelease() {
  if (gReleaseScheduled) return;
  gReleaseScheduled = true;
  mBackend->PostDeferred([] { ReleaseDeletedWindows(); });
}

size_t OSWindow::ReleaseDeletedWindows() {
  if (gBusyDepth > 0) return 0;
  // A release that was posted and has not run (its backend went first) is not waited for.
  gReleaseScheduled = false;
  std::vector<RCPtr<OSWindow>> released;
  released.swap(DeletedWindows());
  return released.size();
}

size_t OSWindow::GetLiveWindowCount() { return LiveWindows().size(); }

void OSWindow::UpdateTimers(bool idleWantsMore) {
  for (const RCPtr<OSWindow> &window : LiveWindows()) {
    const bool wanted = window->mBackend->Exists() &&
                        (idleWantsMore || (!window->mRootWindow.IsNull() &&
                                           window->mRootWindow->HasTimedWork()));
    if (wanted == window->mTimerRunning) continue;
    // Started only when it was not running: starting again would put the next tick off.
    window->mTimerRunning = wanted;
    if (wanted) {
      window->mBackend->StartTimer(kWindowTimerMs);
    } else {
      window->mBackend->StopTimer();
    }
  }
}

void OSWindow::ShowNative(bool show) { Show(show ? Platform::SW_SHOW : Platform::SW_HIDE); }

void OSWindow::AdjustSizingRect(RectT<int32_t> &windowRect) {
  if (mRootWindow.IsNull()) return;
  const RectT<int32_t> frame = mBackend->GetFrameRect();
  const SizeT<int32_t> client = mBackend->GetClientSize();
  const int32_t frameWidth = frame.width - client.width;
  const int32_t frameHeight = frame.height - client.height;
  SizeT<int32_t> size{windowRect.width - frameWidth, windowRect.height - frameHeight};
  if (mRootWindow->OnSizing(size)) {
    windowRect.width = size.width + frameWidth;
    windowRect.height = size.height + frameHeight;
  }
}

bool OSWindow::OnCopyData(uint32_t dataId, const void *data, size_t size) {
  return RunEvent(this, "copy data", false, [&] {
    if (dataId != kSecondInstanceDataId) return false;
    // The sender's text may lack its NUL, or be anything at all: only the bytes it counted, and
    // no more than a command line can sensibly be, are read.
    const char *bytes = static_cast<const char *>(data);
    size_t length = bytes != nullptr ? std::min(size, kMaxHandedOverCommandLine) : 0;
    if (const void *nul = length > 0 ? std::memchr(bytes, '\0', length) : nullptr) {
      length = static_cast<size_t>(static_cast<const char *>(nul) - bytes);
    }
    const StringT<wchar_t, char> commandLine = FromUtf8(std::string_view(bytes, length));
    IWindowAppServices *app = GetWindowAppServices();
    if (app == nullptr || !mBackend->Exists() || !mBackend->IsSensitive(nullptr)) return false;
    app->ProcessSecondInstanceCommandLine(commandLine);
    return true;
  });
}

std::vector<uint8_t> OSWindow::GetWindowPlacement() {
  const RectT<int32_t> frame = mBackend->GetFrameRect();
  const Platform::SWindowState state = mBackend->GetState();
  const uint32_t showCommand = state.iconified   ? Platform::SW_SHOWMINIMIZED
                               : state.maximized ? Platform::SW_SHOWMAXIMIZED
                                                 : Platform::SW_SHOWNORMAL;
  // A window shown normally is where it is; otherwise its place before it was maximised or
  // iconified.
  const RectT<int32_t> normal =
      showCommand == Platform::SW_SHOWNORMAL || mNormalFrame.width <= 0 ? frame : mNormalFrame;
  SWindowPlacement placement;
  placement.showCommand = showCommand;
  placement.normal = normal;
  return EncodeWindowPlacement(placement);
}

// ---- Window services ----

ZRRESULT OSWindow::SetTitle(const StringT<wchar_t, char> &title) {
  if (!mBackend->Exists()) return E_FAIL;
  mBackend->SetTitle(ToUtf8(title));
  return S_OK;
}

ZRRESULT OSWindow::InvalidateAll() {
  mBackend->Invalidate(nullptr);
  return S_OK;
}

ZRRESULT OSWindow::InvalidateArea(const RectT<int32_t> &area) {
  mBackend->Invalidate(&area);
  return S_OK;
}

ZRRESULT OSWindow::GetClientArea(RectT<int32_t> &area) {
  if (!mBackend->Exists()) return S_OK;
  if (mBackend->GetState().iconified) {
    area = {0, 0, 0, 0};
    return S_OK;
  }
  const SizeT<int32_t> size = mBackend->GetClientSize();
  area = {0, 0, size.width, size.height};
  return S_OK;
}

PointT<int32_t> &OSWindow::ScreenToClientPoint(PointT<int32_t> &out, const PointT<int32_t> &point) {
  const PointT<int32_t> origin = mBackend->GetClientOrigin();
  const PointT<int32_t> result{point.x - origin.x, point.y - origin.y};
  out = result;
  return out;
}

PointT<int32_t> &OSWindow::ClientToScreenPoint(PointT<int32_t> &out, const PointT<int32_t> &point) {
  const PointT<int32_t> origin = mBackend->GetClientOrigin();
  const PointT<int32_t> result{point.x + origin.x, point.y + origin.y};
  out = result;
  return out;
}

ZRRESULT OSWindow::SetClientArea(const RectT<int32_t> &screenArea) {
  const SizeT<int32_t> size = WithinSurface({screenArea.width, screenArea.height});
  mBackend->SetClientRect({screenArea.x, screenArea.y, size.width, size.height});
  return S_OK;
}

SizeT<int32_t> OSWindow::WithinSurface(const SizeT<int32_t> &size) const {
  if (mRenderContext.IsNull()) return size;
  const SizeT<int32_t> largest = mRenderContext->GetMaximumSurfaceSize();
  return {largest.width > 0 ? std::min(size.width, largest.width) : size.width,
          largest.height > 0 ? std::min(size.height, largest.height) : size.height};
}

bool OSWindow::Show(int32_t showCommand) { return mBackend->Show(showCommand); }

ZRRESULT OSWindow::Redraw() {
  if (!mBackend->Exists()) return E_FAIL;
  mBackend->Invalidate(nullptr);
  mBackend->ProcessUpdates();
  return S_OK;
}

ZRRESULT OSWindow::BringToTop() {
  if (!mBackend->Exists()) return E_FAIL;
  mBackend->Present();
  return S_OK;
}

ZRRESULT OSWindow::BringToTopOnRequest() {
  if (!mBackend->Exists()) return E_FAIL;
  mBackend->PresentOnRequest();
  return S_OK;
}

ZRRESULT OSWindow::SetTopMost(bool topMost) {
  if (!mBackend->Exists()) return E_FAIL;
  mBackend->SetKeepAbove(topMost);
  return S_OK;
}

ZRRESULT OSWindow::EndModal(int32_t result) {
  if (mModal) {
    mModalResult = result;
    mContinueModal = false;
    mModal = false;
  } else {
    DeleteWindow();
  }
  return S_OK;
}

bool OSWindow::KickIdle(int32_t idleCount) {
  IWindowAppServices *app = GetWindowAppServices();
  if (app == nullptr) return false;
  bool more = false;
  const CModalIdlePassScope pass(true);
  try {
    more = app->OnIdle(idleCount == 0);
  } catch (const std::exception &error) {
    LogFailure("idle pass", error.what());
  } catch (...) {
    LogFailure("idle pass", "unknown exception");
  }
  return more && idleCount < 2;
}

int32_t OSWindow::RunModalLoop() {
  CBusyScope scope(this);
  mModal = true;
  void *owner = mBackend->GetNativeParent();
  if (owner != nullptr && mBackend->IsSensitive(owner)) mBackend->SetSensitive(owner, false);
  mBackend->SetSensitive(nullptr, true);
  // Before the window shows: the window manager then keeps it above its owner from the start
  // and activates it instead of the owner.
  mBackend->SetModalHint(true);
  mContinueModal = true;
  bool showPending = !mBackend->GetState().visible;
  bool idle = true;
  int32_t idleCount = 0;
  const CModalIdlePassScope level(false);
  ++gModalLoops;
  struct CModalCount {
    ~CModalCount() { --gModalLoops; }
  } modalCount;
  const Platform::CModalWindowScope modalWindow(mBackend->GetNativeHandle());

  for (;;) {
    // Idle passes while nothing waits: the window shows at the first one, and up to three
    // passes of the application's idle work follow each burst of events.
    while (idle && !mBackend->HasPendingEvents()) {
      if (showPending) {
        showPending = false;
        mBackend->Show(Platform::SW_SHOWNORMAL);
        mBackend->ProcessUpdates();
      }
      if (!KickIdle(idleCount++)) idle = false;
    }
    if (!mContinueModal) break;
    bool ended = false;
    do {
      const uint64_t before = gActivity;
      if (!mBackend->RunEventIteration()) {
        // The application is quitting: the owner stays as it is and the window with it.
        return -1;
      }
      if (!mContinueModal) {
        ended = true;
        break;
      }
      // The post mark is taken either way: an event restarts the passes for it too.
      const bool posted = gPostedWhileModal.exchange(false);
      if (gActivity != before || posted) {
        idle = true;
        idleCount = 0;
      }
    } while (mBackend->HasPendingEvents());
    if (ended) break;
  }

  mContinueModal = false;
  mModal = false;
  if (owner != nullptr && IsListedNativeWindow(owner)) mBackend->SetSensitive(owner, true);
  // Asked once the owner takes input again, which decides whether the focus goes back to it.
  const Platform::SFocusHeir heir = mBackend->FindFocusHeir();
  DeleteWindow();
  // Asked for once the dialog is gone: a window manager sends the activation of a window with
  // a modal dialog on to that dialog, and when the dialog then goes it may find no window to
  // give the focus to.
  if (heir.window != nullptr) mBackend->PresentWindow(heir.window, heir.time);
  return mModalResult;
}

bool OSWindow::IsActive() {
  if (!mBackend->Exists()) return false;
  void *active = mBackend->GetActiveNativeWindow();
  if (active == mBackend->GetNativeHandle() || mClickedActive) return true;
  // The main window counts as active while its owner is, and so while nothing is active when
  // it has no owner.
  return IsMainRootWindow() && active == mBackend->GetNativeParent();
}

bool OSWindow::HasFocus() { return mBackend->Exists() && mBackend->HasFocus(); }

ZRRESULT OSWindow::SetFocus() {
  if (!mBackend->Exists()) return E_FAIL;
  mBackend->GrabFocus();
  return S_OK;
}

CursorHandle OSWindow::SetCursor(CursorHandle cursor) {
  if (cursor == mCursor) return mCursor;
  mBackend->SetCursor(cursor);
  const CursorHandle previous = mCursor;
  mCursor = cursor;
  return previous;
}

PointT<int32_t> &OSWindow::GetCursorPosition(PointT<int32_t> &out) {
  // While the window holds its capture the position is the last one its events reported, even
  // when the pointer has moved on since.
  if (!mCaptured) {
    uint32_t buttons = 0;
    mPointer = mBackend->GetPointer(buttons);
  }
  out = mPointer;
  return out;
}

uint32_t OSWindow::GetMouseButtons() {
  if (!mCaptured) {
    uint32_t buttons = 0;
    mBackend->GetPointer(buttons);
    mButtonMask = buttons;
  }
  return mButtonMask;
}

NativeWindowHandle OSWindow::GetNativeHandle() { return mBackend->GetNativeHandle(); }

NativeWindowHandle OSWindow::GetNativeParent() { return mBackend->GetNativeParent(); }

void OSWindow::SetCaret(bool, int32_t) {
  // The text controls draw their own caret; the window has none.
}

ZRRESULT OSWindow::GetDpi(uint32_t &dpiX, uint32_t &dpiY) {
  mBackend->GetDpi(dpiX, dpiY);
  return S_OK;
}

// ---- Helpers ----

void OSWindow::NoteActivity() {
  ++gActivity;
  // Inside a modal loop the loop runs the idle passes itself.
  if (gModalLoops == 0) {
    if (IWindowAppServices *app = GetWindowAppServices()) app->WakeIdle();
  }
}

std::vector<RCPtr<OSWindow>> OSWindow::GetModalWindows() {
  std::vector<RCPtr<OSWindow>> windows;
  for (void *native : Platform::GetModalWindows()) {
    for (const RCPtr<OSWindow> &window : LiveWindows()) {
      if (window->mModal && window->mBackend->Exists() && window->GetNativeHandle() == native) {
        windows.push_back(window);
      }
    }
  }
  return windows;
}

void OSWindow::NotePosted() {
  if (gModalLoops.load(std::memory_order_relaxed) == 0 || tInModalIdlePass) return;
  gPostedWhileModal.store(true);
  Platform::WakeMainLoop();
}

void OSWindow::LoseCapture() {
  mPressedCount = 0;
  mCaptured = false;
  if (!mRootWindow.IsNull()) mRootWindow->OnCaptureLost();
}

bool OSWindow::IsInsideClient(const PointT<int32_t> &point) {
  const SizeT<int32_t> size = mBackend->GetClientSize();
  return point.x >= 0 && point.y >= 0 && point.x < size.width && point.y < size.height;
}

bool OSWindow::IsMainRootWindow() {
  if (mRootWindow.IsNull()) return false;
  IWindowAppServices *app = GetWindowAppServices();
  return app != nullptr && app->GetMainRootWindow().Get() == mRootWindow.Get();
}

// ---- Events ----

void OSWindow::OnDraw(const std::vector<RectT<int32_t>> &, const RectT<int32_t> &extents,
                      void *cairoContext) {
  RunEvent(this, "paint", [&] {
    if (mRootWindow.IsNull()) return;
    RectRegion dirty;
    mRootWindow->TakeDirtyRegion(dirty);
    if (mRenderer.IsNull() || mRenderContext.IsNull()) return;
    RectRegion &update = mRenderContext->GetUpdateRegion();
    update.Clear();
    update.AddRegion(dirty);
    update.AddRect(extents.x, extents.y, extents.x + extents.width, extents.y + extents.height);
    // Only a paint of the whole area draws everything; otherwise the program redraws what it
    // made dirty itself, and what the system alone asked for (a window uncovered) is shown
    // again from the renderer's surface.
    const RectT<int32_t> &viewport = mRenderContext->GetViewport();
    const RectRegion::Node *first = update.GetFirst();
    const bool whole = first != nullptr && first->next == nullptr && first->left == viewport.x &&
                       first->top == viewport.y &&
                       int64_t{first->right} - first->left == viewport.width &&
                       int64_t{first->bottom} - first->top == viewport.height;
    mRenderContext->SetDeviceContext(cairoContext);
    mRenderer->RenderStart(mRenderContext);
    try {
      mRootWindow->Paint(whole ? update : dirty);
    } catch (...) {
      mRenderer->RenderFinish(mRenderContext);
      mRenderContext->SetDeviceContext(nullptr);
      throw;
    }
    mRenderer->RenderFinish(mRenderContext);
    mRenderContext->SetDeviceContext(nullptr);
  });
}

void OSWindow::OnButtonPress(uint32_t button, const PointT<int32_t> &point, uint32_t modifiers,
                             uint32_t time) {
  RunEvent(this, "button press", [&] {
    NoteActivity();
    mPointer = point;
    // X may report the focus only later: a press makes the window the active one at once.
    for (const RCPtr<OSWindow> &window : LiveWindows()) window->mClickedActive = false;
    mClickedActive = true;

    // A second press of the same button within the toolkit's time and distance is a double
    // click; a third press starts over.
    const int32_t distance = mBackend->GetDoubleClickDistance();
    const bool doubleClick = mLastPress.valid && !mLastPress.wasDoubleClick &&
                             mLastPress.button == button &&
                             time - mLastPress.time <= mBackend->GetDoubleClickTime() &&
                             std::abs(point.x - mLastPress.point.x) <= distance &&
                             std::abs(point.y - mLastPress.point.y) <= distance;
    mLastPress = {true, button, time, point, doubleClick};

    if (!mRootWindow.IsNull() && !mRootWindow->HasFocusControl()) mBackend->GrabFocus();
    mButtonMask |= button;
    if (mRootWindow.IsNull()) return;
    if (mPressedCount++ == 0 && !mCaptured) mCaptured = true;
    mRootWindow->OnMouseButton(doubleClick ? kMouseActionDoubleClick : kMouseActionPress, button,
                               modifiers, point, 0);
  });
}

void OSWindow::OnButtonRelease(uint32_t button, const PointT<int32_t> &point, uint32_t modifiers) {
  RunEvent(this, "button release", [&] {
    NoteActivity();
    mPointer = point;
    mButtonMask &= ~button;
    if (mRootWindow.IsNull()) return;
    // Released outside the window with no other button held: the window lets go of the
    // pointer after reporting the release.
    const bool letGo = !IsInsideClient(point) && mButtonMask == 0 && mPressedCount != 0;
    if (letGo) {
      mPressedCount = 0;
      mCaptured = false;
    }
    mRootWindow->OnMouseButton(kMouseActionRelease, button, modifiers, point, 0);
    if (letGo) LoseCapture();
  });
}

void OSWindow::OnMotion(const PointT<int32_t> &point, uint32_t modifiers) {
  RunEvent(this, "motion", [&] {
    if (point.x != mPointer.x || point.y != mPointer.y) NoteActivity();
    const bool inside = IsInsideClient(point);
    if (mCaptured) {
      if (mButtonMask == 0 && !inside) LoseCapture();
    } else {
      // The window holds the capture while the pointer is over it and it is active (or nothing
      // is), which is how it notices the pointer leaving.
      void *active = mBackend->GetActiveNativeWindow();
      const bool thisActive = active == mBackend->GetNativeHandle() || mClickedActive;
      if (active == nullptr || (thisActive && inside)) mCaptured = true;
    }
    mPointer = point;
    if (!mRootWindow.IsNull()) mRootWindow->OnMouseMove(point, modifiers, 0);
  });
}

void OSWindow::OnLeave(const PointT<int32_t> &) {
  RunEvent(this, "leave", [&] {
    NoteActivity();
    if (mCaptured && mButtonMask == 0) LoseCapture();
  });
}

void OSWindow::OnScroll(bool horizontal, int32_t delta, const PointT<int32_t> &point,
                        uint32_t modifiers) {
  RunEvent(this, "wheel", [&] {
    NoteActivity();
    // A wheel event carries a signed 16-bit delta.
    delta = std::clamp(delta, -32768, 32767);
    int32_t &remainder = mWheelRemainder[horizontal ? 1 : 0];
    remainder += delta;
    if (remainder > -120 && remainder < 120) return;
    // One event however many notches were collected; the part below a notch stays.
    remainder %= 120;
    const int32_t direction = horizontal ? (delta > 0 ? kWheelRight : kWheelLeft)
                                         : (delta > 0 ? kWheelUp : kWheelDown);
    mPointer = point;
    if (!mRootWindow.IsNull()) mRootWindow->OnMouseWheel(point, modifiers, direction);
  });
}

void OSWindow::OnKey(const Platform::SGdkKeyInput &key) {
  RunEvent(this, "key", [&] {
    NoteActivity();
    // The keyboard's sides and repeats follow every key, with or without a root window.
    const Platform::SKeyEvent event = mKeyboard.OnKey(key);
    if (mRootWindow.IsNull()) return;
    KeyCode code;
    if (event.virtualKey != 0) {
      code = KeyCode(event.virtualKey, event.pressed, event.repeat, event.modifierFlags);
    } else {
      // A key without a virtual key counts only as a system key, with Alt held (Ctrl and Alt
      // together included); alone or with Ctrl it is nothing the program knows.
      if ((event.modifierFlags & kModifierAlt) == 0) return;
      code = KeyCode::FromCharacter(0, event.modifierFlags);
    }
    mRootWindow->DispatchKey(code);
  });
}

void OSWindow::OnText(std::string_view utf8, uint32_t gdkState) {
  RunEvent(this, "text", [&] {
    NoteActivity();
    if (mRootWindow.IsNull()) return;
    // One event a character; characters that do not fit one 16-bit unit are dropped.
    size_t offset = 0;
    while (offset < utf8.size()) {
      const Utf8DecodedCodePoint decoded =
          DecodeUtf8CodePoint(utf8.data() + offset, utf8.size() - offset);
      offset += decoded.length > 0 ? decoded.length : 1;
      const std::optional<Platform::SCharacterEvent> character =
          mKeyboard.OnCharacter(decoded.codePoint, gdkState);
      if (!character) continue;
      mRootWindow->DispatchKey(KeyCode::FromCharacter(character->character,
                                                      character->modifierFlags));
    }
  });
}

void OSWindow::OnFocusChange(bool focused) {
  RunEvent(this, "focus", [&] {
    NoteActivity();
    if (focused) {
      // A window that a modal dialog blocks takes no input: activated (a click on it, where a
      // window manager activates the window clicked), it passes the activation on to that
      // dialog, which would otherwise stay on top without the keys.
      if (!mBackend->IsSensitive(nullptr)) {
        void *modal = mBackend->GetInnermostModalWindow();
        if (modal != nullptr && modal != mBackend->GetNativeHandle()) {
          mBackend->PresentWindow(modal, 0);
        }
        return;
      }
      if (!mRootWindow.IsNull()) mRootWindow->RestoreFocus();
      return;
    }
    mClickedActive = false;
    // The releases of keys held now go to another window.
    mKeyboard.Reset();
    if (mCaptured) LoseCapture();
    if (!mRootWindow.IsNull()) mRootWindow->ResetHover();
  });
}

void OSWindow::OnGrabBroken() {
  RunEvent(this, "grab broken", [&] {
    NoteActivity();
    LoseCapture();
  });
}

void OSWindow::OnSize(const SizeT<int32_t> &clientSize) {
  RunEvent(this, "size", [&] {
    NoteActivity();
    if (mRootWindow.IsNull()) return;
    if (!mBackend->GetState().iconified) {
      mRootWindow->RelayoutRootControl(clientSize);
      mRootWindow->SetRepaintAllFlag(true);
    }
    // A size outside the root control's limits, or larger than the window's surfaces can be,
    // is asked back to one inside them.
    SizeT<int32_t> constrained = clientSize;
    const bool outsideLimits = mRootWindow->OnSizing(constrained);
    const SizeT<int32_t> size = WithinSurface(constrained);
    if (outsideLimits || size != constrained) mBackend->RequestClientSize(size);
    if (!mRenderContext.IsNull()) {
      mRenderContext->SetViewport({0, 0, size.width, size.height});
    }
  });
}

void OSWindow::OnMove() {
  RunEvent(this, "move", [&] {
    NoteActivity();
    const RectT<int32_t> frame = mBackend->GetFrameRect();
    const Platform::SWindowState state = mBackend->GetState();
    if (!state.iconified && !state.maximized) mNormalFrame = frame;
    if (mRootWindow.IsNull()) return;
    // A window that was partly off the screen is painted whole after its next move.
    if (mOutsideScreen) {
      mRootWindow->SetRepaintAllFlag(true);
      mOutsideScreen = false;
    }
    IWindowAppServices *app = GetWindowAppServices();
    if (app != nullptr && !Contains(app->GetVirtualScreenRect(), frame)) mOutsideScreen = true;
    mRootWindow->OnWindowRectChanged(frame, mBackend->GetMonitorRect());
  });
}

void OSWindow::OnDpiChange() {
  RunEvent(this, "DPI change", [&] {
    NoteActivity();
    if (mRootWindow.IsNull()) return;
    uint32_t dpiX = 0;
    uint32_t dpiY = 0;
    GetDpi(dpiX, dpiY);
    mRootWindow->OnDpiChanged(dpiX, dpiY);
  });
}

void OSWindow::OnMonitorChange() {
  RunEvent(this, "monitor change", [&] {
    NoteActivity();
    if (!mRootWindow.IsNull()) mRootWindow->RefreshFromWindow();
  });
}

void OSWindow::OnCloseRequest() {
  RunEvent(this, "close", [&] {
    NoteActivity();
    if (mRootWindow.IsNull()) return;
    // Closing the main window asks the application to end; it decides, and the window stays.
    if (IsMainRootWindow()) {
      GetApplicationNotificationCenter()->PostNotification(
          LNotification::Create(kNidAppExitReq));
      return;
    }
    mRootWindow->RequestClose();
  });
}

void OSWindow::OnDragEnter(const std::vector<std::string> &paths) {
  RunEvent(this, "drag enter", [&] {
    NoteActivity();
    if (mRootWindow.IsNull()) return;
    StringArrayT<wchar_t, char> files;
    for (const std::string &path : paths) {
      if (!path.empty()) files.AddItem(FromUtf8(path));
    }
    if (files.GetCount() > 0) mRootWindow->SetDragData(files);
  });
}

bool OSWindow::OnDragOver(const PointT<int32_t> &point) {
  return RunEvent(this, "drag over", false, [&] {
    NoteActivity();
    return !mRootWindow.IsNull() && mRootWindow->OnFileDragOver(point);
  });
}

void OSWindow::OnDragLeave() {
  RunEvent(this, "drag leave", [&] {
    NoteActivity();
    if (!mRootWindow.IsNull()) mRootWindow->ClearDragData();
  });
}

bool OSWindow::OnDrop(const PointT<int32_t> &) {
  return RunEvent(this, "drop", false, [&] {
    NoteActivity();
    return !mRootWindow.IsNull() && mRootWindow->OnFileDrop() == S_OK;
  });
}

void OSWindow::OnTimer() {
  RunEvent(this, "timer", [&] { NoteActivity(); });
}

void OSWindow::OnPowerResume() {
  RunEvent(this, "power", [&] {
    NoteActivity();
    if (mRootWindow.IsNull()) return;
    if (IsMainRootWindow()) {
      GetWindowAppServices()->OnPowerBroadcast(PBT_APMRESUMEAUTOMATIC, 0);
    }
    mRootWindow->RefreshFromWindow();
  });
}

}  // namespace ZR
