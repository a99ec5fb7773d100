list(APPEND ZR_TEST_SOURCES ExceptionsTest.cpp RefCountedObjectTest.cpp)
list(APPEND ZR_TEST_LIBS zr_core)
set(ZR_TEST_THREADED ON)
