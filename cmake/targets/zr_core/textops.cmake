list(APPEND ZR_LIB_SOURCES
  ZRFramework/Utilities/Storage/StringTFormat.cpp
)
