# Tests of colorizers.
list(APPEND ZR_TEST_SOURCES
  ColorizerTest.cpp
)
list(APPEND ZR_TEST_LIBS zr_skinbase)
