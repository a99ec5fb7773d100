// The splash window on plain Xlib. The image is the window's background pixmap and the bar two
// child windows with solid backgrounds, so the X server repaints all of it by itself: the splash
// thread never has to read events.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <cstdlib>

#include "ZRFramework/Platform/SplashWindow.h"

namespace ZR::Platform {

namespace {

constexpr uint32_t kTrackColor = 0xFFE6E6E6;    // the bar's empty part
// Blue 0x25, green 0xB0, red 0x06. The byte order differs from kTrackColor, which is ARGB and goes
// straight to PixelOf.
constexpr uint32_t kDefaultBarColor = 0x0025B006;  // the filled part, as 0x00BBGGRR

// The bit position and width of a visual's colour mask.
struct SChannel {
  int shift = 0;
  int bits = 0;
};

// Counts the zeros below the mask, then the run of ones: 0xF800 gives shift 11 and 5 bits.
SChannel ChannelOf(unsigned long mask) {
  SChannel channel;
  // A zero mask has no set bit to stop the first loop, which would run forever.
  if (mask == 0) return channel;
  while ((mask & 1) == 0) {
    mask >>= 1;
    ++channel.shift;
  }
  while ((mask & 1) != 0) {
    mask >>= 1;
    ++channel.bits;
  }
  return channel;
}

// Fits an 8-bit value to the channel's width by shifting: 255 becomes 31 in 5 bits and 1020 in 10.
// A channel without bits contributes nothing.
unsigned long Place(uint32_t value8, const SChannel &channel) {
  if (channel.bits == 0) return 0;
  const uint32_t scaled = channel.bits >= 8 ? value8 << (channel.bits - 8)
                                            : value8 >> (8 - channel.bits);
  return static_cast<unsigned long>(scaled) << channel.shift;
}

class LX11SplashWindow final : public ISplashWindow {
 public:
  // Also releases what a failed Create left behind.
  ~LX11SplashWindow() override { Destroy(); }

  bool Create(const std::vector<uint32_t> &pixels, int32_t width, int32_t height,
              const std::string &title, std::string &error) override;
  bool HasProgressBar() override { return mTrack != 0; }
  void SetProgress(int32_t position) override;
  void SetBarColor(uint32_t colorRef) override;
  void Destroy() override;

 private:
  // A pixel of the window's visual from straight ARGB: premultiplied with an alpha channel,
  // else laid over opaque black.
  unsigned long PixelOf(uint32_t argb) const;
  // Swaps the red and blue ends and makes the colour opaque: 0x0025B006 becomes 0xFF06B025.
  unsigned long ColorRefPixel(uint32_t colorRef) const {
    return PixelOf(0xFF000000u | ((colorRef & 0xFF) << 16) | (colorRef & 0xFF00) |
                   ((colorRef >> 16) & 0xFF));
  }
  void WorkArea(int &x, int &y, int &width, int &height) const;

