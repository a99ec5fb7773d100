# The code generator over a small skin tree (fixtures/codegen), the string-table spreadsheets,
# and the fuzz targets of reading a class list and importing a sheet (their seeds replay as
# tests).
list(APPEND ZR_TEST_SOURCES
  SkinCodeGeneratorTest.cpp
  StringTableSpreadsheetTest.cpp
)
list(APPEND ZR_TEST_LIBS zr_editors)
set_source_files_properties(SkinCodeGeneratorTest.cpp StringTableSpreadsheetTest.cpp PROPERTIES
  COMPILE_DEFINITIONS "ZR_CODEGEN_FIXTURE=\"${CMAKE_CURRENT_SOURCE_DIR}/fixtures/codegen\";ZR_SKELETON_TEMPLATES=\"${CMAKE_SOURCE_DIR}/SkinTree/SharedComponents/SkeletonTemplates\"")

zr_add_fuzz_target(class_list SOURCE ${CMAKE_SOURCE_DIR}/fuzz/class_list.cpp
  LIBS zr_editors LABELS zr_editors)
zr_add_fuzz_target(string_sheet SOURCE ${CMAKE_SOURCE_DIR}/fuzz/string_sheet.cpp
  LIBS zr_editors LABELS zr_editors)

