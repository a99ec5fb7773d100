# zr_skinbase: what skins and the platform layer both need from the descriptors: colorizers
# (interned solid colours and gradients), interning registries, sorted name lists, string tables,
# the count of descriptor edits (a string table's entries are part of a descriptor) and the
# framework's built-in strings.

set(ZR_LIB_SOURCES
  # ZRFramework/ControlBase: colorizers, name lists, string tables and the edit count
  ZRFramework/ControlBase/Colorizer.cpp
  ZRFramework/ControlBase/DescriptorEdits.cpp
  ZRFramework/ControlBase/FrameworkStrings.cpp
  ZRFramework/ControlBase/SortedNameList.cpp
  ZRFramework/ControlBase/StringTable.cpp
)
# Header-only helpers in a folder that other libraries share.
set(ZR_LIB_HEADERS
  ZRFramework/ControlBase/InternedRegistry.h
  ZRFramework/ControlBase/NamedMap.h
)
set(ZR_LIB_DEPS zr_core)
