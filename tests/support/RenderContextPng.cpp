/*
 * Drawing goes out through cairo's PNG writer and comes back through DecodePng as a pixel buffer.
 * The writer reports failure as a result code, the reader as null plus a text in error.
 */
#include "tests/support/RenderContextPng.h"

#include <cairo.h>

#include <fstream>
#include <iterator>
#include <vector>

#include "ZRFramework/Renderer/Gdi/GDIRenderContextInfo.h"
#include "ZRFramework/Renderer/Gdi/GDIRenderer.h"
#include "ZRFramework/Utilities/Graphics/PngDecoder.h"

namespace ZR::Testing {

RCPtr<LRenderer> CreateCairoRenderer(const RectT<int32_t> &clientRect) {
  RegisterGDIRenderer();
  return LRenderer::Create(kRendererTypeGDI, clientRect, nullptr);
}

ZRRESULT WriteRenderContextPng(const RCPtr<LRenderContextInfo> &context, const std::string &path) {
  // A null pointer casts to null, so it gets E_INVALIDARG just like another renderer's context.
  const auto *cairoContext = dynamic_cast<const LGDIRenderContextInfo *>(context.Get());
  if (cairoContext == nullptr) return E_INVALIDARG;
  cairo_surface_t *surface = cairoContext->GetFrontSurface()->GetBitmap();
  if (surface == nullptr) return E_FAIL;
  // Completes any drawing cairo still has pending before the pixels are written.
  cairo_surface_flush(surface);
  return cairo_surface_write_to_png(surface, path.c_str()) == CAIRO_STATUS_SUCCESS ? S_OK : E_FAIL;
}

RCPtr<LPixelBuffer<int32_t>> ReadPngFile(const std::string &path, std::string &error) {
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    error = "cannot open " + path;
    return nullptr;
  }
  // The extra parentheses around the first iterator keep this from being parsed as a function
  // declaration.
  const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)),
                                   std::istreambuf_iterator<char>());
  return DecodePng(bytes.data(), bytes.size(), &error);
}

}  // namespace ZR::Testing
