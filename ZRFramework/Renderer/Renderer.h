#pragma once
// The one drawing interface of the framework. Every control, look and visual part draws through
// an LRenderer; the native window creates one per top-level window and brackets each paint with
// RenderStart and RenderFinish on the window's render context.
//
// Geometry is in target pixels relative to the current origin. Rectangles are x, y, width,
// height. Colours are ColorRGBA, not premultiplied.
//
// The renderer keeps a stack of render contexts (the last is current; offscreen drawing during a
// paint nests), and each context keeps its own stack of saved states. The state operations
// (PushOffset, PushClip, PushState, PopState) call SetClipRect and Translate virtually, so that
// an implementation keeps its device clip and transform in step by overriding those two and
// calling the base versions.
//
// Renderers, contexts and stencils belong to the user-interface thread; they have no locks.
#include <cstdint>
#include <vector>

#include "ZRFramework/ObjectBase/RefCountedObject.h"
#include "ZRFramework/ObjectBase/ResultCodes.h"
#include "ZRFramework/Renderer/RenderContextInfo.h"
#include "ZRFramework/Renderer/ResizeType.h"
#include "ZRFramework/Utilities/Graphics/ColorRGBA.h"
#include "ZRFramework/Utilities/Graphics/ColorRectListT.h"
#include "ZRFramework/Utilities/Graphics/PointT.h"
#include "ZRFramework/Utilities/Graphics/PolylineT.h"
#include "ZRFramework/Utilities/Graphics/RectT.h"
#include "ZRFramework/Utilities/Storage/StringT.h"

namespace ZR {

class LFont;
class LBitmap;

// Which implementation draws. The application always asks for the cairo renderer, which keeps
// the name of type 1.
using RendererType = int32_t;
inline constexpr RendererType kRendererTypeOpenGL = 0;
inline constexpr RendererType kRendererTypeGDI = 1;
inline constexpr RendererType kRendererTypeD3D9 = 2;

// The part of a renderer that text layout and fonts need: metrics and measurement.
class LMeasurementRenderer : public virtual LRefCountedObject {
 public:
  // A number that no other measurement renderer of the process has had, so that what was
  // measured through this one is told from what a later one made at the same address measures.
  uint64_t GetMeasurerSerial() const { return mMeasurerSerial; }

  // The font's height, ascent and descent in pixels; the ascent is negative (measured upward from
  // the baseline). Returns 0.
  virtual ZRRESULT GetFontMetrics(const ConstRCPtr<LFont> &font, int32_t &height, int32_t &ascent,
                                  int32_t &descent) = 0;
  // x 0, y the font's ascent (negative), width the text's width, height the font's height.
  virtual RectT<float> MeasureText(const StringT<wchar_t, char> &text,
                                   const ConstRCPtr<LFont> &font) = 0;

 protected:
  LMeasurementRenderer();

 private:
  uint64_t mMeasurerSerial;
};

class LRenderer : public LMeasurementRenderer {
 public:
  using String = StringT<wchar_t, char>;
  // Makes a renderer of one type for a window. The client rectangle is passed on but no
  // implementation needs it.
  using Factory = RCPtr<LRenderer> (*)(const RectT<int32_t> &clientRect, RenderWindowHandle window);

  // A renderer of the type, made by the factory installed for it. A type other than 0, 1 or 2
  // raises "Domain Error"; a valid type whose implementation is not installed raises "Runtime
  // Error".
  static RCPtr<LRenderer> Create(RendererType type, const RectT<int32_t> &clientRect,
                                 RenderWindowHandle window);
  // Installs the factory of a renderer type (null removes it) and returns the previous one. Each
  // implementation offers a registration function that the application calls at start-up; a
  // static library's self-registering object would be dropped by the linker when nothing else
  // refers to it. A type outside 0 .. 2 is ignored and gives null.
  static Factory SetFactory(RendererType type, Factory factory);

  // ---- The interface, in its fixed order (the two measurement operations come first) ----

