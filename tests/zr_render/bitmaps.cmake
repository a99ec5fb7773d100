# Tests of bitmaps, pixel buffers, PNG decoding and the renderers' object caches.

# The test images are embedded the way the program embeds its own, through a small library
# (the test executable itself is declared only after every fragment has been read).
add_library(zr_render_bitmap_test_resources STATIC)
zr_embed_resources(zr_render_bitmap_test_resources ${CMAKE_CURRENT_SOURCE_DIR}/resources
  FUNCTION RegisterRenderBitmapTestResources)

list(APPEND ZR_TEST_SOURCES
  BitmapTest.cpp
  ObjectCacheTest.cpp
  PngDecoderTest.cpp
)
list(APPEND ZR_TEST_LIBS zr_render_bitmap_test_resources zr_render)
