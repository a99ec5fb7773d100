list(APPEND ZR_TEST_SOURCES BufferTest.cpp StringTTest.cpp StringTConversionTest.cpp)
list(APPEND ZR_TEST_LIBS zr_core)
