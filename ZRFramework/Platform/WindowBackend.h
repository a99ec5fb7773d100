#pragma once
// The native side of a top-level window, split from the window's logic: the backend owns the
// system's window (a GtkWindow holding one drawing area) and turns the system's signals into the
// neutral events of IWindowEventSink; the native window object (OSWindow) holds all state and
// decides what the root window hears, and asks the backend for what it needs of the system.
//
// Every position and size here is in device pixels (the toolkit's units times the window's
// scale): client positions relative to the drawing area's top-left corner, screen positions
// relative to the screen's. Texts are UTF-8. User-interface thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ZRFramework/Platform/Desktop.h"
#include "ZRFramework/Platform/KeyTranslation.h"
#include "ZRFramework/Utilities/Graphics/PointT.h"
#include "ZRFramework/Utilities/Graphics/RectT.h"
#include "ZRFramework/Utilities/Graphics/SizeT.h"

struct _XDisplay;

namespace ZR::Platform {

// Show commands keep the numbers that callers of the window services pass.
inline constexpr int32_t SW_HIDE = 0;
inline constexpr int32_t SW_SHOWNORMAL = 1;
inline constexpr int32_t SW_SHOWMINIMIZED = 2;
inline constexpr int32_t SW_SHOWMAXIMIZED = 3;
inline constexpr int32_t SW_SHOWNOACTIVATE = 4;
inline constexpr int32_t SW_SHOW = 5;
inline constexpr int32_t SW_MINIMIZE = 6;
inline constexpr int32_t SW_SHOWMINNOACTIVE = 7;
inline constexpr int32_t SW_SHOWNA = 8;
inline constexpr int32_t SW_RESTORE = 9;
inline constexpr int32_t SW_SHOWDEFAULT = 10;

// Mouse buttons as the framework numbers them.
inline constexpr uint32_t kMouseButtonLeft = 1;
inline constexpr uint32_t kMouseButtonMiddle = 2;
inline constexpr uint32_t kMouseButtonRight = 4;

// What the backend reports. Each call is one event of the window, made from the toolkit's
// callbacks; an implementation never lets an exception out (the toolkit cannot carry one).
class IWindowEventSink {
 public:
  // The window needs painting: the damaged rectangles, their extents, and the drawing context
  // of this paint (a cairo_t whose identity matrix is device pixels of the drawing area).
  virtual void OnDraw(const std::vector<RectT<int32_t>> &damage, const RectT<int32_t> &extents,
                      void *cairoContext) = 0;
  // A button went down (the toolkit's own double-click events are not passed on: the window
  // tells double clicks apart itself). time is the event's millisecond time stamp.
  virtual void OnButtonPress(uint32_t button, const PointT<int32_t> &point, uint32_t modifiers,
                             uint32_t time) = 0;
  virtual void OnButtonRelease(uint32_t button, const PointT<int32_t> &point,
                               uint32_t modifiers) = 0;
  virtual void OnMotion(const PointT<int32_t> &point, uint32_t modifiers) = 0;
  // The pointer left the drawing area.
  virtual void OnLeave(const PointT<int32_t> &point) = 0;
  // A wheel turn in wheel units (120 a notch): positive away from the user or to the right.
  virtual void OnScroll(bool horizontal, int32_t delta, const PointT<int32_t> &point,
                        uint32_t modifiers) = 0;
  // A key went down or up; key.virtualKey is already resolved.
  virtual void OnKey(const SGdkKeyInput &key) = 0;
  // Typed text (the input method's committed text, or a key's own character) with the GDK
  // modifier state it was typed in.
  virtual void OnText(std::string_view utf8, uint32_t gdkState) = 0;
  virtual void OnFocusChange(bool focused) = 0;
  // Another client took the pointer from the window.
  virtual void OnGrabBroken() = 0;
  // The drawing area has a new size.
  virtual void OnSize(const SizeT<int32_t> &clientSize) = 0;
  // The window's frame moved or changed size.
  virtual void OnMove() = 0;
  // The window's scale or the screen's resolution changed.
  virtual void OnDpiChange() = 0;
  // The monitors changed, or the window went to another monitor.
  virtual void OnMonitorChange() = 0;
  // The user asked to close the window; the window stays unless the sink destroys it.
  virtual void OnCloseRequest() = 0;
  // A file drag: the dragged files (local paths) when it enters, the pointer over the area
  // (true: a drop here would be taken), the drag leaving, and the drop (true: it was taken).
  virtual void OnDragEnter(const std::vector<std::string> &paths) = 0;
  virtual bool OnDragOver(const PointT<int32_t> &point) = 0;
  virtual void OnDragLeave() = 0;
  virtual bool OnDrop(const PointT<int32_t> &point) = 0;
  // The window's periodic timer fired.
  virtual void OnTimer() = 0;
  // The computer woke from sleep.
  virtual void OnPowerResume() = 0;

