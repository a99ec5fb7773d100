# The font-file reader takes any bytes.
zr_add_fuzz_target(font_file_reader SOURCE ${CMAKE_SOURCE_DIR}/fuzz/font_file_reader.cpp
                   LIBS zr_render LABELS zr_render_gl)
