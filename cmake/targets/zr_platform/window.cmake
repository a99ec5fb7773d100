# The native side of top-level windows: the window backend with its GTK window, the desktop's
# clipboard, the cursors, opening URIs with the default application, file URIs, and the splash
# window on Xlib. The window logic over them is zr_window's.
find_package(PkgConfig REQUIRED)
if(NOT TARGET PkgConfig::GTK3)
  pkg_check_modules(GTK3 REQUIRED IMPORTED_TARGET GLOBAL gtk+-3.0)
endif()
if(NOT TARGET PkgConfig::X11)
  pkg_check_modules(X11 REQUIRED IMPORTED_TARGET GLOBAL x11)
endif()
list(APPEND ZR_LIB_SOURCES
  ZRFramework/Platform/FileUris.cpp
  ZRFramework/Platform/SystemClipboard.cpp
  ZRFramework/Platform/UriLauncher.cpp
  ZRFramework/Platform/WindowBackend.cpp
  ZRFramework/Platform/Gtk/GioUriLauncher.cpp
  ZRFramework/Platform/Gtk/GtkCursors.cpp
  ZRFramework/Platform/Gtk/GtkSystemClipboard.cpp
  ZRFramework/Platform/Gtk/GtkWindowBackend.cpp
  ZRFramework/Platform/X11/X11SplashWindow.cpp
)
list(APPEND ZR_LIB_DEPS PkgConfig::GTK3 PkgConfig::X11)
