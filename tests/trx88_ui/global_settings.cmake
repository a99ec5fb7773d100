# The global settings: the block, its packing and messages against the controller emulator's
# independent wire helpers; the dialog from a fixture descriptor over fake windows, with the
# loopback emulator, the MIDI manager, scripted file dialogs and message boxes and a clock that
# records the pauses.
list(APPEND ZR_TEST_SOURCES
  GlobalSettingsBlockTest.cpp
)
list(APPEND ZR_TEST_LIBS trx88_ui trx88_emulator)
