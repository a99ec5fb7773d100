list(APPEND ZR_TEST_SOURCES ArrayTest.cpp ArrayBufferTest.cpp BlockListTest.cpp PointerArrayTest.cpp WrapperTest.cpp)
list(APPEND ZR_TEST_LIBS zr_core)
