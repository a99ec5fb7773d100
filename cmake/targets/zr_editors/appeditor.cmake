# The application descriptor editor: its dialog, the panels of the skins and of a skin's
# top-level controls, the export into the skin tree and the spreadsheet commands.
list(APPEND ZR_LIB_SOURCES
  ZRFramework/Controls/AppSkinsPanel.cpp
)
list(APPEND ZR_LIB_DEPS zr_app zr_controls zr_controlbase zr_storage zr_skin zr_platform
  zr_skinbase zr_core)
