/*
 * Scans the number in one forward pass and ignores whatever follows its digits: "12ab" gives 12.
 */
#include "ZRFramework/Controls/StringTableNumber.h"

#include <cwctype>

namespace ZR {

std::optional<int32_t> ParseStringTableNumber(const StringT<wchar_t, char> &rest) {
  const wchar_t *p = rest.GetData();
  const wchar_t *end = p + rest.GetLength();
  while (p < end && std::iswspace(static_cast<wint_t>(*p))) ++p;
  bool negative = false;
  if (p < end && (*p == L'-' || *p == L'+')) {
    negative = *p == L'-';
    ++p;
  }
  int64_t value = 0;
  while (p < end && *p >= L'0' && *p <= L'9') {
    value = value * 10 + (*p - L'0');
    // Checked after each digit, so that no run of digits, however long, can overflow value.
    if (value > kHighestStringTableNumber) return std::nullopt;
    ++p;
  }
  // "-" and "-0" still read as 0; "-5" is refused.
  if (negative && value != 0) return std::nullopt;
  return static_cast<int32_t>(value);
}

}  // namespace ZR
