# The program itself on an X server (Xvfb), with the loopback MIDI backend: group presets dragged
# onto the pad grid with xdotool and the project saved with Ctrl+S. Its own executable, as it
# needs a display; where to press and move comes from the descriptor laid out headlessly.
find_package(PkgConfig REQUIRED)
if(NOT TARGET PkgConfig::XDAMAGE)
  pkg_check_modules(XDAMAGE REQUIRED IMPORTED_TARGET GLOBAL xdamage)
endif()
zr_add_test_area(trx88_ui_gui_tests LABELS trx88_ui
  SOURCES PresetDropGuiTest.cpp
    ${CMAKE_SOURCE_DIR}/tests/support/CairoTestEnvironment.cpp
    ${CMAKE_SOURCE_DIR}/tests/support/EditorProcess.cpp
    ${CMAKE_SOURCE_DIR}/tests/support/GuiChild.cpp
    ${CMAKE_SOURCE_DIR}/tests/support/KeepDisplayOpen.cpp
    ${CMAKE_SOURCE_DIR}/tests/support/RenderContextPng.cpp
    ${CMAKE_SOURCE_DIR}/tests/support/WindowPixelWait.cpp
    ${CMAKE_SOURCE_DIR}/tests/support/X11TopLevel.cpp
  LIBS trx88_editor trx88_ui zr_render trx88_editor_resources trx88_editor_artwork trx88_emulator
    PkgConfig::X11 PkgConfig::XDAMAGE
  GUI)
if(TARGET trx88_ui_gui_tests)
  add_dependencies(trx88_ui_gui_tests trx88-editor)
  target_compile_definitions(trx88_ui_gui_tests PRIVATE
    ZR_TEST_EDITOR_PROGRAM="$<TARGET_FILE:trx88-editor>")
endif()
