# The program's screens made headlessly from its embedded descriptor with its own control
# classes, and the main view painted by the cairo renderer (the pictures go to output/).
list(APPEND ZR_TEST_SOURCES
  HeadlessCreationTest.cpp
  MainViewPictureTest.cpp
  ${CMAKE_SOURCE_DIR}/tests/support/CairoTestEnvironment.cpp
  ${CMAKE_SOURCE_DIR}/tests/support/RenderContextPng.cpp
)
list(APPEND ZR_TEST_LIBS trx88_editor zr_render)

function(zr_content_render_output target)
  target_compile_definitions(${target} PRIVATE
    ZR_CONTENT_OUTPUT="${CMAKE_CURRENT_BINARY_DIR}/output")
endfunction()
list(APPEND ZR_CONTENT_TARGET_HOOKS zr_content_render_output)
