#pragma once
// The renderer this program draws with (renderer type 1). It keeps its old name, LGDIRenderer,
// and draws with cairo: every render context draws into an offscreen image surface, and at the
// end of a window paint the update region's rectangles are copied to the window
// (GDIRenderContextInfo.h). Text is laid out, measured and drawn with Pango over fontconfig.
//
// Drawing is reproducible from machine to machine: shapes and bitmaps are drawn without
// smoothing (bitmaps are scaled by nearest neighbour), text with greyscale antialiasing and
// without hinting, so glyphs sit where the measurement says. Strokes are offset by half a pixel,
// so that a one-pixel line on whole coordinates covers exactly the pixels it names, as the
// skins were drawn for.
//
// Device objects are kept between paints: images premultiplied once for every size they are
// drawn at (one copy for all the program's renderers, GDIDrawnImage.h), bitmaps prepared for a
// destination size and way of fitting (only the part of the destination the clip lets through),
// the paths of polylines, and fonts. The images a renderer keeps (a premultiplied copy, or an
// opaque image's own pixels) and its prepared bitmaps hold no more pixels in all than its
// capacity; the copies and the prepared bitmaps are spent on the skin tree's pixel budget too
// (RendererServices.h). A bitmap there is no room to keep, without letting go of one the paint
// has drawn, is drawn straight from its image instead, and an image there is no room to keep is
// drawn from a copy of only the part that shows, made for that drawing alone. What the renderers
// know of an image that nothing else holds any more goes at the end of a paint; the pixels of an
// image a renderer has not drawn for five minutes go at the end of a paint after them.
//
// A renderer belongs to the user-interface thread.
#include <cairo.h>
#include <pango/pango.h>

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "ZRFramework/Renderer/BitmapCacheKey.h"
#include "ZRFramework/Renderer/Gdi/GDIDrawnImage.h"
#include "ZRFramework/Renderer/Gdi/GDIFontCache.h"
#include "ZRFramework/Renderer/Gdi/GDIRenderContextInfo.h"
#include "ZRFramework/Renderer/PurgableObjectCache.h"
#include "ZRFramework/Renderer/Renderer.h"
#include "ZRFramework/Utilities/Graphics/PixelBudget.h"

namespace ZR {

// Installs the cairo renderer as the factory of renderer type 1. The application calls it at
// start-up, tests before they make renderers; calling it again changes nothing.
void RegisterGDIRenderer();

class LGDIRenderer : public LRenderer {
 public:
  // A bitmap prepared for one destination: drawn unscaled at a whole-pixel position. It holds
  // its pixels spent on the renderer's bound and the skin tree's budget while it lives.
  class LCachedBitmap : public virtual LRefCountedObject {
   public:
    LCachedBitmap(cairo_surface_t *surface, CPixelSpending kept, CPixelSpending treeKept)
        : mSurface(surface), mKept(std::move(kept)), mTreeKept(std::move(treeKept)) {}
    ~LCachedBitmap() override { cairo_surface_destroy(mSurface); }
    LCachedBitmap(const LCachedBitmap &) = delete;
    LCachedBitmap &operator=(const LCachedBitmap &) = delete;
    cairo_surface_t *GetSurface() const { return mSurface; }
    // Every pixel opaque: kept without alpha, drawn as a copy.
    bool IsOpaque() const {
      return cairo_image_surface_get_format(mSurface) == CAIRO_FORMAT_RGB24;
    }

   private:
    cairo_surface_t *mSurface;  // owned
    CPixelSpending mKept;
    CPixelSpending mTreeKept;
  };

  // How a cached path was built from its polyline.
  enum class PathFigure : int32_t { kSegments, kOpen, kClosed };

