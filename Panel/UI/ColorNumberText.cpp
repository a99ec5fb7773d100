#include "Panel/UI/ColorNumberText.h"

#include <cmath>
#include <string>

#include "ZRFramework/Utilities/Graphics/ColorRGBA.h"
#include "ZRFramework/Utilities/Storage/StringUtf8.h"

namespace ZR {

uint32_t ColorNumberFromUserValue(double userValue) {
  if (!std::isfinite(userValue)) return 0;
  const double rounded =
      userValue < 0 ? -std::floor(-userValue + 0.5) : std::floor(userValue + 0.5);
  // Control values are clamped to the range, so this only guards against a caller's mistake.
  if (rounded <= 0) return 0;
  if (rounded >= 4294967295.0) return 0xFFFFFFFFu;
  return static_cast<uint32_t>(rounded);
}

StringT<wchar_t, char> ColorNumberToDigits(uint32_t color) {
  // The bytes blue, green, red, alpha as pairs, then reordered to red, green, blue.
  const StringT<wchar_t, char> bgra = StringT<wchar_t, char>::Format(
      L"%02X%02X%02X%02X", color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF, color >> 24);
  const wchar_t *text = bgra.GetData();
  const wchar_t rgb[] = {text[4], text[5], text[2], text[3], text[0], text[1], 0};
  return StringT<wchar_t, char>(rgb);
}

uint32_t ColorNumberFromDigits(const StringT<wchar_t, char> &digits) {
  const std::string text = "FF" + ToUtf8(digits);
  ColorRGBA color;
  color.FromHexString(text.c_str());
  return color.ToARGB();
}

}  // namespace ZR
