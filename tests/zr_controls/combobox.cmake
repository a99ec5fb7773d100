# The combo box, from fixtures/comboBox.
list(APPEND ZR_TEST_SOURCES
  ComboBoxTest.cpp
)
