#pragma once
// Between the straight (not premultiplied) pixels that bitmaps keep and the premultiplied
// pixels that drawing surfaces work in: 0xAARRGGBB words in the machine's byte order, in which
// each colour channel has been multiplied by alpha / 255.
#include <cstdint>

#include "ZRFramework/Utilities/Graphics/PixelBuffer.h"
#include "ZRFramework/Utilities/Graphics/RectT.h"

namespace ZR {

// Each colour channel times alpha / 255, rounded to the nearest byte; alpha unchanged.
uint32_t PremultiplyArgb(uint32_t straight);
// Each colour channel times 255 / alpha, rounded to the nearest byte and at most 255; a pixel of
// alpha 0 gives 0 (transparent black).
uint32_t UnpremultiplyArgb(uint32_t premultiplied);

// Writes the premultiplied pixels of the source's rectangle into the rows at target, each
// targetStride bytes apart (rectangle width x 4 bytes written per row). Parts of the rectangle
// outside the source come out transparent. An empty rectangle writes nothing.
void CopyPremultiplied(const IPixelBuffer<int32_t> &source, const RectT<int32_t> &rectangle,
                       uint8_t *target, int32_t targetStride);
// The pixels CopyPremultiplied has written since the program started: what drawing has spent on
// premultiplying, which tests bound.
uint64_t GetPremultipliedPixelCount();

// Reads width x height premultiplied pixels from rows sourceStride bytes apart and writes them
// straight into target at (x, y); pixels that fall outside the target are skipped.
void CopyUnpremultiplied(const uint8_t *source, int32_t sourceStride, int32_t width, int32_t height,
                         IPixelBuffer<int32_t> &target, int32_t x, int32_t y);

}  // namespace ZR
