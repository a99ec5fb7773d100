# The number box: a text box with step buttons.
list(APPEND ZR_LIB_SOURCES
  ZRFramework/Controls/NumericUpDown.cpp
)
# Compiled on their own: their file-local names clash with their neighbours' in a batch.
list(APPEND ZR_LIB_SOURCES_APART
  ZRFramework/Controls/NumericUpDown.cpp
)
