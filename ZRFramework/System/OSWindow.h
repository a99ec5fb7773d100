#pragma once
// The native window behind one top-level window. It owns the system's window through a window
// backend (a GtkWindow with one drawing area in the program, a fake in tests), turns the
// backend's events into the calls its root window expects, and answers the root window's needs
// as its IWindowOSServices. All the window's state lives here: the buttons held, the clicks
// counted into double clicks, the capture, the wheel remainders, the keyboard's sides and
// repeats, the modal loop and the drag of files.
//
// Lifetime: a window is held by the process's list of windows from CreateEx until it deletes
// itself (closed by EndModal, at the end of its own modal loop, or by DeleteWindow); holders of
// a reference keep the object, whose services then answer as for a window that no longer
// exists. The list lets go of a deleted window only once no window callback, modal loop or idle
// pass of a window is running, so that no caller is left inside a released object.
//
// Every position is in device pixels. User-interface thread only.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "ZRFramework/ObjectBase/RefCountedObject.h"
#include "ZRFramework/Platform/HandOverFrame.h"
#include "ZRFramework/Platform/KeyTranslation.h"
#include "ZRFramework/Platform/WindowBackend.h"
#include "ZRFramework/Renderer/RenderContextInfo.h"
#include "ZRFramework/Renderer/Renderer.h"
#include "ZRFramework/System/RootWindowInterface.h"
#include "ZRFramework/System/WindowOSServices.h"
#include "ZRFramework/Utilities/Graphics/PointT.h"
#include "ZRFramework/Utilities/Graphics/RectT.h"
#include "ZRFramework/Utilities/Graphics/SizeT.h"
#include "ZRFramework/Utilities/Storage/StringT.h"