  // The path of a polyline, in the polyline's own coordinates, for one kind of figure and one
  // state (serial number) of the polyline.
  class LGraphicsPath : public virtual LRefCountedObject {
   public:
    LGraphicsPath(cairo_path_t *path, PathFigure figure, uint64_t serial)
        : mPath(path), mFigure(figure), mSerial(serial) {}
    ~LGraphicsPath() override { cairo_path_destroy(mPath); }
    LGraphicsPath(const LGraphicsPath &) = delete;
    LGraphicsPath &operator=(const LGraphicsPath &) = delete;
    const cairo_path_t *GetPath() const { return mPath; }
    PathFigure GetFigure() const { return mFigure; }
    uint64_t GetSerial() const { return mSerial; }

   private:
    cairo_path_t *mPath;  // owned
    PathFigure mFigure;
    uint64_t mSerial;
  };

  static uintptr_t GetPolylineHandle(const PolylineT<float> &polyline) {
    return polyline.GetHandle();
  }
  static uint32_t GetHandleBits(const uintptr_t &handle) {
    return static_cast<uint32_t>(handle >> 4) & 0xFFu;
  }

  using BitmapCache = BitmapObjectCache<LCachedBitmap>;
  using PathCache =
      PurgableObjectCache<LGraphicsPath, PolylineT<float>, uintptr_t,
                          &LGDIRenderer::GetPolylineHandle, 8, &LGDIRenderer::GetHandleBits>;

  static constexpr int32_t kBitmapCacheCapacity = 256;
  // The pixels the kept images and the prepared bitmaps may hold together (32 MB): nine times the
  // main window, four times a full-screen window of 1920 x 1080, five times the built-in
  // descriptor's images.
  static constexpr uint64_t kKeptPixelCapacity = uint64_t{8} << 20;
  static constexpr int32_t kPathCacheCapacity = 256;
  // Texts measured, kept with their measures; emptied when it would grow past this.
  static constexpr size_t kMeasuredTextCapacity = 4096;
  // Texts laid out for drawing, kept for the next paint; emptied when it would grow past this,
  // and when the bitmap cache is swept.
  static constexpr size_t kTextLayoutCapacity = 512;

  // keptPixelCapacity: the pixels the kept images and the prepared bitmaps may hold together.
  static RCPtr<LGDIRenderer> Create(uint64_t keptPixelCapacity = kKeptPixelCapacity);
  ~LGDIRenderer() override;

  // ---- LRenderer ----

  ZRRESULT GetFontMetrics(const ConstRCPtr<LFont> &font, int32_t &height, int32_t &ascent,
                          int32_t &descent) override;
  RectT<float> MeasureText(const String &text, const ConstRCPtr<LFont> &font) override;
  RendererType GetType() const override { return kRendererTypeGDI; }
  ZRRESULT InitRenderContextInfo(const RectT<int32_t> &viewport, RenderWindowHandle window,
                                 bool offscreen, RCPtr<LRenderContextInfo> &out) override;
  ZRRESULT RenderStart(const RCPtr<LRenderContextInfo> &context) override;
  ZRRESULT RenderFinish(const RCPtr<LRenderContextInfo> &context) override;
  void DrawText(const String &text, const ConstRCPtr<LFont> &font, const PointT<int32_t> &position,
                const ColorRGBA &color) override;
  void DrawRectangle(const RectT<int32_t> &rect, const ColorRGBA &color, float lineWidth) override;
  void FillRectangle(const RectT<int32_t> &rect, const ColorRGBA &color, bool blend) override;
  void DrawColorRectList(const ColorRectListT<float> &list, const PointT<double> &offset,
                         bool keepCached) override;
  void DrawLine(const PointT<float> &from, const PointT<float> &to, const ColorRGBA &color,
                float lineWidth) override;
  void DrawLines(const PolylineT<float> &lines, const ColorRGBA &color, const PointT<float> &offset,
                 const PointT<float> &scale, bool keepCached) override;
  void DrawPolyline(const PolylineT<float> &polyline, const ColorRGBA &color,
                    const PointT<float> &offset, const PointT<float> &scale,
                    bool keepCached) override;
  void DrawPolygon(const PolylineT<float> &polygon, const ColorRGBA &color,
                   const PointT<float> &offset, const PointT<float> &scale,
                   bool keepCached) override;
  void FillPolygon(const PolylineT<float> &polygon, const ColorRGBA &color,
                   const PointT<float> &offset, const PointT<float> &scale,
                   bool keepCached) override;
  void DrawBitmap(const ConstRCPtr<LBitmap> &bitmap, const RectT<int32_t> &destination,
                  ResizeType resizeType) override;
  ZRRESULT DrawRenderContextPart(const ConstRCPtr<LRenderContextInfo> &source,
                                 const PointT<int32_t> &destination,
                                 const RectT<int32_t> &sourceRect) override;
  ZRRESULT DrawRenderContext(const ConstRCPtr<LRenderContextInfo> &context,
                             const PointT<int32_t> &offset) override;
  void SetClipRect(const RectT<double> &clip) override;
  void Translate(const PointT<double> &delta) override;

