# The pad grid and the pad editor in the program's main view, made from the program's own
# descriptor with its classes and the real engine, painted by the cairo renderer.
list(APPEND ZR_TEST_SOURCES
  PadColourMenuTest.cpp
  PadEditorTest.cpp
  PadGridTest.cpp
  ${CMAKE_SOURCE_DIR}/tests/support/CairoTestEnvironment.cpp
  ${CMAKE_SOURCE_DIR}/tests/support/RenderContextPng.cpp
)
list(APPEND ZR_TEST_LIBS trx88_editor trx88_ui zr_render trx88_editor_resources
  trx88_editor_artwork)
add_compile_definitions(ZR_CONTENT_OUTPUT="${CMAKE_CURRENT_BINARY_DIR}/output")
