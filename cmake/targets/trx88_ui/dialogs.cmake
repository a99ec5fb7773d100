# The get-project and send-project dialogs with their shared transfer loop, the about dialog,
# and the lookup of the application's texts they use.
list(APPEND ZR_LIB_SOURCES
  Panel/UI/PresetEditorCommon/AboutDlg.cpp
  Panel/UI/PresetEditorCommon/ApplicationText.cpp
  Panel/UI/PresetEditorCommon/GetPresetFromMidiDeviceDlg.cpp
  Panel/UI/PresetEditorCommon/PresetTransfer.cpp
  Panel/UI/PresetEditorCommon/SendPresetToMidiDeviceDlg.cpp
)
list(APPEND ZR_LIB_DEPS trx88_engine zr_app zr_controls zr_controlbase zr_window zr_platform
  zr_core)
