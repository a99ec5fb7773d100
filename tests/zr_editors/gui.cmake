# The control editor over real windows on an X server (Xvfb): GTK in a child process, the sample
# descriptor's window and the editor of its button driven by xdotool, pixels read back.
find_package(PkgConfig REQUIRED)
if(NOT TARGET PkgConfig::XDAMAGE)
  pkg_check_modules(XDAMAGE REQUIRED IMPORTED_TARGET GLOBAL xdamage)
endif()
zr_add_test_area(zr_editors_gui_tests LABELS zr_editors
  SOURCES ControlEditorGuiTest.cpp
    ${CMAKE_SOURCE_DIR}/tests/zr_window/WindowGuiSupport.cpp
    ${CMAKE_SOURCE_DIR}/tests/support/GuiChild.cpp
    ${CMAKE_SOURCE_DIR}/tests/support/WindowPixelWait.cpp
    ${CMAKE_SOURCE_DIR}/tests/support/WindowReadback.cpp
    ${CMAKE_SOURCE_DIR}/tests/support/X11TopLevel.cpp
  LIBS zr_editors zr_app PkgConfig::GTK3 PkgConfig::X11 PkgConfig::XDAMAGE
  GUI)
if(TARGET zr_editors_gui_tests)
  add_dependencies(zr_editors_gui_tests trx88_editor_artwork)
endif()
