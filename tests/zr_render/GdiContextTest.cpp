// The cairo renderer's render contexts and caches: surfaces brought to the viewport at each
// paint, the copy of the update region to the window, offscreen contexts copied into others and
// shifted, the timed sweep of the bitmap cache on an injected clock, the font cache, and text
// measured where it is drawn.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <string>
#include <tuple>
#include <vector>

#include "ZRFramework/Renderer/Font.h"
#include "ZRFramework/Renderer/Gdi/GDIRenderer.h"
#include "ZRFramework/Threads/Clock.h"
#include "ZRFramework/Utilities/Graphics/PixelBuffer.h"
#include "ZRFramework/Utilities/Graphics/PixelBufferPremultiplied.h"
#include "tests/support/ManualClock.h"
#include "tests/zr_render/CairoTestSupport.h"

namespace ZR {
namespace {

using Testing::CairoPaintTest;
using Testing::Hex;
using Testing::MakeBitmap;

using Testing::kBlue;
using Testing::kBlueColor;
using Testing::kGreen;
using Testing::kNone;
using Testing::kRed;
using Testing::kRedColor;

// A renderer and contexts made by hand, for the tests that paint more than once.
class CairoContextTest : public testing::Test {
 protected:
  void SetUp() override { mRenderer = LGDIRenderer::Create(); }

  RCPtr<LGDIRenderContextInfo> MakeContext(const RectT<int32_t> &viewport, bool offscreen) {
    RCPtr<LRenderContextInfo> context;
    EXPECT_EQ(mRenderer->InitRenderContextInfo(viewport, nullptr, offscreen, context), S_OK);
    return RCPtr<LGDIRenderContextInfo>::Downcast(context);
  }
  // Sets the update region to one rectangle (edges).
  static void SetUpdate(LGDIRenderContextInfo &context, const std::vector<EdgeRect> &rects) {
    context.GetUpdateRegion().Clear();
    for (const EdgeRect &rect : rects) context.GetUpdateRegion().AddRect(rect);
  }
  static uint32_t Pixel(const LGDIRenderContextInfo &context, int32_t x, int32_t y) {
    return context.GetFrontSurface()->GetPixel(x, y);
  }

  RCPtr<LGDIRenderer> mRenderer;
};

// A window's paint target: an image surface filled with green, drawn into through a cairo_t.
class FakeWindow {
 public:
  FakeWindow(int32_t width, int32_t height)
      : mSurface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height)),
        mGraphics(cairo_create(mSurface)) {
    cairo_set_source_rgb(mGraphics, 0, 1, 0);
    cairo_paint(mGraphics);
  }
  ~FakeWindow() {
    cairo_destroy(mGraphics);
    cairo_surface_destroy(mSurface);
  }
  FakeWindow(const FakeWindow &) = delete;
  FakeWindow &operator=(const FakeWindow &) = delete;

  cairo_t *GetGraphics() const { return mGraphics; }
  uint32_t Pixel(int32_t x, int32_t y) const {
    cairo_surface_flush(mSurface);
    const uint8_t *row = cairo_image_surface_get_data(mSurface) +
                         static_cast<size_t>(y) * cairo_image_surface_get_stride(mSurface);
    return UnpremultiplyArgb(ReadArgb(row + 4 * x));
  }

 private:
  cairo_surface_t *mSurface;
  cairo_t *mGraphics;
};

// ---- Surfaces ----

TEST_F(CairoContextTest, AnEmptyViewportGetsOnePixelSurfaces) {
  const RCPtr<LGDIRenderContextInfo> context = MakeContext({0, 0, 0, 0}, false);
  EXPECT_EQ(context->GetFrontSurface()->GetSize(), (SizeT<int32_t>{1, 1}));
  EXPECT_EQ(context->GetBackSurface()->GetSize(), (SizeT<int32_t>{1, 1}));
  EXPECT_EQ(context->GetMaximumSurfaceSize(), (SizeT<int32_t>{4096, 4096}));
}

