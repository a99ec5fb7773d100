# The status bar: a text shown at once or queued from any thread for the next idle pass.
list(APPEND ZR_LIB_SOURCES
  ZRFramework/Controls/StatusBar.cpp
)
