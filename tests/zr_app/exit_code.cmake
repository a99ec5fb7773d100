# The program's exit code after a start that failed (a broken skin tree, no display), on an X
# server (Xvfb).
zr_add_test_area(zr_app_exit_code_gui_tests LABELS zr_app
  SOURCES EditorExitCodeGuiTest.cpp
    ${CMAKE_SOURCE_DIR}/tests/support/EditorProcess.cpp
    ${CMAKE_SOURCE_DIR}/tests/support/GuiChild.cpp
    ${CMAKE_SOURCE_DIR}/tests/support/KeepDisplayOpen.cpp
    ${CMAKE_SOURCE_DIR}/tests/support/X11TopLevel.cpp
  LIBS zr_app PkgConfig::X11
  GUI)
if(TARGET zr_app_exit_code_gui_tests)
  target_compile_definitions(zr_app_exit_code_gui_tests PRIVATE
    ZR_TEST_EDITOR_PROGRAM="$<TARGET_FILE:trx88-editor>"
    ZR_TEST_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
    ZR_TEST_ARTWORK_DIR="${CMAKE_BINARY_DIR}/artwork")
  add_dependencies(zr_app_exit_code_gui_tests trx88-editor trx88_editor_artwork)
endif()
