# The native window: the translator from the window backend's events to its root window
# (IRootWindow, ZRFramework/System/RootWindowInterface.h), its window services, the application
# services that windows need, the names controls ask for cursors by, and the record of the main
# window's stored placement.
list(APPEND ZR_LIB_SOURCES
  ZRFramework/System/CursorNames.cpp
  ZRFramework/System/OSWindow.cpp
  ZRFramework/System/WindowAppServices.cpp
  ZRFramework/System/WindowPlacement.cpp
)
list(APPEND ZR_LIB_DEPS zr_render zr_glcontext zr_platform zr_skinbase zr_core)
# The root window's interface is the native window's, although it sits beside the platform's.
list(APPEND ZR_LIB_HEADERS ZRFramework/System/RootWindowInterface.h)
