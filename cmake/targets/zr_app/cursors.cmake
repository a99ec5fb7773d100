# The application's cursors by name.
list(APPEND ZR_LIB_SOURCES
  ZRFramework/Application/AppCursors.cpp
)
list(APPEND ZR_LIB_DEPS zr_window zr_platform)
