# zr_storage: the descriptors on disk. The JSON skin storage (the descriptor files' shared texts
# and value rules, the component file readers, the descriptor reader and writer, the string-table
# header, the JSON back end) and the XML skin storage read when no JSON descriptor loads.

set(ZR_LIB_SOURCES
  # ZRFramework/ControlBase: the JSON and XML skin storage
  ZRFramework/ControlBase/JsonComponentReaders.cpp
  ZRFramework/ControlBase/JsonDescriptorReader.cpp
  ZRFramework/ControlBase/JsonDescriptorWriter.cpp
  ZRFramework/ControlBase/JsonSkinStorageBackend.cpp
  ZRFramework/ControlBase/JsonSkinTreeParser.cpp
  ZRFramework/ControlBase/JsonSupport.cpp
  ZRFramework/ControlBase/SkinTreeBudget.cpp
  ZRFramework/ControlBase/SkinTreeFiles.cpp
  ZRFramework/ControlBase/SkinTreeImages.cpp
  ZRFramework/ControlBase/StringTablesHeader.cpp
  ZRFramework/ControlBase/WindowPainting.cpp
  ZRFramework/ControlBase/XMLSkinStorageBackend.cpp
)
# The key of a control in a skin document, shared by the JSON reader and writer; the bounds of
# a skin tree, shared by the JSON and XML readers.
set(ZR_LIB_HEADERS
  ZRFramework/ControlBase/ControlSkinKey.h
  ZRFramework/ControlBase/JsonObjectStore.h
  ZRFramework/ControlBase/SkinTreeLimits.h
)
set(ZR_LIB_DEPS zr_skin zr_platform zr_core nlohmann_json::nlohmann_json)
