// PNG decoding to straight 32-bit pixels, the limits on what a file may ask for, pixel buffers,
// and the conversion between straight and premultiplied pixels.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "EmbeddedResources/RegisterRenderBitmapTestResources.h"
#include "ZRFramework/Platform/EmbeddedResources.h"
#include "ZRFramework/Platform/FileSystem.h"
#include "ZRFramework/Utilities/Graphics/PixelBuffer.h"
#include "ZRFramework/Utilities/Graphics/PixelBufferPremultiplied.h"
#include "ZRFramework/Utilities/Graphics/PngDecoder.h"
#include "tests/support/PngBytes.h"
#include "tests/support/TempFolder.h"
#include "tests/zr_render/CairoTestSupport.h"

namespace ZR {
namespace {

std::vector<uint8_t> ResourceBytes(const char *name) {
  RegisterRenderBitmapTestResources();
  const auto found = Platform::FindEmbeddedResource("GDIPLUS", name);
  EXPECT_TRUE(found.has_value()) << name;
  if (!found) return {};
  return std::vector<uint8_t>(found->begin(), found->end());
}

using Testing::AppendPngChunk;
using Testing::BytesOf;
using Testing::Hex;
using Testing::PngHead;
using Testing::PngOverImageData;
using Testing::SPngEncoding;
using Testing::WritePngWithLibpng;
using Testing::TransparentPng;
using Testing::UninflatablePng;
using Testing::ZerosDeflated;
using Platform::Testing::TempFolder;

struct ExpectedPixel {
  int32_t x;
  int32_t y;
  uint32_t argb;
};

TEST(PngDecoderTest, DecodesEveryColourTypeToStraightArgb) {
  const struct {
    const char *name;
    int32_t width;
    int32_t height;
    std::vector<ExpectedPixel> pixels;
  } cases[] = {
      {"rgba8.png",
       4,
       3,
       {{0, 0, 0xFFFF0000},
        {1, 0, 0xFF00FF00},
        {2, 0, 0xFF0000FF},
        {3, 0, 0xFFFFFFFF},
        // Colours under partial alpha keep their full values: nothing is premultiplied.
        {0, 1, 0x80C86432},
        {1, 1, 0x010A141E},
        {1, 2, 0xFDFAFBFC},
        {2, 2, 0x80808080},
        {3, 2, 0x08402010},
        {0, 2, 0x04010203},
        {3, 1, 0xFF000000}}},
      {"palette.png",
       3,
       2,
       {{1, 0, 0x8000FF00},
        {2, 0, 0xFF0000FF},
        {0, 1, 0xFFFFFF00},
        {1, 1, 0xFF0000FF},
        {2, 1, 0x8000FF00}}},
      {"grey1.png",
       8,
       1,
       {{0, 0, 0xFF000000}, {1, 0, 0xFFFFFFFF}, {6, 0, 0xFF000000}, {7, 0, 0xFFFFFFFF}}},
      {"rgb16.png", 2, 1, {{0, 0, 0xFFFF00FF}, {1, 0, 0xFF00FF00}}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<uint8_t> bytes = ResourceBytes(c.name);
    std::string error;
    const RCPtr<LPixelBuffer<int32_t>> image = DecodePng(bytes.data(), bytes.size(), &error);
    ASSERT_FALSE(image.IsNull()) << error;
    EXPECT_EQ(image->GetWidth(), c.width);
    EXPECT_EQ(image->GetHeight(), c.height);
    EXPECT_EQ(image->GetRowStride(), LPixelBuffer<int32_t>::GetDefaultStride(c.width));
    for (const ExpectedPixel &p : c.pixels) {
      EXPECT_EQ(Hex(ReadPixel<int32_t>(*image.Get(), p.x, p.y)), Hex(p.argb))
          << "at " << p.x << "," << p.y;
    }
  }
}

// ---- Refused input ----

std::vector<uint8_t> ToBytes(const std::string &bytes) { return std::vector<uint8_t>(bytes.begin(), bytes.end()); }

TEST(PngDecoderTest, RefusesBytesThatAreNoCompleteImageOrAskForTooMuchMemory) {
  const std::vector<uint8_t> rgba = ResourceBytes("rgba8.png");
  const struct {
    const char *name;
    std::vector<uint8_t> bytes;
  } cases[] = {
      {"nothing", {}},
      {"not a PNG", {'G', 'I', 'F', '8', '9', 'a', 0, 0, 0, 0}},
      {"cut short inside the image data", ResourceBytes("truncated.png")},
      {"only the signature", std::vector<uint8_t>(rgba.begin(), rgba.begin() + 8)},
      {"a side above the limit", ToBytes(PngHead(kMaxPngSide + 1, 1))},
      {"more pixels than the limit", ToBytes(PngHead(kMaxPngSide, kMaxPngSide))},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    std::string error;
    EXPECT_TRUE(DecodePng(c.bytes.data(), c.bytes.size(), &error).IsNull());
    EXPECT_FALSE(error.empty());
  }
}

// The check at load reads headers and skips chunks: it passes what decodes, with its size, and
// refuses what is not a PNG image, is cut short or asks for too much, without decoding.
TEST(PngDecoderTest, TheHeaderCheckPassesWhatDecodesAndRefusesWhatIsNoCompleteImage) {
  for (const char *name : {"rgba8.png", "palette.png", "grey1.png", "rgb16.png"}) {
    SCOPED_TRACE(name);
    const std::vector<uint8_t> bytes = ResourceBytes(name);
    std::string error;
    const std::optional<SPngLayout> layout = InspectPng(bytes.data(), bytes.size(), &error);
    ASSERT_TRUE(layout.has_value()) << error;
    const RCPtr<LPixelBuffer<int32_t>> image = DecodePng(bytes.data(), bytes.size());
    ASSERT_FALSE(image.IsNull());
    EXPECT_EQ(layout->width, image->GetWidth());
    EXPECT_EQ(layout->height, image->GetHeight());
  }
  const std::vector<uint8_t> rgba = ResourceBytes("rgba8.png");
  std::vector<uint8_t> damagedHeader = rgba;
  damagedHeader[20] ^= 1;
  std::vector<uint8_t> unknownDepth = ToBytes(PngHead(4, 4));
  unknownDepth[24] = 3;
  const struct {
    const char *name;
    std::vector<uint8_t> bytes;
  } cases[] = {
      {"nothing", {}},
      {"not a PNG", {'G', 'I', 'F', '8', '9', 'a', 0, 0, 0, 0}},
      {"cut short inside the image data", ResourceBytes("truncated.png")},
      {"cut short before its end chunk", std::vector<uint8_t>(rgba.begin(), rgba.end() - 6)},
      {"only the signature", std::vector<uint8_t>(rgba.begin(), rgba.begin() + 8)},
      {"a header and nothing more", ToBytes(PngHead(4, 4))},
      {"a damaged header", damagedHeader},
      {"a depth its colour type does not have", unknownDepth},
      {"a side above the limit", ToBytes(PngHead(kMaxPngSide + 1, 1))},
      {"more pixels than the limit", ToBytes(PngHead(kMaxPngSide, kMaxPngSide))},
  };
  const uint64_t decodes = GetPngDecodeCount();
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    std::string error;
    EXPECT_FALSE(InspectPng(c.bytes.data(), c.bytes.size(), &error).has_value());
    EXPECT_FALSE(error.empty());
  }
  EXPECT_EQ(GetPngDecodeCount(), decodes);
}

// A side may be as long as a drawing surface's: sprite strips of many frames are long and
// narrow. Each pixel tells where it is, so that the far end is seen decoded in its place.
TEST(PngDecoderTest, AnImageWhoseSidesADrawingSurfaceHoldsDecodes) {
  const struct {
    const char *name;
    uint32_t width;
    uint32_t height;
  } cases[] = {
      {"a knob's strip of 150 frames", 64, 19200},
      {"a wide strip", 20000, 8},
      {"the longest row", kLargestSurfaceSide, 1},
      {"the longest column", 1, kLargestSurfaceSide},
  };
  const auto pixel = [](uint32_t x, uint32_t y) { return 0xFF000000u | (y & 0xFFFF) << 8 | (x & 0xFF); };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    SPngEncoding encoding;
    encoding.width = c.width;
    encoding.height = c.height;
    encoding.level = 1;
    std::vector<std::vector<uint8_t>> rows(c.height, std::vector<uint8_t>(size_t{4} * c.width));
    for (uint32_t y = 0; y < c.height; ++y) {
      for (uint32_t x = 0; x < c.width; ++x) {
        const uint32_t argb = pixel(x, y);
        uint8_t *rgba = &rows[y][size_t{4} * x];
        rgba[0] = static_cast<uint8_t>(argb >> 16);
        rgba[1] = static_cast<uint8_t>(argb >> 8);
        rgba[2] = static_cast<uint8_t>(argb);
        rgba[3] = 0xFF;
      }
    }
    std::string bytes;
    ASSERT_TRUE(WritePngWithLibpng(encoding, rows, &bytes));
    std::string error;
    const std::optional<SPngLayout> layout = InspectPng(BytesOf(bytes), bytes.size(), &error);
    ASSERT_TRUE(layout.has_value()) << error;
    EXPECT_EQ(layout->width, static_cast<int32_t>(c.width));
    EXPECT_EQ(layout->height, static_cast<int32_t>(c.height));
    const RCPtr<LPixelBuffer<int32_t>> image = DecodePng(BytesOf(bytes), bytes.size(), &error);
    ASSERT_FALSE(image.IsNull()) << error;
    ASSERT_EQ(image->GetWidth(), static_cast<int32_t>(c.width));
    ASSERT_EQ(image->GetHeight(), static_cast<int32_t>(c.height));
    const std::pair<uint32_t, uint32_t> places[] = {{0, 0}, {c.width - 1, c.height - 1}, {c.width / 2, c.height / 2}};
    for (const auto &[x, y] : places) {
      EXPECT_EQ(Hex(ReadPixel<int32_t>(*image.Get(), static_cast<int32_t>(x), static_cast<int32_t>(y))),
                Hex(pixel(x, y)))
          << "at " << x << "," << y;
    }
  }
}

// ---- Image data the rows do not need ----

// Rows of bytes that no coder compresses, so that stored blocks, the largest honest coding,
// carry them.
std::vector<uint8_t> NoisyRow(size_t size, uint32_t &seed) {
  std::vector<uint8_t> row(size);
  for (uint8_t &byte : row) {
    seed = seed * 1664525u + 1013904223u;
    byte = static_cast<uint8_t>(seed >> 24);
  }
  return row;
}

// What an encoder may honestly write passes the check and decodes: every pass of an interlaced
// image counted with its rows, and the largest codings (stored rows, a flush at every row, the
// narrowest and the flattest images) within the bound on the image data.
TEST(PngDecoderTest, EveryHonestCodingPassesTheChecksAndDecodes) {
  struct SEncoding {
    const char *name;
    SPngEncoding png;
  };
  const SEncoding encodings[] = {
      {"rgba, stored", {40, 30, 8, PNG_COLOR_TYPE_RGB_ALPHA, false, 0, false}},
      {"rgba, stored, flushed at every row", {40, 30, 8, PNG_COLOR_TYPE_RGB_ALPHA, false, 0, true}},
      {"rgba, compressed, flushed at every row", {40, 30, 8, PNG_COLOR_TYPE_RGB_ALPHA, false, 9, true}},
      {"one pixel wide, flushed at every row", {1, 3000, 8, PNG_COLOR_TYPE_RGB_ALPHA, false, 0, true}},
      {"one row", {3000, 1, 8, PNG_COLOR_TYPE_RGB_ALPHA, false, 0, false}},
      {"one pixel", {1, 1, 1, PNG_COLOR_TYPE_GRAY, false, 9, false}},
      {"interlaced, one pixel", {1, 1, 8, PNG_COLOR_TYPE_RGB_ALPHA, true, 0, false}},
      {"interlaced, passes of odd sizes", {9, 17, 8, PNG_COLOR_TYPE_RGB_ALPHA, true, 0, true}},
      {"interlaced, narrower than a pass", {3, 5, 16, PNG_COLOR_TYPE_RGB_ALPHA, true, 0, false}},
      {"interlaced, one bit a pixel", {13, 11, 1, PNG_COLOR_TYPE_GRAY, true, 0, true}},
      {"interlaced palette, four bits a pixel", {21, 6, 4, PNG_COLOR_TYPE_PALETTE, true, 6, false}},
      {"sixteen bits a channel", {33, 7, 16, PNG_COLOR_TYPE_RGB, false, 0, true}},
  };
  for (const SEncoding &e : encodings) {
    SCOPED_TRACE(e.name);
    const size_t channels = e.png.colorType == PNG_COLOR_TYPE_RGB_ALPHA ? 4 : e.png.colorType == PNG_COLOR_TYPE_RGB ? 3 : 1;
    std::vector<std::vector<uint8_t>> rows;
    uint32_t seed = 7;
    for (uint32_t y = 0; y < e.png.height; ++y) rows.push_back(NoisyRow((e.png.width * e.png.depth * channels + 7) / 8, seed));
    std::string bytes;
    ASSERT_TRUE(WritePngWithLibpng(e.png, rows, &bytes));
    std::string error;
    const std::optional<SPngLayout> layout = InspectPng(BytesOf(bytes), bytes.size(), &error);
    ASSERT_TRUE(layout.has_value()) << error;
    EXPECT_EQ(layout->width, static_cast<int32_t>(e.png.width));
    EXPECT_EQ(layout->height, static_cast<int32_t>(e.png.height));
    const RCPtr<LPixelBuffer<int32_t>> image = DecodePng(BytesOf(bytes), bytes.size(), &error);
    ASSERT_FALSE(image.IsNull()) << error;
    EXPECT_EQ(image->GetWidth(), static_cast<int32_t>(e.png.width));
  }
}

// Framing, header and checksums all sound, the image data lies about the rows: the check at
// load refuses more bytes than the rows can need, and the decoder data that inflates past them,
// before it has inflated more than the rows.
TEST(PngDecoderTest, ImageDataPastWhatTheRowsNeedIsRefused) {
  // 8 x 8 RGBA: 8 rows of a filter byte and 32 bytes.
  constexpr uint64_t kRows8 = 8 * (1 + 8 * 4);
  // 64 x 64: a megabyte of zeros past the rows deflates to far fewer bytes than such rows may take.
  constexpr uint64_t kRows64 = 64 * (1 + 64 * 4);
  const std::string past64 = ZerosDeflated(kRows64 + (1u << 20));
  ASSERT_LE(past64.size(), GetMaxPngImageDataBytes(kRows64, 64));
  std::string apart = PngHead(8, 8);
  const std::string rows8 = ZerosDeflated(kRows8);
  AppendPngChunk(apart, "IDAT", rows8.substr(0, 4));
  AppendPngChunk(apart, "tEXt", std::string("k\0v", 3));
  AppendPngChunk(apart, "IDAT", rows8.substr(4));
  AppendPngChunk(apart, "IEND", {});
  const struct {
    const char *name;
    std::string bytes;
    const char *atLoad;    // what the check at load refuses it for; null: it passes
    const char *atDecode;  // what decoding refuses it for
  } cases[] = {
      {"8 x 8 over a megabyte of image data", PngOverImageData(8, 8, std::string(1 << 20, '\0')),
       "more image data than an image of its size can need", "more image data than an image of its size can need"},
      {"64 x 64 whose data inflates a megabyte past its rows", PngOverImageData(64, 64, past64), nullptr,
       "image data past the rows of its header"},
      {"image data that ends before the rows", PngOverImageData(8, 8, ZerosDeflated(kRows8 - 1)), nullptr,
       "the image data ends before its rows"},
      {"image data that does not inflate", UninflatablePng(8, 8), nullptr, "image data that does not inflate"},
      {"image data in chunks apart", apart, "image data in chunks apart", "image data in chunks apart"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    std::string error;
    EXPECT_EQ(InspectPng(BytesOf(c.bytes), c.bytes.size(), &error).has_value(), c.atLoad == nullptr) << error;
    if (c.atLoad != nullptr) {
      EXPECT_EQ(error, c.atLoad);
    }
    error.clear();
    EXPECT_TRUE(DecodePng(BytesOf(c.bytes), c.bytes.size(), &error).IsNull());
    EXPECT_EQ(error.rfind(c.atDecode, 0), 0u) << error;
  }
  // Rows that end the stream right where they end decode.
  const std::string sound = TransparentPng(64, 64);
  EXPECT_FALSE(DecodePng(BytesOf(sound), sound.size()).IsNull());
}

// Chunks the pixels do not depend on are left out of the decoding, so that no text chunk is
// inflated: an image among text, compressed text, time and chunks of no known kind, before and
// after its image data, decodes to its pixels without them; a second transparency chunk, which
// the decoder would pass over, changes nothing either.
TEST(PngDecoderTest, ChunksThePixelsDoNotNeedChangeNothing) {
  const std::vector<uint8_t> plain = ResourceBytes("palette.png");
  const std::string bytes(plain.begin(), plain.end());
  // Where the chunks after the header start, and where the image data starts.
  const size_t head = 33;
  const size_t data = bytes.find("IDAT") - 4;
  std::string text;
  AppendPngChunk(text, "tEXt", std::string("Comment\0words", 13));
  const std::string deflated = ZerosDeflated(1 << 20);
  AppendPngChunk(text, "zTXt", std::string("Big\0\0", 5) + deflated);
  AppendPngChunk(text, "tIME", std::string(7, '\1'));
  AppendPngChunk(text, "abCd", "");
  std::string transparency;
  AppendPngChunk(transparency, "tRNS", std::string(3, '\0'));
  const std::string mixed = bytes.substr(0, head) + text + bytes.substr(head, data - head) + transparency +
                            bytes.substr(data, bytes.size() - 12 - data) + text + bytes.substr(bytes.size() - 12);
  const RCPtr<LPixelBuffer<int32_t>> expected = DecodePng(plain.data(), plain.size());
  std::string error;
  const RCPtr<LPixelBuffer<int32_t>> decoded = DecodePng(BytesOf(mixed), mixed.size(), &error);
  ASSERT_FALSE(decoded.IsNull()) << error;
  ASSERT_FALSE(expected.IsNull());
  for (int32_t y = 0; y < expected->GetHeight(); ++y) {
    for (int32_t x = 0; x < expected->GetWidth(); ++x) {
      EXPECT_EQ(Hex(ReadPixel<int32_t>(*decoded.Get(), x, y)), Hex(ReadPixel<int32_t>(*expected.Get(), x, y)))
          << "at " << x << "," << y;
    }
  }
}

// An open file is checked as its bytes are, read in pieces of the check's buffer: chunks that
// open across the end of one piece, and a chunk longer than a piece, skipped.
TEST(PngDecoderTest, TheCheckOfAFileFindsWhatTheCheckOfItsBytesFinds) {
  const std::string sound = TransparentPng(16, 16);
  const size_t headSize = 33;
  const auto withChunks = [&](size_t count, size_t length) {
    std::string png = sound.substr(0, headSize);
    for (size_t i = 0; i < count; ++i) AppendPngChunk(png, "abCd", std::string(length, '\1'));
    return png + sound.substr(headSize);
  };
  const std::string manyEmpty = withChunks(20000, 0);
  const struct {
    const char *name;
    std::string bytes;
  } cases[] = {
      {"20,000 empty chunks before the image data", manyEmpty},
      {"odd chunks across the pieces", withChunks(3000, 37)},
      {"a chunk of 300 KB", withChunks(1, 300 * 1024)},
      {"cut inside the chunks", manyEmpty.substr(0, 100000)},
      {"8 x 8 over 100 KB of image data", PngOverImageData(8, 8, std::string(100'000, '\0'))},
  };
  TempFolder folder;
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = folder / "image.png";
    Platform::Testing::WriteText(path, c.bytes);
    std::string fromBytes;
    const std::optional<SPngLayout> expected = InspectPng(BytesOf(c.bytes), c.bytes.size(), &fromBytes);
    const Platform::SysResultT<int> opened = Platform::OpenFile(path, Platform::kFileOpenRead);
    ASSERT_TRUE(opened.Ok());
    std::string fromFile;
    const std::optional<SPngLayout> found = InspectPngFile(opened.value, &fromFile);
    Platform::CloseFile(opened.value);
    EXPECT_EQ(found.has_value(), expected.has_value());
    EXPECT_EQ(fromFile, fromBytes);
    if (found && expected) {
      EXPECT_EQ(found->width, expected->width);
    }
  }
}

// ---- Pixel buffers ----

TEST(PixelBufferTest, RowsDefaultToSixteenByteMultiples) {
  const struct {
    int32_t width;
    int32_t stride;
  } cases[] = {{0, 0}, {1, 16}, {3, 16}, {4, 16}, {5, 32}, {8, 32}, {9, 48}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.width);
    const LPixelBuffer<int32_t> buffer(c.width, 2, 0);
    EXPECT_EQ(buffer.GetRowStride(), c.stride);
    EXPECT_EQ(buffer.GetByteSize(), static_cast<uint32_t>(2 * c.stride));
  }
}

TEST(PixelBufferTest, GivesAddressesOnlyInsideTheImageAndItsMemory) {
  const uint8_t initial[2 * 12] = {1, 2, 3, 4};
  LPixelBuffer<int32_t> buffer(3, 2, 12, initial);
  EXPECT_EQ(ReadPixel<int32_t>(buffer, 0, 0), 0x04030201u);
  const struct {
    int32_t x;
    int32_t y;
    bool inside;
  } cases[] = {{0, 0, true},   {2, 1, true},   {3, 0, false},         {0, 2, false},
               {-1, 0, false}, {0, -1, false}, {INT32_MAX, 0, false}, {0, INT32_MIN, false}};
  for (const auto &c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
    EXPECT_EQ(buffer.GetPixelAddress(c.x, c.y) != nullptr, c.inside);
    EXPECT_EQ(WritePixel<int32_t>(buffer, c.x, c.y, 0xFFABCDEF), c.inside);
  }
  EXPECT_EQ(buffer.GetPixelAddress(2, 1), buffer.GetData() + 12 + 8);
  EXPECT_EQ(ReadPixel<int32_t>(buffer, 3, 0), 0u);
}

TEST(PixelBufferTest, RefusesNegativeSizesAndRowsShorterThanTheirPixels) {
  EXPECT_THROW(LPixelBuffer<int32_t>(-1, 1, 0), std::invalid_argument);
  EXPECT_THROW(LPixelBuffer<int32_t>(1, -1, 0), std::invalid_argument);
  EXPECT_THROW(LPixelBuffer<int32_t>(4, 1, 12), std::invalid_argument);
  EXPECT_THROW(LPixelBuffer<int32_t>(1 << 20, 1 << 12, 0), std::bad_alloc);
}

// ---- Straight and premultiplied pixels ----

TEST(PremultipliedPixelsTest, PremultiplyingRoundsEachChannelTimesAlphaToTheNearestByte) {
  for (uint32_t a = 0; a < 256; ++a) {
    for (uint32_t c = 0; c < 256; ++c) {
      const uint32_t expected = static_cast<uint32_t>(c * a / 255.0 + 0.5);
      const uint32_t premultiplied = PremultiplyArgb(a << 24 | c << 16 | (255 - c) << 8 | c);
      ASSERT_EQ(premultiplied >> 24, a);
      ASSERT_EQ((premultiplied >> 16) & 0xFF, expected) << "a " << a << " c " << c;
      ASSERT_EQ(premultiplied & 0xFF, expected);
      ASSERT_EQ((premultiplied >> 8) & 0xFF, static_cast<uint32_t>((255 - c) * a / 255.0 + 0.5));
    }
  }
}

TEST(PremultipliedPixelsTest, UnpremultiplyingRestoresStraightColoursAsFarAsAlphaKeptThem) {
  const struct {
    uint32_t premultiplied;
    uint32_t straight;
  } cases[] = {
      {0xFF123456, 0xFF123456}, {0x80643219, 0x80C76432}, {0x00000000, 0x00000000},
      {0x00FFFFFF, 0x00000000},  // not a valid premultiplied pixel: transparent black
      {0x01010101, 0x01FFFFFF}, {0x80FF0000, 0x80FF0000},  // channel above alpha: held at 255
  };
  for (const auto &c : cases) {
    EXPECT_EQ(Hex(UnpremultiplyArgb(c.premultiplied)), Hex(c.straight));
  }
  // A round trip loses no more than alpha's precision allows.
  for (uint32_t a = 1; a < 256; ++a) {
    for (uint32_t c = 0; c < 256; ++c) {
      const uint32_t back = UnpremultiplyArgb(PremultiplyArgb(a << 24 | c)) & 0xFF;
      const double tolerance = 127.5 / a + 0.5;
      ASSERT_LE(std::abs(static_cast<double>(back) - c), tolerance) << "a " << a << " c " << c;
    }
  }
}

TEST(PremultipliedPixelsTest, CopiesRectanglesBothWaysAndLeavesWhatIsOutsideTransparent) {
  LPixelBuffer<int32_t> source(3, 2, 0);
  WritePixel<int32_t>(source, 0, 0, 0x80C86432);
  WritePixel<int32_t>(source, 2, 1, 0xFF010203);

  // A 3 x 2 rectangle from (-1, 0): its first column lies outside the source.
  uint8_t surface[2 * 12];
  std::memset(surface, 0xEE, sizeof surface);
  CopyPremultiplied(source, {-1, 0, 3, 2}, surface, 12);
  EXPECT_EQ(Hex(ReadArgb(surface + 0)), Hex(0));
  EXPECT_EQ(Hex(ReadArgb(surface + 4)), Hex(0x80643219));
  EXPECT_EQ(Hex(ReadArgb(surface + 12 + 8)), Hex(0));
  EXPECT_EQ(Hex(ReadArgb(surface + 12 + 4)), Hex(0));

  LPixelBuffer<int32_t> target(2, 2, 0);
  CopyUnpremultiplied(surface, 12, 3, 2, target, -1, 1);  // only the first row lands
  EXPECT_EQ(Hex(ReadPixel<int32_t>(target, 0, 1)), Hex(0x80C76432));
  EXPECT_EQ(Hex(ReadPixel<int32_t>(target, 0, 0)), Hex(0));
}

}  // namespace
}  // namespace ZR
