# The splash screen's thread, on its own: the thread-sanitizer build runs it too.
zr_add_test_area(zr_window_splash_tests LABELS zr_window
  SOURCES SplashThreadTest.cpp
  LIBS zr_window
  THREADED)
