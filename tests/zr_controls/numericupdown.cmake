# The number box from fixtures/numericUpDown.
list(APPEND ZR_TEST_SOURCES
  NumericUpDownTest.cpp
)
