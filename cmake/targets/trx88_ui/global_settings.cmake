# The global settings: the dialog that edits, gets, sends, saves and loads them (over the block
# and the capture receiver of trx88_ui_settings), and the application services the editor's
# screens need.
list(APPEND ZR_LIB_SOURCES
  Panel/UI/EditorUIServices.cpp
  Panel/UI/GlobalSettingsDialog.cpp
)
list(APPEND ZR_LIB_DEPS trx88_ui_settings trx88_engine zr_controls zr_controlbase zr_window zr_midi
     trx88_device zr_platform zr_core)
# Compiled on its own: its file-local names are common ones that a neighbour in a batch may use
# too.
list(APPEND ZR_LIB_SOURCES_APART
  Panel/UI/GlobalSettingsDialog.cpp
)
# Panel/UI holds the sources of two libraries: its header-only files are the screens'.
list(APPEND ZR_LIB_HEADER_FOLDERS Panel/UI)
