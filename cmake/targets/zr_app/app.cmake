# The application object's framework layers (the framework application, the application base
# with the main window, the main loop and the exit request), the framework's control-class
# registrations with the editors' hooks, and the host that main drives.
list(APPEND ZR_LIB_SOURCES
  ZRFramework/Application/ApplicationBase.cpp
  ZRFramework/Application/EditorHooks.cpp
  ZRFramework/Application/FrameworkApp.cpp
  ZRFramework/Application/FrameworkClassRegistrations.cpp
  ZRFramework/Application/FrameworkHost.cpp
)
list(APPEND ZR_LIB_DEPS zr_controls zr_controlbase zr_storage zr_skin zr_window zr_render
  zr_platform zr_skinbase zr_core)
