# The GTK side of the platform layer: GTK start-up, the open and save dialogs, and GDK key values
# as virtual keys, modifier flags and typed characters.
find_package(PkgConfig REQUIRED)
if(NOT TARGET PkgConfig::GTK3)
  pkg_check_modules(GTK3 REQUIRED IMPORTED_TARGET GLOBAL gtk+-3.0)
endif()
list(APPEND ZR_LIB_SOURCES
  ZRFramework/Platform/FileDialogBackend.cpp
  ZRFramework/Platform/FileDialogFilter.cpp
  ZRFramework/Platform/Gtk/GdkKeyTranslation.cpp
  ZRFramework/Platform/Gtk/GtkFileDialogBackend.cpp
  ZRFramework/Platform/Gtk/GtkStartup.cpp
)
list(APPEND ZR_LIB_DEPS PkgConfig::GTK3)