TEST_F(CairoContextTest, AViewportTooLargeForCairoDrawsNothingAndBreaksNothing) {
  const RCPtr<LGDIRenderContextInfo> huge = MakeContext({0, 0, 100000, 100000}, true);
  EXPECT_EQ(huge->GetFrontSurface()->GetSize(), (SizeT<int32_t>{0, 0}));
  mRenderer->RenderStart(huge);
  mRenderer->FillRectangle({0, 0, 10, 10}, kRedColor, true);
  mRenderer->FillRectangle({0, 0, 10, 10}, kRedColor, false);
  mRenderer->DrawBitmap(MakeBitmap(1, 1, {kRed}), {0, 0, 4, 4}, kResizeStretch);
  mRenderer->DrawText(L"text", LFont::GetFont(L"Arial", 12.0f, 0), {0, 10}, kRedColor);
  mRenderer->RenderFinish(huge);
  EXPECT_EQ(mRenderer->DrawRenderContext(huge, {1, 1}), E_FAIL);

  // Copying from it fails without spoiling the context copied into.
  const RCPtr<LGDIRenderContextInfo> window = MakeContext({0, 0, 10, 10}, false);
  mRenderer->RenderStart(window);
  EXPECT_EQ(mRenderer->DrawRenderContextPart(huge, {0, 0}, {0, 0, 5, 5}), E_FAIL);
  mRenderer->FillRectangle({0, 0, 2, 2}, kRedColor, true);
  EXPECT_EQ(Hex(Pixel(*window, 1, 1)), Hex(kRed));
  mRenderer->RenderFinish(window);
}

TEST_F(CairoContextTest, APartialPaintKeepsWhatLiesOutsideItsRegionAndAFullOneStartsAfresh) {
  const RCPtr<LGDIRenderContextInfo> context = MakeContext({0, 0, 40, 30}, false);
  SetUpdate(*context, {{0, 0, 40, 30}});
  mRenderer->RenderStart(context);
  mRenderer->FillRectangle({0, 0, 10, 10}, kRedColor, true);
  mRenderer->RenderFinish(context);

  SetUpdate(*context, {{20, 20, 30, 30}});
  mRenderer->RenderStart(context);
  mRenderer->FillRectangle({20, 20, 10, 10}, kBlueColor, true);
  mRenderer->RenderFinish(context);
  EXPECT_EQ(Hex(Pixel(*context, 5, 5)), Hex(kRed));
  EXPECT_EQ(Hex(Pixel(*context, 25, 25)), Hex(kBlue));

  // The whole viewport, even at the same size: nothing of the earlier paints is left.
  SetUpdate(*context, {{0, 0, 40, 30}});
  mRenderer->RenderStart(context);
  EXPECT_EQ(Hex(Pixel(*context, 5, 5)), Hex(kNone));
  EXPECT_EQ(Hex(Pixel(*context, 25, 25)), Hex(kNone));
  mRenderer->RenderFinish(context);
}

// A full repaint whose first drawing is a bitmap: an opaque one that covers the whole surface
// through the clip replaces every pixel; anything less must still find the earlier paint gone.
TEST_F(CairoContextTest, AFullRepaintStartingWithABitmapLeavesNothingOfTheEarlierPaint) {
  struct Case {
    const char *name;
    uint32_t pixel;                 // every pixel of the 2 x 2 bitmap
    RectT<int32_t> destination;     // where it is stretched to
    RectT<double> clip;             // the clip it is drawn through
    uint32_t expectedAt35;          // what (35, 25) shows afterwards
    uint32_t expectedAt5;           // and (5, 5)
  };
  const uint32_t opaque = 0xFF0000FFu;
  const uint32_t translucent = 0x800000FFu;
  const Case cases[] = {
      {"opaque over everything", opaque, {0, 0, 40, 30}, {0, 0, 40, 30}, opaque, opaque},
      {"opaque over a part", opaque, {0, 0, 20, 30}, {0, 0, 40, 30}, kNone, opaque},
      {"opaque through a smaller clip", opaque, {0, 0, 40, 30}, {0, 0, 20, 30}, kNone, opaque},
      {"translucent over everything", translucent, {0, 0, 40, 30}, {0, 0, 40, 30}, translucent,
       translucent},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    const RCPtr<LGDIRenderContextInfo> context = MakeContext({0, 0, 40, 30}, false);
    SetUpdate(*context, {{0, 0, 40, 30}});
    mRenderer->RenderStart(context);
    mRenderer->FillRectangle({0, 0, 40, 30}, kRedColor, true);
    mRenderer->RenderFinish(context);

    const ConstRCPtr<LBitmap> bitmap = MakeBitmap(2, 2, std::vector<uint32_t>(4, c.pixel));
    SetUpdate(*context, {{0, 0, 40, 30}});
    mRenderer->RenderStart(context);
    {
      const CAutoClip clip(mRenderer, ClipRequest{1, c.clip, c.clip, nullptr, false, {}});
      mRenderer->DrawBitmap(bitmap, c.destination, kResizeStretch);
    }
    mRenderer->RenderFinish(context);
    EXPECT_EQ(Hex(Pixel(*context, 35, 25)), Hex(c.expectedAt35));
    EXPECT_EQ(Hex(Pixel(*context, 5, 5)), Hex(c.expectedAt5));
  }
}

