# The standard controls headless, each class from a small JSON descriptor in fixtures/ loaded
# through the control factory. Each control class adds its own fragment here.
list(APPEND ZR_TEST_SOURCES
  StandardControlClassesTest.cpp
)
list(APPEND ZR_TEST_LIBS zr_controls zr_descriptor_lint_creation zr_descriptor_lint)
include(${CMAKE_SOURCE_DIR}/tools/descriptor_lint/descriptor_lint.cmake)
add_compile_definitions(ZR_CONTROLS_FIXTURES="${CMAKE_CURRENT_SOURCE_DIR}/fixtures")
