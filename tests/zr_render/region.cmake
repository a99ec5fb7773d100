# Regions, the renderer interface's context and state stacks, shapes as cache keys and the
# renderer services.
list(APPEND ZR_TEST_SOURCES
  RectRegionTest.cpp
  RendererServicesTest.cpp
  RendererTest.cpp
  ShapeTest.cpp
)
list(APPEND ZR_TEST_LIBS zr_render)

# The node pool under concurrent use, in an executable of its own so that the thread-sanitizer
# build runs it without the drawing tests.
zr_add_test_area(zr_render_pool_tests LABELS zr_render SOURCES RectRegionPoolThreadTest.cpp
                 LIBS zr_render THREADED)
