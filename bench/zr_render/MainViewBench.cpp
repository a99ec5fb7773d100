// One full repaint of a 1190 x 725 window laid out as the editor's main view: a header and a
// side panel from stretched bitmaps, 8 fader strips (track, level, stretched cap), 64 rounded
// pad cells each filled in one colour and outlined in another, and 120 short labels. Drawn
// through the cairo renderer (each control inside its own clip, as controls draw; the finished
// surface copied to a window surface, and once without that copy), through the OpenGL renderer
// (windowless, into an offscreen context, each frame waited for with glFinish, after a first
// frame that loads the bitmaps, records the shapes and rasterises the glyphs), and the same
// scene straight through cairo and Pango into the window surface.
#include <GL/gl.h>
#include <benchmark/benchmark.h>
#include <cairo.h>
#include <pango/pangocairo.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "ZRFramework/Renderer/Font.h"
#include "ZRFramework/Renderer/FontRenderer/FreetypeFontRenderer.h"
#include "ZRFramework/Renderer/Gdi/GDIRenderer.h"
#include "ZRFramework/Renderer/OpenGL/GLGlyphRenderer.h"
#include "ZRFramework/Renderer/OpenGL/GLRenderer.h"
#include "ZRFramework/Renderer/RendererServices.h"
#include "ZRFramework/Utilities/Graphics/Bitmap.h"
#include "ZRFramework/Utilities/Graphics/PixelBufferPremultiplied.h"

namespace ZR {
namespace {

// The window surface, the renderer bounds and the update region all take their size from these
// two, so the three benchmarks paint the same number of pixels.
constexpr int32_t kWidth = 1190;
constexpr int32_t kHeight = 725;

// Rows are stored top to bottom with no padding, so pixel (x, y) sits at index y * width + x;
// ToBitmap and ToSurface both rely on this.
struct Image {
  int32_t width;
  int32_t height;
  std::vector<uint32_t> pixels;  // straight 0xAARRGGBB
};

// The pattern depends only on the seed and the position, so each benchmark gets identical pixels.
// With seed 10, pixel (1, 0) has shade 47 and becomes 0xFF2FD017.
Image MakeImage(int32_t width, int32_t height, uint32_t seed) {
  Image image{width, height, {}};
  for (int32_t y = 0; y < height; ++y) {
    for (int32_t x = 0; x < width; ++x) {
      // The mask wraps the sum into 0 to 255, so each channel stays within its own byte: seed 10
      // at (7, 7) gives 906, which wraps to 138.
      const uint32_t shade = (seed + static_cast<uint32_t>(x * 37 + y * 91)) & 0xFF;
      image.pixels.push_back(0xFF000000u | shade << 16 | (255 - shade) << 8 | (shade / 2));
    }
  }
  return image;
}

struct StretchedImage {
  Image image;
  RectT<int32_t> destination;
};

// The text is held twice because the renderer takes the wide string and Pango takes UTF-8; the two
// must spell the same text for the timings to be comparable.
struct Label {
  StringT<wchar_t, char> wide;
  std::string utf8;
  PointT<int32_t> position;
  bool large;
};

// The rectangle places the cell and clips it, but the drawn outline is Scene::cellShape, so its
// width and height must stay 110 x 70 to match that shape.
struct Cell {
  RectT<int32_t> rect;
  ColorRGBA fill;
  ColorRGBA outline;
};

// All three rectangles are in window coordinates; PaintMainView converts them to coordinates
// inside the strip's clip, while the plain cairo version uses them as they are.
struct Fader {
  RectT<int32_t> track;
  RectT<int32_t> level;
  RectT<int32_t> cap;
};

const ColorRGBA kBackground(0.11f, 0.14f, 0.16f, 1.0f);
const ColorRGBA kTrack(0.05f, 0.05f, 0.06f, 1.0f);
const ColorRGBA kLevel(0.2f, 0.75f, 0.35f, 1.0f);
const ColorRGBA kText(0.92f, 0.92f, 0.9f, 1.0f);
constexpr float kCellRadius = 8.0f;

// Everything both versions draw.
struct Scene {
  // Drawn in this order, and matched by index with the bitmaps or surfaces made from it, so those
  // lists must keep the same order and length.
  std::vector<StretchedImage> images;
  Image capImage = MakeImage(8, 6, 200);
  std::vector<Fader> faders;
  std::vector<Cell> cells;
  std::vector<Label> labels;
  PolylineT<float> cellShape;  // a rounded 110 x 70 rectangle at (0, 0)

