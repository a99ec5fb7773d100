/*
 * Compares single pixels of a window with wanted colours and sleeps on the X connection between
 * comparisons. Each round clears the damage, empties the event queue, reads the points and
 * compares them, in that order, so a paint during the read leads to another round. The connection
 * lasts for one call, and the process-wide Xlib error handler is replaced for that time.
 */
#include "tests/support/WindowPixelWait.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xdamage.h>
#include <poll.h>

#include <cerrno>

namespace ZR::Testing {

namespace {

int IgnoreErrorsWhileWaiting(Display *, XErrorEvent *) { return 0; }

// Compares channel by channel: 0x102030 and 0x122030 are near at tolerance 2 but not at 1. The top
// byte must be zero on both sides, so the marker 0xFF000000 of an unread pixel does not pass for
// black.
bool PixelIsNear(uint32_t a, uint32_t b, uint32_t tolerance) {
  for (int shift = 0; shift <= 16; shift += 8) {
    const int32_t x = static_cast<int32_t>((a >> shift) & 0xFF);
    const int32_t y = static_cast<int32_t>((b >> shift) & 0xFF);
    if (static_cast<uint32_t>(x > y ? x - y : y - x) > tolerance) return false;
  }
  return (a >> 24) == 0 && (b >> 24) == 0;
}

void ReadWaitedPixels(Display *display, Window window, const std::vector<PointT<int32_t>> &points,
                std::vector<uint32_t> &shown) {
  shown.assign(points.size(), 0xFF000000u);
  for (size_t i = 0; i < points.size(); ++i) {
    XImage *image = XGetImage(display, window, points[i].x, points[i].y, 1, 1, AllPlanes, ZPixmap);
    if (image == nullptr) continue;
    shown[i] = static_cast<uint32_t>(XGetPixel(image, 0, 0) & 0xFFFFFFu);
    XDestroyImage(image);
  }
}

}  // namespace

bool WaitForWindowPixels(unsigned long window, const std::vector<PointT<int32_t>> &points,
                         const std::vector<uint32_t> &wanted, uint32_t tolerance,
                         std::chrono::milliseconds timeout, std::vector<uint32_t> &shown) {
  shown.assign(points.size(), 0xFF000000u);
  if (points.size() != wanted.size()) return false;
  const XErrorHandler previous = XSetErrorHandler(&IgnoreErrorsWhileWaiting);
  Display *display = XOpenDisplay(nullptr);
  bool matched = false;
  int eventBase = 0;
  int errorBase = 0;
  if (display != nullptr && XDamageQueryExtension(display, &eventBase, &errorBase)) {
    // This level reports only the step from no damage to some, so no further event comes until the
    // damage is subtracted again.
    const Damage damage = XDamageCreate(display, window, XDamageReportNonEmpty);
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
      // Damage taken away before the read: a paint after it is reported again.
      XDamageSubtract(display, damage, 0, 0);
      XSync(display, False);
      while (XPending(display) > 0) {
        XEvent event;
        XNextEvent(display, &event);
      }
      ReadWaitedPixels(display, window, points, shown);
      matched = true;
      for (size_t i = 0; i < points.size(); ++i) matched = matched && PixelIsNear(shown[i], wanted[i] & 0xFFFFFFu, tolerance);
      if (matched) break;
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
          deadline - std::chrono::steady_clock::now());
      // Checked after the read, so even a zero timeout gets one comparison.
      if (left.count() <= 0) break;
      // A damage event that came in with the pixels' replies is already in Xlib's queue, and
      // the connection has nothing more to read: waiting on it would miss that paint.
      if (XEventsQueued(display, QueuedAlready) > 0) continue;
      pollfd entry{ConnectionNumber(display), POLLIN, 0};
      const int ready = poll(&entry, 1, static_cast<int>(left.count()));
      if (ready < 0 && errno != EINTR) break;
    }
    XDamageDestroy(display, damage);
  }
  // Closed before the old handler returns, because closing still delivers errors of earlier
  // requests.
  if (display != nullptr) XCloseDisplay(display);
  XSetErrorHandler(previous);
  return matched;
}

}  // namespace ZR::Testing
