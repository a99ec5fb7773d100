# Property-list settings files (the node tree and its XML form, read through Expat) and the
# settings store over them.
find_package(PkgConfig REQUIRED)
if(NOT TARGET PkgConfig::EXPAT)
  pkg_check_modules(EXPAT REQUIRED IMPORTED_TARGET GLOBAL expat)
endif()
list(APPEND ZR_LIB_SOURCES
  ZRFramework/System/IniFileManager.cpp
  ZRFramework/System/IniFileManagerProxy.cpp
  ZRFramework/System/XNode.cpp
  ZRFramework/System/XNodeReader.cpp
  ZRFramework/System/XNodeWriter.cpp
)
list(APPEND ZR_LIB_DEPS PkgConfig::EXPAT)
