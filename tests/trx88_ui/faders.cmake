# The fader strip, the fader editor and its controller-number boxes in the program's main view,
# made from the program's own descriptor with its classes and the real engine.
list(APPEND ZR_TEST_SOURCES
  FaderEditorTest.cpp
  FaderStripTest.cpp
  NumberBoxTextSelectorTest.cpp
)
list(APPEND ZR_TEST_LIBS trx88_editor trx88_ui zr_render trx88_editor_resources
  trx88_editor_artwork)
