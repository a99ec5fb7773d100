// The images the cairo renderers keep for drawing: what one renderer keeps stays within its
// bound and goes once nothing else holds the image, the renderers of several windows share one
// premultiplied copy of an image, and an image there is no room to keep is drawn from a copy of
// only what shows, pixel for pixel as a kept one is.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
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

using Testing::CRendererServicesDouble;
using Testing::Hex;

// An image of width x height whose pixels differ from their neighbours, all of the alpha; seed
// tells images apart.
ConstRCPtr<LBitmap> PatternedImage(int32_t width, int32_t height, uint32_t alpha, uint32_t seed = 0) {
  BitmapInMemoryWriter writer({width, height});
  for (int32_t y = 0; y < height; ++y) {
    for (int32_t x = 0; x < width; ++x) {
      const uint32_t red = (static_cast<uint32_t>(x) * 7 + seed) & 0xFF;
      const uint32_t green = (static_cast<uint32_t>(y) * 11 + seed * 3) & 0xFF;
      writer.SetPixel(x, y, alpha << 24 | red << 16 | green << 8 | 0x40u);
    }
  }
  return writer.GetBitmap();
}

// A renderer and a window context it paints into.
struct SWindow {
  SWindow(uint64_t capacity, int32_t width, int32_t height) : renderer(LGDIRenderer::Create(capacity)) {
    EXPECT_EQ(renderer->InitRenderContextInfo({0, 0, width, height}, nullptr, false, context), S_OK);
  }
  template <class Draw>
  void Paint(Draw draw) {
    renderer->RenderStart(context);
    draw(*renderer);
    renderer->RenderFinish(context);
  }
  uint32_t Pixel(int32_t x, int32_t y) const {
    return static_cast<LGDIRenderContextInfo &>(*context).GetFrontSurface()->GetPixel(x, y);
  }
  // The pixels the renderer's prepared bitmaps hold.
  uint64_t PreparedPixels() const {
    uint64_t pixels = 0;
    const LGDIRenderer::BitmapCache &cache = renderer->GetBitmapCache();
    for (int32_t slot = 0; slot < cache.GetCapacity(); ++slot) {
      const ConstRCPtr<LGDIRenderer::LCachedBitmap> &bitmap = cache.GetSlot(slot).mObject;
      if (bitmap.IsNull()) continue;
      pixels += static_cast<uint64_t>(cairo_image_surface_get_width(bitmap->GetSurface())) *
                static_cast<uint64_t>(cairo_image_surface_get_height(bitmap->GetSurface()));
    }
    return pixels;
  }

  RCPtr<LGDIRenderer> renderer;
  RCPtr<LRenderContextInfo> context;
};

class CairoKeptImagesTest : public testing::Test {
 protected:
  void SetUp() override { RegisterGDIRenderer(); }

  CRendererServicesDouble mServices;
  CAutoApplicationServices mInstalled{&mServices};
};

