#include "ZRFramework/Renderer/Renderer.h"

#include <algorithm>
#include <atomic>
#include <string>

#include "ZRFramework/ObjectBase/Exceptions.h"
#include "ZRFramework/Utilities/Graphics/RectT.h"

namespace ZR {

namespace {

// The line numbers that the error texts raised in this file carry. They are part of the texts
// (what callers and logs compare), so they stay as they are wherever the raising code moves.
struct RendererErrorLines {
  static constexpr int kCreateUnknownType = 129;
  static constexpr int kRenderStartNoContext = 232;
  static constexpr int kRenderStartReentered = 238;
  static constexpr int kRenderFinishMismatch = 251;
  static constexpr int kAutoClipFlavor = 405;
};

// Set at start-up by the application (and by tests), read when a window makes its renderer;
// both on the user-interface thread.
LRenderer::Factory gFactories[3] = {nullptr, nullptr, nullptr};

bool IsKnownType(RendererType type) {
  return type >= kRendererTypeOpenGL && type <= kRendererTypeD3D9;
}

}  // namespace

LMeasurementRenderer::LMeasurementRenderer() {
  // Atomic so that the serials stay unique on whichever thread a renderer is made.
  static std::atomic<uint64_t> lastSerial{0};
  mMeasurerSerial = ++lastSerial;
}

// ---- Creation ----

RCPtr<LRenderer> LRenderer::Create(RendererType type, const RectT<int32_t> &clientRect,
                                   RenderWindowHandle window) {
  if (!IsKnownType(type)) {
    ZR_RAISE_AT_LINE(Domain, nullptr, "ZR::LRenderer::Create", RendererErrorLines::kCreateUnknownType);
  }
  const Factory factory = gFactories[type];
  if (factory == nullptr) {
    const std::string detail =
        "No renderer of type " + std::to_string(type) + " is available in this program";
    ZR_RAISE(Runtime, detail, "ZR::LRenderer::Create");
  }
  return factory(clientRect, window);
}

LRenderer::Factory LRenderer::SetFactory(RendererType type, Factory factory) {
  if (!IsKnownType(type)) return nullptr;
  const Factory previous = gFactories[type];
  gFactories[type] = factory;
  return previous;
}

ConstRCPtr<LStencil> LStencil::Create(const SizeT<int32_t> &size) { return new LStencil(size); }

// ---- Context stack ----

LRenderContextInfo &LRenderer::GetCurrentContext() const {
  // The state operations have no meaning outside a paint; failing clearly beats touching a
  // context that is not there.
  if (mContexts.empty()) {
    ZR_RAISE(Logic, "No render context is current", "ZR::LRenderer::GetCurrentContext");
  }
  return *mContexts.back();
}

ZRRESULT LRenderer::RenderStart(const RCPtr<LRenderContextInfo> &context) {
  if (context.IsNull()) {
    ZR_RAISE_AT_LINE(Runtime, "Render context is NULL", "ZR::LRenderer::RenderStart",
                     RendererErrorLines::kRenderStartNoContext);
  }
  for (const RCPtr<LRenderContextInfo> &entry : mContexts) {
    if (entry == context) {
      ZR_RAISE_AT_LINE(Runtime, "Render context reentered.", "ZR::LRenderer::RenderStart",
                       RendererErrorLines::kRenderStartReentered);
    }
  }
  mContexts.push_back(context);
  return S_OK;
}

ZRRESULT LRenderer::RenderFinish(const RCPtr<LRenderContextInfo> &context) {
  if (mContexts.empty() || !(mContexts.back() == context)) {
    ZR_RAISE_AT_LINE(Runtime, "RenderFinish context does not match RenderStart context",
                     "ZR::LRenderer::RenderFinish", RendererErrorLines::kRenderFinishMismatch);
  }
  mContexts.pop_back();
  return S_OK;
}

ZRRESULT LRenderer::SetViewport(const RectT<int32_t> &viewport) {
  GetCurrentContext().SetViewport(viewport);
  return S_OK;
}

ZRRESULT LRenderer::SetStencil(const ConstRCPtr<LStencil> &stencil) {
  GetCurrentContext().GetState().stencil = stencil;
  return S_OK;
}

// ---- State ----

void LRenderer::SetClipRect(const RectT<double> &clip) {
  GetCurrentContext().GetState().clipRect = clip;
}

void LRenderer::Translate(const PointT<double> &delta) {
  PointT<double> &origin = GetCurrentContext().GetState().origin;
  origin.x += delta.x;
  origin.y += delta.y;
}

void LRenderer::PushState() {
  LRenderContextInfo &context = GetCurrentContext();
  context.GetSavedStates().push_back(context.GetState());
}

void LRenderer::PopState() {
  LRenderContextInfo &context = GetCurrentContext();
  std::deque<RenderState> &saved = context.GetSavedStates();
  if (saved.empty()) return;
  const RenderState restored = saved.back();
  saved.pop_back();
  const PointT<double> origin = context.GetState().origin;
  Translate({restored.origin.x - origin.x, restored.origin.y - origin.y});
  // The difference above need not add back to exactly the saved origin in floating point; the
  // implementation has moved its device by it, and the state takes the saved value itself.
  context.GetState().origin = restored.origin;
  context.GetState().alpha = restored.alpha;
  SetClipRect(restored.clipRect);
  SetStencil(restored.stencil);
  context.GetState().stencilActive = restored.stencilActive;
}

void LRenderer::PushOffset(const PointT<double> &offset) {
  LRenderContextInfo &context = GetCurrentContext();
  if (context.GetSavedStates().empty()) return;
  PushState();
  const double dx = RoundToInt32(offset.x);
  const double dy = RoundToInt32(offset.y);
  Translate({dx, dy});
  RectT<double> &clip = context.GetState().clipRect;
  clip.x -= dx;
  clip.y -= dy;
}

void LRenderer::PushClip(const RectT<double> &area, const RectT<double> &clip,
                         const ConstRCPtr<LStencil> &stencil, bool relative) {
  LRenderContextInfo &context = GetCurrentContext();
  double ox = area.x;
  double oy = area.y;
  if (!relative) {
    ox -= context.GetState().origin.x;
    oy -= context.GetState().origin.y;
  }
  const double dx = RoundToInt32(ox);
  const double dy = RoundToInt32(oy);
  PushState();

  RectT<double> result = clip;
  if (relative) {
    const auto intersect = [](const RectT<double> &a, const RectT<double> &b) {
      const double left = std::max(a.x, b.x);
      const double top = std::max(a.y, b.y);
      const double right = std::min(a.x + a.width, b.x + b.width);
      const double bottom = std::min(a.y + a.height, b.y + b.height);
      // Rectangles that do not meet leave an empty clip where they would have met; a negative
      // size here would be normalised below into a rectangle spanning the gap between them.
      return RectT<double>{left, top, std::max(0.0, right - left), std::max(0.0, bottom - top)};
    };
    result = intersect(intersect(clip, area), context.GetState().clipRect);
  }
  // Normalised (a negative size reaches back from the origin), then both edges floored with a
  // tolerance for representation error.
  result.ToIntRect();
  SetClipRect(result);
  Translate({dx, dy});
  if (relative) {
    RectT<double> &stored = context.GetState().clipRect;
    stored.x -= dx;
    stored.y -= dy;
  }

  if (!stencil.IsNull()) {
    RenderState &state = context.GetState();
    if (!state.stencilActive) {
      SetStencil(stencil);
      state.stencilActive = true;
    } else {
      SetStencil(LStencil::Create({stencil->GetWidth(), stencil->GetHeight()}));
    }
  }
}

// ---- Shared drawing ----

void LRenderer::DrawFilledRectangle(const RectT<int32_t> &rect, const ColorRGBA &fillColor,
                                    const ColorRGBA &outlineColor, float lineWidth) {
  if (fillColor.alpha > 0.0f) FillRectangle(rect, fillColor, true);
  if (outlineColor.alpha > 0.0f) DrawRectangle(rect, outlineColor, lineWidth);
}

// ---- Clip guard ----

namespace {

void Push(LRenderer &renderer, const ClipRequest &request) {
  switch (request.flavor) {
    case 0:
      renderer.PushState();
      return;
    case 1:
      renderer.PushClip(request.area, request.clip, request.stencil, request.relative);
      return;
    case 2:
      renderer.PushOffset(request.offset);
      return;
    default:
      ZR_RAISE_AT_LINE(Runtime, "Unknown PushClip flavor", "ZR::CAutoClip::CAutoClip",
                       RendererErrorLines::kAutoClipFlavor);
  }
}

}  // namespace

CAutoClip::CAutoClip(const RCPtr<LRenderer> &renderer, const ClipRequest &request)
    : mRenderer(renderer) {
  if (mRenderer.IsNull()) return;
  try {
    Push(*mRenderer, request);
  } catch (...) {
    // Nothing was pushed, so the destructor (which does not run) must not pop either.
    mRenderer.Reset();
    throw;
  }
}

CAutoClip::~CAutoClip() {
  if (mRenderer.IsNull()) return;
  try {
    mRenderer->PopState();
  } catch (...) {
    // A destructor runs during unwinding too; the state is lost with the paint then.
  }
}

}  // namespace ZR
