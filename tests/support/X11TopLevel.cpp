/*
 * Finds another process's windows by walking the X window tree and matching the process id they
 * publish, and reads or closes them by id. All methods share one connection, and those that send
 * requests on it put an error trap around them, because a foreign window can vanish between two
 * requests; a failed request then shows as an empty, zero or false result. Waiting is built on one
 * loop that asks a condition again after events on the root or a short sleep. The events only wake
 * that loop, and the answer comes from a fresh look at the tree. Without an open connection the
 * methods return at once.
 */
#include "tests/support/X11TopLevel.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <poll.h>

#include <algorithm>
#include <cerrno>
#include <vector>

#include "tests/support/X11ErrorTrap.h"

namespace ZR::Testing {

// The root stays 0 when the connection could not be opened, so methods check the display before
// using either field.
struct LX11TopLevel::SState {
  Display *display = nullptr;
  Window root = 0;
};

namespace {

// The window's _NET_WM_PID, or -1.
long WindowPid(Display *display, Window window) {
  const Atom pidAtom = XInternAtom(display, "_NET_WM_PID", False);
  Atom type = 0;
  int format = 0;
  unsigned long count = 0;
  unsigned long after = 0;
  unsigned char *data = nullptr;
  long pid = -1;
  // The call also reports Success for a window without the property, with format 0 and no items,
  // so the format and count decide whether there is a value.
  if (XGetWindowProperty(display, window, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format,
                         &count, &after, &data) == Success &&
      data != nullptr && format == 32 && count == 1) {
    // Xlib hands out 32-bit items as longs, which take 8 bytes each on 64-bit Linux, so the value
    // is read as a long and not as a 32-bit integer.
    pid = static_cast<long>(*reinterpret_cast<unsigned long *>(data));
  }
  if (data != nullptr) XFree(data);
  return pid;
}

// The top-level window of a program inside a child of the root: the child itself without a
// window manager, else the window inside the frame the window manager put around it (the first
// that names a process, a few levels down at most); None when there is none.
Window ClientOf(Display *display, Window window, int depth = 0) {
  if (WindowPid(display, window) >= 0) return window;
  // A child of the root has depth 0. Windows down to depth 3 are still asked for their process id,
  // but their children are not.
  if (depth >= 3) return None;
  Window rootReturn = 0;
  Window parent = 0;
  Window *children = nullptr;
  unsigned int count = 0;
  Window found = None;
  if (XQueryTree(display, window, &rootReturn, &parent, &children, &count) != 0) {
    // The search goes depth first and stops at the first match, so one child of the root yields
    // one window at most.
    for (unsigned int i = 0; i < count && found == None; ++i) {
      found = ClientOf(display, children[i], depth + 1);
    }
  }
  if (children != nullptr) XFree(children);
  return found;
}

// Viewable means that the window and all its ancestors are mapped; a mapped window inside an
// unmapped frame does not count. A window that has gone gives false.
bool IsWindowViewable(Display *display, Window window) {
  XWindowAttributes attributes{};
  return XGetWindowAttributes(display, window, &attributes) != 0 &&
         attributes.map_state == IsViewable;
}

}  // namespace

LX11TopLevel::LX11TopLevel(const std::string &displayName) : mState(std::make_unique<SState>()) {
  mState->display = XOpenDisplay(displayName.empty() ? nullptr : displayName.c_str());
  if (mState->display != nullptr) mState->root = DefaultRootWindow(mState->display);
}

LX11TopLevel::~LX11TopLevel() {
  if (mState->display != nullptr) XCloseDisplay(mState->display);
}

bool LX11TopLevel::IsOpen() const { return mState->display != nullptr; }

void LX11TopLevel::Watch() {
  if (!IsOpen()) return;
  const CX11ErrorTrap trap(mState->display);
  XSelectInput(mState->display, mState->root, SubstructureNotifyMask);
  // The round trip ensures that the server has taken the selection before this returns; a request
  // left in Xlib's buffer could reach it after the new process has mapped its window.
  XSync(mState->display, False);
}

std::vector<unsigned long> LX11TopLevel::GetViewable(pid_t pid) {
  std::vector<unsigned long> found;
  if (!IsOpen()) return found;
  Display *display = mState->display;
  // The windows looked at here and below may go meanwhile.
  const CX11ErrorTrap trap(display);
  Window rootReturn = 0;
  Window parent = 0;
  Window *children = nullptr;
  unsigned int count = 0;
  if (XQueryTree(display, mState->root, &rootReturn, &parent, &children, &count) != 0) {
    for (unsigned int i = 0; i < count; ++i) {
      const Window client = ClientOf(display, children[i]);
      // The process id is compared after the client is found, so a frame whose first named window
      // belongs to another process is skipped as a whole.
      if (client != None && WindowPid(display, client) == pid &&
          IsWindowViewable(display, client)) {
        found.push_back(client);
      }
    }
  }
  if (children != nullptr) XFree(children);
  return found;
}

unsigned long LX11TopLevel::GetFocusTopLevel() {
  if (!IsOpen()) return 0;
  Display *display = mState->display;
  const CX11ErrorTrap trap(display);
  Window window = 0;
  int revert = 0;
  XGetInputFocus(display, &window, &revert);
  // Up to the child of the root that holds it; inside a window manager's frame, the program's
  // top-level window in it.
  Window client = None;
  // The focus can be None or PointerRoot, which are not real windows and must not be passed to the
  // tree query.
  while (window != None && window != PointerRoot && window != mState->root) {
    // Overwritten on the way up, so the outermost window with a process id wins. For a focused
    // field in program window P inside a frame without an id, P is the result; with no id
    // anywhere, it is the child of the root.
    if (WindowPid(display, window) >= 0) client = window;
    Window rootReturn = 0;
    Window parent = 0;
    Window *children = nullptr;
    unsigned int count = 0;
    if (XQueryTree(display, window, &rootReturn, &parent, &children, &count) == 0) return 0;
    if (children != nullptr) XFree(children);
    if (parent == mState->root) return client != None ? client : window;
    window = parent;
  }
  return 0;
}

void LX11TopLevel::LetTheKeysFollowThePointer() {
  if (!IsOpen()) return;
  const CX11ErrorTrap trap(mState->display);
  // CurrentTime stands for the server's own time, so the request is not dropped as older than the
  // last focus change.
  XSetInputFocus(mState->display, PointerRoot, RevertToPointerRoot, CurrentTime);
}

// Asks the condition before it looks at the clock, so even a zero timeout gets one answer. The
// condition may use this object's other methods, since their error traps nest inside this one.
bool LX11TopLevel::WaitUntil(const std::function<bool()> &done, std::chrono::milliseconds timeout) {
  if (!IsOpen()) return false;
  Display *display = mState->display;
  const CX11ErrorTrap trap(display);
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    // Every map or change of a top-level window wakes this loop; the windows are then looked at
    // again, so a window whose properties came after its map is found too.
    while (XPending(display) > 0) {
      XEvent event;
      XNextEvent(display, &event);
    }
    if (done()) return true;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    pollfd entry{ConnectionNumber(display), POLLIN, 0};
    // Wakes at least every 50 ms: a window made viewable by a property alone sends no event here.
    const int ready = poll(&entry, 1, static_cast<int>(std::min<long>(left.count(), 50)));
    if (ready < 0 && errno != EINTR) return false;
  }
}

