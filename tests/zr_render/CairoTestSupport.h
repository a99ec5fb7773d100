#pragma once
// What the cairo renderer's tests share: a renderer painting into a window context whose pixels
// are read back, small bitmaps made pixel by pixel, and pixel comparison with a tolerance.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "ZRFramework/Renderer/Gdi/GDIRenderer.h"
#include "ZRFramework/Utilities/Graphics/Bitmap.h"

namespace ZR::Testing {

// Pixels (0xAARRGGBB) and colours the drawing tests paint with.
inline constexpr uint32_t kNone = 0x00000000;
inline constexpr uint32_t kRed = 0xFFFF0000;
inline constexpr uint32_t kGreen = 0xFF00FF00;
inline constexpr uint32_t kBlue = 0xFF0000FF;
inline const ColorRGBA kRedColor(1, 0, 0, 1);
inline const ColorRGBA kBlueColor(0, 0, 1, 1);

inline std::string Hex(uint32_t value) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%08X", value);
  return text;
}

// Whether two 0xAARRGGBB values differ by at most tolerance in every channel.
inline bool NearArgb(uint32_t a, uint32_t b, int tolerance) {
  for (int shift = 0; shift < 32; shift += 8) {
    if (std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)) >
        tolerance) {
      return false;
    }
  }
  return true;
}

// A bitmap of width x height from rows of 0xAARRGGBB values.
inline ConstRCPtr<LBitmap> MakeBitmap(int32_t width, int32_t height,
                                      const std::vector<uint32_t> &pixels) {
  BitmapInMemoryWriter writer({width, height});
  for (int32_t y = 0; y < height; ++y) {
    for (int32_t x = 0; x < width; ++x) {
      EXPECT_EQ(writer.SetPixel(x, y, pixels[static_cast<size_t>(y * width + x)]), S_OK);
    }
  }
  return writer.GetBitmap();
}

// A cairo renderer made through the factory, painting into a window context of kWidth x kHeight
// (without a window to copy to) from SetUp to TearDown.
class CairoPaintTest : public testing::Test {
 protected:
  static constexpr int32_t kWidth = 80;
  static constexpr int32_t kHeight = 60;

  void SetUp() override {
    RegisterGDIRenderer();
    mRenderer = RCPtr<LGDIRenderer>::Downcast(
        LRenderer::Create(kRendererTypeGDI, {0, 0, kWidth, kHeight}, nullptr));
    ASSERT_FALSE(mRenderer.IsNull());
    ASSERT_EQ(mRenderer->InitRenderContextInfo({0, 0, kWidth, kHeight}, nullptr, false, mContext),
              S_OK);
    mRenderer->RenderStart(mContext);
  }
  void TearDown() override {
    if (mRenderer->HasCurrentContext()) mRenderer->RenderFinish(mContext);
  }

  LGDIRenderContextInfo &Context() { return static_cast<LGDIRenderContextInfo &>(*mContext); }
  uint32_t Pixel(int32_t x, int32_t y) { return Context().GetFrontSurface()->GetPixel(x, y); }

  RCPtr<LGDIRenderer> mRenderer;
  RCPtr<LRenderContextInfo> mContext;
};

}  // namespace ZR::Testing
