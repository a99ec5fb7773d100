# The program itself on an X server (Xvfb): its window, its ends, what it stores and the hand-over
# from a later start; its window on a screen smaller than it.
zr_add_test_area(zr_app_gui_tests LABELS zr_app
  SOURCES EditorGuiTest.cpp EditorSmallScreenGuiTest.cpp
    ${CMAKE_SOURCE_DIR}/tests/support/EditorProcess.cpp
    ${CMAKE_SOURCE_DIR}/tests/support/GuiChild.cpp
    ${CMAKE_SOURCE_DIR}/tests/support/KeepDisplayOpen.cpp
    ${CMAKE_SOURCE_DIR}/tests/support/X11TopLevel.cpp
    ${CMAKE_SOURCE_DIR}/tests/support/X11WindowFacts.cpp
  LIBS zr_app PkgConfig::X11
  GUI)
if(TARGET zr_app_gui_tests)
  target_compile_definitions(zr_app_gui_tests PRIVATE
    ZR_TEST_EDITOR_PROGRAM="$<TARGET_FILE:trx88-editor>")
  add_dependencies(zr_app_gui_tests trx88-editor)
endif()
