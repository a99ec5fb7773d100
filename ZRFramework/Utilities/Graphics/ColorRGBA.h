#pragma once
// A colour as four floats from 0 to 1, and its packed 0xAARRGGBB form, hexadecimal text and
// hue, saturation and value.
#include <cstdint>

#include "ZRFramework/Utilities/Storage/StringT.h"

namespace ZR {

struct ColorRGBA {
  float red = 0.0f;
  float green = 0.0f;
  float blue = 0.0f;
  float alpha = 0.0f;  // 1 is opaque

  ColorRGBA() = default;
  ColorRGBA(float redValue, float greenValue, float blueValue, float alphaValue)
      : red(redValue), green(greenValue), blue(blueValue), alpha(alphaValue) {}
  // Each byte of 0xAARRGGBB times 1/255.
  explicit ColorRGBA(uint32_t argb);

  bool operator==(const ColorRGBA &) const = default;

  // 0xAARRGGBB, each channel times 255 rounded half away from zero and clamped to 0..255. A
  // colour made from a packed value gives the same value back.
  uint32_t ToARGB() const;
  // "0x" and the lower-case hexadecimal bytes of alpha, red, green and blue, each the channel
  // times 255 truncated toward zero, neither rounded nor clamped (red 0.5 shows 7f, while ToARGB
  // packs 128).
  StringT<wchar_t, char> ToString() const;
  // Reads a text of two (alpha only), six (red, green, blue) or eight (all four) hexadecimal
  // digits, after an optional "0x"; any other length, or a null text, changes nothing. Reading
  // stops at the first character that is not a hexadecimal digit (what follows counts as 0).
  void FromHexString(const char *text);
  // Sets red, green and blue from hue (0 to 1, where 1 is 0 again), saturation and value, and
  // alpha to 1. A hue of -1/6 or below sets only alpha.
  void FromHSV(float hue, float saturation, float value);
  // Hue 0 to 1 (0 for greys), saturation and value of red, green and blue.
  void ToHSV(float &hue, float &saturation, float &value) const;
};

}  // namespace ZR
