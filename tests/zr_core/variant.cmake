list(APPEND ZR_TEST_SOURCES VariantTest.cpp VariantExTest.cpp VariantSerializationTest.cpp)
list(APPEND ZR_TEST_LIBS zr_core)
zr_add_fuzz_target(value_records SOURCE ${CMAKE_SOURCE_DIR}/fuzz/value_records.cpp LIBS zr_core LABELS zr_core)
