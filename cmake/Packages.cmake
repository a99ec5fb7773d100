# The system libraries the program's libraries link, found once for all of them (scripts/setup
# installs their Debian packages). The targets are global: tests and benchmarks link some of them
# too.
include_guard(GLOBAL)
find_package(Threads REQUIRED)
find_package(PkgConfig REQUIRED)
find_package(nlohmann_json REQUIRED)
foreach(_zr_module IN ITEMS
    gtk+-3.0:GTK3 x11:X11 fontconfig:FONTCONFIG expat:EXPAT   # zr_platform
    alsa:ALSA jack:JACK                                        # zr_midi
    gl:GL egl:EGL glu:GLU     # zr_glcontext's headers (it loads the libraries when asked for)
    cairo:CAIRO pangocairo:PANGOCAIRO freetype2:FREETYPE2 libpng:LIBPNG zlib:ZLIB)  # zr_render
  string(REPLACE ":" ";" _zr_module ${_zr_module})
  list(GET _zr_module 0 _zr_package)
  list(GET _zr_module 1 _zr_prefix)
  pkg_check_modules(${_zr_prefix} REQUIRED IMPORTED_TARGET GLOBAL ${_zr_package})
endforeach()
