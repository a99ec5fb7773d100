# The owner of the application's message boxes among its windows and dialogs, on fake windows.
# TestApplication.h's descriptor and image paths are defined for the whole area (app.cmake).
list(APPEND ZR_TEST_SOURCES
  OwnerWindowTest.cpp
)
