# Skin and control identifiers, the skin folder layout and the source of skin components.
list(APPEND ZR_LIB_SOURCES
  ZRFramework/ControlBase/ControlIdentifier.cpp
  ZRFramework/ControlBase/RegisteredNames.cpp
  ZRFramework/ControlBase/SkinComponentSource.cpp
  ZRFramework/ControlBase/SkinIdentifier.cpp
  ZRFramework/ControlBase/SkinUtils.cpp
)
list(APPEND ZR_LIB_DEPS zr_render zr_platform zr_skinbase zr_core)
