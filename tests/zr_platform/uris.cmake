# File URIs: the text/uri-list of file drags and the URIs of local files, and the fuzz target
# of the list.
list(APPEND ZR_TEST_SOURCES
  FileUrisTest.cpp
)
list(APPEND ZR_TEST_LIBS zr_platform)

zr_add_fuzz_target(uri_list SOURCE ${CMAKE_SOURCE_DIR}/fuzz/uri_list.cpp
  LIBS zr_platform LABELS zr_platform)
