#pragma once
// The GL rendering context of one OpenGL renderer, over GLX (a context that draws into an X
// window) or EGL (a windowless context that draws only into framebuffer objects). The renderer
// takes the steps in this order: choose a pixel format, create the context, check each window
// it is to draw into against the format, make the context current for a frame, present,
// release.
//
// The renderer names its window by the opaque handle the native window hands it. Which X window
// that is, only the native window knows: it installs a resolver (SetGLWindowResolver) that turns
// the handle into the X display and window of its drawing area. A null handle asks for a
// windowless context.
//
// GL objects (textures, display lists, framebuffers) belong to the context that was current when
// they were made. Their owners may let go of them at any time, also while another renderer's
// context is current, so deletions go through the context's CGLObjectOwner: at once when its
// context is current, else at the next time it is made current; a destroyed context took its
// objects with it.
//
// All of it belongs to the user-interface thread.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace ZR {

// An X window as the GL layer sees it: the Display * and the Window of Xlib, kept as plain values
// so that users of this header need no Xlib header.
struct GLWindowTarget {
  void *display = nullptr;
  unsigned long window = 0;

  bool IsValid() const { return display != nullptr && window != 0; }
  bool operator==(const GLWindowTarget &) const = default;
};

// Turns a renderer's window handle into the X window of its drawing area; false when the handle
// has none (off X11, or a window that is not native).
using GLWindowResolver = bool (*)(void *windowHandle, GLWindowTarget &target);
// Installs the resolver (null: none) and returns the previous one.
GLWindowResolver SetGLWindowResolver(GLWindowResolver resolver);
// The installed resolver's answer; false without a resolver or for a null handle.
bool ResolveGLWindow(void *windowHandle, GLWindowTarget &target);

// Whether a space-separated extension list names the extension as a whole word: a match counts
// when it starts the list or follows a space and is followed by a space or the end; a name that
// merely begins a longer one ("GLX_OML_swap_method_x") does not count. An empty name, or one
// with a space, is never listed.
bool HasExtensionWord(const char *list, const char *name);

class LGLContext;

class CGLObjectOwner {
 public:
  explicit CGLObjectOwner(LGLContext *context) : mContext(context) {}
  CGLObjectOwner(const CGLObjectOwner &) = delete;
  CGLObjectOwner &operator=(const CGLObjectOwner &) = delete;

  // The owner of the context made current last through this layer, when it is still current;
  // null otherwise. GL objects made now belong to it.
  static std::shared_ptr<CGLObjectOwner> GetCurrent();

  // Deletes the objects when GL still knows their names; queued while the context is not
  // current, dropped when it is gone.
  void DeleteTexture(uint32_t name);
  void DeleteLists(uint32_t first, int32_t count);
  void DeleteFramebuffer(uint32_t name);

  // Whether the owning context exists and is current.
  bool IsContextCurrent() const;
  size_t GetPendingCount() const { return mPending.size(); }

 private:
  friend class LGLContext;

  enum class Kind { kTexture, kLists, kFramebuffer };
  struct Pending {
    Kind kind;
    uint32_t name;
    int32_t count;
  };

  void Delete(const Pending &object);
  // With the context current: the queued deletions.
  void DeletePending();
  // The context is going: nothing can be deleted any more.
  void Detach();

  LGLContext *mContext;  // null once the context is gone
  std::vector<Pending> mPending;
};

class LGLContext {
 public:
  // What the chosen format does: a back buffer, and whether presenting copies it to the front
  // (so that it keeps its content).
  struct PixelFormat {
    bool doubleBuffered = false;
    bool swapCopy = false;
  };
  using Factory = std::unique_ptr<LGLContext> (*)(void *windowHandle);

  // The context for a renderer of that window (GLX) or of none (EGL), made by the installed
  // factory when there is one (tests install doubles), else by CreatePlatformContext. Nothing is
  // chosen or created yet.
  static std::unique_ptr<LGLContext> Create(void *windowHandle);
  static std::unique_ptr<LGLContext> CreatePlatformContext(void *windowHandle);
  // Installs a factory (null: the platform's) and returns the previous one.
  static Factory SetFactory(Factory factory);

  LGLContext();
  virtual ~LGLContext();
  LGLContext(const LGLContext &) = delete;
  LGLContext &operator=(const LGLContext &) = delete;

  // Chooses an RGBA format of 8 bits a colour, double-buffered as asked, preferring one that
  // presents by copying. False when there is no X window for the handle, no EGL display or no
  // matching configuration.
  virtual bool ChoosePixelFormat(bool doubleBuffered) = 0;
  // Creates the compatibility-profile context for the chosen format; false when there is none.
  virtual bool CreateContext() = 0;
  virtual PixelFormat DescribePixelFormat() const = 0;
  // A windowless context draws into framebuffer objects only.
  virtual bool IsWindowless() const = 0;
  // The X window of a window render context, checked against the chosen format; false for a
  // windowless context, a handle without X window, or a window of another visual or display.
  virtual bool SetPixelFormat(void *windowHandle, GLWindowTarget &target) = 0;
  // Makes the context current: on the window of a window render context, or, for offscreen
  // drawing (null), without a window of its own (EGL) or on the renderer's window (GLX). On
  // failure the error code and text say why.
  bool MakeCurrent(const GLWindowTarget *target);
  // Leaves no context current (when this one is).
  void ReleaseCurrent();
  virtual void SwapBuffers(const GLWindowTarget &target) = 0;
  virtual bool IsCurrent() const = 0;
  // Whether the context layer's extension string names the extension (whole words).
  virtual bool HasExtension(const char *name) const = 0;

  // Of the last failed step: the platform's error number and its name or text.
  int32_t GetLastErrorCode() const { return mLastErrorCode; }
  const std::string &GetLastErrorText() const { return mLastErrorText; }
  const std::shared_ptr<CGLObjectOwner> &GetObjectOwner() const { return mOwner; }

 protected:
  virtual bool DoMakeCurrent(const GLWindowTarget *target) = 0;
  virtual void DoReleaseCurrent() = 0;
  void SetLastError(int32_t code, std::string text);
  // Called first by each implementation's destructor, before its context goes: the objects that
  // still wait for deletion go with it.
  void DetachObjectOwner();

 private:
  std::shared_ptr<CGLObjectOwner> mOwner;
  int32_t mLastErrorCode = 0;
  std::string mLastErrorText;
};

}  // namespace ZR
