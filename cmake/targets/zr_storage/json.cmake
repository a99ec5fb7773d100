# The JSON skin storage: the descriptor files' shared texts and value rules, the component file
# readers, the descriptor reader and writer, the string-table header and the JSON back end.
find_package(nlohmann_json REQUIRED)
list(APPEND ZR_LIB_SOURCES
  ZRFramework/ControlBase/JsonComponentReaders.cpp
  ZRFramework/ControlBase/JsonDescriptorReader.cpp
  ZRFramework/ControlBase/JsonDescriptorWriter.cpp
  ZRFramework/ControlBase/JsonSkinStorageBackend.cpp
  ZRFramework/ControlBase/JsonSupport.cpp
  ZRFramework/ControlBase/StringTablesHeader.cpp
)
list(APPEND ZR_LIB_DEPS zr_skin zr_platform zr_core nlohmann_json::nlohmann_json)
# The key of a control in a skin document, shared by the JSON reader and writer.
list(APPEND ZR_LIB_HEADERS ZRFramework/ControlBase/ControlSkinKey.h)
# The member store of the documents' objects.
list(APPEND ZR_LIB_HEADERS ZRFramework/ControlBase/JsonObjectStore.h)
