# Tests of the system services: key codes, hot-key maps from string tables, file dialogs, debug
# output, the hardened XML parser.
list(APPEND ZR_TEST_SOURCES
  DebugOutputTest.cpp
  FileDialogTest.cpp
  HardenedXmlParserTest.cpp
  HotKeyMapTest.cpp
  KeyCodeTest.cpp
  UserLanguageStringsTest.cpp
)
list(APPEND ZR_TEST_LIBS zr_platform)

# The file-dialog object on the real GTK dialogs, under Xvfb.
zr_add_test_area(zr_system_gui_tests LABELS zr_platform
  SOURCES FileDialogGuiTest.cpp ${CMAKE_SOURCE_DIR}/tests/support/GuiChild.cpp
  LIBS zr_platform
  GUI)
