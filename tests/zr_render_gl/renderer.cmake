# The OpenGL renderer drawing windowless through EGL on software GL: its GL contexts, frames,
# textures, display lists, glyph atlases, FreeType text and font files, checked by reading pixels
# back, and against the cairo renderer over one table of scenes.
list(APPEND ZR_TEST_SOURCES
  FontFileTableTest.cpp
  GLContextTest.cpp
  GLDrawingTest.cpp
  GLRendererFrameTest.cpp
  GLTestEnvironment.cpp
  GlyphTextTest.cpp
  SceneAgreementTest.cpp
  ${CMAKE_SOURCE_DIR}/tests/support/CairoTestEnvironment.cpp
)
list(APPEND ZR_TEST_LIBS zr_render)