namespace ZR {

// The class name of every top-level window other than the main window.
inline constexpr const wchar_t *kFrameworkWindowClassName = L"ZRFrameworkWindow";
// The data id of a command line handed over by a second start of the program.
inline constexpr uint32_t kSecondInstanceDataId = Platform::kHandOverMessageId;
// The longest command line taken from a second start.
inline constexpr size_t kMaxHandedOverCommandLine = Platform::kHandOverMaxPayload;
// The period of the window's timer, which wakes the idle pass while a control has timed work
// and nothing else happens.
inline constexpr uint32_t kWindowTimerMs = 33;

struct SWindowCreateParams {
  // The main window's class name (the application's) or kFrameworkWindowClassName.
  StringT<wchar_t, char> className = kFrameworkWindowClassName;
  StringT<wchar_t, char> title;
  // The window's frame on the screen; a width or height of 0 or less is the system's choice.
  RectT<int32_t> frame;
  // The owner window (a native handle), or null.
  NativeWindowHandle parent = nullptr;
  bool resizable = true;
  bool decorated = true;
  // A dialog of its owner, with a caption and a close box and the other boxes asked for.
  bool dialog = false;
  bool minimizeBox = true;
  bool maximizeBox = true;
};

class OSWindow : public virtual LRefCountedObject,
                 public IWindowOSServices,
                 private Platform::IWindowEventSink {
 public:
  // A window without a system window yet, on the backend the platform makes (GTK's). It
  // installs the GL window resolver that turns a backend, the handle its renderers get, into
  // the X window of the drawing area.
  OSWindow();
  // The same on a backend of the caller's.
  explicit OSWindow(std::unique_ptr<Platform::IWindowBackend> backend);
  OSWindow(const OSWindow &) = delete;
  OSWindow &operator=(const OSWindow &) = delete;

  // Makes the system's window (hidden); false when it cannot be made. The window joins the
  // process's list of windows.
  bool CreateEx(const SWindowCreateParams &params);
  // Makes the renderer of the type for the client area (the backend is the renderer's window
  // handle) and builds the root window through Create. Returns Create's result. The window's
  // timer is started by the idle passes that find timed work (UpdateTimers).
  ZRRESULT CreateRenderer(RendererType type);
  // Keeps the renderer, makes the window's render context, holds the window to the largest
  // surface the context can draw (as every size asked for later), has the application make the
  // root window and list it, reports the window's rectangle and accepts file drags. Returns 0.
  ZRRESULT Create(const RCPtr<LRenderer> &renderer);
  // Stores the main window's placement ("WP") when this is the main root window's window
  // without owner, then destroys the system's window. The object stays.
  void DestroyWindow();
  // Destroys the system's window and deletes the window: the process's list lets it go.
  void DeleteWindow();
  // Shows or hides the window.
  void ShowNative(bool show);
  // Fits a window rectangle (x, y, width, height) to the root control's size limits, keeping
  // its left and top edges; nothing without a root window.
  void AdjustSizingRect(RectT<int32_t> &windowRect);
  // Data handed over by another process: with kSecondInstanceDataId the bytes are a UTF-8
  // command line (bounded by their count, at most kMaxHandedOverCommandLine, up to a NUL when
  // there is one, ill-formed bytes read leniently) for the application's command-line hook,
  // dropped while the window does not take input (a modal dialog is open above it). True when
  // the command line was passed on.
  bool OnCopyData(uint32_t dataId, const void *data, size_t size);

  const RCPtr<IRootWindow> &GetRootWindow() const { return mRootWindow; }
  const RCPtr<LRenderer> &GetRenderer() const { return mRenderer; }
  const RCPtr<LRenderContextInfo> &GetRenderContext() const { return mRenderContext; }
  Platform::IWindowBackend &GetBackend() const { return *mBackend; }
  const StringT<wchar_t, char> &GetClassName() const { return mClassName; }
  bool IsCaptured() const { return mCaptured; }
  // The window's placement as the profile stores it: 44 bytes, little-endian.
  std::vector<uint8_t> GetWindowPlacement();

  // Lets go of the deleted windows unless a window callback, modal loop or idle pass runs; the
  // application calls it after its own idle pass. The number let go.
  static size_t ReleaseDeletedWindows();
  // The windows listed now (created, not deleted).
  static size_t GetLiveWindowCount();
  // Runs each window's timer exactly while its root window has timed work, or while the idle
  // pass that just ended still wants more (a tick then brings the next burst); otherwise the
  // timers stop and the process sleeps until something happens. The application calls it after
  // each of its idle passes.
  static void UpdateTimers(bool idleWantsMore);
  // Every event but paints and motions to the same point starts the idle passes afresh; so does
  // a request from outside the windows that the idle pass serves (an end signal, say), which a
  // modal loop waiting for events would otherwise leave unserved until the next input.
  static void NoteActivity();
  // A notification was queued (the application's posted hook says so, from any thread). The
  // application's own idle source serves it, except while a modal loop runs inside one of its
  // passes: that loop is woken and runs the idle passes afresh, as after an event, instead of
  // leaving the notification until the next input. Any thread; a mere check while no modal
  // loop runs.
  static void NotePosted();
  // The windows of Platform::GetModalWindows that are this program's own and whose loops have
  // not been ended, outermost first: each above the window it was opened from.
  static std::vector<RCPtr<OSWindow>> GetModalWindows();
  bool IsTimerRunning() const { return mTimerRunning; }

  // ---- IWindowOSServices ----
  ZRRESULT SetTitle(const StringT<wchar_t, char> &title) override;
  ZRRESULT InvalidateAll() override;
  ZRRESULT InvalidateArea(const RectT<int32_t> &area) override;
  ZRRESULT GetClientArea(RectT<int32_t> &area) override;
  PointT<int32_t> &ScreenToClientPoint(PointT<int32_t> &out,
                                       const PointT<int32_t> &point) override;
  PointT<int32_t> &ClientToScreenPoint(PointT<int32_t> &out,
                                       const PointT<int32_t> &point) override;
  ZRRESULT SetClientArea(const RectT<int32_t> &screenArea) override;
  bool Show(int32_t showCommand) override;
  ZRRESULT Redraw() override;
  ZRRESULT BringToTop() override;
  // Brings the window to the front with the focus at a request the user made outside the
  // program's windows (a later start of the program), which input in other windows since does
  // not hold back.
  ZRRESULT BringToTopOnRequest();
  ZRRESULT SetTopMost(bool topMost) override;
  ZRRESULT EndModal(int32_t result) override;
  int32_t RunModalLoop() override;
  bool IsModal() override { return mModal; }
  bool IsActive() override;
  bool HasFocus() override;
  ZRRESULT SetFocus() override;
  CursorHandle SetCursor(CursorHandle cursor) override;
  void BeginBusyWait() override { mBackend->ShowRequestsNow(); }
  void EndBusyWait() override { mBackend->DeliverWaitingCloseRequests(); }
  PointT<int32_t> &GetCursorPosition(PointT<int32_t> &out) override;
  uint32_t GetMouseButtons() override;
  NativeWindowHandle GetNativeHandle() override;
  NativeWindowHandle GetNativeParent() override;
  void SetCaret(bool visible, int32_t reserved) override;
  ZRRESULT GetDpi(uint32_t &dpiX, uint32_t &dpiY) override;

 protected:
  // Takes the root window out of the application's list and lets go of the render context,
  // the renderer and the root window.
  ~OSWindow() override;

 private:
  // ---- Events from the backend ----
  void OnDraw(const std::vector<RectT<int32_t>> &damage, const RectT<int32_t> &extents,
              void *cairoContext) override;
  void OnButtonPress(uint32_t button, const PointT<int32_t> &point, uint32_t modifiers,
                     uint32_t time) override;
  void OnButtonRelease(uint32_t button, const PointT<int32_t> &point,
                       uint32_t modifiers) override;
  void OnMotion(const PointT<int32_t> &point, uint32_t modifiers) override;
  void OnLeave(const PointT<int32_t> &point) override;
  void OnScroll(bool horizontal, int32_t delta, const PointT<int32_t> &point,
                uint32_t modifiers) override;
  void OnKey(const Platform::SGdkKeyInput &key) override;
  void OnText(std::string_view utf8, uint32_t gdkState) override;
  void OnFocusChange(bool focused) override;
  void OnGrabBroken() override;
  void OnSize(const SizeT<int32_t> &clientSize) override;
  void OnMove() override;
  void OnDpiChange() override;
  void OnMonitorChange() override;
  void OnCloseRequest() override;
  void OnDragEnter(const std::vector<std::string> &paths) override;
  bool OnDragOver(const PointT<int32_t> &point) override;
  void OnDragLeave() override;
  bool OnDrop(const PointT<int32_t> &point) override;
  void OnTimer() override;
  void OnPowerResume() override;

  // The window gives up its capture as the system reports it: not captured, no presses
  // counted, and the root window's capturing control lets go.
  void LoseCapture();
  bool IsInsideClient(const PointT<int32_t> &point);
  bool IsMainRootWindow();
  // The size, each side no larger than the largest surface of the window's render context: a
  // window's drawing surfaces are as large as its client area. As it is without a context, or
  // on a side the context does not bound.
  SizeT<int32_t> WithinSurface(const SizeT<int32_t> &size) const;
  // One idle pass of the modal loop; true when another is wanted (at most three follow an
  // event).
  bool KickIdle(int32_t idleCount);
  // Starts a deferred release of the deleted windows from the main loop.
  void ScheduleRelease();

  // Declared first: destroyed last, after everything that may still ask it.
  std::unique_ptr<Platform::IWindowBackend> mBackend;
  RCPtr<IRootWindow> mRootWindow;
  RCPtr<LRenderer> mRenderer;
  RCPtr<LRenderContextInfo> mRenderContext;
  StringT<wchar_t, char> mClassName;
  PointT<int32_t> mPointer{0, 0};  // the last pointer position reported
  uint32_t mButtonMask = 0;        // buttons held by this window's own events
  uint32_t mPressedCount = 0;      // presses since the window took the capture
  int32_t mWheelRemainder[2] = {0, 0};  // vertical, horizontal
  bool mCaptured = false;
  bool mModal = false;
  bool mContinueModal = false;
  int32_t mModalResult = 0;
  bool mOutsideScreen = false;  // at the last move the frame was not inside the virtual screen
  bool mClickedActive = false;  // a press made the window active before the system said so
  bool mTimerRunning = false;
  CursorHandle mCursor = nullptr;
  Platform::LGdkKeyboardState mKeyboard;
  // The last press, to tell double clicks apart.
  struct SLastPress {
    bool valid = false;
    uint32_t button = 0;
    uint32_t time = 0;
    PointT<int32_t> point{0, 0};
    bool wasDoubleClick = false;
  } mLastPress;
  RectT<int32_t> mNormalFrame{0, 0, 0, 0};  // the frame when last neither maximised nor iconified
  bool mInList = false;
};

}  // namespace ZR
