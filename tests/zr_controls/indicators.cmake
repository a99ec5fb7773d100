# The indicators: progress bar, graph and level meter, each from its fixture, and painted by the
# cairo renderer (the pictures go to output/, with the PNG helper of textbox.cmake).
list(APPEND ZR_TEST_SOURCES
  GraphTest.cpp
  IndicatorPaintingTest.cpp
  LevelMeterTest.cpp
  ProgressBarTest.cpp
)
