/*
 * Reads what a window manager and a program have recorded about a window: properties, owner and
 * frame. The queries share one connection and the root window taken from it, and each runs its
 * requests under an error trap, so a vanished window gives an empty or failed result. Property
 * lists go through one reader that accepts only the expected type and 32-bit items. The
 * synchronising call instead makes a window of its own and waits for the window manager's answer
 * to it, so that events handed to the window manager earlier have had their turn before a test
 * reads on.
 */
#include "tests/support/X11WindowFacts.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <poll.h>

#include <algorithm>
#include <cerrno>

#include "tests/support/X11ErrorTrap.h"

namespace ZR::Testing {

namespace {

// The connection is held as an untyped pointer and gets its Xlib type back here.
Display *AsDisplay(void *display) { return static_cast<Display *>(display); }

// The 32-bit items of a property of the type, as longs (Xlib's format), or nothing.
std::vector<unsigned long> ReadLongs(Display *display, Window window, const char *property,
                                     Atom wantedType) {
  std::vector<unsigned long> values;
  Atom type = 0;
  int format = 0;
  unsigned long count = 0;
  unsigned long after = 0;
  unsigned char *data = nullptr;
  // Reads at most 1024 items; a longer list is cut there. A missing property or one of another
  // type gives an empty list.
  if (XGetWindowProperty(display, window, XInternAtom(display, property, False), 0, 1024, False,
                         wantedType, &type, &format, &count, &after, &data) == Success &&
      data != nullptr && format == 32 && type == wantedType) {
    const auto *items = reinterpret_cast<const unsigned long *>(data);
    values.assign(items, items + count);
  }
  if (data != nullptr) XFree(data);
  return values;
}

// The window the root names as its check window, when that window names itself too.
Window CheckWindow(Display *display, Window root) {
  const std::vector<unsigned long> named =
      ReadLongs(display, root, "_NET_SUPPORTING_WM_CHECK", XA_WINDOW);
  if (named.size() != 1) return None;
  const std::vector<unsigned long> self =
      ReadLongs(display, named[0], "_NET_SUPPORTING_WM_CHECK", XA_WINDOW);
  // The property on the root can outlive a window manager that ended. Its check window is then
  // gone, or the id belongs to a window that does not name itself, so the second read rejects it.
  return self.size() == 1 && self[0] == named[0] ? named[0] : None;
}

}  // namespace

LX11WindowFacts::LX11WindowFacts(const std::string &displayName) {
  Display *display = XOpenDisplay(displayName.empty() ? nullptr : displayName.c_str());
  mDisplay = display;
  if (display != nullptr) mRoot = DefaultRootWindow(display);
}

LX11WindowFacts::~LX11WindowFacts() {
  if (mDisplay != nullptr) XCloseDisplay(AsDisplay(mDisplay));
}

bool LX11WindowFacts::IsOpen() const { return mDisplay != nullptr; }

bool LX11WindowFacts::WindowManagerRuns() {
  if (!IsOpen()) return false;
  // The windows looked at here and below may go meanwhile (a window manager that ended, a
  // program's window that closed).
  const CX11ErrorTrap trap(AsDisplay(mDisplay));
  return CheckWindow(AsDisplay(mDisplay), mRoot) != None;
}

bool LX11WindowFacts::SyncWithWindowManager(std::chrono::milliseconds timeout) {
  if (!IsOpen()) return false;
  // Without a window manager there is nobody to wait for, so this counts as done.
  if (!WindowManagerRuns()) return true;
  Display *display = AsDisplay(mDisplay);
  const CX11ErrorTrap trap(display);
  // A window manager sets the frame extents a window would get when asked, in its turn with
  // every other event it has.
  const Window probe = XCreateSimpleWindow(display, mRoot, 0, 0, 1, 1, 0, 0, 0);
  // Selected before the request is sent, so the answer cannot arrive unnoticed.
  XSelectInput(display, probe, PropertyChangeMask);
  const Atom extents = XInternAtom(display, "_NET_FRAME_EXTENTS", False);
  XEvent request{};
  request.xclient.type = ClientMessage;
  request.xclient.window = probe;
  request.xclient.message_type = XInternAtom(display, "_NET_REQUEST_FRAME_EXTENTS", False);
  request.xclient.format = 32;
  // Sent to the root with the substructure masks, because a window manager listens there; the
  // probe is named inside the event. The probe is never mapped, so it does not appear on the
  // screen.
  XSendEvent(display, mRoot, False, SubstructureRedirectMask | SubstructureNotifyMask, &request);
  XFlush(display);
  bool answered = false;
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (!answered) {
    // Events other than the awaited property change are read and dropped. Checking the queue first
    // matters because poll sees only the socket, not what Xlib has already read.
    while (!answered && XPending(display) > 0) {
      XEvent event;
      XNextEvent(display, &event);
      answered = event.type == PropertyNotify && event.xproperty.window == probe &&
                 event.xproperty.atom == extents;
    }
    if (answered) break;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) break;
    pollfd entry{ConnectionNumber(display), POLLIN, 0};
    // An interrupted poll goes round again with the time that is left; any other failure ends the
    // wait unanswered.
    if (poll(&entry, 1, static_cast<int>(left.count())) < 0 && errno != EINTR) break;
  }
  // Reached on an answer, a timeout and a poll failure alike, so the probe does not stay behind.
  XDestroyWindow(display, probe);
  XSync(display, False);
  return answered;
}

