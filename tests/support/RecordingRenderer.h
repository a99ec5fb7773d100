/*
 * Stands in for a real renderer so that a test can compare what was asked for without a surface to
 * draw on. Overrides append to two separate lists: one of calls, compared field by field, and one
 * of drawings, each with a copy of the current context's state. The state operations record first
 * and then hand on to the base renderer, which is where the state read for later drawings comes
 * from. Taking one list empties it and leaves the other as it was, so a test that reuses a
 * renderer takes both before its next step.
 */
#pragma once
// A renderer that draws nothing and records what it is asked to do: the device-side calls that
// the base state operations make (SetClipRect, Translate, SetStencil) and the drawing calls the
// shared operations forward to (FillRectangle, DrawRectangle); and, apart from those, every
// drawing call with the origin, clip and alpha of the state it was made in.
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "ZRFramework/Renderer/Renderer.h"

namespace ZR::Testing {

class LTestRenderContextInfo : public LRenderContextInfo {
 public:
  using LRenderContextInfo::LRenderContextInfo;
  // The same 64 by 64 as the viewport that MakeContext passes.
  SizeT<int32_t> GetMaximumSurfaceSize() const override { return {64, 64}; }
};

class LRecordingRenderer : public LRenderer {
 public:
  struct Call {
    std::string name;
    RectT<double> rect;    // SetClipRect, FillRectangle, DrawRectangle
    PointT<double> point;  // Translate
    ColorRGBA color;
    bool blend = false;
    // Holds no reference and is compared by address, so it tells which stencil was set but must
    // not be followed once that stencil may be gone.
    const LStencil *stencil = nullptr;  // SetStencil

    // Compares every field, including those a call does not use, so an expected value must leave
    // the unused ones at their defaults.
    bool operator==(const Call &) const = default;
    // GoogleTest finds this by argument-dependent lookup. Of the colour only alpha is printed, so
    // two calls that differ in red alone print alike and still compare unequal.
    friend void PrintTo(const Call &call, std::ostream *out) {
      *out << call.name << " rect(" << call.rect.x << ", " << call.rect.y << ", " << call.rect.width
           << ", " << call.rect.height << ") point(" << call.point.x << ", " << call.point.y
           << ") alpha " << call.color.alpha << (call.blend ? " blend" : "")
           << (call.stencil != nullptr ? " stencil" : "");
    }
  };

  // One drawing call and the state it was made in.
  struct Drawing {
    std::string name;  // "FillRectangle", "DrawRectangle", "DrawText", "DrawBitmap", ...
    RectT<double> rect;
    StringT<wchar_t, char> text;
    ColorRGBA color;
    PointT<double> origin;
    RectT<double> clip;
    float alpha = 1.0f;

