# File URIs: the text/uri-list of file drags and the URIs of local files.
list(APPEND ZR_TEST_SOURCES
  FileUrisTest.cpp
)
list(APPEND ZR_TEST_LIBS zr_platform)
