# trx88_ui: the editor's screens. The main window's root control and device view (the parameter
# tree, menu commands, value routing and editor switching); the pad grid and the pad editor with
# its colour pickers; the fader strip and editor; the drum, scaled- and chromatic-keyboard group
# editors and what they share; pads and pad groups as the panels see them; the pad-group presets;
# the get, send, global-settings and about dialogs; and the application services the screens need.

set(ZR_LIB_SOURCES
  # Panel/UI: the main control, device view, pad grid and editors, colour pickers, settings dialog
  Panel/UI/ChromaticKeyboardEditPanel.cpp
  Panel/UI/ColorNumberText.cpp
  Panel/UI/ColorPaletteView.cpp
  Panel/UI/ColorSelectionComboView.cpp
  Panel/UI/ColorSelectionPanel.cpp
  Panel/UI/CustomFadersPanel.cpp
  Panel/UI/CustomPadsPanel.cpp
  Panel/UI/DeviceView.cpp
  Panel/UI/DrumGroupEditPanel.cpp
  Panel/UI/EditorUIServices.cpp
  Panel/UI/FaderEditPanel.cpp
  Panel/UI/GlobalSettingsDialog.cpp
  Panel/UI/GroupEditorControls.cpp
  Panel/UI/MainControl.cpp
  Panel/UI/PadEditPanel.cpp
  Panel/UI/PadGroups.cpp
  Panel/UI/PadPresetsPanel.cpp
  Panel/UI/ScaledKeyboardEditPanel.cpp
  # Panel/UI/PresetEditorCommon: the get, send and about dialogs, their texts and the number box
  Panel/UI/PresetEditorCommon/AboutDlg.cpp
  Panel/UI/PresetEditorCommon/ApplicationText.cpp
  Panel/UI/PresetEditorCommon/GetPresetFromMidiDeviceDlg.cpp
  Panel/UI/PresetEditorCommon/NumberBoxTextSelector.cpp
  Panel/UI/PresetEditorCommon/PresetTransfer.cpp
  Panel/UI/PresetEditorCommon/SendPresetToMidiDeviceDlg.cpp
)
# Batched apart: their file-local names (texts, folders, child names) are common ones that a
# neighbour in the library's batch may use too; they do not clash with each other.
set(ZR_LIB_SOURCES_BATCHED_APART
  Panel/UI/DeviceView.cpp
  Panel/UI/GlobalSettingsDialog.cpp
  Panel/UI/MainControl.cpp
)
# Panel/UI holds the sources of two libraries: its header-only files (DescriptorNames.h, the
# names the screens look up in the application descriptor) are the screens'.
set(ZR_LIB_HEADER_FOLDERS
  Panel/UI
)
set(ZR_LIB_DEPS trx88_ui_settings trx88_engine zr_app zr_controls zr_controlbase zr_window zr_render
  zr_midi trx88_device zr_platform zr_core)
