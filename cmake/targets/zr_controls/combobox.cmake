# The combo box: a drop-down list with an optional text box.
list(APPEND ZR_LIB_SOURCES
  ZRFramework/Controls/ComboBox.cpp
)
