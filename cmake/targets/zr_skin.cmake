# zr_skin: the skin model. Skin and control identifiers and the skin folder layout; create
# parameters, layouts, skin and control descriptors with their edit helpers; visual parts,
# docked parts, non-client lists, fonts and look texts, text layout, look descriptors and looks;
# and the application descriptor's model. Fonts are resolved against a root window's DPI, whose
# interface is zr_window's.

set(ZR_LIB_SOURCES
  # ZRFramework/ControlBase: identifiers, descriptors, looks and visual parts
  ZRFramework/ControlBase/ApplicationDescriptor.cpp
  ZRFramework/ControlBase/ControlDescriptor.cpp
  ZRFramework/ControlBase/ControlDescriptorEditing.cpp
  ZRFramework/ControlBase/ControlIdentifier.cpp
  ZRFramework/ControlBase/CreateParamTable.cpp
  ZRFramework/ControlBase/DockedPart.cpp
  ZRFramework/ControlBase/FontDescriptor.cpp
  ZRFramework/ControlBase/FontText.cpp
  ZRFramework/ControlBase/LayoutDescriptor.cpp
  ZRFramework/ControlBase/Look.cpp
  ZRFramework/ControlBase/LookDescriptor.cpp
  ZRFramework/ControlBase/LookTextDescriptor.cpp
  ZRFramework/ControlBase/NonClientList.cpp
  ZRFramework/ControlBase/RegisteredNames.cpp
  ZRFramework/ControlBase/SkinComponentSource.cpp
  ZRFramework/ControlBase/SkinDescriptor.cpp
  ZRFramework/ControlBase/SkinIdentifier.cpp
  ZRFramework/ControlBase/SkinUtils.cpp
  ZRFramework/ControlBase/VisualPart.cpp
  ZRFramework/ControlBase/VisualPartDescriptor.cpp
)
# Header-only helpers of the descriptors in a folder that other libraries share.
set(ZR_LIB_HEADERS
  ZRFramework/ControlBase/CreationOrderList.h
  ZRFramework/ControlBase/PrivateList.h
  ZRFramework/ControlBase/SubControlWalk.h
)
set(ZR_LIB_DEPS zr_window zr_render zr_platform zr_skinbase zr_core)
