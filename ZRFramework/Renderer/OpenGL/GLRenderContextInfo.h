#pragma once
// The drawing targets of the OpenGL renderer. A window context draws into its X window's
// buffers. An offscreen context draws into the front of two textures of exactly its viewport's
// size, through a framebuffer object; copies into other contexts sample the front texture, and
// shifting the content draws the front into the back and exchanges them, so that no texture is
// ever sampled while it is drawn into. A size GL refuses leaves the context without textures:
// drawing into it does nothing, like a surface of 0 x 0.
//
// Texture rows run bottom-up, as GL stores them; ReadPixels turns them top-down.
//
// User-interface thread only; the GL objects belong to the renderer's context (GLContext.h).
#include <cstdint>
#include <memory>
#include <vector>

#include "ZRFramework/Platform/GLContext.h"
#include "ZRFramework/Renderer/RenderContextInfo.h"

namespace ZR {

class LGLRenderContextInfo : public LRenderContextInfo {
 public:
  // target: the checked X window of a window context; ignored for an offscreen one.
  LGLRenderContextInfo(const RectT<int32_t> &viewport, RenderWindowHandle window, bool offscreen,
                       const GLWindowTarget &target);
  ~LGLRenderContextInfo() override;

  // GL's largest viewport; 0 x 0 until the context was first made current.
  SizeT<int32_t> GetMaximumSurfaceSize() const override {
    return {mMaxViewportWidth, mMaxViewportHeight};
  }

  // Makes the renderer's GL context current for drawing into this context: on its window (the
  // back buffer when double-buffered), or with its framebuffer bound, its textures made again
  // at the viewport's size when that changed. The first time, the renderer's drawing state is
  // set up and GL's largest viewport read. False when the context cannot be made current.
  bool MakeCurrent(LGLContext &context, bool doubleBuffered);

  // The front texture; 0 for a window context and for a size GL refused.
  uint32_t GetTexture() const { return mFront; }
  uint32_t GetBackTexture() const { return mBack; }
  // Drawing goes to the back texture until SwapTextures (the context bound).
  void AttachBackTexture();
  // The back texture becomes the front one and takes the drawing.
  void SwapTextures();
  SizeT<int32_t> GetTextureSize() const { return mTextureSize; }
  const GLWindowTarget &GetTarget() const { return mTarget; }

  // The front texture's pixels as straight 0xAARRGGBB, rows top-down, with the context current;
  // empty for a window context or without textures.
  std::vector<uint32_t> ReadPixels();

 private:
  void ApplyDrawingState();
  void MakeTextures(int32_t width, int32_t height);
  void DeleteTextures();

  GLWindowTarget mTarget;
  int32_t mMaxViewportWidth = 0;
  int32_t mMaxViewportHeight = 0;
  bool mStateApplied = false;
  uint32_t mFramebuffer = 0;
  uint32_t mFront = 0;
  uint32_t mBack = 0;
  SizeT<int32_t> mTextureSize{0, 0};
  bool mTexturesTried = false;  // made, or refused, for mRequestedSize
  SizeT<int32_t> mRequestedSize{0, 0};
  std::shared_ptr<CGLObjectOwner> mOwner;
};

}  // namespace ZR
