# The multi-column list box: a sortable table of list-box columns.
list(APPEND ZR_LIB_SOURCES
  ZRFramework/Controls/MultiColumnListBox.cpp
)