  // ---- Inspection ----

  // The context being drawn into (the top of the stack when it is one of ours), else null.
  LGDIRenderContextInfo *GetCurrentGDIContext() const { return mCurrentContext; }
  const BitmapCache &GetBitmapCache() const { return mBitmapCache; }
  // The pixels the kept images and the prepared bitmaps hold, against the renderer's capacity.
  const LPixelBudget &GetKeptPixels() const { return *mKeptPixels; }
  // The images whose premultiplied pixels the renderer keeps.
  size_t GetKeptImageCount() const;
  // The images the renderer knows (and holds): those drawn since the end of the last paint, and
  // those drawn before that something else still holds.
  size_t GetKnownImageCount() const { return mImages.size(); }
  const PathCache &GetPathCache() const { return mPathCache; }
  LGDIFontCache &GetFontCache() { return *mFontCache; }
  uint32_t GetLastSweepTime() const { return mLastSweepTime; }
  // 96 divided by the target's resolution; image surfaces count as 96 pixels per inch.
  float GetTextScale() const { return mTextScale; }

 private:
  explicit LGDIRenderer(uint64_t keptPixelCapacity);

  enum class PolylineOperation { kLines, kPolyline, kPolygon, kFill };

  // The drawing context of the current context; null when there is none.
  cairo_t *GetGraphics() const;
  // Bring a context's device transform (and clip) in step with its state.
  static void ApplyDeviceState(LGDIRenderContextInfo &context);
  static void ApplyDeviceClip(LGDIRenderContextInfo &context, const RectT<double> &clip);
  static void ApplyDeviceOrigin(LGDIRenderContextInfo &context);
  // Undoes Translate(offset), leaving exactly the origin there was before it.
  void TranslateBack(const PointT<double> &offset, const PointT<double> &origin);
  void DrawPolylineShape(PolylineOperation operation, const PolylineT<float> &polyline,
                         const ColorRGBA &color, const PointT<float> &offset,
                         const PointT<float> &scale, bool keepCached);
  cairo_path_t *BuildPath(PathFigure figure, const PolylineT<float> &polyline);
  // The premultiplied pixels of a bitmap's rectangle (or of the part of it a drawing needs),
  // and whether every one is opaque.
  struct SSourcePixels;
  // What the renderer knows of an image it has drawn.
  struct SImageRecord;
  // The record of the image, made when the image is new to the renderer.
  SImageRecord &RecordOf(const ConstRCPtr<LBitmap::Image> &image);
  // Lets go of what the renderer knows of the images and has prepared from them.
  void Forget(const std::vector<const LBitmap::Image *> &images);
  // Keeps the record's image premultiplied, on the renderer's bound and the tree's budget,
  // letting go of what the paint has not drawn to make room; false when it cannot be kept.
  bool KeepImage(SImageRecord &record, const RCPtr<LPixelBudget> &budget);
  // Lets go of one prepared bitmap, else of one kept image, that the paint has not drawn (the
  // one drawn longest ago); false when there is none.
  bool MakeRoom();
  // The pixels of the bitmap's rectangle that a destination of the size, fitted so, needs for
  // its visible part: a view of its image kept premultiplied, or a copy of only the part of the
  // rectangle the visible part shows, made for this drawing alone (for a rectangle not inside its
  // image, or an image there is no room to keep); no surface when nothing of it shows.
  SSourcePixels GetSourcePixels(SImageRecord &record, const LBitmap::Image &image,
                                const RectT<int32_t> &rect, const SizeT<int32_t> &destination,
                                ResizeType resizeType, const RectT<int32_t> &visible,
                                const RCPtr<LPixelBudget> &budget);
  // The visible part of a destination (in its own pixels) prepared from the source pixels;
  // null when the renderer's bound or the tree's budget leaves no room to keep it.
  RCPtr<LCachedBitmap> PrepareBitmap(const SSourcePixels &pixels, const SizeT<int32_t> &sourceSize,
                                     int32_t width, int32_t height, ResizeType resizeType,
                                     const RectT<int32_t> &visible, const RCPtr<LPixelBudget> &budget);
  // At the end of the outermost paint: every renderer lets go of the images this one knows that
  // nothing else holds any more, with their pixels and their prepared bitmaps.
  void ForgetLetGoImages();
  // Re-reads the current context from the top of the stack.
  void SyncCurrentContext();

