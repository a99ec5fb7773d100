#pragma once
// The splash window: an image with per-pixel transparency in a frameless window centred in the
// screen's work area, with a progress bar along its bottom. It belongs to the splash thread,
// which makes it, drives it and destroys it; nothing else touches it (its display connection is
// its own, since the toolkit may be used from the main thread only).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace ZR::Platform {

class ISplashWindow {
 public:
  virtual ~ISplashWindow() = default;

  // Shows the image (straight 0xAARRGGBB pixels, row by row) without taking the focus. False,
  // with the reason in error, when no window could be made (no display).
  virtual bool Create(const std::vector<uint32_t> &pixels, int32_t width, int32_t height,
                      const std::string &title, std::string &error) = 0;
  virtual bool HasProgressBar() = 0;
  // Sets the bar to a position from 0 to 100, making it (at 0) on first use: inset by a 25th of
  // the image's width on either side, 16 pixels high, 20 pixels above the image's bottom.
  virtual void SetProgress(int32_t position) = 0;
  // The bar's colour as 0x00BBGGRR.
  virtual void SetBarColor(uint32_t colorRef) = 0;
  // Takes the bar and the window away and closes the display connection.
  virtual void Destroy() = 0;
};

// Xlib on a display connection of its own; an ARGB visual when the display has one.
std::unique_ptr<ISplashWindow> CreateX11SplashWindow();

}  // namespace ZR::Platform
