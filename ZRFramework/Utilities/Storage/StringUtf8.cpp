/*
 * Converts between the wide StringT and UTF-8 standard strings by passing pointer and length to
 * the conversion helpers; a null wide pointer or an empty UTF-8 view gives an empty string.
 */
#include "ZRFramework/Utilities/Storage/StringUtf8.h"

#include <cstdint>

#include "ZRFramework/Utilities/Storage/UtfConversion.h"

namespace ZR {

std::string ToUtf8(const wchar_t *text, size_t length) {
  std::string out;
  if (text != nullptr) AppendUtf8FromWide(out, text, length);
  return out;
}

std::string ToUtf8(const StringT<wchar_t, char> &text) {
  return ToUtf8(text.GetData(), static_cast<size_t>(text.GetLength()));
}

StringT<wchar_t, char> FromUtf8(std::string_view text) {
  StringT<wchar_t, char> out;
  if (!text.empty()) out.AssignUTF8(text.data(), static_cast<int32_t>(text.size()));
  return out;
}

}  // namespace ZR