 protected:
  ~IWindowEventSink() = default;
};

struct SWindowCreateRequest {
  std::string title;
  // The window's frame in screen coordinates; a width or height of 0 or less leaves the size
  // (and then the position) to the system.
  RectT<int32_t> frame;
  // The owner (a GtkWindow): the window stays above it and is centred on it by dialogs.
  void *parent = nullptr;
  bool resizable = true;
  bool decorated = true;
  // A dialog of its owner: the desktop's dialog window, whose frame offers no more than the
  // boxes asked for below (a caption and a close box always). Its frame, whatever the window
  // manager draws, goes around the drawing area where that was asked to stand, so that a dialog
  // placed over its owner's drawing area is centred on the owner's frame as well.
  bool dialog = false;
  bool minimizeBox = true;
  bool maximizeBox = true;
};

struct SWindowState {
  bool visible = false;
  bool iconified = false;
  bool maximized = false;
};

// The X11 connection and window of the drawing area, for a renderer that draws with the display
// server itself.
struct SX11Drawable {
  _XDisplay *display = nullptr;
  unsigned long window = 0;
};

class IWindowBackend {
 public:
  virtual ~IWindowBackend() = default;

  // Makes the system's window (hidden) and starts reporting to sink. False when no window can
  // be made (no display).
  virtual bool Create(const SWindowCreateRequest &request, IWindowEventSink *sink) = 0;
  // Destroys the system's window; events stop. The backend object stays usable: every request
  // without a window does nothing and answers as for an empty window.
  virtual void Destroy() = 0;
  virtual bool Exists() const = 0;

  virtual void SetTitle(const std::string &title) = 0;
  // Asks for a paint of the area (client coordinates), or of the whole area when null.
  virtual void Invalidate(const RectT<int32_t> *area) = 0;
  // Paints what is waiting now rather than from the main loop.
  virtual void ProcessUpdates() = 0;

  virtual SizeT<int32_t> GetClientSize() = 0;
  // The drawing area's top-left corner on the screen.
  virtual PointT<int32_t> GetClientOrigin() = 0;
  // The window with its frame (the window manager's decorations), on the screen.
  virtual RectT<int32_t> GetFrameRect() = 0;
  // The monitor the window is on (or of the active window), in screen coordinates.
  virtual RectT<int32_t> GetMonitorRect() = 0;
  // Moves and sizes the window so that the drawing area covers the screen rectangle.
  virtual void SetClientRect(const RectT<int32_t> &screenRect) = 0;
  // Asks for a new size of the drawing area, keeping the position.
  virtual void RequestClientSize(const SizeT<int32_t> &size) = 0;

  // Applies a show command (SW_...); returns whether the window was visible before. A window
  // that a command other than SW_SHOWNA, SW_SHOWNOACTIVATE and the minimised ones brings up
  // takes the keyboard focus once it is on the screen, also where no window manager gives it.
  virtual bool Show(int32_t showCommand) = 0;
  virtual SWindowState GetState() = 0;
  virtual void Present() = 0;
  // Raises the window and gives it the focus at a request the user made outside the program's
  // windows (starting it again): unlike Present, which dates the request at the program's last
  // input, it is not refused for the user's work in other windows since.
  virtual void PresentOnRequest() = 0;
  virtual void SetKeepAbove(bool above) = 0;
  // The window of this process that the system says is active (a GtkWindow), or null.
  virtual void *GetActiveNativeWindow() = 0;
  // The window of this process that the program last handed the keyboard focus to (a dialog
  // that closed, PresentWindow), while no window of the process has heard since that it gained
  // or lost the focus: the display has had the request, the toolkit has not had the answer. Null
  // otherwise, and once that window is gone or hidden.
  virtual void *GetPendingFocusWindow() = 0;
  // The window has the keyboard focus.
  virtual bool HasFocus() = 0;
  // Asked of a dialog window just before it closes: the window of this process that is to take
  // the keyboard focus once the dialog is gone (a GtkWindow), null when the focus stays where it
  // is, and the display's time at which that was decided. Platform::FindFocusHeir says which.
  virtual SFocusHeir FindFocusHeir() = 0;
  // Gives the window the keyboard focus: activates it when it shows; a window not shown yet
  // takes the focus when it is (it is not shown for it, so that it shows only where it was
  // placed).
  virtual void GrabFocus() = 0;
  // Whether the window, or another window of this process (a GtkWindow), takes input.
  virtual bool IsSensitive(void *nativeWindow) = 0;
  virtual void SetSensitive(void *nativeWindow, bool sensitive) = 0;
  // Activates another window of this process and hands it the keyboard focus, dated at the
  // display's time given (0: its present time) rather than at the user's last input: the
  // program passes its own focus on (a dialog closing, a blocked window activated), which no
  // input of the user's came before.
  virtual void PresentWindow(void *nativeWindow, uint32_t time) = 0;
  // Tells the desktop that the window is modal for its owner, or no longer is.
  virtual void SetModalHint(bool modal) = 0;
  // The innermost window of Platform::GetModalWindows that shows (a GtkWindow), or a dialog the
  // toolkit opened over it itself; null when none shows.
  virtual void *GetInnermostModalWindow() = 0;

