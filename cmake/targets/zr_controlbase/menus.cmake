# Menu descriptors: what a menu says, built from string tables or item by item.
list(APPEND ZR_LIB_SOURCES
  ZRFramework/ControlBase/MenuDescriptor.cpp
)
list(APPEND ZR_LIB_DEPS zr_core)
