# The main loop and the application's idle pass on GLib's default context, without a display.
list(APPEND ZR_TEST_SOURCES
  MainLoopTest.cpp
)
list(APPEND ZR_TEST_LIBS zr_platform)
