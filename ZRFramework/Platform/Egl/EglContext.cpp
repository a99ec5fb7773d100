/*
 * Provides an OpenGL context without a window, which draws into framebuffer objects through EGL.
 * ChoosePixelFormat has to succeed first, since it fills in the display and configuration that
 * CreateContext needs; the finished context is then made current with no surface. The display is
 * shared by the contexts of the process, while each object owns its EGL context and destroys it.
 */
#include "ZRFramework/Platform/Egl/EglContext.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <string>

namespace ZR {

namespace {

std::string EglErrorName(EGLint error) {
  switch (error) {
    case EGL_SUCCESS:
      return "EGL_SUCCESS";
    case EGL_NOT_INITIALIZED:
      return "EGL_NOT_INITIALIZED";
    case EGL_BAD_ACCESS:
      return "EGL_BAD_ACCESS";
    case EGL_BAD_ALLOC:
      return "EGL_BAD_ALLOC";
    case EGL_BAD_ATTRIBUTE:
      return "EGL_BAD_ATTRIBUTE";
    case EGL_BAD_CONFIG:
      return "EGL_BAD_CONFIG";
    case EGL_BAD_CONTEXT:
      return "EGL_BAD_CONTEXT";
    case EGL_BAD_CURRENT_SURFACE:
      return "EGL_BAD_CURRENT_SURFACE";
    case EGL_BAD_DISPLAY:
      return "EGL_BAD_DISPLAY";
    case EGL_BAD_MATCH:
      return "EGL_BAD_MATCH";
    case EGL_BAD_NATIVE_PIXMAP:
      return "EGL_BAD_NATIVE_PIXMAP";
    case EGL_BAD_NATIVE_WINDOW:
      return "EGL_BAD_NATIVE_WINDOW";
    case EGL_BAD_PARAMETER:
      return "EGL_BAD_PARAMETER";
    case EGL_BAD_SURFACE:
      return "EGL_BAD_SURFACE";
    case EGL_CONTEXT_LOST:
      return "EGL_CONTEXT_LOST";
    default:
      return "EGL error";
  }
}

// One surfaceless display serves every windowless context of the process: EGL hands out the
// same display for the same platform, so terminating it for one context would end the others.
// It is initialised on first use and kept until the process ends (terminating it unloads the
// driver, which leaves memory of its own behind). User-interface thread only.
EGLDisplay gDisplay = EGL_NO_DISPLAY;

// The shared handle is stored only once eglInitialize has succeeded, so a stored display is an
// initialised one and a failed attempt is tried afresh by the next caller.
EGLDisplay AcquireDisplay() {
  if (gDisplay != EGL_NO_DISPLAY) return gDisplay;
  // Both the platform entry point and the surfaceless platform are client extensions.
  const char *extensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
  if (!HasExtensionWord(extensions, "EGL_EXT_platform_base") ||
      !HasExtensionWord(extensions, "EGL_MESA_platform_surfaceless")) {
    return EGL_NO_DISPLAY;
  }
  // The extension check has to come first: eglGetProcAddress may return a non-null pointer for a
  // function that the implementation does not support.
  const auto getPlatformDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(
      eglGetProcAddress("eglGetPlatformDisplayEXT"));
  if (getPlatformDisplay == nullptr) return EGL_NO_DISPLAY;
  EGLDisplay display =
      getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
  EGLint major = 0;
  EGLint minor = 0;
  if (display == EGL_NO_DISPLAY || !eglInitialize(display, &major, &minor)) {
    return EGL_NO_DISPLAY;
  }
  gDisplay = display;
  return gDisplay;
}

class CEglContext final : public LGLContext {
 public:
  CEglContext() = default;

