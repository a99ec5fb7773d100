// Holds the surface one context draws into: a window target, or offscreen a framebuffer object
// with two textures of equal size. MakeCurrent is the way in. It makes GL current, binds the
// surface, creates the framebuffer on first use, has the textures remade when the viewport's size
// changed, and applies the fixed drawing state once. Later calls such as AttachBackTexture and
// SwapTextures rely on that binding. Texture and framebuffer names go back through the object
// owner taken when they were made. The macro here must precede the GL headers, or glext.h declares
// no framebuffer functions.
#define GL_GLEXT_PROTOTYPES 1
#include "ZRFramework/Renderer/OpenGL/GLRenderContextInfo.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include "ZRFramework/Renderer/OpenGL/GLErrors.h"

namespace ZR {

LGLRenderContextInfo::LGLRenderContextInfo(const RectT<int32_t> &viewport,
                                           RenderWindowHandle window, bool offscreen,
                                           const GLWindowTarget &target)
    : LRenderContextInfo(viewport, window, offscreen),
      mTarget(offscreen ? GLWindowTarget() : target) {}

LGLRenderContextInfo::~LGLRenderContextInfo() {
  DeleteTextures();
  // The owner is taken on the first offscreen MakeCurrent, so a window context, or an offscreen
  // one that was never drawn, has nothing to give back.
  if (mFramebuffer != 0 && mOwner != nullptr) mOwner->DeleteFramebuffer(mFramebuffer);
}

// The names are zeroed even without an owner, so a second call does nothing. The requested size is
// kept, which lets MakeCurrent remember a size that was refused.
void LGLRenderContextInfo::DeleteTextures() {
  if (mOwner != nullptr) {
    if (mFront != 0) mOwner->DeleteTexture(mFront);
    if (mBack != 0) mOwner->DeleteTexture(mBack);
  }
  mFront = 0;
  mBack = 0;
  mTextureSize = {0, 0};
}

void LGLRenderContextInfo::ApplyDrawingState() {
  glClearColor(0, 0, 0, 0);
  glColor4f(1, 1, 1, 1);
  glDisable(GL_LIGHTING);
  glDisable(GL_DITHER);
  glDisable(GL_DEPTH_TEST);
  glShadeModel(GL_SMOOTH);
  glDisable(GL_CULL_FACE);
  // Texturing is on, but with no texture bound until a drawing operation binds one.
  glBindTexture(GL_TEXTURE_2D, 0);
  glEnable(GL_TEXTURE_2D);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glHint(GL_LINE_SMOOTH_HINT, GL_NICEST);
  glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
  glHint(GL_POLYGON_SMOOTH_HINT, GL_NICEST);
  // Rows of uploaded pixels follow each other without padding. With GL's default of 4, a row of
  // five one-byte pixels would be read as eight bytes.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glEnable(GL_ALPHA_TEST);
  // The limit is about 1/255: a fragment of alpha 0 is dropped before blending, one of 2/255
  // passes.
  glAlphaFunc(GL_GREATER, 0.003921569f);
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
  glEnable(GL_POINT_SMOOTH);
  glEnable(GL_LINE_SMOOTH);
  glDisable(GL_POLYGON_SMOOTH);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glEnable(GL_SCISSOR_TEST);
}

bool LGLRenderContextInfo::MakeCurrent(LGLContext &context, bool doubleBuffered) {
  if (!IsOffscreen()) {
    if (!context.MakeCurrent(&mTarget)) return false;
    // An offscreen context may have left its own framebuffer bound, and the window's buffers can
    // be selected only with framebuffer 0 bound.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDrawBuffer(doubleBuffered ? GL_BACK : GL_FRONT);
    glReadBuffer(doubleBuffered ? GL_BACK : GL_FRONT);
  } else {
    if (!context.MakeCurrent(nullptr)) return false;
    if (mFramebuffer == 0) {
      mOwner = CGLObjectOwner::GetCurrent();
      GLuint framebuffer = 0;
      glGenFramebuffers(1, &framebuffer);
      mFramebuffer = framebuffer;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, mFramebuffer);
    const RectT<int32_t> &viewport = GetViewport();
    const SizeT<int32_t> wanted{viewport.width, viewport.height};
    // The flag matters for a first viewport of 0 x 0, which equals the initial requested size. A
    // refused size is not tried again in each frame, only after the viewport's size changes.
    if (!mTexturesTried || !(mRequestedSize == wanted)) {
      MakeTextures(wanted.width, wanted.height);
    }
  }
  if (!mStateApplied) {
    ApplyDrawingState();
    GLint dimensions[2] = {0, 0};
    glGetIntegerv(GL_MAX_VIEWPORT_DIMS, dimensions);
    mMaxViewportWidth = dimensions[0];
    mMaxViewportHeight = dimensions[1];
    mStateApplied = true;
  }
  return true;
}

void LGLRenderContextInfo::MakeTextures(int32_t width, int32_t height) {
  DeleteTextures();
  mTexturesTried = true;
  mRequestedSize = {width, height};
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, 0, 0);
  // Old errors are cleared first, so that the glGetError checks below speak only of the calls made
  // here.
  DrainGLErrors();
  if (width <= 0 || height <= 0) return;
  // GL answers a size it cannot hold with a proxy of size 0.
  glTexImage2D(GL_PROXY_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_BGRA, GL_UNSIGNED_BYTE,
               nullptr);
  GLint provedWidth = 0;
  glGetTexLevelParameteriv(GL_PROXY_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &provedWidth);
  if (glGetError() != GL_NO_ERROR || provedWidth != width) {
    DrainGLErrors();
    return;
  }