  // Cells and faders are built before the labels, because the labels take their positions from
  // them.
  Scene() {
    images.push_back({MakeImage(8, 8, 10), {0, 0, kWidth, 48}});
    images.push_back({MakeImage(16, 16, 60), {0, 48, 210, kHeight - 48}});
    // This image lies on top of the header, so it has to come after it in the list.
    images.push_back({MakeImage(32, 8, 120), {1010, 4, 160, 40}});
    for (int32_t i = 0; i < 8; ++i) {
      const int32_t x = 12 + i * 24;
      // The level runs from 80 (first strip) to 451 (last: 7 * 53 = 371, plus 80), which stays
      // inside the 560 high track.
      const int32_t level = 80 + (i * 53) % 400;
      // The level bar hangs from the track's bottom edge at y = 640: a level of 80 starts at 560.
      // The cap straddles the top of the bar, from 10 pixels above it to 4 below, and starts 3
      // pixels left of the track, where the strip's clip cuts it off.
      faders.push_back(
          {{x, 80, 18, 560}, {x + 2, 640 - level, 14, level}, {x - 3, 630 - level, 24, 14}});
    }
    for (int32_t row = 0; row < 8; ++row) {
      for (int32_t column = 0; column < 8; ++column) {
        // The hue runs from 0 to 63/64 and never reaches 1, so the last cell does not come round
        // to the hue of the first.
        const float hue = static_cast<float>(row * 8 + column) / 64.0f;
        ColorRGBA fill;
        fill.FromHSV(hue, 0.55f, 0.7f);
        ColorRGBA outline;
        outline.FromHSV(hue, 0.3f, 1.0f);
        // Steps of 115 and 82 leave gaps of 5 and 12 pixels between cells. The last one ends at
        // (1140, 704), inside the window.
        cells.push_back({{225 + column * 115, 60 + row * 82, 110, 70}, fill, outline});
      }
    }
    const auto addLabel = [this](const std::wstring &text, int32_t x, int32_t y, bool large) {
      Label label{StringT<wchar_t, char>(text.c_str()), {}, {x, y}, large};
      for (wchar_t c : text) label.utf8.push_back(static_cast<char>(c));  // ASCII texts
      labels.push_back(label);
    };
    for (const Cell &cell : cells) {
      // The number comes from the count of labels so far, so it is right only while the pads are
      // the first labels added: the texts run from "Pad 1" to "Pad 64".
      addLabel(L"Pad " + std::to_wstring(labels.size() + 1), cell.rect.x + 8, cell.rect.y + 6,
               true);
    }
    for (int32_t i = 0; i < 8; ++i) {
      addLabel(L"Ch" + std::to_wstring(i + 1), faders[static_cast<size_t>(i)].track.x, 646, false);
      addLabel(std::to_wstring(i * 13 % 128), faders[static_cast<size_t>(i)].track.x, 662, false);
    }
    const wchar_t *const words[] = {L"File",   L"Edit",   L"Device", L"Project",  L"Help",
                                    L"Bank A", L"Bank B", L"Note",   L"Velocity", L"Channel"};
    // The pads and channels have made 64 + 16 = 80 labels, so this adds 40: twenty along the
    // header at y = 14 and twenty at y = 700, with x from 10 to 960. More labels added earlier
    // would mean fewer here, keeping the total at 120.
    for (int32_t i = 0; labels.size() < 120; ++i) {
      addLabel(words[i % 10], 10 + (i % 20) * 50, i < 20 ? 14 : 700, false);
    }

    const float w = 110;
    const float h = 70;
    const float r = kCellRadius;
    // Adds four points at 0, 30, 60 and 90 degrees from the start angle, so the four corners make
    // 16 points. The straight sides are the lines between the last point of one corner and the
    // first of the next.
    const auto corner = [&](float cx, float cy, float startAngle) {
      for (int32_t step = 0; step <= 3; ++step) {
        const float angle = startAngle + static_cast<float>(step) * 0.5235988f;  // 30 degrees
        cellShape.AddPoint(cx + r * std::cos(angle), cy + r * std::sin(angle));
      }
    };
    // The corners go clockwise on screen, as y grows downwards: top right from (102, 0) to (110,
    // 8), then bottom right, bottom left and top left. The last point is (8, 0), and the top side
    // appears only when the shape is closed.
    corner(w - r, r, -1.5707964f);
    corner(w - r, h - r, 0.0f);
    corner(r, h - r, 1.5707964f);
    corner(r, r, 3.1415927f);
  }
};

// Hands the writer the straight pixels as they are, while ToSurface premultiplies them itself.
ConstRCPtr<LBitmap> ToBitmap(const Image &image) {
  BitmapInMemoryWriter writer({image.width, image.height});
  for (int32_t y = 0; y < image.height; ++y) {
    for (int32_t x = 0; x < image.width; ++x) {
      writer.SetPixel(x, y, image.pixels[static_cast<size_t>(y * image.width + x)]);
    }
  }
  return writer.GetBitmap();
}

// The caller owns the returned surface and must release it with cairo_surface_destroy.
cairo_surface_t *ToSurface(const Image &image) {
  cairo_surface_t *surface =
      cairo_image_surface_create(CAIRO_FORMAT_ARGB32, image.width, image.height);
  // Cairo requires a flush before its pixels are accessed directly, and the mark_dirty call after
  // the writes, so that it does not go on using stale contents.
  cairo_surface_flush(surface);
  unsigned char *data = cairo_image_surface_get_data(surface);
  // The stride is in bytes and is cairo's choice, so rows are found through it and not through
  // width * 4.
  const int stride = cairo_image_surface_get_stride(surface);
  for (int32_t y = 0; y < image.height; ++y) {
    for (int32_t x = 0; x < image.width; ++x) {
      // CAIRO_FORMAT_ARGB32 holds premultiplied colour. The images here are fully opaque, but one
      // with transparency would come out too bright without this step.
      WriteArgb(data + y * stride + 4 * x,
                PremultiplyArgb(image.pixels[static_cast<size_t>(y * image.width + x)]));
    }
  }
  cairo_surface_mark_dirty(surface);
  return surface;
}

// The window the paint lands in.
struct Window {
  // Declared before the context because members are initialised in this order and cairo_create
  // needs the surface.
  cairo_surface_t *surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kWidth, kHeight);
  cairo_t *graphics = cairo_create(surface);
  ~Window() {
    cairo_destroy(graphics);
    cairo_surface_destroy(surface);
  }
};

// The scene through a renderer, as one frame of the context.
void PaintMainView(const RCPtr<LRenderer> &renderer, const RCPtr<LRenderContextInfo> &context,
                   const Scene &scene, const std::vector<ConstRCPtr<LBitmap>> &bitmaps,
                   const ConstRCPtr<LBitmap> &cap, const RCPtr<LFont> &large,
                   const RCPtr<LFont> &small) {
  renderer->RenderStart(context);
  {
    // The inner braces end this clip's lifetime before RenderFinish is called; the strip and cell
    // clips nest inside it and end with each pass of their loops.
    const CAutoClip root(renderer, ClipRequest{0, {}, {}, nullptr, false, {}});
    renderer->FillRectangle({0, 0, kWidth, kHeight}, kBackground, true);
    for (size_t i = 0; i < bitmaps.size(); ++i) {
      renderer->DrawBitmap(bitmaps[i], scene.images[i].destination, kResizeStretch);
    }
    for (const Fader &fader : scene.faders) {
      const RectT<double> area = RectT<double>::FromLong(fader.track);
      // The clip reaches 20 pixels above and below the track and 12 to its right. Drawing inside
      // it is relative to its corner, hence the track at (0, 20). For the first strip the clip
      // starts at y = 60 and the level at 560, so the level is drawn at 560 - 80 + 20 = 500.
      const CAutoClip clip(renderer,
                           ClipRequest{1,
                                       {area.x, area.y - 20, area.width + 12, area.height + 40},
                                       {0, 0, 1e6, 1e6},
                                       nullptr,
                                       true,
                                       {}});
      renderer->FillRectangle({0, 20, fader.track.width, fader.track.height}, kTrack, true);
      renderer->FillRectangle({fader.level.x - fader.track.x, fader.level.y - fader.track.y + 20,
                               fader.level.width, fader.level.height},
                              kLevel, true);
      renderer->DrawBitmap(cap,
                           {fader.cap.x - fader.track.x, fader.cap.y - fader.track.y + 20,
                            fader.cap.width, fader.cap.height},
                           kResizeStretch);
    }
    for (const Cell &cell : scene.cells) {
      const RectT<double> area = RectT<double>::FromLong(cell.rect);
      // The clip's corner is the cell's corner, so the one shared shape at (0, 0) can be drawn for
      // each cell without an offset.
      const CAutoClip clip(renderer, ClipRequest{1, area, {0, 0, 1e6, 1e6}, nullptr, true, {}});
      renderer->FillPolygon(scene.cellShape, cell.fill, {0, 0}, {1, 1}, true);
      renderer->DrawPolygon(scene.cellShape, cell.outline, {0, 0}, {1, 1}, true);
    }
    // Labels come last so that they lie over the cells and panels, and use window coordinates
    // because only the root clip is still open.
    for (const Label &label : scene.labels) {
      renderer->DrawText(label.wide, label.large ? large : small, label.position, kText);
    }
  }
  renderer->RenderFinish(context);
}

void BM_MainViewThroughRenderer(benchmark::State &state) {
  const Scene scene;
  std::vector<ConstRCPtr<LBitmap>> bitmaps;
  for (const StretchedImage &image : scene.images) bitmaps.push_back(ToBitmap(image.image));
  const ConstRCPtr<LBitmap> cap = ToBitmap(scene.capImage);
  const RCPtr<LFont> large = LFont::GetFont(L"Arial", 9.0f, LFont::kStyleBold);
  const RCPtr<LFont> small = LFont::GetFont(L"Arial", 8.0f, 0);
  Window window;

  RegisterGDIRenderer();
  const RCPtr<LRenderer> renderer =
      LRenderer::Create(kRendererTypeGDI, {0, 0, kWidth, kHeight}, nullptr);
  RCPtr<LRenderContextInfo> context;
  // This fills in the context, so it must come before the context is used below.
  renderer->InitRenderContextInfo({0, 0, kWidth, kHeight}, nullptr, false, context);
  // Argument 1: the finished surface is copied to the window, as in the program; 0: not, to
  // show what the copy costs.
  if (state.range(0) != 0) context->SetDeviceContext(window.graphics);

  for (auto _ : state) {
    // A full repaint, as after a resize or when the whole view changes.
    context->GetUpdateRegion().Clear();
    // The region is emptied and set again for each frame, so a frame does not depend on what the
    // one before left in it. This small cost is part of the measured time.
    context->GetUpdateRegion().AddRect(0, 0, kWidth, kHeight);
    PaintMainView(renderer, context, scene, bitmaps, cap, large, small);
  }
}

BENCHMARK(BM_MainViewThroughRenderer)
    ->ArgName("windowCopy")
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond);