TEST_F(CairoContextTest, ANewViewportSizeGetsSurfacesOfThatSize) {
  const RCPtr<LGDIRenderContextInfo> context = MakeContext({0, 0, 40, 30}, false);
  context->SetViewport({0, 0, 50, 20});
  SetUpdate(*context, {{0, 0, 5, 5}});
  mRenderer->RenderStart(context);
  EXPECT_EQ(context->GetFrontSurface()->GetSize(), (SizeT<int32_t>{50, 20}));
  mRenderer->FillRectangle({45, 15, 5, 5}, kRedColor, true);
  EXPECT_EQ(Hex(Pixel(*context, 49, 19)), Hex(kRed));
  mRenderer->RenderFinish(context);
}

TEST_F(CairoContextTest, AContextKeepsItsOriginAndClipOnTheDeviceFromPaintToPaint) {
  const RCPtr<LGDIRenderContextInfo> context = MakeContext({0, 0, 40, 30}, false);
  mRenderer->RenderStart(context);
  mRenderer->PushClip({10, 10, 5, 5}, {0, 0, 100, 100}, nullptr, true);
  mRenderer->RenderFinish(context);
  // The next paint starts on fresh surfaces with the state the context was left in.
  SetUpdate(*context, {{0, 0, 40, 30}});
  mRenderer->RenderStart(context);
  mRenderer->FillRectangle({0, 0, 100, 100}, kRedColor, true);
  EXPECT_EQ(Hex(Pixel(*context, 10, 10)), Hex(kRed));
  EXPECT_EQ(Hex(Pixel(*context, 15, 15)), Hex(kNone));
  EXPECT_EQ(Hex(Pixel(*context, 9, 9)), Hex(kNone));
  mRenderer->PopState();
  mRenderer->RenderFinish(context);
}

// ---- Copies to the window ----

TEST_F(CairoContextTest, AWindowPaintCopiesOnlyTheUpdateRegion) {
  FakeWindow window(40, 30);
  const RCPtr<LGDIRenderContextInfo> context = MakeContext({0, 0, 40, 30}, false);
  context->SetDeviceContext(window.GetGraphics());
  SetUpdate(*context, {{0, 0, 10, 10}, {20, 20, 30, 30}, {35, 25, 60, 60}});
  mRenderer->RenderStart(context);
  mRenderer->FillRectangle({0, 0, 40, 30}, kRedColor, true);
  mRenderer->RenderFinish(context);
  EXPECT_EQ(Hex(window.Pixel(0, 0)), Hex(kRed));
  EXPECT_EQ(Hex(window.Pixel(9, 9)), Hex(kRed));
  EXPECT_EQ(Hex(window.Pixel(25, 25)), Hex(kRed));
  EXPECT_EQ(Hex(window.Pixel(39, 29)), Hex(kRed));
  EXPECT_EQ(Hex(window.Pixel(10, 10)), Hex(kGreen));
  EXPECT_EQ(Hex(window.Pixel(15, 5)), Hex(kGreen));
}

