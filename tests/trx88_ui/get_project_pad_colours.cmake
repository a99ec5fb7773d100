# A project fetched through the File menu from the controller emulator, read off the pad grid as
# the cairo renderer paints the main window.
list(APPEND ZR_TEST_SOURCES
  GetProjectPadColoursTest.cpp
)
list(APPEND ZR_TEST_LIBS trx88_editor trx88_ui zr_render trx88_emulator trx88_editor_resources
  trx88_editor_artwork)
