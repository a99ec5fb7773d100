#include "ZRFramework/Utilities/Graphics/PngDecoder.h"

#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstring>
#include <vector>

#include "ZRFramework/Platform/FileSystem.h"

namespace ZR {

namespace {

RCPtr<LPixelBuffer<int32_t>> Fail(std::string *error, const char *reason) {
  if (error != nullptr) *error = reason;
  return nullptr;
}

std::atomic<uint64_t> gPngDecodes{0};

constexpr std::array<uint8_t, 8> kSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
// The signature, then the header chunk: its length and type, 13 bytes of data, its checksum.
constexpr size_t kHeadSize = 33;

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

uint32_t ChannelsOf(uint8_t colorType) {
  switch (colorType) {
    case 2: return 3;
    case 4: return 2;
    case 6: return 4;
    default: return 1;
  }
}

bool IsLetter(uint8_t c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

bool IsType(const uint8_t *type, const char *name) { return std::memcmp(type, name, 4) == 0; }

// The filtered rows of an image: what its compressed data inflates to, and how many rows hold it.
struct SRows {
  uint64_t rawBytes = 0;
  uint64_t count = 0;
};

// Each row is a filter byte and its pixels' bytes. An interlaced image is seven reduced images,
// its pixels taken from every eighth down to every other row and column; a pass that holds no
// pixel has no rows.
SRows RowsOf(uint64_t width, uint64_t height, uint64_t bitsPerPixel, bool interlaced) {
  struct SPass {
    uint64_t x0, y0, dx, dy;
  };
  static constexpr SPass kWhole[] = {{0, 0, 1, 1}};
  static constexpr SPass kAdam7[] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                                     {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};
  SRows rows;
  const auto add = [&](const SPass &pass) {
    if (width <= pass.x0 || height <= pass.y0) return;
    const uint64_t passWidth = (width - pass.x0 + pass.dx - 1) / pass.dx;
    const uint64_t passHeight = (height - pass.y0 + pass.dy - 1) / pass.dy;
    rows.rawBytes += passHeight * (1 + (passWidth * bitsPerPixel + 7) / 8);
    rows.count += passHeight;
  };
  if (interlaced) {
    for (const SPass &pass : kAdam7) add(pass);
  } else {
    add(kWhole[0]);
  }
  return rows;
}

// What a walk over a PNG file's chunks found.
struct SPngScan {
  SPngLayout layout;
  SRows rows;
  uint64_t imageDataBytes = 0;
};

// One chunk as the walk met it: where it starts in the file, its type and the length of its data.
struct SChunkPlace {
  uint64_t offset = 0;
  std::array<uint8_t, 4> type{};
  uint32_t length = 0;
};

// Walks a PNG file of size bytes, reading through readAt(offset, into, count) (true when all
// count bytes were read) and handing every chunk after the header, the end chunk included, to
// visit. Null with the reason for a file that fails the check of InspectPng.
template <class ReadAt, class Visit>
std::optional<SPngScan> ScanPng(uint64_t size, ReadAt &&readAt, Visit &&visit, std::string *error) {
  const auto refuse = [error](const char *reason) -> std::optional<SPngScan> {
    if (error != nullptr) *error = reason;
    return std::nullopt;
  };
  std::array<uint8_t, kHeadSize> head{};
  if (size < head.size() || !readAt(0, head.data(), head.size())) return refuse("not a PNG image: too short");
  if (std::memcmp(head.data(), kSignature.data(), kSignature.size()) != 0) return refuse("not a PNG image");
  if (ReadBigEndian(&head[8]) != 13 || !IsType(&head[12], "IHDR")) return refuse("the image has no header chunk");
  if (PngCrc(&head[12], 17) != ReadBigEndian(&head[29])) return refuse("the header chunk is damaged");
  const uint64_t width = ReadBigEndian(&head[16]);
  const uint64_t height = ReadBigEndian(&head[20]);
  const uint8_t depth = head[24];
  const uint8_t colorType = head[25];
  if (!IsKnownDepth(colorType, depth) || head[26] != 0 || head[27] != 0 || head[28] > 1) {
    return refuse("an image kind the decoder does not know");
  }
  if (width == 0 || height == 0 || width > kMaxPngSide || height > kMaxPngSide ||
      width * height > static_cast<uint64_t>(kMaxPngPixels)) {
    return refuse("image too large");
  }
  SPngScan scan;
  scan.layout = SPngLayout{static_cast<int32_t>(width), static_cast<int32_t>(height)};
  scan.rows = RowsOf(width, height, uint64_t{ChannelsOf(colorType)} * depth, head[28] == 1);
  const uint64_t imageDataBound = GetMaxPngImageDataBytes(scan.rows.rawBytes, scan.rows.count);

  // The chunks after the header, each skipped over, up to the end chunk. A chunk costs the eight
  // bytes that open it; the file's size says whether its data and checksum are there.
  enum class EImageData { kBefore, kInside, kAfter } imageData = EImageData::kBefore;
  for (uint64_t offset = head.size();;) {
    SChunkPlace chunk;
    std::array<uint8_t, 8> opening{};
    if (size - offset < opening.size() || !readAt(offset, opening.data(), opening.size())) {
      return refuse("the image is cut short");
    }
    chunk.offset = offset;
    chunk.length = ReadBigEndian(opening.data());
    std::copy(opening.begin() + 4, opening.end(), chunk.type.begin());
    if (chunk.length > 0x7FFFFFFFu) return refuse("a chunk longer than a PNG chunk may be");
    if (!std::all_of(chunk.type.begin(), chunk.type.end(), IsLetter)) return refuse("a chunk of no PNG type");
    // Its opening, its data and its checksum.
    const uint64_t chunkSize = 12 + uint64_t{chunk.length};
    if (size - offset < chunkSize) return refuse("the image is cut short");
    if (IsType(chunk.type.data(), "IDAT")) {
      if (imageData == EImageData::kAfter) return refuse("image data in chunks apart");
      imageData = EImageData::kInside;
      scan.imageDataBytes += chunk.length;
      if (scan.imageDataBytes > imageDataBound) return refuse("more image data than an image of its size can need");
    } else if (imageData == EImageData::kInside) {
      imageData = EImageData::kAfter;
    }
    visit(chunk);
    if (IsType(chunk.type.data(), "IEND")) break;
    offset += chunkSize;
  }
  if (scan.imageDataBytes == 0) return refuse("the image has no image data");
  return scan;
}

// A file read from its start in pieces of a buffer's size: the walk asks for the opening of each
// chunk, and one read serves every chunk that opens within the same piece.
class LBufferedFileReader {
 public:
  explicit LBufferedFileReader(int fd) : mFd(fd), mBuffer(64 * 1024) {}

  bool ReadAt(uint64_t offset, uint8_t *into, size_t count) {
    if (offset < mStart || offset - mStart + count > mFilled) {
      mFilled = 0;
      if (!Platform::SeekFile(mFd, static_cast<int64_t>(offset), Platform::kSeekFromStart)) return false;
      const Platform::SysResultT<size_t> got = Platform::ReadFile(mFd, mBuffer.data(), mBuffer.size());
      if (!got) return false;
      mStart = offset;
      mFilled = got.value;
      if (count > mFilled) return false;
    }
    std::memcpy(into, mBuffer.data() + (offset - mStart), count);
    return true;
  }

 private:
  int mFd;
  std::vector<uint8_t> mBuffer;
  uint64_t mStart = 0;
  size_t mFilled = 0;
};

// A span of the file's bytes.
struct SBytes {
  const uint8_t *data = nullptr;
  size_t size = 0;
};

// Inflates the image data as far as its rows go, and one byte further: output past the rows,
// or an end or a failure before them, refuses the image; the decoder then inflates no more than
// its rows need. What follows its rows without output (the stream's end, its checksum, empty
// blocks) is read as the decoder reads it, and a failure there is left to the decoder, which
// takes the rows it has.
bool InflatesToItsRows(const std::vector<SBytes> &imageData, uint64_t rawBytes, std::string *error) {
  const auto refuse = [error](const std::string &reason) {
    if (error != nullptr) *error = reason;
    return false;
  };
  z_stream stream{};
  if (inflateInit(&stream) != Z_OK) return refuse("out of memory");
  struct SEnd {
    z_stream &stream;
    ~SEnd() { inflateEnd(&stream); }
  } end{stream};
  std::vector<uint8_t> scratch(64 * 1024);
  uint64_t produced = 0;
  for (const SBytes &piece : imageData) {
    stream.next_in = const_cast<Bytef *>(piece.data);
    stream.avail_in = static_cast<uInt>(piece.size);
    while (stream.avail_in > 0) {
      stream.next_out = scratch.data();
      stream.avail_out = static_cast<uInt>(std::min<uint64_t>(scratch.size(), rawBytes + 1 - produced));
      const uInt room = stream.avail_out;
      const int result = inflate(&stream, Z_NO_FLUSH);
      produced += room - stream.avail_out;
      if (produced > rawBytes) return refuse("image data past the rows of its header");
      if (result == Z_STREAM_END) return produced == rawBytes || refuse("the image data ends before its rows");
      if (result != Z_OK) {
        if (produced == rawBytes) return true;
        return refuse(std::string("image data that does not inflate") +
                      (stream.msg != nullptr ? std::string(": ") + stream.msg : std::string()));
      }
    }
  }
  return produced == rawBytes || refuse("the image data ends before its rows");
}

// The chunks besides the critical ones that decoding reads for the pixels: transparency,
// gamma, chromaticities, colour space, profile, significant bits and background. Of each the
// first counts, as the decoder takes it.
bool IsChunkForThePixels(const std::array<uint8_t, 4> &type) {
  if ((type[0] & 0x20) == 0) return true;
  for (const char *kept : {"tRNS", "gAMA", "cHRM", "sRGB", "iCCP", "sBIT", "bKGD"}) {
    if (IsType(type.data(), kept)) return true;
  }
  return false;
}

}  // namespace

uint64_t GetPngDecodeCount() { return gPngDecodes.load(std::memory_order_relaxed); }

// The most compressed bytes an honest coding of the rows takes. An encoder can always store
// them as they are: blocks of at most 65,535 bytes with five bytes of their own each, inside the
// zlib stream's six. Coding them instead takes under two bytes a raw byte, deflate's longest code
// being 15 bits, besides each block's code tables (a few hundred bytes at most, for a block of
// thousands of codes). An encoder that flushes at every row ends a block there with an empty one
// of at most five bytes and opens the next: 64 bytes a row covers that. The constant covers the
// one block of a small image with its tables, and the wrapper. Data past the bound is no coding
// of the image, and inflating it would cost up to 1,032 bytes of output for each of its bytes,
// deflate's best ratio.
uint64_t GetMaxPngImageDataBytes(uint64_t rawBytes, uint64_t rows) { return 2 * rawBytes + 64 * rows + 1024; }

std::optional<SPngLayout> InspectPng(const uint8_t *data, size_t size, std::string *error) {
  const auto readAt = [data, size](uint64_t offset, uint8_t *into, size_t count) {
    if (offset > size || size - offset < count) return false;
    std::memcpy(into, data + offset, count);
    return true;
  };
  const std::optional<SPngScan> scan = ScanPng(data == nullptr ? 0 : size, readAt, [](const SChunkPlace &) {}, error);
  if (!scan) return std::nullopt;
  return scan->layout;
}

std::optional<SPngLayout> InspectPngFile(int fd, std::string *error) {
  const Platform::SysResultT<int64_t> size = Platform::GetFileLength(fd);
  if (!size) {
    if (error != nullptr) *error = Platform::DescribeFileError(size.error);
    return std::nullopt;
  }
  LBufferedFileReader reader(fd);
  const auto readAt = [&reader](uint64_t offset, uint8_t *into, size_t count) {
    return reader.ReadAt(offset, into, count);
  };
  const std::optional<SPngScan> scan =
      ScanPng(static_cast<uint64_t>(size.value), readAt, [](const SChunkPlace &) {}, error);
  if (!scan) return std::nullopt;
  return scan->layout;
}

RCPtr<LPixelBuffer<int32_t>> DecodePng(const uint8_t *data, size_t size, std::string *error, EPngOrigin origin) {
  if (data == nullptr || size == 0) return Fail(error, "no data");
  gPngDecodes.fetch_add(1, std::memory_order_relaxed);

  // The chunks are walked first, as the check at load walks them; the image data is gathered,
  // and so are the chunks the pixels depend on.
  std::vector<SBytes> imageData;
  std::vector<SBytes> kept;
  size_t keptSize = kHeadSize;
  std::vector<std::array<uint8_t, 4>> keptTypes;
  const auto readAt = [data, size](uint64_t offset, uint8_t *into, size_t count) {
    if (offset > size || size - offset < count) return false;
    std::memcpy(into, data + offset, count);
    return true;
  };
  std::string reason;
  const std::optional<SPngScan> scan = ScanPng(
      size, readAt,
      [&](const SChunkPlace &chunk) {
        const uint8_t *start = data + chunk.offset;
        if (IsType(chunk.type.data(), "IDAT")) imageData.push_back({start + 8, chunk.length});
        const bool critical = (chunk.type[0] & 0x20) == 0;
        if (!IsChunkForThePixels(chunk.type)) return;
        if (!critical) {
          if (std::find(keptTypes.begin(), keptTypes.end(), chunk.type) != keptTypes.end()) return;
          keptTypes.push_back(chunk.type);
        }
        kept.push_back({start, 12 + size_t{chunk.length}});
        keptSize += 12 + size_t{chunk.length};
      },
      &reason);
  if (!scan) {
    if (error != nullptr) *error = reason;
    return nullptr;
  }
  if (origin == EPngOrigin::kOutside && !InflatesToItsRows(imageData, scan->rows.rawBytes, &reason)) {
    if (error != nullptr) *error = reason;
    return nullptr;
  }
  // The decoder reads every chunk it is given, and inflates those of text: it is given the
  // signature, the header and the kept chunks, copied only when anything is left out. It never
  // reads past the end chunk.
  std::vector<uint8_t> only;
  const uint8_t *given = data;
  size_t givenSize = size;
  if (keptSize != static_cast<size_t>(kept.back().data + kept.back().size - data)) {
    only.reserve(keptSize);
    only.insert(only.end(), data, data + kHeadSize);
    for (const SBytes &chunk : kept) only.insert(only.end(), chunk.data, chunk.data + chunk.size);
    given = only.data();
    givenSize = only.size();
  }

  // libpng's simplified reader keeps its error handling (and its longjmp) to itself and
  // reports failure through the return values and image.message.
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_memory(&image, given, givenSize) == 0) {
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
