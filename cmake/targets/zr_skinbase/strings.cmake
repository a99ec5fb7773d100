# Interning of descriptors, sorted name lists, string tables and the framework's built-in strings.
list(APPEND ZR_LIB_SOURCES
  ZRFramework/ControlBase/FrameworkStrings.cpp
  ZRFramework/ControlBase/SortedNameList.cpp
  ZRFramework/ControlBase/StringTable.cpp
)
list(APPEND ZR_LIB_HEADERS
  ZRFramework/ControlBase/InternedRegistry.h
  ZRFramework/ControlBase/NamedMap.h
)
list(APPEND ZR_LIB_DEPS zr_core)
