# Tests of the shared-library loader and the registry key.
list(APPEND ZR_TEST_SOURCES
  RegistryKeyTest.cpp
  SharedLibraryTest.cpp
)
list(APPEND ZR_TEST_LIBS zr_platform)

# Two builds of a small library for the loader, both into the test executable's folder and
# linked to nothing: one that binds, and one with a reference nothing defines.
foreach(_zr_module IN ITEMS bound unbound)
  set(_zr_target zr_platform_loadable_${_zr_module})
  add_library(${_zr_target} MODULE loadable_module/LoadableModule.cpp)
  target_link_libraries(${_zr_target} PRIVATE zr_options)
  if(_zr_module STREQUAL "unbound")
    target_compile_definitions(${_zr_target} PRIVATE ZR_LOADABLE_MODULE_UNBOUND)
  endif()
  set_target_properties(${_zr_target} PROPERTIES
    PREFIX lib
    SUFFIX .so
    LIBRARY_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
    CXX_VISIBILITY_PRESET hidden)
endforeach()
# The test executable is declared after every fragment has been read.
cmake_language(DEFER CALL cmake_language EVAL CODE [[
  if(TARGET zr_platform_tests)
    add_dependencies(zr_platform_tests zr_platform_loadable_bound zr_platform_loadable_unbound)
  endif()
]])
