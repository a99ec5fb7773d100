# Tests of the POSIX side of the platform layer.

# The test resources are embedded the way the program embeds its own, through a small library
# (the test executable itself is declared only after every fragment has been read).
add_library(zr_platform_test_resources STATIC)
zr_embed_resources(zr_platform_test_resources ${CMAKE_CURRENT_SOURCE_DIR}/resources
  FUNCTION RegisterPlatformTestResources)

# The generator's own tests run the built tool.
add_compile_definitions(
  "ZR_EMBED_RESOURCES_TOOL=\"$<TARGET_FILE:zr_embed_resources_tool>\""
)

list(APPEND ZR_TEST_SOURCES
  AtomicFileTest.cpp
  CharacterClassesTest.cpp
  EmbeddedResourcesTest.cpp
  FileSystemTest.cpp
  FoldersTest.cpp
  StandardErrorTest.cpp
  UdpSenderTest.cpp
  UserLanguageTest.cpp
)
list(APPEND ZR_TEST_LIBS zr_platform_test_resources zr_platform)
