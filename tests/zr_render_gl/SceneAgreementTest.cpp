// One table of scenes drawn by the cairo renderer (type 1) and by the OpenGL renderer (type 0),
// each into a 320 x 200 offscreen context on an opaque background, and the two results
// compared: fills agree in colour away from their edges, clip edges exactly, thin lines within a
// pixel, and text covers the same box within a pixel or two (and stays inside what its own
// renderer measures).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cwchar>
#include <functional>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "ZRFramework/Renderer/Font.h"
#include "ZRFramework/Renderer/Gdi/GDIRenderer.h"
#include "ZRFramework/Utilities/Graphics/Bitmap.h"
#include "tests/zr_render_gl/GLTestSupport.h"

namespace ZR {
namespace {

using Testing::Hex;
using Testing::MakePolyline;
using Testing::NearRgb;
using Testing::PixelImage;

// MakeRun sizes the main contexts with these two, ReadCairo copies that many pixels and the
// comparison loops run to them, so they have to change together with the coordinates in kScenes.
constexpr int32_t kWidth = 320;
constexpr int32_t kHeight = 200;
// Each channel is a whole number of 255ths, so the colour stands for exact byte values. Changed
// measures every pixel against it, which is why Draw fills the whole context with it before a
// scene draws anything.
const ColorRGBA kBackground(16 / 255.0f, 32 / 255.0f, 48 / 255.0f, 1);

// What a scene gets to draw with: the renderer, and an offscreen context of the same renderer
// (100 x 80) for the copies between contexts.
struct SceneCanvas {
  LRenderer &renderer;
  RCPtr<LRenderContextInfo> side;
};

// A text drawn by a scene: the box it covers is compared, not its pixels.
struct SceneText {
  // ExpectTextAgrees narrows the characters one by one for its messages, so the text has to stay
  // plain ASCII to be readable there.
  const wchar_t *text;
  const wchar_t *face;
  float points;
  int32_t style;
  PointT<int32_t> position;
  ColorRGBA color;
};

enum class Check {
  kFills,      // the listed rectangles agree within 3/255, two pixels inside their edges
  kExact,      // the whole image agrees exactly
  kThinLines,  // every pixel either renderer changes lies within a pixel of one the other changes
  kText,       // the texts' coverage boxes agree
};

struct Scene {
  // It ends up in the name of the generated test, so it has to be unique in the table and made of
  // letters, digits and underscores only.
  const char *name;
  Check check;
  // May be null, as in the Text scene, where Draw goes straight to the texts. Otherwise it runs
  // once for each renderer, so whatever it keeps in static variables has to be independent of the
  // renderer.
  std::function<void(SceneCanvas &)> draw;
  // Read only for kFills. The two pixels left out on each side mean that a rectangle has to be
  // more than 4 pixels wide and high to compare anything.
  std::vector<RectT<int32_t>> fills;
  std::vector<SceneText> texts = {};
};

// Four flat blocks of 8 x 8: red, green / blue, yellow.
ConstRCPtr<LBitmap> FlatBlocks() {
  // Built on first use and then shared by both renderers and by all scenes that draw it.
  static const ConstRCPtr<LBitmap> bitmap = [] {
    BitmapInMemoryWriter writer({16, 16});
    const uint32_t colors[4] = {0xFFE02020, 0xFF20C040, 0xFF3050F0, 0xFFF0E020};
    for (int32_t y = 0; y < 16; ++y) {
      // Integer division picks the block: pixel (9, 3) gives 0 * 2 + 1, the green one, and pixel
      // (3, 9) gives 1 * 2 + 0, the blue one.
      for (int32_t x = 0; x < 16; ++x) writer.SetPixel(x, y, colors[(y / 8) * 2 + x / 8]);
    }
    return writer.GetBitmap();
  }();
  return bitmap;
}

// Fills the side context with two flat blocks on an opaque colour.
void PaintSide(SceneCanvas &canvas) {
  // This frame on the side context is nested in the one that Draw has open on the main context. It
  // is finished before the scene copies from the side, and drawing then goes on in main.
  canvas.renderer.RenderStart(canvas.side);
  canvas.renderer.FillRectangle({0, 0, 100, 80}, ColorRGBA(0.9f, 0.9f, 0.2f, 1), true);
  canvas.renderer.FillRectangle({10, 10, 40, 30}, ColorRGBA(0.1f, 0.6f, 0.3f, 1), true);
  canvas.renderer.FillRectangle({60, 40, 30, 30}, ColorRGBA(0.7f, 0.1f, 0.5f, 1), true);
  canvas.renderer.RenderFinish(canvas.side);
}

// The fills are worked out by hand from the drawing calls of the same scene, so moving a shape
// means moving its fills too. Nothing here holds expected colours: the renderers are only held
// against each other.
const Scene kScenes[] = {
    {"BlendedRectangles",
     Check::kFills,
     [](SceneCanvas &c) {
       c.renderer.FillRectangle({20, 20, 120, 80}, ColorRGBA(0.8f, 0.2f, 0.1f, 1), true);
       // It overlaps the opaque rectangle from (80, 50) to (140, 100), which is the second fill.
       // The first and third fills show each rectangle without the other.
       c.renderer.FillRectangle({80, 50, 120, 100}, ColorRGBA(0.1f, 0.5f, 0.9f, 0.5f), true);
       c.renderer.FillRectangle({220, 30, 60, 140}, ColorRGBA(1, 1, 1, 0.25f), true);
       c.renderer.DrawFilledRectangle({240, 120, 60, 60}, ColorRGBA(0.2f, 0.9f, 0.2f, 0.75f),
                                      ColorRGBA(0, 0, 0, 0), 1);
     },
     {{20, 20, 60, 30},
      {80, 50, 60, 50},
      {140, 100, 60, 50},
      {220, 30, 60, 90},
      {240, 120, 40, 50},
      {280, 170, 20, 10}}},
    {"Polygons",
     Check::kFills,
     [](SceneCanvas &c) {
       // An L turned over: placed at (20, 20), its bar covers x 20 to 120 and y 20 to 50, and its
       // leg x 80 to 120 and y 50 to 100. These are the first two fills.
       static const PolylineT<float> concave =
           MakePolyline({{0, 0}, {100, 0}, {100, 80}, {60, 80}, {60, 30}, {0, 30}});
       static const PolylineT<float> triangle = MakePolyline({{0, 0}, {80, 0}, {0, 60}});
       c.renderer.FillPolygon(concave, ColorRGBA(0.9f, 0.6f, 0.1f, 1), {20, 20}, {1, 1}, true);
       // Scaled by 1.5 and 2, the corners land at (150, 40), (270, 40) and (150, 160). The far
       // corner of the third fill, (190, 70), is still well inside the slanted edge, since 40/120
       // + 30/120 is below 1.
       c.renderer.FillPolygon(triangle, ColorRGBA(0.2f, 0.3f, 0.9f, 0.6f), {150, 40}, {1.5f, 2},
                              false);
     },
     {{20, 20, 100, 30}, {80, 50, 40, 50}, {150, 40, 40, 30}, {0, 120, 60, 60}}},
    {"ColorRectList",
     Check::kFills,
     [](SceneCanvas &c) {
       ColorRectListT<float> list;
       list.AddRect({0, 0, 20, 20}, 0xFFD03030);
       list.AddRect({10, 10, 20, 20}, 0x8030D030);
       list.AddRect({40, 0, 10, 30}, 0xFF3030D0);
       // The rectangles are added unscaled. With this scale and the position (30, 40), the blended
       // one at (10, 10) starts at x 30 + 10 * 3 = 60 and y 40 + 10 * 2 = 60, where the second
       // fill begins.
       list.SetScale(3, 2);
       c.renderer.DrawColorRectList(list, {30, 40}, true);
     },
     {{30, 40, 30, 20}, {60, 60, 30, 20}, {90, 80, 60, 20}, {150, 40, 30, 60}}},
    {"BitmapsStretchedTiledCentredAndOneToOne",
     Check::kFills,
     [](SceneCanvas &c) {
       c.renderer.DrawBitmap(FlatBlocks(), {10, 10, 64, 48}, kResizeStretch);
       // The area is no multiple of the 16 pixel tile, so the last column is cut to 6 pixels and
       // the last row to 8. The fill at (154, 42) checks that cut corner tile.
       c.renderer.DrawBitmap(FlatBlocks(), {90, 10, 70, 40}, kResizeTile);
       // Centring leaves (40 - 16) / 2 = 12 pixels on each side, so the bitmap starts at (192,
       // 22).
       c.renderer.DrawBitmap(FlatBlocks(), {180, 10, 40, 40}, kResizeCenter);
       c.renderer.DrawBitmap(FlatBlocks(), {240, 10, 16, 16}, kResizeTile);
       // The right half of the bitmap, green above yellow. A renderer that ignored the offset of
       // the sub-bitmap would show red above blue.
       c.renderer.DrawBitmap(FlatBlocks()->CreateSubBitmap(8, 0, 8, 16), {10, 100, 40, 80},
                             kResizeStretch);
     },
     {{10, 10, 32, 24},
      {42, 10, 32, 24},
      {10, 34, 32, 24},
      {42, 34, 32, 24},
      {90, 10, 8, 8},
      {98, 10, 8, 8},
      {154, 42, 6, 8},
      {192, 22, 8, 8},
      {200, 30, 8, 8},
      {240, 10, 8, 8},
      {248, 18, 8, 8},
      {10, 100, 40, 40},
      {10, 140, 40, 40}}},
    {"ContextPartCopied",
     Check::kFills,
     [](SceneCanvas &c) {
       PaintSide(c);
       c.renderer.DrawRenderContextPart(c.side, {150, 50}, {0, 0, 100, 80});
       // The fill for this copy spans the edges of a block, so its place is compared as well as
       // its colour: the block at (60, 40) in the side context belongs at (30, 30) here.
       c.renderer.DrawRenderContextPart(c.side, {20, 20}, {50, 30, 50, 50});
     },
     {{150, 50, 100, 80}, {20, 20, 50, 50}}},
    {"ContextShiftedThenCopied",
     Check::kFills,
     [](SceneCanvas &c) {
       PaintSide(c);
       c.renderer.DrawRenderContext(c.side, {15, -10});
       c.renderer.DrawRenderContextPart(c.side, {100, 60}, {0, 0, 100, 80});
     },
     {{100, 60, 100, 80}}},
    {"NestedClipsCutExactly",
     Check::kExact,
     [](SceneCanvas &c) {
       LRenderer &r = c.renderer;
       r.PushClip({37, 23, 200, 150}, {0, 0, 1e6, 1e6}, nullptr, true);
       // The fills in the clips are much larger than the clips, so the edges to be seen are those
       // of the clips. That is what lets this scene ask for exact agreement.
       r.FillRectangle({-50, -50, 1000, 1000}, ColorRGBA(0.4f, 0.8f, 0.2f, 1), true);
       r.PushClip({20, 30, 300, 300}, {-5, -5, 101, 57}, nullptr, true);
       r.FillRectangle({-50, -50, 1000, 1000}, ColorRGBA(0.8f, 0.2f, 0.6f, 1), true);
       r.PopState();
       r.PushClip({150, 100, 20, 20}, {140, 90, 25, 25}, nullptr, true);
       r.FillRectangle({-10, -10, 200, 200}, ColorRGBA(1, 1, 1, 1), true);
       r.PopState();
       r.PopState();
       // By now each PushClip has had its PopState. This rectangle lies beyond the first clip, so
       // it would be missing if that clip were still in force.
       r.FillRectangle({300, 190, 15, 5}, ColorRGBA(0.2f, 0.2f, 0.9f, 1), true);
     },
     {}},
    {"ThinLinesAndOutlines",
     Check::kThinLines,
     [](SceneCanvas &c) {
       LRenderer &r = c.renderer;
       // White is up to 239 away from the background in a channel, so a pixel covered by a little
       // more than a quarter passes the threshold of 63 in ExpectWithinAPixel.
       const ColorRGBA white(1, 1, 1, 1);
       r.DrawLine({10, 10}, {150, 10}, white, 1);
       r.DrawLine({10, 20}, {10, 90}, white, 1);
       r.DrawLine({30, 30}, {120, 80}, white, 1);
       r.DrawRectangle({170, 20, 60, 40}, white, 1);
       static const PolylineT<float> outline = MakePolyline({{0, 0}, {70, 10}, {40, 60}, {0, 0}});
       r.DrawPolygon(outline, white, {240, 100}, {1, 1}, true);
       static const PolylineT<float> lines = MakePolyline({{0, 0}, {60, 0}, {0, 20}, {60, 40}});
       r.DrawLines(lines, white, {20, 120}, {1, 1}, true);
       static const PolylineT<float> polyline = MakePolyline({{0, 0}, {50, 30}, {100, 0}});
       r.DrawPolyline(polyline, white, {110, 140}, {1, 1}, false);
     },
     {}},
    {"Text",
     Check::kText,
     nullptr,
     {},
     {
         {L"Pad 12 Velocity", L"Liberation Sans", 9, LFont::kStyleBold, {10, 20}, {1, 1, 1, 1}},
         {L"Channel 7 / Note C#3", L"DejaVu Sans", 8, 0, {10, 70}, {1, 0.9f, 0.3f, 1}},
         {L"Get Project", L"Arial", 12, 0, {10, 120}, {0.6f, 0.9f, 1, 1}},
     }},
};

// A renderer of one type with its main and side contexts.
struct SceneRun {
  // Declared first so that it is destroyed last: the run lets go of both contexts before it lets
  // go of their renderer.
  RCPtr<LRenderer> renderer;
  RCPtr<LRenderContextInfo> main;
  RCPtr<LRenderContextInfo> side;
};

// Each test makes its own runs, so no clip, context or other renderer state carries over from one
// scene to the next. The side context has the size that PaintSide fills.
SceneRun MakeRun(RendererType type) {
  SceneRun run;
  run.renderer = LRenderer::Create(type, {0, 0, kWidth, kHeight}, nullptr);
  run.renderer->InitRenderContextInfo({0, 0, kWidth, kHeight}, nullptr, true, run.main);
  run.renderer->InitRenderContextInfo({0, 0, 100, 80}, nullptr, true, run.side);
  return run;
}

// The cast is unchecked, so the context has to come from the cairo renderer, and it has to be a
// main context because the size is fixed. Pixels are stored row by row from the top: (5, 2) is
// entry 2 * 320 + 5 = 645.
PixelImage ReadCairo(const RCPtr<LRenderContextInfo> &context) {
  const auto &surface = *static_cast<LGDIRenderContextInfo &>(*context).GetFrontSurface();
  PixelImage image;
  image.width = kWidth;
  image.height = kHeight;
  for (int32_t y = 0; y < kHeight; ++y) {
    for (int32_t x = 0; x < kWidth; ++x) image.pixels.push_back(surface.GetPixel(x, y));
  }
  return image;
}

// Runs one whole frame on the main context: background, the scene's own drawing, then its texts.
// The pixels are read after the root clip's scope has ended but before RenderFinish.
PixelImage Draw(const Scene &scene, SceneRun &run) {
  LRenderer &r = *run.renderer;
  r.RenderStart(run.main);
  {
    const CAutoClip root(run.renderer, ClipRequest{0, {}, {}, nullptr, false, {}});
    r.FillRectangle({0, 0, kWidth, kHeight}, kBackground, true);
    SceneCanvas canvas{r, run.side};
    if (scene.draw) scene.draw(canvas);
    for (const SceneText &text : scene.texts) {
      r.DrawText(text.text, LFont::GetFont(text.face, text.points, text.style), text.position,
                 text.color);
    }
  }
  // The type decides both how the pixels are read and which cast is valid, so a third renderer
  // type would need a branch of its own here.
  PixelImage image = r.GetType() == kRendererTypeGDI
                         ? ReadCairo(run.main)
                         : Testing::ReadGLPixels(static_cast<LGLRenderer &>(r), run.main);
  r.RenderFinish(run.main);
  return image;
}

// Compares the low three bytes and leaves out alpha. For 0xFF102030 and 0xFF1A2030 the result is
// 10.
int ChannelDistance(uint32_t a, uint32_t b) {
  int largest = 0;
  for (int shift = 0; shift < 24; shift += 8) {
    largest = std::max(largest, std::abs(static_cast<int>((a >> shift) & 0xFF) -
                                         static_cast<int>((b >> shift) & 0xFF)));
  }
  return largest;
}

// Pixels that differ from the background by more than threshold in some channel.
bool Changed(const PixelImage &image, int32_t x, int32_t y, int threshold) {
  return ChannelDistance(image.At(x, y), kBackground.ToARGB()) > threshold;
}

// The box (left, top, right, bottom, inclusive) of the changed pixels inside an area.
struct Box {
  // The starting values are the wrong way round on purpose: the first pixel found replaces all
  // four through min and max, and a box that never got one keeps left above right, which is what
  // IsEmpty tests.
  int32_t left = INT32_MAX;
  int32_t top = INT32_MAX;
  int32_t right = INT32_MIN;
  int32_t bottom = INT32_MIN;
  bool IsEmpty() const { return left > right; }
};

Box CoverageBox(const PixelImage &image, const RectT<int32_t> &area, int threshold) {
  Box box;
  // The area is cut to the image, so a text near an edge may ask for an area that reaches beyond
  // it.
  for (int32_t y = std::max(area.y, 0); y < std::min(area.y + area.height, kHeight); ++y) {
    for (int32_t x = std::max(area.x, 0); x < std::min(area.x + area.width, kWidth); ++x) {
      if (!Changed(image, x, y, threshold)) continue;
      box.left = std::min(box.left, x);
      box.top = std::min(box.top, y);
      box.right = std::max(box.right, x);
      box.bottom = std::max(box.bottom, y);
    }
  }
  return box;
}

std::string BoxText(const Box &box) {
  return "(" + std::to_string(box.left) + ", " + std::to_string(box.top) + ") - (" +
         std::to_string(box.right) + ", " + std::to_string(box.bottom) + ")";
}

void ExpectFillsAgree(const Scene &scene, const PixelImage &cairo, const PixelImage &gl) {
  for (const RectT<int32_t> &fill : scene.fills) {
    int mismatches = 0;
    // For the 6 x 8 fill at (154, 42) this leaves x 156 to 157 and y 44 to 47, eight pixels.
    for (int32_t y = fill.y + 2; y < fill.y + fill.height - 2; ++y) {
      for (int32_t x = fill.x + 2; x < fill.x + fill.width - 2; ++x) {
        if (NearRgb(cairo.At(x, y), gl.At(x, y), 3)) continue;
        // Only the first three mismatches of a fill are printed, but all are counted for the check
        // below.
        if (++mismatches <= 3) {
          ADD_FAILURE() << scene.name << " at (" << x << ", " << y << "): cairo "
                        << Hex(cairo.At(x, y)) << ", GL " << Hex(gl.At(x, y));
        }
      }
    }
    EXPECT_EQ(mismatches, 0) << scene.name << " in the fill at (" << fill.x << ", " << fill.y
                             << ")";
  }
}

void ExpectExactAgreement(const Scene &scene, const PixelImage &cairo, const PixelImage &gl) {
  int mismatches = 0;
  for (int32_t y = 0; y < kHeight; ++y) {
    for (int32_t x = 0; x < kWidth; ++x) {
      // The mask drops alpha, so only the visible colour has to match.
      if ((cairo.At(x, y) & 0xFFFFFF) == (gl.At(x, y) & 0xFFFFFF)) continue;
      if (++mismatches <= 3) {
        ADD_FAILURE() << scene.name << " at (" << x << ", " << y << "): cairo "
                      << Hex(cairo.At(x, y)) << ", GL " << Hex(gl.At(x, y));
      }
    }
  }
  EXPECT_EQ(mismatches, 0) << scene.name;
}

// Every pixel that one image changes clearly (past a quarter of the contrast) has a pixel
// changed at all within one pixel in the other.
void ExpectWithinAPixel(const Scene &scene, const PixelImage &from, const char *fromName,
                        const PixelImage &to) {
  int strays = 0;
  for (int32_t y = 0; y < kHeight; ++y) {
    for (int32_t x = 0; x < kWidth; ++x) {
      // The two thresholds differ on purpose. A pixel has to be clearly drawn to need a partner,
      // but a faint one, more than 8 away from the background, is enough as that partner, because
      // antialiasing may spread the same line differently.
      if (!Changed(from, x, y, 0xFF / 4)) continue;
      bool near = false;
      for (int32_t dy = -1; dy <= 1 && !near; ++dy) {
        for (int32_t dx = -1; dx <= 1 && !near; ++dx) near = Changed(to, x + dx, y + dy, 8);
      }
      // The count goes up only for pixels without a partner, since the right side is not evaluated
      // when near is true.
      if (!near && ++strays <= 3) {
        ADD_FAILURE() << scene.name << ": " << fromName << " draws (" << x << ", " << y
                      << ") with nothing near it in the other";
      }
    }
  }
  EXPECT_EQ(strays, 0) << scene.name << ", " << fromName;
}

// The box that a text may cover: its renderer's measurement placed at the text's position
// (baseline at the position minus the font's ascent), widened by one pixel.
Box MeasuredBox(LRenderer &renderer, const SceneText &text) {
  const ConstRCPtr<LFont> font = LFont::GetFont(text.face, text.points, text.style);
  const RectT<float> measured = renderer.MeasureText(text.text, font);
  int32_t height = 0;
  int32_t ascent = 0;
  int32_t descent = 0;
  // Only the ascent is used; the call hands out all three values at once.
  renderer.GetFontMetrics(font, height, ascent, descent);
  const float baseline = static_cast<float>(text.position.y - ascent);
  Box box;
  // Floor and ceil round outwards, also for negative values, where a plain cast would round
  // towards zero. With the text at x 10, measured.x 0.4 and a width of 80.3, left is 10 - 1 = 9
  // and right is 91 + 1 = 92.
  box.left = static_cast<int32_t>(std::floor(static_cast<float>(text.position.x) + measured.x)) - 1;
  box.top = static_cast<int32_t>(std::floor(baseline + measured.y)) - 1;
  box.right = static_cast<int32_t>(
                  std::ceil(static_cast<float>(text.position.x) + measured.x + measured.width)) +
              1;
  box.bottom = static_cast<int32_t>(std::ceil(baseline + measured.y + measured.height)) + 1;
  return box;
}

void ExpectTextAgrees(const Scene &scene, const PixelImage &cairo, const PixelImage &gl,
                      LRenderer &cairoRenderer, LRenderer &glRenderer) {
  for (const SceneText &text : scene.texts) {
    const ConstRCPtr<LFont> font = LFont::GetFont(text.face, text.points, text.style);
    // Starts a little above and to the left of the text to catch overhanging glyphs. The texts of
    // the scene are 50 pixels apart and the area is 40 high, so no area reaches into the next
    // text.
    const RectT<int32_t> area{text.position.x - 4, text.position.y - 8, 160, 40};
    // A quarter of the text's own contrast, so that fainter colours are judged alike: white gives
    // 239 / 4 = 59, the light blue text 207 / 4 = 51.
    const int threshold = ChannelDistance(text.color.ToARGB(), kBackground.ToARGB()) / 4;
    const Box a = CoverageBox(cairo, area, threshold);
    const Box b = CoverageBox(gl, area, threshold);
    const std::string what = std::string(scene.name) + " \"" +
                             std::string(text.text, text.text + std::wcslen(text.text)) +
                             "\": cairo " + BoxText(a) + ", GL " + BoxText(b);
    // An empty box still holds the extreme starting values, and the width computed from them below
    // would overflow. The assertion leaves the function, so later texts of the scene are then not
    // compared.
    ASSERT_FALSE(a.IsEmpty() || b.IsEmpty()) << what;
    EXPECT_LE(std::abs(a.left - b.left), 1) << what;
    EXPECT_LE(std::abs(a.top - b.top), 1) << what;
    EXPECT_LE(std::abs(a.bottom - b.bottom), 1) << what;
    const int32_t width = a.right - a.left + 1;
    // Small differences in glyph advances add up along the line, so the right edge gets more room
    // the longer the text is: a width of 90 allows 2 + 4 = 6 pixels.
    EXPECT_LE(std::abs(a.right - b.right), 2 + width / 20) << what;

    // Each box is held against the measurement of the renderer that drew it. The renderers go in
    // as pointers because the tuples are copied.
    for (const auto &[box, renderer, name] :
         {std::tuple{a, &cairoRenderer, "cairo"}, std::tuple{b, &glRenderer, "GL"}}) {
      const Box measured = MeasuredBox(*renderer, text);
      EXPECT_TRUE(box.left >= measured.left && box.right <= measured.right &&
                  box.top >= measured.top && box.bottom <= measured.bottom)
          << what << "; " << name << " measures " << BoxText(measured);
    }
  }
}

// GoogleTest finds this through the namespace of Scene and prints the name; without it a failing
// parameter would be shown as raw bytes.
void PrintTo(const Scene &scene, std::ostream *out) { *out << scene.name; }

class SceneAgreement : public testing::TestWithParam<Scene> {};

TEST_P(SceneAgreement, CairoAndOpenGLDrawTheSame) {
  const Scene &scene = GetParam();
  SceneRun cairoRun = MakeRun(kRendererTypeGDI);
  SceneRun glRun = MakeRun(kRendererTypeOpenGL);
  const PixelImage cairo = Draw(scene, cairoRun);
  const PixelImage gl = Draw(scene, glRun);
  // The comparisons read both images at the same coordinates, so a size mismatch has to end the
  // test here.
  ASSERT_EQ(gl.pixels.size(), cairo.pixels.size());

  switch (scene.check) {
    case Check::kFills:
      ExpectFillsAgree(scene, cairo, gl);
      break;
    case Check::kExact:
      ExpectExactAgreement(scene, cairo, gl);
      break;
    case Check::kThinLines:
      ExpectWithinAPixel(scene, cairo, "cairo", gl);
      // The check is one-sided, so it runs both ways: the first call finds lines that GL leaves
      // out, this one finds lines that only GL draws.
      ExpectWithinAPixel(scene, gl, "GL", cairo);
      break;
    case Check::kText:
      ExpectTextAgrees(scene, cairo, gl, *cairoRun.renderer, *glRun.renderer);
      break;
  }
}

INSTANTIATE_TEST_SUITE_P(Scenes, SceneAgreement, testing::ValuesIn(kScenes),
                         [](const testing::TestParamInfo<Scene> &info) {
                           // Replaces the default numeric suffix, so a single scene can be picked
                           // by name with a test filter.
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace ZR
