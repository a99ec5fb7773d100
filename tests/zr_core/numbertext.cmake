# Numbers read from text by C rules.
list(APPEND ZR_TEST_SOURCES
  NumberTextTest.cpp
)
list(APPEND ZR_TEST_LIBS zr_core)
