# The version block and its reader.
set_source_files_properties(VersionTest.cpp PROPERTIES
  COMPILE_DEFINITIONS "ZR_TEST_PROJECT_VERSION=\"${PROJECT_VERSION}\"")
list(APPEND ZR_TEST_SOURCES
  VersionTest.cpp
)
list(APPEND ZR_TEST_LIBS zr_app)
