#pragma once
// The OpenGL renderer (renderer type 0): the drawing interface over OpenGL 1.x, with GL's
// compatibility profile through GLX on a window, or through EGL without one (it then draws only
// into offscreen contexts). Text is measured and rasterised by its FreeType font renderer, whose
// glyph processor caches glyphs in a texture atlas per font.
//
// Coordinates: pixels, (0, 0) at the top left, y down; the current origin is loaded into GL's
// modelview matrix and the current clip into the scissor box. Kept shapes become display lists
// and bitmaps textures (the whole image of a bitmap's root), held in six caches that an
// outermost frame sweeps at most every five minutes of the application's clock.
//
// Each frame makes the renderer's GL context current on the context drawn; a window frame
// presents its back buffer (by swapping when the format copies, else by copying it to the front)
// and releases the context. A context that cannot be made current is reported once per
// renderer in a message box, and that frame draws nothing.
//
// Failures while the GL context is made are reported in a message box ("OpenGL Error") and
// raise "Runtime Error"; there is no fall back to another renderer type.
//
// A renderer belongs to the user-interface thread.
#include <cstdint>
#include <memory>
#include <vector>

#include "ZRFramework/Platform/GLContext.h"
#include "ZRFramework/Renderer/FontRenderer/FontRenderer.h"
#include "ZRFramework/Renderer/OpenGL/GLDisplayList.h"
#include "ZRFramework/Renderer/OpenGL/GLRenderContextInfo.h"
#include "ZRFramework/Renderer/OpenGL/GLTexture.h"
#include "ZRFramework/Renderer/PurgableObjectCache.h"
#include "ZRFramework/Renderer/Renderer.h"

namespace ZR {

// Installs the OpenGL renderer as the factory of renderer type 0 (with a glyph renderer and a
// FreeType font renderer for each renderer made). Calling it again changes nothing.
void RegisterGLRenderer();

class LGLRenderer : public LRenderer {
 public:
  static uintptr_t GetPolylineHandle(const PolylineT<float> &shape) { return shape.GetHandle(); }
  static uintptr_t GetColorRectListHandle(const ColorRectListT<float> &list) {
    return list.GetHandle();
  }
  // All bitmaps cut from one image share its texture.
  static uintptr_t GetBitmapImageHandle(const LBitmap &bitmap) {
    return reinterpret_cast<uintptr_t>(bitmap.GetImage().Get());
  }
  static uint32_t GetHandleBits(const uintptr_t &handle) {
    return static_cast<uint32_t>(handle >> 4) & 0xFFu;
  }
  using ShapeCache =
      PurgableObjectCache<LGLDisplayList, PolylineT<float>, uintptr_t,
                          &LGLRenderer::GetPolylineHandle, 8, &LGLRenderer::GetHandleBits>;
  using ColorRectListCache =
      PurgableObjectCache<LGLDisplayList, ColorRectListT<float>, uintptr_t,
                          &LGLRenderer::GetColorRectListHandle, 8, &LGLRenderer::GetHandleBits>;
  using TextureCache =
      PurgableObjectCache<LGLTexture, LBitmap, uintptr_t, &LGLRenderer::GetBitmapImageHandle, 8,
                          &LGLRenderer::GetHandleBits>;

  static constexpr int32_t kShapeCacheCapacity = 256;
  static constexpr int32_t kTextureCacheCapacity = 64;

  // A scissor box in GL's window coordinates (y up).
  struct ScissorBox {
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
    bool operator==(const ScissorBox &) const = default;
  };

  // What the renderer has made since it was made: bitmaps loaded into textures, display lists
  // recorded.
  struct Statistics {
    uint64_t bitmapLoads = 0;
    uint64_t listRecordings = 0;
  };

  // Chooses the pixel format for the window (none: windowless) and creates the GL context;
  // on failure shows the box and raises "Runtime Error".
  LGLRenderer(const RCPtr<LFontRenderer> &fontRenderer, RenderWindowHandle window);
  ~LGLRenderer() override;

  // ---- LRenderer ----

  ZRRESULT GetFontMetrics(const ConstRCPtr<LFont> &font, int32_t &height, int32_t &ascent,
                          int32_t &descent) override;
  RectT<float> MeasureText(const String &text, const ConstRCPtr<LFont> &font) override;
  RendererType GetType() const override { return kRendererTypeOpenGL; }
  // A window context needs a window of the renderer's pixel format: anything else (no window,
  // another visual, a windowless renderer) shows the box and raises "Runtime Error".
  ZRRESULT InitRenderContextInfo(const RectT<int32_t> &viewport, RenderWindowHandle window,
                                 bool offscreen, RCPtr<LRenderContextInfo> &out) override;
  ZRRESULT SetViewport(const RectT<int32_t> &viewport) override;
  ZRRESULT RenderStart(const RCPtr<LRenderContextInfo> &context) override;
  ZRRESULT RenderFinish(const RCPtr<LRenderContextInfo> &context) override;
  void DrawText(const String &text, const ConstRCPtr<LFont> &font, const PointT<int32_t> &position,
                const ColorRGBA &color) override;
  void DrawRectangle(const RectT<int32_t> &rect, const ColorRGBA &color, float lineWidth) override;
  // Without blending the rectangle (moved by the origin, not cut by the clip) becomes
  // transparent black, whatever the colour.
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
  // The outline is closed only when the last point repeats the first.
  void DrawPolygon(const PolylineT<float> &polygon, const ColorRGBA &color,
                   const PointT<float> &offset, const PointT<float> &scale,
                   bool keepCached) override;
  void FillPolygon(const PolylineT<float> &polygon, const ColorRGBA &color,
                   const PointT<float> &offset, const PointT<float> &scale,
                   bool keepCached) override;
  // A null bitmap raises "Failed Result" (E_INVALIDARG); a resize type other than stretch,
  // tile and centre "Logic Error", unless the destination has the bitmap's own size.
  void DrawBitmap(const ConstRCPtr<LBitmap> &bitmap, const RectT<int32_t> &destination,
                  ResizeType resizeType) override;
  ZRRESULT DrawRenderContextPart(const ConstRCPtr<LRenderContextInfo> &source,
                                 const PointT<int32_t> &destination,
                                 const RectT<int32_t> &sourceRect) override;
  ZRRESULT DrawRenderContext(const ConstRCPtr<LRenderContextInfo> &context,
                             const PointT<int32_t> &offset) override;
  void SetClipRect(const RectT<double> &clip) override;
  void Translate(const PointT<double> &delta) override;

