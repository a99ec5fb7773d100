// PNG decoding to straight 32-bit pixels, the limits on what a file may ask for, pixel buffers,
// and the conversion between straight and premultiplied pixels.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "EmbeddedResources/RegisterRenderBitmapTestResources.h"
#include "ZRFramework/Platform/EmbeddedResources.h"
#include "ZRFramework/Utilities/Graphics/PixelBuffer.h"
#include "ZRFramework/Utilities/Graphics/PixelBufferPremultiplied.h"
#include "ZRFramework/Utilities/Graphics/PngDecoder.h"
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

using Testing::Hex;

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

uint32_t Crc32(const uint8_t *data, size_t size) {
  uint32_t crc = 0xFFFFFFFFu;
  for (size_t i = 0; i < size; ++i) {
    crc ^= data[i];
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1)));
  }
  return ~crc;
}

void AppendWord(std::vector<uint8_t> &out, uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(value >> shift));
}

// The signature and a valid header chunk for an RGBA image of the size, and nothing more: the
// size is all a decoder can check before it allocates.
std::vector<uint8_t> PngHeaderOnly(uint32_t width, uint32_t height) {
  std::vector<uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::vector<uint8_t> chunk = {'I', 'H', 'D', 'R'};
  AppendWord(chunk, width);
  AppendWord(chunk, height);
  for (uint8_t b : {8, 6, 0, 0, 0}) chunk.push_back(b);
  AppendWord(out, 13);
  out.insert(out.end(), chunk.begin(), chunk.end());
  AppendWord(out, Crc32(chunk.data(), chunk.size()));
  return out;
}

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
      {"a side above the limit", PngHeaderOnly(kMaxPngSide + 1, 1)},
      {"more pixels than the limit", PngHeaderOnly(kMaxPngSide, kMaxPngSide)},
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
    std::istringstream in(std::string(bytes.begin(), bytes.end()));
    std::string error;
    const std::optional<SPngLayout> layout = InspectPng(in, &error);
    ASSERT_TRUE(layout.has_value()) << error;
    const RCPtr<LPixelBuffer<int32_t>> image = DecodePng(bytes.data(), bytes.size());
    ASSERT_FALSE(image.IsNull());
    EXPECT_EQ(layout->width, image->GetWidth());
    EXPECT_EQ(layout->height, image->GetHeight());
  }
  const std::vector<uint8_t> rgba = ResourceBytes("rgba8.png");
  std::vector<uint8_t> damagedHeader = rgba;
  damagedHeader[20] ^= 1;
  std::vector<uint8_t> unknownDepth = PngHeaderOnly(4, 4);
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
      {"a header and nothing more", PngHeaderOnly(4, 4)},
      {"a damaged header", damagedHeader},
      {"a depth its colour type does not have", unknownDepth},
      {"a side above the limit", PngHeaderOnly(kMaxPngSide + 1, 1)},
      {"more pixels than the limit", PngHeaderOnly(kMaxPngSide, kMaxPngSide)},
  };
  const uint64_t decodes = GetPngDecodeCount();
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    std::istringstream in(std::string(c.bytes.begin(), c.bytes.end()));
    std::string error;
    EXPECT_FALSE(InspectPng(in, &error).has_value());
    EXPECT_FALSE(error.empty());
  }
  EXPECT_EQ(GetPngDecodeCount(), decodes);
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
