# The version block and its reader.
add_compile_definitions(
  "ZR_TEST_PROJECT_VERSION=\"${PROJECT_VERSION}\""
)
list(APPEND ZR_TEST_SOURCES
  VersionTest.cpp
)
list(APPEND ZR_TEST_LIBS zr_app)
