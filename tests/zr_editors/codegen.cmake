# The code generator over a small skin tree (fixtures/codegen), the files it and the export write
# into a skin tree, the string-table spreadsheets, and the fuzz targets of reading a class list
# and importing a sheet (their seeds replay as tests).
list(APPEND ZR_TEST_SOURCES
  SkinCodeGeneratorTest.cpp
  SkinTreeFilesTest.cpp
  StringTableSpreadsheetTest.cpp
)
list(APPEND ZR_TEST_LIBS zr_editors)
add_compile_definitions(
  "ZR_CODEGEN_FIXTURE=\"${CMAKE_CURRENT_SOURCE_DIR}/fixtures/codegen\""
  "ZR_SKELETON_TEMPLATES=\"${CMAKE_SOURCE_DIR}/SkinTree/SharedComponents/SkeletonTemplates\""
)

zr_add_fuzz_target(class_list SOURCE ${CMAKE_SOURCE_DIR}/fuzz/class_list.cpp
  LIBS zr_editors LABELS zr_editors)
zr_add_fuzz_target(string_sheet SOURCE ${CMAKE_SOURCE_DIR}/fuzz/string_sheet.cpp
  LIBS zr_editors LABELS zr_editors)

# The code an export of the program's own descriptor generates, compiled as an application
# would compile it: the registrations after "AppControls_pch.h", and every skeleton source.
if(NOT ZR_SANITIZER STREQUAL "fuzzer" AND NOT ZR_SANITIZER STREQUAL "thread")
  add_executable(zr_editors_generate_code GenerateCode.cpp)
  target_link_libraries(zr_editors_generate_code PRIVATE zr_options zr_editors
    trx88_editor_resources trx88_editor_artwork zr_fatal_signal_stack)
  add_test(NAME zr_editors.generated_code
    COMMAND ${CMAKE_COMMAND}
      -DGENERATOR=$<TARGET_FILE:zr_editors_generate_code>
      -DCOMPILER=${CMAKE_CXX_COMPILER}
      -DSOURCE_DIR=${CMAKE_SOURCE_DIR}
      -DBINARY_DIR=${CMAKE_BINARY_DIR}
      -DWORK_DIR=${CMAKE_CURRENT_BINARY_DIR}/generated_code
      -P ${CMAKE_CURRENT_SOURCE_DIR}/scripts/CompileGeneratedCode.cmake)
  set_tests_properties(zr_editors.generated_code PROPERTIES LABELS zr_editors TIMEOUT 600)
endif()
