#pragma once
// printf-style formatting of both widths, with the conversions meaning what they mean on Windows,
// into a string of any length, independent of the C locale.
//
// Conversions: d i u o x X c s e E f F g G a A p %, flags - + space # 0, width and precision
// (both may be *), and these size prefixes:
//   hh h            8- and 16-bit integers; on s and c: a narrow argument
//   l w             32-bit integers (a Windows long is 32 bits: pass int32_t); on s and c: wide
//   ll I64          64-bit integers
//   I32             32-bit integers
//   I z t j         pointer-sized / 64-bit integers
//   L               on floating conversions: a double (a Windows long double is a double)
// In a wide format s and c take a wide string and character and S and C narrow ones; in a narrow
// format s and c are narrow and S and C wide. Narrow texts are UTF-8: a narrow argument of a wide
// format is decoded (ill-formed bytes become U+FFFD), a wide argument of a narrow format encoded.
// Precision counts the characters written in the format's own width. A null string prints
// "(null)". %p prints the pointer as 16 upper-case hexadecimal digits.
// Floating values are rounded from their exact binary value, ties to even, with "." as the
// decimal point; infinities and NaNs print as "inf", "-inf", "nan" ("INF", "NAN" for E F G A).
// %n is refused: its pointer argument is consumed, nothing is written through it and nothing is
// printed. A conversion that is not known here is copied to the output as it stands.
#include <cstdarg>
#include <cstdint>
#include <string>

namespace ZR {

std::string FormatTextV(const char *format, va_list args);
std::wstring FormatTextV(const wchar_t *format, va_list args);

std::string FormatText(const char *format, ...);
std::wstring FormatText(const wchar_t *format, ...);

// The decimal text of value, zero-filled to at least width characters (a minus sign counts in
// the width); a negative width means no minimum.
std::wstring FromInt64(int32_t value, int32_t width);
std::wstring FromUInt64(uint32_t value, int32_t width);

// The value with precision decimals, six when precision is negative.
std::wstring FromDouble(double value, int32_t precision);

}  // namespace ZR
