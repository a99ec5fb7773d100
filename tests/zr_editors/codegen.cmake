# The code generator over a small skin tree (fixtures/codegen), and the string-table
# spreadsheets over the same descriptor.
list(APPEND ZR_TEST_SOURCES
  SkinCodeGeneratorTest.cpp
  StringTableSpreadsheetTest.cpp
)
list(APPEND ZR_TEST_LIBS zr_editors)
set_source_files_properties(SkinCodeGeneratorTest.cpp StringTableSpreadsheetTest.cpp PROPERTIES
  COMPILE_DEFINITIONS "ZR_CODEGEN_FIXTURE=\"${CMAKE_CURRENT_SOURCE_DIR}/fixtures/codegen\";ZR_SKELETON_TEMPLATES=\"${CMAKE_SOURCE_DIR}/SkinTree/SharedComponents/SkeletonTemplates\"")
