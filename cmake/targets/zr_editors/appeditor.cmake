# The application descriptor editor: the panels of the skins and of a skin's top-level controls
# (its dialog, ZRFramework/Controls/AppEditDlg.cpp, is compiled with the control editor's
# sources, which call it).
list(APPEND ZR_LIB_SOURCES
  ZRFramework/Controls/AppChildrenPanel.cpp
  ZRFramework/Controls/AppSkinsPanel.cpp
)
list(APPEND ZR_LIB_DEPS zr_app zr_controls zr_controlbase zr_storage zr_skin zr_platform
  zr_skinbase zr_core)
