list(APPEND ZR_LIB_SOURCES
  ZRFramework/ObjectBase/Variant.cpp
  ZRFramework/ObjectBase/VariantEx.cpp
  ZRFramework/ObjectBase/VariantSerialization.cpp
)
