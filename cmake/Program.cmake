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

include(GNUInstallDirs)
install(TARGETS trx88-editor RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${CMAKE_SOURCE_DIR}/packaging/trx88-editor.desktop
  DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
foreach(_zr_icon_size IN ITEMS 16 32 48 256)
  install(FILES ${ZR_ARTWORK_DIR}/app_icon_${_zr_icon_size}.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${_zr_icon_size}x${_zr_icon_size}/apps
    RENAME trx88-editor.png)
endforeach()
