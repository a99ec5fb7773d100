# GL rendering contexts for the OpenGL renderer: GLX on an X window, EGL (surfaceless) for
# windowless drawing, and the deferred deletion of GL objects; and the entry points of libGL,
# libEGL and libGLU, which load those libraries at the renderer's first call
# (ZRFramework/Platform/GLLibraries.cpp): nothing links them, so a start without the OpenGL
# renderer maps none of them. Their headers are still required.
find_package(PkgConfig REQUIRED)
foreach(_zr_gl_module IN ITEMS gl egl glu x11)
  string(TOUPPER ${_zr_gl_module} _zr_gl_name)
  if(NOT TARGET PkgConfig::${_zr_gl_name})
    pkg_check_modules(${_zr_gl_name} REQUIRED IMPORTED_TARGET GLOBAL ${_zr_gl_module})
  endif()
endforeach()
list(APPEND ZR_LIB_SOURCES
  ZRFramework/Platform/GLContext.cpp
  ZRFramework/Platform/GLLibraries.cpp
  ZRFramework/Platform/Egl/EglContext.cpp
  ZRFramework/Platform/Glx/GlxContext.cpp
)
list(APPEND ZR_LIB_DEPS zr_platform zr_core PkgConfig::X11 ${CMAKE_DL_LIBS})
# Compiled on its own: it defines the libraries' functions under the names their headers declare.
list(APPEND ZR_LIB_SOURCES_APART
  ZRFramework/Platform/GLLibraries.cpp
)