  // ---- The renderer's own ----

  // The scissor box of a rectangle in window pixels (y down) on a viewport of the size: each
  // value rounded to the nearest integer (halves away from zero) and the box cut to the
  // viewport, in doubles, before it becomes GL's integers. A box that leaves nothing is the
  // one pixel just right of the viewport (width, 0, 1, 1).
  static ScissorBox ComputeScissor(const RectT<double> &rect, int32_t viewportWidth,
                                   int32_t viewportHeight);
  // Sweeps the six caches: what no frame used since the last sweep is released.
  void PurgeCaches();

  const RCPtr<LFontRenderer> &GetFontRenderer() const { return mFontRenderer; }
  LGLContext &GetGLContext() const { return *mGLContext; }
  const LGLContext::PixelFormat &GetPixelFormat() const { return mFormat; }
  const Statistics &GetStatistics() const { return mStatistics; }
  const TextureCache &GetTextureCache() const { return mTextureCache; }
  const ShapeCache &GetPolygonFillCache() const { return mPolygonFillCache; }
  const ShapeCache &GetPolygonOutlineCache() const { return mPolygonOutlineCache; }
  const ShapeCache &GetLinesCache() const { return mLinesCache; }
  const ShapeCache &GetPolylineCache() const { return mPolylineCache; }
  const ColorRectListCache &GetColorRectListCache() const { return mColorRectListCache; }
  uint32_t GetLastPurgeTime() const { return mLastPurge; }
  // Whether the current frame's context was made current (drawing reaches it).
  bool IsDrawing() const { return mDrawing; }
  // The scissor box last given to GL.
  const ScissorBox &GetScissor() const { return mScissor; }
  // The pixels of one of this renderer's offscreen contexts (see LGLRenderContextInfo), its
  // context made current when no frame of this renderer is in progress.
  std::vector<uint32_t> ReadPixels(const RCPtr<LRenderContextInfo> &context);

 private:
  enum class ShapeKind { kLines, kPolyline, kOutline, kFill };

  // Shows the box of a message key with the driver hint (through the application's message
  // boxes, or the debug output without them).
  void ShowErrorBox(const String &message, uint32_t type);
  [[noreturn]] void Fail(const wchar_t *messageKey, const char *function, int line);
  // The make-current step of a context; false (with the box, once) when it fails.
  bool MakeContextCurrent(LGLRenderContextInfo &context);
  // Loads the current state's origin into the modelview matrix and its clip into the scissor.
  void ApplyState();
  void ApplyScissor(const RectT<double> &rect);
  void LoadOrigin();
  void Present(LGLRenderContextInfo &context);
  LGLRenderContextInfo *GetCurrentGLContext() const;
  void DrawShape(ShapeKind kind, const PolylineT<float> &shape, const ColorRGBA &color,
                 const PointT<float> &offset, const PointT<float> &scale, bool keepCached);
  void DrawTile(const LGLTexture &texture, const GLQuad &source, const RectT<int32_t> &destination,
                int32_t sourceWidth, int32_t sourceHeight);

  RCPtr<LFontRenderer> mFontRenderer;
  RenderWindowHandle mWindow;
  bool mDoubleBuffered = true;
  bool mSwapCopy = true;
  uint32_t mLastPurge;
  ShapeCache mPolygonFillCache{kShapeCacheCapacity};
  ShapeCache mPolygonOutlineCache{kShapeCacheCapacity};
  ShapeCache mLinesCache{kShapeCacheCapacity};
  ShapeCache mPolylineCache{kShapeCacheCapacity};
  ColorRectListCache mColorRectListCache{kShapeCacheCapacity};
  TextureCache mTextureCache{kTextureCacheCapacity};
  std::unique_ptr<LGLContext> mGLContext;
  LGLContext::PixelFormat mFormat;
  String mCaption;     // GL_ERROR_CAPTION
  String mDriverHint;  // GL_ERROR_UPDATE_DRIVER
  bool mDrawing = false;
  bool mMakeCurrentReported = false;
  ScissorBox mScissor;
  Statistics mStatistics;
};

}  // namespace ZR
