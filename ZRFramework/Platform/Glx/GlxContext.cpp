/*
 * Draws with OpenGL into an X window that belongs to other code. The constructor resolves the
 * handle to a display and window, ChoosePixelFormat finds a framebuffer configuration with that
 * window's visual, and CreateContext builds the context from it. DoMakeCurrent then binds the
 * context to that window or to another one on the same display, which SetPixelFormat can check for
 * the same visual beforehand. Each step relies on members the earlier one filled and fails while
 * they are still null. Requests that may hit a dead or unsuitable window run inside an error trap,
 * so that they end in a failed call and not in the end of the program.
 */
#include "ZRFramework/Platform/Glx/GlxContext.h"

#include <GL/glx.h>
#include <GL/glxext.h>
#include <X11/Xlib.h>

#include <string>

namespace ZR {

namespace {

// X reports errors asynchronously through a process-wide handler, which by default ends the
// program. Around each request that may fail on a window we do not own (it may be gone, or of
// another visual) a trap catches them instead: the requests are flushed, then the handler is
// swapped for one that records the first error, and put back afterwards.
class CXErrorTrap {
 public:
  explicit CXErrorTrap(Display *display) : mDisplay(display) {
    // Errors of requests sent earlier must reach the old handler first, or they would be blamed on
    // the trapped calls.
    XSync(mDisplay, False);
    sErrorCode = 0;
    mPrevious = XSetErrorHandler(&CXErrorTrap::Record);
  }
  ~CXErrorTrap() { End(); }
  CXErrorTrap(const CXErrorTrap &) = delete;
  CXErrorTrap &operator=(const CXErrorTrap &) = delete;

  // The first X error since the trap was set (0: none); the handler is put back.
  int End() {
    // End may run twice, once by hand and once from the destructor. The flag keeps the second run
    // from installing mPrevious again, which could displace a handler set in between.
    if (!mEnded) {
      // The server's errors for the trapped requests may still be on their way; this waits for
      // them while Record is still installed.
      XSync(mDisplay, False);
      XSetErrorHandler(mPrevious);
      mEnded = true;
      // Copied out of the shared static, which the next trap resets to 0.
      mErrorCode = sErrorCode;
    }
    return mErrorCode;
  }

  // Describes mErrorCode, which stays 0 until End has run, so call End first.
  std::string GetErrorText() const {
    char text[256] = {};
    XGetErrorText(mDisplay, mErrorCode, text, sizeof text);
    return text;
  }

 private:
  static int Record(Display *, XErrorEvent *event) {
    // Later errors are often consequences of the first, so they do not overwrite it. Returning
    // normally lets the program go on.
    if (sErrorCode == 0) sErrorCode = event->error_code;
    return 0;
  }

  // Only the user-interface thread traps, one trap at a time.
  static inline int sErrorCode = 0;
  Display *mDisplay;
  XErrorHandler mPrevious = nullptr;
  bool mEnded = false;
  int mErrorCode = 0;
};

struct WindowVisual {
  VisualID visual = 0;
  int screen = 0;
};

// Fills out only on success; a window that is gone gives false.
bool GetWindowVisual(const GLWindowTarget &target, WindowVisual &out) {
  Display *display = static_cast<Display *>(target.display);
  XWindowAttributes attributes{};
  CXErrorTrap trap(display);
  const Status status = XGetWindowAttributes(display, target.window, &attributes);
  // End stands first in the condition so that the sync and the handler's return happen whatever
  // status says.
  if (trap.End() != 0 || status == 0 || attributes.visual == nullptr) return false;
  out.visual = XVisualIDFromVisual(attributes.visual);
  out.screen = XScreenNumberOfScreen(attributes.screen);
  return true;
}

class CGlxContext final : public LGLContext {
 public:
  // A handle without a window is not reported here; mWindow stays invalid and ChoosePixelFormat
  // then fails.
  explicit CGlxContext(void *windowHandle) { ResolveGLWindow(windowHandle, mWindow); }

  ~CGlxContext() override {
    DetachObjectOwner();
    if (mContext != nullptr) {
      Display *display = GetDisplay();
      CXErrorTrap trap(display);
      // GLX puts off destroying a context that is still current, so it is released first. The trap
      // covers both calls, since the window may already be gone.
      if (glXGetCurrentContext() == mContext) glXMakeCurrent(display, None, nullptr);
      glXDestroyContext(display, mContext);
    }
  }

