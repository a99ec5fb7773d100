# The sample's main window on a real X server (Xvfb), GTK in a child process, driven by xdotool.
zr_add_test_area(zr_controlbase_gui_tests LABELS zr_controlbase
  SOURCES SampleGuiTest.cpp
    ${CMAKE_SOURCE_DIR}/tests/zr_window/WindowGuiSupport.cpp
    ${CMAKE_SOURCE_DIR}/tests/support/GuiChild.cpp
    ${CMAKE_SOURCE_DIR}/tests/support/WindowReadback.cpp
  LIBS zr_sample_descriptor zr_controlbase PkgConfig::GTK3 PkgConfig::X11
  GUI)