// The first paint of the whole window makes the surface anew, for copies to the window's
// surface; from then on it is kept as before: a partial paint still finds the earlier one, and
// a full paint at the same size clears it rather than making yet another.
TEST_F(CairoContextTest, AWindowsSurfaceMadeAtItsFirstFullPaintIsKeptFromThenOn) {
  FakeWindow window(40, 30);
  const RCPtr<LGDIRenderContextInfo> context = MakeContext({0, 0, 40, 30}, false);
  context->SetDeviceContext(window.GetGraphics());
  SetUpdate(*context, {{0, 0, 40, 30}});
  mRenderer->RenderStart(context);
  mRenderer->FillRectangle({0, 0, 10, 10}, kRedColor, true);
  mRenderer->RenderFinish(context);
  ASSERT_TRUE(context->GetFrontSurface()->IsMadeForCopies());
  const cairo_surface_t *made = context->GetFrontSurface()->GetBitmap();

  SetUpdate(*context, {{20, 20, 30, 30}});
  mRenderer->RenderStart(context);
  mRenderer->FillRectangle({20, 20, 10, 10}, kBlueColor, true);
  mRenderer->RenderFinish(context);
  for (const auto &[x, y, expected] : {std::tuple{5, 5, kRed}, {25, 25, kBlue}, {15, 15, kNone}}) {
    EXPECT_EQ(Hex(Pixel(*context, x, y)), Hex(expected)) << x << ", " << y;
    EXPECT_EQ(Hex(window.Pixel(x, y)), Hex(expected)) << x << ", " << y;
  }

  SetUpdate(*context, {{0, 0, 40, 30}});
  mRenderer->RenderStart(context);
  EXPECT_EQ(context->GetFrontSurface()->GetBitmap(), made);
  EXPECT_EQ(Hex(Pixel(*context, 5, 5)), Hex(kNone));
  mRenderer->RenderFinish(context);
}

TEST_F(CairoContextTest, AnOffscreenContextIsNeverCopiedToAWindow) {
  FakeWindow window(40, 30);
  const RCPtr<LGDIRenderContextInfo> context = MakeContext({0, 0, 40, 30}, true);
  context->SetDeviceContext(window.GetGraphics());
  SetUpdate(*context, {{0, 0, 40, 30}});
  mRenderer->RenderStart(context);
  mRenderer->FillRectangle({0, 0, 40, 30}, kRedColor, true);
  mRenderer->RenderFinish(context);
  EXPECT_EQ(Hex(window.Pixel(5, 5)), Hex(kGreen));
  EXPECT_EQ(Hex(Pixel(*context, 5, 5)), Hex(kRed));
}

// ---- Offscreen contexts ----

class CairoOffscreenTest : public CairoContextTest {
 protected:
  void SetUp() override {
    CairoContextTest::SetUp();
    mOffscreen = MakeContext({0, 0, 20, 20}, true);
    mRenderer->RenderStart(mOffscreen);
    mRenderer->FillRectangle({0, 0, 5, 5}, kRedColor, true);
    mRenderer->FillRectangle({5, 5, 5, 5}, kBlueColor, true);
    mRenderer->RenderFinish(mOffscreen);
    mWindow = MakeContext({0, 0, 40, 40}, false);
  }

  RCPtr<LGDIRenderContextInfo> mOffscreen;
  RCPtr<LGDIRenderContextInfo> mWindow;
};

TEST_F(CairoOffscreenTest, APartOfAnOffscreenContextIsDrawnIntoTheCurrentOne) {
  mRenderer->RenderStart(mWindow);
  mRenderer->Translate({1, 1});
  EXPECT_EQ(mRenderer->DrawRenderContextPart(mOffscreen, {30, 30}, {4, 4, 6, 6}), S_OK);
  mRenderer->Translate({-1, -1});
  EXPECT_EQ(Hex(Pixel(*mWindow, 31, 31)), Hex(kRed));
  EXPECT_EQ(Hex(Pixel(*mWindow, 32, 32)), Hex(kBlue));
  EXPECT_EQ(Hex(Pixel(*mWindow, 36, 36)), Hex(kBlue));
  EXPECT_EQ(Hex(Pixel(*mWindow, 37, 37)), Hex(kNone));
  EXPECT_EQ(Hex(Pixel(*mWindow, 30, 30)), Hex(kNone));
  // Only offscreen contexts are sources.
  EXPECT_EQ(mRenderer->DrawRenderContextPart(mWindow, {0, 0}, {0, 0, 5, 5}), E_INVALIDARG);
  EXPECT_EQ(mRenderer->DrawRenderContextPart(nullptr, {0, 0}, {0, 0, 5, 5}), E_INVALIDARG);
  mRenderer->RenderFinish(mWindow);
}

