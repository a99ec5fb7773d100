# The lists: list boxes with their row controls, and checked list boxes.
list(APPEND ZR_TEST_SOURCES
  ListBoxItemTest.cpp
  ListBoxTest.cpp
)