std::vector<std::string> LX11WindowFacts::GetAtoms(unsigned long window,
                                                   const std::string &property) {
  std::vector<std::string> names;
  if (!IsOpen()) return names;
  Display *display = AsDisplay(mDisplay);
  const CX11ErrorTrap trap(display);
  for (const unsigned long atom : ReadLongs(display, window, property.c_str(), XA_ATOM)) {
    char *name = XGetAtomName(display, atom);
    // An atom without a name is skipped, so the result can be shorter than the property.
    if (name == nullptr) continue;
    names.emplace_back(name);
    XFree(name);
  }
  return names;
}

unsigned long LX11WindowFacts::GetTransientFor(unsigned long window) {
  Window owner = None;
  if (!IsOpen()) return 0;
  const CX11ErrorTrap trap(AsDisplay(mDisplay));
  if (XGetTransientForHint(AsDisplay(mDisplay), window, &owner) == 0) return 0;
  return owner;
}

std::optional<unsigned long> LX11WindowFacts::GetMotifFunctions(unsigned long window) {
  if (!IsOpen()) return std::nullopt;
  Display *display = AsDisplay(mDisplay);
  const CX11ErrorTrap trap(display);
  const Atom hints = XInternAtom(display, "_MOTIF_WM_HINTS", False);
  const std::vector<unsigned long> values = ReadLongs(display, window, "_MOTIF_WM_HINTS", hints);
  // flags, functions, decorations, input mode, status; bit 1 of the flags: the functions count.
  if (values.size() < 2 || (values[0] & 1) == 0) return std::nullopt;
  return values[1];
}

bool LX11WindowFacts::GetFrameRect(unsigned long window, RectT<int32_t> &frame) {
  if (!IsOpen()) return false;
  Display *display = AsDisplay(mDisplay);
  const CX11ErrorTrap trap(display);
  // Up to the child of the root that holds the window: its frame, or the window itself.
  Window top = window;
  for (;;) {
    Window rootReturn = 0;
    Window parent = 0;
    Window *children = nullptr;
    unsigned int count = 0;
    if (XQueryTree(display, top, &rootReturn, &parent, &children, &count) == 0) return false;
    if (children != nullptr) XFree(children);
    // The parent is None only for a root window, which is then measured itself.
    if (parent == mRoot || parent == None) break;
    top = parent;
  }
  XWindowAttributes attributes{};
  if (XGetWindowAttributes(display, top, &attributes) == 0) return false;
  // The position is the outer corner of the border, relative to the root, while the width and
  // height leave the border out. A width of 200 with a border of 3 gives 206.
  frame = {attributes.x, attributes.y, attributes.width + 2 * attributes.border_width,
           attributes.height + 2 * attributes.border_width};
  return true;
}

}  // namespace ZR::Testing