TEST_F(CairoOffscreenTest, ShiftingAnOffscreenContextMovesItsContentAndUncoversTransparency) {
  EXPECT_EQ(mRenderer->DrawRenderContext(mOffscreen, {3, 2}), S_OK);
  EXPECT_EQ(Hex(Pixel(*mOffscreen, 3, 2)), Hex(kRed));
  EXPECT_EQ(Hex(Pixel(*mOffscreen, 12, 11)), Hex(kBlue));
  EXPECT_EQ(Hex(Pixel(*mOffscreen, 0, 0)), Hex(kNone));
  EXPECT_EQ(Hex(Pixel(*mOffscreen, 2, 5)), Hex(kNone));
  EXPECT_EQ(mRenderer->DrawRenderContext(mWindow, {1, 1}), E_INVALIDARG);

  // Drawing goes on into the shifted content, with the context's origin.
  mRenderer->RenderStart(mOffscreen);
  mRenderer->PushState();
  mRenderer->Translate({15, 15});
  mRenderer->FillRectangle({0, 0, 2, 2}, kRedColor, true);
  mRenderer->PopState();
  mRenderer->RenderFinish(mOffscreen);
  EXPECT_EQ(Hex(Pixel(*mOffscreen, 16, 16)), Hex(kRed));
  EXPECT_EQ(Hex(Pixel(*mOffscreen, 3, 2)), Hex(kRed));
}

TEST_F(CairoOffscreenTest, AnOffscreenPaintNestsInsideAWindowPaint) {
  mRenderer->RenderStart(mWindow);
  mRenderer->FillRectangle({0, 0, 2, 2}, kBlueColor, true);
  mRenderer->RenderStart(mOffscreen);
  mRenderer->FillRectangle({0, 0, 2, 2}, ColorRGBA(0, 1, 0, 1), true);
  mRenderer->RenderFinish(mOffscreen);
  mRenderer->FillRectangle({2, 0, 2, 2}, kBlueColor, true);
  EXPECT_EQ(mRenderer->GetCurrentGDIContext(), mWindow.Get());
  mRenderer->RenderFinish(mWindow);
  EXPECT_EQ(mRenderer->GetCurrentGDIContext(), nullptr);
  EXPECT_EQ(Hex(Pixel(*mWindow, 0, 0)), Hex(kBlue));
  EXPECT_EQ(Hex(Pixel(*mWindow, 3, 0)), Hex(kBlue));
  EXPECT_EQ(Hex(Pixel(*mOffscreen, 0, 0)), Hex(kGreen));
}

// ---- The sweep of the bitmap cache ----

