# The descriptor lint's library and program, and its check by creation, defined once for every
# area that uses them (the sample descriptor's tests, the tests that make controls of their
# descriptors, the skin-cost fuzz target and the content lint).
if(NOT TARGET zr_descriptor_lint)
  add_library(zr_descriptor_lint STATIC ${CMAKE_SOURCE_DIR}/tools/descriptor_lint/DescriptorLint.cpp)
  target_link_libraries(zr_descriptor_lint PUBLIC zr_storage)
  add_executable(descriptor_lint ${CMAKE_SOURCE_DIR}/tools/descriptor_lint/main.cpp)
  target_link_libraries(descriptor_lint PRIVATE zr_descriptor_lint zr_fatal_signal_stack)
endif()
if(NOT TARGET zr_descriptor_lint_creation)
  add_library(zr_descriptor_lint_creation STATIC ${CMAKE_SOURCE_DIR}/tools/descriptor_lint/CreationCheck.cpp)
  target_link_libraries(zr_descriptor_lint_creation PUBLIC zr_options zr_controlbase zr_storage)
endif()
