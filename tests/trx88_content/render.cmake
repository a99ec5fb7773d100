# The program's screens made headlessly from its embedded descriptor with its own control
# classes, and the main view painted by the cairo renderer (the pictures go to output/).
list(APPEND ZR_TEST_SOURCES
  HeadlessCreationTest.cpp
  MainViewPictureTest.cpp
  ${CMAKE_SOURCE_DIR}/tests/support/CairoTestEnvironment.cpp
  ${CMAKE_SOURCE_DIR}/tests/support/RenderContextPng.cpp
)
list(APPEND ZR_TEST_LIBS trx88_editor zr_render)

function(zr_content_render_output target)
  target_compile_definitions(${target} PRIVATE
    ZR_CONTENT_OUTPUT="${CMAKE_CURRENT_BINARY_DIR}/output")
endfunction()
list(APPEND ZR_CONTENT_TARGET_HOOKS zr_content_render_output)

# The program's main window against the headless picture, and the program's application object
# opening its dialogs and droppers, on an X server (Xvfb).
# The DAMAGE extension's library (it comes with GTK's development files), looked up once for the
# whole build.
function(zr_content_find_xdamage)
  find_package(PkgConfig REQUIRED)
  if(NOT TARGET PkgConfig::XDAMAGE)
    pkg_check_modules(XDAMAGE REQUIRED IMPORTED_TARGET GLOBAL xdamage)
  endif()
endfunction()
zr_content_find_xdamage()
zr_add_test_area(trx88_content_gui_tests LABELS trx88_content
  SOURCES MainViewPictureGuiTest.cpp
    ${CMAKE_SOURCE_DIR}/tests/support/CairoTestEnvironment.cpp
    ${CMAKE_SOURCE_DIR}/tests/support/EditorProcess.cpp
    ${CMAKE_SOURCE_DIR}/tests/support/GuiChild.cpp
    ${CMAKE_SOURCE_DIR}/tests/support/KeepDisplayOpen.cpp
    ${CMAKE_SOURCE_DIR}/tests/support/RenderContextPng.cpp
    ${CMAKE_SOURCE_DIR}/tests/support/WindowPixelWait.cpp
    ${CMAKE_SOURCE_DIR}/tests/support/X11TopLevel.cpp
  LIBS trx88_editor zr_render PkgConfig::GTK3 PkgConfig::X11 PkgConfig::XDAMAGE
  GUI)
if(TARGET trx88_content_gui_tests)
  target_compile_definitions(trx88_content_gui_tests PRIVATE
    ZR_TEST_EDITOR_PROGRAM="$<TARGET_FILE:trx88-editor>")
  add_dependencies(trx88_content_gui_tests trx88-editor)
  zr_embed_resources(trx88_content_gui_tests ${CMAKE_SOURCE_DIR}/Resources
    FUNCTION RegisterEmbeddedResources_trx88_content_gui)
  foreach(_zr_hook IN LISTS ZR_CONTENT_TARGET_HOOKS)
    cmake_language(CALL ${_zr_hook} trx88_content_gui_tests)
  endforeach()
  # Every resource table the area's executable registers, with this executable's own table of
  # Resources/ in place of that executable's.
  set(_zr_gui_functions ${ZR_CONTENT_RESOURCE_FUNCTIONS})
  list(REMOVE_ITEM _zr_gui_functions RegisterEmbeddedResources_trx88_content)
  list(PREPEND _zr_gui_functions RegisterEmbeddedResources_trx88_content_gui)
  set(_zr_includes "")
  set(_zr_calls "")
  foreach(_zr_function IN LISTS _zr_gui_functions)
    string(APPEND _zr_includes "#include \"EmbeddedResources/${_zr_function}.h\"\n")
    string(APPEND _zr_calls "    ::${_zr_function}();\n")
  endforeach()
  file(CONFIGURE OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/ContentGuiResources.cpp @ONLY CONTENT
"// Generated: registers the embedded resource tables of the content's GUI tests.
#include <gtest/gtest.h>

@_zr_includes@
namespace {

class ContentGuiResources : public testing::Environment {
 public:
  void SetUp() override {
@_zr_calls@  }
};

const testing::Environment *const kContentGuiResources =
    testing::AddGlobalTestEnvironment(new ContentGuiResources);

}  // namespace
")
  target_sources(trx88_content_gui_tests PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/ContentGuiResources.cpp)
  set_source_files_properties(${CMAKE_CURRENT_BINARY_DIR}/ContentGuiResources.cpp PROPERTIES
    SKIP_UNITY_BUILD_INCLUSION ON)
endif()
