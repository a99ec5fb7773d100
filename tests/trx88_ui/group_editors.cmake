# The drum, scaled-keyboard and chromatic-keyboard group editors in the program's main view, with
# the engine and the controller emulator behind the MIDI manager, driven through the main
# window's pointer and key entry points; and every editor of the main view following the
# engine whatever changes the project behind it.
list(APPEND ZR_TEST_SOURCES
  GroupEditorNotesTest.cpp
  GroupEditorsTest.cpp
  ShownEditorValuesTest.cpp
)
list(APPEND ZR_TEST_LIBS trx88_editor trx88_ui trx88_emulator trx88_editor_resources
  trx88_editor_artwork zr_descriptor_lint_creation)
