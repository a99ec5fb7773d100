# The program's screens made headlessly from its embedded descriptor with its own control
# classes, and the main view painted by the cairo renderer (the pictures go to output/).
list(APPEND ZR_TEST_SOURCES
  HeadlessCreationTest.cpp
  MainViewPictureTest.cpp
  ${CMAKE_SOURCE_DIR}/tests/support/CairoTestEnvironment.cpp
  ${CMAKE_SOURCE_DIR}/tests/support/RenderContextPng.cpp
)
list(APPEND ZR_TEST_LIBS trx88_editor zr_render zr_artwork_drawing)
add_compile_definitions(
  ZR_CONTENT_OUTPUT="${CMAKE_CURRENT_BINARY_DIR}/output"
  ZR_CONTENT_ARTWORK_TABLE="${ZR_ARTWORK_TABLE}")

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
    ${CMAKE_SOURCE_DIR}/tests/support/X11WindowFacts.cpp
  LIBS trx88_editor zr_render zr_artwork_drawing PkgConfig::GTK3 PkgConfig::X11 PkgConfig::XDAMAGE
  GUI)
if(TARGET trx88_content_gui_tests)
  target_compile_definitions(trx88_content_gui_tests PRIVATE
    ZR_TEST_EDITOR_PROGRAM="$<TARGET_FILE:trx88-editor>")
  add_dependencies(trx88_content_gui_tests trx88-editor)
  # The program's resource tables, registered before the first test; the area's function that
  # links and registers them is defined once every fragment is read.
  cmake_language(DEFER CALL zr_content_resources trx88_content_gui_tests RegisterContentGuiResources)
  file(CONFIGURE OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/ContentGuiEnvironment.cpp @ONLY CONTENT
"// Generated: registers the program's resources before the content's GUI tests run.
#include <gtest/gtest.h>

void RegisterContentGuiResources();

namespace {

class ContentGuiResources : public testing::Environment {
 public:
  void SetUp() override { RegisterContentGuiResources(); }
};

const testing::Environment *const kContentGuiResources =
    testing::AddGlobalTestEnvironment(new ContentGuiResources);

}  // namespace
")
  target_sources(trx88_content_gui_tests PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/ContentGuiEnvironment.cpp)
  set_source_files_properties(${CMAKE_CURRENT_BINARY_DIR}/ContentGuiEnvironment.cpp PROPERTIES
    SKIP_UNITY_BUILD_INCLUSION ON)
endif()
