#pragma once
// One drawing target of a renderer (a window's client area or an offscreen surface) with its
// drawing state: the current state and a stack of saved ones, the viewport and the region that
// the current paint must bring to the window.
#include <cstdint>
#include <deque>

#include "ZRFramework/ObjectBase/RefCountedObject.h"
#include "ZRFramework/Renderer/RectRegion.h"
#include "ZRFramework/Utilities/Graphics/PointT.h"
#include "ZRFramework/Utilities/Graphics/RectT.h"
#include "ZRFramework/Utilities/Graphics/SizeT.h"

namespace ZR {

// The native window a context draws into (null for none), and the drawing handle the native
// window hands over for each paint; both mean something only to the renderer implementation.
using RenderWindowHandle = void *;
using RenderDeviceContext = void *;

// A mask that a renderer may draw through. The base renderer only stores, saves and restores
// stencils; a renderer that can mask uses them.
class LStencil : public virtual LRefCountedObject {
 public:
  static ConstRCPtr<LStencil> Create(const SizeT<int32_t> &size);

  int32_t GetWidth() const { return mWidth; }
  int32_t GetHeight() const { return mHeight; }
  // (0, 0, width, height).
  const EdgeRect &GetRect() const { return mRect; }

 private:
  explicit LStencil(const SizeT<int32_t> &size)
      : mWidth(size.width), mHeight(size.height), mRect{0, 0, size.width, size.height} {}

  int32_t mWidth;
  int32_t mHeight;
  EdgeRect mRect;
};

// The drawing state that PushState saves and PopState restores.
struct RenderState {
  RenderState() = default;
  RenderState(const RenderState &) = default;
  RenderState &operator=(const RenderState &) = default;
  virtual ~RenderState() = default;

  // Where local (0, 0) lies in target pixels.
  PointT<double> origin;
  // The clip (x, y, width, height) in local coordinates. Unbounded for a fresh context: the
  // values are single-precision numbers widened, as every renderer has always stored them.
  RectT<double> clipRect{static_cast<double>(-5.0e15f), static_cast<double>(-5.0e15f),
                         static_cast<double>(1.0e16f), static_cast<double>(1.0e16f)};
  // Restored by PopState; no drawing operation of the cairo renderer reads it.
  float alpha = 1.0f;
  bool stencilActive = false;
  ConstRCPtr<LStencil> stencil;
};

class LRenderContextInfo : public LRefCountedObject {
 public:
  LRenderContextInfo(const RectT<int32_t> &viewport, RenderWindowHandle window, bool offscreen)
      : mWindow(window), mOffscreen(offscreen), mViewport(viewport) {}
  LRenderContextInfo(const LRenderContextInfo &) = delete;
  LRenderContextInfo &operator=(const LRenderContextInfo &) = delete;
  ~LRenderContextInfo() override = default;

  // The largest offscreen surface the implementation supports.
  virtual SizeT<int32_t> GetMaximumSurfaceSize() const = 0;

  RenderWindowHandle GetWindowHandle() const { return mWindow; }
  // An offscreen context is drawn into and then copied into another context; it is never copied
  // to a window when its paint finishes.
  bool IsOffscreen() const { return mOffscreen; }
  // The integer rectangles that the current paint must bring to the window.
  RectRegion &GetUpdateRegion() { return mUpdateRegion; }
  const RectRegion &GetUpdateRegion() const { return mUpdateRegion; }
  const RectT<int32_t> &GetViewport() const { return mViewport; }
  void SetViewport(const RectT<int32_t> &viewport) { mViewport = viewport; }
  RenderState &GetState() { return mState; }
  const RenderState &GetState() const { return mState; }
  // Used as a stack: pushed and popped at the back.
  std::deque<RenderState> &GetSavedStates() { return mSavedStates; }
  const std::deque<RenderState> &GetSavedStates() const { return mSavedStates; }
  RenderDeviceContext GetDeviceContext() const { return mDeviceContext; }
  void SetDeviceContext(RenderDeviceContext context) { mDeviceContext = context; }

 private:
  RenderWindowHandle mWindow;
  bool mOffscreen;
  RectRegion mUpdateRegion;
  RectT<int32_t> mViewport;
  RenderState mState;
  std::deque<RenderState> mSavedStates;
  RenderDeviceContext mDeviceContext = nullptr;
};

}  // namespace ZR
