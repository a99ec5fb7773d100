# The control editor over a skin tree of the program's own descriptor and the editors' skin:
# the program's classes are registered over the framework's so that its dialogs can be made
# live and edited.
list(APPEND ZR_TEST_SOURCES
  ControlEditorDialogsMeanwhileTest.cpp
  ControlEditorFaultsTest.cpp
  ControlEditorFontTest.cpp
  ControlEditorLooksTest.cpp
  ControlEditorTest.cpp
  ControlEditorUnsavedEditsTest.cpp
  EditorQuestionsMeanwhileTest.cpp
)
list(APPEND ZR_TEST_LIBS trx88_editor trx88_ui trx88_editor_resources trx88_editor_artwork)
