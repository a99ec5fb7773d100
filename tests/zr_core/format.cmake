list(APPEND ZR_TEST_SOURCES TextFormatTest.cpp TextTemplateTest.cpp UtfConversionTest.cpp)
list(APPEND ZR_TEST_LIBS zr_core)
