# The text box from fixtures/textbox.
list(APPEND ZR_TEST_SOURCES
  TextBoxTest.cpp
)