  float mTextScale = 1.0f;
  LGDIRenderContextInfo *mCurrentContext = nullptr;  // the stack holds the reference
  cairo_surface_t *mMeasuringBitmap = nullptr;       // 1 x 1; owned
  cairo_t *mMeasuringGraphics = nullptr;             // on mMeasuringBitmap; builds paths; owned
  PangoContext *mTextContext = nullptr;              // owned; every layout comes from it
  // The pixels the kept images and the prepared bitmaps hold; each holds its own spending, so it
  // is declared before them.
  RCPtr<LPixelBudget> mKeptPixels;
  BitmapCache mBitmapCache{kBitmapCacheCapacity};
  // The bitmap cache's use counter when the outermost paint started.
  uint32_t mPaintStartUse = 0;
  // Outermost paints started, and that number at the last sweep.
  uint32_t mPaintNumber = 0;
  uint32_t mSweptPaintNumber = 0;
  // By the image they are of.
  std::unordered_map<const LBitmap::Image *, std::unique_ptr<SImageRecord>> mImages;
  PathCache mPathCache{kPathCacheCapacity};
  uint32_t mLastSweepTime;  // the application clock at the last sweep, or when made
  std::unique_ptr<LGDIFontCache> mFontCache;

  // The measures of texts by font cache entry (entries live as long as the renderer) and text:
  // laying a text out is the costly part of measuring it, and the same texts (the rows of the
  // many lists of notes, channels and scales) are measured over and over while controls are
  // made and laid out.
  struct SMeasuredTextKey {
    const void *font;
    std::wstring text;
    bool operator==(const SMeasuredTextKey &other) const {
      return font == other.font && text == other.text;
    }
  };
  struct SMeasuredTextHash {
    size_t operator()(const SMeasuredTextKey &key) const {
      return std::hash<std::wstring>()(key.text) ^ (std::hash<const void *>()(key.font) * 31);
    }
  };
  std::unordered_map<SMeasuredTextKey, RectT<float>, SMeasuredTextHash> mMeasuredTexts;
  // The layouts of drawn texts by the same key (a view draws the same texts at every paint, and
  // laying one out again means shaping it again). Each layout is owned.
  struct SLayoutRelease {
    void operator()(PangoLayout *layout) const;
  };
  std::unordered_map<SMeasuredTextKey, std::unique_ptr<PangoLayout, SLayoutRelease>,
                     SMeasuredTextHash>
      mTextLayouts;
  // The layout of the text in the font cache entry, laid out once and kept.
  PangoLayout *GetTextLayout(const LGDIFontCacheEntry &entry, const String &text);
};

}  // namespace ZR
