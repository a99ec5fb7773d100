# The descriptor editors headless: panels in root windows made from the small descriptors in
# fixtures/, dialogs from the editors' own skin in a skin tree, over the services double, a
# manual clock and a recording renderer; pictures go to output/.
list(APPEND ZR_TEST_SOURCES
  EditorWindowsTest.cpp
  EditorsSkinTest.cpp
  FontSelectionPanelTest.cpp
  ProgramTreeBoundsTest.cpp
  SkinDialogsTest.cpp
)
# The entry dialogs: a string-table entry, a create parameter, a child control, a look list.
list(APPEND ZR_TEST_SOURCES
  ChildControlDialogTest.cpp
  EntryDialogsTest.cpp
  LookListDialogTest.cpp
)
# The panels of one placement, and of a control's children, string table and create parameters.
list(APPEND ZR_TEST_SOURCES
  PlacementPanelsTest.cpp
  PropertyPanelsTest.cpp
)
list(APPEND ZR_TEST_LIBS zr_editors zr_app zr_descriptor_lint_creation zr_descriptor_lint)
include(${CMAKE_SOURCE_DIR}/tools/descriptor_lint/descriptor_lint.cmake)
add_compile_definitions(
  ZR_TEST_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
  ZR_TEST_ARTWORK_DIR="${CMAKE_BINARY_DIR}/artwork"
  ZR_EDITORS_FIXTURES="${CMAKE_CURRENT_SOURCE_DIR}/fixtures"
  ZR_EDITORS_OUTPUT="${CMAKE_CURRENT_BINARY_DIR}/output")

# The committed editors' skin is the generator's output: the generator writes it into the build
# folder and the test fails when the committed file differs.
if(NOT ZR_SANITIZER STREQUAL "thread")
  add_test(NAME zr_editors.skin_generated
    COMMAND Python3::Interpreter -B ${CMAKE_SOURCE_DIR}/tools/descriptor/editors_skin.py
            --compare ${CMAKE_SOURCE_DIR}/SkinTree/SharedComponents/Skins/Framework.Skinning.appskin
            ${CMAKE_CURRENT_BINARY_DIR}/Framework.Skinning.appskin)
  set_tests_properties(zr_editors.skin_generated PROPERTIES LABELS zr_editors TIMEOUT 120)
  # The committed fixtures are their generator's output too.
  add_test(NAME zr_editors.fixtures_generated
    COMMAND Python3::Interpreter -B ${CMAKE_CURRENT_SOURCE_DIR}/fixtures/generate.py --compare)
  set_tests_properties(zr_editors.fixtures_generated PROPERTIES LABELS zr_editors TIMEOUT 120)
endif()
# The application descriptor editor: its panels of the skins and of one skin's top-level
# controls (fixtures/appPanels), and the editor over a skin tree of the program's descriptor,
# whose classes it registers over the framework's so that the program's windows can be made.
list(APPEND ZR_TEST_SOURCES
  AppChildrenPanelTest.cpp
  AppEditorEditsTest.cpp
  AppEditorEndToEndTest.cpp
  AppEditorExportTest.cpp
  AppEditorTest.cpp
  AppSkinsPanelTest.cpp
)
list(APPEND ZR_TEST_LIBS trx88_editor trx88_ui trx88_editor_resources trx88_editor_artwork)
