# Buttons, multi-state buttons, labels and tool tips.
list(APPEND ZR_TEST_SOURCES
  ButtonTest.cpp
)
