#pragma once
// PNG images decoded to straight (not premultiplied) 32-bit pixels, whatever the file's colour
// type and depth (palette, grey, 16-bit, transparency chunk). Images in another colour space are
// brought to sRGB.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "ZRFramework/ObjectBase/RefCountedObject.h"
#include "ZRFramework/Utilities/Graphics/PixelBuffer.h"

namespace ZR {

// The largest image accepted: no side above kMaxPngSide pixels and no more than kMaxPngPixels
// pixels in all, so that a small file cannot ask for gigabytes. A side may be as long as a
// drawing surface's, for which parts and cut-outs are checked: a knob's strip of 150 frames of
// 64 x 128 is 19,200 pixels high.
inline constexpr int32_t kMaxPngSide = kLargestSurfaceSide;
inline constexpr int64_t kMaxPngPixels = int64_t{1} << 26;

// Where a PNG image's bytes come from: outside the program, or its own resources, built with it.
enum class EPngOrigin { kOutside, kBuiltIn };

// The decoded image in a new pixel buffer (rows of GetDefaultStride bytes), or null when the
// bytes are not a PNG image that decodes completely or the image is too large; error, when
// given, then receives the reason. The bytes first pass the check of InspectPng; then the image
// data of an image from outside is inflated once as far as the header's rows need, and data past
// them, or data that ends or fails to inflate before them, refuses the image before its pixels
// are made (the program's own images are spared that second inflating). What the pixels do not
// depend on (text, time and other chunks) is never inflated.
RCPtr<LPixelBuffer<int32_t>> DecodePng(const uint8_t *data, size_t size, std::string *error = nullptr,
                                       EPngOrigin origin = EPngOrigin::kOutside);
// The images DecodePng has begun to decode in this process, for the tests.
uint64_t GetPngDecodeCount();

// What a PNG file's header says of its image.
struct SPngLayout {
  int32_t width = 0;
  int32_t height = 0;
};

// The most bytes of compressed image data that an image whose filtered rows (a filter byte and
// the pixels' bytes, row by row and, when interlaced, pass by pass) take rawBytes in rows rows
// can need.
uint64_t GetMaxPngImageDataBytes(uint64_t rawBytes, uint64_t rows);

// A PNG image checked without inflating any of its pixels: its signature; a header chunk whose
// checksum holds, whose size lies within the limits above and whose colour type, depth,
// compression, filter and interlace methods are ones the decoder knows; then chunks that follow
// one another inside the file to its end chunk, each named by four letters, with image data
// among them in chunks that follow one another and hold no more bytes than the header's rows
// can need (GetMaxPngImageDataBytes). Only the header and the eight bytes that open each chunk
// are read: the check costs what the count of chunks does, never the image's pixels. Null, with
// the reason in error when given, for an image that fails it; one that passes may still hold
// image data that does not inflate.
std::optional<SPngLayout> InspectPng(const uint8_t *data, size_t size, std::string *error = nullptr);
// The same for the file open on fd (read from its start through a buffer, a chunk's data
// skipped, never read).
std::optional<SPngLayout> InspectPngFile(int fd, std::string *error = nullptr);

}  // namespace ZR
