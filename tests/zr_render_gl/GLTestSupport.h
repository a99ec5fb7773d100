#pragma once
// What the OpenGL renderer's tests share: software GL (llvmpipe gives the same pixels on every
// machine), the renderer services with a windowless OpenGL renderer as the measurement renderer
// (fonts measure once, so it is set before any font is measured), and a windowless renderer
// drawing into an offscreen context whose pixels are read back.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "ZRFramework/Renderer/OpenGL/GLRenderer.h"
#include "tests/support/RendererServicesDouble.h"

namespace ZR::Testing {

// A polyline through the points, drawn `lineWidth` wide.
inline PolylineT<float> MakePolyline(const std::vector<PointT<float>> &points,
                                     float lineWidth = 1) {
  PolylineT<float> polyline;
  for (const PointT<float> &point : points) polyline.AddPoint(point.x, point.y);
  polyline.SetLineWidth(lineWidth);
  return polyline;
}

// The services installed for the whole test program.
CRendererServicesDouble &GetGLTestServices();

inline std::string Hex(uint32_t value) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%08X", value);
  return text;
}

// Whether the red, green and blue of two 0xAARRGGBB values differ by at most tolerance.
inline bool NearRgb(uint32_t a, uint32_t b, int tolerance) {
  for (int shift = 0; shift < 24; shift += 8) {
    const int difference =
        static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF);
    if (difference > tolerance || -difference > tolerance) return false;
  }
  return true;
}

// A windowless OpenGL renderer made through the factory.
RCPtr<LGLRenderer> MakeWindowlessGLRenderer();

// Pixels read back from a context, 0xAARRGGBB, rows top-down.
struct PixelImage {
  int32_t width = 0;
  int32_t height = 0;
  std::vector<uint32_t> pixels;

  // 0 outside.
  uint32_t At(int32_t x, int32_t y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return 0;
    return pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
  }
};

PixelImage ReadGLPixels(LGLRenderer &renderer, const RCPtr<LRenderContextInfo> &context);

// A windowless OpenGL renderer in a frame of an offscreen context of kWidth x kHeight from
// SetUp to TearDown.
class GLOffscreenTest : public testing::Test {
 protected:
  static constexpr int32_t kWidth = 80;
  static constexpr int32_t kHeight = 60;

  void SetUp() override;
  void TearDown() override;

  // Reads the context (the frame goes on).
  PixelImage Read() { return ReadGLPixels(*mRenderer, mContext); }
  uint32_t Pixel(int32_t x, int32_t y) { return Read().At(x, y); }

  RCPtr<LGLRenderer> mRenderer;
  RCPtr<LRenderContextInfo> mContext;
};

}  // namespace ZR::Testing
