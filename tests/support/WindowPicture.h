#pragma once
// A root window's whole client area painted by the cairo renderer, written as <folder>/<name>.png
// and read back through the program's PNG decoder, for tests that check drawing by its pixels.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "ZRFramework/ControlBase/RootWindow.h"
#include "ZRFramework/Renderer/RectRegion.h"
#include "tests/support/RenderContextPng.h"

namespace ZR::Testing {

// The picture of the window (which the cairo renderer draws) at the client size; null, with a
// test failure where something could not be made, written or read, when there is none.
inline RCPtr<LPixelBuffer<int32_t>> PaintWindowToPng(const RCPtr<LRenderer> &cairo,
                                                     const RCPtr<LRootWindow> &window,
                                                     SizeT<int32_t> size,
                                                     const std::string &folder,
                                                     const std::string &name) {
  RCPtr<LRenderContextInfo> context;
  EXPECT_EQ(cairo->InitRenderContextInfo({0, 0, size.width, size.height}, nullptr, false, context),
            S_OK);
  if (context.IsNull() || window.IsNull()) return nullptr;
  cairo->RenderStart(context);
  RectRegion region;
  region.AddRect(0, 0, size.width, size.height);
  window->Paint(region);
  cairo->RenderFinish(context);
  std::filesystem::create_directories(folder);
  const std::string path = (std::filesystem::path(folder) / (name + ".png")).string();
  EXPECT_EQ(WriteRenderContextPng(context, path), S_OK) << path;
  std::string error;
  RCPtr<LPixelBuffer<int32_t>> pixels = ReadPngFile(path, error);
  EXPECT_FALSE(pixels.IsNull()) << error;
  if (!pixels.IsNull()) {
    EXPECT_EQ(pixels->GetWidth(), size.width);
    EXPECT_EQ(pixels->GetHeight(), size.height);
  }
  return pixels;
}

}  // namespace ZR::Testing
