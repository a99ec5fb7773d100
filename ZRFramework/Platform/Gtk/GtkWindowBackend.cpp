// The window backend over GTK 3: a GtkWindow with one GtkDrawingArea, its signals passed on as
// neutral events in device pixels.
#include <gdk/gdk.h>
#include <gtk/gtk.h>
#ifdef GDK_WINDOWING_X11
#include <X11/Xatom.h>
#include <gdk/gdkx.h>
#endif

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ZRFramework/Platform/Desktop.h"
#include "ZRFramework/Platform/FileUris.h"
#include "ZRFramework/Platform/GtkStartup.h"
#include "ZRFramework/Platform/ModalWindows.h"
#include "ZRFramework/Platform/WindowBackend.h"

namespace ZR::Platform {

namespace {

class LGtkWindowBackend;

// The backends with a window, for the events that concern every window (waking from sleep).
std::vector<LGtkWindowBackend *> &LiveBackends() {
  static std::vector<LGtkWindowBackend *> backends;
  return backends;
}

int32_t ToDevice(double logical, int scale) {
  return static_cast<int32_t>(std::lround(logical * scale));
}

// The device rectangle that covers a rectangle in toolkit units.
RectT<int32_t> CoverInDevice(double x, double y, double width, double height, int scale) {
  const auto left = static_cast<int32_t>(std::floor(x * scale));
  const auto top = static_cast<int32_t>(std::floor(y * scale));
  const auto right = static_cast<int32_t>(std::ceil((x + width) * scale));
  const auto bottom = static_cast<int32_t>(std::ceil((y + height) * scale));
  return {left, top, right - left, bottom - top};
}

uint32_t ButtonOf(guint gdkButton) {
  switch (gdkButton) {
    case 1: return kMouseButtonLeft;
    case 2: return kMouseButtonMiddle;
    case 3: return kMouseButtonRight;
    default: return 0;
  }
}

uint32_t ButtonsOfState(guint state) {
  return ((state & GDK_BUTTON1_MASK) ? kMouseButtonLeft : 0) |
         ((state & GDK_BUTTON2_MASK) ? kMouseButtonMiddle : 0) |
         ((state & GDK_BUTTON3_MASK) ? kMouseButtonRight : 0);
}

void AppendUtf8(std::string &out, uint32_t codePoint) {
  char buffer[8];
  const gint length = g_unichar_to_utf8(codePoint, buffer);
  out.append(buffer, static_cast<size_t>(length));
}

GdkMonitor *PrimaryMonitor(GdkDisplay *display) {
  GdkMonitor *monitor = gdk_display_get_primary_monitor(display);
  if (monitor == nullptr && gdk_display_get_n_monitors(display) > 0) {
    monitor = gdk_display_get_monitor(display, 0);
  }
  return monitor;
}

RectT<int32_t> MonitorRect(GdkMonitor *monitor) {
  if (monitor == nullptr) return {};
  GdkRectangle geometry;
  gdk_monitor_get_geometry(monitor, &geometry);
  const int scale = gdk_monitor_get_scale_factor(monitor);
  return {geometry.x * scale, geometry.y * scale, geometry.width * scale,
          geometry.height * scale};
}

// Whether a window manager manages the screen: one that activates windows on request. Without
// one, nothing gives a window the keyboard focus when it shows or when the window holding it
// goes.
bool WindowManagerRuns(GtkWidget *widget) {
  GdkScreen *screen = gtk_widget_get_screen(widget);
  if (!GDK_IS_X11_SCREEN(screen)) return true;
  return gdk_x11_screen_supports_net_wm_hint(screen,
                                             gdk_atom_intern_static_string("_NET_ACTIVE_WINDOW"));
}

// Whose window holds the display's keyboard focus, as seen from one window of this program.
enum class EKeyWhose {
  kNobody,        // no window: nowhere, the screen's root, a window manager's own window
  kWindow,        // the window itself, or a window inside it
  kProgram,       // another window of this program
  kOtherProgram,  // another program's window, managed by a window manager or not
};

struct SKeyHolder {
  EKeyWhose whose = EKeyWhose::kNobody;
  // The focus follows the pointer (as it does until a program sets it, and once the window that
  // held it went) and the holder is the window under the pointer: the keys stay there only while
  // the pointer does.
  bool byPointer = false;
  // The display's time just before it was asked (GDK_CURRENT_TIME where there is no such time).
  // A request for the focus that acts on the answer is dated then: the display refuses it when
  // another program set the focus after the answer was given, which the answer cannot know of.
  guint32 time = GDK_CURRENT_TIME;
};

std::function<void()> &KeyHolderObserver() {
  static std::function<void()> observer;
  return observer;
}

// The display's present time as one window of this program sees it.
guint32 DisplayTime(GtkWidget *window) {
#ifdef GDK_WINDOWING_X11
  GdkWindow *native = gtk_widget_get_window(window);
  if (native != nullptr && GDK_IS_X11_WINDOW(native)) return gdk_x11_get_server_time(native);
#endif
  return GDK_CURRENT_TIME;
}

#ifdef GDK_WINDOWING_X11
bool HasWmState(Display *display, Window window, Atom wmState) {
  Atom type = None;
  int format = 0;
  unsigned long items = 0;
  unsigned long after = 0;
  unsigned char *data = nullptr;
  const int read = XGetWindowProperty(display, window, wmState, 0, 0, False, AnyPropertyType,
                                      &type, &format, &items, &after, &data);
  if (data != nullptr) XFree(data);
  return read == Success && type != None;
}

// The window a property of type WINDOW names, or None.
Window NamedWindow(Display *display, Window window, Atom property) {
  Atom type = None;
  int format = 0;
  unsigned long items = 0;
  unsigned long after = 0;
  unsigned char *data = nullptr;
  Window named = None;
  if (XGetWindowProperty(display, window, property, 0, 1, False, XA_WINDOW, &type, &format,
                         &items, &after, &data) == Success &&
      data != nullptr && type == XA_WINDOW && format == 32 && items == 1) {
    named = static_cast<Window>(*reinterpret_cast<unsigned long *>(data));
  }
  if (data != nullptr) XFree(data);
  return named;
}

// Whether a window was made by the window manager: by the connection that made the check window
// it names on the root (the window that names itself back). The server gives each connection a
// range of ids of its own, the same size for all, which the connection's resource mask spans;
// Xlib keeps that mask in the display's field private4 (resource_mask in its internal header).
bool IsWindowManagers(Display *display, Window root, Window window) {
  const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
  const Window named = NamedWindow(display, root, check);
  if (named == None || NamedWindow(display, named, check) != named) return false;
  const XID mask = reinterpret_cast<_XPrivDisplay>(display)->private4;
  return (window & ~mask) == (named & ~mask);
}

// Whether an X window is one of this program's (GDK's, not a foreign window GDK wraps).
bool IsProgramWindow(GdkDisplay *display, Window window) {
  GdkWindow *known = gdk_x11_window_lookup_for_display(display, window);
  if (known == nullptr) return false;
  const GdkWindowType type = gdk_window_get_window_type(known);
  return type != GDK_WINDOW_FOREIGN && type != GDK_WINDOW_ROOT;
}

// The deepest window under the pointer; the root when it is over none.
Window WindowUnderPointer(Display *display, Window root) {
  Window under = root;
  for (int depth = 0; depth < 64; ++depth) {
    Window rootReturn = None;
    Window child = None;
    int rootX = 0;
    int rootY = 0;
    int x = 0;
    int y = 0;
    unsigned int buttons = 0;
    if (XQueryPointer(display, under, &rootReturn, &child, &rootX, &rootY, &x, &y, &buttons) ==
            False ||
        child == None) {
      break;
    }
    under = child;
  }
  return under;
}

// Whose window holds a window of the display, by the top-level window it lies in.
EKeyWhose WhoseWindow(GdkDisplay *gdkDisplay, Window own, bool managed, Window window) {
  Display *display = GDK_DISPLAY_XDISPLAY(gdkDisplay);
  const Atom wmState = gdk_x11_get_xatom_by_name_for_display(gdkDisplay, "WM_STATE");
  bool program = false;
  // A window tree is shallow.
  for (int depth = 0; depth < 64; ++depth) {
    if (window == own) return EKeyWhose::kWindow;
    if (IsProgramWindow(gdkDisplay, window)) program = true;
    // Under a window manager a program's top-level window carries the state it gives it; the
    // windows around it are the manager's frame.
    if (managed && HasWmState(display, window, wmState)) {
      return program ? EKeyWhose::kProgram : EKeyWhose::kOtherProgram;
    }
    Window root = None;
    Window parent = None;
    Window *children = nullptr;
    unsigned int count = 0;
    // Gone meanwhile, and the focus with it.
    if (XQueryTree(display, window, &root, &parent, &children, &count) == 0) {
      return EKeyWhose::kNobody;
    }
    if (children != nullptr) XFree(children);
    if (parent == root || parent == None) {
      if (program) return EKeyWhose::kProgram;
      // Without a window manager every child of the root is some program's. With one, a child
      // of the root that holds no managed window is the manager's own (its frame, the window it
      // leaves the focus on) or another program's that it does not manage (a launcher, an
      // on-screen keyboard).
      return managed && IsWindowManagers(display, root, window) ? EKeyWhose::kNobody
                                                                : EKeyWhose::kOtherProgram;
    }
    window = parent;
  }
  return EKeyWhose::kOtherProgram;
}
#endif

// Where the keys go now, asked of the display itself: the toolkit learns of a focus change only
// from the event that follows it.
SKeyHolder FindKeyHolder(GtkWidget *window) {
  SKeyHolder holder;
  holder.time = DisplayTime(window);
  // Whatever the display says is true no earlier than the time taken above.
  const auto found = [](const SKeyHolder &answer) {
    if (const std::function<void()> &observer = KeyHolderObserver()) observer();
    return answer;
  };
#ifdef GDK_WINDOWING_X11
  GdkWindow *native = gtk_widget_get_window(window);
  if (native != nullptr && GDK_IS_X11_WINDOW(native)) {
    GdkDisplay *gdkDisplay = gdk_window_get_display(native);
    Display *display = GDK_WINDOW_XDISPLAY(native);
    const Window root = GDK_WINDOW_XID(gdk_screen_get_root_window(gdk_window_get_screen(native)));
    const bool managed = WindowManagerRuns(window);
    // The windows looked at may go meanwhile (the frame of a box just closed).
    gdk_x11_display_error_trap_push(gdkDisplay);
    Window focus = None;
    int revert = 0;
    XGetInputFocus(display, &focus, &revert);
    // Focus on the root is focus that follows the pointer as well.
    if (focus == PointerRoot || focus == root) {
      holder.byPointer = true;
      focus = WindowUnderPointer(display, root);
    }
    if (focus != None && focus != root) {
      holder.whose = WhoseWindow(gdkDisplay, GDK_WINDOW_XID(native), managed, focus);
    }
    gdk_x11_display_error_trap_pop_ignored(gdkDisplay);
    return found(holder);
  }
#endif
  // Elsewhere only the toolkit knows, and only whether the window has them.
  holder.whose = gtk_window_is_active(GTK_WINDOW(window)) ? EKeyWhose::kWindow
                                                           : EKeyWhose::kOtherProgram;
  return found(holder);
}

// A window of this program that shows takes the keys where no program's window has them or one
// of the program's has them (it opened from that one); not from another program's window, nor
// from the pointer over one. The keys that only follow the pointer into the window itself it
// takes for itself, so that they stay when the pointer leaves.
bool MayTakeKeysAsItShows(const SKeyHolder &holder) {
  switch (holder.whose) {
    case EKeyWhose::kNobody:
    case EKeyWhose::kProgram:
      return true;
    case EKeyWhose::kWindow:
      return holder.byPointer;
    case EKeyWhose::kOtherProgram:
      return false;
  }
  return false;
}

// The keys go back from a dialog that closes when it holds them, when no program's window does,
// or when they only follow the pointer into one of the program's windows; not when another
// program's window holds them or the pointer is over one.
bool KeysGoBackFrom(const SKeyHolder &holder) {
  switch (holder.whose) {
    case EKeyWhose::kNobody:
    case EKeyWhose::kWindow:
      return true;
    case EKeyWhose::kProgram:
      return holder.byPointer;
    case EKeyWhose::kOtherProgram:
      return false;
  }
  return false;
}

// Without a window manager, a window that has the keys only by the pointer and is given them
// hears that it lost them and got them back; it passes neither on.
void ExpectFocusFromPointer(GtkWidget *window);

// Activates the window and asks for the keys dated at the holder's time.
void PresentWithKeyHolder(GtkWindow *window, const SKeyHolder &holder) {
  if (!WindowManagerRuns(GTK_WIDGET(window)) && holder.whose == EKeyWhose::kWindow &&
      holder.byPointer) {
    ExpectFocusFromPointer(GTK_WIDGET(window));
  }
  gtk_window_present_with_time(window, holder.time);
}

// A window that was to take the keyboard focus as it showed takes it once it is on the screen.
// Without a window manager the display refuses the focus to a window that is not viewable yet,
// which is when GTK asks for it while showing the window; a window manager gives it itself.
void FocusOnceMapped(GtkWidget *window) {
  if (WindowManagerRuns(window)) return;
  const SKeyHolder holder = FindKeyHolder(window);
  if (MayTakeKeysAsItShows(holder)) PresentWithKeyHolder(GTK_WINDOW(window), holder);
}

gboolean OnToolkitDialogMapped(GtkWidget *window, GdkEvent *, gpointer) {
  FocusOnceMapped(window);
  return FALSE;
}

// The window manager offers on the frame of a realized window what its functions and
// decorations allow: moving and a caption always, closing unless the window says it cannot be
// closed, resizing when it can be resized, and the boxes asked for.
void LimitFrameFunctions(GtkWindow *window, bool minimizeBox, bool maximizeBox) {
  GdkWindow *native = gtk_widget_get_window(GTK_WIDGET(window));
  if (native == nullptr) return;
  int functions = GDK_FUNC_MOVE;
  int decorations = GDK_DECOR_BORDER | GDK_DECOR_TITLE | GDK_DECOR_MENU;
  if (gtk_window_get_deletable(window)) functions |= GDK_FUNC_CLOSE;
  if (gtk_window_get_resizable(window)) {
    functions |= GDK_FUNC_RESIZE;
    decorations |= GDK_DECOR_RESIZEH;
  }
  if (minimizeBox) {
    functions |= GDK_FUNC_MINIMIZE;
    decorations |= GDK_DECOR_MINIMIZE;
  }
  if (maximizeBox) {
    functions |= GDK_FUNC_MAXIMIZE;
    decorations |= GDK_DECOR_MAXIMIZE;
  }
  gdk_window_set_functions(native, static_cast<GdkWMFunction>(functions));
  gdk_window_set_decorations(native, static_cast<GdkWMDecoration>(decorations));
}

// Whether a window of this process still is and shows.
bool StillShows(void *nativeWindow) {
  GList *windows = gtk_window_list_toplevels();
  const bool listed = g_list_find(windows, nativeWindow) != nullptr;
  g_list_free(windows);
  return listed && gtk_widget_get_visible(GTK_WIDGET(nativeWindow));
}

// The window the program last handed the keyboard focus to, until a window of the program hears
// that it gained or lost the focus: the display answers a request for the focus only with an
// event that the toolkit reads later. Null once that window is gone.
GtkWidget *gPendingFocus = nullptr;

void SetPendingFocus(GtkWidget *window) {
  if (gPendingFocus == window) return;
  if (gPendingFocus != nullptr) {
    g_object_remove_weak_pointer(G_OBJECT(gPendingFocus),
                                 reinterpret_cast<gpointer *>(&gPendingFocus));
  }
  gPendingFocus = window;
  if (window != nullptr) {
    g_object_add_weak_pointer(G_OBJECT(window), reinterpret_cast<gpointer *>(&gPendingFocus));
  }
}

// The windows of GetModalWindows that show, outermost first, each followed by the modal dialogs
// the toolkit opened over it itself (a file chooser's question whether to replace a file), which
// run in loops of the toolkit's own.
std::vector<GtkWindow *> ModalWindowsThatShow() {
  std::vector<GtkWindow *> shown;
  const std::vector<void *> &running = GetModalWindows();
  GList *windows = gtk_window_list_toplevels();
  for (void *entry : running) {
    // An entry may be on its way out: a dialog's window goes just before its loop ends.
    if (g_list_find(windows, entry) == nullptr) continue;
    auto *window = GTK_WINDOW(entry);
    if (!gtk_widget_get_visible(GTK_WIDGET(window))) continue;
    shown.push_back(window);
    for (GList *item = windows; item != nullptr; item = item->next) {
      auto *over = GTK_WINDOW(item->data);
      if (gtk_window_get_transient_for(over) == window && gtk_window_get_modal(over) &&
          gtk_widget_get_visible(GTK_WIDGET(over)) &&
          std::find(running.begin(), running.end(), item->data) == running.end()) {
        shown.push_back(over);
      }
    }
  }
  g_list_free(windows);
  return shown;
}

// Whether a window lies below another in a chain of owners.
bool IsOwnedBy(GtkWindow *window, GtkWindow *owner) {
  int depth = 0;
  for (GtkWindow *up = gtk_window_get_transient_for(window); up != nullptr && depth < 64;
       up = gtk_window_get_transient_for(up), ++depth) {
    if (up == owner) return true;
  }
  return false;
}

void StartPowerWatch();

class LGtkWindowBackend final : public IWindowBackend {
 public:
  LGtkWindowBackend() = default;
  ~LGtkWindowBackend() override {
    Destroy();
    if (mInputMethod != nullptr) g_object_unref(mInputMethod);
  }
  LGtkWindowBackend(const LGtkWindowBackend &) = delete;
  LGtkWindowBackend &operator=(const LGtkWindowBackend &) = delete;

