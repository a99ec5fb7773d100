#include "ZRFramework/Utilities/Graphics/PngDecoder.h"

#include <png.h>

#include <array>
#include <atomic>
#include <cstring>

namespace ZR {

namespace {

RCPtr<LPixelBuffer<int32_t>> Fail(std::string *error, const char *reason) {
  if (error != nullptr) *error = reason;
  return nullptr;
}

std::atomic<uint64_t> gPngDecodes{0};

std::optional<SPngLayout> Refuse(std::string *error, const char *reason) {
  if (error != nullptr) *error = reason;
  return std::nullopt;
}

uint32_t ReadBigEndian(const uint8_t *bytes) {
  return (uint32_t{bytes[0]} << 24) | (uint32_t{bytes[1]} << 16) | (uint32_t{bytes[2]} << 8) | bytes[3];
}

uint32_t PngCrc(const uint8_t *data, size_t size) {
  uint32_t crc = 0xFFFFFFFFu;
  for (size_t i = 0; i < size; ++i) {
    crc ^= data[i];
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

// The depths each colour type may have, as bits of the depth (1, 2, 4, 8, 16).
bool IsKnownDepth(uint8_t colorType, uint8_t depth) {
  switch (colorType) {
    case 0: return depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16;
    case 3: return depth == 1 || depth == 2 || depth == 4 || depth == 8;
    case 2:
    case 4:
    case 6: return depth == 8 || depth == 16;
    default: return false;
  }
}

bool ReadExactly(std::istream &in, uint8_t *into, size_t size) {
  in.read(reinterpret_cast<char *>(into), static_cast<std::streamsize>(size));
  return in.gcount() == static_cast<std::streamsize>(size);
}

}  // namespace

uint64_t GetPngDecodeCount() { return gPngDecodes.load(std::memory_order_relaxed); }

std::optional<SPngLayout> InspectPng(std::istream &in, std::string *error) {
  static constexpr std::array<uint8_t, 8> kSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  // The signature, then the header chunk: its length and type, 13 bytes of data, its checksum.
  std::array<uint8_t, 33> head{};
  if (!ReadExactly(in, head.data(), head.size())) return Refuse(error, "not a PNG image: too short");
  if (std::memcmp(head.data(), kSignature.data(), kSignature.size()) != 0) {
    return Refuse(error, "not a PNG image");
  }
  if (ReadBigEndian(&head[8]) != 13 || std::memcmp(&head[12], "IHDR", 4) != 0) {
    return Refuse(error, "the image has no header chunk");
  }
  if (PngCrc(&head[12], 17) != ReadBigEndian(&head[29])) return Refuse(error, "the header chunk is damaged");
  const int64_t width = ReadBigEndian(&head[16]);
  const int64_t height = ReadBigEndian(&head[20]);
  const uint8_t depth = head[24];
  const uint8_t colorType = head[25];
  if (!IsKnownDepth(colorType, depth) || head[26] != 0 || head[27] != 0 || head[28] > 1) {
    return Refuse(error, "an image kind the decoder does not know");
  }
  if (width <= 0 || height <= 0 || width > kMaxPngSide || height > kMaxPngSide ||
      width * height > kMaxPngPixels) {
    return Refuse(error, "image too large");
  }
  // The chunks after the header, each skipped over, up to the end chunk.
  bool imageData = false;
  for (;;) {
    std::array<uint8_t, 8> chunk{};
    if (!ReadExactly(in, chunk.data(), chunk.size())) return Refuse(error, "the image is cut short");
    const uint32_t length = ReadBigEndian(chunk.data());
    if (length > 0x7FFFFFFFu) return Refuse(error, "a chunk longer than a PNG chunk may be");
    if (std::memcmp(&chunk[4], "IEND", 4) == 0) {
      std::array<uint8_t, 4> checksum{};
      if (!ReadExactly(in, checksum.data(), checksum.size())) return Refuse(error, "the image is cut short");
      break;
    }
    if (std::memcmp(&chunk[4], "IDAT", 4) == 0) imageData = imageData || length > 0;
    // The data and the checksum; a seek past the end shows at the next read.
    in.seekg(static_cast<std::streamoff>(length) + 4, std::ios::cur);
    if (!in) return Refuse(error, "the image is cut short");
  }
  if (!imageData) return Refuse(error, "the image has no image data");
  return SPngLayout{static_cast<int32_t>(width), static_cast<int32_t>(height)};
}

RCPtr<LPixelBuffer<int32_t>> DecodePng(const uint8_t *data, size_t size, std::string *error) {
  if (data == nullptr || size == 0) return Fail(error, "no data");
  gPngDecodes.fetch_add(1, std::memory_order_relaxed);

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
