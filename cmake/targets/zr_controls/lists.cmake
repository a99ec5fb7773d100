# The lists: list boxes with their row controls, and checked list boxes.
list(APPEND ZR_LIB_SOURCES
  ZRFramework/Controls/CheckedListBox.cpp
  ZRFramework/Controls/ListBox.cpp
  ZRFramework/Controls/ListBoxItem.cpp
  ZRFramework/Controls/ListBoxItemControls.cpp
)
# Compiled on their own: their file-local names clash with their neighbours' in a batch.
list(APPEND ZR_LIB_SOURCES_APART
  ZRFramework/Controls/ListBox.cpp
  ZRFramework/Controls/ListBoxItem.cpp
)
