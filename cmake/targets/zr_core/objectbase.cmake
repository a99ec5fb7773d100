list(APPEND ZR_LIB_SOURCES
  ZRFramework/ObjectBase/Exceptions.cpp
  ZRFramework/ObjectBase/RefCountedObject.cpp
)
