# The control base headless: controls, layout, drawing into a recording renderer, input, focus,
# drag and drop, idle work, root windows over a fake native window, and menu descriptors.
list(APPEND ZR_TEST_SOURCES
  ControlModelTest.cpp
  ControlStateTest.cpp
  DamagedImageInputTest.cpp
  DragTest.cpp
  DrawingTest.cpp
  FocusTest.cpp
  IdleTest.cpp
  InputTest.cpp
  LayoutTest.cpp
  MenuDescriptorTest.cpp
  RootWindowTest.cpp
  SharedDescriptorDataTest.cpp
  SharedTreeCreationTest.cpp
  WindowPaintingTest.cpp
)
list(APPEND ZR_TEST_LIBS zr_controlbase)
