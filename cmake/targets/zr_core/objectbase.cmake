list(APPEND ZR_LIB_SOURCES
  ZRFramework/ObjectBase/Exceptions.cpp
)
