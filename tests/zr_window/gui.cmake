# Real windows, the desktop's clipboard (with xclip as the other program) and the splash screen
# on an X server (Xvfb), GTK in child processes. One connection stays open for the whole run, so
# that the server does not reset between two tests' children.
zr_add_test_area(zr_window_gui_tests LABELS zr_window
  SOURCES WindowGuiTest.cpp ClipboardGuiTest.cpp SplashGuiTest.cpp WindowGuiSupport.cpp
    ${CMAKE_SOURCE_DIR}/tests/support/GuiChild.cpp
    ${CMAKE_SOURCE_DIR}/tests/support/KeepDisplayOpen.cpp
    ${CMAKE_SOURCE_DIR}/tests/support/WindowReadback.cpp
    ${CMAKE_SOURCE_DIR}/tests/support/X11TopLevel.cpp
    ${CMAKE_SOURCE_DIR}/tests/support/X11WindowFacts.cpp
  LIBS zr_window PkgConfig::GTK3 PkgConfig::X11
  GUI)
