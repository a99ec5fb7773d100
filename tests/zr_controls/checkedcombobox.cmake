# The checked combo box, from fixtures/checkedComboBox.
list(APPEND ZR_TEST_SOURCES
  CheckedComboBoxTest.cpp
)
