# Tests of the paths a writer bound to a folder makes and removes below it.
list(APPEND ZR_TEST_SOURCES
  FolderBoundPathsTest.cpp
)
list(APPEND ZR_TEST_LIBS zr_platform)