    friend void PrintTo(const Drawing &drawing, std::ostream *out) {
      *out << drawing.name << " rect(" << drawing.rect.x << ", " << drawing.rect.y << ", "
           << drawing.rect.width << ", " << drawing.rect.height << ") origin(" << drawing.origin.x
           << ", " << drawing.origin.y << ") clip(" << drawing.clip.x << ", " << drawing.clip.y
           << ", " << drawing.clip.width << ", " << drawing.clip.height << ") alpha "
           << drawing.alpha;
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
    // Zero metrics for every font, as with the empty size from MeasureText, keep results
    // independent of the fonts installed.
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
  ZRRESULT SetStencil(const ConstRCPtr<LStencil> &stencil) override {
    // Recorded ahead of the base call, so anything the base call records in turn comes after it in
    // the list.
    mCalls.push_back({"SetStencil", {}, {}, {}, false, stencil.Get()});
    return LRenderer::SetStencil(stencil);
  }
  void DrawText(const String &text, const ConstRCPtr<LFont> &, const PointT<int32_t> &position,
                const ColorRGBA &color) override {
    // The position is all that is known of the text's place, so width and height are 0. Text goes
    // to the drawings only, not to the calls.
    Record("DrawText", {static_cast<double>(position.x), static_cast<double>(position.y), 0, 0},
           color, text);
  }
  void DrawRectangle(const RectT<int32_t> &rect, const ColorRGBA &color, float) override {
    mCalls.push_back({"DrawRectangle", RectT<double>::FromLong(rect), {}, color, false, nullptr});
    Record("DrawRectangle", RectT<double>::FromLong(rect), color);
  }
  void FillRectangle(const RectT<int32_t> &rect, const ColorRGBA &color, bool blend) override {
    // One fill adds an entry to both lists; the blend flag is kept only in the call.
    mCalls.push_back({"FillRectangle", RectT<double>::FromLong(rect), {}, color, blend, nullptr});
    Record("FillRectangle", RectT<double>::FromLong(rect), color);
  }
  // Leaves no trace in either list, like the polyline and polygon overrides below, so a test
  // cannot tell from the lists that it was called.
  void DrawColorRectList(const ColorRectListT<float> &, const PointT<double> &, bool) override {}
  // A line as the rectangle from its start to its end.
  void DrawLine(const PointT<float> &from, const PointT<float> &to, const ColorRGBA &color,
                float) override {
    // The size keeps its sign: a line from (10, 20) to (4, 25) is recorded as x 10, y 20, width
    // -6, height 5.
    Record("DrawLine", {from.x, from.y, static_cast<double>(to.x) - from.x,
                        static_cast<double>(to.y) - from.y}, color);
  }
  void DrawLines(const PolylineT<float> &, const ColorRGBA &, const PointT<float> &,
                 const PointT<float> &, bool) override {}
  void DrawPolyline(const PolylineT<float> &, const ColorRGBA &, const PointT<float> &,
                    const PointT<float> &, bool) override {}
  void DrawPolygon(const PolylineT<float> &, const ColorRGBA &, const PointT<float> &,
                   const PointT<float> &, bool) override {}
  void FillPolygon(const PolylineT<float> &, const ColorRGBA &, const PointT<float> &,
                   const PointT<float> &, bool) override {}
  void DrawBitmap(const ConstRCPtr<LBitmap> &, const RectT<int32_t> &destination,
                  ResizeType) override {
    Record("DrawBitmap", RectT<double>::FromLong(destination), ColorRGBA());
  }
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
    // Nothing in this class changes the state itself; without this call the base renderer would
    // never learn of the clip.
    LRenderer::SetClipRect(clip);
  }
  void Translate(const PointT<double> &delta) override {
    mCalls.push_back({"Translate", {}, delta, {}, false, nullptr});
    LRenderer::Translate(delta);
  }

  // The calls since the last TakeCalls.
  std::vector<Call> TakeCalls() { return std::exchange(mCalls, {}); }
  // The drawing calls since the last TakeDrawings.
  std::vector<Drawing> TakeDrawings() { return std::exchange(mDrawings, {}); }

 protected:
  LRecordingRenderer() = default;

 private:
  void Record(const char *name, const RectT<double> &rect, const ColorRGBA &color,
              const StringT<wchar_t, char> &text = StringT<wchar_t, char>()) {
    Drawing drawing;
    drawing.name = name;
    drawing.rect = rect;
    drawing.text = text;
    drawing.color = color;
    // With no current context the drawing is still recorded, with origin and clip at their
    // defaults and alpha 1. The state is copied, so later changes do not alter earlier entries.
    // The rectangle stays as passed: a fill at (0, 0) under an origin of (5, 5) keeps both values
    // apart.
    if (HasCurrentContext()) {
      const RenderState &state = GetCurrentContext().GetState();
      drawing.origin = state.origin;
      drawing.clip = state.clipRect;
      drawing.alpha = state.alpha;
    }
    mDrawings.push_back(drawing);
  }

  std::vector<Call> mCalls;
  std::vector<Drawing> mDrawings;
};

// Builds the expected value for a recorded clip; its unused fields must match what SetClipRect
// stores, or the comparison fails.
inline LRecordingRenderer::Call ClipCall(const RectT<double> &rect) {
  return {"SetClipRect", rect, {}, {}, false, nullptr};
}
inline LRecordingRenderer::Call TranslateCall(double x, double y) {
  return {"Translate", {}, {x, y}, {}, false, nullptr};
}

}  // namespace ZR::Testing