  bool Create(const SWindowCreateRequest &request, IWindowEventSink *sink) override;
  void Destroy() override;
  bool Exists() const override { return mWindow != nullptr; }

  void SetTitle(const std::string &title) override {
    if (mWindow != nullptr) gtk_window_set_title(GTK_WINDOW(mWindow), title.c_str());
  }
  void Invalidate(const RectT<int32_t> *area) override;
  void ProcessUpdates() override;

  SizeT<int32_t> GetClientSize() override;
  PointT<int32_t> GetClientOrigin() override;
  RectT<int32_t> GetFrameRect() override;
  RectT<int32_t> GetMonitorRect() override;
  void SetClientRect(const RectT<int32_t> &screenRect) override;
  void RequestClientSize(const SizeT<int32_t> &size) override;

  bool Show(int32_t showCommand) override;
  SWindowState GetState() override;
  void Present() override {
    if (mWindow != nullptr) gtk_window_present(GTK_WINDOW(mWindow));
  }
  void PresentOnRequest() override {
    if (mWindow != nullptr) PresentNativeWindowOnRequest(mWindow);
  }
  void SetKeepAbove(bool above) override {
    if (mWindow != nullptr) gtk_window_set_keep_above(GTK_WINDOW(mWindow), above);
  }
  void *GetActiveNativeWindow() override;
  void *GetPendingFocusWindow() override {
    return gPendingFocus != nullptr && StillShows(gPendingFocus) ? gPendingFocus : nullptr;
  }
  bool HasFocus() override {
    return mWindow != nullptr && gtk_window_has_toplevel_focus(GTK_WINDOW(mWindow));
  }
  SFocusHeir FindFocusHeir() override {
    return mWindow != nullptr ? Platform::FindFocusHeir(mWindow) : SFocusHeir();
  }
  void GrabFocus() override {
    if (mWindow == nullptr) return;
    gtk_widget_grab_focus(mArea);
    // Presenting a window that is not on the screen yet would show it before it was placed (a
    // dialog whose root control was just installed) and, without a window manager, lose the
    // focus besides: it takes the focus once it shows.
    if (!gtk_widget_get_mapped(mWindow)) {
      mFocusOnMap = true;
      return;
    }
    // Focus for an inactive window means activating it (without a window manager GDK then
    // sets the input focus itself).
    if (!gtk_window_is_active(GTK_WINDOW(mWindow))) gtk_window_present(GTK_WINDOW(mWindow));
  }
  bool IsSensitive(void *nativeWindow) override {
    GtkWidget *widget = nativeWindow != nullptr ? GTK_WIDGET(nativeWindow) : mWindow;
    return widget != nullptr && gtk_widget_get_sensitive(widget);
  }
  void SetSensitive(void *nativeWindow, bool sensitive) override {
    GtkWidget *widget = nativeWindow != nullptr ? GTK_WIDGET(nativeWindow) : mWindow;
    if (widget != nullptr) gtk_widget_set_sensitive(widget, sensitive);
  }
  void PresentWindow(void *nativeWindow, uint32_t time) override {
    // Dated at the display's time: dated at the user's last input, which may be older than the
    // focus the display gave the window that goes, the request would be refused.
    if (nativeWindow != nullptr && StillShows(nativeWindow)) {
      PresentNativeWindowAt(nativeWindow, time);
    }
  }
  void SetModalHint(bool modal) override {
    if (mWindow == nullptr) return;
    if (GdkWindow *native = gtk_widget_get_window(mWindow)) gdk_window_set_modal_hint(native, modal);
  }
  void *GetInnermostModalWindow() override {
    if (!StartGtk()) return nullptr;
    const std::vector<GtkWindow *> modal = ModalWindowsThatShow();
    return modal.empty() ? nullptr : modal.back();
  }

