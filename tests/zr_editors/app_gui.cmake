# The application descriptor editor on an X server (Xvfb): a test-only program whose application
# asks for the editor as its main loop starts, and the program itself, each over a fresh skin
# tree named by ZR_SKIN_ROOT; the main window's pixels are read back from the display.
if(NOT ZR_SANITIZER STREQUAL "thread" AND NOT ZR_SANITIZER STREQUAL "fuzzer")
  add_executable(zr_editors_app_request_program AppEditorRequestProgram.cpp)
  target_link_libraries(zr_editors_app_request_program PRIVATE zr_options trx88_editor
    trx88_editor_resources trx88_editor_artwork zr_fatal_signal_stack)
  find_package(PkgConfig REQUIRED)
  if(NOT TARGET PkgConfig::X11)
    pkg_check_modules(X11 REQUIRED IMPORTED_TARGET GLOBAL x11)
  endif()
  if(NOT TARGET PkgConfig::XDAMAGE)
    pkg_check_modules(XDAMAGE REQUIRED IMPORTED_TARGET GLOBAL xdamage)
  endif()
  zr_add_test_area(zr_editors_app_gui_tests LABELS zr_editors
    SOURCES AppEditorGuiTest.cpp
      ${CMAKE_SOURCE_DIR}/tests/support/EditorProcess.cpp
      ${CMAKE_SOURCE_DIR}/tests/support/GuiChild.cpp
      ${CMAKE_SOURCE_DIR}/tests/support/KeepDisplayOpen.cpp
      ${CMAKE_SOURCE_DIR}/tests/support/WindowPixelWait.cpp
      ${CMAKE_SOURCE_DIR}/tests/support/WindowReadback.cpp
      ${CMAKE_SOURCE_DIR}/tests/support/X11TopLevel.cpp
    LIBS PkgConfig::X11 PkgConfig::XDAMAGE nlohmann_json::nlohmann_json
    GUI)
  add_dependencies(zr_editors_app_gui_tests zr_editors_app_request_program trx88-editor
    trx88_editor_artwork)
  target_compile_definitions(zr_editors_app_gui_tests PRIVATE
    ZR_TEST_EDITOR_PROGRAM="$<TARGET_FILE:trx88-editor>"
    ZR_TEST_REQUEST_PROGRAM="$<TARGET_FILE:zr_editors_app_request_program>")
endif()
