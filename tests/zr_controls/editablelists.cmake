# List rows edited in place with a combo box or a number box, from fixtures/editableListBox.
list(APPEND ZR_TEST_SOURCES
  EditableListEditorsTest.cpp
)
