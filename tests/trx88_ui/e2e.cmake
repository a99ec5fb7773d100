# The program itself end to end: trx88-editor and the controller emulator program on a running
# JACK server (scripts/test starts one), driven with xdotool on an X server (Xvfb). Its own
# executable, as it needs both; the clicks' places come from the descriptor laid out headlessly.
find_package(PkgConfig REQUIRED)
if(NOT TARGET PkgConfig::XDAMAGE)
  pkg_check_modules(XDAMAGE REQUIRED IMPORTED_TARGET GLOBAL xdamage)
endif()
zr_add_test_area(trx88_ui_jack_gui_tests LABELS trx88_ui midi_jack
  SOURCES EditorJackGuiTest.cpp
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
if(TARGET trx88_ui_jack_gui_tests)
  add_dependencies(trx88_ui_jack_gui_tests trx88-editor trx88_peer)
  target_compile_definitions(trx88_ui_jack_gui_tests PRIVATE
    ZR_TEST_EDITOR_PROGRAM="$<TARGET_FILE:trx88-editor>"
    ZR_TRX88_PEER_PATH="$<TARGET_FILE:trx88_peer>")
  # Clients coming and going disturb each other's cycles: no two JACK tests run side by side.
  set_tests_properties(trx88_ui_jack_gui_tests.0 PROPERTIES RESOURCE_LOCK jack)
endif()
