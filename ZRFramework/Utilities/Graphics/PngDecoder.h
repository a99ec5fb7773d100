#pragma once
// PNG images decoded to straight (not premultiplied) 32-bit pixels, whatever the file's colour
// type and depth (palette, grey, 16-bit, transparency chunk). Images in another colour space are
// brought to sRGB.
#include <cstddef>
#include <cstdint>
#include <istream>
#include <optional>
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
// The images DecodePng has begun to decode in this process, for the tests.
uint64_t GetPngDecodeCount();

// What a PNG file's header says of its image.
struct SPngLayout {
  int32_t width = 0;
  int32_t height = 0;
};

// A PNG file checked without inflating any of its pixels: its signature; a header chunk whose
// checksum holds, whose size lies within the limits above and whose colour type, depth,
// compression, filter and interlace methods are ones the decoder knows; then chunks that follow
// one another inside the file to its end chunk, image data among them. Only the header and the
// eight bytes that open each chunk are read, the rest is skipped: the check costs what the count
// of chunks does, never the image's pixels. Null, with the reason in error when given, for a
// file that fails it; a file that passes may still hold image data that does not inflate.
std::optional<SPngLayout> InspectPng(std::istream &in, std::string *error = nullptr);

}  // namespace ZR
