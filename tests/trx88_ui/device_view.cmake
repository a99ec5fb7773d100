# The main window: the main control and its device view from the program's descriptor (and a
# small one without the children the view requires) over fake windows, with the engine, the
# controller emulator behind the MIDI manager, scripted file dialogs, message boxes and desktop
# launcher, and a clock that records the pauses; menus driven through the window's pointer.
list(APPEND ZR_TEST_SOURCES
  DeviceViewTest.cpp
)
list(APPEND ZR_TEST_LIBS trx88_editor trx88_ui trx88_emulator trx88_editor_resources
  trx88_editor_artwork)
add_compile_definitions(ZR_TRX88_UI_FIXTURES="${CMAKE_CURRENT_SOURCE_DIR}/fixtures")
