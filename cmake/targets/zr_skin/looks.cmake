# Visual parts, docked parts and non-client lists, font and look-text descriptors, text layout,
# look descriptors and looks.
list(APPEND ZR_LIB_SOURCES
  ZRFramework/ControlBase/DockedPart.cpp
  ZRFramework/ControlBase/FontDescriptor.cpp
  ZRFramework/ControlBase/FontText.cpp
  ZRFramework/ControlBase/Look.cpp
  ZRFramework/ControlBase/LookDescriptor.cpp
  ZRFramework/ControlBase/LookTextDescriptor.cpp
  ZRFramework/ControlBase/NonClientList.cpp
  ZRFramework/ControlBase/VisualPart.cpp
  ZRFramework/ControlBase/VisualPartDescriptor.cpp
)
list(APPEND ZR_LIB_DEPS zr_render zr_platform zr_skinbase zr_core)
