# The combo slider: a value shown as text that drops down a panel with a slider.
list(APPEND ZR_LIB_SOURCES
  ZRFramework/Controls/ComboSlider.cpp
)
