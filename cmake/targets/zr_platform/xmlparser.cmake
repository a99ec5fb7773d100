# The hardened Expat set-up that every XML reader shares.
find_package(PkgConfig REQUIRED)
if(NOT TARGET PkgConfig::EXPAT)
  pkg_check_modules(EXPAT REQUIRED IMPORTED_TARGET GLOBAL expat)
endif()
list(APPEND ZR_LIB_SOURCES
  ZRFramework/System/HardenedXmlParser.cpp
)
list(APPEND ZR_LIB_DEPS PkgConfig::EXPAT)
