# The program on an X server (Xvfb), bare or with a window manager: the keyboard focus after a
# start and among its dialogs, message boxes and file choosers, and the dialogs' windows.
find_package(PkgConfig REQUIRED)
if(NOT TARGET PkgConfig::XDAMAGE)
  pkg_check_modules(XDAMAGE REQUIRED IMPORTED_TARGET GLOBAL xdamage)
endif()
zr_add_test_area(zr_app_focus_gui_tests LABELS zr_app
  SOURCES EditorFocusGuiTest.cpp
    ${CMAKE_SOURCE_DIR}/tests/support/EditorProcess.cpp
    ${CMAKE_SOURCE_DIR}/tests/support/GuiChild.cpp
    ${CMAKE_SOURCE_DIR}/tests/support/KeepDisplayOpen.cpp
    ${CMAKE_SOURCE_DIR}/tests/support/WindowPixelWait.cpp
    ${CMAKE_SOURCE_DIR}/tests/support/X11TopLevel.cpp
    ${CMAKE_SOURCE_DIR}/tests/support/X11WindowFacts.cpp
  LIBS zr_app PkgConfig::X11 PkgConfig::XDAMAGE
  GUI)
if(TARGET zr_app_focus_gui_tests)
  target_compile_definitions(zr_app_focus_gui_tests PRIVATE
    ZR_TEST_EDITOR_PROGRAM="$<TARGET_FILE:trx88-editor>")
  add_dependencies(zr_app_focus_gui_tests trx88-editor)
endif()
