# The application descriptor editor's code generator (the class list, the control-class
# registrations and the skeleton sources written into the skin tree) with the names the
# generated code uses, and the string-table spreadsheets of its export and import.
find_package(nlohmann_json REQUIRED)
list(APPEND ZR_LIB_SOURCES
  ZRFramework/ControlBase/SkinCodeGenerator.cpp
  ZRFramework/Controls/StringTableSpreadsheet.cpp
)
list(APPEND ZR_LIB_HEADERS
  ZRFramework/Controls/GeneratedCodeSupport.h
)
list(APPEND ZR_LIB_DEPS zr_app zr_controls zr_controlbase zr_storage zr_skin zr_platform
  zr_skinbase zr_core nlohmann_json::nlohmann_json)
