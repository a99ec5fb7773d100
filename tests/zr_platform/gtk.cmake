# Tests of the GTK side of the platform layer. The key translation and the dialog texts need no
# display; the dialogs themselves and GTK's start-up run in their own executable under Xvfb.
list(APPEND ZR_TEST_SOURCES
  FileDialogBackendTest.cpp
  FileDialogFilterTest.cpp
  KeyTranslationTest.cpp
  MessageBoxTest.cpp
)
list(APPEND ZR_TEST_LIBS zr_platform)

zr_add_test_area(zr_platform_gui_tests LABELS zr_platform
  SOURCES GtkFileDialogGuiTest.cpp GtkStartupGuiTest.cpp MessageBoxGuiTest.cpp
    ${CMAKE_SOURCE_DIR}/tests/support/GuiChild.cpp
  LIBS zr_platform
  GUI)
