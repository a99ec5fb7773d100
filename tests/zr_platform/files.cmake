# Tests of the file class, the path functions and the asset loader (whose built-in resources
# come from the table that posix.cmake embeds).
list(APPEND ZR_TEST_SOURCES
  AssetLoaderTest.cpp
  FilePathsTest.cpp
  ZRFileTest.cpp
)
list(APPEND ZR_TEST_LIBS zr_platform_test_resources zr_platform)