  Display *mDisplay = nullptr;
  Visual *mVisual = nullptr;
  int mDepth = 0;
  bool mHasAlpha = false;
  SChannel mRed, mGreen, mBlue, mAlpha;
  Colormap mColormap = 0;
  // Set only when Create made the colormap; the screen's default one is not ours to free.
  bool mOwnColormap = false;
  Window mWindow = 0;
  Pixmap mPixmap = 0;
  Window mTrack = 0;  // the bar
  Window mFill = 0;   // its filled part, a child of the bar
  int mWidth = 0;
  int mHeight = 0;
  int mBarWidth = 0;
  // Remembered so that a colour set before the bar exists is used when SetProgress makes it.
  uint32_t mBarColor = kDefaultBarColor;
};

// Starts from the whole screen and replaces that only when the root window's property is complete
// and has a positive size. Needs an open display.
void LX11SplashWindow::WorkArea(int &x, int &y, int &width, int &height) const {
  const int screen = DefaultScreen(mDisplay);
  x = 0;
  y = 0;
  width = DisplayWidth(mDisplay, screen);
  height = DisplayHeight(mDisplay, screen);
  // The desktop's work area leaves out panels; without a window manager it is the screen.
  const Atom workArea = XInternAtom(mDisplay, "_NET_WORKAREA", True);
  // With only-if-exists set to True, the atom is None when no client has ever named it.
  if (workArea == None) return;
  Atom type = None;
  int format = 0;
  unsigned long count = 0;
  unsigned long after = 0;
  unsigned char *data = nullptr;
  // The property holds x, y, width and height for each desktop; four items from offset 0 are the
  // first desktop's.
  if (XGetWindowProperty(mDisplay, RootWindow(mDisplay, screen), workArea, 0, 4, False,
                         XA_CARDINAL, &type, &format, &count, &after, &data) == Success &&
      data != nullptr && format == 32 && count >= 4) {
    // Xlib returns format-32 items as C longs, 8 bytes each on 64-bit Linux, so reading them as
    // int32_t would mix up the values.
    const auto *values = reinterpret_cast<const long *>(data);
    if (values[2] > 0 && values[3] > 0) {
      x = static_cast<int>(values[0]);
      y = static_cast<int>(values[1]);
      width = static_cast<int>(values[2]);
      height = static_cast<int>(values[3]);
    }
  }
  // The data may have been allocated even when the checks above rejected it.
  if (data != nullptr) XFree(data);
}

// Multiplying by alpha serves both cases, since laying a colour over black gives the same product.
// 0x80FF0000 has alpha 128 and red 255 * 128 / 255 = 128, so a common 32-bit visual gets
// 0x80800000.
unsigned long LX11SplashWindow::PixelOf(uint32_t argb) const {
  const uint32_t a = argb >> 24;
  const uint32_t r = ((argb >> 16) & 0xFF) * a / 255;
  const uint32_t g = ((argb >> 8) & 0xFF) * a / 255;
  const uint32_t b = (argb & 0xFF) * a / 255;
  return Place(r, mRed) | Place(g, mGreen) | Place(b, mBlue) |
         (mHasAlpha ? Place(a, mAlpha) : 0);
}

// Failing exits after the display is opened leave the resources made so far in the members, for
// Destroy to release. A second Create needs a Destroy first, as the members are simply
// overwritten.
bool LX11SplashWindow::Create(const std::vector<uint32_t> &pixels, int32_t width, int32_t height,
                              const std::string &title, std::string &error) {
  // The cast makes the product size_t, so large dimensions do not overflow 32 bits. Surplus pixels
  // are ignored.
  if (width <= 0 || height <= 0 || pixels.size() < static_cast<size_t>(width) * height) {
    error = "no image";
    return false;
  }
  mDisplay = XOpenDisplay(nullptr);
  if (mDisplay == nullptr) {
    error = "no X display";
    return false;
  }
  const int screen = DefaultScreen(mDisplay);
  const Window root = RootWindow(mDisplay, screen);
  XVisualInfo info;
  if (XMatchVisualInfo(mDisplay, screen, 32, TrueColor, &info) != 0) {
    mVisual = info.visual;
    mDepth = 32;
    // A window whose visual differs from the root's needs a colormap of that visual, or the server
    // refuses it with BadMatch.
    mColormap = XCreateColormap(mDisplay, root, mVisual, AllocNone);
    mOwnColormap = true;
    const unsigned long colorBits = info.red_mask | info.green_mask | info.blue_mask;
    const unsigned long all = mDepth >= 32 ? 0xFFFFFFFFul : ((1ul << mDepth) - 1);
    // The visual info names no alpha mask, so the bits that no colour uses are taken: masks
    // 0xFF0000, 0xFF00 and 0xFF leave 0xFF000000, shift 24 and 8 bits.
    mAlpha = ChannelOf(all & ~colorBits);
    mHasAlpha = mAlpha.bits > 0;
    mRed = ChannelOf(info.red_mask);
    mGreen = ChannelOf(info.green_mask);
    mBlue = ChannelOf(info.blue_mask);
  } else {
    // mHasAlpha stays false here, so PixelOf flattens the image onto black.
    mVisual = DefaultVisual(mDisplay, screen);
    mDepth = DefaultDepth(mDisplay, screen);
    mColormap = DefaultColormap(mDisplay, screen);
    mRed = ChannelOf(mVisual->red_mask);
    mGreen = ChannelOf(mVisual->green_mask);
    mBlue = ChannelOf(mVisual->blue_mask);
  }
  mWidth = width;
  mHeight = height;

  int workX = 0;
  int workY = 0;
  int workWidth = 0;
  int workHeight = 0;
  WorkArea(workX, workY, workWidth, workHeight);
  // Half of the area's two edges less the image: an area from x 0 to 1920 with a 600 pixel image
  // gives 660. An image larger than the area sticks out equally on both sides.
  const int left = (workX + (workX + workWidth) - width) / 2;
  const int top = (workY + (workY + workHeight) - height) / 2;

  XSetWindowAttributes attributes{};
  attributes.override_redirect = True;  // no frame, no focus
  // Needed with a depth other than the root's: the default border is copied from the parent and
  // would cause BadMatch.
  attributes.border_pixel = 0;
  attributes.background_pixel = 0;
  attributes.colormap = mColormap;
  mWindow = XCreateWindow(mDisplay, root, left, top, static_cast<unsigned>(width),
                          static_cast<unsigned>(height), 0, mDepth, InputOutput, mVisual,
                          CWOverrideRedirect | CWBorderPixel | CWBackPixel | CWColormap,
                          &attributes);
  if (mWindow == 0) {
    error = "XCreateWindow failed";
    return false;
  }
  XStoreName(mDisplay, mWindow, title.c_str());

  mPixmap = XCreatePixmap(mDisplay, mWindow, static_cast<unsigned>(width),
                          static_cast<unsigned>(height), static_cast<unsigned>(mDepth));
  // Made without data first, so that Xlib works out bytes_per_line, padded to 32 bits, for the
  // allocation below.
  XImage *image = XCreateImage(mDisplay, mVisual, static_cast<unsigned>(mDepth), ZPixmap, 0,
                               nullptr, static_cast<unsigned>(width),
                               static_cast<unsigned>(height), 32, 0);
  if (image == nullptr) {
    error = "XCreateImage failed";
    return false;
  }
  // Must come from malloc, because XDestroyImage releases it with free.
  image->data = static_cast<char *>(std::malloc(static_cast<size_t>(image->bytes_per_line) * height));
  if (image->data == nullptr) {
    XDestroyImage(image);
    error = "out of memory";
    return false;
  }
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // XPutPixel takes care of the image's byte order and bits per pixel.
      XPutPixel(image, x, y, PixelOf(pixels[static_cast<size_t>(y) * width + x]));
    }
  }
  GC gc = XCreateGC(mDisplay, mPixmap, 0, nullptr);
  XPutImage(mDisplay, mPixmap, gc, image, 0, 0, 0, 0, static_cast<unsigned>(width),
            static_cast<unsigned>(height));
  XFreeGC(mDisplay, gc);
  XDestroyImage(image);  // frees the pixel data too
  // Set before mapping, so that the window's first appearance already shows the image.
  XSetWindowBackgroundPixmap(mDisplay, mWindow, mPixmap);
  XMapRaised(mDisplay, mWindow);
  // Waits until the server has handled the requests; False keeps queued events.
  XSync(mDisplay, False);
  return true;
}

