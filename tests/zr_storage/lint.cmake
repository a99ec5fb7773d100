# The descriptor lint: a function the tests check rule by rule, and a program that checks the
# sample descriptor against what its tests expect of it.
include(${CMAKE_SOURCE_DIR}/tools/descriptor_lint/descriptor_lint.cmake)
if(NOT ZR_SANITIZER STREQUAL "thread")
  add_test(NAME descriptor_lint.sample
           COMMAND descriptor_lint ${CMAKE_SOURCE_DIR}/tests/support/SampleDescriptor/ZRJSON/Application.dsc
                   ${CMAKE_CURRENT_SOURCE_DIR}/SampleLintExpectations.txt)
  set_tests_properties(descriptor_lint.sample PROPERTIES LABELS zr_storage TIMEOUT 120)
endif()
list(APPEND ZR_TEST_SOURCES DescriptorLintTest.cpp)
list(APPEND ZR_TEST_LIBS zr_descriptor_lint)
