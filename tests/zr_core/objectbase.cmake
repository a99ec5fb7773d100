list(APPEND ZR_TEST_SOURCES ExceptionsTest.cpp)
list(APPEND ZR_TEST_LIBS zr_core)
