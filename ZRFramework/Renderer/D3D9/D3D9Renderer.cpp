/*
 * Supplies the out-of-line half of a renderer that does no drawing: a factory function hands out
 * instances, context creation yields a real object, and the remaining calls return fixed results
 * without reading their arguments.
 */
#include "ZRFramework/Renderer/D3D9/D3D9Renderer.h"

namespace ZR {

namespace {

// Both arguments are ignored because the viewport and window reach this renderer later, through
// InitRenderContextInfo.
RCPtr<LRenderer> CreateD3D9Renderer(const RectT<int32_t> &, RenderWindowHandle) {
  return LD3D9Renderer::Create();
}

}  // namespace

void RegisterD3D9Renderer() { LRenderer::SetFactory(kRendererTypeD3D9, &CreateD3D9Renderer); }

// Success here doesn't mean the outputs were written, so callers must preset them; a height preset
// to -1, as LFont does, stays -1 and still counts as unmeasured.
ZRRESULT LD3D9Renderer::GetFontMetrics(const ConstRCPtr<LFont> &, int32_t &, int32_t &, int32_t &) {
  return S_OK;
}

RectT<float> LD3D9Renderer::MeasureText(const String &, const ConstRCPtr<LFont> &) {
  return {0, 0, 0, 0};
}

ZRRESULT LD3D9Renderer::InitRenderContextInfo(const RectT<int32_t> &viewport,
                                              RenderWindowHandle window, bool offscreen,
                                              RCPtr<LRenderContextInfo> &out) {
  out = new LD3D9RenderContextInfo(viewport, window, offscreen);
  return S_OK;
}

ZRRESULT LD3D9Renderer::RenderStart(const RCPtr<LRenderContextInfo> &) { return S_OK; }

ZRRESULT LD3D9Renderer::RenderFinish(const RCPtr<LRenderContextInfo> &) { return S_OK; }

ZRRESULT LD3D9Renderer::DrawRenderContextPart(const ConstRCPtr<LRenderContextInfo> &,
                                              const PointT<int32_t> &, const RectT<int32_t> &) {
  // Fails, unlike the empty drawing methods, so a caller can tell that no pixels were copied.
  return E_NOTIMPL;
}

ZRRESULT LD3D9Renderer::DrawRenderContext(const ConstRCPtr<LRenderContextInfo> &,
                                          const PointT<int32_t> &) {
  return E_NOTIMPL;
}

}  // namespace ZR
