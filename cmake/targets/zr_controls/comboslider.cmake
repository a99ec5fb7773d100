# The combo slider: a value shown as text that drops down a panel with a slider.
list(APPEND ZR_LIB_SOURCES
  ZRFramework/Controls/ComboSlider.cpp
)
# Compiled on their own: their file-local names clash with their neighbours' in a batch.
list(APPEND ZR_LIB_SOURCES_APART
  ZRFramework/Controls/ComboSlider.cpp
)
