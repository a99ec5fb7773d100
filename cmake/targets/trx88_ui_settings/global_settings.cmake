# The global settings' block and its messages on the wire, and the receiver that takes captured
# dumps on the MIDI thread. Apart from the screens: the threaded tests and the fuzz target that
# need the receiver build this and not the editor's screens.
list(APPEND ZR_LIB_SOURCES
  Panel/UI/GlobalSettingsBlock.cpp
  Panel/UI/GlobalSettingsCapture.cpp
)
list(APPEND ZR_LIB_DEPS zr_midi trx88_device zr_platform zr_core)
