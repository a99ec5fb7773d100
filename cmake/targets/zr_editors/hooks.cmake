# The descriptor editors' hooks into the framework application and the application services
# they call.
list(APPEND ZR_LIB_SOURCES
  ZRFramework/Controls/DescriptorEditorHooks.cpp
  ZRFramework/Controls/DescriptorEditorServices.cpp
)
list(APPEND ZR_LIB_DEPS zr_app zr_controls zr_controlbase zr_storage zr_skin zr_window zr_render
  zr_platform zr_skinbase zr_core)
# What every editor panel and dialog shares: its children, and windows of the editors' skin.
list(APPEND ZR_LIB_SOURCES
  ZRFramework/Controls/DescriptorEditorSupport.cpp
)
# The small dialogs: a skin's name and suffixes, and a new name for a skin-model component.
list(APPEND ZR_LIB_SOURCES
  ZRFramework/Controls/AddEditAppSkinDlg.cpp
  ZRFramework/Controls/RenameSkinDlg.cpp
)
# The font panel of the control and application editors.
list(APPEND ZR_LIB_SOURCES
  ZRFramework/Controls/FontSelectionPanel.cpp
)
