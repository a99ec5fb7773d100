# The sample descriptor created in root windows with stand-ins of its control classes, and the
# descriptor lint's check by creation.
if(NOT TARGET zr_sample_descriptor)
  add_library(zr_sample_descriptor STATIC)
  zr_embed_resources(zr_sample_descriptor ${CMAKE_SOURCE_DIR}/tests/support/SampleDescriptor
    FUNCTION RegisterSampleDescriptorResources)
endif()
include(${CMAKE_SOURCE_DIR}/tools/descriptor_lint/descriptor_lint.cmake)
list(APPEND ZR_TEST_SOURCES
  SampleTest.cpp
)
list(APPEND ZR_TEST_LIBS zr_descriptor_lint_creation zr_sample_descriptor zr_controlbase)
