#pragma once
// Pictures of what the cairo renderer drew, for tests that check drawing by its pixels: a cairo
// renderer made through the renderer factory, the front surface of its render context written
// as a PNG file, and a PNG file read back through the program's own PNG decoder. Tests that use
// it need no cairo header of their own.
#include <string>

#include "ZRFramework/ObjectBase/RefCountedObject.h"
#include "ZRFramework/ObjectBase/ResultCodes.h"
#include "ZRFramework/Renderer/RenderContextInfo.h"
#include "ZRFramework/Renderer/Renderer.h"
#include "ZRFramework/Utilities/Graphics/PixelBuffer.h"

namespace ZR::Testing {

// A cairo renderer (renderer type 1) for a window of that client rectangle; null when it cannot
// be made.
RCPtr<LRenderer> CreateCairoRenderer(const RectT<int32_t> &clientRect);

// Writes the drawing of a cairo renderer's context to the file. E_INVALIDARG for a context of
// another renderer, E_FAIL when the file could not be written.
ZRRESULT WriteRenderContextPng(const RCPtr<LRenderContextInfo> &context, const std::string &path);

// The decoded pixels of a PNG file (straight 0xAARRGGBB); null, with the reason in error, when
// the file cannot be read or decoded.
RCPtr<LPixelBuffer<int32_t>> ReadPngFile(const std::string &path, std::string &error);

}  // namespace ZR::Testing
