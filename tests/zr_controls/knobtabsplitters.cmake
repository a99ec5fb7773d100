# The knob, the radio-button panel, the tab control and the splitters.
list(APPEND ZR_TEST_SOURCES
  KnobTest.cpp
  RadioButtonPanelTest.cpp
  TabControlTest.cpp
  SplitterTest.cpp
)
