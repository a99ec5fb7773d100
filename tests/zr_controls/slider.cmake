# The slider.
list(APPEND ZR_TEST_SOURCES
  SliderTest.cpp
)
