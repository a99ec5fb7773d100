# Dragging group presets onto the pad grid, the group buttons the grid lays over each group, and
# the keyboard cursor's steps over them, in the program's main view with the real engine.
list(APPEND ZR_TEST_SOURCES
  PadDropsTest.cpp
  GroupButtonsTest.cpp
)
