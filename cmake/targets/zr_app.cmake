# zr_app: the application's framework layers. The framework application, the application base
# with the main window, the main loop and the exit request; the framework's control-class
# registrations with the editors' hooks; the host that main drives; the program's folders, settings
# files and profile, where the main window opens, its cursors by name, the skin tree a run works on
# and its version block.

# The version block, written from the project's version.
configure_file(${CMAKE_SOURCE_DIR}/ZRFramework/Application/VersionBlockData.h.in
  ${CMAKE_BINARY_DIR}/generated/ZRFramework/Application/VersionBlockData.h @ONLY)

set(ZR_LIB_SOURCES
  # ZRFramework/Application: application layers, host, registrations, folders, cursors, version
  ZRFramework/Application/AppCursors.cpp
  ZRFramework/Application/AppFolders.cpp
  ZRFramework/Application/ApplicationBase.cpp
  ZRFramework/Application/EditorHooks.cpp
  ZRFramework/Application/FrameworkApp.cpp
  ZRFramework/Application/FrameworkClassRegistrations.cpp
  ZRFramework/Application/FrameworkHost.cpp
  ZRFramework/Application/MainWindowPlacement.cpp
  ZRFramework/Application/SettingsFiles.cpp
  ZRFramework/Application/SkinRoot.cpp
  ZRFramework/Application/Version.cpp
)
set(ZR_LIB_DEPS zr_controls zr_controlbase zr_storage zr_skin zr_window zr_render zr_platform
  zr_skinbase zr_core)
