# The program: trx88-editor, its built-in resources (the application descriptor under
# Resources/, and the images, icons and cursors drawn from tools/artwork/Artwork.json) and what
# `cmake --install` puts in place.
include_guard(GLOBAL)
include(${CMAKE_CURRENT_LIST_DIR}/Artwork.cmake)

# The resource tables are libraries of their own, so that tests can register them as main does.
add_library(trx88_editor_resources STATIC)
zr_embed_resources(trx88_editor_resources ${CMAKE_SOURCE_DIR}/Resources
  FUNCTION RegisterEmbeddedResources_trx88_editor)

add_executable(trx88-editor ${CMAKE_SOURCE_DIR}/Panel/Main/main.cpp)
target_link_libraries(trx88-editor PRIVATE zr_options trx88_editor trx88_editor_resources
  trx88_editor_artwork)

# The program's relative relocations (some sixty thousand, most of them in its classes' tables)
# packed into a table of a few kilobytes: at every start the loader reads that instead of 1.5 MB
# and touches fewer pages. The loader refuses a packed table unless the link records that the
# program needs one; lld does so from version 15 on, GNU ld from 2.38, so the program is linked
# with whichever of the two can, and as before when neither can or the C library is too old.
if(ZR_SANITIZER STREQUAL "")
  include(CheckSourceRuns)
  foreach(_zr_linker IN ITEMS lld bfd)
    set(CMAKE_REQUIRED_LINK_OPTIONS
      -fuse-ld=${_zr_linker} LINKER:-z,pack-relative-relocs LINKER:--fatal-warnings)
    set(CMAKE_REQUIRED_QUIET ON)
    check_source_runs(CXX "int main() { static const char *p = \"x\"; return p[0] != 'x'; }"
      ZR_PACKED_RELOCATIONS_${_zr_linker})
    unset(CMAKE_REQUIRED_LINK_OPTIONS)
    unset(CMAKE_REQUIRED_QUIET)
    if(ZR_PACKED_RELOCATIONS_${_zr_linker})
      target_link_options(trx88-editor PRIVATE -fuse-ld=${_zr_linker} LINKER:-z,pack-relative-relocs)
      break()
    endif()
  endforeach()
endif()

include(GNUInstallDirs)
install(TARGETS trx88-editor RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${CMAKE_SOURCE_DIR}/packaging/trx88-editor.desktop
  DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
foreach(_zr_icon_size IN ITEMS 16 32 48 256)
  install(FILES ${ZR_ARTWORK_DIR}/app_icon_${_zr_icon_size}.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${_zr_icon_size}x${_zr_icon_size}/apps
    RENAME trx88-editor.png)
endforeach()
