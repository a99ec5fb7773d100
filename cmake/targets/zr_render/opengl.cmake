# The renderer of type 0: OpenGL 1.x through the GL contexts of zr_glcontext, with its textures,
# display lists, polygon tessellation and glyph atlases; the FreeType font renderer and the
# font-file table under it; and the placeholder renderer of type 2.
find_package(PkgConfig REQUIRED)
foreach(_zr_module IN ITEMS freetype2 fontconfig)
  string(TOUPPER ${_zr_module} _zr_name)
  if(NOT TARGET PkgConfig::${_zr_name})
    pkg_check_modules(${_zr_name} REQUIRED IMPORTED_TARGET GLOBAL ${_zr_module})
  endif()
endforeach()
list(APPEND ZR_LIB_SOURCES
  ZRFramework/Renderer/D3D9/D3D9Renderer.cpp
  ZRFramework/Renderer/FontRenderer/FontFaceFile.cpp
  ZRFramework/Renderer/FontRenderer/FontFileInfo.cpp
  ZRFramework/Renderer/FontRenderer/FontNameReader.cpp
  ZRFramework/Renderer/FontRenderer/FontRenderer.cpp
  ZRFramework/Renderer/FontRenderer/FreetypeFontRenderer.cpp
  ZRFramework/Renderer/OpenGL/GLDisplayList.cpp
  ZRFramework/Renderer/OpenGL/GLErrors.cpp
  ZRFramework/Renderer/OpenGL/GLGlyphRenderer.cpp
  ZRFramework/Renderer/OpenGL/GLPolygon.cpp
  ZRFramework/Renderer/OpenGL/GLRenderContextInfo.cpp
  ZRFramework/Renderer/OpenGL/GLRenderer.cpp
  ZRFramework/Renderer/OpenGL/GLRendererShapes.cpp
  ZRFramework/Renderer/OpenGL/GLTexture.cpp
)
# GLU comes with zr_glcontext, which loads it at the first call.
list(APPEND ZR_LIB_DEPS zr_glcontext zr_platform zr_skinbase zr_core PkgConfig::FREETYPE2
     PkgConfig::FONTCONFIG)
# Compiled on their own: their file-local names clash with their neighbours' in a batch.
list(APPEND ZR_LIB_SOURCES_APART
  ZRFramework/Renderer/FontRenderer/FontFileInfo.cpp
  ZRFramework/Renderer/OpenGL/GLRenderContextInfo.cpp
)
