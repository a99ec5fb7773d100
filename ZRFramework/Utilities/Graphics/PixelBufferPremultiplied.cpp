/*
 * Converts pixels between straight and premultiplied alpha, one at a time or as rectangles.
 * CopyPremultiplied clips a rectangle to its source and passes the pixels through PremultiplyArgb
 * into raw rows; CopyUnpremultiplied takes such rows back through UnpremultiplyArgb into a pixel
 * buffer. The two share no state but an atomic count of premultiplied pixels, which only the first
 * raises.
 */
#include "ZRFramework/Utilities/Graphics/PixelBufferPremultiplied.h"

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstring>

namespace ZR {

namespace {

// c x a / 255 rounded to the nearest integer, exactly, for bytes c and a.
uint32_t MultiplyBytes(uint32_t c, uint32_t a) {
  // For c = 200 and a = 128, t is 25728 and the result (25728 + 100) >> 8 = 100, without a
  // division.
  const uint32_t t = c * a + 128;
  return (t + (t >> 8)) >> 8;
}

// a must not be 0. Adding a / 2 rounds to nearest: 100 at alpha 128 gives 25564 / 128 = 199, so a
// round trip from 200 can lose one. The cap keeps a channel larger than its alpha from spilling
// into the next channel's bits.
uint32_t DivideByAlpha(uint32_t c, uint32_t a) { return std::min(255u, (c * 255 + a / 2) / a); }

std::atomic<uint64_t> gPremultipliedPixels{0};

}  // namespace

uint32_t PremultiplyArgb(uint32_t straight) {
  const uint32_t a = straight >> 24;
  if (a == 255) return straight;
  if (a == 0) return 0;
  return a << 24 | MultiplyBytes((straight >> 16) & 0xFF, a) << 16 |
         MultiplyBytes((straight >> 8) & 0xFF, a) << 8 | MultiplyBytes(straight & 0xFF, a);
}

uint32_t UnpremultiplyArgb(uint32_t premultiplied) {
  const uint32_t a = premultiplied >> 24;
  if (a == 255) return premultiplied;
  // Also keeps a zero divisor from DivideByAlpha.
  if (a == 0) return 0;
  return a << 24 | DivideByAlpha((premultiplied >> 16) & 0xFF, a) << 16 |
         DivideByAlpha((premultiplied >> 8) & 0xFF, a) << 8 |
         DivideByAlpha(premultiplied & 0xFF, a);
}

void CopyPremultiplied(const IPixelBuffer<int32_t> &source, const RectT<int32_t> &rectangle,
                       uint8_t *target, int32_t targetStride) {
  if (rectangle.width <= 0 || rectangle.height <= 0) return;
  // Counts the whole rectangle, including pixels outside the source.
  gPremultipliedPixels.fetch_add(static_cast<uint64_t>(rectangle.width) * static_cast<uint64_t>(rectangle.height),
                                 std::memory_order_relaxed);
  // The columns of the rectangle that lie in the source; the rest comes out transparent.
  const int64_t left = std::max<int64_t>(rectangle.x, 0);
  // Summed in 64 bits so that x + width cannot overflow. With x = -2, width 5 and a source 10
  // wide, columns 0 to 2 are read and written from byte 8 of the row.
  const int64_t right = std::min<int64_t>(int64_t{rectangle.x} + rectangle.width, source.GetWidth());
  for (int32_t row = 0; row < rectangle.height; ++row) {
    uint8_t *out = target + int64_t{row} * targetStride;
    // Clearing first lets the skipped rows and columns below stay transparent.
    std::memset(out, 0, size_t{4} * static_cast<size_t>(rectangle.width));
    const int64_t y = int64_t{rectangle.y} + row;
    if (y < 0 || y >= source.GetHeight() || left >= right) continue;
    // The pixels of a row lie four bytes apart: read from the first on, where the buffer holds
    // the whole run, else one by one.
    const auto first = static_cast<int32_t>(left);
    const auto last = static_cast<int32_t>(right - 1);
    const uint8_t *in = source.GetPixelAddress(first, static_cast<int32_t>(y));
    const uint8_t *end = source.GetPixelAddress(last, static_cast<int32_t>(y));
    uint8_t *into = out + size_t{4} * static_cast<size_t>(left - rectangle.x);
    // A null end address fails this comparison too, leaving the row to ReadPixel, which gives 0
    // where there is no memory.
    if (in != nullptr && end == in + size_t{4} * static_cast<size_t>(last - first)) {
      for (int32_t x = first; x <= last; ++x, in += 4, into += 4) WriteArgb(into, PremultiplyArgb(ReadArgb(in)));
    } else {
      for (int32_t x = first; x <= last; ++x, into += 4) {
        WriteArgb(into, PremultiplyArgb(ReadPixel(source, x, static_cast<int32_t>(y))));
      }
    }
  }
}

uint64_t GetPremultipliedPixelCount() { return gPremultipliedPixels.load(std::memory_order_relaxed); }

void CopyUnpremultiplied(const uint8_t *source, int32_t sourceStride, int32_t width, int32_t height,
                         IPixelBuffer<int32_t> &target, int32_t x, int32_t y) {
  for (int32_t row = 0; row < height; ++row) {
    const int64_t ty = int64_t{y} + row;
    if (ty < 0 || ty >= target.GetHeight()) continue;
    const uint8_t *in = source + int64_t{row} * sourceStride;
    for (int32_t column = 0; column < width; ++column) {
      const int64_t tx = int64_t{x} + column;
      if (tx < 0 || tx >= target.GetWidth()) continue;
      WritePixel(target, static_cast<int32_t>(tx), static_cast<int32_t>(ty),
                 UnpremultiplyArgb(ReadArgb(in + size_t{4} * static_cast<size_t>(column))));
    }
  }
}

}  // namespace ZR