TEST_F(CairoKeptImagesTest, ImagesLetGoAfterTheirPaintLeaveNothingAndWhatIsKeptStaysInTheBound) {
  mServices.mPixelBudget = new LPixelBudget(uint64_t{1} << 30);
  const size_t drawnImagesBefore = LGDIDrawnImage::GetLiveCount();
  // Room for three images of 100 x 60 with a few prepared bitmaps.
  constexpr uint64_t kCapacity = 20000;
  constexpr uint64_t kImagePixels = 100 * 60;
  SWindow window(kCapacity, 160, 100);
  const auto keptPixels = [&] { return window.renderer->GetKeptImageCount() * kImagePixels + window.PreparedPixels(); };
  // Translucent (premultiplied copies) and opaque (their own pixels) in turn, each drawn whole
  // and as a cut-out, as a palette draws each new hue and lets the last one go.
  for (uint32_t i = 0; i < 30; ++i) {
    SCOPED_TRACE(i);
    ConstRCPtr<LBitmap> image = PatternedImage(100, 60, i % 2 == 0 ? 0x80 : 0xFF, i);
    ConstRCPtr<LBitmap> cut = image->CreateSubBitmap(10, 10, 50, 30);
    window.Paint([&](LGDIRenderer &renderer) {
      renderer.DrawBitmap(image, {0, 0, 150, 90}, kResizeStretch);
      renderer.DrawBitmap(cut, {0, 0, 40, 30}, kResizeStretch);
    });
    // The one before was let go after its paint: this paint's end let go of it in turn.
    EXPECT_EQ(window.renderer->GetKnownImageCount(), 1u);
    EXPECT_LE(keptPixels(), kCapacity);
    EXPECT_EQ(window.renderer->GetKeptPixels().GetSpent(), keptPixels());
    image.Reset();
    cut.Reset();
  }
  // Images the window keeps drawing while something else holds them all: the renderer lets go
  // of those the paint has not drawn to stay in its bound.
  std::vector<ConstRCPtr<LBitmap>> held;
  for (uint32_t i = 0; i < 12; ++i) held.push_back(PatternedImage(100, 60, i % 2 == 0 ? 0x80 : 0xFF, 100 + i));
  for (size_t i = 0; i < held.size(); ++i) {
    window.Paint([&](LGDIRenderer &renderer) { renderer.DrawBitmap(held[i], {0, 0, 100, 60}, kResizeStretch); });
    EXPECT_LE(keptPixels(), kCapacity) << i;
  }
  EXPECT_EQ(Hex(window.Pixel(3, 2)), Hex(0xFF000000u | (3u * 7 + 111) << 16 | (2u * 11 + 333) % 256 << 8 | 0x40u));
  held.clear();
  // Once a paint has ended after the last of them was let go, nothing of them is left.
  window.Paint([](LGDIRenderer &) {});
  EXPECT_EQ(window.renderer->GetKnownImageCount(), 0u);
  EXPECT_EQ(window.renderer->GetKeptPixels().GetSpent(), 0u);
  EXPECT_EQ(window.PreparedPixels(), 0u);
  EXPECT_EQ(mServices.mPixelBudget->GetSpent(), 0u);
  EXPECT_EQ(LGDIDrawnImage::GetLiveCount(), drawnImagesBefore);
}

TEST_F(CairoKeptImagesTest, WindowsSharingTranslucentImagesAtTheLoadBoundDrawEveryPart) {
  // A tree's budget as its load leaves it: its images hold the bound of what a load may count,
  // and the budget is three times that, as the tree's is (a third for the images, a third for
  // drawing's premultiplied copies, a third for the prepared bitmaps).
  constexpr int32_t kSide = 60;
  constexpr uint32_t kImages = 3;
  constexpr uint64_t kLoadPixels = uint64_t{kImages} * kSide * kSide;
  mServices.mPixelBudget = new LPixelBudget(3 * kLoadPixels);
  ASSERT_TRUE(mServices.mPixelBudget->TrySpend(kLoadPixels));
  std::vector<ConstRCPtr<LBitmap>> images;
  for (uint32_t i = 0; i < kImages; ++i) images.push_back(PatternedImage(kSide, kSide, 0xC0, 40 * i));
  // Five windows, each drawing every image at its own size and stretched beside it.
  std::vector<SWindow> windows;
  for (int32_t i = 0; i < 5; ++i) windows.emplace_back(LGDIRenderer::kKeptPixelCapacity, kImages * kSide, 2 * kSide);
  const uint64_t premultipliedBefore = GetPremultipliedPixelCount();
  for (SWindow &window : windows) {
    window.Paint([&](LGDIRenderer &renderer) {
      for (uint32_t i = 0; i < kImages; ++i) {
        renderer.DrawBitmap(images[i], {static_cast<int32_t>(i) * kSide, 0, kSide, kSide}, kResizeStretch);
        renderer.DrawBitmap(images[i], {static_cast<int32_t>(i) * kSide, kSide, kSide / 2, kSide}, kResizeStretch);
      }
    });
  }
  for (size_t w = 0; w < windows.size(); ++w) {
    for (uint32_t i = 0; i < kImages; ++i) {
      SCOPED_TRACE("window " + std::to_string(w) + ", image " + std::to_string(i));
      const uint32_t corner = PremultiplyArgb(0xC0000000u | (40 * i) << 16 | (120 * i % 256) << 8 | 0x40u);
      EXPECT_TRUE(Testing::NearArgb(windows[w].Pixel(static_cast<int32_t>(i) * kSide, 0), UnpremultiplyArgb(corner), 1))
          << Hex(windows[w].Pixel(static_cast<int32_t>(i) * kSide, 0));
      EXPECT_TRUE(Testing::NearArgb(windows[w].Pixel(static_cast<int32_t>(i) * kSide, kSide), UnpremultiplyArgb(corner), 1))
          << Hex(windows[w].Pixel(static_cast<int32_t>(i) * kSide, kSide));
    }
  }
  // One premultiplied copy of each image for all the windows.
  EXPECT_EQ(GetPremultipliedPixelCount() - premultipliedBefore, kLoadPixels);
  EXPECT_LE(mServices.mPixelBudget->GetSpent(), 3 * kLoadPixels);
  // The images let go, the end of one window's paint lets every window let go of them.
  images.clear();
  windows.front().Paint([](LGDIRenderer &) {});
  for (const SWindow &window : windows) EXPECT_EQ(window.renderer->GetKnownImageCount(), 0u);
  EXPECT_EQ(mServices.mPixelBudget->GetSpent(), kLoadPixels);
}

