#include "ZRFramework/Renderer/Gdi/GDIRenderer.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

#include "ZRFramework/ObjectBase/Exceptions.h"
#include "ZRFramework/Renderer/CacheSweepTimer.h"
#include "ZRFramework/Renderer/Font.h"
#include "ZRFramework/Renderer/Gdi/PangoText.h"
#include "ZRFramework/Renderer/RendererServices.h"
#include "ZRFramework/Utilities/Graphics/Bitmap.h"
#include "ZRFramework/Utilities/Graphics/PixelBufferPremultiplied.h"

namespace ZR {

namespace {

// The line numbers that the error texts raised in this file carry. They are part of the texts
// (what callers and logs compare), so they stay as they are wherever the raising code moves.
struct GdiRendererErrorLines {
  static constexpr int kDrawBitmapResizeType = 558;
  static constexpr int kDrawBitmapFailed = 567;
};

RCPtr<LRenderer> CreateGDIRenderer(const RectT<int32_t> &, RenderWindowHandle) {
  return LGDIRenderer::Create();
}

// Every cairo renderer alive, which share the images they draw (GDIDrawnImage.h). Made once and
// never destroyed: renderers may be destroyed while the program's statics are.
std::vector<LGDIRenderer *> &LiveRenderers() {
  static auto *renderers = new std::vector<LGDIRenderer *>();
  return *renderers;
}

// Positions handed to cairo stay well inside the range of its 24.8 fixed-point numbers (below
// 2^23), where a coordinate far off the surface would otherwise wrap around onto it. A position
// is at most the sum of three limited values (origin, coordinate, size or pen), so each is
// limited to 2^21, which is still far beyond any surface.
constexpr double kCoordinateLimit = 2097152.0;  // 2^21
// A bitmap is not prepared for a destination of more pixels than this (256 MB).
constexpr int64_t kLargestPreparedBitmap = int64_t{1} << 26;
// How many pixels across a stretched one-pixel strip is prepared (see PrepareBitmap).
constexpr int32_t kStretchedStripBreadth = 32;
// Scales this close to 1 draw the cached path itself.
constexpr float kUnitScaleTolerance = 1.1920929e-6f;
// Where a stroke is drawn relative to its coordinates: the middle of the pixel.
constexpr double kStrokeOffset = 0.5;

double Limit(double value) {
  if (std::isnan(value)) return 0.0;
  return std::clamp(value, -kCoordinateLimit, kCoordinateLimit);
}

// A pen draws at least one pixel wide.
double PenWidth(float width) {
  return width > 1.0f ? std::min(static_cast<double>(width), kCoordinateLimit) : 1.0;
}

// Colours are drawn as their packed value, like every other colour that reaches a pixel.
void SetSourceColor(cairo_t *graphics, const ColorRGBA &color) {
  const uint32_t argb = color.ToARGB();
  cairo_set_source_rgba(graphics, ((argb >> 16) & 0xFF) / 255.0, ((argb >> 8) & 0xFF) / 255.0,
                        (argb & 0xFF) / 255.0, (argb >> 24) / 255.0);
}

// Owns a cairo object for the length of a scope.
struct SurfaceDeleter {
  void operator()(cairo_surface_t *surface) const { cairo_surface_destroy(surface); }
};
struct GraphicsDeleter {
  void operator()(cairo_t *graphics) const { cairo_destroy(graphics); }
};
struct PatternDeleter {
  void operator()(cairo_pattern_t *pattern) const { cairo_pattern_destroy(pattern); }
};
using SurfaceHolder = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;
using GraphicsHolder = std::unique_ptr<cairo_t, GraphicsDeleter>;
using PatternHolder = std::unique_ptr<cairo_pattern_t, PatternDeleter>;
struct LayoutDeleter {
  void operator()(PangoLayout *layout) const { g_object_unref(layout); }
};
using LayoutHolder = std::unique_ptr<PangoLayout, LayoutDeleter>;

// Sets a surface as the source with its origin at (x, y), sampled by nearest neighbour and
// extended beyond its edges as asked (not at all by default). (Not cairo_get_source: on a
// context in an error state that hands out a pattern nobody frees.)
void SetSourceSurface(cairo_t *graphics, cairo_surface_t *surface, double x, double y,
                      cairo_extend_t extend = CAIRO_EXTEND_NONE) {
  const PatternHolder pattern(cairo_pattern_create_for_surface(surface));
  cairo_pattern_set_filter(pattern.get(), CAIRO_FILTER_NEAREST);
  cairo_pattern_set_extend(pattern.get(), extend);
  cairo_matrix_t matrix;
  cairo_matrix_init_translate(&matrix, -x, -y);
  cairo_pattern_set_matrix(pattern.get(), &matrix);
  cairo_set_source(graphics, pattern.get());
}

// Appends the path with every point scaled.
void AppendScaledPath(cairo_t *graphics, const cairo_path_t &path, const PointT<float> &scale) {
  std::vector<cairo_path_data_t> data(path.data, path.data + path.num_data);
  for (size_t index = 0; index < data.size();
       index += static_cast<size_t>(data[index].header.length)) {
    for (int point = 1; point < data[index].header.length; ++point) {
      data[index + static_cast<size_t>(point)].point.x =
          Limit(data[index + static_cast<size_t>(point)].point.x * scale.x);
      data[index + static_cast<size_t>(point)].point.y =
          Limit(data[index + static_cast<size_t>(point)].point.y * scale.y);
    }
  }
  cairo_path_t scaled{CAIRO_STATUS_SUCCESS, data.data(), static_cast<int>(data.size())};
  cairo_append_path(graphics, &scaled);
}

// A new image surface of the size, with alpha or without, or null when cairo cannot make it.
SurfaceHolder MakeSurface(int32_t width, int32_t height, bool withoutAlpha = false) {
  SurfaceHolder surface(cairo_image_surface_create(
      withoutAlpha ? CAIRO_FORMAT_RGB24 : CAIRO_FORMAT_ARGB32, width, height));
  if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) return nullptr;
  return surface;
}

// Whether every pixel of an image surface is opaque.
bool IsOpaque(cairo_surface_t *surface) {
  return IsSurfaceRectangleOpaque(
      surface, {0, 0, cairo_image_surface_get_width(surface), cairo_image_surface_get_height(surface)});
}

}  // namespace

