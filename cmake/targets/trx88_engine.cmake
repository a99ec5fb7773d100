# trx88_engine: the editor's engine below its screens. The device protocol (the project System
# Exclusive messages: builders, recognisers, the project block's layout and 7-bit packing), the
# application engine with the MIDI note names and the services it needs, the MIDI manager (the
# controller's ports by name, the firmware check, project get and send, raw messages for the
# global settings, its device-watching worker), and the project and global-settings files.

set(ZR_LIB_SOURCES
  # Panel/Engine/PresetEditorCommon: protocol, application engine, note names, MIDI manager
  Panel/Engine/PresetEditorCommon/MidiManager.cpp
  Panel/Engine/PresetEditorCommon/MidiNoteNames.cpp
  Panel/Engine/PresetEditorCommon/PresetEditorAppEngine.cpp
  Panel/Engine/PresetEditorCommon/PresetEditorServices.cpp
  Panel/Engine/PresetEditorCommon/PresetSysEx.cpp
  # Panel/UI/DriverCommon: the project-file format and the project-file manager
  Panel/UI/DriverCommon/PresetFileFormat.cpp
  Panel/UI/DriverCommon/PresetManager.cpp
)
# Batched apart: their file-local names clash with their neighbours' in the library's batch, not
# with each other's.
set(ZR_LIB_SOURCES_BATCHED_APART
  Panel/Engine/PresetEditorCommon/PresetSysEx.cpp
  Panel/UI/DriverCommon/PresetManager.cpp
)
set(ZR_LIB_DEPS zr_midi trx88_device zr_platform zr_core)