TEST_F(CairoKeptImagesTest, AnImageThereIsNoRoomToKeepIsDrawnFromACopyOfWhatShowsAsAKeptOneIs) {
  // Every way of fitting, through a clip of 30 x 20 inside an 80 x 60 window: a renderer with room
  // for the prepared part but not the image draws what one that keeps the image draws.
  struct SCase {
    const char *name;
    RectT<int32_t> cut;  // of the 64 x 48 image; may reach past it
    RectT<int32_t> destination;
    ResizeType resize;
    bool wholePicture;  // whether what shows samples the whole picture
  };
  const SCase cases[] = {
      {"stretched larger", {0, 0, 64, 48}, {-20, -10, 150, 110}, kResizeStretch, false},
      {"stretched smaller", {0, 0, 64, 48}, {2, 3, 70, 50}, kResizeStretch, false},
      {"at its own size, cut out", {5, 7, 40, 30}, {12, 9, 40, 30}, kResizeStretch, false},
      {"tiled", {8, 8, 16, 12}, {0, 0, 80, 60}, kResizeTile, true},
      {"centred", {0, 0, 64, 48}, {0, 0, 80, 60}, kResizeCenter, false},
      {"fitted", {0, 0, 64, 48}, {1, 1, 78, 40}, kResizeFit, false},
      {"a strip stretched", {20, 0, 1, 48}, {0, 0, 80, 60}, kResizeStretch, false},
      {"a cut-out reaching past its image", {40, 30, 40, 30}, {0, 0, 80, 60}, kResizeStretch, false},
  };
  const RectT<double> clip{25, 22, 30, 20};
  for (const uint32_t alpha : {0xFFu, 0x90u}) {
    const ConstRCPtr<LBitmap> image = PatternedImage(64, 48, alpha, 9);
    for (const SCase &c : cases) {
      SCOPED_TRACE(std::string(c.name) + (alpha == 0xFF ? ", opaque" : ", translucent"));
      const ConstRCPtr<LBitmap> cut = image->CreateSubBitmap(c.cut.x, c.cut.y, c.cut.width, c.cut.height);
      SWindow roomy(LGDIRenderer::kKeptPixelCapacity, 80, 60);
      SWindow tight(1000, 80, 60);
      const auto draw = [&](LGDIRenderer &renderer) {
        renderer.PushClip(clip, {0, 0, 80, 60}, nullptr, true);
        renderer.DrawBitmap(cut, c.destination, c.resize);
        renderer.PopState();
      };
      roomy.Paint(draw);
      const uint64_t before = GetPremultipliedPixelCount();
      tight.Paint(draw);
      const uint64_t copied = GetPremultipliedPixelCount() - before;
      EXPECT_EQ(tight.renderer->GetKeptImageCount(), 0u);
      if (c.wholePicture) {
        EXPECT_LE(copied, static_cast<uint64_t>(c.cut.width) * static_cast<uint64_t>(c.cut.height));
      } else {
        EXPECT_LT(copied, static_cast<uint64_t>(c.cut.width) * static_cast<uint64_t>(c.cut.height));
      }
      int32_t differing = 0;
      int32_t shown = 0;
      for (int32_t y = 0; y < 60; ++y) {
        for (int32_t x = 0; x < 80; ++x) {
          if ((roomy.Pixel(x, y) >> 24) != 0) ++shown;
          if (roomy.Pixel(x, y) != tight.Pixel(x, y) && ++differing <= 3) {
            ADD_FAILURE() << "at " << x << ", " << y << ": " << Hex(tight.Pixel(x, y)) << " where the kept image gives "
                          << Hex(roomy.Pixel(x, y));
          }
        }
      }
      EXPECT_EQ(differing, 0);
      // Something shows, so that the comparison compares something.
      EXPECT_GT(shown, 100);
    }
  }
}

}  // namespace
}  // namespace ZR
