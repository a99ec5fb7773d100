// The cairo renderer's drawing operations, each checked by the pixels it leaves at chosen points:
// fills with and without blending, outlines, lines, polylines and polygons with offset and
// scale, colour-rectangle lists, clipping and offsets through the renderer's state, bitmaps in
// every way of fitting (and their cache key), and colorized bitmaps against the colorizer's
// rules.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "ZRFramework/ControlBase/Colorizer.h"
#include "ZRFramework/Renderer/Gdi/GDIRenderer.h"
#include "ZRFramework/Utilities/Graphics/Bitmap.h"
#include "tests/support/CaughtText.h"
#include "tests/zr_render/CairoTestSupport.h"

namespace ZR {
namespace {

using Testing::CairoPaintTest;
using Testing::CaughtText;
using Testing::Hex;
using Testing::kBlue;
using Testing::kBlueColor;
using Testing::kGreen;
using Testing::kNone;
using Testing::kRed;
using Testing::kRedColor;
using Testing::MakeBitmap;
using Testing::NearArgb;

constexpr uint32_t kWhite = 0xFFFFFFFF;


// Points are joined in the order given. The path is left open here; whether it is closed, filled
// or split into pairs depends on the drawing call that receives it.
PolylineT<float> MakePolyline(const std::vector<PointT<float>> &points, float lineWidth = 1) {
  PolylineT<float> polyline;
  for (const PointT<float> &point : points) polyline.AddPoint(point.x, point.y);
  polyline.SetLineWidth(lineWidth);
  return polyline;
}

// One pixel to read back, in target coordinates. The expected value is straight-alpha ARGB, so a
// half-transparent red reads 0x80FF0000. A tolerance of 0 asks for an exact match; the tables
// raise it to 1 only where blending has to round.
struct Probe {
  int32_t x;
  int32_t y;
  uint32_t expected;
  int tolerance = 0;
};

// The name becomes the suffix of the googletest name, so it must be unique in its table and hold
// only letters, digits and underscores.
struct DrawingCase {
  const char *name;
  std::function<void(LGDIRenderer &)> draw;
  std::vector<Probe> probes;
};

// Red at half alpha over opaque blue: red 128, blue 255 x (1 - 128/255) = 127.
constexpr uint32_t kHalfRedOverBlue = 0xFF80007F;

// Rectangles are x, y, width, height, and a fill stops before its far edge: {10, 10, 20, 10}
// covers columns 10 to 29 and rows 10 to 19. Most probes therefore come in pairs, one on the last
// pixel inside and one just outside.
const DrawingCase kDrawingCases[] = {
    {"FillBlendedOpaque",
     [](LGDIRenderer &r) {
       r.FillRectangle({10, 10, 20, 10}, kRedColor, true);
     },
     {{10, 10, kRed}, {29, 19, kRed}, {30, 10, kNone}, {9, 10, kNone}, {10, 20, kNone}}},
    {"FillBlendedOverAnother",
     [](LGDIRenderer &r) {
       r.FillRectangle({0, 0, 40, 40}, kBlueColor, true);
       r.FillRectangle({10, 10, 10, 10}, ColorRGBA(1, 0, 0, 0.5f), true);
     },
     {{15, 15, kHalfRedOverBlue, 1}, {5, 5, kBlue}}},
    {"FillReplacingKeepsTheColoursAlphaAndIgnoresOriginAndClip",
     [](LGDIRenderer &r) {
       // The blue ground shows the difference between replacing and blending: a blended half-red
       // would give about 0xFF80007F, while the replacing fill leaves 0x80FF0000 with the colour's
       // own alpha.
       r.FillRectangle({0, 0, 40, 40}, kBlueColor, true);
       r.PushClip({30, 30, 5, 5}, {0, 0, 100, 100}, nullptr, true);
       // The pushed state moves the origin to (30, 30) and clips to 5 x 5 there. The fill still
       // lands on 0 to 9 at full size, and (30, 30) stays blue, so neither took effect.
       r.FillRectangle({0, 0, 10, 10}, ColorRGBA(1, 0, 0, 0.5f), false);
       r.PopState();
     },
     {{0, 0, 0x80FF0000}, {9, 9, 0x80FF0000}, {10, 10, kBlue}, {30, 30, kBlue}}},
    {"FillReplacingStopsAtTheSurfacesEdge",
     [](LGDIRenderer &r) {
       // The rectangle runs on to 170, 150, far past the surface. With blending off it is not held
       // in by the clip, so it has to be cut to the surface itself.
       r.FillRectangle({70, 50, 100, 100}, kRedColor, false);
     },
     {{79, 59, kRed}, {69, 49, kNone}}},
    {"FarCoordinatesDoNotWrapOntoTheSurface",
     // cairo keeps coordinates in 24.8 fixed point: 2^24 + 20 would come back as 20.
     [](LGDIRenderer &r) {
       // If the coordinate wrapped, this rectangle would cover columns 20 to 29 and light the
       // probe at (25, 5). The line below would likewise light (30, 30).
       r.FillRectangle({16777236, 0, 10, 10}, kRedColor, true);
       r.DrawLine({16777236, 30}, {16777266, 30}, kRedColor, 1);
       // Here the points are small and only the offset is far out, so the check has to hold for
       // the sum of the two. Wrapped, the triangle would begin at (20, 40).
       r.FillPolygon(MakePolyline({{0, 0}, {30, 0}, {30, 10}}), kRedColor, {16777236, 40}, {1, 1},
                     true);
       // A shape that starts far away but reaches the surface must be cut, not dropped:
       // -2000000000 + 2000000010 is 10, so columns 0 to 9 are blue and column 10 is empty.
       r.FillRectangle({-2000000000, 15, 2000000010, 5}, kBlueColor, true);
       // Both ends lie beyond the range of a 32-bit integer as well, yet the line must cross the
       // whole of row 50 and stay one pixel thick.
       r.DrawLine({-3e9f, 50}, {3e9f, 50}, kBlueColor, 1);
     },
     {{25, 5, kNone},
      {30, 30, kNone},
      {45, 48, kNone},
      {0, 15, kBlue},
      {9, 19, kBlue},
      {10, 15, kNone},
      {0, 50, kBlue},
      {79, 50, kBlue},
      {40, 51, kNone}}},
    {"FilledRectangleWithOutlineOnly",
     [](LGDIRenderer &r) {
       // The fill has an alpha of 0, so the inside stays empty. The outline reaches (20, 20), one
       // pixel further than a fill of the same rectangle would.
       r.DrawFilledRectangle({10, 10, 10, 10}, ColorRGBA(1, 0, 0, 0), kBlueColor, 1);
     },
     {{10, 10, kBlue}, {20, 20, kBlue}, {15, 15, kNone}}},
    {"OutlineCoversTheEdgePixelsOnly",
     [](LGDIRenderer &r) {
       // The outline runs through both edge coordinates, 10 and 10 + 20 across, 10 and 10 + 10
       // down, so it spans 21 x 11 pixels.
       r.DrawRectangle({10, 10, 20, 10}, kRedColor, 1);
     },
     {{10, 10, kRed},
      {30, 10, kRed},
      {10, 20, kRed},
      {30, 20, kRed},
      {20, 10, kRed},
      {20, 15, kNone},
      {9, 10, kNone},
      {31, 10, kNone},
      {20, 21, kNone}}},
    {"HorizontalLineLightsOneRow",
     [](LGDIRenderer &r) {
       // In cairo the coordinate 30 is the boundary between rows 29 and 30, so an unshifted stroke
       // one pixel wide would cover half of each. The probes ask for a full row 30 and nothing in
       // row 29.
       r.DrawLine({5, 30}, {40, 30}, kRedColor, 1);
     },
     {{20, 30, kRed}, {20, 29, kNone}, {20, 31, kNone}, {4, 30, kNone}}},
    {"ThinPenStillDrawsAPixel",
     [](LGDIRenderer &r) {
       // cairo strokes nothing at a width of 0, so the renderer has to widen such a pen to one
       // pixel for row 30 to be lit.
       r.DrawLine({5, 30}, {40, 30}, kRedColor, 0);
     },
     {{20, 30, kRed}, {20, 29, kNone}}},
    {"WidePenCoversItsWidth",
     [](LGDIRenderer &r) {
       // Five pixels centred on row 30 cover rows 28 to 32. The empty probes at 26 and 34 leave
       // one row of margin on each side.
       r.DrawLine({5, 30}, {40, 30}, kRedColor, 5);
     },
     {{20, 28, kRed}, {20, 32, kRed}, {20, 26, kNone}, {20, 34, kNone}}},
    {"LinesArePairsOfPointsAndAnOddPointIsLeftOut",
     [](LGDIRenderer &r) {
       // Five points give two segments, (0,0)-(10,0) and (0,5)-(10,5); the offset puts them on
       // rows 40 and 45. The fifth point has no partner.
       const PolylineT<float> lines = MakePolyline({{0, 0}, {10, 0}, {0, 5}, {10, 5}, {0, 10}});
       r.DrawLines(lines, kRedColor, {10, 40}, {1, 1}, true);
     },
     // (10,0)-(0,5) would run through (15, 42); (10,5)-(0,10) through (15, 47).
     {{15, 40, kRed}, {15, 45, kRed}, {15, 42, kNone}, {15, 43, kNone}, {15, 47, kNone}}},
    {"PolylineStaysOpen",
     [](LGDIRenderer &r) {
       // The probe at (30, 25) is the middle of the edge from (50, 40) back to (10, 10), which
       // only a closed figure has.
       r.DrawPolyline(MakePolyline({{10, 10}, {50, 10}, {50, 40}}), kRedColor, {0, 0}, {1, 1},
                      true);
     },
     {{30, 10, kRed}, {50, 25, kRed}, {30, 25, kNone}}},
    {"PolygonOutlineIsClosed",
     [](LGDIRenderer &r) {
       // The same points as the open polyline, but now the closing edge through (30, 25) is lit.
       // The probe at (40, 20) lies inside the triangle and shows that the outline does not fill
       // it.
       r.DrawPolygon(MakePolyline({{10, 10}, {50, 10}, {50, 40}}), kRedColor, {0, 0}, {1, 1}, true);
     },
     {{30, 10, kRed}, {50, 25, kRed}, {30, 25, kRed}, {40, 20, kNone}}},
    {"FilledPolygonWithOffset",
     [](LGDIRenderer &r) {
       r.FillPolygon(MakePolyline({{0, 0}, {20, 0}, {20, 20}, {0, 20}}), kRedColor, {10, 10},
                     {1, 1}, true);
     },
     {{10, 10, kRed}, {29, 29, kRed}, {9, 20, kNone}, {30, 20, kNone}, {20, 30, kNone}}},
    {"FilledPolygonScaledButNotItsOffset",
     [](LGDIRenderer &r) {
       // Scaled, the square is 40 x 10 and covers columns 10 to 49 and rows 10 to 19. Were the
       // offset scaled too, it would start at (20, 5) and leave (49, 19) empty.
       r.FillPolygon(MakePolyline({{0, 0}, {20, 0}, {20, 20}, {0, 20}}), kRedColor, {10, 10},
                     {2, 0.5f}, true);
     },
     {{49, 19, kRed}, {50, 15, kNone}, {20, 20, kNone}}},
    {"ScaleOfZeroFlattensTheShapeAndLaterDrawingStillWorks",
     [](LGDIRenderer &r) {
       r.FillPolygon(MakePolyline({{0, 0}, {20, 0}, {20, 20}, {0, 20}}), kRedColor, {10, 10},
                     {0, 1}, true);
       // A scale of 0 gives a matrix that cannot be inverted, and cairo answers that with an error
       // that sticks to the context and silences all drawing after it. This fill shows that the
       // context is still usable.
       r.FillRectangle({40, 40, 5, 5}, kBlueColor, true);
     },
     {{10, 20, kNone}, {42, 42, kBlue}}},
    {"ScaledOutlineKeepsItsPenWidth",
     [](LGDIRenderer &r) {
       // Scaling moves the line from row 10 to row 30. A pen scaled along with it would be three
       // pixels wide and light rows 29 and 31 as well.
       r.DrawPolyline(MakePolyline({{0, 10}, {10, 10}}), kRedColor, {0, 0}, {3, 3}, true);
     },
     {{20, 30, kRed}, {20, 29, kNone}, {20, 31, kNone}}},
    {"ColorRectListScaledAndOffsetWithTheFirstOnTop",
     [](LGDIRenderer &r) {
       // Scaled by 2 and then moved by 1, the red rectangle covers 1 to 20 and the blue one 11 to
       // 30 in both directions. They overlap at (15, 15), which must be red, the first in the
       // list.
       ColorRectListT<float> list;
       list.AddRect({0, 0, 10, 10}, kRed);
       list.AddRect({5, 5, 10, 10}, kBlue);
       list.SetScale(2, 2);
       r.DrawColorRectList(list, {1, 1}, false);
       r.FillRectangle({0, 0, 1, 1}, kRedColor, true);  // the origin is back where it was
     },
     {{1, 1, kRed},
      {15, 15, kRed},
      {25, 25, kBlue},
      {30, 30, kBlue},
      {31, 31, kNone},
      {0, 0, kRed},
      {1, 0, kNone}}},
    {"ClipOfARelativePushKeepsDrawingInside",
     [](LGDIRenderer &r) {
       // A relative push moves the origin to the clip's corner as well as clipping. The fill from
       // (-10, -10) therefore starts at (0, 0) on the target, and only the clip keeps it to 10 to
       // 29.
       r.PushClip({10, 10, 20, 20}, {0, 0, 100, 100}, nullptr, true);
       r.FillRectangle({-10, -10, 100, 100}, kRedColor, true);
       r.PopState();
       r.FillRectangle({50, 50, 5, 5}, kBlueColor, true);
     },
     {{10, 10, kRed},
      {29, 29, kRed},
      {9, 15, kNone},
      {30, 29, kNone},
      {29, 30, kNone},
      {52, 52, kBlue}}},
    {"ClipStaysOnTheTargetWhenTheOriginMoves",
     [](LGDIRenderer &r) {
       r.PushState();
       // The clip is fixed at target pixels 10 to 19 before the origin moves. Had it moved along
       // with the origin, it would cover 15 to 24, leaving (10, 10) empty and (20, 20) lit.
       r.SetClipRect({10, 10, 10, 10});
       r.Translate({5, 5});
       r.FillRectangle({0, 0, 30, 30}, kRedColor, true);
       r.PopState();
     },
     {{10, 10, kRed}, {19, 19, kRed}, {5, 5, kNone}, {20, 20, kNone}}},
    {"NestedClipsIntersect",
     [](LGDIRenderer &r) {
       r.PushClip({10, 10, 30, 30}, {0, 0, 100, 100}, nullptr, true);
       // Relative to the first push, this clip starts at (20, 20) and would reach 49. The outer
       // clip ends at 39, so what remains is 20 to 39.
       r.PushClip({10, 10, 30, 30}, {0, 0, 100, 100}, nullptr, true);
       r.FillRectangle({-50, -50, 200, 200}, kRedColor, true);
       r.PopState();
       r.PopState();
     },
     {{20, 20, kRed}, {39, 39, kRed}, {19, 25, kNone}, {40, 39, kNone}}},
    // A child that clips to all of its parent, then a smaller one, then the parent again: each
    // drawing keeps to the clip in force when it is made.
    {"ClipsOfChildrenAndTheirParentFollowEachOther",
     [](LGDIRenderer &r) {
       r.PushClip({10, 10, 20, 20}, {0, 0, 100, 100}, nullptr, true);
       r.PushClip({0, 0, 20, 20}, {0, 0, 100, 100}, nullptr, true);
       r.FillRectangle({-50, -50, 200, 200}, kRedColor, true);
       r.PopState();
       // Target pixels 15 to 19, inside the parent's 10 to 29. The blue fill is larger than both,
       // so any blue outside that square would mean the child before still set the clip.
       r.PushClip({5, 5, 5, 5}, {0, 0, 100, 100}, nullptr, true);
       r.FillRectangle({-50, -50, 200, 200}, kBlueColor, true);
       r.PopState();
       // Back under the parent's clip. The fill begins at column 10 + 12 = 22, which leaves the
       // red and blue of the children readable to its left while (29, 21) shows that the clip has
       // widened again.
       r.FillRectangle({12, -50, 200, 200}, ColorRGBA(0.0f, 1.0f, 0.0f, 1.0f), true);
       r.PopState();
       r.FillRectangle({50, 50, 5, 5}, kBlueColor, true);
     },
     {{10, 10, kRed},
      {29, 21, kGreen},
      {15, 15, kBlue},
      {19, 19, kBlue},
      {20, 20, kRed},
      {9, 9, kNone},
      {30, 30, kNone},
      {52, 52, kBlue}}},
    {"OffsetPushMovesByWholePixels",
     [](LGDIRenderer &r) {
       r.PushState();
       // The offset is rounded with halves going away from zero, so 2.5 and -2.5 become 3 and -3
       // and the pixel lands on (13, 7). Cutting off the fraction would give (12, 8). The offset
       // pushes a state of its own, hence the two pops.
       r.PushOffset({2.5, -2.5});
       r.FillRectangle({10, 10, 1, 1}, kRedColor, true);
       r.PopState();
       r.FillRectangle({10, 10, 1, 1}, kBlueColor, true);
       r.PopState();
     },
     {{13, 7, kRed}, {10, 10, kBlue}, {12, 8, kNone}}},
};

// googletest builds a new fixture object for each case, so cases share no members and can run
// alone or in any order.
class CairoDrawingTest : public CairoPaintTest, public testing::WithParamInterface<DrawingCase> {};

TEST_P(CairoDrawingTest, LeavesTheExpectedPixels) {
  GetParam().draw(*mRenderer);
  for (const Probe &probe : GetParam().probes) {
    // Read once, so that the value compared is the value reported.
    const uint32_t actual = Pixel(probe.x, probe.y);
    EXPECT_TRUE(NearArgb(actual, probe.expected, probe.tolerance))
        << "at (" << probe.x << ", " << probe.y << "): " << Hex(actual) << " instead of "
        << Hex(probe.expected);
  }
}

INSTANTIATE_TEST_SUITE_P(Operations, CairoDrawingTest, testing::ValuesIn(kDrawingCases),
                         [](const testing::TestParamInfo<DrawingCase> &info) {
                           return std::string(info.param.name);
                         });

TEST(CairoRendererWithoutPaint, DrawingDoesNothingButABitmapRaises) {
  // There is no fixture here to register the renderer, and creating one by its type below depends
  // on that registration.
  RegisterGDIRenderer();
  const RCPtr<LRenderer> renderer = LRenderer::Create(kRendererTypeGDI, {0, 0, 10, 10}, nullptr);
  EXPECT_EQ(renderer->GetType(), kRendererTypeGDI);
  // RenderStart has not been called, so there is no target to paint on. Both fills are tried
  // because the blending and the replacing one take different routes; passing means that the calls
  // return quietly.
  renderer->FillRectangle({0, 0, 5, 5}, kRedColor, true);
  renderer->FillRectangle({0, 0, 5, 5}, kRedColor, false);
  renderer->DrawLine({0, 0}, {5, 5}, kRedColor, 1);
  renderer->FillPolygon(MakePolyline({{0, 0}, {5, 0}, {5, 5}}), kRedColor, {0, 0}, {1, 1}, true);
  // The whole message is compared, including the place in GDIRenderer.cpp where it was raised, so
  // an edit above that place changes the expected text too.
  EXPECT_EQ(CaughtText([&] {
              renderer->DrawBitmap(MakeBitmap(1, 1, {kRed}), {0, 0, 1, 1}, kResizeStretch);
            }),
            "Runtime Error : ZR::LGDIRenderer::DrawBitmap : "
            "ZRFramework/Renderer/Gdi/GDIRenderer.cpp : Line 567");
}

// ---- Paths ----

TEST_F(CairoPaintTest, APolylineDrawnAsAnotherFigureIsNotDrawnWithTheCachedPath) {
  // Kept cached as two disjoint segments, then filled as a polygon: the fill must be the
  // triangle, not the segments.
  const PolylineT<float> shape = MakePolyline({{10, 10}, {40, 10}, {40, 40}, {10, 10}});
  // The last argument asks the renderer to keep the path. As pairs, the four points give
  // (10,10)-(40,10) and (40,40)-(10,10), without the edge down column 40.
  mRenderer->DrawLines(shape, kBlueColor, {0, 0}, {1, 1}, true);
  mRenderer->FillPolygon(shape, kRedColor, {0, 0}, {1, 1}, true);
  EXPECT_EQ(Hex(Pixel(35, 20)), Hex(kRed));
  // Column 40 between rows 10 and 40 is the edge that the pairs lack, so green at (40, 25) can
  // only come from a path built as a connected polyline.
  mRenderer->DrawPolyline(shape, ColorRGBA(0, 1, 0, 1), {0, 0}, {1, 1}, true);
  EXPECT_EQ(Hex(Pixel(40, 25)), Hex(kGreen));  // the polyline's second edge
}

TEST_F(CairoPaintTest, AChangedPolylineIsDrawnInItsNewShape) {
  PolylineT<float> shape = MakePolyline({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
  mRenderer->FillPolygon(shape, kRedColor, {0, 0}, {1, 1}, true);
  // Drawing clears the changed flag although the polyline is passed as const. The calls to
  // SetPoint below must therefore mark it again for the next draw to rebuild the path.
  EXPECT_FALSE(shape.IsChanged());
  shape.SetPoint(2, 30, 30);
  shape.SetPoint(1, 30, 0);
  shape.SetPoint(3, 0, 30);
  mRenderer->FillPolygon(shape, kBlueColor, {0, 0}, {1, 1}, true);
  // Outside the old 10 x 10 square and inside the new 30 x 30 one.
  EXPECT_EQ(Hex(Pixel(25, 25)), Hex(kBlue));
}

TEST_F(CairoPaintTest, APolylineChangedWhileAnotherRendererDrewItIsStillRebuilt) {
  PolylineT<float> shape = MakePolyline({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
  mRenderer->FillPolygon(shape, kRedColor, {0, 0}, {1, 1}, true);
  shape.SetPoint(1, 30, 0);
  shape.SetPoint(2, 30, 10);
  // Another window's renderer draws the changed polyline first and clears its changed flag.
  const RCPtr<LRenderer> other = LRenderer::Create(kRendererTypeGDI, {0, 0, 40, 40}, nullptr);
  RCPtr<LRenderContextInfo> otherContext;
  other->InitRenderContextInfo({0, 0, 40, 40}, nullptr, true, otherContext);
  other->RenderStart(otherContext);
  other->FillPolygon(shape, kRedColor, {0, 0}, {1, 1}, true);
  other->RenderFinish(otherContext);
  // Guards the premise: with the flag still set, the draw below would rebuild the path anyway and
  // the test would prove nothing.
  ASSERT_FALSE(shape.IsChanged());

  // The flag now reads unchanged, so this renderer has to notice by some other means that its own
  // kept path is older than the shape. The old path ends at column 10 and would miss (25, 5).
  mRenderer->FillPolygon(shape, kBlueColor, {0, 0}, {1, 1}, true);
  EXPECT_EQ(Hex(Pixel(25, 5)), Hex(kBlue));
}

// The two polylines have equal points but are separate objects, and each gets its own slot. The
// one drawn without keeping is counted too, but its slot holds no path.
TEST_F(CairoPaintTest, PathsAreKeptOnlyWhenAskedFor) {
  const PolylineT<float> kept = MakePolyline({{0, 0}, {5, 5}});
  const PolylineT<float> dropped = MakePolyline({{0, 0}, {5, 5}});
  mRenderer->DrawPolyline(kept, kRedColor, {0, 0}, {1, 1}, true);
  mRenderer->DrawPolyline(dropped, kRedColor, {0, 0}, {1, 1}, false);
  const LGDIRenderer::PathCache &cache = mRenderer->GetPathCache();
  ASSERT_EQ(cache.GetCount(), 2);
  EXPECT_FALSE(cache.GetSlot(0).IsEmpty());
  EXPECT_TRUE(cache.GetSlot(1).IsEmpty());
}

// ---- Bitmaps ----

// 2 x 2: red, green / blue, white.
ConstRCPtr<LBitmap> Quad() { return MakeBitmap(2, 2, {kRed, kGreen, kBlue, kWhite}); }

// The bitmap is given as a function, so it is made when the case runs and not while the table is
// being initialised.
struct BitmapCase {
  const char *name;
  std::function<ConstRCPtr<LBitmap>()> bitmap;
  RectT<int32_t> destination;
  ResizeType resizeType;
  std::vector<Probe> probes;
};

// Scaling repeats pixels without smoothing, so probes can be exact: 2 x 2 into 4 x 6 makes blocks
// of 2 x 3. Tiles count from the destination's corner, so in the 5 x 3 case (14, 12) is offset (4,
// 2) and shows source pixel (0, 0). Centring 2 x 2 in 6 x 4 leaves margins of 2 and 1. Fitting it
// into 8 x 4 takes the smaller factor, 2, and leaves 2 columns free on either side. The bare 7 in
// the first case has no effect because both sizes are 2 x 2.
const BitmapCase kBitmapCases[] = {
    {"SameSizeIsCopiedWhateverTheType",
     Quad,
     {5, 5, 2, 2},
     7,
     {{5, 5, kRed}, {6, 5, kGreen}, {5, 6, kBlue}, {6, 6, kWhite}, {7, 7, kNone}}},
    {"StretchScalesEachPixelToABlock",
     Quad,
     {10, 10, 4, 6},
     kResizeStretch,
     {{10, 10, kRed},
      {11, 12, kRed},
      {12, 10, kGreen},
      {10, 13, kBlue},
      {13, 15, kWhite},
      {14, 10, kNone},
      {10, 16, kNone}}},
    {"AColumnStretchedAcrossFillsTheDestinationAndNoMore",
     [] {
       // Each source pixel becomes 76 x 2: red on rows 10 and 11, blue on 12 and 13. The probes at
       // columns 1 and 78 check that the large stretch does not spill over its sides.
       return MakeBitmap(1, 2, {kRed, kBlue});
     },
     {2, 10, 76, 4},
     kResizeStretch,
     {{2, 10, kRed},
      {77, 11, kRed},
      {40, 12, kBlue},
      {77, 13, kBlue},
      {1, 11, kNone},
      {78, 10, kNone},
      {2, 14, kNone}}},
    {"ARowStretchedDownFillsTheDestinationAndNoMore",
     [] {
       // The same check turned on its side: columns 10 and 11 are red, 12 and 13 green, down rows
       // 2 to 57.
       return MakeBitmap(2, 1, {kRed, kGreen});
     },
     {10, 2, 4, 56},
     kResizeStretch,
     {{10, 2, kRed},
      {11, 57, kRed},
      {12, 30, kGreen},
      {13, 57, kGreen},
      {10, 1, kNone},
      {14, 12, kNone},
      {12, 58, kNone}}},
    {"TileRepeatsFromTheTopLeftAndCutsTheLastTiles",
     Quad,
     {10, 10, 5, 3},
     kResizeTile,
     {{10, 10, kRed},
      {12, 10, kRed},
      {13, 11, kWhite},
      {14, 12, kRed},
      {15, 10, kNone},
      {10, 13, kNone}}},
    {"TileThreeTimesTheSource",
     Quad,
     {10, 10, 6, 2},
     kResizeTile,
     {{10, 10, kRed}, {14, 10, kRed}, {15, 11, kWhite}}},
    {"CenterDrawsUnscaledInTheMiddle",
     Quad,
     {10, 10, 6, 4},
     kResizeCenter,
     {{12, 11, kRed}, {13, 12, kWhite}, {10, 10, kNone}, {14, 11, kNone}}},
    {"CenterOfALargerBitmapShowsItsMiddle",
     [] {
       // The margin is negative here, (2 - 4) / 2 = -1, so the first and last columns are cut off
       // and green and blue remain.
       return MakeBitmap(4, 1, {kRed, kGreen, kBlue, kWhite});
     },
     {10, 10, 2, 1},
     kResizeCenter,
     {{10, 10, kGreen}, {11, 10, kBlue}}},
    {"FitIntoAWideDestinationIsCentredAcross",
     Quad,
     {10, 10, 8, 4},
     kResizeFit,
     {{12, 10, kRed},
      {14, 10, kGreen},
      {12, 12, kBlue},
      {15, 13, kWhite},
      {11, 10, kNone},
      {16, 10, kNone}}},
    {"FitIntoATallDestinationIsCentredDown",
     [] {
       // The width limits the factor to 2, which gives 4 x 2 and leaves one empty row above and
       // one below.
       return MakeBitmap(2, 1, {kRed, kBlue});
     },
     {10, 10, 4, 4},
     kResizeFit,
     {{10, 11, kRed}, {13, 12, kBlue}, {10, 10, kNone}, {13, 13, kNone}}},
    {"ACutOutShowsItsRectangleOfTheRoot",
     [] { return Quad()->CreateSubBitmap(1, 0, 1, 2); },
     {5, 5, 1, 2},
     kResizeStretch,
     {{5, 5, kGreen}, {5, 6, kWhite}}},
    {"StraightAlphaIsBlendedCorrectly",
     [] { return MakeBitmap(1, 1, {0x80FF0000}); },
     {40, 40, 4, 4},
     kResizeStretch,
     {{41, 41, kHalfRedOverBlue, 1}}},
};

class CairoBitmapTest : public CairoPaintTest, public testing::WithParamInterface<BitmapCase> {};

TEST_P(CairoBitmapTest, LeavesTheExpectedPixels) {
  // A ground for the half-transparent bitmap to blend with. No other case probes inside this
  // patch.
  mRenderer->FillRectangle({40, 40, 10, 10}, kBlueColor, true);
  mRenderer->DrawBitmap(GetParam().bitmap(), GetParam().destination, GetParam().resizeType);
  for (const Probe &probe : GetParam().probes) {
    const uint32_t actual = Pixel(probe.x, probe.y);
    EXPECT_TRUE(NearArgb(actual, probe.expected, probe.tolerance))
        << "at (" << probe.x << ", " << probe.y << "): " << Hex(actual) << " instead of "
        << Hex(probe.expected);
  }
}

INSTANTIATE_TEST_SUITE_P(ResizeTypes, CairoBitmapTest, testing::ValuesIn(kBitmapCases),
                         [](const testing::TestParamInfo<BitmapCase> &info) {
                           return std::string(info.param.name);
                         });

TEST_F(CairoPaintTest, TheSameBitmapAtTheSameSizeFittedAnotherWayIsDrawnThatWay) {
  const ConstRCPtr<LBitmap> quad = Quad();
  mRenderer->DrawBitmap(quad, {0, 0, 4, 4}, kResizeStretch);
  mRenderer->DrawBitmap(quad, {10, 0, 4, 4}, kResizeTile);
  mRenderer->DrawBitmap(quad, {20, 0, 4, 4}, kResizeStretch);
  EXPECT_EQ(Hex(Pixel(1, 0)), Hex(kRed));     // stretched: the first column twice
  EXPECT_EQ(Hex(Pixel(11, 0)), Hex(kGreen));  // tiled: the second column
  EXPECT_EQ(Hex(Pixel(21, 0)), Hex(kRed));
  // Three draws but two prepared bitmaps: the way of fitting is part of the key, the position is
  // not, so the third draw reuses the first one's.
  EXPECT_EQ(mRenderer->GetBitmapCache().GetCount(), 2);
}

TEST_F(CairoPaintTest, AnUnknownResizeTypeIsRefusedWhenTheSizesDiffer) {
  EXPECT_EQ(CaughtText([&] {
              mRenderer->DrawBitmap(Quad(), {0, 0, 4, 4}, 4);
            }),
            "Invalid Argument : Invalid ResizeType passed to DrawBitmap. : "
            "ZR::LGDIRenderer::DrawBitmap : ZRFramework/Renderer/Gdi/GDIRenderer.cpp : Line 558");
  EXPECT_EQ(Pixel(0, 0), kNone);
  // The refused key's slot holds nothing, so a later valid request is not disturbed.
  mRenderer->DrawBitmap(Quad(), {0, 0, 4, 4}, kResizeStretch);
  EXPECT_EQ(Hex(Pixel(0, 0)), Hex(kRed));
}

TEST_F(CairoPaintTest, BitmapsWithoutPixelsOrADestinationDrawNothing) {
  // No bitmap, a width of 0 and a negative height: each returns without raising, and the count
  // below shows that none of them took a cache slot.
  mRenderer->DrawBitmap(nullptr, {0, 0, 4, 4}, kResizeStretch);
  mRenderer->DrawBitmap(Quad(), {0, 0, 0, 4}, kResizeStretch);
  mRenderer->DrawBitmap(Quad(), {0, 0, 4, -1}, kResizeStretch);
  // Outside the clip: nothing shows, so nothing is prepared.
  mRenderer->DrawBitmap(Quad(), {kWidth, 0, 4, 4}, kResizeStretch);
  EXPECT_EQ(Pixel(0, 0), kNone);
  EXPECT_EQ(mRenderer->GetBitmapCache().GetCount(), 0);
}

TEST_F(CairoPaintTest, BitmapsFollowTheOriginAndTheClip) {
  mRenderer->PushClip({10, 10, 3, 3}, {0, 0, 100, 100}, nullptr, true);
  // Stretched, the image covers target pixels 10 to 13 and the clip ends at 12. So (12, 12) shows
  // the white quarter while (13, 13), white as well without the clip, stays empty.
  mRenderer->DrawBitmap(Quad(), {0, 0, 4, 4}, kResizeStretch);
  mRenderer->PopState();
  EXPECT_EQ(Hex(Pixel(10, 10)), Hex(kRed));
  EXPECT_EQ(Hex(Pixel(12, 12)), Hex(kWhite));
  EXPECT_EQ(Hex(Pixel(13, 13)), Hex(kNone));
  EXPECT_EQ(Hex(Pixel(0, 0)), Hex(kNone));
}

// ---- Colorized bitmaps ----

// A channel tinted by a single-colour colorizer: the pixel's part that the colour leaves,
// plus the colour's part, in single precision, truncated after adding a half.
uint32_t TintChannel(uint32_t channel, float coverage, float target) {
  // The target is the colour's channel already multiplied by the coverage. For a red of 200, a
  // coverage of 0.4 and a tint red of 0.2: 200 / 255 x 0.6 + 0.08 = 0.5506, times 255 is 140.4,
  // and adding a half and truncating gives 140. With a coverage and colour between 0 and 1 the
  // result stays within 255.
  return static_cast<uint32_t>(
      (static_cast<float>(channel) / 255.0f * (1.0f - coverage) + target) * 255.0f + 0.5f);
}

// The tint's alpha only weakens the tint: an amount of 0.5 and an alpha of 0.8 give a coverage of
// 0.4. The pixel keeps its own alpha.
uint32_t TintPixel(uint32_t argb, const ColorRGBA &color, float amount) {
  const float coverage = amount * color.alpha;
  return (argb & 0xFF000000u) |
         TintChannel((argb >> 16) & 0xFF, coverage, coverage * color.red) << 16 |
         TintChannel((argb >> 8) & 0xFF, coverage, coverage * color.green) << 8 |
         TintChannel(argb & 0xFF, coverage, coverage * color.blue);
}

TEST_F(CairoPaintTest, ATintedBitmapShowsTheColoursOfTheColorizersRule) {
  const std::vector<uint32_t> pixels = {0xFFC86432, 0xFF0A141E, 0x80FF8000};
  const ColorRGBA tint(0.2f, 0.4f, 1.0f, 0.8f);
  const float amount = 0.5f;
  RCPtr<LColorizer> colorizer;
  LColorizer::Create(colorizer, tint, LColorizer::kSolid, ColorRGBA(), 0, 0, 0, 0);
  const ConstRCPtr<LBitmap> tinted =
      LBitmap::ApplyColorizer(colorizer, amount, {3, 1}, MakeBitmap(3, 1, pixels), nullptr);
  mRenderer->DrawBitmap(tinted, {0, 0, 3, 1}, kResizeStretch);
  // Drawn a second time at twice the size, so that the scaled route is checked as well as the
  // plain copy. Source pixel x then fills columns 2x and 2x + 1, of which the loop reads the
  // second, on the lower row.
  mRenderer->DrawBitmap(tinted, {0, 10, 6, 2}, kResizeStretch);
  for (int32_t x = 0; x < 3; ++x) {
    const uint32_t expected = TintPixel(pixels[static_cast<size_t>(x)], tint, amount);
    // A half-transparent pixel passes through premultiplied storage: one step either way.
    const int tolerance = (expected >> 24) == 0xFF ? 0 : 1;
    EXPECT_TRUE(NearArgb(Pixel(x, 0), expected, tolerance))
        << x << ": " << Hex(Pixel(x, 0)) << " instead of " << Hex(expected);
    EXPECT_TRUE(NearArgb(Pixel(2 * x + 1, 11), expected, tolerance)) << x;
  }
}

// Straight-alpha "over": the top colour composited onto the bottom one.
ColorRGBA Over(const ColorRGBA &top, const ColorRGBA &bottom) {
  // Each colour is weighted by what its layer contributes and divided by the combined alpha to
  // make it straight again. At least one layer must have some alpha, or this divides by zero; the
  // caller's bottom layer has 0.75.
  const float alpha = top.alpha + bottom.alpha * (1 - top.alpha);
  const auto mix = [&](float t, float b) {
    return (t * top.alpha + b * bottom.alpha * (1 - top.alpha)) / alpha;
  };
  return {mix(top.red, bottom.red), mix(top.green, bottom.green), mix(top.blue, bottom.blue),
          alpha};
}

TEST_F(CairoPaintTest, AGradientBitmapShowsTheColorizersGradientOverItsFirstColour) {
  RCPtr<LColorizer> colorizer;
  LColorizer::Create(colorizer, ColorRGBA(1, 0, 0, 1), LColorizer::kLinearGradient,
                     ColorRGBA(0, 0, 1, 1), 0, 0, 1, 0);
  const float amount = 0.75f;
  const ConstRCPtr<LBitmap> gradient = LBitmap::CreateColorizedBitmap(colorizer, amount, {16, 2});
  mRenderer->DrawBitmap(gradient, {0, 0, 16, 2}, kResizeStretch);
  // A gradient bitmap is its first colour with the gradient laid over it, each pixel taking
  // the gradient's colour at its centre; both with their alphas scaled by the amount.
  ColorRGBA first = colorizer->GetColor();
  // GetColor gives the colour without the amount, so it is applied here, while GetColorAt below
  // takes the amount itself. With both layers at 0.75 the combined alpha is 0.75 + 0.75 x 0.25 =
  // 0.9375.
  first.alpha *= amount;
  // Steps of 3 take in columns 0 and 15, so both ends of the gradient are checked.
  for (int32_t x = 0; x < 16; x += 3) {
    const uint32_t expected =
        Over(colorizer->GetColorAt(x + 0.5, 0.5, 16, 2, amount), first).ToARGB();
    EXPECT_TRUE(NearArgb(Pixel(x, 1), expected, 2))
        << x << ": " << Hex(Pixel(x, 1)) << " instead of " << Hex(expected);
  }
}

}  // namespace
}  // namespace ZR
