# zr_glcontext: GL rendering contexts for the OpenGL renderer: GLX on an X window, EGL
# (surfaceless) for windowless drawing, and the deferred deletion of GL objects. libGL and libEGL
# stay out of the platform library below.

set(ZR_LIB_SOURCES
  # ZRFramework/Platform: the context interface and the deferred deletion
  ZRFramework/Platform/GLContext.cpp
  # ZRFramework/Platform/Egl: the surfaceless EGL context
  ZRFramework/Platform/Egl/EglContext.cpp
  # ZRFramework/Platform/Glx: the GLX context on an X window
  ZRFramework/Platform/Glx/GlxContext.cpp
)
set(ZR_LIB_DEPS zr_platform zr_core PkgConfig::GL PkgConfig::EGL PkgConfig::X11)
