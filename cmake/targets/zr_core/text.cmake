list(APPEND ZR_LIB_SOURCES
  ZRFramework/Utilities/Storage/TextFormat.cpp
  ZRFramework/Utilities/Storage/TextTemplate.cpp
  ZRFramework/Utilities/Storage/UtfConversion.cpp
)