void LX11SplashWindow::SetProgress(int32_t position) {
  if (mWindow == 0) return;
  position = std::clamp(position, 0, 100);
  if (mTrack == 0) {
    // For a 600 pixel image the inset is 24 and the bar 552 wide.
    const int inset = mWidth / 25;
    mBarWidth = std::max(1, mWidth - 2 * inset);
    XSetWindowAttributes attributes{};
    attributes.border_pixel = 0;
    attributes.colormap = mColormap;
    attributes.background_pixel = PixelOf(kTrackColor);
    mTrack = XCreateWindow(mDisplay, mWindow, inset, mHeight - 20, static_cast<unsigned>(mBarWidth),
                           16, 0, mDepth, InputOutput, mVisual,
                           CWBorderPixel | CWBackPixel | CWColormap, &attributes);
    attributes.background_pixel = ColorRefPixel(mBarColor);
    // Width 1 is a placeholder; the fill stays unmapped until the code below gives it a real
    // width.
    mFill = XCreateWindow(mDisplay, mTrack, 0, 0, 1, 16, 0, mDepth, InputOutput, mVisual,
                          CWBorderPixel | CWBackPixel | CWColormap, &attributes);
    XMapWindow(mDisplay, mTrack);
  }
  // Multiplied before dividing, so that the fraction survives: 552 * 50 / 100 = 276. The result
  // rounds down, so a bar under 100 pixels wide can still be empty at position 1.
  const int filled = mBarWidth * position / 100;
  // X has no windows of width 0: an empty bar hides its filled part.
  if (filled > 0) {
    XResizeWindow(mDisplay, mFill, static_cast<unsigned>(filled), 16);
    XMapWindow(mDisplay, mFill);
  } else {
    XUnmapWindow(mDisplay, mFill);
  }
  // No event loop runs here to send Xlib's buffered requests, so they are pushed out now.
  XFlush(mDisplay);
}

void LX11SplashWindow::SetBarColor(uint32_t colorRef) {
  mBarColor = colorRef;
  if (mFill == 0) return;
  // A new background does not repaint what is already on screen; clearing the window does.
  XSetWindowBackground(mDisplay, mFill, ColorRefPixel(colorRef));
  XClearWindow(mDisplay, mFill);
  XFlush(mDisplay);
}

void LX11SplashWindow::Destroy() {
  // Makes a repeated call do nothing, such as the destructor's after an explicit Destroy.
  if (mDisplay == nullptr) return;
  if (mWindow != 0) XDestroyWindow(mDisplay, mWindow);  // with the bar inside it
  if (mPixmap != 0) XFreePixmap(mDisplay, mPixmap);
  if (mOwnColormap) XFreeColormap(mDisplay, mColormap);
  // Comes last, since the releases above need the connection.
  XCloseDisplay(mDisplay);
  mDisplay = nullptr;
  mWindow = 0;
  mPixmap = 0;
  mTrack = 0;
  mFill = 0;
  // Cleared so that a later Create that falls back to the default colormap does not have it freed.
  mOwnColormap = false;
}

}  // namespace

// The object opens no display connection until Create is called.
std::unique_ptr<ISplashWindow> CreateX11SplashWindow() {
  return std::make_unique<LX11SplashWindow>();
}

}  // namespace ZR::Platform