// Owns a surface held by the renderer's own records.
using KeptSurface = std::unique_ptr<cairo_surface_t, void (*)(cairo_surface_t *)>;

struct LGDIRenderer::SSourcePixels {
  KeptSurface surface{nullptr, &cairo_surface_destroy};
  // Where the surface's first pixel lies in the bitmap's rectangle: its corner, unless the
  // surface holds only the part of the rectangle a drawing needs.
  PointT<int32_t> origin{0, 0};
  bool opaque = false;
};

struct LGDIRenderer::SImageRecord {
  SImageRecord() = default;
  SImageRecord(const SImageRecord &) = delete;
  SImageRecord &operator=(const SImageRecord &) = delete;
  ~SImageRecord() { Unkeep(); }

  void Unkeep() {
    if (!keeping) return;
    image->Unkeep();
    keeping = false;
    kept = CPixelSpending();
  }

  RCPtr<LGDIDrawnImage> image;
  // Counted among the keepers of the image's premultiplied pixels, which are spent on the
  // renderer's bound meanwhile.
  bool keeping = false;
  CPixelSpending kept;
  uint32_t lastPaint = 0;  // the outermost paint that drew it last
};

void RegisterGDIRenderer() { LRenderer::SetFactory(kRendererTypeGDI, &CreateGDIRenderer); }

// ---- Construction ----

RCPtr<LGDIRenderer> LGDIRenderer::Create(uint64_t keptPixelCapacity) {
  return new LGDIRenderer(keptPixelCapacity);
}

LGDIRenderer::LGDIRenderer(uint64_t keptPixelCapacity)
    : mKeptPixels(new LPixelBudget(keptPixelCapacity)), mLastSweepTime(GetApplicationTime()) {
  mMeasuringBitmap = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
  mMeasuringGraphics = cairo_create(mMeasuringBitmap);

  // Text looks and measures the same on every machine: greyscale antialiasing, no hinting of
  // outlines or metrics, glyphs at their exact positions.
  mTextContext = pango_font_map_create_context(pango_cairo_font_map_get_default());
  cairo_font_options_t *options = cairo_font_options_create();
  cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
  cairo_font_options_set_subpixel_order(options, CAIRO_SUBPIXEL_ORDER_DEFAULT);
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  pango_cairo_context_set_font_options(mTextContext, options);
  cairo_font_options_destroy(options);
  pango_cairo_context_set_resolution(mTextContext, 96.0);
  pango_context_set_round_glyph_positions(mTextContext, FALSE);

  mFontCache = std::make_unique<LGDIFontCache>(mTextContext);
  LiveRenderers().push_back(this);
}

LGDIRenderer::~LGDIRenderer() {
  std::vector<LGDIRenderer *> &renderers = LiveRenderers();
  renderers.erase(std::find(renderers.begin(), renderers.end(), this));
  // The kept layouts and measures name font cache entries: they go first.
  mTextLayouts.clear();
  mMeasuredTexts.clear();
  mFontCache.reset();
  g_object_unref(mTextContext);
  cairo_destroy(mMeasuringGraphics);
  cairo_surface_destroy(mMeasuringBitmap);
}

// ---- Contexts ----

ZRRESULT LGDIRenderer::InitRenderContextInfo(const RectT<int32_t> &viewport,
                                             RenderWindowHandle window, bool offscreen,
                                             RCPtr<LRenderContextInfo> &out) {
  out = new LGDIRenderContextInfo(viewport, window, offscreen);
  return out.IsNull() ? E_FAIL : S_OK;
}

void LGDIRenderer::SyncCurrentContext() {
  mCurrentContext =
      HasCurrentContext() ? dynamic_cast<LGDIRenderContextInfo *>(&GetCurrentContext()) : nullptr;
}

cairo_t *LGDIRenderer::GetGraphics() const {
  return mCurrentContext != nullptr ? mCurrentContext->GetFrontGraphics() : nullptr;
}

ZRRESULT LGDIRenderer::RenderStart(const RCPtr<LRenderContextInfo> &context) {
  // What the outermost paint draws from here on is kept through it.
  if (!HasCurrentContext()) {
    mPaintStartUse = mBitmapCache.GetUseCounter();
    ++mPaintNumber;
  }
  LRenderer::RenderStart(context);
  SyncCurrentContext();
  if (mCurrentContext != nullptr) {
    mCurrentContext->Begin();
    // Image surfaces have no resolution of their own: they count as 96 pixels per inch.
    mTextScale = 1.0f;
    // The surface may be new, and a context keeps its origin and clip from paint to paint:
    // the device starts each paint in step with the context's state.
    ApplyDeviceState(*mCurrentContext);
  }
  return S_OK;
}

ZRRESULT LGDIRenderer::RenderFinish(const RCPtr<LRenderContextInfo> &context) {
  // The context being drawn is finished (and copied to its window) before the match is checked.
  if (mCurrentContext != nullptr) mCurrentContext->End();
  mCurrentContext = nullptr;
  try {
    LRenderer::RenderFinish(context);
  } catch (...) {
    SyncCurrentContext();
    throw;
  }
  SyncCurrentContext();

  // The signed difference, so that a clock reading from before the last sweep never counts.
  const uint32_t now = GetApplicationTime();
  if (static_cast<int32_t>(now - mLastSweepTime) > kCacheSweepIntervalMs) {
    // Paths cost little to keep and are never swept.
    mBitmapCache.Sweep();
    // The images not drawn since the last sweep stop being kept; the renderer still knows them
    // (as long as something else holds them), so that their prepared bitmaps keep their keys.
    for (auto &[image, record] : mImages) {
      if (static_cast<int32_t>(record->lastPaint - mSweptPaintNumber) <= 0) record->Unkeep();
    }
    mSweptPaintNumber = mPaintNumber;
    mTextLayouts.clear();
    mLastSweepTime = now;
  }
  if (!HasCurrentContext()) ForgetLetGoImages();
  return S_OK;
}

// ---- Device state ----

void LGDIRenderer::ApplyDeviceState(LGDIRenderContextInfo &context) {
  ApplyDeviceClip(context, context.GetState().clipRect);
}

