# Fonts: the process-wide list of fonts measured through the measurement renderer, and the
# installed faces as fontconfig lists them.
find_package(PkgConfig REQUIRED)
if(NOT TARGET PkgConfig::FONTCONFIG)
  pkg_check_modules(FONTCONFIG REQUIRED IMPORTED_TARGET GLOBAL fontconfig)
endif()
list(APPEND ZR_LIB_SOURCES
  ZRFramework/Renderer/Font.cpp
  ZRFramework/Renderer/FontInstalled.cpp
)
list(APPEND ZR_LIB_DEPS zr_platform zr_skinbase zr_core PkgConfig::FONTCONFIG)
