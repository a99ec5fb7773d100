# The focus a tree of controls brings into its root window.
list(APPEND ZR_TEST_SOURCES
  RootWindowFocusTest.cpp
)
