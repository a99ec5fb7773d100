list(APPEND ZR_LIB_SOURCES
  ZRFramework/Utilities/Storage/Allocator.cpp
  ZRFramework/Utilities/Storage/StringT.cpp
  ZRFramework/Utilities/Storage/StringTConversion.cpp
  ZRFramework/Utilities/Storage/StringUtf8.cpp
)
