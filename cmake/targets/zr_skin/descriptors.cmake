# Create parameters, layouts, skin and control descriptors with their edit helpers, and the
# application descriptor's model. Fonts are resolved against a root window's DPI, whose interface
# belongs to the native-window library.
if(NOT TARGET zr_window)
  add_library(zr_window INTERFACE)
  target_link_libraries(zr_window INTERFACE zr_render zr_platform)
endif()
list(APPEND ZR_LIB_SOURCES
  ZRFramework/ControlBase/ApplicationDescriptor.cpp
  ZRFramework/ControlBase/ControlDescriptor.cpp
  ZRFramework/ControlBase/ControlDescriptorEditing.cpp
  ZRFramework/ControlBase/CreateParamTable.cpp
  ZRFramework/ControlBase/LayoutDescriptor.cpp
  ZRFramework/ControlBase/SkinDescriptor.cpp
)
list(APPEND ZR_LIB_DEPS zr_window zr_render zr_platform zr_skinbase zr_core)
# Header-only helpers of the descriptors in a folder that other libraries share.
list(APPEND ZR_LIB_HEADERS
  ZRFramework/ControlBase/CreationOrderList.h
  ZRFramework/ControlBase/PrivateList.h
)
