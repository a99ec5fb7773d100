/*
 * Converts colours between four float channels and three other forms, a packed 32-bit value,
 * hexadecimal text, and hue, saturation and value, and compares the results with fixed
 * expectations. Tables pin the edges, such as rounding, NaN, odd text lengths and hues outside the
 * circle. Loops then send values out and back, so that a loss in either direction shows. Packed
 * values are compared exactly, while the hue tables allow 1e-6 for rounding in the division by
 * sixths.
 */
#include "ZRFramework/Utilities/Graphics/ColorRGBA.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "tests/zr_core/StringTestSupport.h"

namespace ZR {
namespace {

// One step of an 8-bit channel. Byte 0x80 becomes 128 * kByte, about 0.50196, which is not the
// same as 0.5f.
constexpr float kByte = 1.0f / 255.0f;

using test::Text;

// Spells the channels for failure messages with alpha last, unlike the packed value, which has
// alpha in its top byte.
std::string Channels(const ColorRGBA &c) {
  return "(" + std::to_string(c.red) + ", " + std::to_string(c.green) + ", " +
         std::to_string(c.blue) + ", " + std::to_string(c.alpha) + ")";
}

// ---- Packed values and their text ----

TEST(ColorRGBA, EveryByteSurvivesTheTripThroughAChannel) {
  for (uint32_t b = 0; b < 256; ++b) {
    // Each byte in each position, with distinct neighbours so that a shifted byte shows.
    const uint32_t packed =
        b << 24 | ((b + 1) & 0xFF) << 16 | ((b + 2) & 0xFF) << 8 | ((b + 3) & 0xFF);
    // The masks make the neighbours wrap at the end of the range: b = 255 gives 0xFF000102.
    const ColorRGBA color(packed);
    EXPECT_EQ(color.ToARGB(), packed) << b;
    // Room for "0x", eight digits and the terminating null, with some to spare.
    wchar_t expected[16];
    swprintf(expected, 16, L"0x%08x", packed);
    EXPECT_EQ(Text(color.ToString()), expected) << b;
  }
}

TEST(ColorRGBA, PacksAlphaRedGreenBlueFromTheTopByte) {
  const ColorRGBA color(0x80FF0000u);
  EXPECT_EQ(color.alpha, 128.0f * kByte);
  EXPECT_EQ(color.red, 1.0f);
  EXPECT_EQ(color.green, 0.0f);
  EXPECT_EQ(color.blue, 0.0f);
  EXPECT_EQ(color.ToARGB(), 0x80FF0000u);
  EXPECT_EQ(Text(color.ToString()), L"0x80ff0000");
}

TEST(ColorRGBA, ToARGBRoundsAndClampsWhileToStringTruncates) {
  // ToARGB and ToString scale by 255 but differ after that. 0.5 becomes 127.5, which packs as 0x80
  // but prints as 7f. The text is not clamped, so a channel can take more than two digits: 2.0
  // prints as 1fe, and -0.5 becomes -127 and prints as ffffff81. -0.001 scales to -0.255 and
  // truncates to 0, so both forms agree there.
  struct Case {
    const char *name;
    ColorRGBA color;
    uint32_t packed;
    const wchar_t *text;
  } const cases[] = {
      {"half", {0.5f, 0.0f, 0.0f, 1.0f}, 0xFF800000u, L"0xff7f0000"},
      {"above one", {2.0f, 1.001f, 0.0f, 1.0f}, 0xFFFFFF00u, L"0xff1feff00"},
      {"below zero", {0.0f, 0.0f, -0.5f, 0.0f}, 0x00000000u, L"0x000000ffffff81"},
      {"tiny negative", {0.0f, 0.0f, -0.001f, 0.0f}, 0x00000000u, L"0x00000000"},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(c.color.ToARGB(), c.packed) << c.name;
    EXPECT_EQ(Text(c.color.ToString()), c.text) << c.name;
  }
}

// Comparisons with NaN are false, so a clamp built on them can let it through; the result is
// pinned to byte 0. Red and blue are NaN here, green and alpha are full.
TEST(ColorRGBA, NaNPacksAsZero) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  EXPECT_EQ((ColorRGBA{nan, 1.0f, nan, 1.0f}.ToARGB()), 0xFF00FF00u);
}

// ---- Hexadecimal text ----

TEST(ColorRGBA, FromHexStringSetsTheChannelsItsLengthNames) {
  const ColorRGBA start{0.25f, 0.5f, 0.75f, 0.5f};
  // The number of characters after an optional 0x picks the channels: six set red, green and blue
  // and keep alpha, two set alpha alone, eight set alpha first and then the rest. Other lengths
  // leave the colour as it was. Length is counted before the digits are read, so "12zz56" is a
  // six-character text whose value is 0x12, which puts 18 in blue and clears red and green.
  struct Case {
    const char *text;
    ColorRGBA expected;
  } const cases[] = {
      {"0xFF8000", {1.0f, 128 * kByte, 0.0f, 0.5f}},
      {"0Xff8000", {1.0f, 128 * kByte, 0.0f, 0.5f}},
      {"ff8000", {1.0f, 128 * kByte, 0.0f, 0.5f}},
      {"80", {0.25f, 0.5f, 0.75f, 128 * kByte}},
      {"0x80", {0.25f, 0.5f, 0.75f, 128 * kByte}},
      {"0x40FF8000", {1.0f, 128 * kByte, 0.0f, 64 * kByte}},
      {"12345", start},
      {"0x1234567", start},
      {"123456789", start},
      {"", start},
      {"0x", start},
      // Reading stops at the first character that is not a digit; what follows counts as 0.
      {"zz", {0.25f, 0.5f, 0.75f, 0.0f}},
      {"12zz56", {0.0f, 0.0f, 18 * kByte, 0.5f}},
      {"0x0x1234", {0.0f, 0.0f, 0.0f, 0.5f}},
      {"-1ffff", {0.0f, 0.0f, 0.0f, 0.5f}},
  };
  for (const Case &c : cases) {
    ColorRGBA color = start;
    color.FromHexString(c.text);
    EXPECT_EQ(color, c.expected) << c.text << " gave " << Channels(color);
  }
  // A null text counts as nothing to read and leaves the channels alone.
  ColorRGBA color = start;
  color.FromHexString(nullptr);
  EXPECT_EQ(color, start);
}

TEST(ColorRGBA, HexTextRoundTrips) {
  for (const uint32_t packed : {0x00000000u, 0xFFFFFFFFu, 0x80FF0000u, 0x12345678u, 0xA0B1C2D3u}) {
    const std::wstring text = Text(ColorRGBA(packed).ToString());
    ColorRGBA color;
    // ToString gives wide text and FromHexString takes narrow text. The temporaries made here live
    // to the end of the statement, so the pointer from GetData outlasts the call.
    color.FromHexString(StringT<wchar_t, char>(text.c_str()).ToNarrow().GetData());
    EXPECT_EQ(color.ToARGB(), packed) << std::hex << packed;
  }
}

// ---- Hue, saturation and value ----

TEST(ColorRGBA, FromHSVGivesTheSixSectors) {
  // Hue is a fraction of a full turn, so a sector is 1/6 wide and hue 1 is red again, like hue 0.
  // Hue 1/12 lies half way from red to yellow: at value 0.5 red is 0.5 and green half of that,
  // 0.25. With saturation 0 the hue has no effect and the three channels equal the value.
  struct Case {
    float hue, saturation, value;
    ColorRGBA expected;
  } const cases[] = {
      {0.0f, 1.0f, 1.0f, {1.0f, 0.0f, 0.0f, 1.0f}},
      {1.0f / 6, 1.0f, 1.0f, {1.0f, 1.0f, 0.0f, 1.0f}},
      {1.0f / 3, 1.0f, 1.0f, {0.0f, 1.0f, 0.0f, 1.0f}},
      {0.5f, 1.0f, 1.0f, {0.0f, 1.0f, 1.0f, 1.0f}},
      {2.0f / 3, 1.0f, 1.0f, {0.0f, 0.0f, 1.0f, 1.0f}},
      {5.0f / 6, 1.0f, 1.0f, {1.0f, 0.0f, 1.0f, 1.0f}},
      {1.0f, 1.0f, 1.0f, {1.0f, 0.0f, 0.0f, 1.0f}},
      {0.25f, 0.0f, 0.4f, {0.4f, 0.4f, 0.4f, 1.0f}},
      {0.9f, 0.0f, 0.4f, {0.4f, 0.4f, 0.4f, 1.0f}},
      {1.0f / 12, 1.0f, 0.5f, {0.5f, 0.25f, 0.0f, 1.0f}},
  };
  for (const Case &c : cases) {
    // Alpha starts at 0, so the check for 1 below proves that FromHSV writes it.
    ColorRGBA color{0.1f, 0.2f, 0.3f, 0.0f};
    color.FromHSV(c.hue, c.saturation, c.value);
    EXPECT_NEAR(color.red, c.expected.red, 1e-6f) << c.hue;
    EXPECT_NEAR(color.green, c.expected.green, 1e-6f) << c.hue;
    EXPECT_NEAR(color.blue, c.expected.blue, 1e-6f) << c.hue;
    EXPECT_EQ(color.alpha, 1.0f) << c.hue;
  }
}

TEST(ColorRGBA, FromHSVWithAHueWithoutSectorSetsOnlyAlpha) {
  // Negative hues, NaN and infinity fall in no sector. Converting NaN or a float as large as 1e20
  // to a 32-bit integer is undefined in C++, so the sector cannot simply be taken by a cast.
  for (const float hue : {-1.0f / 6, -0.5f, -1e20f, std::numeric_limits<float>::quiet_NaN(),
                          std::numeric_limits<float>::infinity()}) {
    ColorRGBA color{0.1f, 0.2f, 0.3f, 0.0f};
    color.FromHSV(hue, 1.0f, 1.0f);
    EXPECT_EQ(color, (ColorRGBA{0.1f, 0.2f, 0.3f, 1.0f})) << hue;
  }
}

TEST(ColorRGBA, ToHSVFindsHueSaturationAndValue) {
  // The largest channel picks the base of the hue and the spread between largest and smallest
  // scales it. For (0.2, 0.1, 0.4) blue is largest and the spread 0.3, so hue is (4 + 0.1 / 0.3) /
  // 6 = 13/18 and saturation 0.3 / 0.4 = 0.75. Greys have no spread and black no value either;
  // their hue and saturation are 0, not the result of a division by zero.
  struct Case {
    ColorRGBA color;
    float hue, saturation, value;
  } const cases[] = {
      {{1.0f, 1.0f, 0.0f, 1.0f}, 1.0f / 6, 1.0f, 1.0f},
      {{0.0f, 0.0f, 0.0f, 1.0f}, 0.0f, 0.0f, 0.0f},
      {{0.6f, 0.6f, 0.6f, 1.0f}, 0.0f, 0.0f, 0.6f},
      {{1.0f, 0.0f, 0.0f, 1.0f}, 0.0f, 1.0f, 1.0f},
      {{1.0f, 0.0f, 0.5f, 1.0f}, 11.0f / 12, 1.0f, 1.0f},  // negative hue wraps round
      {{0.0f, 0.5f, 0.25f, 1.0f}, 5.0f / 12, 1.0f, 0.5f},
      {{0.2f, 0.1f, 0.4f, 1.0f}, 13.0f / 18, 0.75f, 0.4f},
  };
  for (const Case &c : cases) {
    // -1 lies outside the expected results, so an output that ToHSV leaves unwritten fails the
    // checks.
    float hue = -1, saturation = -1, value = -1;
    c.color.ToHSV(hue, saturation, value);
    EXPECT_NEAR(hue, c.hue, 1e-6f) << Channels(c.color);
    EXPECT_NEAR(saturation, c.saturation, 1e-6f) << Channels(c.color);
    EXPECT_NEAR(value, c.value, 1e-6f) << Channels(c.color);
  }
}

TEST(ColorRGBA, HSVRoundTripsEveryColourOfAGrid) {
  // Steps of 15 reach both 0 and 255, which gives 18 levels a channel and 5832 colours, greys and
  // pure colours among them.
  for (int r = 0; r <= 255; r += 15) {
    for (int g = 0; g <= 255; g += 15) {
      for (int b = 0; b <= 255; b += 15) {
        const uint32_t packed = 0xFF000000u | r << 16 | g << 8 | b;
        float hue, saturation, value;
        ColorRGBA(packed).ToHSV(hue, saturation, value);
        ASSERT_GE(hue, 0.0f);
        // Hue stays below 1, so red has the single hue 0 here, although FromHSV also accepts 1.
        ASSERT_LT(hue, 1.0f);
        ColorRGBA back;
        back.FromHSV(hue, saturation, value);
        // ToARGB rounds to the nearest byte, which absorbs the small float errors of the two
        // conversions.
        ASSERT_EQ(back.ToARGB(), packed) << std::hex << packed;
      }
    }
  }
}

}  // namespace
}  // namespace ZR
