# The colour pickers from fixtures/colours (and the missing children from fixtures/colourFaults)
# and as the program's own descriptor gives them, driven through the root window's pointer and
# key entry points.
list(APPEND ZR_TEST_SOURCES
  ColourPaletteTest.cpp
  ColourPickerTest.cpp
  ColourRealDescriptorTest.cpp
)
list(APPEND ZR_TEST_LIBS trx88_ui zr_controls zr_descriptor_lint_creation)
include(${CMAKE_SOURCE_DIR}/tools/descriptor_lint/descriptor_lint.cmake)
add_compile_definitions(TRX88_UI_COLOUR_FIXTURES="${CMAKE_CURRENT_SOURCE_DIR}/fixtures"
                        TRX88_UI_RESOURCES="${CMAKE_SOURCE_DIR}/Resources")
