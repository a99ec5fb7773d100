# The small dialogs: a skin's name and suffixes, and a new name for a skin-model component.
list(APPEND ZR_LIB_SOURCES
  ZRFramework/Controls/AddEditAppSkinDlg.cpp
  ZRFramework/Controls/RenameSkinDlg.cpp
)
list(APPEND ZR_LIB_DEPS zr_controls zr_controlbase zr_skin zr_core)
