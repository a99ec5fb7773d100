list(APPEND ZR_LIB_SOURCES
  ZRFramework/Utilities/Storage/Allocator.cpp
  ZRFramework/Utilities/Storage/StringT.cpp
  ZRFramework/Utilities/Storage/StringTConversion.cpp
  ZRFramework/Utilities/Storage/StringUtf8.cpp
)
# The folder's headers without a source of their own (arrays, buffers) are the core's.
list(APPEND ZR_LIB_HEADER_FOLDERS ZRFramework/Utilities/Storage)
