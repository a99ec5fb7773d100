#pragma once
// PNG files put together chunk by chunk, every checksum right, for the tests of what the decoder
// and the checks at load make of sound framing around image data that lies. The bytes are kept
// in strings, which the unoptimised test code fills and copies as fast as memory allows.
#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace ZR::Testing {

inline const uint8_t *BytesOf(const std::string &png) { return reinterpret_cast<const uint8_t *>(png.data()); }

// How libpng is to write an image.
struct SPngEncoding {
  uint32_t width = 0;
  uint32_t height = 0;
  int depth = 8;
  int colorType = PNG_COLOR_TYPE_RGB_ALPHA;  // a palette image gets 16 black entries
  bool interlaced = false;
  int level = 6;           // zlib's compression level: 0 stores
  bool flushRows = false;  // the stream flushed after every row
};

inline void AppendWrittenPng(png_structp png, png_bytep data, png_size_t size) {
  static_cast<std::string *>(png_get_io_ptr(png))->append(reinterpret_cast<const char *>(data), size);
}

inline void FlushNoWrittenPng(png_structp) {}

// The image libpng writes of the rows (each of the row bytes libpng gives the encoding, no
// filter; every pass of an interlaced image takes its pixels from them). libpng reports errors by
// jumping back to the set-up point, so nothing between it and the calls needs a destructor.
inline bool WritePngWithLibpng(const SPngEncoding &e, const std::vector<std::vector<uint8_t>> &rows,
                               std::string *out) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (png == nullptr) return false;
  png_infop info = png_create_info_struct(png);
  if (info == nullptr || setjmp(png_jmpbuf(png)) != 0) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_set_write_fn(png, out, &AppendWrittenPng, &FlushNoWrittenPng);
  png_set_IHDR(png, info, e.width, e.height, e.depth, e.colorType,
               e.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_color palette[16] = {};
  if (e.colorType == PNG_COLOR_TYPE_PALETTE) png_set_PLTE(png, info, palette, 16);
  png_set_compression_level(png, e.level);
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
  if (e.flushRows) png_set_flush(png, 1);
  png_write_info(png, info);
  const int passes = png_set_interlace_handling(png);
  for (int pass = 0; pass < passes; ++pass) {
    for (uint32_t y = 0; y < e.height; ++y) png_write_row(png, rows[y].data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

// A one-bit grey image of side x side, all black: a few kilobytes of file for millions of pixels.
inline std::string BlankPng(uint32_t side) {
  SPngEncoding encoding;
  encoding.width = side;
  encoding.height = side;
  encoding.depth = 1;
  encoding.colorType = PNG_COLOR_TYPE_GRAY;
  std::string out;
  WritePngWithLibpng(encoding, std::vector<std::vector<uint8_t>>(side, std::vector<uint8_t>((side + 7) / 8, 0)), &out);
  return out;
}

inline void AppendBigEndian(std::string &out, uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<char>(value >> shift));
}

// A chunk of the type (four letters) with its length and checksum.
inline void AppendPngChunk(std::string &png, const char *type, const std::string &data) {
  png.reserve(png.size() + 12 + data.size());
  AppendBigEndian(png, static_cast<uint32_t>(data.size()));
  png.append(type, 4);
  png.append(data);
  uLong crc = crc32(0, reinterpret_cast<const Bytef *>(type), 4);
  crc = crc32(crc, BytesOf(data), static_cast<uInt>(data.size()));
  AppendBigEndian(png, static_cast<uint32_t>(crc));
}

// The signature and the header chunk.
inline std::string PngHead(uint32_t width, uint32_t height, uint8_t depth = 8, uint8_t colorType = 6,
                           uint8_t interlace = 0) {
  std::string png = "\x89PNG\r\n\x1A\n";
  std::string header;
  AppendBigEndian(header, width);
  AppendBigEndian(header, height);
  for (const uint8_t b : {depth, colorType, uint8_t{0}, uint8_t{0}, interlace}) header.push_back(static_cast<char>(b));
  AppendPngChunk(png, "IHDR", header);
  return png;
}

// A zlib stream of count zero bytes, compressed as well as zlib can, a megabyte at a time.
inline std::string ZerosDeflated(uint64_t count) {
  z_stream stream{};
  deflateInit(&stream, Z_BEST_COMPRESSION);
  const std::string zeros(1 << 20, '\0');
  std::string out;
  std::vector<Bytef> piece(64 * 1024);
  for (;;) {
    const uint64_t now = std::min<uint64_t>(count, zeros.size());
    count -= now;
    stream.next_in = const_cast<Bytef *>(BytesOf(zeros));
    stream.avail_in = static_cast<uInt>(now);
    const int flush = count == 0 ? Z_FINISH : Z_NO_FLUSH;
    int result = Z_OK;
    do {
      stream.next_out = piece.data();
      stream.avail_out = static_cast<uInt>(piece.size());
      result = deflate(&stream, flush);
      out.append(reinterpret_cast<const char *>(piece.data()), piece.size() - stream.avail_out);
    } while (stream.avail_out == 0 || (flush == Z_FINISH && result != Z_STREAM_END));
    if (count == 0) break;
  }
  deflateEnd(&stream);
  return out;
}

// An RGBA image of the header's size over the image data given, in one chunk, and its end.
inline std::string PngOverImageData(uint32_t width, uint32_t height, const std::string &imageData) {
  std::string png = PngHead(width, height);
  AppendPngChunk(png, "IDAT", imageData);
  AppendPngChunk(png, "IEND", {});
  return png;
}

// Writes the file of an RGBA image of the header's size over size zero bytes of image data in
// one chunk, every checksum right, the data a hole in the file: a file as long as any costs
// neither time nor memory to make.
inline void WriteSparsePng(const std::string &path, uint32_t width, uint32_t height, uint32_t size) {
  std::string opening = PngHead(width, height);
  AppendBigEndian(opening, size);
  opening += "IDAT";
  const std::string zeros(64 * 1024, '\0');
  uLong crc = crc32(0, reinterpret_cast<const Bytef *>("IDAT"), 4);
  for (uint32_t done = 0; done < size;) {
    const uint32_t now = std::min<uint32_t>(size - done, static_cast<uint32_t>(zeros.size()));
    crc = crc32(crc, BytesOf(zeros), now);
    done += now;
  }
  std::string closing;
  AppendBigEndian(closing, static_cast<uint32_t>(crc));
  AppendPngChunk(closing, "IEND", {});
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(opening.data(), static_cast<std::streamsize>(opening.size()));
  file.seekp(size, std::ios::cur);
  file.write(closing.data(), static_cast<std::streamsize>(closing.size()));
}

// A transparent RGBA image of the size whose rows are all there, in a sound stream.
inline std::string TransparentPng(uint32_t width, uint32_t height) {
  return PngOverImageData(width, height, ZerosDeflated(uint64_t{height} * (1 + uint64_t{width} * 4)));
}

// Sound framing around image data that cannot inflate: a zlib stream opening a block of the
// reserved kind, and filler.
inline std::string UninflatablePng(uint32_t width, uint32_t height) {
  std::string data = "\x78\x9C\x07";
  data.resize(64, '\0');
  return PngOverImageData(width, height, data);
}

}  // namespace ZR::Testing
