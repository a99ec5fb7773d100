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
