# The program's artwork: images, icons and cursors drawn at build time from one table,
# tools/artwork/Artwork.json, by tools/artwork. The PNG bytes become an embedded-resource table of
# their own (the library trx88_editor_artwork, registered by
# RegisterEmbeddedResources_trx88_editor_artwork()), and the PNG files land in
# <build>/artwork for viewing and installing. Nothing drawn is checked in.
include_guard(GLOBAL)

# cairo, Pango, libpng and nlohmann-json come from cmake/Packages.cmake.
include(${CMAKE_CURRENT_LIST_DIR}/Packages.cmake)

# The drawing as a library of the build tool, so that the tests draw from a table text too.
add_library(zr_artwork_drawing STATIC
  ${CMAKE_SOURCE_DIR}/tools/artwork/ArtworkDrawing.cpp
  ${CMAKE_SOURCE_DIR}/tools/artwork/ArtworkTable.cpp)
target_link_libraries(zr_artwork_drawing PUBLIC zr_options
  PRIVATE nlohmann_json::nlohmann_json PkgConfig::CAIRO PkgConfig::PANGOCAIRO PkgConfig::LIBPNG)

add_executable(zr_artwork_tool ${CMAKE_SOURCE_DIR}/tools/artwork/main.cpp)
target_link_libraries(zr_artwork_tool PRIVATE zr_options zr_artwork_drawing zr_resource_table_writer)

set(ZR_ARTWORK_TABLE ${CMAKE_SOURCE_DIR}/tools/artwork/Artwork.json)
set(ZR_ARTWORK_DIR ${CMAKE_BINARY_DIR}/artwork)
file(MAKE_DIRECTORY ${ZR_ARTWORK_DIR})
set(_zr_artwork_function RegisterEmbeddedResources_trx88_editor_artwork)
set(_zr_artwork_out ${CMAKE_BINARY_DIR}/generated/EmbeddedResources)
file(MAKE_DIRECTORY ${_zr_artwork_out})
# The tool is built like everything else, also with the sanitizers. The libraries it draws with
# keep caches to the end of the process, which the leak checker must not count as our leaks; and
# Pango matches fonts on threads of its own inside uninstrumented fontconfig and GLib, which the
# thread checker cannot follow. The tool itself has no threads, so under the thread sanitizer it
# reports nothing rather than failing the build on what it cannot see.
add_custom_command(
  OUTPUT ${_zr_artwork_out}/${_zr_artwork_function}.cpp ${_zr_artwork_out}/${_zr_artwork_function}.h
  COMMAND ${CMAKE_COMMAND} -E env
    "LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/tools/lsan.supp:print_suppressions=0"
    "TSAN_OPTIONS=report_bugs=0"
    $<TARGET_FILE:zr_artwork_tool> ${ZR_ARTWORK_TABLE} ${ZR_ARTWORK_DIR}
    ${_zr_artwork_out}/${_zr_artwork_function}.cpp ${_zr_artwork_out}/${_zr_artwork_function}.h
    ${_zr_artwork_function}
  DEPENDS zr_artwork_tool ${ZR_ARTWORK_TABLE}
  COMMENT "Drawing the artwork"
  VERBATIM)
add_library(trx88_editor_artwork STATIC
  ${_zr_artwork_out}/${_zr_artwork_function}.cpp ${_zr_artwork_out}/${_zr_artwork_function}.h)
target_link_libraries(trx88_editor_artwork PRIVATE zr_options zr_platform)
