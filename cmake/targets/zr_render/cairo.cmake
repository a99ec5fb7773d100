# The renderer of type 1: cairo image surfaces as render contexts, Pango (over fontconfig and
# FreeType) for text, with its font cache.
find_package(PkgConfig REQUIRED)
if(NOT TARGET PkgConfig::CAIRO)
  pkg_check_modules(CAIRO REQUIRED IMPORTED_TARGET GLOBAL cairo)
endif()
if(NOT TARGET PkgConfig::PANGOCAIRO)
  pkg_check_modules(PANGOCAIRO REQUIRED IMPORTED_TARGET GLOBAL pangocairo)
endif()
list(APPEND ZR_LIB_SOURCES
  ZRFramework/Renderer/Gdi/GDIFontCache.cpp
  ZRFramework/Renderer/Gdi/GDIRenderContextInfo.cpp
  ZRFramework/Renderer/Gdi/GDIRenderer.cpp
  ZRFramework/Renderer/Gdi/PangoText.cpp
)
list(APPEND ZR_LIB_DEPS zr_platform zr_skinbase zr_core PkgConfig::CAIRO PkgConfig::PANGOCAIRO)
# Compiled on their own: their file-local names clash with their neighbours' in a batch.
list(APPEND ZR_LIB_SOURCES_APART
  ZRFramework/Renderer/Gdi/GDIRenderer.cpp
)
