# The number box: a text box with step buttons.
list(APPEND ZR_LIB_SOURCES
  ZRFramework/Controls/NumericUpDown.cpp
)
