# Tests of the property-list node tree and the settings store, and the fuzz target of the
# property-list reader.
list(APPEND ZR_TEST_SOURCES
  IniFileManagerTest.cpp
  XNodeTest.cpp
)
list(APPEND ZR_TEST_LIBS zr_platform)

zr_add_fuzz_target(plist_reader SOURCE ${CMAKE_SOURCE_DIR}/fuzz/plist_reader.cpp
  LIBS zr_platform LABELS zr_platform)
