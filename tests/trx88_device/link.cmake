# The device link: the device-control library's table, where the library is looked for, and the
# link itself, its pseudo-parameters, queue and worker.
list(APPEND ZR_TEST_SOURCES
  DeviceLibraryTest.cpp
  DeviceLinkTest.cpp
)
list(APPEND ZR_TEST_LIBS trx88_device)
# The link's worker delivers values on its own thread.
set(ZR_TEST_THREADED ON)

# A fake device-control library, built as libHubLinkAgent.so into the test executable's own
# folder and loaded only by the tests that point the loader at it; and a build of it without
# HLNK_GetDeviceInfo in a folder below. Neither is linked to anything.
foreach(_fake IN ITEMS full partial)
  set(_target trx88_device_fake_hublink_${_fake})
  add_library(${_target} MODULE fake_library/FakeHubLinkAgent.cpp)
  target_link_libraries(${_target} PRIVATE zr_options)
  set(_folder ${CMAKE_CURRENT_BINARY_DIR})
  if(_fake STREQUAL "partial")
    set(_folder ${CMAKE_CURRENT_BINARY_DIR}/partial_library)
    target_compile_definitions(${_target} PRIVATE HUBLINK_FAKE_WITHOUT_GET_DEVICE_INFO)
  endif()
  set_target_properties(${_target} PROPERTIES
    OUTPUT_NAME HubLinkAgent
    PREFIX lib
    SUFFIX .so
    LIBRARY_OUTPUT_DIRECTORY ${_folder}
    CXX_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON)
endforeach()
# The test executable is declared after every fragment has been read.
cmake_language(DEFER CALL cmake_language EVAL CODE [[
  if(TARGET trx88_device_tests)
    add_dependencies(trx88_device_tests trx88_device_fake_hublink_full
                     trx88_device_fake_hublink_partial)
  endif()
]])
