#pragma once
// What the standard controls' picture tests share: a root window that draws with the cairo
// renderer (texts measured as they are drawn), its whole client area painted and written as a
// PNG file into the test's output folder, read back through the program's PNG decoder, and the
// colour of a pixel as "RRGGBB" text for readable expectations.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "ZRFramework/ControlBase/RootWindow.h"
#include "ZRFramework/Renderer/RectRegion.h"
#include "ZRFramework/System/RootWindowInterface.h"
#include "tests/support/RenderContextPng.h"
#include "tests/support/WindowPicture.h"

namespace ZR::Testing {

// A colour as "RRGGBB" (alpha left out).
inline std::string ColourHex(uint32_t value) {
  char text[16];
  std::snprintf(text, sizeof text, "%06X", value & 0xFFFFFF);
  return text;
}

// The colour of the pixel at (x, y) of a read-back picture; "no image" without one.
inline std::string PixelHex(const RCPtr<LPixelBuffer<int32_t>> &pixels, double x, double y) {
  if (pixels.IsNull()) return "no image";
  return ColourHex(
      ReadPixel<int32_t>(*pixels, static_cast<int32_t>(x), static_cast<int32_t>(y)));
}

// Adds painting to a standard-controls fixture (Base: ControlsTest or one derived from it).
template <class Base>
class TPaintingTest : public Base {
 protected:
  // Makes the cairo renderer for a client area of the size; texts are then measured by it.
  void StartPainting(int32_t width, int32_t height) {
    mPaintSize = {width, height};
    mCairo = CreateCairoRenderer({0, 0, width, height});
    ASSERT_FALSE(mCairo.IsNull());
    this->mServices.mMeasurementRenderer = mCairo;
  }

  // A root window over a fake native window of the painting size, drawn by the cairo renderer,
  // whose root control is made from the named top-level descriptor and laid out; null, with a
  // test failure, when it cannot be made.
  RCPtr<LControl> OpenPaintedRoot(const wchar_t *rootName) {
    this->mNative.push_back(std::make_unique<CFakeWindowServices>());
    this->mNative.back()->mClientSize = mPaintSize;
    const RCPtr<LRootWindow> window = LRootWindow::Create(mCairo, this->mNative.back().get());
    this->mServices.AddRootWindow(RCPtr<IRootWindow>(window.Get()));
    this->mWindows.push_back(window);
    if (window->CreateRootControl(rootName) < 0) {
      ADD_FAILURE() << "cannot create the root control";
      return nullptr;
    }
    window->ProcessLayoutQueue(INT32_MAX);
    mPaintedWindow = window;
    return window->GetRootControl();
  }

  // Paints the whole window, writes it to <output>/<name>.png and reads it back.
  RCPtr<LPixelBuffer<int32_t>> PaintToPng(const std::string &name) {
    return PaintWindowToPng(mCairo, mPaintedWindow, mPaintSize, ZR_CONTROLS_OUTPUT, name);
  }

  RCPtr<LRenderer> mCairo;
  RCPtr<LRootWindow> mPaintedWindow;
  SizeT<int32_t> mPaintSize{0, 0};
};

}  // namespace ZR::Testing
