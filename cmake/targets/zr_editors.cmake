# zr_editors: the application descriptor editor's code generator (the class list, the
# control-class registrations and the skeleton sources written into the skin tree) with the names
# the generated code uses, and the string-table spreadsheets of its export and import.

set(ZR_LIB_SOURCES
  # ZRFramework/ControlBase: the code generator
  ZRFramework/ControlBase/SkinCodeGenerator.cpp
  # ZRFramework/Controls: the string-table spreadsheets
  ZRFramework/Controls/StringTableSpreadsheet.cpp
)
# The names the generated code uses, header only.
set(ZR_LIB_HEADERS
  ZRFramework/Controls/GeneratedCodeSupport.h
)
set(ZR_LIB_DEPS zr_app zr_controls zr_controlbase zr_storage zr_skin zr_platform zr_skinbase zr_core
  nlohmann_json::nlohmann_json)
