# Message boxes: the MB_* styles' buttons, answers and icons, and the GTK message dialog.
find_package(PkgConfig REQUIRED)
if(NOT TARGET PkgConfig::GTK3)
  pkg_check_modules(GTK3 REQUIRED IMPORTED_TARGET GLOBAL gtk+-3.0)
endif()
list(APPEND ZR_LIB_SOURCES
  ZRFramework/Platform/MessageBoxBackend.cpp
  ZRFramework/Platform/Gtk/GtkMessageBoxBackend.cpp
)
list(APPEND ZR_LIB_DEPS PkgConfig::GTK3)
# Compiled on their own: their file-local names clash with their neighbours' in a batch.
list(APPEND ZR_LIB_SOURCES_APART
  ZRFramework/Platform/Gtk/GtkMessageBoxBackend.cpp
)
