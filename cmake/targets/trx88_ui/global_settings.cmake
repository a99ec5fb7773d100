# The global settings: their block and messages on the wire, the receiver of captured dumps, the
# dialog that edits, gets, sends, saves and loads them, and the application services the
# editor's screens need.
list(APPEND ZR_LIB_SOURCES
  Panel/UI/EditorUIServices.cpp
  Panel/UI/GlobalSettingsBlock.cpp
  Panel/UI/GlobalSettingsCapture.cpp
  Panel/UI/GlobalSettingsDialog.cpp
)
list(APPEND ZR_LIB_DEPS trx88_engine zr_controls zr_controlbase zr_window zr_midi trx88_device
     zr_platform zr_core)
# Compiled on their own: their file-local names are common ones that a neighbour in a batch may
# use too.
list(APPEND ZR_LIB_SOURCES_APART
  Panel/UI/GlobalSettingsBlock.cpp
  Panel/UI/GlobalSettingsDialog.cpp
)
