# GL rendering contexts for the OpenGL renderer: GLX on an X window, EGL (surfaceless) for
# windowless drawing, and the deferred deletion of GL objects. libGL and libEGL stay out of the
# platform library below.
find_package(PkgConfig REQUIRED)
foreach(_zr_gl_module IN ITEMS gl egl x11)
  string(TOUPPER ${_zr_gl_module} _zr_gl_name)
  if(NOT TARGET PkgConfig::${_zr_gl_name})
    pkg_check_modules(${_zr_gl_name} REQUIRED IMPORTED_TARGET GLOBAL ${_zr_gl_module})
  endif()
endforeach()
list(APPEND ZR_LIB_SOURCES
  ZRFramework/Platform/GLContext.cpp
  ZRFramework/Platform/Egl/EglContext.cpp
  ZRFramework/Platform/Glx/GlxContext.cpp
)
list(APPEND ZR_LIB_DEPS zr_platform zr_core PkgConfig::GL PkgConfig::EGL PkgConfig::X11)
