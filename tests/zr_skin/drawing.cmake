# Visual parts, text layout and looks: colours at points, placement, and drawing read back from
# the cairo renderer's image surfaces.
list(APPEND ZR_TEST_SOURCES
  ${CMAKE_SOURCE_DIR}/tests/support/CairoTestEnvironment.cpp
  FontTextTest.cpp
  LookTest.cpp
  PartKeepingTest.cpp
  VisualPartTest.cpp
)
list(APPEND ZR_TEST_LIBS zr_skin)
