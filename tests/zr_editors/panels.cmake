# The panels that edit one look, in root windows made from the fixtures that make_fixtures.py
# writes; pictures painted by the cairo renderer go to output/.
list(APPEND ZR_TEST_SOURCES
  ColorSelectorPanelTest.cpp
  ColorizerEditPanelTest.cpp
  PanelFixturesTest.cpp
  ${CMAKE_SOURCE_DIR}/tests/support/CairoTestEnvironment.cpp
  ${CMAKE_SOURCE_DIR}/tests/support/RenderContextPng.cpp
)
list(APPEND ZR_TEST_LIBS zr_render)

# The committed fixtures are the generator's output.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
if(NOT ZR_SANITIZER STREQUAL "thread")
  add_test(NAME zr_editors.fixtures_generated
    COMMAND Python3::Interpreter -B ${CMAKE_CURRENT_SOURCE_DIR}/make_fixtures.py
            --compare ${CMAKE_CURRENT_SOURCE_DIR}/fixtures ${CMAKE_CURRENT_BINARY_DIR}/fixtures)
  set_tests_properties(zr_editors.fixtures_generated PROPERTIES LABELS zr_editors TIMEOUT 120)
endif()
