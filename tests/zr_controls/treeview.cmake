# The tree view and its indented rows.
list(APPEND ZR_TEST_SOURCES
  TreeViewTest.cpp
)