TEST(CairoBitmapSweep, RunsAtTheEndOfAPaintOnceMoreThanFiveMinutesHavePassed) {
  CManualClock clock(1000);
  const CAutoClock useClock(clock);
  const RCPtr<LGDIRenderer> renderer = LGDIRenderer::Create();
  RCPtr<LRenderContextInfo> context;
  renderer->InitRenderContextInfo({0, 0, 20, 20}, nullptr, false, context);
  const ConstRCPtr<LBitmap> first = MakeBitmap(1, 1, {kRed});
  const ConstRCPtr<LBitmap> second = MakeBitmap(1, 1, {kBlue});
  const PolylineT<float> shape = [] {
    PolylineT<float> polyline;
    polyline.AddPoint(0, 0);
    polyline.AddPoint(5, 5);
    return polyline;
  }();
  const auto paint = [&](const std::vector<ConstRCPtr<LBitmap>> &bitmaps) {
    renderer->RenderStart(context);
    for (const ConstRCPtr<LBitmap> &bitmap : bitmaps) {
      renderer->DrawBitmap(bitmap, {0, 0, 4, 4}, kResizeStretch);
    }
    renderer->RenderFinish(context);
  };
  const LGDIRenderer::BitmapCache &cache = renderer->GetBitmapCache();
  const auto held = [&](int32_t slot) { return !cache.GetSlot(slot).IsEmpty(); };

  renderer->RenderStart(context);
  renderer->DrawPolyline(shape, kRedColor, {0, 0}, {1, 1}, true);
  renderer->RenderFinish(context);
  paint({first});  // slot 0
  clock.Advance(300000);
  paint({second});  // slot 1; exactly five minutes: no sweep yet
  EXPECT_EQ(renderer->GetLastSweepTime(), 1000u);

  clock.Advance(1);
  paint({});  // the first sweep: nothing was left unused since the (initial) previous one
  EXPECT_EQ(renderer->GetLastSweepTime(), 301001u);
  EXPECT_TRUE(held(0));
  EXPECT_TRUE(held(1));

  clock.Advance(300001);
  paint({second});  // the first bitmap was not drawn since the last sweep: released
  EXPECT_EQ(renderer->GetLastSweepTime(), 601002u);
  EXPECT_FALSE(held(0));
  EXPECT_TRUE(held(1));
  // Its key stays, so drawing it again finds the slot and prepares it anew.
  paint({first});
  EXPECT_TRUE(held(0));
  EXPECT_EQ(cache.GetCount(), 2);
  // Paths are never swept.
  EXPECT_FALSE(renderer->GetPathCache().GetSlot(0).IsEmpty());
}

TEST(CairoBitmapSweep, AlsoRunsWhenANestedPaintFinishes) {
  CManualClock clock(0);
  const CAutoClock useClock(clock);
  const RCPtr<LGDIRenderer> renderer = LGDIRenderer::Create();
  RCPtr<LRenderContextInfo> window;
  RCPtr<LRenderContextInfo> offscreen;
  renderer->InitRenderContextInfo({0, 0, 20, 20}, nullptr, false, window);
  renderer->InitRenderContextInfo({0, 0, 20, 20}, nullptr, true, offscreen);
  renderer->RenderStart(window);
  renderer->RenderStart(offscreen);
  clock.Advance(300001);
  renderer->RenderFinish(offscreen);
  EXPECT_EQ(renderer->GetLastSweepTime(), 300001u);
  renderer->RenderFinish(window);
}

// ---- Font cache ----

TEST(CairoFontCache, EntriesAreKeyedByTheExactFaceSizeStyleAndUnit) {
  const RCPtr<LGDIRenderer> renderer = LGDIRenderer::Create();
  LGDIFontCache &cache = renderer->GetFontCache();
  const RCPtr<LFont> font = LFont::GetFont(L"Font Cache Face", 10.5f, 0);
  const LGDIFontCache::Entry &point = cache.GetCachedFont(*font, kFontUnitPoint, 1.0f);
  EXPECT_EQ(&cache.GetCachedFont(*font, kFontUnitPoint, 1.0f), &point);
  const LGDIFontCache::Entry &pixel = cache.GetCachedFont(*font, kFontUnitPixel, 1.0f);
  EXPECT_NE(&pixel, &point);
  // The unit decides the drawn size only; the metrics are the same.
  EXPECT_EQ(pixel.height, point.height);
  EXPECT_EQ(pixel.ascent, point.ascent);
  EXPECT_EQ(pixel.descent, point.descent);
  EXPECT_EQ(cache.GetCount(), 2);
  // The list of fonts folds case; the cache does not.
  const RCPtr<LFont> upper = LFont::GetFont(L"Arial", 11.5f, 0);
  const RCPtr<LFont> lower = LFont::GetFont(L"arial", 11.5f, 0);
  ASSERT_EQ(upper, lower);
  EXPECT_EQ(&cache.GetCachedFont(*upper, kFontUnitPoint, 2.0f),
            &cache.GetCachedFont(*LFont::GetFont(L"Arial", 23.0f, 0), kFontUnitPoint, 1.0f));
  const int32_t before = cache.GetCount();
  const RCPtr<LFont> otherCase = LFont::GetFont(L"arial", 11.5f, LFont::kStyleBold);
  cache.GetCachedFont(*otherCase, kFontUnitPoint, 1.0f);
  cache.GetCachedFont(*LFont::GetFont(L"Arial", 11.5f, LFont::kStyleBold), kFontUnitPoint, 1.0f);
  EXPECT_EQ(cache.GetCount(), before + 1);  // same font object, one entry
}

