# The system services that need no window of their own: key codes and hot-key maps, file dialogs,
# debug output, the window services interface. Hot keys come from the string tables of zr_skinbase.
list(APPEND ZR_LIB_SOURCES
  ZRFramework/System/DebugOutput.cpp
  ZRFramework/System/FileDialog.cpp
  ZRFramework/System/HotKeyMap.cpp
  ZRFramework/System/KeyCode.cpp
)
list(APPEND ZR_LIB_DEPS zr_skinbase)
