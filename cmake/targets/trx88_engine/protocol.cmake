# The device protocol: the project System Exclusive messages (builders, recognisers, the layout
# of the project block and its 7-bit packing), the application engine with the MIDI note names,
# and the application services these need.
list(APPEND ZR_LIB_SOURCES
  Panel/Engine/PresetEditorCommon/MidiNoteNames.cpp
  Panel/Engine/PresetEditorCommon/PresetEditorAppEngine.cpp
  Panel/Engine/PresetEditorCommon/PresetEditorServices.cpp
  Panel/Engine/PresetEditorCommon/PresetSysEx.cpp
)
list(APPEND ZR_LIB_DEPS trx88_device zr_platform zr_core)
# Compiled on their own: their file-local names clash with their neighbours' in a batch.
list(APPEND ZR_LIB_SOURCES_APART
  Panel/Engine/PresetEditorCommon/PresetSysEx.cpp
)
