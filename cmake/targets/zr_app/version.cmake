# The program's version block, written from the project's version, and the reader of its texts.
configure_file(${CMAKE_SOURCE_DIR}/ZRFramework/Application/VersionBlockData.h.in
  ${CMAKE_BINARY_DIR}/generated/ZRFramework/Application/VersionBlockData.h @ONLY)
list(APPEND ZR_LIB_SOURCES
  ZRFramework/Application/Version.cpp
)
list(APPEND ZR_LIB_DEPS zr_platform zr_skinbase zr_core)
