# The application's cursors by name, on a fake cursor source.
list(APPEND ZR_TEST_SOURCES
  AppCursorsTest.cpp
)
list(APPEND ZR_TEST_LIBS zr_app)