  bool ChoosePixelFormat(bool doubleBuffered) override {
    WindowVisual visual;
    if (!mWindow.IsValid() || !GetWindowVisual(mWindow, visual)) {
      SetLastError(0, "no X window");
      return false;
    }
    // HasExtension asks about mScreen, so this must be set before the swap method query below.
    mScreen = visual.screen;
    Display *display = GetDisplay();
    // The colour sizes are minimums, while GLX_DOUBLEBUFFER must match exactly.
    const int attributes[] = {GLX_DRAWABLE_TYPE,
                              GLX_WINDOW_BIT,
                              GLX_RENDER_TYPE,
                              GLX_RGBA_BIT,
                              GLX_RED_SIZE,
                              8,
                              GLX_GREEN_SIZE,
                              8,
                              GLX_BLUE_SIZE,
                              8,
                              GLX_DOUBLEBUFFER,
                              doubleBuffered ? True : False,
                              None};
    int count = 0;
    // The array comes sorted with the best match first, or is null when nothing fits.
    GLXFBConfig *configs = glXChooseFBConfig(display, mScreen, attributes, &count);
    // Only a configuration of the window's own visual can draw into it. Among those, one that
    // presents by copying keeps the back buffer, so that a partial repaint needs no full redraw.
    const bool knowsSwapMethod = HasExtension("GLX_OML_swap_method");
    GLXFBConfig chosen = nullptr;
    for (int index = 0; configs != nullptr && index < count; ++index) {
      int visualID = 0;
      glXGetFBConfigAttrib(display, configs[index], GLX_VISUAL_ID, &visualID);
      // A configuration without a visual reports 0 and drops out here too.
      if (static_cast<VisualID>(visualID) != visual.visual) continue;
      // The first match is the fallback; the search goes on in case a later one presents by
      // copying.
      if (chosen == nullptr) chosen = configs[index];
      int swapMethod = 0;
      if (knowsSwapMethod &&
          glXGetFBConfigAttrib(display, configs[index], GLX_SWAP_METHOD_OML, &swapMethod) ==
              Success &&
          swapMethod == GLX_SWAP_COPY_OML) {
        chosen = configs[index];
        break;
      }
    }
    // This frees the array alone. The configuration handles in it belong to the display and stay
    // usable, so chosen can be kept.
    if (configs != nullptr) XFree(configs);
    if (chosen == nullptr) {
      SetLastError(0, "no GLX configuration for the window's visual");
      return false;
    }
    mConfig = chosen;
    // Kept so that SetPixelFormat can compare other windows with it.
    mVisual = visual.visual;
    return true;
  }

  bool CreateContext() override {
    if (mConfig == nullptr) return false;
    Display *display = GetDisplay();
    CXErrorTrap trap(display);
    // The classic creation call gives the compatibility profile, which fixed-function drawing
    // needs.
    mContext = glXCreateNewContext(display, mConfig, GLX_RGBA_TYPE, nullptr, True);
    const int error = trap.End();
    if (error != 0 || mContext == nullptr) {
      SetLastError(error, error != 0 ? trap.GetErrorText() : "no GLX context");
      // GLX can hand back a context although the server reported an error for it. It is destroyed
      // and nulled so that neither DoMakeCurrent nor the destructor uses it.
      if (mContext != nullptr) glXDestroyContext(display, mContext);
      mContext = nullptr;
      return false;
    }
    return true;
  }

  PixelFormat DescribePixelFormat() const override {
    PixelFormat format;
    if (mConfig == nullptr) return format;
    Display *display = GetDisplay();
    int value = 0;
    if (glXGetFBConfigAttrib(display, mConfig, GLX_DOUBLEBUFFER, &value) == Success) {
      format.doubleBuffered = value != 0;
    }
    // The previous query wrote to value, so it is cleared before being used again.
    value = 0;
    if (HasExtension("GLX_OML_swap_method") &&
        glXGetFBConfigAttrib(display, mConfig, GLX_SWAP_METHOD_OML, &value) == Success) {
      format.swapCopy = value == GLX_SWAP_COPY_OML;
    }
    return format;
  }

  bool IsWindowless() const override { return false; }

  // Nothing is set on the window, because X fixes a window's visual when it is created. This
  // checks that the context can draw there, and clears target on failure so that no half-filled
  // one is left.
  bool SetPixelFormat(void *windowHandle, GLWindowTarget &target) override {
    WindowVisual visual;
    if (mConfig == nullptr || !ResolveGLWindow(windowHandle, target) ||
        target.display != mWindow.display || !GetWindowVisual(target, visual) ||
        visual.visual != mVisual) {
      target = GLWindowTarget();
      return false;
    }
    return true;
  }

  void SwapBuffers(const GLWindowTarget &target) override {
    if (!target.IsValid()) return;
    glXSwapBuffers(static_cast<Display *>(target.display), target.window);
  }

  bool IsCurrent() const override {
    return mContext != nullptr && glXGetCurrentContext() == mContext;
  }

  bool HasExtension(const char *name) const override {
    if (!mWindow.IsValid()) return false;
    return HasExtensionWord(glXQueryExtensionsString(GetDisplay(), mScreen), name);
  }

 protected:
  bool DoMakeCurrent(const GLWindowTarget *target) override {
    if (mContext == nullptr) {
      SetLastError(0, "no GLX context");
      return false;
    }
    // A null target stands for the renderer's own window.
    const GLWindowTarget &drawable = target != nullptr ? *target : mWindow;
    Display *display = GetDisplay();
    // The context lives on one display connection, so a window reached through another cannot be
    // bound to it.
    if (!drawable.IsValid() || drawable.display != mWindow.display) {
      SetLastError(0, "no X window");
      return false;
    }
    CXErrorTrap trap(display);
    const Bool made = glXMakeCurrent(display, drawable.window, mContext);
    const int error = trap.End();
    if (error != 0 || !made) {
      SetLastError(error, error != 0 ? trap.GetErrorText() : "glXMakeCurrent failed");
      // The error can arrive after the client side has already made the context current; releasing
      // it keeps IsCurrent in step with the reported failure.
      if (glXGetCurrentContext() == mContext) glXMakeCurrent(display, None, nullptr);
      return false;
    }
    return true;
  }

  void DoReleaseCurrent() override { glXMakeCurrent(GetDisplay(), None, nullptr); }

 private:
  Display *GetDisplay() const { return static_cast<Display *>(mWindow.display); }

  GLWindowTarget mWindow;  // the renderer's window; invalid when the handle had none
  int mScreen = 0;
  GLXFBConfig mConfig = nullptr;
  VisualID mVisual = 0;
  GLXContext mContext = nullptr;
};

}  // namespace

std::unique_ptr<LGLContext> CreateGlxContext(void *windowHandle) {
  return std::make_unique<CGlxContext>(windowHandle);
}

}  // namespace ZR
