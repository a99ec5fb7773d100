# zr_glcontext: GL rendering contexts for the OpenGL renderer: GLX on an X window, EGL
# (surfaceless) for windowless drawing, and the deferred deletion of GL objects; and the entry
# points of libGL, libEGL and libGLU, which load those libraries at the renderer's first call
# (GLLibraries.cpp): nothing links them, so a start without the OpenGL renderer maps none of
# them. Their headers are still required.

set(ZR_LIB_SOURCES
  # ZRFramework/Platform: the context interface and the deferred deletion
  ZRFramework/Platform/GLContext.cpp
  # ZRFramework/Platform: the GL libraries' entry points, loaded at the first call
  ZRFramework/Platform/GLLibraries.cpp
  # ZRFramework/Platform/Egl: the surfaceless EGL context
  ZRFramework/Platform/Egl/EglContext.cpp
  # ZRFramework/Platform/Glx: the GLX context on an X window
  ZRFramework/Platform/Glx/GlxContext.cpp
)
set(ZR_LIB_DEPS zr_platform zr_core PkgConfig::X11 ${CMAKE_DL_LIBS})
# Compiled on its own: it defines the libraries' functions under the names their headers declare.
set(ZR_LIB_SOURCES_APART
  ZRFramework/Platform/GLLibraries.cpp
)
