# The program itself on an X server (Xvfb), with the loopback MIDI backend: group presets dragged
# onto the pad grid with xdotool and the project saved with Ctrl+S, and the editor's resident
# memory over a hue drag of the colour palette and a thousand fader switches. Its own executable,
# as it needs a display; where to press and move comes from the descriptor laid out headlessly.
# Beside it, a Get from a silent controller in the global settings and get-project dialogs on
# real windows, in a child process with the emulator on a loopback backend and the manual clock:
# the cursor the display shows during each wait (XFixes) and a close request made meanwhile. It
# is compiled apart from the batch: it includes Xlib, whose macros the framework's names would
# meet.
find_package(PkgConfig REQUIRED)
if(NOT TARGET PkgConfig::XDAMAGE)
  pkg_check_modules(XDAMAGE REQUIRED IMPORTED_TARGET GLOBAL xdamage)
endif()
if(NOT TARGET PkgConfig::XFIXES)
  pkg_check_modules(XFIXES REQUIRED IMPORTED_TARGET GLOBAL xfixes)
endif()
zr_add_test_area(trx88_ui_gui_tests LABELS trx88_ui
  SOURCES EditorMemoryGuiTest.cpp
    PresetDropGuiTest.cpp
    ${CMAKE_SOURCE_DIR}/tests/support/CairoTestEnvironment.cpp
    ${CMAKE_SOURCE_DIR}/tests/support/EditorProcess.cpp
    ${CMAKE_SOURCE_DIR}/tests/support/GuiChild.cpp
    ${CMAKE_SOURCE_DIR}/tests/support/KeepDisplayOpen.cpp
    ${CMAKE_SOURCE_DIR}/tests/support/RenderContextPng.cpp
    ${CMAKE_SOURCE_DIR}/tests/support/WindowPixelWait.cpp
    ${CMAKE_SOURCE_DIR}/tests/support/X11TopLevel.cpp
    SilentGetGuiTest.cpp
  LIBS trx88_editor trx88_ui zr_render trx88_editor_resources trx88_editor_artwork trx88_emulator
    PkgConfig::GTK3 PkgConfig::X11 PkgConfig::XDAMAGE PkgConfig::XFIXES
  GUI)
if(TARGET trx88_ui_gui_tests)
  set_source_files_properties(SilentGetGuiTest.cpp PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
  add_dependencies(trx88_ui_gui_tests trx88-editor)
  target_compile_definitions(trx88_ui_gui_tests PRIVATE
    ZR_TEST_EDITOR_PROGRAM="$<TARGET_FILE:trx88-editor>")
endif()
