# The desktop outside any one window (work area, pointer, modifier keys, the user-interface font,
# the program's name and icons) and the main loop with the application's idle pass.
find_package(PkgConfig REQUIRED)
if(NOT TARGET PkgConfig::GTK3)
  pkg_check_modules(GTK3 REQUIRED IMPORTED_TARGET GLOBAL gtk+-3.0)
endif()
if(NOT TARGET PkgConfig::FONTCONFIG)
  pkg_check_modules(FONTCONFIG REQUIRED IMPORTED_TARGET GLOBAL fontconfig)
endif()
list(APPEND ZR_LIB_SOURCES
  ZRFramework/Platform/Gtk/GtkDesktop.cpp
  ZRFramework/Platform/Gtk/GtkMainLoop.cpp
)
list(APPEND ZR_LIB_DEPS PkgConfig::GTK3 PkgConfig::FONTCONFIG)