// ---- Text ----

// Metrics of common Windows faces, which fontconfig maps to metric-compatible faces: the line
// height, ascent and descent of each size in points at 96 pixels per inch, every magnitude
// rounded up.
struct MetricsCase {
  const wchar_t *face;
  float size;
  int32_t style;
  int32_t height;
  int32_t ascent;
  int32_t descent;
};

class CairoFontMetricsTest : public testing::TestWithParam<MetricsCase> {};

TEST_P(CairoFontMetricsTest, MatchTheFacesDesignAtThatSize) {
  const RCPtr<LGDIRenderer> renderer = LGDIRenderer::Create();
  const MetricsCase &c = GetParam();
  int32_t height = 0;
  int32_t ascent = 0;
  int32_t descent = 0;
  EXPECT_EQ(
      renderer->GetFontMetrics(LFont::GetFont(c.face, c.size, c.style), height, ascent, descent),
      S_OK);
  EXPECT_EQ(height, c.height);
  EXPECT_EQ(ascent, c.ascent);
  EXPECT_EQ(descent, c.descent);
}

INSTANTIATE_TEST_SUITE_P(Faces, CairoFontMetricsTest,
                         testing::Values(MetricsCase{L"Arial", 12.0f, 0, 19, -15, 4},
                                         MetricsCase{L"Arial", 9.0f, LFont::kStyleBold, 14, -11, 3},
                                         MetricsCase{L"Times New Roman", 12.0f, 0, 19, -15, 4},
                                         MetricsCase{L"Courier New", 10.0f, 0, 16, -12, 5}));

TEST(CairoTextMeasure, NullAndEmptyMeasureNothing) {
  const RCPtr<LGDIRenderer> renderer = LGDIRenderer::Create();
  const RCPtr<LFont> font = LFont::GetFont(L"Arial", 12.0f, 0);
  EXPECT_EQ(renderer->MeasureText(L"", font), (RectT<float>{0, 0, 0, 0}));
  EXPECT_EQ(renderer->MeasureText(L"text", nullptr), (RectT<float>{0, 0, 0, 0}));
  int32_t height = 1;
  int32_t ascent = 1;
  int32_t descent = 1;
  EXPECT_EQ(renderer->GetFontMetrics(nullptr, height, ascent, descent), E_INVALIDARG);
  EXPECT_EQ(height, 0);
}

TEST(CairoTextMeasure, TrailingBlanksCount) {
  const RCPtr<LGDIRenderer> renderer = LGDIRenderer::Create();
  const RCPtr<LFont> font = LFont::GetFont(L"Arial", 12.0f, 0);
  const RectT<float> word = renderer->MeasureText(L"word", font);
  const RectT<float> padded = renderer->MeasureText(L"word  ", font);
  EXPECT_GT(padded.width, word.width + 4);
  EXPECT_EQ(word.x, 0.0f);
  EXPECT_EQ(word.width, std::trunc(word.width));
}