void LGDIRenderer::ApplyDeviceClip(LGDIRenderContextInfo &context, const RectT<double> &clip) {
  // Clip and transform are no drawing: a pending clear of the surface stays pending.
  cairo_t *graphics = context.GetFrontSurface()->GetGraphicsKeepingClear();
  const PointT<double> origin = context.GetState().origin;
  // The clip lies in the coordinates of the origin in force now, and stays where it is on the
  // target when the origin moves later. Its edges are whole device pixels.
  const auto edge = [](double value) { return std::floor(Limit(value) + 0.5); };
  const double left = edge(origin.x + clip.x);
  const double top = edge(origin.y + clip.y);
  const double right = std::max(left, edge(origin.x + clip.x + clip.width));
  const double bottom = std::max(top, edge(origin.y + clip.y + clip.height));
  cairo_identity_matrix(graphics);
  // Most controls clip to what their parent already clips to: the device keeps that clip.
  LGDIRendererOffscreenSurface &surface = *context.GetFrontSurface();
  const RectT<double> deviceClip{left, top, right - left, bottom - top};
  if (!surface.HasDeviceClip(deviceClip)) {
    cairo_reset_clip(graphics);
    cairo_rectangle(graphics, left, top, right - left, bottom - top);
    cairo_clip(graphics);
    surface.SetDeviceClip(deviceClip);
  }
  cairo_translate(graphics, Limit(origin.x), Limit(origin.y));
}

void LGDIRenderer::ApplyDeviceOrigin(LGDIRenderContextInfo &context) {
  cairo_t *graphics = context.GetFrontSurface()->GetGraphicsKeepingClear();
  const PointT<double> origin = context.GetState().origin;
  cairo_identity_matrix(graphics);
  cairo_translate(graphics, Limit(origin.x), Limit(origin.y));
}

void LGDIRenderer::SetClipRect(const RectT<double> &clip) {
  LRenderer::SetClipRect(clip);
  if (mCurrentContext != nullptr) ApplyDeviceClip(*mCurrentContext, clip);
}

void LGDIRenderer::Translate(const PointT<double> &delta) {
  LRenderer::Translate(delta);
  if (mCurrentContext != nullptr) ApplyDeviceOrigin(*mCurrentContext);
}

void LGDIRenderer::TranslateBack(const PointT<double> &offset, const PointT<double> &origin) {
  Translate({-offset.x, -offset.y});
  // A sum and its difference need not give the old origin back exactly in floating point.
  if (mCurrentContext != nullptr) {
    mCurrentContext->GetState().origin = origin;
    ApplyDeviceOrigin(*mCurrentContext);
  }
}

// ---- Text ----

ZRRESULT LGDIRenderer::GetFontMetrics(const ConstRCPtr<LFont> &font, int32_t &height,
                                      int32_t &ascent, int32_t &descent) {
  if (font.IsNull()) {
    height = ascent = descent = 0;
    return E_INVALIDARG;
  }
  const LGDIFontCache::Entry &entry = mFontCache->GetCachedFont(*font, kFontUnitPixel, 1.0f);
  height = entry.height;
  ascent = entry.ascent;
  descent = entry.descent;
  return S_OK;
}

RectT<float> LGDIRenderer::MeasureText(const String &text, const ConstRCPtr<LFont> &font) {
  if (text.IsEmpty() || font.IsNull()) return {0, 0, 0, 0};
  const LGDIFontCache::Entry &entry = mFontCache->GetCachedFont(*font, kFontUnitPoint, 1.0f);
  SMeasuredTextKey key{&entry, std::wstring(text.GetData(), static_cast<size_t>(text.GetLength()))};
  const auto known = mMeasuredTexts.find(key);
  if (known != mMeasuredTexts.end()) return known->second;
  int32_t height = 0;
  int32_t ascent = 0;
  int32_t descent = 0;
  GetFontMetrics(font, height, ascent, descent);
  const LayoutHolder layout(CreateTextLayout(mTextContext, entry, text));
  PangoRectangle logical;
  pango_layout_get_extents(layout.get(), nullptr, &logical);
  // The right end of the text's advance, trailing blanks included, rounded up to a whole pixel
  // unless just above one, and a little room for glyphs that reach past their advance.
  const float extent = static_cast<float>(logical.x + logical.width) / PANGO_SCALE;
  float width = std::trunc(extent + 0.9999f);
  if (width > 0) width += 3;
  const RectT<float> measured{0, static_cast<float>(ascent), width, static_cast<float>(height)};
  if (mMeasuredTexts.size() >= kMeasuredTextCapacity) mMeasuredTexts.clear();
  mMeasuredTexts.emplace(std::move(key), measured);
  return measured;
}

void LGDIRenderer::DrawText(const String &text, const ConstRCPtr<LFont> &font,
                            const PointT<int32_t> &position, const ColorRGBA &color) {
  cairo_t *graphics = GetGraphics();
  if (graphics == nullptr || text.IsEmpty() || font.IsNull()) return;
  const LGDIFontCache::Entry &entry = mFontCache->GetCachedFont(*font, kFontUnitPoint, mTextScale);
  PangoLayout *layout = GetTextLayout(entry, text);
  // The line's box starts one pixel above the position given.
  cairo_move_to(graphics, Limit(position.x), Limit(static_cast<double>(position.y) - 1));
  SetSourceColor(graphics, color);
  pango_cairo_show_layout(graphics, layout);
  cairo_new_path(graphics);
}

void LGDIRenderer::SLayoutRelease::operator()(PangoLayout *layout) const { g_object_unref(layout); }

PangoLayout *LGDIRenderer::GetTextLayout(const LGDIFontCacheEntry &entry, const String &text) {
  SMeasuredTextKey key{&entry, std::wstring(text.GetData(), static_cast<size_t>(text.GetLength()))};
  const auto known = mTextLayouts.find(key);
  if (known != mTextLayouts.end()) return known->second.get();
  if (mTextLayouts.size() >= kTextLayoutCapacity) mTextLayouts.clear();
  PangoLayout *layout = CreateTextLayout(mTextContext, entry, text);
  mTextLayouts.emplace(std::move(key),
                       std::unique_ptr<PangoLayout, SLayoutRelease>(layout));
  return layout;
}

// ---- Rectangles and lines ----

void LGDIRenderer::DrawRectangle(const RectT<int32_t> &rect, const ColorRGBA &color,
                                 float lineWidth) {
  cairo_t *graphics = GetGraphics();
  if (graphics == nullptr || rect.width < 0 || rect.height < 0) return;
  // The outline runs through the pixels of the edges: a one-pixel outline of (x, y, w, h)
  // covers columns x to x + w and rows y to y + h.
  cairo_rectangle(graphics, Limit(rect.x + kStrokeOffset), Limit(rect.y + kStrokeOffset),
                  Limit(rect.width), Limit(rect.height));
  SetSourceColor(graphics, color);
  cairo_set_line_width(graphics, PenWidth(lineWidth));
  cairo_stroke(graphics);
}

