# The knob, the radio-button panel, the tab control and the splitters.
list(APPEND ZR_TEST_SOURCES
  KnobTest.cpp
  RadioButtonPanelTest.cpp
  TabControlTest.cpp
  SplitterTest.cpp
)
# Painted by the cairo renderer (the helper and the output folder come with the text box's
# painting test).
list(APPEND ZR_TEST_SOURCES
  KnobTabPaintingTest.cpp
)
