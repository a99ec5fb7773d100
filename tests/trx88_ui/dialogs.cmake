# The get-project, send-project and about dialogs headless: made by descriptor name from the
# program's own descriptor (a small one under fixtures/ for what it lacks on purpose) over the
# control base's fake windows, driven through their windows' pointer and key entry points, with
# the controller emulator on a loopback MIDI backend behind the MIDI manager.
list(APPEND ZR_TEST_SOURCES
  AboutDialogTest.cpp
  TransferDialogsTest.cpp
)
list(APPEND ZR_TEST_LIBS trx88_editor trx88_ui trx88_emulator trx88_editor_resources
  trx88_editor_artwork)
add_compile_definitions(ZR_TRX88_UI_FIXTURES="${CMAKE_CURRENT_SOURCE_DIR}/fixtures"
  ZR_TRX88_UI_PRODUCT_VERSION="${PROJECT_VERSION}")
