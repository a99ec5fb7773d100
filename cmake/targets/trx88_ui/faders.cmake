# The number box that names its number (the fader editor's controller-number boxes).
list(APPEND ZR_LIB_SOURCES
  Panel/UI/PresetEditorCommon/NumberBoxTextSelector.cpp
)
list(APPEND ZR_LIB_DEPS zr_controls zr_controlbase zr_core)
