# The colour pickers: the picker with its hexadecimal entry, the swatch that opens the palette
# as its drop-down, and the HSV palette drawn by code.
list(APPEND ZR_LIB_SOURCES
  Panel/UI/ColorNumberText.cpp
  Panel/UI/ColorPaletteView.cpp
  Panel/UI/ColorSelectionComboView.cpp
  Panel/UI/ColorSelectionPanel.cpp
)
list(APPEND ZR_LIB_DEPS zr_controls zr_controlbase zr_render zr_core)
