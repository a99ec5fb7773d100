# The native window's focus among its dialogs, on fake backends.
list(APPEND ZR_TEST_SOURCES
  OSWindowFocusTest.cpp
)
