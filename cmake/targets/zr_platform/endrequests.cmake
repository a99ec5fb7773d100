# The session's ways of ending the program outside its window: the end signals through GLib's
# Unix signal source, and the loss of the X11 display.
find_package(PkgConfig REQUIRED)
if(NOT TARGET PkgConfig::GTK3)
  pkg_check_modules(GTK3 REQUIRED IMPORTED_TARGET GLOBAL gtk+-3.0)
endif()
if(NOT TARGET PkgConfig::X11)
  pkg_check_modules(X11 REQUIRED IMPORTED_TARGET GLOBAL x11)
endif()
list(APPEND ZR_LIB_SOURCES
  ZRFramework/Platform/Gtk/GtkEndRequests.cpp
)
list(APPEND ZR_LIB_DEPS PkgConfig::GTK3 PkgConfig::X11)
# Compiled on its own: Xlib's macros (BadAlloc, Status, ...) must not reach its batch's neighbours.
list(APPEND ZR_LIB_SOURCES_APART
  ZRFramework/Platform/Gtk/GtkEndRequests.cpp
)
