#pragma once
// Rows of 32-bit pixels in memory. A pixel is the value 0xAARRGGBB with straight (not
// premultiplied) alpha, stored in the machine's byte order: blue, green, red, alpha in memory.
// The coordinate type T is the framework's 32-bit integer.
#include <bit>
#include <cstdint>
#include <cstring>
#include <limits>

#include "ZRFramework/ObjectBase/Exceptions.h"
#include "ZRFramework/ObjectBase/RefCountedObject.h"
#include "ZRFramework/Utilities/Storage/Buffer.h"
#include "ZRFramework/Utilities/Storage/BufferT.h"

namespace ZR {

static_assert(std::endian::native == std::endian::little,
              "pixels are kept as blue, green, red, alpha bytes, which is 0xAARRGGBB only on "
              "little-endian machines");

// The 0xAARRGGBB value at a pixel address (which need not be aligned).
inline uint32_t ReadArgb(const uint8_t *pixel) {
  uint32_t value;
  std::memcpy(&value, pixel, 4);
  return value;
}
inline void WriteArgb(uint8_t *pixel, uint32_t argb) { std::memcpy(pixel, &argb, 4); }

template <class T>
class IPixelBuffer {
 public:
  virtual T GetWidth() const = 0;
  virtual T GetHeight() const = 0;
  // Bytes from one row to the next.
  virtual T GetRowStride() const = 0;
  // The first byte of pixel (x, y); null for a pixel outside the image or its memory.
  virtual const uint8_t *GetPixelAddress(T x, T y) const = 0;
  virtual uint8_t *GetPixelAddress(T x, T y) = 0;

 protected:
  virtual ~IPixelBuffer() = default;
};

// The pixel at (x, y), or 0 (transparent black) outside the buffer.
template <class T>
uint32_t ReadPixel(const IPixelBuffer<T> &buffer, T x, T y) {
  const uint8_t *pixel = buffer.GetPixelAddress(x, y);
  return pixel != nullptr ? ReadArgb(pixel) : 0;
}
// Writes the pixel at (x, y); false, writing nothing, outside the buffer.
template <class T>
bool WritePixel(IPixelBuffer<T> &buffer, T x, T y, uint32_t argb) {
  uint8_t *pixel = buffer.GetPixelAddress(x, y);
  if (pixel == nullptr) return false;
  WriteArgb(pixel, argb);
  return true;
}

// The largest width or height of a drawing surface: cairo's image surfaces end at 32767 pixels a
// side, and a size past it can be neither drawn into nor drawn in one piece. Skin sizes are
// checked against it where they are read.
inline constexpr int32_t kLargestSurfaceSide = 32767;

// Pixels in a memory block of their own.
template <class T>
class LPixelBuffer : public IPixelBuffer<T>, public virtual LRefCountedObject {
 public:
  // The rows of a new buffer start 16 bytes apart at least: 4 x width rounded up to 16. Worked
  // out in 64 bits: a width past a quarter of T's range has a stride that T cannot hold.
  static int64_t GetDefaultStride(int64_t width) { return (4 * width + 15) / 16 * 16; }

  // width x height pixels, each row stride bytes long (0: GetDefaultStride). initialPixels,
  // when given, holds stride x height bytes to start from; otherwise the pixels start as
  // transparent black. A negative size or a stride shorter than a row raises "Invalid
  // Argument"; rows whose stride T cannot hold, or a block beyond 4 GiB, "Bad Alloc": a buffer
  // that cannot be made whole is not made at all.
  LPixelBuffer(T width, T height, T stride, const void *initialPixels = nullptr) {
    if (width < 0 || height < 0 || stride < 0 ||
        (stride != 0 && int64_t{stride} < int64_t{4} * width)) {
      ZR_RAISE(InvalidArgument, "negative pixel buffer size or short rows",
               "ZR::LPixelBuffer::LPixelBuffer");
    }
    const int64_t rowBytes = stride != 0 ? int64_t{stride} : GetDefaultStride(width);
    if (rowBytes > int64_t{std::numeric_limits<T>::max()} ||
        rowBytes * height > int64_t{UINT32_MAX}) {
      ZR_RAISE(BadAlloc, nullptr, "ZR::LPixelBuffer::LPixelBuffer");
    }
    const int64_t size = rowBytes * height;
    mWidth = width;
    mHeight = height;
    mStride = static_cast<T>(rowBytes);
    mBlock = RCPtr<LIBuffer>(
        new Block(static_cast<uint32_t>(size), 0, /*zeroFill=*/initialPixels == nullptr));
    if (initialPixels != nullptr && size != 0) {
      std::memcpy(mBlock->GetData(), initialPixels, static_cast<size_t>(size));
    }
  }

  T GetWidth() const override { return mWidth; }
  T GetHeight() const override { return mHeight; }
  T GetRowStride() const override { return mStride; }

  const uint8_t *GetPixelAddress(T x, T y) const override { return AddressOf(x, y); }
  uint8_t *GetPixelAddress(T x, T y) override { return AddressOf(x, y); }

  // The first byte of row 0.
  const uint8_t *GetData() const { return static_cast<const uint8_t *>(mBlock->GetData()); }
  uint8_t *GetData() { return static_cast<uint8_t *>(mBlock->GetData()); }
  uint32_t GetByteSize() const { return mBlock->GetSize(); }

 private:
  // Rows aligned for vector copies.
  using Block = LBufferT<16, 0, 16>;

  uint8_t *AddressOf(T x, T y) const {
    if (x < 0 || y < 0 || x >= mWidth || y >= mHeight) return nullptr;
    const int64_t offset = int64_t{y} * mStride + int64_t{4} * x;
    if (offset + 4 > int64_t{mBlock->GetSize()}) return nullptr;
    return static_cast<uint8_t *>(mBlock->GetData()) + offset;
  }

  T mWidth = 0;
  T mHeight = 0;
  T mStride = 0;  // bytes
  RCPtr<LIBuffer> mBlock;
};

}  // namespace ZR
