# Tests of interning, sorted name lists, string tables and the built-in strings.
list(APPEND ZR_TEST_SOURCES
  FrameworkStringsTest.cpp
  InternedRegistryTest.cpp
  SortedNameListTest.cpp
  StringTableTest.cpp
)
list(APPEND ZR_TEST_LIBS zr_skinbase)
