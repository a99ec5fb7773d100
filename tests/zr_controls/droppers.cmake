# The droppers.
list(APPEND ZR_TEST_SOURCES
  DropperTest.cpp
)
