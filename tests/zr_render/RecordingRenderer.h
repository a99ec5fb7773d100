/*
 * Gives tests a back end without a device, so that they can run the shared LRenderer code and
 * compare the calls that come out of it. The recording overrides append a Call to one vector in
 * the order they are reached. State changes are recorded first and then handed on to LRenderer, so
 * the base's own state still moves, while rectangle drawing stops at the record. A test runs its
 * operations, empties the vector with TakeCalls and compares the result with values such as those
 * from ClipCall and TranslateCall.
 */
#pragma once
// A renderer that draws nothing and records what it is asked to do: the device-side calls that
// the base state operations make (SetClipRect, Translate, SetStencil) and the drawing calls the
// shared operations forward to (FillRectangle, DrawRectangle).
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "ZRFramework/Renderer/Renderer.h"

namespace ZR::Testing {

class LTestRenderContextInfo : public LRenderContextInfo {
 public:
  using LRenderContextInfo::LRenderContextInfo;
  // The same 64 x 64 as the viewport that MakeContext passes.
  SizeT<int32_t> GetMaximumSurfaceSize() const override { return {64, 64}; }
};

class LRecordingRenderer : public LRenderer {
 public:
  // One struct serves all kinds of call. Members that a kind does not use stay at their empty
  // values, so the defaulted comparison can take in the whole struct.
  struct Call {
    std::string name;
    RectT<double> rect;    // SetClipRect, FillRectangle, DrawRectangle
    PointT<double> point;  // Translate
    ColorRGBA color;
    bool blend = false;
    // Held without a reference and compared by address: it tells which stencil was set, but does
    // not keep it alive.
    const LStencil *stencil = nullptr;  // SetStencil

    bool operator==(const Call &) const = default;
    // GoogleTest finds this by argument-dependent lookup. Of the colour it prints alpha alone, and
    // of the stencil whether there is one, so two unequal calls can print alike.
    friend void PrintTo(const Call &call, std::ostream *out) {
      *out << call.name << " rect(" << call.rect.x << ", " << call.rect.y << ", " << call.rect.width
           << ", " << call.rect.height << ") point(" << call.point.x << ", " << call.point.y
           << ") alpha " << call.color.alpha << (call.blend ? " blend" : "")
           << (call.stencil != nullptr ? " stencil" : "");
    }
  };

  static RCPtr<LRecordingRenderer> Make() { return new LRecordingRenderer; }

  // A fresh window context, current for the test's lifetime of the returned pointer.
  RCPtr<LRenderContextInfo> MakeContext() {
    RCPtr<LRenderContextInfo> context;
    InitRenderContextInfo({0, 0, 64, 64}, nullptr, false, context);
    return context;
  }

  ZRRESULT GetFontMetrics(const ConstRCPtr<LFont> &, int32_t &height, int32_t &ascent,
                          int32_t &descent) override {
    height = ascent = descent = 0;
    return S_OK;
  }
  RectT<float> MeasureText(const String &, const ConstRCPtr<LFont> &) override { return {}; }
  RendererType GetType() const override { return 99; }
  ZRRESULT InitRenderContextInfo(const RectT<int32_t> &viewport, RenderWindowHandle window,
                                 bool offscreen, RCPtr<LRenderContextInfo> &out) override {
    out = new LTestRenderContextInfo(viewport, window, offscreen);
    return S_OK;
  }
  // Recorded before the base runs, so that calls the base makes in turn would follow this entry.
  // The result is the base's.
  ZRRESULT SetStencil(const ConstRCPtr<LStencil> &stencil) override {
    mCalls.push_back({"SetStencil", {}, {}, {}, false, stencil.Get()});
    return LRenderer::SetStencil(stencil);
  }
  void DrawText(const String &, const ConstRCPtr<LFont> &, const PointT<int32_t> &,
                const ColorRGBA &) override {}
  // The unnamed float is not recorded, so a test cannot tell two calls apart by it.
  void DrawRectangle(const RectT<int32_t> &rect, const ColorRGBA &color, float) override {
    mCalls.push_back({"DrawRectangle", RectT<double>::FromLong(rect), {}, color, false, nullptr});
  }
  void FillRectangle(const RectT<int32_t> &rect, const ColorRGBA &color, bool blend) override {
    mCalls.push_back({"FillRectangle", RectT<double>::FromLong(rect), {}, color, blend, nullptr});
  }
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
  // Unlike the empty drawing overrides, the two context copies report failure, so a caller that
  // checks the result sees that nothing was copied.
  ZRRESULT DrawRenderContextPart(const ConstRCPtr<LRenderContextInfo> &, const PointT<int32_t> &,
                                 const RectT<int32_t> &) override {
    return E_NOTIMPL;
  }
  ZRRESULT DrawRenderContext(const ConstRCPtr<LRenderContextInfo> &,
                             const PointT<int32_t> &) override {
    return E_NOTIMPL;
  }
  void SetClipRect(const RectT<double> &clip) override {
    mCalls.push_back({"SetClipRect", clip, {}, {}, false, nullptr});
    LRenderer::SetClipRect(clip);
  }
  void Translate(const PointT<double> &delta) override {
    mCalls.push_back({"Translate", {}, delta, {}, false, nullptr});
    LRenderer::Translate(delta);
  }

  // The calls since the last TakeCalls.
  std::vector<Call> TakeCalls() { return std::exchange(mCalls, {}); }

 private:
  // Private, so that Make is the way to get a renderer and it starts out held by an RCPtr.
  LRecordingRenderer() = default;
  std::vector<Call> mCalls;
};

// Must fill the members just as SetClipRect does, since the comparison covers all of them.
inline LRecordingRenderer::Call ClipCall(const RectT<double> &rect) {
  return {"SetClipRect", rect, {}, {}, false, nullptr};
}
inline LRecordingRenderer::Call TranslateCall(double x, double y) {
  return {"Translate", {}, {x, y}, {}, false, nullptr};
}

}  // namespace ZR::Testing
