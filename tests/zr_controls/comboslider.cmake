# The combo slider, from fixtures/comboSlider.
list(APPEND ZR_TEST_SOURCES
  ComboSliderTest.cpp
)
