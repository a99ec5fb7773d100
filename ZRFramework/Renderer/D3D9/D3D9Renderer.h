#pragma once
// The renderer of type 2: a placeholder that keeps the renderer factory's third type complete.
// It makes render contexts and reports its type; it keeps no context current (RenderStart and
// RenderFinish do nothing), draws nothing, measures nothing and copies no context. The program
// never asks for it.
#include "ZRFramework/Renderer/Renderer.h"

namespace ZR {

// Installs the placeholder as the factory of renderer type 2.
void RegisterD3D9Renderer();

class LD3D9RenderContextInfo : public LRenderContextInfo {
 public:
  using LRenderContextInfo::LRenderContextInfo;
  // 0 x 0: nothing can be drawn into it.
  SizeT<int32_t> GetMaximumSurfaceSize() const override { return {0, 0}; }
};

class LD3D9Renderer : public LRenderer {
 public:
  static RCPtr<LD3D9Renderer> Create() { return RCPtr<LD3D9Renderer>(new LD3D9Renderer()); }

  // 0, with the outputs untouched.
  ZRRESULT GetFontMetrics(const ConstRCPtr<LFont> &font, int32_t &height, int32_t &ascent,
                          int32_t &descent) override;
  // (0, 0, 0, 0).
  RectT<float> MeasureText(const String &text, const ConstRCPtr<LFont> &font) override;
  RendererType GetType() const override { return kRendererTypeD3D9; }
  ZRRESULT InitRenderContextInfo(const RectT<int32_t> &viewport, RenderWindowHandle window,
                                 bool offscreen, RCPtr<LRenderContextInfo> &out) override;
  // 0; not even a null context is refused, and the context stack stays empty.
  ZRRESULT RenderStart(const RCPtr<LRenderContextInfo> &context) override;
  ZRRESULT RenderFinish(const RCPtr<LRenderContextInfo> &context) override;
  void DrawText(const String &, const ConstRCPtr<LFont> &, const PointT<int32_t> &,
                const ColorRGBA &) override {}
  void DrawRectangle(const RectT<int32_t> &, const ColorRGBA &, float) override {}
  void FillRectangle(const RectT<int32_t> &, const ColorRGBA &, bool) override {}
  void DrawColorRectList(const ColorRectListT<float> &, const PointT<double> &, bool) override {}
  void DrawLine(const PointT<float> &, const PointT<float> &, const ColorRGBA &, float) override {}
  void DrawLines(const PolylineT<float> &, const ColorRGBA &, const PointT<float> &,
                 const PointT<float> &, bool) override {}
  void DrawPolyline(const PolylineT<float> &, const ColorRGBA &, const PointT<float> &,
                    const PointT<float> &, bool) override {}
  void DrawPolygon(const PolylineT<float> &, const ColorRGBA &, const PointT<float> &,
                   const PointT<float> &, bool) override {}
  void FillPolygon(const PolylineT<float> &, const ColorRGBA &, const PointT<float> &,
                   const PointT<float> &, bool) override {}
  void DrawBitmap(const ConstRCPtr<LBitmap> &, const RectT<int32_t> &, ResizeType) override {}
  // E_NOTIMPL.
  ZRRESULT DrawRenderContextPart(const ConstRCPtr<LRenderContextInfo> &source,
                                 const PointT<int32_t> &destination,
                                 const RectT<int32_t> &sourceRect) override;
  ZRRESULT DrawRenderContext(const ConstRCPtr<LRenderContextInfo> &context,
                             const PointT<int32_t> &offset) override;

 private:
  LD3D9Renderer() = default;
};

}  // namespace ZR