void LGDIRenderer::FillRectangle(const RectT<int32_t> &rect, const ColorRGBA &color, bool blend) {
  if (mCurrentContext == nullptr || rect.width <= 0 || rect.height <= 0) return;
  if (blend) {
    cairo_t *graphics = GetGraphics();
    const double left = Limit(rect.x);
    const double top = Limit(rect.y);
    cairo_rectangle(graphics, left, top, Limit(static_cast<double>(rect.x) + rect.width) - left,
                    Limit(static_cast<double>(rect.y) + rect.height) - top);
    SetSourceColor(graphics, color);
    cairo_fill(graphics);
    return;
  }
  // Without blending the pixels are replaced, alpha included, in surface pixels: the origin
  // and the clip do not apply. Pixels outside the surface are left alone.
  cairo_surface_t *surface = mCurrentContext->GetFrontSurface()->GetBitmap();
  const SizeT<int32_t> size = mCurrentContext->GetFrontSurface()->GetSize();
  const int64_t left = std::max<int64_t>(rect.x, 0);
  const int64_t top = std::max<int64_t>(rect.y, 0);
  const int64_t right = std::min<int64_t>(int64_t{rect.x} + rect.width, size.width);
  const int64_t bottom = std::min<int64_t>(int64_t{rect.y} + rect.height, size.height);
  if (left >= right || top >= bottom) return;
  const uint32_t pixel = PremultiplyArgb(color.ToARGB());
  cairo_surface_flush(surface);
  unsigned char *data = cairo_image_surface_get_data(surface);
  const int64_t stride = cairo_image_surface_get_stride(surface);
  for (int64_t y = top; y < bottom; ++y) {
    unsigned char *row = data + y * stride;
    for (int64_t x = left; x < right; ++x) WriteArgb(row + 4 * x, pixel);
  }
  cairo_surface_mark_dirty_rectangle(surface, static_cast<int>(left), static_cast<int>(top),
                                     static_cast<int>(right - left),
                                     static_cast<int>(bottom - top));
}

void LGDIRenderer::DrawColorRectList(const ColorRectListT<float> &list,
                                     const PointT<double> &offset, bool /*keepCached*/) {
  if (mCurrentContext == nullptr) return;
  const PointT<double> origin = mCurrentContext->GetState().origin;
  Translate(offset);
  const double scaleX = list.GetScaleX();
  const double scaleY = list.GetScaleY();
  // From the last to the first, so that the first lies on top.
  for (int32_t index = list.GetCount() - 1; index >= 0; --index) {
    const RectT<float> rect = list.GetRect(index);
    const RectT<int32_t> scaled{RoundToInt32(rect.x * scaleX), RoundToInt32(rect.y * scaleY),
                                RoundToInt32(rect.width * scaleX),
                                RoundToInt32(rect.height * scaleY)};
    FillRectangle(scaled, ColorRGBA(list.GetColor(index)), true);
  }
  TranslateBack(offset, origin);
}

void LGDIRenderer::DrawLine(const PointT<float> &from, const PointT<float> &to,
                            const ColorRGBA &color, float lineWidth) {
  cairo_t *graphics = GetGraphics();
  if (graphics == nullptr) return;
  cairo_move_to(graphics, Limit(from.x + kStrokeOffset), Limit(from.y + kStrokeOffset));
  cairo_line_to(graphics, Limit(to.x + kStrokeOffset), Limit(to.y + kStrokeOffset));
  SetSourceColor(graphics, color);
  cairo_set_line_width(graphics, PenWidth(lineWidth));
  cairo_stroke(graphics);
}

// ---- Polylines ----

void LGDIRenderer::DrawLines(const PolylineT<float> &lines, const ColorRGBA &color,
                             const PointT<float> &offset, const PointT<float> &scale,
                             bool keepCached) {
  DrawPolylineShape(PolylineOperation::kLines, lines, color, offset, scale, keepCached);
}

void LGDIRenderer::DrawPolyline(const PolylineT<float> &polyline, const ColorRGBA &color,
                                const PointT<float> &offset, const PointT<float> &scale,
                                bool keepCached) {
  DrawPolylineShape(PolylineOperation::kPolyline, polyline, color, offset, scale, keepCached);
}

void LGDIRenderer::DrawPolygon(const PolylineT<float> &polygon, const ColorRGBA &color,
                               const PointT<float> &offset, const PointT<float> &scale,
                               bool keepCached) {
  DrawPolylineShape(PolylineOperation::kPolygon, polygon, color, offset, scale, keepCached);
}

void LGDIRenderer::FillPolygon(const PolylineT<float> &polygon, const ColorRGBA &color,
                               const PointT<float> &offset, const PointT<float> &scale,
                               bool keepCached) {
  DrawPolylineShape(PolylineOperation::kFill, polygon, color, offset, scale, keepCached);
}

cairo_path_t *LGDIRenderer::BuildPath(PathFigure figure, const PolylineT<float> &polyline) {
  cairo_t *graphics = mMeasuringGraphics;
  cairo_new_path(graphics);
  const int32_t count = polyline.GetCount();
  const auto point = [&](int32_t index, bool start) {
    const PointT<float> p = polyline.GetPoint(index);
    if (start) {
      cairo_move_to(graphics, Limit(p.x), Limit(p.y));
    } else {
      cairo_line_to(graphics, Limit(p.x), Limit(p.y));
    }
  };
  if (figure == PathFigure::kSegments) {
    // Pairs of points; an odd last point is left out.
    for (int32_t index = 0; index + 1 < count; index += 2) {
      point(index, true);
      point(index + 1, false);
    }
  } else if (count > 0) {
    point(0, true);
    for (int32_t index = 1; index < count; ++index) point(index, false);
    if (figure == PathFigure::kClosed) cairo_close_path(graphics);
  }
  cairo_path_t *path = cairo_copy_path(graphics);
  cairo_new_path(graphics);
  return path;
}

