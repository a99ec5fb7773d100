list(APPEND ZR_LIB_SOURCES
  ZRFramework/Utilities/Storage/TextFormat.cpp
  ZRFramework/Utilities/Storage/UtfConversion.cpp
)
