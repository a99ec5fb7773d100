/*
 * Answers each question over a connection opened for that call alone, so nothing is kept between
 * calls. A guard object opens the connection and silences X errors, so a request on a vanished
 * window ends in a failed return value that the functions turn into their own failure result.
 */
#include "tests/support/WindowReadback.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace ZR::Testing {

namespace {

// Ignores the errors of a window that went away meanwhile.
int IgnoreXErrors(Display *, XErrorEvent *) { return 0; }

// Ties the connection and the replaced error handler to one scope. The members are initialised in
// declaration order, so the handler is swapped after the connection is opened. The destructor
// closes the connection first, while errors are still ignored, and then puts the old handler back.
class CDisplay {
 public:
  CDisplay() : mDisplay(XOpenDisplay(nullptr)), mPrevious(XSetErrorHandler(&IgnoreXErrors)) {}
  ~CDisplay() {
    if (mDisplay != nullptr) XCloseDisplay(mDisplay);
    XSetErrorHandler(mPrevious);
  }
  CDisplay(const CDisplay &) = delete;
  CDisplay &operator=(const CDisplay &) = delete;
  Display *Get() const { return mDisplay; }

 private:
  Display *mDisplay;
  XErrorHandler mPrevious;
};

}  // namespace

uint32_t ReadWindowPixel(unsigned long window, int32_t x, int32_t y) {
  CDisplay display;
  if (display.Get() == nullptr) return 0xFF000000u;
  XImage *image = XGetImage(display.Get(), window, x, y, 1, 1, AllPlanes, ZPixmap);
  if (image == nullptr) return 0xFF000000u;
  const unsigned long pixel = XGetPixel(image, 0, 0);
  XDestroyImage(image);
  return static_cast<uint32_t>(pixel & 0xFFFFFFu);
}

std::vector<uint32_t> ReadWindowImage(unsigned long window, const RectT<int32_t> &area) {
  CDisplay display;
  if (display.Get() == nullptr || area.width <= 0 || area.height <= 0) return {};
  // One request fetches the whole area; it fails as a whole when the window is not viewable or
  // part of the area lies off the screen.
  XImage *image = XGetImage(display.Get(), window, area.x, area.y,
                            static_cast<unsigned>(area.width), static_cast<unsigned>(area.height),
                            AllPlanes, ZPixmap);
  if (image == nullptr) return {};
  std::vector<uint32_t> pixels;
  pixels.reserve(static_cast<size_t>(area.width) * static_cast<size_t>(area.height));
  for (int32_t y = 0; y < area.height; ++y) {
    for (int32_t x = 0; x < area.width; ++x) {
      pixels.push_back(static_cast<uint32_t>(XGetPixel(image, x, y) & 0xFFFFFFu));
    }
  }
  XDestroyImage(image);
  return pixels;
}

bool GetWindowScreenRect(unsigned long window, RectT<int32_t> &rect) {
  CDisplay display;
  if (display.Get() == nullptr) return false;
  XWindowAttributes attributes;
  if (XGetWindowAttributes(display.Get(), window, &attributes) == 0) return false;
  int x = 0;
  int y = 0;
  Window child = 0;
  // The attributes give a position relative to the parent, which may be a frame, so the window's
  // own origin is translated to the root instead.
  XTranslateCoordinates(display.Get(), window, attributes.root, 0, 0, &x, &y, &child);
  rect = {x, y, attributes.width, attributes.height};
  return true;
}

}  // namespace ZR::Testing
