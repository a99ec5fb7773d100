set(ZR_TEST_THREADED ON)
list(APPEND ZR_TEST_SOURCES
  EventPoolTest.cpp
  ThreadTest.cpp
  ThreadersTest.cpp
  ReuseAllocatorTest.cpp
)
list(APPEND ZR_TEST_LIBS zr_core)
