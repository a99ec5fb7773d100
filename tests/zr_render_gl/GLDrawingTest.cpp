// The OpenGL renderer's drawing where it is its own: bitmaps in every way of fitting (with its
// errors, tiles only where they can show, images beyond the largest texture), clearing without
// blending, open polygon outlines, kept shapes and when their lists are built again, text that
// changes nothing when empty, and copies between offscreen contexts.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "ZRFramework/Renderer/Font.h"
#include "ZRFramework/Renderer/Gdi/GDIRenderer.h"
#include "ZRFramework/Renderer/OpenGL/GLDisplayList.h"
#include "ZRFramework/Renderer/OpenGL/GLTexture.h"
#include "ZRFramework/Utilities/Graphics/Bitmap.h"
#include "tests/support/CaughtText.h"
#include "tests/zr_render_gl/GLTestSupport.h"

namespace ZR {
namespace {

using Testing::MakePolyline;
using Testing::CaughtText;
using Testing::GLOffscreenTest;
using Testing::Hex;
using Testing::PixelImage;

// Pixels are read back as 32-bit values with alpha in the top byte, then red, green and blue. Zero
// is transparent black, which is what an untouched pixel of the offscreen context holds.
constexpr uint32_t kNone = 0;
constexpr uint32_t kRed = 0xFFFF0000;
constexpr uint32_t kBlue = 0xFF0000FF;
// The same two colours again as red, green, blue and alpha from 0 to 1, the form that the drawing
// calls take.
const ColorRGBA kRedColor(1, 0, 0, 1);
const ColorRGBA kBlueColor(0, 0, 1, 1);

// Columns of one colour each, from left to right.
ConstRCPtr<LBitmap> Stripes(int32_t width, int32_t height, const std::vector<uint32_t> &colors) {
  BitmapInMemoryWriter writer({width, height});
  for (int32_t y = 0; y < height; ++y) {
    for (int32_t x = 0; x < width; ++x) {
      // Scales the column to an index into the colours. With two colours over 100 columns, x = 49
      // gives 98 / 100 = 0 and x = 50 gives 1, so the halves are equal. There must be at least one
      // colour.
      writer.SetPixel(x, y,
                      colors[static_cast<size_t>(x) * colors.size() / static_cast<size_t>(width)]);
    }
  }
  return writer.GetBitmap();
}

TEST_F(GLOffscreenTest, AnImageSitsInTheCornerOfItsTextureUnlessItRepeats) {
  const ConstRCPtr<LBitmap> bitmap = Stripes(100, 60, {kRed, kBlue});
  const RCPtr<LGLTexture> texture(new LGLTexture());
  texture->LoadBitmap(bitmap);
  // The texture's sides are the next powers of two, 128 and 64, and the image keeps its own size
  // in the corner. Its far edge is therefore at 100 / 128 = 0.78125 and 60 / 64 = 0.9375, not at
  // 1.
  EXPECT_EQ(texture->GetTextureWidth(), 128);
  EXPECT_EQ(texture->GetTextureHeight(), 64);
  EXPECT_EQ(texture->GetImageWidth(), 100);
  EXPECT_EQ(texture->GetImageHeight(), 60);
  EXPECT_EQ(texture->ToS(100), 0.78125f);
  EXPECT_EQ(texture->ToT(60), 0.9375f);

  // Repeating, the image is scaled to fill the texture, and still addressed in its own pixels.
  const ConstRCPtr<LBitmapData> pixels = bitmap->GetBitmapData();
  SGLImage image;
  // The image is given a bare address into the bitmap's data, so pixels has to stay in scope until
  // LoadImage has run. GL_BGRA in bytes matches the 32-bit colours on a little-endian machine,
  // where blue comes first in memory.
  image.SetBorrowed(pixels->GetPixelAddress(0, 0), pixels->GetRowStride(), 4, 100, 60, GL_BGRA,
                    GL_UNSIGNED_BYTE);
  const RCPtr<LGLTexture> repeating(new LGLTexture());
  repeating->LoadImage(image, GL_RGBA8, LGLTexture::kRepeat, 1);
  EXPECT_EQ(repeating->GetImageWidth(), 128);
  EXPECT_EQ(repeating->GetImageHeight(), 64);
  // A repeating texture wraps at 1, so the image must end exactly there; any padding beside it
  // would show up as gaps between the repeats.
  EXPECT_EQ(repeating->ToS(100), 1.0f);
  EXPECT_EQ(repeating->ToT(60), 1.0f);
  EXPECT_EQ(repeating->GetLogicalWidth(), 100) << "the size it was given";

  // Wider than the largest texture: scaled down to it.
  const RCPtr<LGLTexture> wide(new LGLTexture());
  wide->LoadBitmap(Stripes(20000, 4, {kRed, kBlue}));
  // The figure holds where the largest texture that GL offers is 16384 wide. The image's own width
  // of 20000 still maps to 1, so callers need not know that it was scaled.
  EXPECT_EQ(wide->GetTextureWidth(), 16384);
  EXPECT_EQ(wide->ToS(20000), 1.0f);
}

TEST_F(GLOffscreenTest, DisplayListsAreCalledOnlyOnceRecordedAndWithinTheirCount) {
  EXPECT_TRUE(LGLDisplayList::Create(0).IsNull());
  const RCPtr<LGLDisplayList> list = LGLDisplayList::Create(1);
  // Neither calling nor ending a list is allowed before BeginRecord. Both report this through
  // their result and do not raise.
  EXPECT_EQ(list->Call(0, 1), E_FAIL) << "never recorded";
  EXPECT_EQ(list->EndRecord(), E_FAIL);
  ASSERT_EQ(list->BeginRecord(0), S_OK);
  // These GL calls go into the list and not to the screen. Texturing is switched off within the
  // recording, so the rectangle has its plain colour whatever state the list is later called in.
  glColor4f(1, 0, 0, 1);
  glDisable(GL_TEXTURE_2D);
  glRectf(0, 0, 4, 4);
  EXPECT_EQ(list->EndRecord(), S_OK);
  EXPECT_EQ(Hex(Pixel(1, 1)), Hex(kNone)) << "compiled, not drawn";
  EXPECT_EQ(list->Call(0, 1), S_OK);
  EXPECT_EQ(Hex(Pixel(1, 1)), Hex(kRed));
  // The arguments are the first list and how many to call. With one list made, two from 0 run past
  // the end, and one from 1 starts there.
  EXPECT_EQ(list->Call(0, 2), E_INVALIDARG);
  EXPECT_EQ(list->Call(1, 1), E_INVALIDARG);
}

TEST_F(GLOffscreenTest, ABitmapNeedsToExistAndAKnownWayOfFittingUnlessItKeepsItsSize) {
  // 80070057 is E_INVALIDARG: a null bitmap is turned into a raised error, unlike the bitmap of
  // size 0 x 0 further down, which is accepted and draws nothing.
  EXPECT_EQ(CaughtText([&] {
              mRenderer->DrawBitmap(ConstRCPtr<LBitmap>(), {0, 0, 4, 4}, 0);
            }),
            "Failed Result : ZRRESULT = 80070057 : ZR::LGLRenderer::DrawBitmap : "
            "ZRFramework/Renderer/OpenGL/GLRenderer.cpp : Line 1104");
  const ConstRCPtr<LBitmap> bitmap = LBitmap::CreateFilledBitmap({4, 4}, kRedColor);
  // The sizes differ here, 4 against 8, so the way of fitting matters and an unsupported one
  // raises. In the draw below they are equal, and even 99 goes through.
  EXPECT_EQ(CaughtText([&] {
              mRenderer->DrawBitmap(bitmap, {0, 0, 8, 8}, kResizeFit);
            }),
            "Logic Error : Invalid ResizeType passed to DrawBitmap! : ZR::LGLRenderer::DrawBitmap "
            ": ZRFramework/Renderer/OpenGL/GLRenderer.cpp : Line 1154");
  // At its own size any type draws it one to one.
  mRenderer->DrawBitmap(bitmap, {10, 10, 4, 4}, 99);
  EXPECT_EQ(Hex(Pixel(10, 10)), Hex(kRed));
  EXPECT_EQ(Hex(Pixel(13, 13)), Hex(kRed));
  // The bitmap covers 10 to 13 both ways, so 14 is the first pixel outside.
  EXPECT_EQ(Hex(Pixel(14, 14)), Hex(kNone));
}

TEST_F(GLOffscreenTest, TilesKeepTheirSizeAndTheLastColumnReachesPastTheDestination) {
  // 30 wide into 100: four columns (at -40, -10, 20 and 50), the last reaching 20 pixels past
  // the destination's end at 60.
  const ConstRCPtr<LBitmap> bitmap = Stripes(30, 4, {kRed, kBlue});
  mRenderer->DrawBitmap(bitmap, {-40, 0, 100, 4}, kResizeTile);
  const PixelImage image = Read();
  // Each tile is red for 15 pixels and then blue for 15. The tile at -10 is red up to 4, the one
  // at 20 up to 34 and the one at 50 up to 64. Pixels 65 and 75 are therefore the blue half of the
  // last tile, drawn in full although the destination ends at 60.
  EXPECT_EQ(Hex(image.At(2, 1)), Hex(kRed));
  EXPECT_EQ(Hex(image.At(22, 1)), Hex(kRed));
  EXPECT_EQ(Hex(image.At(52, 1)), Hex(kRed));
  EXPECT_EQ(Hex(image.At(65, 1)), Hex(kBlue));
  EXPECT_EQ(Hex(image.At(75, 1)), Hex(kBlue));
  EXPECT_EQ(Hex(image.At(2, 4)), Hex(kNone));
}

TEST_F(GLOffscreenTest, OnlyTilesThatCanShowAreDrawn) {
  // Ten billion tiles of 1 x 1 would take for ever; a few hundred meet the clip.
  const ConstRCPtr<LBitmap> dot = LBitmap::CreateFilledBitmap({1, 1}, kBlueColor);
  mRenderer->PushClip({0, 0, 100000, 100000}, {10, 10, 20, 5}, nullptr, true);
  mRenderer->DrawBitmap(dot, {-50000, -50000, 100000, 100000}, kResizeTile);
  mRenderer->PopState();
  const PixelImage image = Read();
  // The clip starts at (10, 10) and is 20 by 5, so (29, 14) is its last pixel. The other two
  // samples lie one column outside it on either side.
  EXPECT_EQ(Hex(image.At(10, 10)), Hex(kBlue));
  EXPECT_EQ(Hex(image.At(29, 14)), Hex(kBlue));
  EXPECT_EQ(Hex(image.At(30, 14)), Hex(kNone));
  EXPECT_EQ(Hex(image.At(9, 10)), Hex(kNone));
}

TEST_F(GLOffscreenTest, AnEmptyBitmapDrawsNothingInAnyWay) {
  // A resource that is not found gives a bitmap of 0 x 0, not a null pointer, so DrawBitmap's
  // error for a missing bitmap does not apply. Tiling is the case to watch, since steps of zero
  // width would never cross the destination.
  const ConstRCPtr<LBitmap> empty = LBitmap::LoadFromResource(L"::NoSuchImage.png", L"");
  ASSERT_EQ(empty->GetSize(), (SizeT<int32_t>{0, 0}));
  for (const ResizeType type : {kResizeStretch, kResizeTile, kResizeCenter}) {
    mRenderer->DrawBitmap(empty, {0, 0, 40, 40}, type);
  }
  EXPECT_EQ(Hex(Pixel(5, 5)), Hex(kNone));
}

TEST_F(GLOffscreenTest, ACentredBitmapLargerThanItsDestinationOverhangsBothSides) {
  mRenderer->DrawBitmap(Stripes(20, 20, {kRed, kBlue}), {25, 25, 10, 10}, kResizeCenter);
  const PixelImage image = Read();
  // The bitmap starts at 25 + (10 - 20) / 2 = 20 and so covers 20 to 39, five pixels beyond the
  // destination on each side. It is not cut to the destination.
  EXPECT_EQ(Hex(image.At(20, 20)), Hex(kRed));
  EXPECT_EQ(Hex(image.At(39, 39)), Hex(kBlue));
  EXPECT_EQ(Hex(image.At(40, 40)), Hex(kNone));
  EXPECT_EQ(Hex(image.At(19, 19)), Hex(kNone));
}

TEST_F(GLOffscreenTest, AnImageWiderThanTheLargestTextureStillShowsItsColours) {
  mRenderer->DrawBitmap(Stripes(20000, 4, {kRed, kBlue}), {0, 0, 80, 4}, kResizeStretch);
  const PixelImage image = Read();
  // Stretched to 80 pixels, the colours meet at 40. The samples stay well away from there, because
  // scaling may mix the two near the join.
  EXPECT_EQ(Hex(image.At(10, 2)), Hex(kRed));
  EXPECT_EQ(Hex(image.At(70, 2)), Hex(kBlue));
}

TEST_F(GLOffscreenTest, FillingWithoutBlendingClearsToTransparentBlackPastTheClip) {
  // Everything is made blue first, since clearing to transparent would leave no trace on an empty
  // context.
  mRenderer->FillRectangle({0, 0, kWidth, kHeight}, kBlueColor, true);
  mRenderer->PushClip({0, 0, 100, 100}, {0, 0, 5, 5}, nullptr, true);
  // With blending off the colour passed is ignored: the area becomes transparent black, not red.
  // It also lies wholly outside the 5 by 5 clip, which a blended fill would respect.
  mRenderer->FillRectangle({10, 10, 10, 10}, kRedColor, false);
  mRenderer->FillRectangle({30, 30, 5, 5}, kRedColor, true);  // the clip is back in force
  mRenderer->PopState();
  const PixelImage image = Read();
  EXPECT_EQ(Hex(image.At(10, 10)), Hex(kNone));
  EXPECT_EQ(Hex(image.At(19, 19)), Hex(kNone));
  EXPECT_EQ(Hex(image.At(20, 20)), Hex(kBlue));
  EXPECT_EQ(Hex(image.At(32, 32)), Hex(kBlue));
}

TEST_F(GLOffscreenTest, AFilledRectangleDrawsOnlyWhatIsNotTransparent) {
  // Both rectangles have colours that are not black but an alpha of 0, so it is alpha alone that
  // decides whether a part is drawn. The first still gets its blue border around an empty middle.
  mRenderer->DrawFilledRectangle({10, 10, 20, 20}, ColorRGBA(1, 0, 0, 0), kBlueColor, 1);
  mRenderer->DrawFilledRectangle({40, 10, 20, 20}, ColorRGBA(1, 0, 0, 0), ColorRGBA(0, 0, 1, 0), 1);
  const PixelImage image = Read();
  EXPECT_EQ(Hex(image.At(20, 20)), Hex(kNone));
  EXPECT_NE(image.At(20, 10), kNone);
  // Covers the second rectangle with five pixels to spare on each side, so a stray border would be
  // found even if it fell just outside the edge.
  for (int32_t y = 5; y < 35; ++y) {
    for (int32_t x = 35; x < 65; ++x) ASSERT_EQ(Hex(image.At(x, y)), Hex(kNone)) << x << ", " << y;
  }
}

// The rows and columns through which a shape was drawn, sampled on a line.
bool Lit(const PixelImage &image, int32_t x, int32_t y) { return (image.At(x, y) >> 24) > 0x40; }

TEST_F(GLOffscreenTest, OutlinesAreOpenUnlessTheFirstPointRepeatsAndLinesArePairs) {
  const PolylineT<float> open = MakePolyline({{0, 0}, {40, 0}, {40, 20}});
  const PolylineT<float> closed = MakePolyline({{0, 0}, {40, 0}, {40, 20}, {0, 0}});
  const PolylineT<float> lines = MakePolyline({{0, 0}, {30, 0}, {0, 6}, {30, 6}, {0, 12}});
  // The half-pixel offset puts horizontal and vertical lines on pixel centres, so the line at y =
  // 0 lights row 5 and not a blend of two rows.
  mRenderer->DrawPolygon(open, kRedColor, {5.5f, 5.5f}, {1, 1}, true);
  mRenderer->DrawPolygon(closed, kRedColor, {5.5f, 30.5f}, {1, 1}, true);
  mRenderer->DrawLines(lines, kRedColor, {50.5f, 5.5f}, {1, 1}, true);
  const PixelImage image = Read();
  EXPECT_TRUE(Lit(image, 25, 5) && Lit(image, 45, 15));
  // The missing side would run from (40, 20) back to (0, 0). Its middle is (20, 10), which the
  // offset moves to pixel (25, 15). In the closed outline the same point lies at (25, 40).
  EXPECT_FALSE(Lit(image, 25, 15)) << "the triangle's third side";
  EXPECT_TRUE(Lit(image, 25, 40)) << "the repeated point closes it";
  EXPECT_TRUE(Lit(image, 65, 5) && Lit(image, 65, 11));
  // A connected line would go from (30, 0) to (0, 6) and pass through this pixel. The next sample
  // likewise lies where a segment from (30, 6) to the unpaired (0, 12) would pass.
  EXPECT_FALSE(Lit(image, 65, 8)) << "no segment between the pairs";
  EXPECT_FALSE(Lit(image, 52, 17)) << "the odd last point";
}

TEST_F(GLOffscreenTest, AKeptShapeIsBuiltAgainWhenItChanges) {
  PolylineT<float> shape = MakePolyline({{0, 0}, {20, 0}, {20, 20}, {0, 20}});
  mRenderer->FillPolygon(shape, kRedColor, {0, 0}, {1, 1}, true);
  mRenderer->FillPolygon(shape, kRedColor, {30, 0}, {1, 1}, true);
  // The offset is not part of what is recorded, so one list serves both places.
  EXPECT_EQ(mRenderer->GetStatistics().listRecordings, 1u) << "the second draw calls the list";
  // Moves two corners inwards, so the 20 by 20 square loses its lower right part. The point (15,
  // 15) was inside before and is outside now, and that is what the sample at (15, 45) looks at.
  shape.SetPoint(2, 10, 10);
  shape.SetPoint(3, 0, 10);
  mRenderer->FillPolygon(shape, kBlueColor, {0, 30}, {1, 1}, true);
  EXPECT_EQ(mRenderer->GetStatistics().listRecordings, 2u);
  const PixelImage image = Read();
  EXPECT_EQ(Hex(image.At(45, 15)), Hex(kRed));
  EXPECT_EQ(Hex(image.At(5, 35)), Hex(kBlue));
  EXPECT_EQ(Hex(image.At(15, 45)), Hex(kNone)) << "the changed shape, not the old one";
}

TEST_F(GLOffscreenTest, FillingAChangedPolygonDropsItsOutlineAndDrawingItUnkeptDropsItsList) {
  PolylineT<float> shape = MakePolyline({{0, 0}, {20, 0}, {0, 20}});
  mRenderer->DrawPolygon(shape, kRedColor, {0, 0}, {1, 1}, true);
  mRenderer->FillPolygon(shape, kRedColor, {0, 0}, {1, 1}, true);
  // Tells whether a cache still has an object in some slot. The test draws a single shape, so this
  // is enough to know whether that shape's list is kept.
  const auto held = [](const LGLRenderer::ShapeCache &cache) {
    for (int32_t i = 0; i < cache.GetCapacity(); ++i) {
      if (!cache.GetSlot(i).mObject.IsNull()) return true;
    }
    return false;
  };
  EXPECT_TRUE(held(mRenderer->GetPolygonOutlineCache()));
  // The change makes the kept outline stale as well as the fill. The fill that follows must drop
  // the outline too: once the fill has dealt with the change, nothing else would tell a later
  // outline draw that its list is old.
  shape.SetPoint(1, 30, 0);
  mRenderer->FillPolygon(shape, kRedColor, {0, 0}, {1, 1}, true);
  EXPECT_FALSE(held(mRenderer->GetPolygonOutlineCache()));
  EXPECT_TRUE(held(mRenderer->GetPolygonFillCache()));
  // The last argument says whether to keep the shape. Passing false draws it directly and also
  // releases the list that an earlier draw had kept.
  mRenderer->FillPolygon(shape, kRedColor, {0, 0}, {1, 1}, false);
  EXPECT_FALSE(held(mRenderer->GetPolygonFillCache()));
}

TEST(GLKeptShapes, ARendererRebuildsAShapeThatChangedWhileAnotherDrewIt) {
  // Two windows draw the same shape; the first to draw after a change clears its changed flag.
  const RCPtr<LGLRenderer> first = Testing::MakeWindowlessGLRenderer();
  const RCPtr<LGLRenderer> second = Testing::MakeWindowlessGLRenderer();
  RCPtr<LRenderContextInfo> firstContext;
  RCPtr<LRenderContextInfo> secondContext;
  first->InitRenderContextInfo({0, 0, 40, 40}, nullptr, true, firstContext);
  second->InitRenderContextInfo({0, 0, 40, 40}, nullptr, true, secondContext);
  PolylineT<float> shape = MakePolyline({{0, 0}, {30, 0}, {30, 30}, {0, 30}});
  const auto draw = [&](LGLRenderer &renderer, const RCPtr<LRenderContextInfo> &context) {
    renderer.RenderStart(context);
    // Wipes the context without blending before each draw. Otherwise the square from the second
    // renderer's first draw would still be there and hide whether its list had been rebuilt.
    renderer.FillRectangle({0, 0, 40, 40}, ColorRGBA(0, 0, 0, 0), false);
    renderer.FillPolygon(shape, kRedColor, {0, 0}, {1, 1}, true);
    const PixelImage image = Testing::ReadGLPixels(renderer, context);
    renderer.RenderFinish(context);
    return image;
  };
  // The second renderer must keep a list of the full square before the shape changes. The first
  // then draws the changed shape and clears the flag, so the second has to notice the change by
  // some other means. The pixel (20, 20) is inside the old square and outside the new shape.
  draw(*second, secondContext);
  shape.SetPoint(2, 10, 10);
  shape.SetPoint(3, 0, 10);
  EXPECT_EQ(Hex(draw(*first, firstContext).At(20, 20)), Hex(kNone));
  EXPECT_EQ(Hex(draw(*second, secondContext).At(20, 20)), Hex(kNone));
}

TEST_F(GLOffscreenTest, AnEmptyTextChangesNeitherColourNorOrigin) {
  // Set directly in GL, with values that floats hold exactly, so that plain equality works below.
  // Drawing in red would leave 1 and not 0.25 as the first component.
  glColor4f(0.25f, 0.5f, 0.75f, 1);
  mRenderer->Translate({3.5, 4});
  mRenderer->DrawText(L"", LFont::GetFont(L"DejaVu Sans", 10, 0), {10, 10}, kRedColor);
  GLfloat color[4];
  glGetFloatv(GL_CURRENT_COLOR, color);
  EXPECT_EQ(color[0], 0.25f);
  EXPECT_EQ(mRenderer->GetCurrentContext().GetState().origin, (PointT<double>{3.5, 4}));
  // Text that does draw may change the current colour, so only the origin is checked after it:
  // whatever the drawing moves must be put back.
  mRenderer->DrawText(L"Text", LFont::GetFont(L"DejaVu Sans", 10, 0), {10, 10}, kRedColor);
  EXPECT_EQ(mRenderer->GetCurrentContext().GetState().origin, (PointT<double>{3.5, 4}));
}

TEST_F(GLOffscreenTest, OnlyOffscreenContextsOfThisKindAreCopied) {
  RCPtr<LRenderContextInfo> cairo;
  // The renderer is a temporary, but the context it made is held by cairo. It is offscreen like
  // the others, so it is refused for its kind alone, and by a result code and not an exception.
  LRenderer::Create(kRendererTypeGDI, {0, 0, 10, 10}, nullptr)
      ->InitRenderContextInfo({0, 0, 10, 10}, nullptr, true, cairo);
  EXPECT_EQ(mRenderer->DrawRenderContextPart(cairo, {0, 0}, {0, 0, 10, 10}), E_INVALIDARG);
  EXPECT_EQ(mRenderer->DrawRenderContext(cairo, {0, 0}), E_INVALIDARG);
}

TEST_F(GLOffscreenTest, ShiftingAContextMovesItsContentAndLeavesTheRestTransparent) {
  RCPtr<LRenderContextInfo> side;
  mRenderer->InitRenderContextInfo({0, 0, 20, 20}, nullptr, true, side);
  mRenderer->RenderStart(side);
  mRenderer->FillRectangle({0, 0, 20, 20}, kBlueColor, true);
  mRenderer->FillRectangle({0, 0, 5, 5}, kRedColor, true);
  mRenderer->RenderFinish(side);
  // Despite its name this moves the content within side itself, 3 to the right and 2 down; nothing
  // reaches the fixture's context until the next call copies it there. The drawing into side has
  // been finished first.
  EXPECT_EQ(mRenderer->DrawRenderContext(side, {3, 2}), S_OK);
  mRenderer->DrawRenderContextPart(side, {40, 10}, {0, 0, 20, 20});
  const PixelImage image = Read();
  // The copy lands at (40, 10), so the shifted red corner covers 43 to 47 across and 12 to 16
  // down, with blue from there to (59, 29). The strip uncovered by the shift is transparent.
  EXPECT_EQ(Hex(image.At(42, 11)), Hex(kNone));
  EXPECT_EQ(Hex(image.At(43, 12)), Hex(kRed));
  EXPECT_EQ(Hex(image.At(47, 16)), Hex(kRed));
  EXPECT_EQ(Hex(image.At(48, 17)), Hex(kBlue));
  EXPECT_EQ(Hex(image.At(59, 29)), Hex(kBlue));
  EXPECT_EQ(Hex(image.At(60, 30)), Hex(kNone));
}

TEST_F(GLOffscreenTest, AContextOfASizeGLRefusesDrawsNothing) {
  // One viewport has no area and the other is wider than GL allows. The usual sequence of calls
  // must run through without raising for both, and the refusal shows up as no pixels to read and
  // E_FAIL on copying.
  for (const RectT<int32_t> viewport :
       {RectT<int32_t>{0, 0, 0, 0}, RectT<int32_t>{0, 0, 70000, 4}}) {
    RCPtr<LRenderContextInfo> refused;
    mRenderer->InitRenderContextInfo(viewport, nullptr, true, refused);
    mRenderer->RenderStart(refused);
    mRenderer->FillRectangle({0, 0, 10, 10}, kRedColor, true);
    mRenderer->RenderFinish(refused);
    EXPECT_TRUE(Testing::ReadGLPixels(*mRenderer, refused).pixels.empty());
    EXPECT_EQ(mRenderer->DrawRenderContextPart(refused, {0, 0}, {0, 0, 10, 10}), E_FAIL);
  }
  // The fills for the refused contexts must not land in the fixture's own context instead, where
  // they would have covered this pixel.
  EXPECT_EQ(Hex(Pixel(5, 5)), Hex(kNone));
}

}  // namespace
}  // namespace ZR
