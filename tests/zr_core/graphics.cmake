list(APPEND ZR_TEST_SOURCES ColorRGBATest.cpp GeometryTest.cpp)
list(APPEND ZR_TEST_LIBS zr_core)
