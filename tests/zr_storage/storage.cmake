# Tests of the descriptor storage and the control factory.

# The sample descriptor, built in the way the program builds its own resources; the control-base
# tests use it too.
if(NOT TARGET zr_sample_descriptor)
  add_library(zr_sample_descriptor STATIC)
  zr_embed_resources(zr_sample_descriptor ${CMAKE_SOURCE_DIR}/tests/support/SampleDescriptor
    FUNCTION RegisterSampleDescriptorResources)
endif()

list(APPEND ZR_TEST_SOURCES
  ControlDocumentSuffixTest.cpp
  ControlFactoryTest.cpp
  JsonComponentTest.cpp
  JsonObjectStoreTest.cpp
  JsonReaderTest.cpp
  JsonWriterTest.cpp
  SkinImageDrawTest.cpp
  SkinImageTest.cpp
  SkinSizesTest.cpp
  SkinTreeBoundsTest.cpp
  SkinTreeFileKindsTest.cpp
  WindowPaintingBoundTest.cpp
  XmlBackendTest.cpp
)
list(APPEND ZR_TEST_LIBS zr_sample_descriptor zr_controlbase zr_storage)
