#include "ZRFramework/Utilities/Graphics/PngDecoder.h"

#include <png.h>

#include <cstring>

namespace ZR {

namespace {

RCPtr<LPixelBuffer<int32_t>> Fail(std::string *error, const char *reason) {
  if (error != nullptr) *error = reason;
  return nullptr;
}

}  // namespace

RCPtr<LPixelBuffer<int32_t>> DecodePng(const uint8_t *data, size_t size, std::string *error) {
  if (data == nullptr || size == 0) return Fail(error, "no data");

  // libpng's simplified reader keeps its error handling (and its longjmp) to itself and
  // reports failure through the return values and image.message.
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_memory(&image, data, size) == 0) {
    return Fail(error, image.message);
  }
  const int64_t width = image.width;
  const int64_t height = image.height;
  if (width <= 0 || height <= 0 || width > kMaxPngSide || height > kMaxPngSide ||
      width * height > kMaxPngPixels) {
    png_image_free(&image);
    return Fail(error, "image too large");
  }

  // Blue, green, red, alpha bytes: 0xAARRGGBB words on this machine, 8 bits per channel and
  // not premultiplied.
  image.format = PNG_FORMAT_BGRA;
  RCPtr<LPixelBuffer<int32_t>> pixels;
  try {
    pixels =
        new LPixelBuffer<int32_t>(static_cast<int32_t>(width), static_cast<int32_t>(height), 0);
  } catch (...) {
    png_image_free(&image);
    throw;
  }
  // The row stride is counted in components, which are bytes in an 8-bit format.
  if (png_image_finish_read(&image, nullptr, pixels->GetData(), pixels->GetRowStride(), nullptr) ==
      0) {
    // finish_read has released the reader already.
    return Fail(error, image.message);
  }
  return pixels;
}

}  // namespace ZR
