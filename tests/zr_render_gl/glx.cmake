# The OpenGL renderer on X windows through GLX, under an X server (xvfb-run): its own executable
# with the gui label.
zr_add_test_area(zr_render_gl_gui_tests LABELS zr_render_gl
                 SOURCES GlxWindowTest.cpp GLTestEnvironment.cpp
                         ${CMAKE_SOURCE_DIR}/tests/support/CairoTestEnvironment.cpp
                 LIBS zr_render PkgConfig::X11 GUI)
