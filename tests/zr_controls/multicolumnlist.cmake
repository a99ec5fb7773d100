# The multi-column list box: a sortable table of list-box columns.
list(APPEND ZR_TEST_SOURCES
  MultiColumnListBoxTest.cpp
)
