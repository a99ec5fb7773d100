#include "ZRFramework/Utilities/Graphics/ColorRGBA.h"

#include <cstring>

namespace ZR {

namespace {

// The float nearest to 1/255: every byte survives the trip to a channel and back.
constexpr float kByteScale = 1.0f / 255.0f;

float ChannelOfByte(uint32_t byte) { return static_cast<float>(byte & 0xFF) * kByteScale; }

uint32_t PackedByteOf(float channel) {
  const float x = channel * 255.0f;
  // Rounded half away from zero, then clamped; NaN packs as 0. The half is added in double so
  // that a value just below one half is not carried up by the float sum.
  if (!(x > 0.0f)) return 0;
  if (x >= 255.0f) return 255;
  return static_cast<uint32_t>(static_cast<double>(x) + 0.5);
}

// The channel times 255 truncated toward zero, as the text shows it. A value with no 32-bit
// form (NaN, or far out of range) shows as 0x80000000, the integer that stands for "indefinite".
int32_t ShownByteOf(float channel) {
  const float x = channel * 255.0f;
  if (!(x > -2147483648.0f && x < 2147483648.0f)) return INT32_MIN;
  return static_cast<int32_t>(x);
}

int HexDigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

ColorRGBA::ColorRGBA(uint32_t argb)
    : red(ChannelOfByte(argb >> 16)),
      green(ChannelOfByte(argb >> 8)),
      blue(ChannelOfByte(argb)),
      alpha(ChannelOfByte(argb >> 24)) {}

uint32_t ColorRGBA::ToARGB() const {
  return PackedByteOf(alpha) << 24 | PackedByteOf(red) << 16 | PackedByteOf(green) << 8 |
         PackedByteOf(blue);
}

StringT<wchar_t, char> ColorRGBA::ToString() const {
  return StringT<wchar_t, char>::Format(L"0x%02x%02x%02x%02x", ShownByteOf(alpha),
                                        ShownByteOf(red), ShownByteOf(green), ShownByteOf(blue));
}

void ColorRGBA::FromHexString(const char *text) {
  if (text == nullptr) return;
  if (text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) text += 2;
  const size_t length = std::strlen(text);
  if (length != 2 && length != 6 && length != 8) return;
  uint32_t value = 0;
  for (size_t i = 0; i < 8; ++i) {
    const int digit = HexDigitValue(text[i]);
    if (digit < 0) break;  // the terminator stops it too
    value = value << 4 | static_cast<uint32_t>(digit);
  }
  if (length == 2 || length == 8) alpha = ChannelOfByte(length == 2 ? value : value >> 24);
  if (length != 2) {
    red = ChannelOfByte(value >> 16);
    green = ChannelOfByte(value >> 8);
    blue = ChannelOfByte(value);
  }
}

void ColorRGBA::FromHSV(float hue, float saturation, float value) {
  alpha = 1.0f;
  const float d = hue * 6.0f;
  // A sector number with no 32-bit form is as unusable as a negative one.
  if (!(d > -2147483648.0f && d < 2147483648.0f)) return;
  const int32_t i = static_cast<int32_t>(d);
  const float f = d - static_cast<float>(i);
  const float p = (1.0f - saturation) * value;
  const float q = (1.0f - f * saturation) * value;
  const float t = (1.0f - (1.0f - f) * saturation) * value;
  switch (i % 6) {
    case 0:
      red = value, green = t, blue = p;
      break;
    case 1:
      red = q, green = value, blue = p;
      break;
    case 2:
      red = p, green = value, blue = t;
      break;
    case 3:
      red = p, green = q, blue = value;
      break;
    case 4:
      red = t, green = p, blue = value;
      break;
    case 5:
      red = value, green = p, blue = q;
      break;
    default:
      // A hue of -1/6 or below: no sector; only alpha was set.
      break;
  }
}

void ColorRGBA::ToHSV(float &hue, float &saturation, float &value) const {
  const float max = red > green ? (red > blue ? red : blue) : (green > blue ? green : blue);
  const float min = red < green ? (red < blue ? red : blue) : (green < blue ? green : blue);
  const float delta = max - min;
  value = max;
  if (delta == 0.0f) {
    hue = 0.0f;
    saturation = 0.0f;
    return;
  }
  float h;
  if (red == max) {
    h = (green - blue) / delta;
  } else if (green == max) {
    h = (blue - red) / delta + 2.0f;
  } else {
    h = (red - green) / delta + 4.0f;
  }
  h /= 6.0f;
  if (h < 0.0f) h += 1.0f;
  hue = h;
  saturation = delta / max;
}

}  // namespace ZR
