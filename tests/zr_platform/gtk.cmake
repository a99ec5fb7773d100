# Tests of the GTK side of the platform layer. The key translation, the dialog texts and the
# message boxes' styles need no display; the dialogs and message boxes themselves, the cursors,
# GTK's start-up and the test helper that closes windows as a window manager would run in their
# own executable under Xvfb.
list(APPEND ZR_TEST_SOURCES
  FileDialogBackendTest.cpp
  FileDialogFilterTest.cpp
  KeyTranslationTest.cpp
  MessageBoxTest.cpp
)
list(APPEND ZR_TEST_LIBS zr_platform)

zr_add_test_area(zr_platform_gui_tests LABELS zr_platform
  SOURCES CursorGuiTest.cpp GtkFileDialogGuiTest.cpp GtkStartupGuiTest.cpp MainContextSources.cpp
    MessageBoxGuiTest.cpp
    X11TopLevelGuiTest.cpp
    ${CMAKE_SOURCE_DIR}/tests/support/GuiChild.cpp
    ${CMAKE_SOURCE_DIR}/tests/support/KeepDisplayOpen.cpp
    ${CMAKE_SOURCE_DIR}/tests/support/X11TopLevel.cpp
  LIBS zr_platform_test_resources zr_platform
  GUI)
