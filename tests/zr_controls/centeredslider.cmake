# The centred slider, from fixtures/centeredSlider.
list(APPEND ZR_TEST_SOURCES
  CenteredSliderTest.cpp
)
