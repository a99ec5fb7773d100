# The tree view: a checked list whose rows carry parent links and expand and collapse.
list(APPEND ZR_LIB_SOURCES
  ZRFramework/Controls/TreeView.cpp
)
