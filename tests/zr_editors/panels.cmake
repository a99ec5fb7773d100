# The panels that edit one look, in root windows made from the fixtures that fixtures/generate.py
# writes; pictures painted by the cairo renderer go to output/.
list(APPEND ZR_TEST_SOURCES
  ColorSelectorPanelTest.cpp
  ColorizerEditPanelTest.cpp
  LookEditPanelTest.cpp
  LookPanelPictureTest.cpp
  NonClientListEditPanelTest.cpp
  PanelFixturesTest.cpp
  PartEditPanelTest.cpp
  ${CMAKE_SOURCE_DIR}/tests/support/CairoTestEnvironment.cpp
  ${CMAKE_SOURCE_DIR}/tests/support/RenderContextPng.cpp
)
list(APPEND ZR_TEST_LIBS zr_render)

