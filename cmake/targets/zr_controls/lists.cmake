# The lists: list boxes with their row controls, and checked list boxes.
list(APPEND ZR_LIB_SOURCES
  ZRFramework/Controls/CheckedListBox.cpp
  ZRFramework/Controls/ListBox.cpp
  ZRFramework/Controls/ListBoxItem.cpp
  ZRFramework/Controls/ListBoxItemControls.cpp
)
