# The services that need a window or the desktop: the clipboard, the busy guard, opening
# documents and addresses, and the splash screen's thread.
list(APPEND ZR_LIB_SOURCES
  ZRFramework/System/AutoBusyIndicator.cpp
  ZRFramework/System/ClipBoard.cpp
  ZRFramework/System/ShellOpen.cpp
  ZRFramework/System/SplashThread.cpp
)
list(APPEND ZR_LIB_DEPS zr_render zr_platform zr_core)
