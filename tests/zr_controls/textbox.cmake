# The text box from fixtures/textbox, and in a dialog from fixtures/dialogtextbox.
list(APPEND ZR_TEST_SOURCES
  DialogTextBoxTest.cpp
  TextBoxTest.cpp
)
