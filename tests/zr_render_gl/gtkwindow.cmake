# The OpenGL renderer in native GTK windows under an X server (xvfb-run), GTK in child
# processes: its own executable with the gui label, apart from the tests that make GL contexts in
# the test process itself (a child forked beside GL's threads could inherit their locks).
zr_add_test_area(zr_render_gl_window_tests LABELS zr_render_gl
                 SOURCES GtkWindowGLTest.cpp
                         ${CMAKE_SOURCE_DIR}/tests/zr_window/WindowGuiSupport.cpp
                         ${CMAKE_SOURCE_DIR}/tests/support/GuiChild.cpp
                         ${CMAKE_SOURCE_DIR}/tests/support/WindowReadback.cpp
                 LIBS zr_window PkgConfig::GTK3 PkgConfig::X11 GUI)
