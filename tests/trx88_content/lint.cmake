# The content lint over the program's real descriptor, and over mutations of it; the lint's
# program checks the embedded descriptor as a test of its own.
include(${CMAKE_SOURCE_DIR}/tools/content_lint/content_lint.cmake)
list(APPEND ZR_TEST_SOURCES
  ContentLintTest.cpp
)
list(APPEND ZR_TEST_LIBS zr_content_lint)
if(NOT ZR_SANITIZER STREQUAL "thread")
  add_test(NAME content_lint.program COMMAND content_lint)
  set_tests_properties(content_lint.program PROPERTIES LABELS trx88_content TIMEOUT 300)
endif()