  // A cursor handed out by the platform (a GdkCursor); null for the default arrow.
  virtual void SetCursor(void *cursor) = 0;
  // Sends what was asked of the windows so far (a new cursor, say) to the display and returns
  // once the display has done it: the toolkit sends such requests only when its main loop runs,
  // and a change that must show while the user-interface thread takes no events would not.
  virtual void ShowRequestsNow() = 0;
  // The close requests of the window manager (WM_DELETE_WINDOW) that wait unread for windows of
  // this process go to those windows' sinks now, once each. For the end of a time in which the
  // user-interface thread took no events: a box opened right after it holds the input, and the
  // toolkit would drop a close request for any other window while it shows.
  virtual void DeliverWaitingCloseRequests() = 0;
  // The pointer relative to the drawing area and the buttons held (1 left, 2 middle, 4 right).
  virtual PointT<int32_t> GetPointer(uint32_t &buttons) = 0;
  // The toolkit's double-click limits: time in milliseconds, distance in device pixels.
  virtual uint32_t GetDoubleClickTime() = 0;
  virtual int32_t GetDoubleClickDistance() = 0;
  // The screen's resolution (96 when it has none) times the window's scale; the primary
  // monitor's scale without a window.
  virtual void GetDpi(uint32_t &dpiX, uint32_t &dpiY) = 0;

  // The GtkWindow, the GtkWindow of the owner; null without.
  virtual void *GetNativeHandle() = 0;
  virtual void *GetNativeParent() = 0;

  // Takes file drags of text/uri-list from now on.
  virtual void EnableFileDrop() = 0;
  // Starts or stops the periodic timer.
  virtual void StartTimer(uint32_t milliseconds) = 0;
  virtual void StopTimer() = 0;

  // One pass of the (possibly nested) main loop, waiting until something happens. False once
  // the application has been asked to quit.
  virtual bool RunEventIteration() = 0;
  // Events or other sources are ready to run.
  virtual bool HasPendingEvents() = 0;
  // Calls function from the main loop soon, outside the current callback.
  virtual void PostDeferred(std::function<void()> function) = 0;

  // The display connection and window of the drawing area, made a native window of its own
  // (and, for OpenGL, painted by the application only, without the toolkit's double buffer;
  // its paints then report as damage what Invalidate asked for, or the whole area when only
  // the system asked). None off X11 or without a window.
  virtual std::optional<SX11Drawable> GetX11Drawable(bool forOpenGL) = 0;
};

// A GtkWindow with one GtkDrawingArea.
std::unique_ptr<IWindowBackend> CreateGtkWindowBackend();

// The backends that new windows get: GTK's unless a test installed another maker. The previous
// maker is returned; an empty maker goes back to GTK's. User-interface thread only.
using WindowBackendMaker = std::function<std::unique_ptr<IWindowBackend>()>;
std::unique_ptr<IWindowBackend> CreateWindowBackend();
WindowBackendMaker SetWindowBackendMaker(WindowBackendMaker maker);

// The union of the monitors, in device pixels (each monitor's geometry times its scale).
RectT<int32_t> GetVirtualScreenRect();

// A named cursor of the desktop's theme ("wait", "default", "pointer", ...), made once and kept
// until ReleaseCursors; null when there is no display or no such cursor.
void *GetNamedCursor(const std::string &name);
// A cursor drawn by the PNG resource of type "CURSOR" and that name, its hot spot at the top-left
// corner, made once and kept until ReleaseCursors; null when there is no display, no such
// resource or no image in it.
void *GetResourceCursor(const std::string &name);
// Lets go of every cursor made so far (at shut-down, once no window shows one); a later request
// makes its cursor afresh.
void ReleaseCursors();

}  // namespace ZR::Platform
