# The global settings: the block, its packing and messages against the controller emulator's
# independent wire helpers; the dialog from the program's descriptor (and a fixture that makes
# its drum rows out of order, changed where a child goes missing) over fake windows, with the
# loopback emulator, the MIDI manager, scripted file dialogs and message boxes and a clock that
# records the pauses.
list(APPEND ZR_TEST_SOURCES
  GlobalSettingsBlockTest.cpp
  GlobalSettingsDialogTest.cpp
)
list(APPEND ZR_TEST_LIBS trx88_editor trx88_editor_resources trx88_editor_artwork trx88_ui
     trx88_emulator)
add_compile_definitions(ZR_TRX88_UI_FIXTURES="${CMAKE_CURRENT_SOURCE_DIR}/fixtures")

# The receiver of dumps on the MIDI thread, with the real MIDI manager and the loopback emulator:
# an executable of its own that the thread sanitizer runs too. It links the receiver's own library
# and the MIDI manager's, not the screens, so that the thread-sanitizer build stays small.
zr_add_test_area(trx88_ui_settings_capture_tests LABELS trx88_ui THREADED
  SOURCES GlobalSettingsCaptureTest.cpp
  LIBS trx88_ui_settings trx88_engine trx88_emulator)

zr_add_fuzz_target(global_settings_capture SOURCE ${CMAKE_SOURCE_DIR}/fuzz/global_settings_capture.cpp
  LIBS trx88_ui_settings LABELS trx88_ui)
