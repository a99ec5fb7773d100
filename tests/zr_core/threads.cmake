list(APPEND ZR_TEST_SOURCES ClockTest.cpp EventTest.cpp MutexTest.cpp)
list(APPEND ZR_TEST_LIBS zr_core)
set(ZR_TEST_THREADED ON)
