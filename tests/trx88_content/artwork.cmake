# The program's artwork: the embedded images against the table they are drawn from
# (tools/artwork/Artwork.json), the rules the screens rely on, and the drawing from table texts.
add_compile_definitions(
  "ZR_ARTWORK_TABLE_PATH=\"${ZR_ARTWORK_TABLE}\""
)
list(APPEND ZR_TEST_SOURCES
  ArtworkTest.cpp
)
list(APPEND ZR_TEST_LIBS zr_artwork_drawing zr_render)

# The host's icons and drop cursors from the drawn table, on an X server (Xvfb).
zr_add_test_area(trx88_artwork_gui_tests LABELS trx88_content
  SOURCES ArtworkGuiTest.cpp
    ${CMAKE_SOURCE_DIR}/tests/support/GuiChild.cpp
    ${CMAKE_SOURCE_DIR}/tests/support/KeepDisplayOpen.cpp
  LIBS trx88_editor_artwork zr_app PkgConfig::X11
  GUI)