  GLint previous = 0;
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &previous);
  GLuint names[2] = {0, 0};
  glGenTextures(2, names);
  mOwner = mOwner != nullptr ? mOwner : CGLObjectOwner::GetCurrent();
  bool made = true;
  for (const GLuint name : names) {
    glBindTexture(GL_TEXTURE_2D, name);
    // Copies between contexts land on whole pixels: no filtering, nothing from past the edge.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
    // Once one texture fails, the result stays false, yet the loop goes on so that both names are
    // set up and can be deleted together.
    made = made && glGetError() == GL_NO_ERROR;
  }
  glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previous));
  mFront = names[0];
  mBack = names[1];
  mTextureSize = {width, height};

  // Both start transparent black, like a fresh surface.
  GLboolean scissor = glIsEnabled(GL_SCISSOR_TEST);
  // glClear obeys the scissor box, so a box left from earlier drawing would leave part of the new
  // textures uncleared.
  glDisable(GL_SCISSOR_TEST);
  GLfloat clearColor[4] = {0, 0, 0, 0};
  glGetFloatv(GL_COLOR_CLEAR_VALUE, clearColor);
  glClearColor(0, 0, 0, 0);
  // The front texture comes last, so it is the one still attached when the loop ends and takes the
  // drawing.
  for (const GLuint name : {mBack, mFront}) {
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, name, 0);
    made = made && glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (made) glClear(GL_COLOR_BUFFER_BIT);
  }
  glClearColor(clearColor[0], clearColor[1], clearColor[2], clearColor[3]);
  if (scissor) glEnable(GL_SCISSOR_TEST);
  DrainGLErrors();
  // A half-made pair is never kept: both names go, and GetTexture then returns 0.
  if (!made) {
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, 0, 0);
    DeleteTextures();
  }
}

void LGLRenderContextInfo::AttachBackTexture() {
  if (mBack == 0) return;
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, mBack, 0);
}

void LGLRenderContextInfo::SwapTextures() {
  if (mFront == 0) return;
  std::swap(mFront, mBack);
  // The new front is attached here whether or not AttachBackTexture was called before, so drawing
  // and GetTexture agree again.
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, mFront, 0);
}

std::vector<uint32_t> LGLRenderContextInfo::ReadPixels() {
  if (!IsOffscreen() || mFront == 0 || mFramebuffer == 0) return {};
  const int32_t width = mTextureSize.width;
  const int32_t height = mTextureSize.height;
  std::vector<uint32_t> bottomUp(static_cast<size_t>(width) * static_cast<size_t>(height));
  GLint previous = 0;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
  glBindFramebuffer(GL_FRAMEBUFFER, mFramebuffer);
  // The read buffer belongs to the bound framebuffer object, so this leaves a window's read buffer
  // alone.
  glReadBuffer(GL_COLOR_ATTACHMENT0);
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  glPixelStorei(GL_PACK_ROW_LENGTH, 0);
  glReadPixels(0, 0, width, height, GL_BGRA, GL_UNSIGNED_BYTE, bottomUp.data());
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
  DrainGLErrors();
  std::vector<uint32_t> pixels(bottomUp.size());
  // Rows are copied in reverse order: with a height of 3, row 0 of the result comes from row 2 of
  // what GL returned, and row 2 from row 0.
  for (int32_t y = 0; y < height; ++y) {
    std::copy(bottomUp.begin() + static_cast<ptrdiff_t>(height - 1 - y) * width,
              bottomUp.begin() + static_cast<ptrdiff_t>(height - y) * width,
              pixels.begin() + static_cast<ptrdiff_t>(y) * width);
  }
  return pixels;
}

}  // namespace ZR