void LGDIRenderer::DrawPolylineShape(PolylineOperation operation, const PolylineT<float> &polyline,
                                     const ColorRGBA &color, const PointT<float> &offset,
                                     const PointT<float> &scale, bool keepCached) {
  cairo_t *graphics = GetGraphics();
  if (graphics == nullptr) return;
  const PathFigure figure = operation == PolylineOperation::kLines      ? PathFigure::kSegments
                            : operation == PolylineOperation::kPolyline ? PathFigure::kOpen
                                                                        : PathFigure::kClosed;
  ConstRCPtr<LGraphicsPath> &cached = mPathCache.GetEntry(polyline, false);
  if (polyline.IsChanged()) {
    polyline.SetChanged(false);
    cached.Reset();
  }
  // The slot is keyed by the polyline's address only: a path built for another figure, or for
  // an earlier state of the polyline (which another renderer may have marked unchanged), or for
  // a polyline that lived at the same address before, is built again.
  if (!cached.IsNull() &&
      (cached->GetFigure() != figure || cached->GetSerial() != polyline.GetSerialNumber())) {
    cached.Reset();
  }
  if (cached.IsNull()) {
    cached = new LGraphicsPath(BuildPath(figure, polyline), figure, polyline.GetSerialNumber());
  }

  const PointT<double> origin = mCurrentContext->GetState().origin;
  const PointT<double> shift{Limit(offset.x), Limit(offset.y)};
  Translate(shift);
  const bool fill = operation == PolylineOperation::kFill;
  cairo_new_path(graphics);
  if (!fill) cairo_translate(graphics, kStrokeOffset, kStrokeOffset);
  const cairo_path_t *path = cached->GetPath();
  if (path->status == CAIRO_STATUS_SUCCESS) {
    if (std::fabs(scale.x - 1.0f) > kUnitScaleTolerance ||
        std::fabs(scale.y - 1.0f) > kUnitScaleTolerance) {
      // The shape is scaled, not the pen. The points are scaled one by one: a scale of 0 would
      // leave cairo's transform without inverse, which breaks the drawing context for good.
      AppendScaledPath(graphics, *path, scale);
    } else {
      cairo_append_path(graphics, path);
    }
  }
  if (!fill) cairo_translate(graphics, -kStrokeOffset, -kStrokeOffset);
  SetSourceColor(graphics, color);
  if (fill) {
    cairo_set_fill_rule(graphics, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_fill(graphics);
  } else {
    cairo_set_line_width(graphics, PenWidth(polyline.GetLineWidth()));
    cairo_stroke(graphics);
  }
  TranslateBack(shift, origin);
  if (!keepCached) cached.Reset();
}

// ---- Bitmaps ----

namespace {

uint64_t PixelsOf(int32_t width, int32_t height) {
  return static_cast<uint64_t>(width) * static_cast<uint64_t>(height);
}

// The part of a destination of width x height at (x, y) in user space that the drawing context's
// clip lets through, in the destination's own pixels (the clip lies within the surface); empty
// when none does.
RectT<int32_t> VisiblePart(cairo_t *graphics, double x, double y, int32_t width, int32_t height) {
  double clipLeft = 0;
  double clipTop = 0;
  double clipRight = 0;
  double clipBottom = 0;
  cairo_clip_extents(graphics, &clipLeft, &clipTop, &clipRight, &clipBottom);
  const double left = std::max(0.0, std::floor(clipLeft - x));
  const double top = std::max(0.0, std::floor(clipTop - y));
  const double right = std::min(static_cast<double>(width), std::ceil(clipRight - x));
  const double bottom = std::min(static_cast<double>(height), std::ceil(clipBottom - y));
  if (!(left < right && top < bottom)) return {0, 0, 0, 0};
  return {static_cast<int32_t>(left), static_cast<int32_t>(top), static_cast<int32_t>(right - left),
          static_cast<int32_t>(bottom - top)};
}

// How a picture of sourceWidth x sourceHeight is fitted into a destination of width x height
// at the user space's origin, as the way of fitting asks (the same size draws it as it is): the
// rectangle of the destination the picture covers, and the matrix from the destination's
// coordinates to the picture's; a tiled picture repeats.
struct SFitting {
  double x = 0;
  double y = 0;
  double w = 0;
  double h = 0;
  cairo_matrix_t matrix{};
  bool repeated = false;
};

SFitting FitPicture(int32_t sourceWidth, int32_t sourceHeight, int32_t width, int32_t height,
                    ResizeType resizeType) {
  const bool sameSize = sourceWidth == width && sourceHeight == height;
  const double sw = sourceWidth;
  const double sh = sourceHeight;
  const double dw = width;
  const double dh = height;
  SFitting fitting;
  fitting.w = sw;
  fitting.h = sh;
  if (!sameSize) {
    switch (resizeType) {
      case kResizeStretch:
        fitting.w = dw;
        fitting.h = dh;
        break;
      case kResizeTile:
        fitting.repeated = true;
        fitting.w = dw;
        fitting.h = dh;
        break;
      case kResizeCenter:
        // Whole pixels, so that the picture is not resampled.
        fitting.x = (width - sourceWidth) / 2;
        fitting.y = (height - sourceHeight) / 2;
        break;
      case kResizeFit:
        if (dw / sw < dh / sh) {
          fitting.w = dw;
          fitting.h = sh * dw / sw;
          fitting.y = (dh - fitting.h) / 2;
        } else {
          fitting.w = sw * dh / sh;
          fitting.h = dh;
          fitting.x = (dw - fitting.w) / 2;
        }
        break;
    }
  }
  if (fitting.repeated) {
    cairo_matrix_init_identity(&fitting.matrix);
  } else {
    cairo_matrix_init_scale(&fitting.matrix, sw / fitting.w, sh / fitting.h);
    cairo_matrix_translate(&fitting.matrix, -fitting.x, -fitting.y);
  }
  return fitting;
}

// Fills the picture of a premultiplied source fitted into a destination of width x height at the
// user space's origin (FitPicture), sampled by nearest neighbour: only the picture's own
// rectangle is filled. The source surface holds the picture from origin on: all of it, or the
// part a drawing needs.
void FillFitted(cairo_t *graphics, cairo_surface_t *source, const PointT<int32_t> &origin,
                int32_t sourceWidth, int32_t sourceHeight, int32_t width, int32_t height,
                ResizeType resizeType) {
  const SFitting fitting = FitPicture(sourceWidth, sourceHeight, width, height, resizeType);
  const PatternHolder pattern(cairo_pattern_create_for_surface(source));
  cairo_pattern_set_filter(pattern.get(), CAIRO_FILTER_NEAREST);
  if (fitting.repeated) cairo_pattern_set_extend(pattern.get(), CAIRO_EXTEND_REPEAT);
  cairo_matrix_t matrix = fitting.matrix;
  if (origin.x != 0 || origin.y != 0) {
    cairo_matrix_t shift;
    cairo_matrix_init_translate(&shift, -origin.x, -origin.y);
    cairo_matrix_multiply(&matrix, &matrix, &shift);
  }
  cairo_pattern_set_matrix(pattern.get(), &matrix);
  cairo_set_source(graphics, pattern.get());
  cairo_rectangle(graphics, fitting.x, fitting.y, fitting.w, fitting.h);
  cairo_fill(graphics);
}

// The part of a picture of sourceWidth x sourceHeight, fitted as FitPicture fits it, that the
// visible part of the destination samples: a pixel more on every side, for the rounding of the
// nearest neighbour; all of it along an axis where it repeats.
RectT<int32_t> SampledPart(int32_t sourceWidth, int32_t sourceHeight, int32_t width, int32_t height,
                           ResizeType resizeType, const RectT<int32_t> &visible) {
  const SFitting fitting = FitPicture(sourceWidth, sourceHeight, width, height, resizeType);
  if (fitting.repeated) return {0, 0, sourceWidth, sourceHeight};
  double left = visible.x;
  double top = visible.y;
  double right = static_cast<double>(visible.x) + visible.width;
  double bottom = static_cast<double>(visible.y) + visible.height;
  cairo_matrix_transform_point(&fitting.matrix, &left, &top);
  cairo_matrix_transform_point(&fitting.matrix, &right, &bottom);
  const double first = std::max(0.0, std::floor(std::min(left, right)) - 1);
  const double last = std::min(static_cast<double>(sourceWidth), std::ceil(std::max(left, right)) + 1);
  const double firstRow = std::max(0.0, std::floor(std::min(top, bottom)) - 1);
  const double lastRow = std::min(static_cast<double>(sourceHeight), std::ceil(std::max(top, bottom)) + 1);
  if (!(first < last && firstRow < lastRow)) return {0, 0, 0, 0};
  return {static_cast<int32_t>(first), static_cast<int32_t>(firstRow), static_cast<int32_t>(last - first),
          static_cast<int32_t>(lastRow - firstRow)};
}

// The intersection of two rectangles; empty (at the first's corner) when they do not meet.
RectT<int32_t> Intersect(const RectT<int32_t> &a, const RectT<int32_t> &b) {
  const int64_t left = std::max<int64_t>(a.x, b.x);
  const int64_t top = std::max<int64_t>(a.y, b.y);
  const int64_t right = std::min<int64_t>(int64_t{a.x} + a.width, int64_t{b.x} + b.width);
  const int64_t bottom = std::min<int64_t>(int64_t{a.y} + a.height, int64_t{b.y} + b.height);
  if (left >= right || top >= bottom) return {a.x, a.y, 0, 0};
  return {static_cast<int32_t>(left), static_cast<int32_t>(top), static_cast<int32_t>(right - left),
          static_cast<int32_t>(bottom - top)};
}

}  // namespace

size_t LGDIRenderer::GetKeptImageCount() const {
  size_t count = 0;
  for (const auto &[image, record] : mImages) count += record->keeping ? 1 : 0;
  return count;
}

LGDIRenderer::SImageRecord &LGDIRenderer::RecordOf(const ConstRCPtr<LBitmap::Image> &image) {
  std::unique_ptr<SImageRecord> &record = mImages[image.Get()];
  if (record == nullptr) {
    record = std::make_unique<SImageRecord>();
    record->image = LGDIDrawnImage::Get(image);
  }
  return *record;
}

void LGDIRenderer::Forget(const std::vector<const LBitmap::Image *> &images) {
  std::vector<uint64_t> numbers;
  for (const LBitmap::Image *image : images) {
    const auto found = mImages.find(image);
    if (found == mImages.end()) continue;
    numbers.push_back(found->second->image->GetNumber());
    mImages.erase(found);
  }
  if (numbers.empty()) return;
  mBitmapCache.ReleaseWhere([&numbers](const CashableBitmapDescriptor<8> &key) {
    return std::find(numbers.begin(), numbers.end(), key.image) != numbers.end();
  });
}

bool LGDIRenderer::MakeRoom() {
  if (mBitmapCache.ReleaseLeastRecentlyUsed(mPaintStartUse)) return true;
  SImageRecord *oldest = nullptr;
  for (const auto &[image, record] : mImages) {
    if (!record->keeping || record->lastPaint == mPaintNumber) continue;
    if (oldest == nullptr || static_cast<int32_t>(record->lastPaint - oldest->lastPaint) < 0) {
      oldest = record.get();
    }
  }
  if (oldest == nullptr) return false;
  oldest->Unkeep();
  return true;
}

bool LGDIRenderer::KeepImage(SImageRecord &record, const RCPtr<LPixelBudget> &budget) {
  if (record.keeping) return true;
  const uint64_t pixels = record.image->GetPixels();
  if (pixels > mKeptPixels->GetBound()) return false;
  CPixelSpending kept;
  while (!kept.Spend(mKeptPixels, pixels)) {
    if (!MakeRoom()) return false;
  }
  for (;;) {
    switch (record.image->Keep(budget)) {
      case LGDIDrawnImage::KeepResult::kKept:
        record.keeping = true;
        record.kept = std::move(kept);
        return true;
      case LGDIDrawnImage::KeepResult::kNoRoom:
        if (!MakeRoom()) return false;
        break;
      case LGDIDrawnImage::KeepResult::kUnmade:
        return false;
    }
  }
}

LGDIRenderer::SSourcePixels LGDIRenderer::GetSourcePixels(SImageRecord &record,
                                                          const LBitmap::Image &image,
                                                          const RectT<int32_t> &rect,
                                                          const SizeT<int32_t> &destination,
                                                          ResizeType resizeType,
                                                          const RectT<int32_t> &visible,
                                                          const RCPtr<LPixelBudget> &budget) {
  SSourcePixels pixels;
  const bool inside = rect.x >= 0 && rect.y >= 0 && int64_t{rect.x} + rect.width <= image.GetWidth() &&
                      int64_t{rect.y} + rect.height <= image.GetHeight();
  if (inside && KeepImage(record, budget)) {
    // The whole image, premultiplied once however many sizes and cut-outs draw it.
    pixels.surface.reset(
        cairo_surface_create_for_rectangle(record.image->GetSurface(), rect.x, rect.y, rect.width, rect.height));
    if (cairo_surface_status(pixels.surface.get()) != CAIRO_STATUS_SUCCESS) {
      pixels.surface.reset();
      return pixels;
    }
    pixels.opaque = record.image->IsRectangleOpaque(rect);
    return pixels;
  }
  // A rectangle reaching past its image (the rest of it is transparent), or an image there is no
  // room to keep: only the part of the rectangle the visible part samples, and of that only what
  // lies in the image, for this drawing alone. It is not kept, so it is spent on nothing: it
  // lives while the bitmap is drawn, and holds no more than the image's pixels that show.
  const RectT<int32_t> sampled =
      SampledPart(rect.width, rect.height, destination.width, destination.height, resizeType, visible);
  const RectT<int32_t> inImage = Intersect(sampled, {-rect.x, -rect.y, image.GetWidth(), image.GetHeight()});
  if (inImage.width <= 0 || inImage.height <= 0 ||
      PixelsOf(inImage.width, inImage.height) > kLargestPreparedBitmap) {
    return pixels;
  }
  pixels.surface.reset(MakeSurface(inImage.width, inImage.height).release());
  if (pixels.surface == nullptr) return pixels;
  cairo_surface_flush(pixels.surface.get());
  CopyPremultiplied(image, {rect.x + inImage.x, rect.y + inImage.y, inImage.width, inImage.height},
                    cairo_image_surface_get_data(pixels.surface.get()),
                    cairo_image_surface_get_stride(pixels.surface.get()));
  cairo_surface_mark_dirty(pixels.surface.get());
  pixels.origin = {inImage.x, inImage.y};
  // Where part of what is sampled lies outside the image, it is transparent there.
  pixels.opaque = inImage == sampled && IsOpaque(pixels.surface.get());
  return pixels;
}

RCPtr<LGDIRenderer::LCachedBitmap> LGDIRenderer::PrepareBitmap(
    const SSourcePixels &pixels, const SizeT<int32_t> &sourceSize, int32_t width, int32_t height,
    ResizeType resizeType, const RectT<int32_t> &visible, const RCPtr<LPixelBudget> &budget) {
  const bool sameSize = sourceSize.width == width && sourceSize.height == height;
  // An opaque picture that fills the whole destination (stretched, tiled or at its own size) is
  // prepared without alpha: drawn over the target it is then a copy, not a blend of every pixel,
  // with the same result.
  const bool fillsDestination =
      sameSize || resizeType == kResizeStretch || resizeType == kResizeTile;
  const bool opaque = fillsDestination && pixels.opaque;
  // A picture one pixel wide (or high) stretched is the same along that axis everywhere: it is
  // prepared as a strip and repeated as it is drawn. A window's background drawn from a strip
  // would otherwise be a second window-sized image, made and copied at every start. The strip is
  // a few dozen pixels across, so that repeating it copies whole runs of pixels at each paint.
  const bool stretched = !sameSize && resizeType == kResizeStretch;
  const bool stripAcross = stretched && sourceSize.width == 1;
  const bool stripDown = stretched && sourceSize.height == 1;
  const int32_t preparedWidth = stripAcross ? std::min(visible.width, kStretchedStripBreadth) : visible.width;
  const int32_t preparedHeight = stripDown ? std::min(visible.height, kStretchedStripBreadth) : visible.height;

  // Room to keep it: the renderer's own bound first, then the tree's budget, letting go of what
  // was drawn longest ago, but nothing the paint has drawn: bitmaps that do not fit together
  // would otherwise push one another out at every paint, each prepared anew every time.
  const uint64_t preparedPixels = PixelsOf(preparedWidth, preparedHeight);
  if (preparedPixels > mKeptPixels->GetBound()) return RCPtr<LCachedBitmap>();
  CPixelSpending kept;
  CPixelSpending treeKept;
  while (!kept.Spend(mKeptPixels, preparedPixels) || !treeKept.Spend(budget, preparedPixels)) {
    if (!MakeRoom()) return RCPtr<LCachedBitmap>();
  }
  SurfaceHolder prepared = MakeSurface(preparedWidth, preparedHeight, opaque);
  if (prepared == nullptr) return RCPtr<LCachedBitmap>();

  const GraphicsHolder graphics(cairo_create(prepared.get()));
  cairo_set_antialias(graphics.get(), CAIRO_ANTIALIAS_NONE);
  cairo_set_operator(graphics.get(), CAIRO_OPERATOR_SOURCE);
  // The destination's pixels from the visible part's corner on; along a strip every pixel is
  // the same, so it is fitted into the strip's own breadth.
  cairo_translate(graphics.get(), stripAcross ? 0 : -visible.x, stripDown ? 0 : -visible.y);
  FillFitted(graphics.get(), pixels.surface.get(), pixels.origin, sourceSize.width, sourceSize.height,
             stripAcross ? preparedWidth : width, stripDown ? preparedHeight : height, resizeType);
  cairo_surface_flush(prepared.get());
  return RCPtr<LCachedBitmap>(new LCachedBitmap(prepared.release(), std::move(kept), std::move(treeKept)));
}

void LGDIRenderer::ForgetLetGoImages() {
  std::vector<const LBitmap::Image *> letGo;
  for (const auto &[image, record] : mImages) {
    if (record->image->IsLetGo()) letGo.push_back(image);
  }
  if (letGo.empty()) return;
  // Every renderer that drew one lets go of it now, so that it goes with its pixels at once, not
  // when that renderer paints next.
  for (LGDIRenderer *renderer : LiveRenderers()) renderer->Forget(letGo);
}

void LGDIRenderer::DrawBitmap(const ConstRCPtr<LBitmap> &bitmap, const RectT<int32_t> &destination,
                              ResizeType resizeType) {
  if (mCurrentContext == nullptr) {
    ZR_RAISE_AT_LINE(Runtime, nullptr, "ZR::LGDIRenderer::DrawBitmap",
                     GdiRendererErrorLines::kDrawBitmapFailed);
  }
  if (bitmap.IsNull() || destination.width <= 0 || destination.height <= 0) return;
  const RectT<int32_t> source = bitmap->GetRect();
  const bool sameSize = source.width == destination.width && source.height == destination.height;
  if (!sameSize && !IsValidResizeType(resizeType)) {
    ZR_RAISE_AT_LINE(InvalidArgument, "Invalid ResizeType passed to DrawBitmap.",
                     "ZR::LGDIRenderer::DrawBitmap", GdiRendererErrorLines::kDrawBitmapResizeType);
  }
  if (source.width <= 0 || source.height <= 0) return;
  const ConstRCPtr<LBitmap::Image> image = bitmap->GetImage();
  if (image.IsNull()) return;
  LGDIRendererOffscreenSurface &front = *mCurrentContext->GetFrontSurface();
  const double x = Limit(destination.x);
  const double y = Limit(destination.y);
  // Only what the clip lets through is prepared: a destination larger than the window costs no
  // more than the window.
  const RectT<int32_t> visible =
      VisiblePart(front.GetGraphicsKeepingClear(), x, y, destination.width, destination.height);
  if (visible.width <= 0 || visible.height <= 0) return;
  SImageRecord &record = RecordOf(image);
  record.lastPaint = mPaintNumber;
  // The way of fitting is part of the key: the same bitmap at the same size, tiled and
  // stretched, is two prepared bitmaps.
  const CashableBitmapDescriptor<8> key{record.image->GetNumber(), source, destination.width,
                                        destination.height, resizeType, visible};
  ConstRCPtr<LCachedBitmap> &cached = mBitmapCache.GetEntry(key, false);
  if (cached.IsNull()) {
    const RCPtr<LPixelBudget> budget = GetDrawingPixelBudget();
    const SSourcePixels pixels = GetSourcePixels(record, *image, source, {destination.width, destination.height},
                                                 resizeType, visible, budget);
    if (pixels.surface == nullptr) return;
    const SizeT<int32_t> sourceSize{source.width, source.height};
    cached = PrepareBitmap(pixels, sourceSize, destination.width, destination.height, resizeType,
                           visible, budget);
    if (cached.IsNull()) {
      // No room to keep it: drawn straight from the source, preparing nothing.
      cairo_t *graphics = GetGraphics();
      cairo_save(graphics);
      cairo_translate(graphics, x, y);
      FillFitted(graphics, pixels.surface.get(), pixels.origin, source.width, source.height,
                 destination.width, destination.height, resizeType);
      cairo_restore(graphics);
      return;
    }
  }
  const double left = x + visible.x;
  const double top = y + visible.y;
  // A full repaint starts on a cleared surface; when its first drawing is an opaque bitmap that
  // covers the whole of it (a window's background), clearing it first would be undone at once.
  if (front.IsClearPending() && cached->IsOpaque()) {
    const PointT<double> origin = mCurrentContext->GetState().origin;
    const RectT<double> covered{origin.x + left, origin.y + top, static_cast<double>(visible.width),
                                static_cast<double>(visible.height)};
    if (front.IsCoveredWithinClip(covered)) front.CancelPendingClear();
  }
  cairo_t *graphics = GetGraphics();
  cairo_save(graphics);
  cairo_surface_t *surface = cached->GetSurface();
  // Narrower or lower than the visible part: a stretched strip, repeated across it.
  const bool repeated = cairo_image_surface_get_width(surface) < visible.width ||
                        cairo_image_surface_get_height(surface) < visible.height;
  SetSourceSurface(graphics, surface, left, top, repeated ? CAIRO_EXTEND_REPEAT : CAIRO_EXTEND_NONE);
  cairo_rectangle(graphics, left, top, visible.width, visible.height);
  cairo_fill(graphics);
  cairo_restore(graphics);
}

// ---- Copies between contexts ----

ZRRESULT LGDIRenderer::DrawRenderContextPart(const ConstRCPtr<LRenderContextInfo> &source,
                                             const PointT<int32_t> &destination,
                                             const RectT<int32_t> &sourceRect) {
  const auto *context = dynamic_cast<const LGDIRenderContextInfo *>(source.Get());
  if (context == nullptr || !context->IsOffscreen()) return E_INVALIDARG;
  cairo_t *graphics = GetGraphics();
  // A surface that cairo could not make would put this drawing context in its error state.
  if (graphics == nullptr ||
      cairo_surface_status(context->GetFrontSurface()->GetBitmap()) != CAIRO_STATUS_SUCCESS) {
    return E_FAIL;
  }
  if (sourceRect.width <= 0 || sourceRect.height <= 0) return S_OK;
  const double x = Limit(destination.x);
  const double y = Limit(destination.y);
  cairo_save(graphics);
  SetSourceSurface(graphics, context->GetFrontSurface()->GetBitmap(), x - Limit(sourceRect.x),
                   y - Limit(sourceRect.y));
  cairo_rectangle(graphics, x, y, Limit(sourceRect.width), Limit(sourceRect.height));
  cairo_fill(graphics);
  cairo_restore(graphics);
  return cairo_status(graphics) == CAIRO_STATUS_SUCCESS ? S_OK : E_FAIL;
}

ZRRESULT LGDIRenderer::DrawRenderContext(const ConstRCPtr<LRenderContextInfo> &context,
                                         const PointT<int32_t> &offset) {
  auto *target = dynamic_cast<LGDIRenderContextInfo *>(context.GetRaw());
  if (target == nullptr || !target->IsOffscreen()) return E_INVALIDARG;
  target->SwapSurfaces();
  LGDIRendererOffscreenSurface &front = *target->GetFrontSurface();
  if (cairo_surface_status(front.GetBitmap()) != CAIRO_STATUS_SUCCESS ||
      cairo_surface_status(target->GetBackSurface()->GetBitmap()) != CAIRO_STATUS_SUCCESS) {
    return E_FAIL;
  }
  front.Clear();
  cairo_t *graphics = front.GetGraphics();
  cairo_identity_matrix(graphics);
  cairo_reset_clip(graphics);
  front.ForgetDeviceClip();
  cairo_set_source_surface(graphics, target->GetBackSurface()->GetBitmap(), Limit(offset.x),
                           Limit(offset.y));
  cairo_paint(graphics);
  cairo_set_source_rgb(graphics, 0, 0, 0);  // lets go of the other surface
  const bool ok = cairo_status(graphics) == CAIRO_STATUS_SUCCESS;
  // Further drawing into the context goes to this surface now, with the context's state.
  ApplyDeviceState(*target);
  return ok ? S_OK : E_FAIL;
}

}  // namespace ZR
