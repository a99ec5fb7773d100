/*
 * Plays the parts around the program under test at the X server: a keyboard with extra keys,
 * another client's window, a pointer and focus moved from outside, and a request that fails. The
 * two classes each open their own connection, so the server sees them as separate clients, while
 * the free functions go through GDK's connection. Xlib only queues requests, so nearly every
 * function that changes something ends in XSync, and the change stands when it returns. A class
 * whose connection did not open does nothing in its other methods.
 */
#include "WindowGuiSupport.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <gdk/gdkx.h>
#include <gtk/gtk.h>

#include <thread>

namespace ZR::Testing {

unsigned long XidOfGtkWindow(void *gtkWindow) {
  // A GtkWindow has no GdkWindow until it is realized; the answer is then 0, which is no window's
  // id.
  GdkWindow *window = gtk_widget_get_window(GTK_WIDGET(gtkWindow));
  return window != nullptr ? gdk_x11_window_get_xid(window) : 0;
}

// Hands the keysyms out in their order to keycodes without any symbol. When too few are free, the
// last keysyms stay unbound and GetBoundCount() is smaller than the list.
LBoundKeysyms::LBoundKeysyms(const std::vector<unsigned long> &keysyms) {
  Display *display = XOpenDisplay(nullptr);
  mDisplay = display;
  if (display == nullptr) return;
  int low = 0;
  int high = 0;
  XDisplayKeycodes(display, &low, &high);
  // Looked at and changed with the server held, so that no other client (another test's
  // xdotool) takes the same keycode meanwhile; from the top, as xdotool takes the lowest.
  XGrabServer(display);
  int perKeycode = 0;
  // One flat array with perKeycode entries for each keycode, beginning at low: with low 8 and 7
  // entries, keycode 10 has the entries 14 to 20. A null map ends the loop below before its first
  // pass.
  KeySym *map = XGetKeyboardMapping(display, static_cast<::KeyCode>(low), high - low + 1, &perKeycode);
  size_t next = 0;
  for (int keycode = high; keycode >= low && next < keysyms.size() && map != nullptr; --keycode) {
    bool empty = true;
    for (int i = 0; i < perKeycode; ++i) {
      if (map[(keycode - low) * perKeycode + i] != NoSymbol) empty = false;
    }
    if (!empty) continue;
    KeySym keysym = keysyms[next++];
    XChangeKeyboardMapping(display, keycode, 1, &keysym, 1);
    mBound.emplace_back(keycode, keysym);
  }
  if (map != nullptr) XFree(map);
  XUngrabServer(display);
  // Waits until the server has served the new bindings and the release of the grab, so that keys
  // can be typed as soon as the constructor returns.
  XSync(display, False);
}

LBoundKeysyms::~LBoundKeysyms() {
  auto *display = static_cast<Display *>(mDisplay);
  if (display == nullptr) return;
  // The look at a binding and its removal must be one step, or another client could rebind the
  // keycode between them and lose its binding.
  XGrabServer(display);
  for (const auto &[keycode, keysym] : mBound) {
    int perKeycode = 0;
    KeySym *map = XGetKeyboardMapping(display, static_cast<::KeyCode>(keycode), 1, &perKeycode);
    // Only what still holds this binding is taken back.
    if (map != nullptr && perKeycode > 0 && map[0] == keysym) {
      KeySym none = NoSymbol;
      XChangeKeyboardMapping(display, keycode, 1, &none, 1);
    }
    if (map != nullptr) XFree(map);
  }
  XUngrabServer(display);
  // Closing sends what is still queued, so the removals need no XSync of their own.
  XCloseDisplay(display);
}

LOtherProgramWindow::LOtherProgramWindow(bool overrideRedirect) {
  Display *display = XOpenDisplay(nullptr);
  mDisplay = display;
  if (display == nullptr) return;
  const int screen = DefaultScreen(display);
  XSetWindowAttributes attributes{};
  attributes.background_pixel = WhitePixel(display, screen);
  // With True a window manager is not asked about the mapping, so it neither frames the window nor
  // decides on its focus.
  attributes.override_redirect = overrideRedirect ? True : False;
  const Window window = XCreateWindow(display, RootWindow(display, screen), 400, 300, 160, 120,
                                      0, CopyFromParent, InputOutput, CopyFromParent,
                                      CWBackPixel | CWOverrideRedirect, &attributes);
  XStoreName(display, window, "ZROtherProgram");
  XWMHints hints{};
  hints.flags = InputHint;
  hints.input = True;
  XSetWMHints(display, window, &hints);
  const Window child = XCreateSimpleWindow(display, window, 20, 20, 60, 40, 0, 0,
                                           BlackPixel(display, screen));
  // Mapped before its parent, the child becomes viewable together with it, so IsShown() on the
  // parent answers for both.
  XMapWindow(display, child);
  XMapWindow(display, window);
  XSync(display, False);
  // Set before the wait below, as IsShown() answers false while mWindow is 0.
  mWindow = window;
  mChild = child;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(kStepSeconds);
  // XSync does not suffice here: a window manager receives the map request and maps the window in
  // its own time. Running out of time is not reported; a caller learns it from IsShown().
  while (!IsShown() && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

LOtherProgramWindow::~LOtherProgramWindow() {
  auto *display = static_cast<Display *>(mDisplay);
  if (display == nullptr) return;
  // Destroys the child inside it as well.
  if (mWindow != 0) XDestroyWindow(display, mWindow);
  XCloseDisplay(display);
}

bool LOtherProgramWindow::IsShown() const {
  auto *display = static_cast<Display *>(mDisplay);
  if (display == nullptr || mWindow == 0) return false;
  XWindowAttributes attributes{};
  // IsViewable also requires every ancestor to be mapped, so a window inside a frame that is not
  // yet mapped does not count.
  return XGetWindowAttributes(display, mWindow, &attributes) != 0 &&
         attributes.map_state == IsViewable;
}

namespace {

// The display's present time, read off a change of a property of the window.
Time OtherProgramDisplayTime(Display *display, Window window) {
  const Atom clock = XInternAtom(display, "ZR_OTHER_PROGRAM_CLOCK", False);
  // Replacing the property with no data still counts as a change and brings an event with the
  // server's time.
  XChangeProperty(display, window, clock, XA_STRING, 8, PropModeReplace, nullptr, 0);
  XEvent event;
  // Blocks until the event comes, so the caller must have selected PropertyChangeMask on the
  // window first.
  XWindowEvent(display, window, PropertyChangeMask, &event);
  return event.xproperty.time;
}

}  // namespace

void LOtherProgramWindow::TakeFocus() {
  auto *display = static_cast<Display *>(mDisplay);
  if (display == nullptr || !IsShown()) return;
  // The display dates a change of the focus by the millisecond, and a request dated in the same
  // millisecond as the change still passes it. The change is dated after the present
  // millisecond, so that a request of the program dated by a time it read before this call is
  // refused however fast the two follow each other.
  XSelectInput(display, mWindow, PropertyChangeMask);
  const Time now = OtherProgramDisplayTime(display, mWindow);
  Time later = now;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(kStepSeconds);
  // The time has to be read from the server until it moves on: a request dated ahead of the
  // server's clock is ignored, so now + 1 would not do. If now is 5000, the loop ends at 5001 or
  // later, and a request dated 5000 is then older than the focus change.
  while (later == now && std::chrono::steady_clock::now() < deadline) {
    later = OtherProgramDisplayTime(display, mWindow);
  }
  // Later property changes would only pile up unread in this connection's queue.
  XSelectInput(display, mWindow, NoEventMask);
  XSetInputFocus(display, mWindow, RevertToPointerRoot, later);
  XSync(display, False);
}

void LOtherProgramWindow::TakeFocusInChild() {
  auto *display = static_cast<Display *>(mDisplay);
  if (display == nullptr || !IsShown()) return;
  // The server refuses the focus to a window that is not viewable with an error, hence the check
  // above. CurrentTime dates the change by the moment it is served, without the wait for a new
  // millisecond that TakeFocus() makes.
  XSetInputFocus(display, mChild, RevertToPointerRoot, CurrentTime);
  XSync(display, False);
}

void LOtherProgramWindow::TakeKeysByThePointer() {
  auto *display = static_cast<Display *>(mDisplay);
  if (display == nullptr || !IsShown()) return;
  // (120, 90) lies inside the 160 x 120 window but outside the child, which covers (20, 20) to
  // (80, 60).
  XWarpPointer(display, None, mWindow, 0, 0, 0, 0, 120, 90);
  XSetInputFocus(display, PointerRoot, RevertToPointerRoot, CurrentTime);
  XSync(display, False);
}

bool LOtherProgramWindow::HasFocus() const {
  auto *display = static_cast<Display *>(mDisplay);
  if (display == nullptr) return false;
  Window focus = 0;
  int revert = 0;
  XGetInputFocus(display, &focus, &revert);
  // Strict: the focus on the child does not count here, while HasKeys() accepts it.
  return focus == mWindow;
}

bool LOtherProgramWindow::HasKeys() const {
  auto *display = static_cast<Display *>(mDisplay);
  if (display == nullptr) return false;
  Window focus = 0;
  int revert = 0;
  XGetInputFocus(display, &focus, &revert);
  if (focus == mWindow || focus == mChild) return true;
  // With the focus on the root the keys go to the window under the pointer just as with
  // PointerRoot, so both go on to the pointer's place. Any other window, or no focus at all, means
  // the keys are elsewhere.
  if (focus != PointerRoot && focus != DefaultRootWindow(display)) return false;
  Window root = None;
  Window child = None;
  int rootX = 0;
  int rootY = 0;
  int x = 0;
  int y = 0;
  unsigned int buttons = 0;
  // The child returned is the root's direct child under the pointer, so this matches a window that
  // stands directly on the root, not one inside a frame.
  return XQueryPointer(display, DefaultRootWindow(display), &root, &child, &rootX, &rootY, &x,
                       &y, &buttons) != False &&
         child == mWindow;
}

unsigned long MakeWindowThatWent() {
  Display *display = gdk_x11_get_default_xdisplay();
  const Window window =
      XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 10, 10, 0, 0, 0);
  XDestroyWindow(display, window);
  XSync(display, False);
  return window;
}

void MakeUnexpectedXErrorOn(unsigned long window) {
  Display *display = gdk_x11_get_default_xdisplay();
  XMapWindow(display, window);
  // The error comes back only with the server's answer; without this wait it would surface at some
  // later, unrelated call.
  XSync(display, False);
}

GtkWindow *ShownMessageBox() {
  GtkWindow *box = nullptr;
  GList *windows = gtk_window_list_toplevels();
  for (GList *item = windows; item != nullptr && box == nullptr; item = item->next) {
    if (GTK_IS_MESSAGE_DIALOG(item->data) && gtk_widget_get_visible(GTK_WIDGET(item->data))) {
      box = GTK_WINDOW(item->data);
    }
  }
  // Frees the list alone. The windows stay GTK's, and the caller gets no reference to the box.
  g_list_free(windows);
  return box;
}

void FocusTheScreensRoot() {
  Display *display = gdk_x11_get_default_xdisplay();
  XSetInputFocus(display, DefaultRootWindow(display), RevertToPointerRoot, CurrentTime);
  XSync(display, False);
}

void PutThePointerAway() {
  Display *display = gdk_x11_get_default_xdisplay();
  const int screen = DefaultScreen(display);
  // Coordinates count from 0, so on a 1280 x 1024 screen the corner is (1279, 1023).
  XWarpPointer(display, None, RootWindow(display, screen), 0, 0, 0, 0,
               DisplayWidth(display, screen) - 1, DisplayHeight(display, screen) - 1);
  XSync(display, False);
}

void FocusTheWindowManagersCheckWindow() {
  Display *display = gdk_x11_get_default_xdisplay();
  Atom type = None;
  int format = 0;
  unsigned long count = 0;
  unsigned long after = 0;
  unsigned char *data = nullptr;
  Window check = None;
  if (XGetWindowProperty(display, DefaultRootWindow(display),
                         XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False), 0, 1, False,
                         XA_WINDOW, &type, &format, &count, &after, &data) == Success &&
      data != nullptr && type == XA_WINDOW && format == 32 && count == 1) {
    // Xlib hands out items of format 32 as unsigned longs, even where a long has 64 bits.
    check = static_cast<Window>(*reinterpret_cast<unsigned long *>(data));
  }
  if (data != nullptr) XFree(data);
  // Without a window manager that names such a window the focus stays where it was.
  if (check == None) return;
  XSetInputFocus(display, check, RevertToPointerRoot, CurrentTime);
  XSync(display, False);
}

void PutThePointerAt(int32_t x, int32_t y, bool keysFollowIt) {
  Display *display = gdk_x11_get_default_xdisplay();
  XWarpPointer(display, None, DefaultRootWindow(display), 0, 0, 0, 0, x, y);
  if (keysFollowIt) XSetInputFocus(display, PointerRoot, RevertToPointerRoot, CurrentTime);
  XSync(display, False);
}

bool HasTheKeysItself(unsigned long window) {
  Display *display = gdk_x11_get_default_xdisplay();
  Window focus = None;
  int revert = 0;
  XGetInputFocus(display, &focus, &revert);
  // Up from the focus to the root: a window manager may put it on a window inside the window.
  for (int depth = 0; depth < 64 && focus != None && focus != PointerRoot; ++depth) {
    if (focus == window) return true;
    Window root = None;
    Window parent = None;
    Window *children = nullptr;
    unsigned int count = 0;
    if (XQueryTree(display, focus, &root, &parent, &children, &count) == 0) return false;
    if (children != nullptr) XFree(children);
    // The root has no parent, so the climb ends here without having met the window.
    if (focus == root) return false;
    focus = parent;
  }
  return false;
}

}  // namespace ZR::Testing
