list(APPEND ZR_TEST_SOURCES StringTFormatTest.cpp)
list(APPEND ZR_TEST_LIBS zr_core)
