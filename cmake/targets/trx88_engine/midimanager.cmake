# The MIDI manager: the controller's ports by name, the firmware check, project get and send, and
# raw messages for the global settings, with its device-watching worker.
list(APPEND ZR_LIB_SOURCES
  Panel/Engine/PresetEditorCommon/MidiManager.cpp
)
list(APPEND ZR_LIB_DEPS zr_midi trx88_device zr_platform zr_core)
