# The lists: list boxes with their row controls, and checked list boxes.
list(APPEND ZR_TEST_SOURCES
  CheckedListBoxTest.cpp
  ListBoxItemTest.cpp
  ListBoxTest.cpp
)
