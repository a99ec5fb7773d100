# The content lint: a library over the program's libraries (it needs their registration tables,
# control classes and looks) and a program that checks the embedded descriptor. It extends the
# descriptor lint and shares its creation check's tree walks.
include(${CMAKE_SOURCE_DIR}/tools/descriptor_lint/descriptor_lint.cmake)
if(NOT TARGET zr_content_lint)
  add_library(zr_content_lint STATIC
    ${CMAKE_SOURCE_DIR}/tools/content_lint/ContentLint.cpp
    ${CMAKE_SOURCE_DIR}/tools/content_lint/ContentRules.cpp
    ${CMAKE_SOURCE_DIR}/tools/content_lint/DocumentIndex.cpp
    ${CMAKE_SOURCE_DIR}/tools/content_lint/HeadlessServices.cpp
    ${CMAKE_SOURCE_DIR}/tools/content_lint/LiveRules.cpp
    ${CMAKE_SOURCE_DIR}/tools/descriptor_lint/CreationCheck.cpp)
  target_link_libraries(zr_content_lint PUBLIC zr_options trx88_editor zr_descriptor_lint)
  # Its sources share most of their headers: compiled as one they take half the time.
  if(ZR_UNITY_LIBRARIES)
    set_target_properties(zr_content_lint PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 0)
  endif()
  add_executable(content_lint ${CMAKE_SOURCE_DIR}/tools/content_lint/main.cpp)
  target_link_libraries(content_lint PRIVATE zr_content_lint zr_fatal_signal_stack)
  # It checks with the program's resource tables, linked where the test area links its own.
endif()
