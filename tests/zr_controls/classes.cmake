# The standard controls headless, each class from a small JSON descriptor in fixtures/ loaded
# through the control factory. Each control class adds its own fragment here.
list(APPEND ZR_TEST_SOURCES
  StandardControlClassesTest.cpp
)
list(APPEND ZR_TEST_LIBS zr_controls zr_descriptor_lint_creation zr_descriptor_lint)
if(NOT TARGET zr_descriptor_lint_creation)
  add_library(zr_descriptor_lint_creation STATIC
    ${CMAKE_SOURCE_DIR}/tools/descriptor_lint/CreationCheck.cpp)
  target_link_libraries(zr_descriptor_lint_creation PUBLIC zr_options zr_controlbase zr_storage)
endif()
add_compile_definitions(ZR_CONTROLS_FIXTURES="${CMAKE_CURRENT_SOURCE_DIR}/fixtures")
