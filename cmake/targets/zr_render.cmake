# zr_render: drawing. Regions, the renderer interface with its render contexts and saved states;
# the cairo renderer (type 1, text through Pango); the OpenGL renderer (type 0, over the contexts
# of zr_glcontext) with the FreeType font renderer under it; the placeholder renderer (type 2);
# fonts; and bitmaps decoded from PNG.

set(ZR_LIB_SOURCES
  # ZRFramework/Renderer: regions, the renderer interface, fonts and the services renderers use
  ZRFramework/Renderer/Font.cpp
  ZRFramework/Renderer/FontInstalled.cpp
  ZRFramework/Renderer/RectRegion.cpp
  ZRFramework/Renderer/Renderer.cpp
  ZRFramework/Renderer/RendererServices.cpp
  # ZRFramework/Renderer/Gdi: the cairo renderer, the images its renderers share, Pango text and
  # its font cache
  ZRFramework/Renderer/Gdi/GDIDrawnImage.cpp
  ZRFramework/Renderer/Gdi/GDIFontCache.cpp
  ZRFramework/Renderer/Gdi/GDIRenderContextInfo.cpp
  ZRFramework/Renderer/Gdi/GDIRenderer.cpp
  ZRFramework/Renderer/Gdi/PangoText.cpp
  # ZRFramework/Renderer/OpenGL: the OpenGL renderer, textures, display lists, polygons, glyphs
  ZRFramework/Renderer/OpenGL/GLDisplayList.cpp
  ZRFramework/Renderer/OpenGL/GLErrors.cpp
  ZRFramework/Renderer/OpenGL/GLGlyphRenderer.cpp
  ZRFramework/Renderer/OpenGL/GLPolygon.cpp
  ZRFramework/Renderer/OpenGL/GLRenderContextInfo.cpp
  ZRFramework/Renderer/OpenGL/GLRenderer.cpp
  ZRFramework/Renderer/OpenGL/GLRendererShapes.cpp
  ZRFramework/Renderer/OpenGL/GLTexture.cpp
  # ZRFramework/Renderer/FontRenderer: the FreeType font renderer and the font-file table
  ZRFramework/Renderer/FontRenderer/FontFaceFile.cpp
  ZRFramework/Renderer/FontRenderer/FontFileInfo.cpp
  ZRFramework/Renderer/FontRenderer/FontNameReader.cpp
  ZRFramework/Renderer/FontRenderer/FontRenderer.cpp
  ZRFramework/Renderer/FontRenderer/FreetypeFontRenderer.cpp
  # ZRFramework/Renderer/D3D9: the placeholder renderer
  ZRFramework/Renderer/D3D9/D3D9Renderer.cpp
  # ZRFramework/Utilities/Graphics: bitmaps, pixel buffers and the PNG decoder
  ZRFramework/Utilities/Graphics/Bitmap.cpp
  ZRFramework/Utilities/Graphics/PixelBufferPremultiplied.cpp
  ZRFramework/Utilities/Graphics/PngDecoder.cpp
)
# Batched apart: their file-local names clash with their neighbours' in the library's batch, not
# with each other's.
set(ZR_LIB_SOURCES_BATCHED_APART
  ZRFramework/Renderer/FontRenderer/FontFileInfo.cpp
  ZRFramework/Renderer/Gdi/GDIRenderer.cpp
  ZRFramework/Renderer/OpenGL/GLRenderContextInfo.cpp
)
# The straight pixel buffer, the pixel budget and the image files a load counted, header only, in
# a folder whose other headers are the core's.
set(ZR_LIB_HEADERS
  ZRFramework/Utilities/Graphics/CountedImageFiles.h
  ZRFramework/Utilities/Graphics/PixelBudget.h
  ZRFramework/Utilities/Graphics/PixelBuffer.h
)
set(ZR_LIB_DEPS zr_glcontext zr_platform zr_skinbase zr_core PkgConfig::CAIRO PkgConfig::PANGOCAIRO
  PkgConfig::FONTCONFIG PkgConfig::FREETYPE2 PkgConfig::LIBPNG PkgConfig::ZLIB)