  virtual RendererType GetType() const = 0;
  // Creates a context for a viewport (the client rectangle for a window); 0 when one was stored
  // in out, else E_FAIL.
  virtual ZRRESULT InitRenderContextInfo(const RectT<int32_t> &viewport, RenderWindowHandle window,
                                         bool offscreen, RCPtr<LRenderContextInfo> &out) = 0;
  // Stores the viewport in the current context; 0.
  virtual ZRRESULT SetViewport(const RectT<int32_t> &viewport);
  // Replaces the current state's stencil; 0.
  virtual ZRRESULT SetStencil(const ConstRCPtr<LStencil> &stencil);
  // Makes the context current. A null context, or one already on the stack, raises "Runtime
  // Error".
  virtual ZRRESULT RenderStart(const RCPtr<LRenderContextInfo> &context);
  // Ends drawing into the current context, which must be the one given ("Runtime Error"
  // otherwise, with the stack unchanged); the previous context becomes current again.
  virtual ZRRESULT RenderFinish(const RCPtr<LRenderContextInfo> &context);
  virtual void DrawText(const String &text, const ConstRCPtr<LFont> &font,
                        const PointT<int32_t> &position, const ColorRGBA &color) = 0;
  // Outline.
  virtual void DrawRectangle(const RectT<int32_t> &rect, const ColorRGBA &color,
                             float lineWidth) = 0;
  // blend false replaces the pixels, true composites over them.
  virtual void FillRectangle(const RectT<int32_t> &rect, const ColorRGBA &color, bool blend) = 0;
  // FillRectangle (blended) when the fill is not transparent, then DrawRectangle when the outline
  // is not transparent.
  virtual void DrawFilledRectangle(const RectT<int32_t> &rect, const ColorRGBA &fillColor,
                                   const ColorRGBA &outlineColor, float lineWidth);
  virtual void DrawColorRectList(const ColorRectListT<float> &list, const PointT<double> &offset,
                                 bool keepCached) = 0;
  virtual void DrawLine(const PointT<float> &from, const PointT<float> &to, const ColorRGBA &color,
                        float lineWidth) = 0;
  // Disjoint segments, one per pair of points.
  virtual void DrawLines(const PolylineT<float> &lines, const ColorRGBA &color,
                         const PointT<float> &offset, const PointT<float> &scale,
                         bool keepCached) = 0;
  // One open line through the points.
  virtual void DrawPolyline(const PolylineT<float> &polyline, const ColorRGBA &color,
                            const PointT<float> &offset, const PointT<float> &scale,
                            bool keepCached) = 0;
  // Outline of the polygon.
  virtual void DrawPolygon(const PolylineT<float> &polygon, const ColorRGBA &color,
                           const PointT<float> &offset, const PointT<float> &scale,
                           bool keepCached) = 0;
  virtual void FillPolygon(const PolylineT<float> &polygon, const ColorRGBA &color,
                           const PointT<float> &offset, const PointT<float> &scale,
                           bool keepCached) = 0;
  virtual void DrawBitmap(const ConstRCPtr<LBitmap> &bitmap, const RectT<int32_t> &destination,
                          ResizeType resizeType) = 0;
  // Copies a rectangle of an offscreen context to a point of the current one: 0, E_INVALIDARG
  // (no offscreen source) or E_FAIL.
  virtual ZRRESULT DrawRenderContextPart(const ConstRCPtr<LRenderContextInfo> &source,
                                         const PointT<int32_t> &destination,
                                         const RectT<int32_t> &sourceRect) = 0;
  // Shifts the whole content of an offscreen context by the offset: 0, E_INVALIDARG or E_FAIL.
  virtual ZRRESULT DrawRenderContext(const ConstRCPtr<LRenderContextInfo> &context,
                                     const PointT<int32_t> &offset) = 0;
  // Saves the state and moves the origin by the offset rounded to whole pixels, keeping the clip
  // where it was on the target. Does nothing at all (and the matching PopState does nothing)
  // while the context has no saved state.
  virtual void PushOffset(const PointT<double> &offset);
  // Saves the state, clips and moves the origin to the area. relative: area and clip are local
  // and the new clip is the intersection of clip, area and the current clip; otherwise the area
  // is in target coordinates and the clip is taken as it is. A stencil is installed as well;
  // while one is active, a fresh stencil of its size is installed instead.
  virtual void PushClip(const RectT<double> &area, const RectT<double> &clip,
                        const ConstRCPtr<LStencil> &stencil, bool relative);
  // Saves a copy of the current state.
  virtual void PushState();
  // Restores the last saved state; nothing when none is saved.
  virtual void PopState();
  // Stores the clip in the current state.
  virtual void SetClipRect(const RectT<double> &clip);
  // Adds the delta to the current origin.
  virtual void Translate(const PointT<double> &delta);

  // ---- For implementations and callers that inspect the stack ----

  // The current context; "Logic Error" when no paint is in progress.
  LRenderContextInfo &GetCurrentContext() const;
  bool HasCurrentContext() const { return !mContexts.empty(); }
  int32_t GetContextCount() const { return static_cast<int32_t>(mContexts.size()); }

 protected:
  LRenderer() = default;

 private:
  std::vector<RCPtr<LRenderContextInfo>> mContexts;  // the last one is current
};

// What a CAutoClip does: flavor 0 PushState, 1 PushClip (area, clip, stencil, relative),
// 2 PushOffset (offset).
struct ClipRequest {
  int32_t flavor = 0;
  RectT<double> area;
  RectT<double> clip;
  ConstRCPtr<LStencil> stencil;
  bool relative = false;
  PointT<double> offset;
};

// Saves the renderer's state for a scope with one push and restores it with PopState at the end.
class CAutoClip {
 public:
  // An unknown flavor raises "Runtime Error" without pushing anything.
  CAutoClip(const RCPtr<LRenderer> &renderer, const ClipRequest &request);
  ~CAutoClip();
  CAutoClip(const CAutoClip &) = delete;
  CAutoClip &operator=(const CAutoClip &) = delete;

 private:
  RCPtr<LRenderer> mRenderer;
};

}  // namespace ZR
