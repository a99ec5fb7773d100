# trx88_ui_settings: the global settings' block and its messages on the wire, and the receiver
# that takes captured dumps on the MIDI thread. Apart from the screens: the threaded tests and the
# fuzz target that need the receiver build this and not the editor's screens.

set(ZR_LIB_SOURCES
  # Panel/UI: the global settings' block and capture receiver
  Panel/UI/GlobalSettingsBlock.cpp
  Panel/UI/GlobalSettingsCapture.cpp
)
set(ZR_LIB_DEPS zr_midi trx88_device zr_platform zr_core)
