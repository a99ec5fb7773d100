# Buttons, multi-state buttons, labels and tool tips.
list(APPEND ZR_TEST_SOURCES
  ButtonTest.cpp
  LabelTest.cpp
  MultiStateButtonTest.cpp
  ToolTipTest.cpp
)
