/*
 * Turns text into 32-bit integers, bounded 64-bit integers, floats and doubles, saturating where a
 * value does not fit. Wide text is first narrowed to bytes, so both kinds of text go through the
 * same parsers. Decimal integers all end in ParseDecimalInteger, which also reads the exponent
 * when a floating-point result is out of range. The functions share no state, and text without a
 * number gives 0 rather than an error.
 */
#include "ZRFramework/Utilities/Storage/NumberText.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <string>
#include <system_error>

namespace ZR {

namespace {

bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Letters count up to 35; 99 lies above every base, so the caller's single test digit >= base also
// stops at punctuation and blanks.
int DigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'z') return c - 'a' + 10;
  if (c >= 'A' && c <= 'Z') return c - 'A' + 10;
  return 99;
}

// Whether a decimal number whose magnitude could not be represented is too large (rather than
// too small): from the position of its first significant digit and its exponent.
bool IsHugeMagnitude(const char *p, const char *end) {
  // Ends as the power of ten just above the number: "123.4" gives 3, "0.001" gives -2, and "1e400"
  // gives 1 + 400 = 401, hence huge.
  int64_t magnitude = 0;
  bool significant = false;
  for (; p < end && IsDigit(*p); ++p) {
    if (*p != '0') significant = true;
    if (significant) ++magnitude;
  }
  if (p < end && *p == '.') {
    for (++p; p < end && IsDigit(*p); ++p) {
      if (significant) continue;
      if (*p != '0') {
        significant = true;
      } else {
        --magnitude;
      }
    }
  }
  if (p < end && (*p == 'e' || *p == 'E')) {
    ++p;
    // The exponent is clamped, so adding it to the digit count cannot overflow 64 bits.
    magnitude += ParseDecimalInteger(std::string_view(p, static_cast<size_t>(end - p)),
                                     -1000000000, 1000000000);
  }
  return magnitude > 0;
}

template <class F>
F ParseFloating(std::string_view text) {
  const char *p = text.data();
  const char *end = p + text.size();
  while (p < end && IsBlank(*p)) ++p;
  bool negative = false;
  // The sign is taken here because from_chars rejects a leading "+"; negating at the end also
  // keeps "-0" as negative zero.
  if (p < end && (*p == '+' || *p == '-')) negative = *p++ == '-';
  // Without this test from_chars would accept "inf", "nan" and a second minus sign.
  const bool number = (p < end && IsDigit(*p)) || (end - p >= 2 && p[0] == '.' && IsDigit(p[1]));
  if (!number) return 0;
  F value = 0;
  const std::from_chars_result result = std::from_chars(p, end, value, std::chars_format::general);
  if (result.ec == std::errc::result_out_of_range) {
    // from_chars reports overflow and underflow with the same error and leaves value unset, so the
    // digits, still at p, are examined again.
    value = IsHugeMagnitude(p, end) ? std::numeric_limits<F>::infinity() : F{0};
  } else if (result.ec != std::errc()) {
    value = 0;
  }
  return negative ? -value : value;
}

// The wide text as bytes for the parsers above: characters outside ASCII end a number anyway,
// so each becomes a byte that no number contains.
std::string NarrowForNumber(const StringT<wchar_t, char> &text) {
  std::string bytes(static_cast<size_t>(text.GetLength()), '\x01');
  const wchar_t *chars = text.GetData();
  for (size_t i = 0; i < bytes.size(); ++i) {
    if (chars[i] >= 0 && chars[i] < 0x80) bytes[i] = static_cast<char>(chars[i]);
  }
  return bytes;
}

}  // namespace

int64_t ParseDecimalInteger(std::string_view text, int64_t minimum, int64_t maximum) {
  const char *p = text.data();
  const char *end = p + text.size();
  while (p < end && IsBlank(*p)) ++p;
  bool negative = false;
  if (p < end && (*p == '+' || *p == '-')) negative = *p++ == '-';
  // Accumulated as a negative number, whose range includes the minimum.
  int64_t value = 0;
  // A positive number is also built below zero, so its bound is the negated maximum.
  const int64_t floor = negative ? minimum : -maximum;
  // With a maximum of 2147483647, value is -214748364 before the last digit: a 7 compares it with
  // -214748364 and is accepted, an 8 compares it with -214748363 and saturates.
  for (; p < end && IsDigit(*p); ++p) {
    const int digit = *p - '0';
    // value * 10 - digit would pass the limit (the division truncates toward zero).
    if (value < (floor + digit) / 10) {
      value = floor;
      break;
    }
    value = value * 10 - digit;
  }
  return negative ? value : -value;
}

int32_t ParseDecimalInt32(std::string_view text) {
  return static_cast<int32_t>(ParseDecimalInteger(text, std::numeric_limits<int32_t>::min(),
                                                  std::numeric_limits<int32_t>::max()));
}

int32_t ParseDecimalInt32(const StringT<wchar_t, char> &text) {
  // The narrowed string is a temporary that lives until the call returns, long enough for the view
  // into it.
  return ParseDecimalInt32(NarrowForNumber(text));
}

int32_t ParseInt32AutoBase(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && IsBlank(text[i])) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  int base = 10;
  if (i < text.size() && text[i] == '0') {
    // "0x" without a hexadecimal digit falls to base 8, reads the 0 and stops at the "x".
    if (i + 2 < text.size() && (text[i + 1] == 'x' || text[i + 1] == 'X') &&
        DigitValue(text[i + 2]) < 16) {
      base = 16;
      i += 2;
    } else {
      base = 8;
    }
  }
  // The magnitude may be one larger for negative numbers: 2147483648 against 2147483647.
  const uint64_t limit = negative ? uint64_t{1} << 31 : (uint64_t{1} << 31) - 1;
  uint64_t value = 0;
  for (; i < text.size(); ++i) {
    const int digit = DigitValue(text[i]);
    if (digit >= base) break;
    value = value * static_cast<uint64_t>(base) + static_cast<uint64_t>(digit);
    if (value > limit) value = limit + 1;  // stays above the limit without overflowing
  }
  value = std::min(value, limit);
  // Negated in 64 bits, since 2147483648 has no positive 32-bit form.
  return negative ? static_cast<int32_t>(-static_cast<int64_t>(value)) : static_cast<int32_t>(value);
}

float ParseFloatNumber(std::string_view text) { return ParseFloating<float>(text); }
double ParseDoubleNumber(std::string_view text) { return ParseFloating<double>(text); }
float ParseFloatNumber(const StringT<wchar_t, char> &text) {
  return ParseFloating<float>(NarrowForNumber(text));
}
double ParseDoubleNumber(const StringT<wchar_t, char> &text) {
  return ParseFloating<double>(NarrowForNumber(text));
}

}  // namespace ZR