// Texts measured and drawn again are the same as the first time, and another font or text is
// its own: what the renderer keeps between calls belongs to one font and one text.
TEST(CairoTextMeasure, AgainInAnotherFontOrTextIsMeasuredAndDrawnForIt) {
  const RCPtr<LGDIRenderer> renderer = LGDIRenderer::Create();
  const RCPtr<LFont> small = LFont::GetFont(L"Arial", 9.0f, 0);
  const RCPtr<LFont> large = LFont::GetFont(L"Arial", 20.0f, 0);
  const RectT<float> first = renderer->MeasureText(L"Velocity", small);
  const RectT<float> larger = renderer->MeasureText(L"Velocity", large);
  const RectT<float> longer = renderer->MeasureText(L"Velocity curve", small);
  EXPECT_GT(larger.width, first.width);
  EXPECT_GT(longer.width, first.width);
  EXPECT_EQ(renderer->MeasureText(L"Velocity", small), first);

  // The pixels one text leaves in a fresh 120 x 40 context.
  const auto inkOf = [&](const wchar_t *text, const RCPtr<LFont> &font) {
    RCPtr<LRenderContextInfo> context;
    EXPECT_EQ(renderer->InitRenderContextInfo({0, 0, 120, 40}, nullptr, true, context), S_OK);
    renderer->RenderStart(context);
    renderer->DrawText(text, font, {2, 10}, ColorRGBA(0, 0, 0, 1));
    int32_t ink = 0;
    const auto &surface = static_cast<LGDIRenderContextInfo &>(*context).GetFrontSurface();
    for (int32_t y = 0; y < 40; ++y) {
      for (int32_t x = 0; x < 120; ++x) ink += surface->GetPixel(x, y) != 0 ? 1 : 0;
    }
    renderer->RenderFinish(context);
    return ink;
  };
  const int32_t smallInk = inkOf(L"Velocity", small);
  EXPECT_GT(inkOf(L"Velocity", large), smallInk);
  EXPECT_GT(inkOf(L"Velocity curve", small), smallInk);
  EXPECT_EQ(inkOf(L"Velocity", small), smallInk);
}

struct TextCase {
  const wchar_t *face;
  float size;
  int32_t style;
  const wchar_t *text;
};

class CairoTextTest : public CairoPaintTest, public testing::WithParamInterface<TextCase> {};

// The drawn glyphs lie inside the measured box at the drawing position, and fill it across:
// layout code that places text by its measurement places what is drawn.
TEST_P(CairoTextTest, IsDrawnInsideTheBoxItMeasures) {
  const TextCase &c = GetParam();
  const RCPtr<LFont> font = LFont::GetFont(c.face, c.size, c.style);
  const RectT<float> box = mRenderer->MeasureText(c.text, font);
  int32_t height = 0;
  int32_t ascent = 0;
  int32_t descent = 0;
  mRenderer->GetFontMetrics(font, height, ascent, descent);
  EXPECT_EQ(box.y, static_cast<float>(ascent));
  EXPECT_EQ(box.height, static_cast<float>(height));

  const PointT<int32_t> at{4, 10};
  mRenderer->DrawText(c.text, font, at, ColorRGBA(0, 0, 0, 1));
  int32_t left = INT32_MAX;
  int32_t right = INT32_MIN;
  int32_t top = INT32_MAX;
  int32_t bottom = INT32_MIN;
  for (int32_t y = 0; y < kHeight; ++y) {
    for (int32_t x = 0; x < kWidth; ++x) {
      if ((Pixel(x, y) >> 24) == 0) continue;
      left = std::min(left, x);
      right = std::max(right, x);
      top = std::min(top, y);
      bottom = std::max(bottom, y);
    }
  }
  ASSERT_LE(left, right) << "nothing drawn";
  const int32_t boxRight = at.x + static_cast<int32_t>(box.width);  // exclusive
  EXPECT_GE(left, at.x);
  EXPECT_LT(right, boxRight);
  // The box is the advance rounded up plus three pixels of room: the ink reaches into the
  // last pixels before that room.
  EXPECT_GE(right, boxRight - 3 - 3);
  // The line's box starts one pixel above the position and is a line high; the text sits on
  // the baseline, the ascent below the box's top.
  const int32_t lineTop = at.y - 1;
  EXPECT_GE(top, lineTop);
  EXPECT_LT(bottom, lineTop + height);
  EXPECT_NEAR(bottom + 1, lineTop - ascent, 1) << "the baseline";
}

INSTANTIATE_TEST_SUITE_P(Faces, CairoTextTest,
                         testing::Values(TextCase{L"Arial", 12.0f, 0, L"HELLO"},
                                         TextCase{L"Arial", 9.0f, LFont::kStyleBold, L"TEMPO"},
                                         TextCase{L"Times New Roman", 14.0f, 0, L"MIDI"},
                                         TextCase{L"Arial", 20.0f, LFont::kStyleItalic, L"HIT"}));

}  // namespace
}  // namespace ZR