// The application services the OpenGL renderer's text needs: fonts measure themselves through
// the measurement renderer.
class CBenchServices final : public IRendererServices {
 public:
  int32_t ShowMessageBox(const StringT<wchar_t, char> &, const StringT<wchar_t, char> &,
                         uint32_t) override {
    // Answers at once, so a message cannot hold up the run.
    return IDOK;
  }
  void *GetActiveWindowHandle() override { return nullptr; }
  IIniFileManager *GetIniFileManager() override { return nullptr; }
  IniFileInfo *GetSettingsFile(int32_t) override { return nullptr; }
  StringT<wchar_t, char> GetProductName() override { return L"bench"; }
  StringT<wchar_t, char> GetSettingsVersion() override { return L"1_0_0"; }
  RCPtr<LMeasurementRenderer> GetMeasurementRenderer() override { return mRenderer; }

  // Must be set before fonts are requested, since they are measured through it.
  RCPtr<LMeasurementRenderer> mRenderer;
};

void BM_MainViewThroughGLRenderer(benchmark::State &state) {
  const Scene scene;
  std::vector<ConstRCPtr<LBitmap>> bitmaps;
  for (const StretchedImage &image : scene.images) bitmaps.push_back(ToBitmap(image.image));
  const ConstRCPtr<LBitmap> cap = ToBitmap(scene.capImage);

  RegisterGLRenderer();
  // The concrete type is needed for GetStatistics, which the warm frame check reads.
  const RCPtr<LGLRenderer> renderer = RCPtr<LGLRenderer>::Downcast(
      LRenderer::Create(kRendererTypeOpenGL, {0, 0, kWidth, kHeight}, nullptr));
  CBenchServices services;
  services.mRenderer = renderer;
  // Declared after the services object, so it is destroyed before the object it points to.
  const CAutoApplicationServices installed(&services);
  const RCPtr<LFont> large = LFont::GetFont(L"Arial", 9.0f, LFont::kStyleBold);
  const RCPtr<LFont> small = LFont::GetFont(L"Arial", 8.0f, 0);
  RCPtr<LRenderContextInfo> context;
  renderer->InitRenderContextInfo({0, 0, kWidth, kHeight}, nullptr, true, context);

  // The first frame makes the textures, display lists and glyphs; a warm frame must make none.
  PaintMainView(renderer, context, scene, bitmaps, cap, large, small);
  glFinish();
  // These casts are unchecked: they hold only while this renderer uses the FreeType font renderer
  // with the OpenGL glyph processor.
  const auto &fonts = static_cast<const LFreetypeFontRenderer &>(*renderer->GetFontRenderer());
  const auto &glyphs =
      static_cast<const LGLGlyphRenderer &>(*renderer->GetFontRenderer()->GetGlyphProcessor());
  // Taken by value, so the second frame's counts can be compared with those after the first.
  const LGLRenderer::Statistics before = renderer->GetStatistics();
  const uint64_t rasterised = fonts.GetRasterisedGlyphCount();
  const uint64_t uploads = glyphs.GetUploadCount();
  PaintMainView(renderer, context, scene, bitmaps, cap, large, small);
  glFinish();
  // A change in any one of the four counts means the loop would time caching work as well as
  // drawing, so the benchmark is given up.
  if (renderer->GetStatistics().bitmapLoads != before.bitmapLoads ||
      renderer->GetStatistics().listRecordings != before.listRecordings ||
      fonts.GetRasterisedGlyphCount() != rasterised || glyphs.GetUploadCount() != uploads) {
    state.SkipWithError("a warm frame loaded, recorded, rasterised or uploaded something");
    return;
  }

  for (auto _ : state) {
    PaintMainView(renderer, context, scene, bitmaps, cap, large, small);
    // The offscreen context stays current after its frame: wait for GL to have drawn it.
    glFinish();
  }
  // Drops the services' reference while the local one still keeps the renderer alive for the fonts
  // and the context.
  services.mRenderer.Reset();
}
BENCHMARK(BM_MainViewThroughGLRenderer)->Unit(benchmark::kMillisecond);

