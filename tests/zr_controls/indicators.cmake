# The indicators: progress bar, graph and level meter, each from its fixture.
list(APPEND ZR_TEST_SOURCES
  GraphTest.cpp
  LevelMeterTest.cpp
  ProgressBarTest.cpp
)
