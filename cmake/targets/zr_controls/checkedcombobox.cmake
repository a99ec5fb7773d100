# The checked combo box: a combo box over a checked list.
list(APPEND ZR_LIB_SOURCES
  ZRFramework/Controls/CheckedComboBox.cpp
)
