# The owner of the application's message boxes among its windows and dialogs, on fake windows.
set_source_files_properties(OwnerWindowTest.cpp PROPERTIES
  COMPILE_DEFINITIONS "ZR_TEST_PROGRAM_DESCRIPTOR=\"${CMAKE_SOURCE_DIR}/Resources/ZRJSON/Application.dsc\";ZR_TEST_SAMPLE_IMAGE=\"${CMAKE_SOURCE_DIR}/tests/support/SampleDescriptor/GDIPLUS/sample.png\"")
list(APPEND ZR_TEST_SOURCES
  OwnerWindowTest.cpp
)
