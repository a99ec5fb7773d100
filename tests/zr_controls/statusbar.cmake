# The status bar; texts are posted to it from other threads, so the area runs under the thread
# sanitizer too.
list(APPEND ZR_TEST_SOURCES
  StatusBarTest.cpp
)
set(ZR_TEST_THREADED ON)
