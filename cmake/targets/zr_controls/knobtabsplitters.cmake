# The knob, the radio-button panel, the tab control and the splitters.
list(APPEND ZR_LIB_SOURCES
  ZRFramework/Controls/Knob.cpp
  ZRFramework/Controls/RadioButtonPanel.cpp
  ZRFramework/Controls/Splitter.cpp
  ZRFramework/Controls/TabControl.cpp
)
