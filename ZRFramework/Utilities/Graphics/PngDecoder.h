#pragma once
// PNG images decoded to straight (not premultiplied) 32-bit pixels, whatever the file's colour
// type and depth (palette, grey, 16-bit, transparency chunk). Images in another colour space are
// brought to sRGB.
#include <cstddef>
#include <cstdint>
#include <string>

#include "ZRFramework/ObjectBase/RefCountedObject.h"
#include "ZRFramework/Utilities/Graphics/PixelBuffer.h"

namespace ZR {

// The largest image accepted: no side above kMaxPngSide pixels and no more than kMaxPngPixels
// pixels in all, so that a small file cannot ask for gigabytes.
inline constexpr int32_t kMaxPngSide = 16384;
inline constexpr int64_t kMaxPngPixels = int64_t{1} << 26;

// The decoded image in a new pixel buffer (rows of GetDefaultStride bytes), or null when the
// bytes are not a PNG image that decodes completely or the image is too large; error, when
// given, then receives the reason.
RCPtr<LPixelBuffer<int32_t>> DecodePng(const uint8_t *data, size_t size,
                                       std::string *error = nullptr);

}  // namespace ZR
