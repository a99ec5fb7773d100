// What the cairo renderer makes and keeps of the bitmaps it draws: only the part of a destination
// that the clip lets through is prepared, an image is premultiplied once however many sizes draw
// it, the prepared bitmaps hold no more pixels than their bound, and what drawing keeps is spent
// on the skin tree's pixel budget, a bitmap there is no room to keep being drawn straight from
// its image, and an image there is no room to keep from a copy of what shows.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "ZRFramework/Renderer/Gdi/GDIRenderer.h"
#include "ZRFramework/System/ApplicationServices.h"
#include "ZRFramework/Utilities/Graphics/Bitmap.h"
#include "ZRFramework/Utilities/Graphics/PixelBudget.h"
#include "ZRFramework/Utilities/Graphics/PixelBufferPremultiplied.h"
#include "tests/support/RendererServicesDouble.h"
#include "tests/zr_render/CairoTestSupport.h"

namespace ZR {
namespace {

using Testing::CairoPaintTest;
using Testing::CRendererServicesDouble;
using Testing::Hex;
using Testing::kBlue;
using Testing::kGreen;
using Testing::kRed;
using Testing::MakeBitmap;

constexpr uint32_t kOpaqueWhite = 0xFFFFFFFF;

// Red, green / blue, white.
ConstRCPtr<LBitmap> QuarterColours() { return MakeBitmap(2, 2, {kRed, kGreen, kBlue, kOpaqueWhite}); }

// An image of width x height, each pixel its own, all of the alpha.
ConstRCPtr<LBitmap> ShadedImage(int32_t width, int32_t height, uint32_t alpha) {
  BitmapInMemoryWriter writer({width, height});
  for (int32_t y = 0; y < height; ++y) {
    for (int32_t x = 0; x < width; ++x) {
      writer.SetPixel(x, y, alpha << 24 | static_cast<uint32_t>(x & 0xFF) << 16 | static_cast<uint32_t>(y & 0xFF));
    }
  }
  return writer.GetBitmap();
}

// The pixels of every prepared bitmap the renderer keeps, and the largest of them.
struct SKept {
  uint64_t pixels = 0;
  int32_t widest = 0;
  int32_t highest = 0;
};

SKept KeptOf(const LGDIRenderer &renderer) {
  SKept kept;
  const LGDIRenderer::BitmapCache &cache = renderer.GetBitmapCache();
  for (int32_t slot = 0; slot < cache.GetCapacity(); ++slot) {
    const ConstRCPtr<LGDIRenderer::LCachedBitmap> &bitmap = cache.GetSlot(slot).mObject;
    if (bitmap.IsNull()) continue;
    const int32_t width = cairo_image_surface_get_width(bitmap->GetSurface());
    const int32_t height = cairo_image_surface_get_height(bitmap->GetSurface());
    kept.pixels += static_cast<uint64_t>(width) * static_cast<uint64_t>(height);
    kept.widest = std::max(kept.widest, width);
    kept.highest = std::max(kept.highest, height);
  }
  return kept;
}

TEST_F(CairoPaintTest, ADestinationLargerThanTheWindowPreparesOnlyWhatTheClipLetsThrough) {
  // A 2 x 2 image stretched over sixteen panels of about 8000 x 8000, each centred on the
  // window's middle, so that the four quarters meet there.
  const ConstRCPtr<LBitmap> quarters = QuarterColours();
  for (int32_t i = 0; i < 16; ++i) {
    const int32_t side = 8000 + 2 * i;
    mRenderer->DrawBitmap(quarters, {kWidth / 2 - side / 2, kHeight / 2 - side / 2, side, side}, kResizeStretch);
  }
  EXPECT_EQ(Hex(Pixel(kWidth / 2 - 1, kHeight / 2 - 1)), Hex(kRed));
  EXPECT_EQ(Hex(Pixel(kWidth / 2, kHeight / 2 - 1)), Hex(kGreen));
  EXPECT_EQ(Hex(Pixel(kWidth / 2 - 1, kHeight / 2)), Hex(kBlue));
  EXPECT_EQ(Hex(Pixel(kWidth - 1, kHeight - 1)), Hex(kOpaqueWhite));
  const SKept kept = KeptOf(*mRenderer);
  EXPECT_LE(kept.widest, kWidth);
  EXPECT_LE(kept.highest, kHeight);
  EXPECT_EQ(kept.pixels, uint64_t{16} * kWidth * kHeight);

  // Within a smaller clip, and partly outside the window, only the part that shows.
  mRenderer->PushClip({10, 10, 20, 15}, {0, 0, kWidth, kHeight}, nullptr, true);
  mRenderer->DrawBitmap(quarters, {-4000, -4000, 8002, 8002}, kResizeTile);
  mRenderer->PopState();
  EXPECT_EQ(Hex(Pixel(10, 10)), Hex(kRed));
  EXPECT_EQ(Hex(Pixel(11, 10)), Hex(kGreen));
  EXPECT_EQ(Hex(Pixel(29, 23)), Hex(kOpaqueWhite));
  EXPECT_EQ(KeptOf(*mRenderer).pixels, uint64_t{16} * kWidth * kHeight + 20 * 15);
}

TEST_F(CairoPaintTest, AnImageIsPremultipliedOnceHoweverManySizesDrawIt) {
  // An opaque image is premultiplied already: it is drawn from its own pixels.
  for (const uint32_t alpha : {0x80u, 0xFFu}) {
    SCOPED_TRACE(alpha);
    const ConstRCPtr<LBitmap> image = ShadedImage(240, 160, alpha);
    // Cut-outs of it too: they draw from the same premultiplied copy.
    const ConstRCPtr<LBitmap> cut = image->CreateSubBitmap(100, 50, 120, 80);
    const uint64_t before = GetPremultipliedPixelCount();
    for (int32_t i = 0; i < 100; ++i) {
      mRenderer->DrawBitmap(i % 2 == 0 ? image : cut, {0, 0, 300 + i, 200 + i}, kResizeStretch);
    }
    EXPECT_EQ(GetPremultipliedPixelCount() - before, alpha == 0xFF ? 0U : uint64_t{240} * 160);
  }
  // The last one drawn, the opaque image's cut-out stretched to 399 x 299, shows its own pixels.
  EXPECT_EQ(Hex(Pixel(0, 0)), Hex(0xFF000000u | 100u << 16 | 50u));
  EXPECT_EQ(mRenderer->GetKeptImageCount(), 2U);
}

TEST(CairoBitmapKeeping, ThePreparedBitmapsHoldNoMorePixelsThanTheirBound) {
  // Room for three bitmaps of 60 x 50, and none that fills the window of 120 x 100.
  constexpr uint64_t kCapacity = 10000;
  const RCPtr<LGDIRenderer> renderer = LGDIRenderer::Create(kCapacity);
  RCPtr<LRenderContextInfo> context;
  ASSERT_EQ(renderer->InitRenderContextInfo({0, 0, 120, 100}, nullptr, false, context), S_OK);
  LGDIRendererOffscreenSurface &surface = *static_cast<LGDIRenderContextInfo &>(*context).GetFrontSurface();
  const ConstRCPtr<LBitmap> quarters = QuarterColours();
  const auto paint = [&](const std::vector<int32_t> &heights) {
    renderer->RenderStart(context);
    for (const int32_t height : heights) renderer->DrawBitmap(quarters, {0, 0, 60, height}, kResizeStretch);
    renderer->RenderFinish(context);
  };
  // 60 x 50, 51, 52, ..., each in a paint of its own: the fourth and the fifth let go of the one
  // drawn longest ago.
  const uint64_t keptAfter[] = {3000, 3000 + 3060, 3000 + 3060 + 3120, 3060 + 3120 + 3180, 3120 + 3180 + 3240};
  for (int32_t i = 0; i < 5; ++i) {
    paint({50 + i});
    const SKept kept = KeptOf(*renderer);
    EXPECT_EQ(kept.pixels, keptAfter[i]) << i;
    // With the image's own four pixels, which the renderer keeps too.
    EXPECT_EQ(renderer->GetKeptPixels().GetSpent(), kept.pixels + 4) << i;
  }
  EXPECT_EQ(Hex(surface.GetPixel(59, 53)), Hex(kOpaqueWhite));
  // Five larger ones in one paint: the two that fit together are kept through it (the earlier
  // paints' let go of), the others drawn straight.
  paint({60, 61, 62, 63, 64});
  EXPECT_EQ(KeptOf(*renderer).pixels, 3600U + 3660);
  EXPECT_EQ(Hex(surface.GetPixel(59, 63)), Hex(kOpaqueWhite));
  // Larger than the capacity: drawn, and not kept.
  const SKept before = KeptOf(*renderer);
  renderer->RenderStart(context);
  renderer->DrawBitmap(quarters, {0, 0, 120, 100}, kResizeStretch);
  EXPECT_EQ(Hex(surface.GetPixel(119, 99)), Hex(kOpaqueWhite));
  EXPECT_EQ(Hex(surface.GetPixel(0, 0)), Hex(kRed));
  renderer->RenderFinish(context);
  EXPECT_EQ(KeptOf(*renderer).pixels, before.pixels);
}

TEST(CairoBitmapKeeping, WhatDrawingKeepsIsSpentOnTheTreesBudgetAndGivenBackWhenLetGo) {
  struct SCase {
    const char *name;
    uint64_t bound;
    uint64_t spentWhileKept;  // the image's 40 x 40 premultiplied, and the prepared 80 x 60
  };
  const SCase cases[] = {
      {"room for both", 10000, 1600 + 4800},
      // Drawn straight from its premultiplied image, nothing prepared.
      {"no room for the prepared bitmap", 3000, 1600},
      // The image cannot be kept: drawn from a copy of the part that shows, made for that
      // drawing alone and spent on nothing.
      {"no room for the image", 1000, 0},
  };
  RegisterGDIRenderer();
  // Not opaque, so that drawing makes a premultiplied copy of it.
  constexpr uint32_t kHalfBlue = 0x800000FF;
  const ConstRCPtr<LBitmap> image = MakeBitmap(40, 40, std::vector<uint32_t>(1600, kHalfBlue));
  for (const SCase &c : cases) {
    SCOPED_TRACE(c.name);
    CRendererServicesDouble services;
    const CAutoApplicationServices installed(&services);
    services.mPixelBudget = new LPixelBudget(c.bound);
    {
      const RCPtr<LGDIRenderer> renderer = LGDIRenderer::Create();
      RCPtr<LRenderContextInfo> context;
      ASSERT_EQ(renderer->InitRenderContextInfo({0, 0, 80, 60}, nullptr, false, context), S_OK);
      renderer->RenderStart(context);
      renderer->DrawBitmap(image, {0, 0, 80, 60}, kResizeStretch);
      const uint32_t corner = static_cast<LGDIRenderContextInfo &>(*context).GetFrontSurface()->GetPixel(79, 59);
      renderer->RenderFinish(context);
      EXPECT_TRUE(Testing::NearArgb(corner, kHalfBlue, 1)) << Hex(corner);
      EXPECT_EQ(services.mPixelBudget->GetSpent(), c.spentWhileKept);
      EXPECT_EQ(KeptOf(*renderer).pixels, c.spentWhileKept > 1600 ? 4800U : 0U);
    }
    EXPECT_EQ(services.mPixelBudget->GetSpent(), 0U);
  }
}

}  // namespace
}  // namespace ZR