  void SetCursor(void *cursor) override {
    if (mArea == nullptr) return;
    if (GdkWindow *window = gtk_widget_get_window(mArea)) {
      gdk_window_set_cursor(window, static_cast<GdkCursor *>(cursor));
    }
  }
  void ShowRequestsNow() override {
    if (mWindow != nullptr) gdk_display_sync(gtk_widget_get_display(mWindow));
  }
  void DeliverWaitingCloseRequests() override;
  PointT<int32_t> GetPointer(uint32_t &buttons) override;
  uint32_t GetDoubleClickTime() override;
  int32_t GetDoubleClickDistance() override;
  void GetDpi(uint32_t &dpiX, uint32_t &dpiY) override;

  void *GetNativeHandle() override { return mWindow; }
  void *GetNativeParent() override { return mWindow != nullptr ? mParent : nullptr; }

  void EnableFileDrop() override;
  void StartTimer(uint32_t milliseconds) override;
  void StopTimer() override;

  bool RunEventIteration() override {
    if (IsQuitRequested()) return false;
    g_main_context_iteration(nullptr, TRUE);
    return !IsQuitRequested();
  }
  bool HasPendingEvents() override { return g_main_context_pending(nullptr) != FALSE; }
  void PostDeferred(std::function<void()> function) override;

  std::optional<SX11Drawable> GetX11Drawable(bool forOpenGL) override;

  void NotifyPowerResume() {
    if (mSink != nullptr) mSink->OnPowerResume();
  }
#ifdef GDK_WINDOWING_X11
  // The X window of the toplevel; 0 without one.
  Window TopLevelXid() const {
    GdkWindow *window = mWindow != nullptr ? gtk_widget_get_window(mWindow) : nullptr;
    return window != nullptr && GDK_IS_X11_WINDOW(window) ? gdk_x11_window_get_xid(window) : 0;
  }
#endif
  void ExpectFocusFromPointer() { mFocusFromPointer = true; }

 private:
  int Scale() const { return mWindow != nullptr ? gtk_widget_get_scale_factor(mWindow) : 1; }
  PointT<int32_t> DevicePoint(double x, double y) const {
    const int scale = Scale();
    return {ToDevice(x, scale), ToDevice(y, scale)};
  }
  void ConnectSignals();
  void ForgetDrag();
  void RunPendingLeave();
  void AnswerDragMotion(GdkDragContext *context, guint time);

  // Signal handlers; data is the backend.
  static gboolean OnDrawSignal(GtkWidget *, cairo_t *cr, gpointer data);
  static void OnSizeAllocate(GtkWidget *, GdkRectangle *allocation, gpointer data);
  static gboolean OnButtonPress(GtkWidget *, GdkEventButton *event, gpointer data);
  static gboolean OnButtonRelease(GtkWidget *, GdkEventButton *event, gpointer data);
  static gboolean OnMotionNotify(GtkWidget *, GdkEventMotion *event, gpointer data);
  static gboolean OnLeaveNotify(GtkWidget *, GdkEventCrossing *event, gpointer data);
  static gboolean OnScroll(GtkWidget *, GdkEventScroll *event, gpointer data);
  static gboolean OnGrabBroken(GtkWidget *, GdkEventGrabBroken *, gpointer data);
  static gboolean OnKeyEvent(GtkWidget *, GdkEventKey *event, gpointer data);
  static void OnCommit(GtkIMContext *, const gchar *text, gpointer data);
  static gboolean OnFocusIn(GtkWidget *, GdkEventFocus *, gpointer data);
  static gboolean OnFocusOut(GtkWidget *, GdkEventFocus *, gpointer data);
  static gboolean OnConfigure(GtkWidget *, GdkEventConfigure *, gpointer data);
  static gboolean OnWindowState(GtkWidget *, GdkEventWindowState *event, gpointer data);
  static gboolean OnDelete(GtkWidget *, GdkEvent *, gpointer data);
  static gboolean OnMapEvent(GtkWidget *, GdkEvent *, gpointer data);
  static void OnScaleFactor(GObject *, GParamSpec *, gpointer data);
  static void OnResolution(GObject *, GParamSpec *, gpointer data);
  static void OnMonitorsChanged(GdkScreen *, gpointer data);
  static gboolean OnDragMotion(GtkWidget *, GdkDragContext *context, gint x, gint y, guint time,
                               gpointer data);
  static void OnDragLeaveSignal(GtkWidget *, GdkDragContext *context, guint time, gpointer data);
  static gboolean OnDragDrop(GtkWidget *, GdkDragContext *context, gint x, gint y, guint time,
                             gpointer data);
  static void OnDragDataReceived(GtkWidget *, GdkDragContext *context, gint x, gint y,
                                 GtkSelectionData *selection, guint info, guint time,
                                 gpointer data);
  static gboolean OnTimerTick(gpointer data);
  static gboolean OnLeaveIdle(gpointer data);

  GtkWidget *mWindow = nullptr;  // the GtkWindow; GTK holds it until it is destroyed
  GtkWidget *mArea = nullptr;    // inside mWindow
  GtkIMContext *mInputMethod = nullptr;  // owned; kept until the backend goes
  IWindowEventSink *mSink = nullptr;
  void *mParent = nullptr;
  GdkScreen *mScreen = nullptr;
  gulong mResolutionHandler = 0;
  gulong mMonitorsHandler = 0;
  GdkMonitor *mMonitor = nullptr;  // the monitor at the last configure
  guint mTimer = 0;
  // The client size and position last asked for. Until the window is shown GTK neither moves
  // nor sizes it (realizing it allocates GTK's default size), so what was asked for is what the
  // window is: the size until the first allocation of the shown window, the position until it is
  // mapped.
  SizeT<int32_t> mRequestedSize{0, 0};
  PointT<int32_t> mRequestedPosition{0, 0};
  bool mSizePending = false;
  bool mAllocated = false;
  // Positions are those of the drawing area, not of the frame (a dialog's).
  bool mStaticGravity = false;
  // The window takes the keyboard focus once it is mapped.
  bool mFocusOnMap = false;
  // Without a window manager the window was given the keys it had only by the pointer: the
  // display takes them away and gives them back, and the program hears of neither (a menu that
  // a click opened meanwhile would close as the window lost them).
  bool mFocusFromPointer = false;
  bool mFocusOutUnseen = false;
  // The area paints itself (OpenGL): GTK draws it without its double buffer and then clips its
  // paints to nothing less than the whole area, so the backend keeps what was invalidated
  // itself. A paint that nothing invalidated (the system's) damages the whole area.
  bool mSelfPainted = false;
  std::vector<RectT<int32_t>> mQueuedDamage;  // device pixels, since the last paint
  bool mQueuedWhole = false;
  uint32_t mKeyState = 0;  // the modifier state of the key being handled, for the input method

