# Bitmaps: PNG images decoded with libpng into straight 32-bit pixels, cut, tinted by colorizers
# and filled; pixel buffers; and the fixed-capacity object caches of the renderers.
find_package(PkgConfig REQUIRED)
if(NOT TARGET PkgConfig::LIBPNG)
  pkg_check_modules(LIBPNG REQUIRED IMPORTED_TARGET GLOBAL libpng)
endif()
list(APPEND ZR_LIB_SOURCES
  ZRFramework/Utilities/Graphics/Bitmap.cpp
  ZRFramework/Utilities/Graphics/PixelBufferPremultiplied.cpp
  ZRFramework/Utilities/Graphics/PngDecoder.cpp
)
list(APPEND ZR_LIB_HEADERS
  ZRFramework/Utilities/Graphics/PixelBuffer.h
)
list(APPEND ZR_LIB_DEPS zr_platform zr_skinbase zr_core PkgConfig::LIBPNG)
