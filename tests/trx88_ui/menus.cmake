# The program's menus walked with the keys in its main view, made from its own descriptor with
# its classes and painted by the cairo renderer.
list(APPEND ZR_TEST_SOURCES
  MenuKeysTest.cpp
)
list(APPEND ZR_TEST_LIBS trx88_editor trx88_ui zr_render trx88_editor_resources
  trx88_editor_artwork)
