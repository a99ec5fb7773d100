# The pad-group presets the user drags onto the pad grid.
list(APPEND ZR_LIB_SOURCES
  Panel/UI/PadPresetsPanel.cpp
)
list(APPEND ZR_LIB_DEPS zr_controls zr_controlbase zr_core)
