# Fonts and the cairo renderer (renderer type 1): drawing checked by reading pixels back from
# image surfaces, text measured where it is drawn, the caches and their timed sweep.
list(APPEND ZR_TEST_SOURCES
  ${CMAKE_SOURCE_DIR}/tests/support/CairoTestEnvironment.cpp
  FontTest.cpp
  GdiBitmapKeepingTest.cpp
  GdiContextTest.cpp
  GdiKeptImagesTest.cpp
  GdiRendererTest.cpp
)
list(APPEND ZR_TEST_LIBS zr_render)
