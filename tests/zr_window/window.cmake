# The native window and the window-bound services on fakes of the backend, the clipboard and
# the URI launcher.
list(APPEND ZR_TEST_SOURCES
  BusyIndicatorTest.cpp
  ClipboardTest.cpp
  OSWindowTest.cpp
  ShellOpenTest.cpp
  WindowPlacementTest.cpp
)
list(APPEND ZR_TEST_LIBS zr_window)
