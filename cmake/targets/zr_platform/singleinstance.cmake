# One running editor per user: the lock file, the hand-over socket and its frame, the listener
# served from the GLib main loop.
find_package(PkgConfig REQUIRED)
if(NOT TARGET PkgConfig::GTK3)
  pkg_check_modules(GTK3 REQUIRED IMPORTED_TARGET GLOBAL gtk+-3.0)
endif()
list(APPEND ZR_LIB_SOURCES
  ZRFramework/Platform/HandOverFrame.cpp
  ZRFramework/Platform/Posix/SingleInstance.cpp
  ZRFramework/Platform/Gtk/SingleInstanceListener.cpp
)
list(APPEND ZR_LIB_DEPS PkgConfig::GTK3)