// With several viewable windows the bottom one in the stacking order is returned. After a timeout
// the result is 0, because the last look overwrote it with 0.
unsigned long LX11TopLevel::WaitForViewable(pid_t pid, std::chrono::milliseconds timeout) {
  unsigned long found = 0;
  WaitUntil(
      [&] {
        const std::vector<unsigned long> windows = GetViewable(pid);
        found = windows.empty() ? 0 : windows.front();
        return found != 0;
      },
      timeout);
  return found;
}

std::string LX11TopLevel::GetTitle(unsigned long window) {
  if (!IsOpen()) return {};
  Display *display = mState->display;
  const CX11ErrorTrap trap(display);
  const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
  const Atom netName = XInternAtom(display, "_NET_WM_NAME", False);
  Atom type = 0;
  int format = 0;
  unsigned long count = 0;
  unsigned long after = 0;
  unsigned char *data = nullptr;
  std::string title;
  // The length counts 32-bit units, so 1024 lets through at most 4096 bytes of title. A property
  // that is present but empty gives an empty title without trying the older name.
  if (XGetWindowProperty(display, window, netName, 0, 1024, False, utf8, &type, &format, &count,
                         &after, &data) == Success &&
      data != nullptr && format == 8) {
    title.assign(reinterpret_cast<char *>(data), count);
  } else {
    char *name = nullptr;
    if (XFetchName(display, window, &name) != 0 && name != nullptr) {
      title = name;
      XFree(name);
    }
  }
  if (data != nullptr) XFree(data);
  return title;
}

// Leaves width and height untouched when it returns false.
bool LX11TopLevel::GetSize(unsigned long window, int &width, int &height) {
  if (!IsOpen()) return false;
  const CX11ErrorTrap trap(mState->display);
  XWindowAttributes attributes{};
  if (XGetWindowAttributes(mState->display, window, &attributes) == 0) return false;
  width = attributes.width;
  height = attributes.height;
  return true;
}

bool LX11TopLevel::SendDeleteWindow(unsigned long window) {
  if (!IsOpen()) return false;
  Display *display = mState->display;
  const CX11ErrorTrap trap(display);
  const Atom protocols = XInternAtom(display, "WM_PROTOCOLS", False);
  const Atom deleteWindow = XInternAtom(display, "WM_DELETE_WINDOW", False);
  Atom *offered = nullptr;
  int count = 0;
  bool takesIt = false;
  if (XGetWMProtocols(display, window, &offered, &count) != 0) {
    // A window that does not list the protocol is not sent the message.
    for (int i = 0; i < count; ++i) takesIt = takesIt || offered[i] == deleteWindow;
    XFree(offered);
  }
  if (!takesIt) return false;
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = protocols;
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(deleteWindow);
  event.xclient.data.l[1] = CurrentTime;
  // With an empty event mask the server delivers the event to the client that created the window,
  // whatever events that client selected. The result tells only that the request was sent, not
  // that the window closed or still existed.
  const bool sent = XSendEvent(display, window, False, NoEventMask, &event) != 0;
  XFlush(display);
  return sent;
}

}  // namespace ZR::Testing
