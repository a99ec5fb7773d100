# The XML skin storage, read when no JSON application descriptor loads.
list(APPEND ZR_LIB_SOURCES
  ZRFramework/ControlBase/XMLSkinStorageBackend.cpp
)
list(APPEND ZR_LIB_DEPS zr_skin zr_platform zr_core)
