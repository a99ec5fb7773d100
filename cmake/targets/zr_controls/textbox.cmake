# The single-line text box: its editing model and its display.
list(APPEND ZR_LIB_SOURCES
  ZRFramework/Controls/TextBox.cpp
  ZRFramework/Controls/TextBoxDisplay.cpp
)