  ~CEglContext() override {
    DetachObjectOwner();
    if (mContext != EGL_NO_CONTEXT) {
      // EGL keeps a destroyed context alive while it is current, so it is released from this
      // thread first.
      if (eglGetCurrentContext() == mContext) {
        eglMakeCurrent(mDisplay, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
      }
      eglDestroyContext(mDisplay, mContext);
    }
  }

  bool ChoosePixelFormat(bool /*doubleBuffered*/) override {
    if (mDisplay == EGL_NO_DISPLAY) mDisplay = AcquireDisplay();
    if (mDisplay == EGL_NO_DISPLAY) {
      // When an extension is missing, no EGL call need have failed and the code may be
      // EGL_SUCCESS, so the text carries the reason.
      SetLastError(eglGetError(), "no EGL display");
      return false;
    }
    if (!eglBindAPI(EGL_OPENGL_API)) {
      SetLastError(eglGetError(), "no desktop OpenGL through EGL");
      return false;
    }
    // Any surface type (0): the context draws into framebuffer objects only.
    const EGLint attributes[] = {EGL_RENDERABLE_TYPE,
                                 EGL_OPENGL_BIT,
                                 EGL_SURFACE_TYPE,
                                 0,
                                 EGL_RED_SIZE,
                                 8,
                                 EGL_GREEN_SIZE,
                                 8,
                                 EGL_BLUE_SIZE,
                                 8,
                                 EGL_NONE};
    EGLint count = 0;
    // eglChooseConfig also succeeds when nothing matches, with a count of 0, hence the second
    // test. The sizes of 8 bits are minimums.
    if (!eglChooseConfig(mDisplay, attributes, &mConfig, 1, &count) || count < 1) {
      SetLastError(eglGetError(), "no EGL configuration");
      // Back to null, so that CreateContext refuses to run after a failed choice.
      mConfig = nullptr;
      return false;
    }
    return true;
  }

  bool CreateContext() override {
    if (mConfig == nullptr) return false;
    // The bound API is state of the calling thread and starts as OpenGL ES; eglCreateContext makes
    // a context for whichever API is bound at that moment.
    eglBindAPI(EGL_OPENGL_API);
    const EGLint attributes[] = {EGL_CONTEXT_OPENGL_PROFILE_MASK,
                                 EGL_CONTEXT_OPENGL_COMPATIBILITY_PROFILE_BIT, EGL_NONE};
    mContext = eglCreateContext(mDisplay, mConfig, EGL_NO_CONTEXT, attributes);
    if (mContext == EGL_NO_CONTEXT) {
      // eglGetError resets the code when it is read, so it is read once and kept for both
      // arguments.
      const EGLint error = eglGetError();
      SetLastError(error, EglErrorName(error));
      return false;
    }
    return true;
  }

  PixelFormat DescribePixelFormat() const override { return {}; }
  bool IsWindowless() const override { return true; }

  // There is no window to attach to: the target is emptied and the call refused.
  bool SetPixelFormat(void * /*windowHandle*/, GLWindowTarget &target) override {
    target = GLWindowTarget();
    return false;
  }

  void SwapBuffers(const GLWindowTarget & /*target*/) override {}

  bool IsCurrent() const override {
    // Without the first test a context not yet created would count as current whenever the thread
    // has none, as both handles are then EGL_NO_CONTEXT.
    return mContext != EGL_NO_CONTEXT && eglGetCurrentContext() == mContext;
  }

  // Searches the extensions of the EGL display, not those of OpenGL; false until ChoosePixelFormat
  // has obtained a display.
  bool HasExtension(const char *name) const override {
    return mDisplay != EGL_NO_DISPLAY &&
           HasExtensionWord(eglQueryString(mDisplay, EGL_EXTENSIONS), name);
  }

 protected:
  bool DoMakeCurrent(const GLWindowTarget *target) override {
    // Only a null target, meaning no window, can be made current here.
    if (target != nullptr) {
      SetLastError(EGL_BAD_MATCH, EglErrorName(EGL_BAD_MATCH));
      return false;
    }
    if (mContext == EGL_NO_CONTEXT ||
        !eglMakeCurrent(mDisplay, EGL_NO_SURFACE, EGL_NO_SURFACE, mContext)) {
      // With no context eglMakeCurrent was not called, so eglGetError would not describe this
      // failure and the code is set by hand.
      const EGLint error = mContext == EGL_NO_CONTEXT ? EGL_BAD_CONTEXT : eglGetError();
      SetLastError(error, EglErrorName(error));
      return false;
    }
    return true;
  }

  void DoReleaseCurrent() override {
    eglMakeCurrent(mDisplay, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
  }

 private:
  // A copy of the shared handle, which this object must not terminate.
  EGLDisplay mDisplay = EGL_NO_DISPLAY;
  EGLConfig mConfig = nullptr;
  EGLContext mContext = EGL_NO_CONTEXT;
};

}  // namespace

std::unique_ptr<LGLContext> CreateEglContext() { return std::make_unique<CEglContext>(); }

}  // namespace ZR