void BM_MainViewStraightThroughCairo(benchmark::State &state) {
  const Scene scene;
  std::vector<cairo_surface_t *> surfaces;
  for (const StretchedImage &image : scene.images) surfaces.push_back(ToSurface(image.image));
  cairo_surface_t *cap = ToSurface(scene.capImage);
  Window window;
  cairo_t *cr = window.graphics;
  // This affects shapes and not text, whose antialiasing comes from the font options below.
  cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);

  // The same text set-up as the renderer's: greyscale antialiasing, no hinting.
  PangoContext *text = pango_font_map_create_context(pango_cairo_font_map_get_default());
  cairo_font_options_t *options = cairo_font_options_create();
  cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  // Pango keeps its own copy of the options, so they can be destroyed straight afterwards.
  pango_cairo_context_set_font_options(text, options);
  cairo_font_options_destroy(options);
  // Glyphs may then sit at fractions of a pixel, in keeping with the unhinted metrics.
  pango_context_set_round_glyph_positions(text, FALSE);
  PangoFontDescription *large = pango_font_description_from_string("Arial Bold");
  // Absolute sizes are in pixels times PANGO_SCALE. The renderer's 9 point font at 96 dots per
  // inch is 9 * 96 / 72 = 12 pixels, and the 8 point one below is about 10.67.
  pango_font_description_set_absolute_size(large, 12.0 * PANGO_SCALE);
  PangoFontDescription *small = pango_font_description_from_string("Arial");
  pango_font_description_set_absolute_size(small, 8.0 * 96 / 72 * PANGO_SCALE);

  const auto setColor = [cr](const ColorRGBA &c) {
    cairo_set_source_rgba(cr, c.red, c.green, c.blue, c.alpha);
  };
  // Translating before scaling keeps the offset in window pixels. The 8 x 8 header image stretched
  // to 1190 x 48 gets factors of 148.75 and 6.
  const auto drawStretched = [cr](cairo_surface_t *surface, const RectT<int32_t> &to) {
    cairo_save(cr);
    cairo_translate(cr, to.x, to.y);
    cairo_scale(cr, static_cast<double>(to.width) / cairo_image_surface_get_width(surface),
                static_cast<double>(to.height) / cairo_image_surface_get_height(surface));
    // The source is fixed to the transformation in force now, so it is set after the scaling. It
    // is also a new pattern each time, so the filter has to be set after it.
    cairo_set_source_surface(cr, surface, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
    cairo_paint(cr);
    cairo_restore(cr);
  };

  for (auto _ : state) {
    setColor(kBackground);
    cairo_paint(cr);
    for (size_t i = 0; i < surfaces.size(); ++i) {
      drawStretched(surfaces[i], scene.images[i].destination);
    }
    for (const Fader &fader : scene.faders) {
      // A cairo clip can only be made smaller, so saving and restoring is what lets the next strip
      // draw outside this one.
      cairo_save(cr);
      cairo_rectangle(cr, fader.track.x, fader.track.y - 20, fader.track.width + 12,
                      fader.track.height + 40);
      cairo_clip(cr);
      setColor(kTrack);
      // Clipping and filling each clear the current path, so this rectangle starts a fresh one. No
      // translation is in force, so window coordinates apply.
      cairo_rectangle(cr, fader.track.x, fader.track.y, fader.track.width, fader.track.height);
      cairo_fill(cr);
      setColor(kLevel);
      cairo_rectangle(cr, fader.level.x, fader.level.y, fader.level.width, fader.level.height);
      cairo_fill(cr);
      drawStretched(cap, fader.cap);
      cairo_restore(cr);
    }
    for (const Cell &cell : scene.cells) {
      cairo_save(cr);
      cairo_rectangle(cr, cell.rect.x, cell.rect.y, cell.rect.width, cell.rect.height);
      cairo_clip(cr);
      // The clip was set in window coordinates and stays put; only the shape drawn after this
      // moves to the cell's corner.
      cairo_translate(cr, cell.rect.x, cell.rect.y);
      for (int32_t i = 0; i < scene.cellShape.GetCount(); ++i) {
        const PointT<float> p = scene.cellShape.GetPoint(i);
        if (i == 0) {
          cairo_move_to(cr, p.x, p.y);
        } else {
          cairo_line_to(cr, p.x, p.y);
        }
      }
      // Adds the missing top side with a proper join; without it the stroke would leave a gap
      // there.
      cairo_close_path(cr);
      setColor(cell.fill);
      // Keeps the path, so that the outline can be stroked without building it again.
      cairo_fill_preserve(cr);
      setColor(cell.outline);
      cairo_set_line_width(cr, 1);
      cairo_stroke(cr);
      cairo_restore(cr);
    }
    setColor(kText);
    for (const Label &label : scene.labels) {
      // A layout is made and released for each label, so the cost of shaping the text is measured
      // in each frame.
      PangoLayout *layout = pango_layout_new(text);
      pango_layout_set_font_description(layout, label.large ? large : small);
      pango_layout_set_text(layout, label.utf8.data(), static_cast<int>(label.utf8.size()));
      cairo_move_to(cr, label.position.x, label.position.y - 1);
      pango_cairo_show_layout(cr, layout);
      g_object_unref(layout);
    }
    // Makes cairo finish any pending drawing inside the timed loop.
    cairo_surface_flush(window.surface);
  }

  pango_font_description_free(large);
  pango_font_description_free(small);
  g_object_unref(text);
  cairo_surface_destroy(cap);
  // ToSurface gave one reference for each surface, released here after the last frame.
  for (cairo_surface_t *surface : surfaces) cairo_surface_destroy(surface);
}
BENCHMARK(BM_MainViewStraightThroughCairo)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace ZR
