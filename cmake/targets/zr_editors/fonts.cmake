# The font panel of the control and application editors.
list(APPEND ZR_LIB_SOURCES
  ZRFramework/Controls/FontSelectionPanel.cpp
)
list(APPEND ZR_LIB_DEPS zr_controls zr_controlbase zr_skin zr_render zr_core)
