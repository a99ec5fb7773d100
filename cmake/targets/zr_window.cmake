# zr_window: the native window. The translator from the window backend's events to its root
# window, the window services and the application services windows need, the cursor names, the
# main window's stored placement; and the services that need a window or the desktop
# (clipboard, busy guard, opening documents, the splash screen's thread).

set(ZR_LIB_SOURCES
  # ZRFramework/System: the native window and the services that need one
  ZRFramework/System/AutoBusyIndicator.cpp
  ZRFramework/System/ClipBoard.cpp
  ZRFramework/System/CursorNames.cpp
  ZRFramework/System/OSWindow.cpp
  ZRFramework/System/ShellOpen.cpp
  ZRFramework/System/SplashThread.cpp
  ZRFramework/System/WindowAppServices.cpp
  ZRFramework/System/WindowPlacement.cpp
)
# The root window's interface (IRootWindow) is the native window's, although it sits beside the
# platform's headers.
set(ZR_LIB_HEADERS
  ZRFramework/System/RootWindowInterface.h
)
set(ZR_LIB_DEPS zr_render zr_glcontext zr_platform zr_skinbase zr_core)
