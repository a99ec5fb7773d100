# The sample descriptor created in root windows with stand-ins of its control classes, and the
# descriptor lint's check by creation.
if(NOT TARGET zr_sample_descriptor)
  add_library(zr_sample_descriptor STATIC)
  zr_embed_resources(zr_sample_descriptor ${CMAKE_SOURCE_DIR}/tests/support/SampleDescriptor
    FUNCTION RegisterSampleDescriptorResources)
endif()
if(NOT TARGET zr_descriptor_lint_creation)
  add_library(zr_descriptor_lint_creation STATIC
    ${CMAKE_SOURCE_DIR}/tools/descriptor_lint/CreationCheck.cpp)
  target_link_libraries(zr_descriptor_lint_creation PUBLIC zr_options zr_controlbase zr_storage)
endif()
list(APPEND ZR_TEST_SOURCES
  SampleTest.cpp
)
list(APPEND ZR_TEST_LIBS zr_descriptor_lint_creation zr_sample_descriptor zr_controlbase)
