# The application object's framework layers, the application's own classes and the host, over
# descriptors written into temporary folders, fake windows and scripted message boxes.
add_compile_definitions(
  "ZR_TEST_PROGRAM_DESCRIPTOR=\"${CMAKE_SOURCE_DIR}/Resources/ZRJSON/Application.dsc\""
  "ZR_TEST_SAMPLE_IMAGE=\"${CMAKE_SOURCE_DIR}/tests/support/SampleDescriptor/GDIPLUS/sample.png\""
)
list(APPEND ZR_TEST_SOURCES
  FrameworkAppTest.cpp
  HostTest.cpp
  SkinImageStartTest.cpp
)
list(APPEND ZR_TEST_LIBS trx88_editor zr_app)
