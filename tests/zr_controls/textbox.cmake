# The text box from fixtures/textbox, in a dialog from fixtures/dialogtextbox, and the controls
# painted by the cairo renderer from fixtures/painting (the pictures go to output/).
list(APPEND ZR_TEST_SOURCES
  DialogTextBoxTest.cpp
  PaintingTest.cpp
  TextBoxTest.cpp
  ${CMAKE_SOURCE_DIR}/tests/support/CairoTestEnvironment.cpp
  ${CMAKE_SOURCE_DIR}/tests/support/RenderContextPng.cpp
)
list(APPEND ZR_TEST_LIBS zr_render)
add_compile_definitions(ZR_CONTROLS_OUTPUT="${CMAKE_CURRENT_BINARY_DIR}/output")

# The text box in a dialog over a real window on an X server (Xvfb), GTK in a child process,
# driven by xdotool.
zr_add_test_area(zr_controls_textbox_gui_tests LABELS zr_controls
  SOURCES TextBoxDialogGuiTest.cpp
    ${CMAKE_SOURCE_DIR}/tests/zr_window/WindowGuiSupport.cpp
    ${CMAKE_SOURCE_DIR}/tests/support/GuiChild.cpp
    ${CMAKE_SOURCE_DIR}/tests/support/X11TopLevel.cpp
  LIBS zr_controls PkgConfig::GTK3 PkgConfig::X11
  GUI)
