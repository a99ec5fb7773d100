# The descriptor editors' hooks into the framework application, the application services they
# call, and what every editor panel and dialog shares: its children and the windows of the
# editors' skin.
list(APPEND ZR_LIB_SOURCES
  ZRFramework/Controls/DescriptorEditorHooks.cpp
  ZRFramework/Controls/DescriptorEditorServices.cpp
  ZRFramework/Controls/DescriptorEditorSupport.cpp
)
list(APPEND ZR_LIB_DEPS zr_app zr_controls zr_controlbase zr_storage zr_skin zr_window zr_render
  zr_platform zr_skinbase zr_core)