  // A file drag: GTK reports the data only when asked, after the pointer entered.
  GdkDragContext *mDragContext = nullptr;  // referenced while set
  bool mDragHasData = false;
  bool mDropPending = false;  // dropped before the data arrived
  PointT<int32_t> mDragPoint{0, 0};
  guint mLeaveSource = 0;  // the deferred leave; GTK reports a leave just before every drop
};

bool LGtkWindowBackend::Create(const SWindowCreateRequest &request, IWindowEventSink *sink) {
  if (mWindow != nullptr || !StartGtk()) return false;
  mSink = sink;
  mParent = request.parent;
  mWindow = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  GtkWindow *window = GTK_WINDOW(mWindow);
  gtk_window_set_title(window, request.title.c_str());
  gtk_window_set_resizable(window, request.resizable);
  gtk_window_set_decorated(window, request.decorated);
  if (mParent != nullptr) gtk_window_set_transient_for(window, GTK_WINDOW(mParent));
  if (request.dialog) {
    gtk_window_set_type_hint(window, GDK_WINDOW_TYPE_HINT_DIALOG);
    // The window manager keeps the drawing area where it was placed and draws the frame around
    // it; at the default gravity it would put the frame's corner there instead, and the dialog
    // would stand lower and further right than its owner's centre by the frame's own size.
    gtk_window_set_gravity(window, GDK_GRAVITY_STATIC);
    mStaticGravity = true;
  }
  const int scale = Scale();
  // A window whose size its contents decide later still stands where it was asked to.
  mRequestedPosition = {request.frame.x, request.frame.y};
  gtk_window_move(window, request.frame.x / scale, request.frame.y / scale);
  // Either extent may be left to the contents (zero): the window is what was asked for until
  // it is shown, not the default size GTK allocates when it is realized. A window larger than
  // its monitor keeps its size: the user moves it to reach the rest.
  const SizeT<int32_t> size{std::max(0, request.frame.width), std::max(0, request.frame.height)};
  mRequestedSize = size;
  mSizePending = true;
  if (size.width > 0 && size.height > 0) {
    gtk_window_set_default_size(window, std::max(1, size.width / scale),
                                std::max(1, size.height / scale));
  }

  mArea = gtk_drawing_area_new();
  // A window that may not be resized takes the size its contents ask for and ignores its
  // default size: the drawing area asks for the window's size itself.
  if (!request.resizable && size.width > 0 && size.height > 0) {
    gtk_widget_set_size_request(mArea, std::max(1, size.width / scale),
                                std::max(1, size.height / scale));
  }
  gtk_widget_set_can_focus(mArea, TRUE);
  gtk_widget_add_events(mArea, GDK_BUTTON_PRESS_MASK | GDK_BUTTON_RELEASE_MASK |
                                   GDK_POINTER_MOTION_MASK | GDK_LEAVE_NOTIFY_MASK |
                                   GDK_SCROLL_MASK | GDK_SMOOTH_SCROLL_MASK |
                                   GDK_KEY_PRESS_MASK | GDK_KEY_RELEASE_MASK |
                                   GDK_FOCUS_CHANGE_MASK);
  gtk_container_add(GTK_CONTAINER(mWindow), mArea);
  if (mInputMethod == nullptr) {
    mInputMethod = gtk_im_multicontext_new();
    // Text fields draw no composition text; the input method shows it in its own window and
    // hands over only what was committed.
    gtk_im_context_set_use_preedit(mInputMethod, FALSE);
  }
  ConnectSignals();
  gtk_widget_show(mArea);
  gtk_widget_realize(mArea);
  if (request.dialog) LimitFrameFunctions(window, request.minimizeBox, request.maximizeBox);
  gtk_im_context_set_client_window(mInputMethod, gtk_widget_get_window(mArea));
  gtk_widget_grab_focus(mArea);
  LiveBackends().push_back(this);
  StartPowerWatch();
  return true;
}

void LGtkWindowBackend::ConnectSignals() {
  g_signal_connect(mArea, "draw", G_CALLBACK(OnDrawSignal), this);
  g_signal_connect(mArea, "size-allocate", G_CALLBACK(OnSizeAllocate), this);
  g_signal_connect(mArea, "button-press-event", G_CALLBACK(OnButtonPress), this);
  g_signal_connect(mArea, "button-release-event", G_CALLBACK(OnButtonRelease), this);
  g_signal_connect(mArea, "motion-notify-event", G_CALLBACK(OnMotionNotify), this);
  g_signal_connect(mArea, "leave-notify-event", G_CALLBACK(OnLeaveNotify), this);
  g_signal_connect(mArea, "scroll-event", G_CALLBACK(OnScroll), this);
  g_signal_connect(mArea, "grab-broken-event", G_CALLBACK(OnGrabBroken), this);
  g_signal_connect(mArea, "drag-motion", G_CALLBACK(OnDragMotion), this);
  g_signal_connect(mArea, "drag-leave", G_CALLBACK(OnDragLeaveSignal), this);
  g_signal_connect(mArea, "drag-drop", G_CALLBACK(OnDragDrop), this);
  g_signal_connect(mArea, "drag-data-received", G_CALLBACK(OnDragDataReceived), this);
  // Keys go to the window first, whatever has the focus inside it.
  g_signal_connect(mWindow, "key-press-event", G_CALLBACK(OnKeyEvent), this);
  g_signal_connect(mWindow, "key-release-event", G_CALLBACK(OnKeyEvent), this);
  g_signal_connect(mWindow, "focus-in-event", G_CALLBACK(OnFocusIn), this);
  g_signal_connect(mWindow, "focus-out-event", G_CALLBACK(OnFocusOut), this);
  g_signal_connect(mWindow, "configure-event", G_CALLBACK(OnConfigure), this);
  g_signal_connect(mWindow, "window-state-event", G_CALLBACK(OnWindowState), this);
  g_signal_connect(mWindow, "delete-event", G_CALLBACK(OnDelete), this);
  g_signal_connect(mWindow, "map-event", G_CALLBACK(OnMapEvent), this);
  g_signal_connect(mWindow, "notify::scale-factor", G_CALLBACK(OnScaleFactor), this);
  g_signal_connect(mInputMethod, "commit", G_CALLBACK(OnCommit), this);
  mScreen = gtk_widget_get_screen(mWindow);
  mResolutionHandler =
      g_signal_connect(mScreen, "notify::resolution", G_CALLBACK(OnResolution), this);
  mMonitorsHandler =
      g_signal_connect(mScreen, "monitors-changed", G_CALLBACK(OnMonitorsChanged), this);
}

void LGtkWindowBackend::Destroy() {
  if (mWindow == nullptr) return;
  StopTimer();
  if (mLeaveSource != 0) g_source_remove(mLeaveSource);
  mLeaveSource = 0;
  ForgetDrag();
  if (mScreen != nullptr) {
    g_signal_handler_disconnect(mScreen, mResolutionHandler);
    g_signal_handler_disconnect(mScreen, mMonitorsHandler);
    mScreen = nullptr;
  }
  gtk_im_context_set_client_window(mInputMethod, nullptr);
  g_signal_handlers_disconnect_by_data(mInputMethod, this);
  // Nothing of the destruction reaches the window object, which may be going itself.
  g_signal_handlers_disconnect_by_data(mArea, this);
  g_signal_handlers_disconnect_by_data(mWindow, this);
  GtkWidget *window = mWindow;
  mWindow = nullptr;
  mArea = nullptr;
  mMonitor = nullptr;
  mFocusOnMap = false;
  mFocusFromPointer = false;
  mFocusOutUnseen = false;
  mStaticGravity = false;
  mSelfPainted = false;
  mQueuedDamage.clear();
  mQueuedWhole = false;
  std::vector<LGtkWindowBackend *> &live = LiveBackends();
  live.erase(std::remove(live.begin(), live.end(), this), live.end());
  // GTK keeps the widgets of a signal being emitted alive until the emission ends, so a window
  // may be destroyed from its own handlers.
  gtk_widget_destroy(window);
}

void LGtkWindowBackend::Invalidate(const RectT<int32_t> *area) {
  if (mArea == nullptr) return;
  if (area == nullptr) {
    mQueuedWhole = true;
    gtk_widget_queue_draw(mArea);
    return;
  }
  if (area->width <= 0 || area->height <= 0) return;
  const int scale = Scale();
  const int left = static_cast<int>(std::floor(static_cast<double>(area->x) / scale));
  const int top = static_cast<int>(std::floor(static_cast<double>(area->y) / scale));
  const int right =
      static_cast<int>(std::ceil((static_cast<double>(area->x) + area->width) / scale));
  const int bottom =
      static_cast<int>(std::ceil((static_cast<double>(area->y) + area->height) / scale));
  if (mSelfPainted) {
    mQueuedDamage.push_back(CoverInDevice(left, top, right - left, bottom - top, scale));
  }
  gtk_widget_queue_draw_area(mArea, left, top, right - left, bottom - top);
}

void LGtkWindowBackend::ProcessUpdates() {
  if (mArea == nullptr) return;
  if (GdkWindow *window = gtk_widget_get_window(mArea)) {
    G_GNUC_BEGIN_IGNORE_DEPRECATIONS
    gdk_window_process_updates(window, TRUE);
    G_GNUC_END_IGNORE_DEPRECATIONS
  }
}

SizeT<int32_t> LGtkWindowBackend::GetClientSize() {
  if (mArea == nullptr) return {0, 0};
  if (!mAllocated || mSizePending) return mRequestedSize;
  const int scale = Scale();
  return {gtk_widget_get_allocated_width(mArea) * scale,
          gtk_widget_get_allocated_height(mArea) * scale};
}

PointT<int32_t> LGtkWindowBackend::GetClientOrigin() {
  if (mArea == nullptr) return {0, 0};
  GdkWindow *window = gtk_widget_get_window(mArea);
  if (window == nullptr || !gtk_widget_get_mapped(mArea)) return mRequestedPosition;
  const int scale = Scale();
#ifdef GDK_WINDOWING_X11
  // GDK gives the origin in its own units, rounded down: at a scale of 2, inside a frame whose
  // border is one device pixel wide, the area would be a pixel off. The display tells it in
  // device pixels.
  GdkWindow *toplevel = gtk_widget_get_window(mWindow);
  if (toplevel != nullptr && GDK_IS_X11_WINDOW(toplevel)) {
    gint areaX = 0;
    gint areaY = 0;
    gtk_widget_translate_coordinates(mArea, mWindow, 0, 0, &areaX, &areaY);
    int x = 0;
    int y = 0;
    Window child = 0;
    XTranslateCoordinates(GDK_WINDOW_XDISPLAY(toplevel), GDK_WINDOW_XID(toplevel),
                          gdk_x11_get_default_root_xwindow(), 0, 0, &x, &y, &child);
    return {x + areaX * scale, y + areaY * scale};
  }
#endif
  gint x = 0;
  gint y = 0;
  gdk_window_get_origin(window, &x, &y);
  return {x * scale, y * scale};
}

RectT<int32_t> LGtkWindowBackend::GetFrameRect() {
  if (mWindow == nullptr) return {};
  GdkWindow *window = gtk_widget_get_window(mWindow);
  if (window == nullptr || !gtk_widget_get_mapped(mWindow)) {
    const SizeT<int32_t> size = GetClientSize();
    return {mRequestedPosition.x, mRequestedPosition.y, size.width, size.height};
  }
  GdkRectangle frame;
  gdk_window_get_frame_extents(window, &frame);
  const int scale = Scale();
  return {frame.x * scale, frame.y * scale, frame.width * scale, frame.height * scale};
}

void *LGtkWindowBackend::GetActiveNativeWindow() {
  if (!StartGtk()) return nullptr;
  void *active = nullptr;
  GList *windows = gtk_window_list_toplevels();
  for (GList *item = windows; item != nullptr; item = item->next) {
    if (gtk_window_is_active(GTK_WINDOW(item->data))) {
      active = item->data;
      break;
    }
  }
  g_list_free(windows);
  return active;
}

RectT<int32_t> LGtkWindowBackend::GetMonitorRect() {
  if (!StartGtk()) return {};
  GdkDisplay *display = gdk_display_get_default();
  GtkWidget *reference = static_cast<GtkWidget *>(GetActiveNativeWindow());
  if (reference == nullptr) reference = mWindow;
  GdkWindow *window = reference != nullptr ? gtk_widget_get_window(reference) : nullptr;
  GdkMonitor *monitor = window != nullptr ? gdk_display_get_monitor_at_window(display, window)
                                          : PrimaryMonitor(display);
  return MonitorRect(monitor);
}

void LGtkWindowBackend::SetClientRect(const RectT<int32_t> &screenRect) {
  if (mWindow == nullptr) return;
  const PointT<int32_t> origin = GetClientOrigin();
  const RectT<int32_t> frame = GetFrameRect();
  const int scale = Scale();
  if (!gtk_widget_get_mapped(mWindow)) mRequestedPosition = {screenRect.x, screenRect.y};
  // At the default gravity a move places the frame's corner; at the static one the drawing
  // area itself.
  const int32_t frameLeft = mStaticGravity ? 0 : origin.x - frame.x;
  const int32_t frameTop = mStaticGravity ? 0 : origin.y - frame.y;
  gtk_window_move(GTK_WINDOW(mWindow), (screenRect.x - frameLeft) / scale,
                  (screenRect.y - frameTop) / scale);
  RequestClientSize({screenRect.width, screenRect.height});
}

void LGtkWindowBackend::RequestClientSize(const SizeT<int32_t> &size) {
  if (mWindow == nullptr) return;
  const int scale = Scale();
  if (!mAllocated || !gtk_widget_get_mapped(mWindow)) {
    mRequestedSize = size;
    mSizePending = true;
    // A window not shown yet is shown at its default size where that is the larger, even one
    // that may not be resized: the size it was made with would stand.
    gtk_window_set_default_size(GTK_WINDOW(mWindow), std::max(1, (size.width + scale - 1) / scale),
                                std::max(1, (size.height + scale - 1) / scale));
  }
  if (!gtk_window_get_resizable(GTK_WINDOW(mWindow))) {
    gtk_widget_set_size_request(mArea, std::max(1, (size.width + scale - 1) / scale),
                                std::max(1, (size.height + scale - 1) / scale));
  }
  gtk_window_resize(GTK_WINDOW(mWindow), std::max(1, (size.width + scale - 1) / scale),
                    std::max(1, (size.height + scale - 1) / scale));
}

bool LGtkWindowBackend::Show(int32_t showCommand) {
  if (mWindow == nullptr) return false;
  GtkWindow *window = GTK_WINDOW(mWindow);
  const bool wasVisible = gtk_widget_get_visible(mWindow);
  // GTK asks for the focus of a window it shows before the window is on the screen, which only a
  // window manager honours: the window takes it once mapped.
  const bool mapped = gtk_widget_get_mapped(mWindow);
  switch (showCommand) {
    case SW_HIDE:
      mFocusOnMap = false;
      gtk_widget_hide(mWindow);
      break;
    case SW_SHOWMINIMIZED:
    case SW_MINIMIZE:
    case SW_SHOWMINNOACTIVE:
      mFocusOnMap = false;
      gtk_widget_show(mWindow);
      gtk_window_iconify(window);
      break;
    case SW_SHOWMAXIMIZED:
      if (!mapped) mFocusOnMap = true;
      gtk_window_maximize(window);
      gtk_window_present(window);
      break;
    case SW_SHOWNOACTIVATE:
    case SW_SHOWNA:
      mFocusOnMap = false;
      gtk_window_set_focus_on_map(window, FALSE);
      gtk_widget_show(mWindow);
      gtk_window_set_focus_on_map(window, TRUE);
      break;
    case SW_SHOWNORMAL:
    case SW_RESTORE:
      if (!mapped) mFocusOnMap = true;
      gtk_window_deiconify(window);
      gtk_window_unmaximize(window);
      gtk_window_present(window);
      break;
    default:
      if (!mapped) mFocusOnMap = true;
      gtk_window_present(window);
      break;
  }
  return wasVisible;
}

SWindowState LGtkWindowBackend::GetState() {
  SWindowState state;
  if (mWindow == nullptr) return state;
  state.visible = gtk_widget_get_visible(mWindow);
  if (GdkWindow *window = gtk_widget_get_window(mWindow)) {
    const GdkWindowState flags = gdk_window_get_state(window);
    state.iconified = (flags & GDK_WINDOW_STATE_ICONIFIED) != 0;
    state.maximized = (flags & GDK_WINDOW_STATE_MAXIMIZED) != 0;
  }
  return state;
}

PointT<int32_t> LGtkWindowBackend::GetPointer(uint32_t &buttons) {
  buttons = 0;
  if (mArea == nullptr) return {0, 0};
  GdkWindow *window = gtk_widget_get_window(mArea);
  GdkSeat *seat = gdk_display_get_default_seat(gtk_widget_get_display(mArea));
  GdkDevice *pointer = seat != nullptr ? gdk_seat_get_pointer(seat) : nullptr;
  if (window == nullptr || pointer == nullptr) return {0, 0};
  gdouble x = 0;
  gdouble y = 0;
  GdkModifierType mask = static_cast<GdkModifierType>(0);
  gdk_window_get_device_position_double(window, pointer, &x, &y, &mask);
  buttons = ButtonsOfState(mask);
  return DevicePoint(x, y);
}

uint32_t LGtkWindowBackend::GetDoubleClickTime() {
  gint time = 400;
  if (StartGtk()) g_object_get(gtk_settings_get_default(), "gtk-double-click-time", &time, nullptr);
  return static_cast<uint32_t>(std::max(time, 0));
}

int32_t LGtkWindowBackend::GetDoubleClickDistance() {
  gint distance = 5;
  if (StartGtk()) {
    g_object_get(gtk_settings_get_default(), "gtk-double-click-distance", &distance, nullptr);
  }
  return distance * Scale();
}

void LGtkWindowBackend::GetDpi(uint32_t &dpiX, uint32_t &dpiY) {
  double resolution = 96.0;
  int scale = 1;
  if (StartGtk()) {
    const double reported = gdk_screen_get_resolution(gdk_screen_get_default());
    if (reported > 0) resolution = reported;
    if (mWindow != nullptr) {
      scale = Scale();
    } else if (GdkMonitor *monitor = PrimaryMonitor(gdk_display_get_default())) {
      scale = gdk_monitor_get_scale_factor(monitor);
    }
  }
  dpiX = dpiY = static_cast<uint32_t>(std::lround(resolution * scale));
}

void LGtkWindowBackend::EnableFileDrop() {
  if (mArea == nullptr) return;
  static const GtkTargetEntry kTargets[] = {{const_cast<gchar *>("text/uri-list"), 0, 0}};
  // No default behaviour: the answers to motion and drop come from the window.
  gtk_drag_dest_set(mArea, static_cast<GtkDestDefaults>(0), kTargets, 1, GDK_ACTION_COPY);
}

void LGtkWindowBackend::StartTimer(uint32_t milliseconds) {
  StopTimer();
  if (mWindow != nullptr) mTimer = g_timeout_add(milliseconds, &OnTimerTick, this);
}

void LGtkWindowBackend::StopTimer() {
  if (mTimer != 0) g_source_remove(mTimer);
  mTimer = 0;
}

void LGtkWindowBackend::PostDeferred(std::function<void()> function) {
  auto *heap = new std::function<void()>(std::move(function));
  g_idle_add_full(
      G_PRIORITY_HIGH_IDLE,
      [](gpointer data) -> gboolean {
        (*static_cast<std::function<void()> *>(data))();
        return G_SOURCE_REMOVE;
      },
      heap, [](gpointer data) { delete static_cast<std::function<void()> *>(data); });
}

#ifdef GDK_WINDOWING_X11
namespace {

// A close request of the window manager for one of the windows listed.
struct SCloseRequestMatch {
  Atom protocols = None;
  Atom deleteWindow = None;
  const std::vector<Window> *windows = nullptr;
};

Bool IsCloseRequestFor(Display *, XEvent *event, XPointer data) {
  const auto &match = *reinterpret_cast<const SCloseRequestMatch *>(data);
  if (event->type != ClientMessage || event->xclient.message_type != match.protocols ||
      event->xclient.format != 32 ||
      static_cast<Atom>(event->xclient.data.l[0]) != match.deleteWindow) {
    return False;
  }
  const std::vector<Window> &windows = *match.windows;
  return std::find(windows.begin(), windows.end(), event->xclient.window) != windows.end()
             ? True
             : False;
}

}  // namespace
#endif

void LGtkWindowBackend::DeliverWaitingCloseRequests() {
#ifdef GDK_WINDOWING_X11
  if (mWindow == nullptr) return;
  GdkDisplay *display = gtk_widget_get_display(mWindow);
  if (!GDK_IS_X11_DISPLAY(display)) return;
  std::vector<Window> windows;
  for (const LGtkWindowBackend *backend : LiveBackends()) {
    if (const Window xid = backend->TopLevelXid(); xid != 0) windows.push_back(xid);
  }
  SCloseRequestMatch match;
  match.protocols = gdk_x11_get_xatom_by_name_for_display(display, "WM_PROTOCOLS");
  match.deleteWindow = gdk_x11_get_xatom_by_name_for_display(display, "WM_DELETE_WINDOW");
  match.windows = &windows;
  // Only these messages leave the queue, read before the toolkit reads the rest: everything
  // else, input made meanwhile included, reaches the toolkit as it would have.
  std::vector<Window> requested;
  XEvent event;
  while (XCheckIfEvent(GDK_DISPLAY_XDISPLAY(display), &event, IsCloseRequestFor,
                       reinterpret_cast<XPointer>(&match)) != False) {
    if (std::find(requested.begin(), requested.end(), event.xclient.window) == requested.end()) {
      requested.push_back(event.xclient.window);
    }
  }
  for (const Window window : requested) {
    // A window that closes may take others with it: each is looked for afresh.
    for (LGtkWindowBackend *backend : LiveBackends()) {
      if (backend->TopLevelXid() != window) continue;
      if (backend->mSink != nullptr) backend->mSink->OnCloseRequest();
      break;
    }
  }
#endif
}

std::optional<SX11Drawable> LGtkWindowBackend::GetX11Drawable(bool forOpenGL) {
#ifdef GDK_WINDOWING_X11
  if (mArea == nullptr || !GDK_IS_X11_DISPLAY(gtk_widget_get_display(mArea))) return std::nullopt;
  gtk_widget_realize(mArea);
  GdkWindow *window = gtk_widget_get_window(mArea);
  if (window == nullptr || !gdk_window_ensure_native(window)) return std::nullopt;
  if (forOpenGL) {
    mSelfPainted = true;
    gtk_widget_set_app_paintable(mArea, TRUE);
    G_GNUC_BEGIN_IGNORE_DEPRECATIONS
    gtk_widget_set_double_buffered(mArea, FALSE);
    G_GNUC_END_IGNORE_DEPRECATIONS
  }
  SX11Drawable drawable;
  drawable.display = gdk_x11_display_get_xdisplay(gdk_window_get_display(window));
  drawable.window = gdk_x11_window_get_xid(window);
  return drawable;
#else
  (void)forOpenGL;
  return std::nullopt;
#endif
}

// ---- Signals ----

gboolean LGtkWindowBackend::OnDrawSignal(GtkWidget *, cairo_t *cr, gpointer data) {
  auto *self = static_cast<LGtkWindowBackend *>(data);
  const int scale = self->Scale();
  std::vector<RectT<int32_t>> damage;
  cairo_rectangle_list_t *clip = cairo_copy_clip_rectangle_list(cr);
  if (clip->status == CAIRO_STATUS_SUCCESS) {
    for (int i = 0; i < clip->num_rectangles; ++i) {
      const cairo_rectangle_t &r = clip->rectangles[i];
      damage.push_back(CoverInDevice(r.x, r.y, r.width, r.height, scale));
    }
  } else {
    double x1 = 0;
    double y1 = 0;
    double x2 = 0;
    double y2 = 0;
    cairo_clip_extents(cr, &x1, &y1, &x2, &y2);
    damage.push_back(CoverInDevice(x1, y1, x2 - x1, y2 - y1, scale));
  }
  cairo_rectangle_list_destroy(clip);
  if (self->mSelfPainted && !self->mQueuedWhole && !self->mQueuedDamage.empty()) {
    damage = std::move(self->mQueuedDamage);
  }
  self->mQueuedDamage.clear();
  self->mQueuedWhole = false;
  if (damage.empty()) return TRUE;
  int32_t left = damage[0].x;
  int32_t top = damage[0].y;
  int32_t right = damage[0].x + damage[0].width;
  int32_t bottom = damage[0].y + damage[0].height;
  for (const RectT<int32_t> &r : damage) {
    left = std::min(left, r.x);
    top = std::min(top, r.y);
    right = std::max(right, r.x + r.width);
    bottom = std::max(bottom, r.y + r.height);
  }

  // The renderer copies in device pixels from the area's corner, with an identity matrix. GTK's
  // target is scaled to toolkit units and offset to the window; for the length of the paint it
  // counts in device pixels instead, the area's offset moved into the device offset.
  cairo_surface_t *target = cairo_get_target(cr);
  double scaleX = 1;
  double scaleY = 1;
  double offsetX = 0;
  double offsetY = 0;
  cairo_surface_get_device_scale(target, &scaleX, &scaleY);
  cairo_surface_get_device_offset(target, &offsetX, &offsetY);
  cairo_matrix_t matrix;
  cairo_get_matrix(cr, &matrix);
  cairo_surface_set_device_scale(target, 1, 1);
  cairo_surface_set_device_offset(target, offsetX + matrix.x0 * scaleX,
                                  offsetY + matrix.y0 * scaleY);
  cairo_t *device = cairo_create(target);
  for (const RectT<int32_t> &r : damage) cairo_rectangle(device, r.x, r.y, r.width, r.height);
  cairo_clip(device);
  self->mSink->OnDraw(damage, {left, top, right - left, bottom - top}, device);
  cairo_destroy(device);
  cairo_surface_set_device_offset(target, offsetX, offsetY);
  cairo_surface_set_device_scale(target, scaleX, scaleY);
  return TRUE;
}

void LGtkWindowBackend::OnSizeAllocate(GtkWidget *, GdkRectangle *allocation, gpointer data) {
  auto *self = static_cast<LGtkWindowBackend *>(data);
  self->mAllocated = true;
  if (self->mWindow != nullptr && gtk_widget_get_mapped(self->mWindow)) self->mSizePending = false;
  const int scale = self->Scale();
  self->mSink->OnSize({allocation->width * scale, allocation->height * scale});
}

gboolean LGtkWindowBackend::OnButtonPress(GtkWidget *, GdkEventButton *event, gpointer data) {
  // GTK adds its own double- and triple-click events after the presses; the window counts
  // clicks itself.
  if (event->type != GDK_BUTTON_PRESS) return TRUE;
  const uint32_t button = ButtonOf(event->button);
  if (button == 0) return FALSE;
  auto *self = static_cast<LGtkWindowBackend *>(data);
  self->mSink->OnButtonPress(button, self->DevicePoint(event->x, event->y),
                             MouseModifierFlagsFromGdkState(event->state), event->time);
  return TRUE;
}

gboolean LGtkWindowBackend::OnButtonRelease(GtkWidget *, GdkEventButton *event, gpointer data) {
  const uint32_t button = ButtonOf(event->button);
  if (button == 0) return FALSE;
  auto *self = static_cast<LGtkWindowBackend *>(data);
  self->mSink->OnButtonRelease(button, self->DevicePoint(event->x, event->y),
                               MouseModifierFlagsFromGdkState(event->state));
  return TRUE;
}

gboolean LGtkWindowBackend::OnMotionNotify(GtkWidget *, GdkEventMotion *event, gpointer data) {
  auto *self = static_cast<LGtkWindowBackend *>(data);
  self->mSink->OnMotion(self->DevicePoint(event->x, event->y),
                        MouseModifierFlagsFromGdkState(event->state));
  return TRUE;
}

gboolean LGtkWindowBackend::OnLeaveNotify(GtkWidget *, GdkEventCrossing *event, gpointer data) {
  // Moving into a child window of the area is not leaving it.
  if (event->detail == GDK_NOTIFY_INFERIOR) return FALSE;
  auto *self = static_cast<LGtkWindowBackend *>(data);
  self->mSink->OnLeave(self->DevicePoint(event->x, event->y));
  return FALSE;
}

gboolean LGtkWindowBackend::OnScroll(GtkWidget *, GdkEventScroll *event, gpointer data) {
  auto *self = static_cast<LGtkWindowBackend *>(data);
  const PointT<int32_t> point = self->DevicePoint(event->x, event->y);
  const uint32_t modifiers = MouseModifierFlagsFromGdkState(event->state);
  // Wheel units as the framework counts them: 120 a notch, positive away from the user (GTK's
  // vertical deltas grow towards the user) and to the right.
  switch (event->direction) {
    case GDK_SCROLL_UP: self->mSink->OnScroll(false, 120, point, modifiers); break;
    case GDK_SCROLL_DOWN: self->mSink->OnScroll(false, -120, point, modifiers); break;
    case GDK_SCROLL_LEFT: self->mSink->OnScroll(true, -120, point, modifiers); break;
    case GDK_SCROLL_RIGHT: self->mSink->OnScroll(true, 120, point, modifiers); break;
    case GDK_SCROLL_SMOOTH: {
      gdouble dx = 0;
      gdouble dy = 0;
      gdk_event_get_scroll_deltas(reinterpret_cast<GdkEvent *>(event), &dx, &dy);
      const auto vertical = static_cast<int32_t>(std::lround(-dy * 120));
      const auto horizontal = static_cast<int32_t>(std::lround(dx * 120));
      if (vertical != 0) self->mSink->OnScroll(false, vertical, point, modifiers);
      if (horizontal != 0 && self->mWindow != nullptr) {
        self->mSink->OnScroll(true, horizontal, point, modifiers);
      }
      break;
    }
  }
  return TRUE;
}

gboolean LGtkWindowBackend::OnGrabBroken(GtkWidget *, GdkEventGrabBroken *, gpointer data) {
  static_cast<LGtkWindowBackend *>(data)->mSink->OnGrabBroken();
  return FALSE;
}

gboolean LGtkWindowBackend::OnKeyEvent(GtkWidget *, GdkEventKey *event, gpointer data) {
  auto *self = static_cast<LGtkWindowBackend *>(data);
  SGdkKeyInput key;
  key.keyval = event->keyval;
  key.hardwareKeycode = event->hardware_keycode;
  key.state = event->state;
  key.pressed = event->type == GDK_KEY_PRESS;
  key.virtualKey = VirtualKeyFromGdkKeyEvent(event->keyval, event->hardware_keycode, event->group);
  self->mSink->OnKey(key);
  // The window may have gone with the key (Escape closing a dialog).
  if (self->mWindow == nullptr) return TRUE;
  self->mKeyState = event->state;
  if (gtk_im_context_filter_keypress(self->mInputMethod, event)) return TRUE;
  if (key.pressed) {
    // Keys that the input method leaves alone still type their own character (Enter, Tab,
    // Ctrl with a letter).
    if (const uint32_t typed = TypedCodePointFromGdkKeyval(event->keyval); typed != 0) {
      std::string text;
      AppendUtf8(text, typed);
      self->mSink->OnText(text, event->state);
    }
  }
  // Every key is the program's: no mnemonics, no menu bar key, no default handlers.
  return TRUE;
}

void LGtkWindowBackend::OnCommit(GtkIMContext *, const gchar *text, gpointer data) {
  auto *self = static_cast<LGtkWindowBackend *>(data);
  if (self->mWindow == nullptr || text == nullptr) return;
  self->mSink->OnText(text, self->mKeyState);
}

gboolean LGtkWindowBackend::OnFocusIn(GtkWidget *, GdkEventFocus *, gpointer data) {
  auto *self = static_cast<LGtkWindowBackend *>(data);
  SetPendingFocus(nullptr);
  if (self->mFocusOutUnseen) {
    self->mFocusOutUnseen = false;
    return FALSE;
  }
  gtk_im_context_focus_in(self->mInputMethod);
  self->mSink->OnFocusChange(true);
  return FALSE;
}

gboolean LGtkWindowBackend::OnFocusOut(GtkWidget *, GdkEventFocus *, gpointer data) {
  auto *self = static_cast<LGtkWindowBackend *>(data);
  SetPendingFocus(nullptr);
  if (self->mFocusFromPointer) {
    self->mFocusFromPointer = false;
    // The display has given the window the keys for itself by now: this is the pointer's focus
    // going, and the window's own comes next.
    const SKeyHolder holder = FindKeyHolder(self->mWindow);
    if (holder.whose == EKeyWhose::kWindow && !holder.byPointer) {
      self->mFocusOutUnseen = true;
      return FALSE;
    }
  }
  gtk_im_context_focus_out(self->mInputMethod);
  self->mKeyState = 0;
  self->mSink->OnFocusChange(false);
  return FALSE;
}

gboolean LGtkWindowBackend::OnConfigure(GtkWidget *widget, GdkEventConfigure *, gpointer data) {
  auto *self = static_cast<LGtkWindowBackend *>(data);
  GdkMonitor *monitor = nullptr;
  if (GdkWindow *window = gtk_widget_get_window(widget)) {
    monitor = gdk_display_get_monitor_at_window(gtk_widget_get_display(widget), window);
  }
  const bool monitorChanged = self->mMonitor != nullptr && monitor != self->mMonitor;
  self->mMonitor = monitor;
  self->mSink->OnMove();
  if (monitorChanged && self->mWindow != nullptr) self->mSink->OnMonitorChange();
  return FALSE;
}

gboolean LGtkWindowBackend::OnWindowState(GtkWidget *, GdkEventWindowState *event, gpointer data) {
  auto *self = static_cast<LGtkWindowBackend *>(data);
  // Coming back from the task bar is a new size as far as the window's content is concerned.
  if ((event->changed_mask & GDK_WINDOW_STATE_ICONIFIED) != 0 &&
      (event->new_window_state & GDK_WINDOW_STATE_ICONIFIED) == 0 && self->mAllocated) {
    self->mSink->OnSize(self->GetClientSize());
  }
  return FALSE;
}

gboolean LGtkWindowBackend::OnMapEvent(GtkWidget *widget, GdkEvent *, gpointer data) {
  auto *self = static_cast<LGtkWindowBackend *>(data);
  if (self->mFocusOnMap) {
    self->mFocusOnMap = false;
    FocusOnceMapped(widget);
  }
  return FALSE;
}

gboolean LGtkWindowBackend::OnDelete(GtkWidget *, GdkEvent *, gpointer data) {
  static_cast<LGtkWindowBackend *>(data)->mSink->OnCloseRequest();
  // The window decides itself whether it goes.
  return TRUE;
}

void LGtkWindowBackend::OnScaleFactor(GObject *, GParamSpec *, gpointer data) {
  auto *self = static_cast<LGtkWindowBackend *>(data);
  self->mSink->OnDpiChange();
  if (self->mWindow != nullptr && self->mAllocated) self->mSink->OnSize(self->GetClientSize());
}

void LGtkWindowBackend::OnResolution(GObject *, GParamSpec *, gpointer data) {
  static_cast<LGtkWindowBackend *>(data)->mSink->OnDpiChange();
}

void LGtkWindowBackend::OnMonitorsChanged(GdkScreen *, gpointer data) {
  static_cast<LGtkWindowBackend *>(data)->mSink->OnMonitorChange();
}

gboolean LGtkWindowBackend::OnTimerTick(gpointer data) {
  static_cast<LGtkWindowBackend *>(data)->mSink->OnTimer();
  return G_SOURCE_CONTINUE;
}

// ---- File drags ----

void LGtkWindowBackend::ForgetDrag() {
  if (mDragContext != nullptr) g_object_unref(mDragContext);
  mDragContext = nullptr;
  mDragHasData = false;
  mDropPending = false;
}

void LGtkWindowBackend::RunPendingLeave() {
  if (mLeaveSource == 0) return;
  g_source_remove(mLeaveSource);
  mLeaveSource = 0;
  ForgetDrag();
  mSink->OnDragLeave();
}

gboolean LGtkWindowBackend::OnLeaveIdle(gpointer data) {
  auto *self = static_cast<LGtkWindowBackend *>(data);
  self->mLeaveSource = 0;
  self->ForgetDrag();
  self->mSink->OnDragLeave();
  return G_SOURCE_REMOVE;
}

void LGtkWindowBackend::AnswerDragMotion(GdkDragContext *context, guint time) {
  const bool accepted = mDragHasData && mSink->OnDragOver(mDragPoint);
  gdk_drag_status(context, accepted ? GDK_ACTION_COPY : static_cast<GdkDragAction>(0), time);
}

gboolean LGtkWindowBackend::OnDragMotion(GtkWidget *widget, GdkDragContext *context, gint x,
                                         gint y, guint time, gpointer data) {
  auto *self = static_cast<LGtkWindowBackend *>(data);
  // A drag that left and came back is a new drag, as is any other context.
  self->RunPendingLeave();
  self->mDragPoint = self->DevicePoint(x, y);
  if (context != self->mDragContext) {
    self->ForgetDrag();
    self->mDragContext = static_cast<GdkDragContext *>(g_object_ref(context));
    gtk_drag_get_data(widget, context, gdk_atom_intern_static_string("text/uri-list"), time);
  }
  self->AnswerDragMotion(context, time);
  return TRUE;
}

void LGtkWindowBackend::OnDragLeaveSignal(GtkWidget *, GdkDragContext *, guint, gpointer data) {
  auto *self = static_cast<LGtkWindowBackend *>(data);
  // A drop follows this leave at once when the user let go over the window; only a leave that
  // no drop cancels is passed on.
  if (self->mLeaveSource == 0) self->mLeaveSource = g_idle_add(&OnLeaveIdle, self);
}

gboolean LGtkWindowBackend::OnDragDrop(GtkWidget *widget, GdkDragContext *context, gint x, gint y,
                                       guint time, gpointer data) {
  auto *self = static_cast<LGtkWindowBackend *>(data);
  if (self->mLeaveSource != 0) g_source_remove(self->mLeaveSource);
  self->mLeaveSource = 0;
  self->mDragPoint = self->DevicePoint(x, y);
  if (context == self->mDragContext && self->mDragHasData) {
    const bool taken = self->mSink->OnDrop(self->mDragPoint);
    self->ForgetDrag();
    gtk_drag_finish(context, taken, FALSE, time);
    return TRUE;
  }
  // The data has not come yet: the drop finishes when it does.
  if (context != self->mDragContext) {
    self->ForgetDrag();
    self->mDragContext = static_cast<GdkDragContext *>(g_object_ref(context));
    gtk_drag_get_data(widget, context, gdk_atom_intern_static_string("text/uri-list"), time);
  }
  self->mDropPending = true;
  return TRUE;
}

void LGtkWindowBackend::OnDragDataReceived(GtkWidget *, GdkDragContext *context, gint, gint,
                                           GtkSelectionData *selection, guint, guint time,
                                           gpointer data) {
  auto *self = static_cast<LGtkWindowBackend *>(data);
  if (context != self->mDragContext) return;
  std::vector<std::string> paths;
  const guchar *bytes = gtk_selection_data_get_data(selection);
  const gint length = gtk_selection_data_get_length(selection);
  if (bytes != nullptr && length > 0) {
    paths = PathsFromUriList(
        std::string_view(reinterpret_cast<const char *>(bytes), static_cast<size_t>(length)));
  }
  self->mDragHasData = true;
  self->mSink->OnDragEnter(paths);
  if (self->mWindow == nullptr) return;
  if (self->mDropPending) {
    const bool taken = self->mSink->OnDrop(self->mDragPoint);
    self->ForgetDrag();
    gtk_drag_finish(context, taken, FALSE, time);
    return;
  }
  self->AnswerDragMotion(context, time);
}

// ---- Waking from sleep ----

void OnPrepareForSleep(GDBusConnection *, const gchar *, const gchar *, const gchar *,
                       const gchar *, GVariant *parameters, gpointer) {
  gboolean goingToSleep = TRUE;
  if (!g_variant_is_of_type(parameters, G_VARIANT_TYPE("(b)"))) return;
  g_variant_get(parameters, "(b)", &goingToSleep);
  if (goingToSleep) return;
  // A copy: a handler may close windows.
  const std::vector<LGtkWindowBackend *> backends = LiveBackends();
  for (LGtkWindowBackend *backend : backends) {
    const std::vector<LGtkWindowBackend *> &live = LiveBackends();
    if (std::find(live.begin(), live.end(), backend) != live.end()) backend->NotifyPowerResume();
  }
}

void OnSystemBus(GObject *, GAsyncResult *result, gpointer) {
  GError *error = nullptr;
  GDBusConnection *bus = g_bus_get_finish(result, &error);
  if (bus == nullptr) {
    // No system bus (a container, a test server): the program simply never hears of sleep.
    g_clear_error(&error);
    return;
  }
  // The connection and the subscription stay for the process's life.
  g_dbus_connection_signal_subscribe(bus, "org.freedesktop.login1",
                                     "org.freedesktop.login1.Manager", "PrepareForSleep",
                                     "/org/freedesktop/login1", nullptr,
                                     G_DBUS_SIGNAL_FLAGS_NONE, &OnPrepareForSleep, nullptr,
                                     nullptr);
}

void StartPowerWatch() {
  static bool started = false;
  if (started) return;
  started = true;
  g_bus_get(G_BUS_TYPE_SYSTEM, nullptr, &OnSystemBus, nullptr);
}

void ExpectFocusFromPointer(GtkWidget *window) {
  for (LGtkWindowBackend *backend : LiveBackends()) {
    if (backend->GetNativeHandle() == window) backend->ExpectFocusFromPointer();
  }
}

}  // namespace

std::unique_ptr<IWindowBackend> CreateGtkWindowBackend() {
  return std::make_unique<LGtkWindowBackend>();
}

RectT<int32_t> GetVirtualScreenRect() {
  if (!StartGtk()) return {};
  GdkDisplay *display = gdk_display_get_default();
  const int count = gdk_display_get_n_monitors(display);
  if (count <= 0) return {};
  RectT<int32_t> first = MonitorRect(gdk_display_get_monitor(display, 0));
  int32_t left = first.x;
  int32_t top = first.y;
  int32_t right = first.x + first.width;
  int32_t bottom = first.y + first.height;
  for (int i = 1; i < count; ++i) {
    const RectT<int32_t> r = MonitorRect(gdk_display_get_monitor(display, i));
    left = std::min(left, r.x);
    top = std::min(top, r.y);
    right = std::max(right, r.x + r.width);
    bottom = std::max(bottom, r.y + r.height);
  }
  return {left, top, right - left, bottom - top};
}

// ---- Windows brought to the front at a request from outside (Desktop.h) ----

void PresentNativeWindowOnRequest(void *nativeWindow) { PresentNativeWindowAt(nativeWindow, 0); }

void PresentNativeWindowAt(void *nativeWindow, uint32_t time) {
  if (nativeWindow == nullptr || !StartGtk()) return;
  GtkWindow *window = GTK_WINDOW(nativeWindow);
  SKeyHolder holder;
  if (!WindowManagerRuns(GTK_WIDGET(window))) {
    holder = FindKeyHolder(GTK_WIDGET(window));
  } else if (time == 0) {
    holder.time = DisplayTime(GTK_WIDGET(window));
  }
  // A request decided earlier keeps the time it was decided at.
  if (time != 0) holder.time = time;
  SetPendingFocus(GTK_WIDGET(window));
  PresentWithKeyHolder(window, holder);
}

int PresentModalDialogsOnRequest() {
  if (!StartGtk()) return 0;
  // Each after the windows it belongs to; the program's own dialogs come to the front through
  // their windows.
  int presented = 0;
  for (GtkWindow *dialog : ModalWindowsThatShow()) {
    const std::vector<LGtkWindowBackend *> &live = LiveBackends();
    if (std::any_of(live.begin(), live.end(), [dialog](LGtkWindowBackend *backend) {
          return backend->GetNativeHandle() == dialog;
        })) {
      continue;
    }
    PresentNativeWindowOnRequest(dialog);
    ++presented;
  }
  return presented;
}

void PrepareToolkitDialog(void *dialog) {
  if (dialog == nullptr || !StartGtk()) return;
  GtkWindow *window = GTK_WINDOW(dialog);
  // Without a window manager GTK places a window where it was asked to stand, at the screen's
  // corner unless told otherwise.
  gtk_window_set_position(window, GTK_WIN_POS_CENTER_ON_PARENT);
  // Centred by its inside on the owner's inside, as the program's own dialogs are: its frame,
  // drawn around it, is then centred on the owner's frame too.
  gtk_window_set_gravity(window, GDK_GRAVITY_STATIC);
  gtk_window_set_type_hint(window, GDK_WINDOW_TYPE_HINT_DIALOG);
  gtk_widget_realize(GTK_WIDGET(window));
  LimitFrameFunctions(window, false, false);
  g_signal_connect(window, "map-event", G_CALLBACK(OnToolkitDialogMapped), nullptr);
}

ScopedKeyHolderObserver::ScopedKeyHolderObserver(std::function<void()> observer)
    : mPrevious(std::exchange(KeyHolderObserver(), std::move(observer))) {}

ScopedKeyHolderObserver::~ScopedKeyHolderObserver() { KeyHolderObserver() = std::move(mPrevious); }

SFocusHeir FindFocusHeir(void *dialog) {
  if (dialog == nullptr || !StartGtk()) return {};
  GtkWindow *window = GTK_WINDOW(dialog);
  const SKeyHolder holder = FindKeyHolder(GTK_WIDGET(window));
  if (!KeysGoBackFrom(holder)) return {};
  GtkWindow *owner = gtk_window_get_transient_for(window);
  if (owner != nullptr && gtk_widget_get_visible(GTK_WIDGET(owner)) &&
      gtk_widget_get_sensitive(GTK_WIDGET(owner))) {
    return {owner, holder.time};
  }
  // The innermost modal window that stays: not the dialog, nor one that goes with it.
  const std::vector<GtkWindow *> modal = ModalWindowsThatShow();
  for (auto other = modal.rbegin(); other != modal.rend(); ++other) {
    if (*other != window && !IsOwnedBy(*other, window)) return {*other, holder.time};
  }
  return {};
}

void DestroyDialogHandingBackFocus(void *dialog) {
  if (dialog == nullptr || !StartGtk()) return;
  const SFocusHeir heir = FindFocusHeir(dialog);
  gtk_widget_destroy(GTK_WIDGET(dialog));
  if (heir.window != nullptr && StillShows(heir.window)) {
    PresentNativeWindowAt(heir.window, heir.time);
  }
}

}  // namespace ZR::Platform
