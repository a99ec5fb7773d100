# The control factory: the loaded application descriptor, the control classes and the source of
# skin components.
list(APPEND ZR_LIB_SOURCES
  ZRFramework/ControlBase/ControlFactory.cpp
)
list(APPEND ZR_LIB_DEPS zr_storage zr_skin zr_platform zr_core)
