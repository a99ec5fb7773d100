/*
 * Turns a printf-style format and its arguments into a string of the format's own character width.
 * Formatter walks the format once: literal runs are copied, and each directive is parsed into a
 * Directive, converted from the argument list and padded into mOut. Numbers are first built as
 * ASCII text with std::to_chars and widened only at the end. Arguments come from one va_list in
 * the order the directives name them, a "*" width or precision before the value, so format and
 * arguments must agree. The entry points manage the va_list and end it even when formatting
 * throws.
 */
#include "ZRFramework/Utilities/Storage/TextFormat.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstddef>
#include <string_view>
#include <type_traits>

#include "ZRFramework/Utilities/Storage/UtfConversion.h"

namespace ZR {
namespace {

// Digits beyond these counts are always zero: a double's exact value has at most 1074 decimals
// after the point and at most 767 significant decimal digits. Longer requests are padded with
// zeros instead of asking the converter for them.
constexpr int64_t kMaxExactDecimals = 1100;
constexpr int64_t kMaxExactSignificantDigits = 800;
// 309 integer digits, the point and kMaxExactDecimals decimals, or the longest other form.
constexpr size_t kFloatBufferSize = 1536;

// The size prefix as written. IntegerBits turns it into a bit count for integers and
// TakesWideArgument reads it for c and s; floating conversions ignore it.
enum class Length { None, Hh, H, L, Ll, LongDouble, W, I32, I64, I, Z, T, J };

// One parsed conversion. Precision -1 and 0 must stay apart: for the value 0, "%d" prints "0"
// while "%.0d" prints no digit.
struct Directive {
  bool left = false;
  bool plus = false;
  bool space = false;
  bool alternate = false;
  bool zero = false;
  size_t width = 0;
  int64_t precision = -1;  // -1: none given
  Length length = Length::None;
  char conversion = 0;
};

// The result decides which type va_arg reads, so a wrong size here would misread the argument and
// could put the later ones out of step.
int IntegerBits(Length length) {
  switch (length) {
    case Length::Hh:
      return 8;
    case Length::H:
      return 16;
    case Length::None:
    case Length::L:
    case Length::W:
    case Length::I32:
      return 32;
    case Length::Ll:
    case Length::LongDouble:
    case Length::I64:
    case Length::I:
    case Length::Z:
    case Length::T:
    case Length::J:
      return 64;
  }
  return 32;
}

// Plain arithmetic on a to z, because toupper follows the C locale.
char AsciiUpper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

void ToUpper(std::string &text) {
  for (char &c : text) c = AsciiUpper(c);
}

// The format's character as ASCII, or 0x7F (no conversion or flag) for anything else.
template <class CharT>
char AsciiOf(CharT c) {
  // The unsigned cast matters where CharT is signed: the UTF-8 byte 0xC3 would otherwise be
  // negative and pass the test below 0x80.
  const auto value = static_cast<std::make_unsigned_t<CharT>>(c);
  return value < 0x80 ? static_cast<char>(value) : '\x7F';
}

// Callers cap the precision first, so it fits both the int and the buffer.
std::string ToChars(double value, std::chars_format format, int64_t precision) {
  std::array<char, kFloatBufferSize> buffer;
  const std::to_chars_result result = std::to_chars(buffer.data(), buffer.data() + buffer.size(),
                                                    value, format, static_cast<int>(precision));
  // The buffer holds the longest text of the capped precisions; an error would be a bug here.
  if (result.ec != std::errc()) return std::string();
  return std::string(buffer.data(), result.ptr);
}

// Needs a precision of 0 or more. A request for 1105 decimals asks the converter for 1100 and
// appends five zeros. With '#' and no decimals, "3" becomes "3.".
std::string FixedText(double magnitude, int64_t precision, bool alternate) {
  std::string text =
      ToChars(magnitude, std::chars_format::fixed, std::min(precision, kMaxExactDecimals));
  if (precision > kMaxExactDecimals)
    text.append(static_cast<size_t>(precision - kMaxExactDecimals), '0');
  if (alternate && precision == 0) text.push_back('.');
  return text;
}

// Works like FixedText, but extra zeros and the '#' point belong before the exponent: "3e+00"
// becomes "3.e+00". Precision here counts only the digits after the point.
std::string ScientificText(double magnitude, int64_t precision, bool alternate) {
  std::string text = ToChars(magnitude, std::chars_format::scientific,
                             std::min(precision, kMaxExactSignificantDigits));
  const size_t exponent = text.find('e');
  if (precision > kMaxExactSignificantDigits) {
    text.insert(exponent, static_cast<size_t>(precision - kMaxExactSignificantDigits), '0');
  }
  if (alternate && precision == 0) text.insert(exponent, 1, '.');
  return text;
}

std::string GeneralText(double magnitude, int64_t precision, bool alternate) {
  // A missing precision means six significant digits, and 0 counts as 1.
  const int64_t significant = precision < 0 ? 6 : (precision == 0 ? 1 : precision);
  if (!alternate) {
    // Beyond the exact digits only zeros follow, which this form drops anyway.
    return ToChars(magnitude, std::chars_format::general,
                   std::min(significant, kMaxExactSignificantDigits));
  }
  // With '#' the trailing zeros and the point stay: pick the form from the exponent of the value
  // rounded to the significant digits, as the general form does.
  const std::string scientific = ScientificText(magnitude, significant - 1, false);
  // For 1234.5 with "%#g" the trial text is "1.23450e+03", so the exponent is 3 and the fixed form
  // gets 6 - 1 - 3 = 2 decimals: "1234.50". Taking the exponent after rounding matters for
  // 999999.5, which rounds to "1.00000e+06" and so stays scientific.
  const char *exponentText = scientific.c_str() + scientific.find('e') + 1;
  // std::from_chars accepts a leading minus but no plus; with the plus left in, the parse would
  // fail and exponent would stay 0.
  if (*exponentText == '+') ++exponentText;
  int exponent = 0;
  std::from_chars(exponentText, scientific.c_str() + scientific.size(), exponent);
  if (significant > exponent && exponent >= -4) {
    return FixedText(magnitude, significant - 1 - exponent, true);
  }
  return ScientificText(magnitude, significant - 1, true);
}

// Gives the digits without "0x", which FormatFloat puts in the prefix. Thirteen hexadecimal digits
// hold the 52 fraction bits of a double, so digits beyond them are zeros and are inserted before
// the 'p'.
std::string HexText(double magnitude, int64_t precision, bool alternate) {
  constexpr int64_t kMantissaDigits = 13;
  std::string text;
  if (precision < 0) {
    // Without a precision: every hexadecimal digit the value needs, and no more.
    std::array<char, 64> buffer;
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), magnitude,
                                      std::chars_format::hex);
    text.assign(buffer.data(), result.ptr);
  } else {
    text = ToChars(magnitude, std::chars_format::hex, std::min(precision, kMantissaDigits));
  }
  const size_t exponent = text.find('p');
  if (precision > kMantissaDigits) {
    text.insert(exponent, static_cast<size_t>(precision - kMantissaDigits), '0');
  }
  // Tests for the point itself, not for precision 0, since the shortest form may lack one too: 1.0
  // gives "1p+0", and '#' makes it "1.p+0".
  if (alternate && text.find('.') == std::string::npos) text.insert(exponent, 1, '.');
  return text;
}

// Serves a single Run: mArgs points at a va_list owned by the caller and is advanced in place by
// the conversions, and Run moves mOut away at the end.
template <class CharT>
class Formatter {
 public:
  using String = std::basic_string<CharT>;

  explicit Formatter(va_list *args) : mArgs(args) {}

  String Run(const CharT *format) {
    const CharT *p = format;
    while (*p != 0) {
      if (*p != static_cast<CharT>('%')) {
        const CharT *run = p;
        while (*p != 0 && *p != static_cast<CharT>('%')) ++p;
        mOut.append(run, p);
        continue;
      }
      // start keeps the position of the '%', so that a directive that is cut short or unknown can
      // be copied out unchanged.
      const CharT *start = p++;
      Directive directive;
      if (!ParseDirective(p, directive)) {
        // The format ends inside the conversion: keep what there is.
        mOut.append(start, p);
        break;
      }
      // p still stands on the conversion character, hence p + 1: "%5y" comes out as "%5y". A "*"
      // in such a directive has already taken its int.
      if (!Convert(directive)) mOut.append(start, p + 1);
      ++p;
    }
    // The explicit move is needed because a returned member, unlike a local variable, would be
    // copied.
    return std::move(mOut);
  }

 private:
  // Reads flags, width, precision, size prefix and conversion from p (just after '%'); leaves p
  // on the conversion character. False when the format ends first.
  bool ParseDirective(const CharT *&p, Directive &directive) {
    // Flags may come in any order and repeat. A leading 0 is taken here, so "%08d" gives the zero
    // flag and then width 8.
    for (;; ++p) {
      const char c = AsciiOf(*p);
      if (c == '-')
        directive.left = true;
      else if (c == '+')
        directive.plus = true;
      else if (c == ' ')
        directive.space = true;
      else if (c == '#')
        directive.alternate = true;
      else if (c == '0')
        directive.zero = true;
      else
        break;
    }
    if (*p == static_cast<CharT>('*')) {
      const int width = va_arg(*mArgs, int);
      // A negative "*" width means '-' with the absolute value: -8 left-aligns in 8 columns. The
      // negation is done in 64 bits because -INT_MIN does not fit an int.
      if (width < 0) {
        directive.left = true;
        directive.width = static_cast<size_t>(-static_cast<int64_t>(width));
      } else {
        directive.width = static_cast<size_t>(width);
      }
      ++p;
    } else {
      directive.width = static_cast<size_t>(ReadNumber(p));
    }
    if (*p == static_cast<CharT>('.')) {
      ++p;
      if (*p == static_cast<CharT>('*')) {
        const int precision = va_arg(*mArgs, int);
        // A negative "*" precision counts as none given, so the conversion's default applies.
        directive.precision = precision < 0 ? -1 : precision;
        ++p;
      } else {
        // A point without digits reads as precision 0, since ReadNumber returns 0 when it finds no
        // digit.
        directive.precision = ReadNumber(p);
      }
    }
    directive.length = ReadLength(p);
    // Tested before the conversion is stored: Run must not step past the terminator.
    if (*p == 0) return false;
    directive.conversion = AsciiOf(*p);
    return true;
  }

  // Decimal digits at p, saturated at INT_MAX.
  static int64_t ReadNumber(const CharT *&p) {
    int64_t value = 0;
    while (*p >= static_cast<CharT>('0') && *p <= static_cast<CharT>('9')) {
      // value is at most INT_MAX before each step, so the 64-bit product cannot overflow. The loop
      // still consumes all digits after saturating, which leaves p behind the whole number.
      value = std::min<int64_t>(value * 10 + (*p - static_cast<CharT>('0')), INT_MAX);
      ++p;
    }
    return value;
  }

  // Looking ahead stays inside the format: p[1] is read only when *p is a letter, and p[2] only
  // after p[1] has matched a digit, so the terminator is the furthest character reached.
  static Length ReadLength(const CharT *&p) {
    const auto next = [&p](char c) { return AsciiOf(p[1]) == c; };
    switch (AsciiOf(*p)) {
      case 'h':
        if (next('h')) {
          p += 2;
          return Length::Hh;
        }
        ++p;
        return Length::H;
      case 'l':
        if (next('l')) {
          p += 2;
          return Length::Ll;
        }
        ++p;
        return Length::L;
      case 'L':
        ++p;
        return Length::LongDouble;
      case 'w':
        ++p;
        return Length::W;
      case 'z':
        ++p;
        return Length::Z;
      case 't':
        ++p;
        return Length::T;
      case 'j':
        ++p;
        return Length::J;
      case 'I':
        if (next('3') && AsciiOf(p[2]) == '2') {
          p += 3;
          return Length::I32;
        }
        if (next('6') && AsciiOf(p[2]) == '4') {
          p += 3;
          return Length::I64;
        }
        ++p;
        return Length::I;
      default:
        return Length::None;
    }
  }

  // Writes one conversion; false when the conversion is not known (nothing consumed for it).
  bool Convert(const Directive &directive) {
    switch (directive.conversion) {
      case '%':
        // Flags and width are not applied here: "%5%" prints a single "%".
        mOut.push_back(static_cast<CharT>('%'));
        return true;
      case 'd':
      case 'i':
        FormatSigned(directive);
        return true;
      case 'u':
      case 'o':
      case 'x':
      case 'X':
        FormatUnsigned(directive, ReadUnsigned(directive.length));
        return true;
      case 'p': {
        // A pointer is printed as an upper-case integer with a forced precision, which replaces
        // one in the format. With 8-byte pointers 0x1F40 prints as "0000000000001F40", and null as
        // 16 zeros.
        Directive pointer = directive;
        pointer.conversion = 'X';
        pointer.precision = 2 * sizeof(void *);
        FormatUnsigned(pointer, reinterpret_cast<uintptr_t>(va_arg(*mArgs, void *)));
        return true;
      }
      case 'c':
      case 'C':
        FormatCharacter(directive);
        return true;
      case 's':
      case 'S':
        FormatString(directive);
        return true;
      case 'e':
      case 'E':
      case 'f':
      case 'F':
      case 'g':
      case 'G':
      case 'a':
      case 'A':
        // A float passed through "..." arrives as a double, so one read serves both.
        FormatFloat(directive, va_arg(*mArgs, double));
        return true;
      case 'n':
        // Writing a count through a pointer taken from the arguments is refused.
        (void)va_arg(*mArgs, void *);
        // True keeps Run from copying the directive out; the pointer was taken so that later
        // conversions read their own arguments.
        return true;
      default:
        return false;
    }
  }

  // Types narrower than int are promoted when passed through "...", so they are read as unsigned
  // int and then cut down: 300 with "%hhu" prints 44.
  uint64_t ReadUnsigned(Length length) {
    switch (IntegerBits(length)) {
      case 8:
        return static_cast<unsigned char>(va_arg(*mArgs, unsigned int));
      case 16:
        return static_cast<unsigned short>(va_arg(*mArgs, unsigned int));
      case 32:
        return va_arg(*mArgs, unsigned int);
      default:
        return va_arg(*mArgs, unsigned long long);
    }
  }

  // Reads the promoted int and narrows it to the named size, so 200 with "%hhd" prints -56.
  void FormatSigned(const Directive &directive) {
    int64_t value = 0;
    switch (IntegerBits(directive.length)) {
      case 8:
        value = static_cast<signed char>(va_arg(*mArgs, int));
        break;
      case 16:
        value = static_cast<short>(va_arg(*mArgs, int));
        break;
      case 32:
        value = va_arg(*mArgs, int);
        break;
      default:
        value = va_arg(*mArgs, long long);
        break;
    }
    const bool negative = value < 0;
    // The subtraction is done unsigned because the lowest int64_t has no positive counterpart; 0
    // minus its bit pattern gives 2^63, as wanted.
    const uint64_t magnitude =
        negative ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    // A minus wins over '+', and '+' over the space.
    FormatInteger(directive, magnitude,
                  negative          ? "-"
                  : directive.plus  ? "+"
                  : directive.space ? " "
                                    : "");
  }

  void FormatUnsigned(const Directive &directive, uint64_t value) {
    FormatInteger(directive, value, "");
  }

  void FormatInteger(const Directive &directive, uint64_t magnitude, std::string_view sign) {
    const char conversion = directive.conversion;
    const int base = conversion == 'o' ? 8 : (conversion == 'x' || conversion == 'X') ? 16 : 10;
    // The longest text is a 64-bit value in octal, 22 digits; to_chars writes no terminator.
    std::array<char, 24> buffer;
    const auto end =
        std::to_chars(buffer.data(), buffer.data() + buffer.size(), magnitude, base).ptr;
    std::string digits;
    // Precision 0 prints the value 0 as no digits at all; with "%#.0o" the '#' step below puts one
    // zero back.
    if (!(directive.precision == 0 && magnitude == 0)) digits.assign(buffer.data(), end);
    if (conversion == 'X') ToUpper(digits);
    // Precision is a minimum digit count: "%.5d" turns 42 into "00042", and longer numbers are not
    // cut.
    if (directive.precision > 0 && static_cast<uint64_t>(directive.precision) > digits.size()) {
      digits.insert(0, static_cast<size_t>(directive.precision) - digits.size(), '0');
    }
    std::string prefix(sign);
    if (directive.alternate) {
      // Must follow the precision step, whose zeros may already satisfy '#': "%#.5o" of 8 is
      // "00010" and gets no further zero.
      if (conversion == 'o' && (digits.empty() || digits[0] != '0')) digits.insert(0, 1, '0');
      // The radix mark goes into the prefix, not the digits, so that zero padding lands behind it:
      // "%#08x" of 255 gives "0x0000ff".
      if (conversion == 'x' && magnitude != 0) prefix += "0x";
      if (conversion == 'X' && magnitude != 0) prefix += "0X";
    }
    // A precision sets the digit count itself, so the 0 flag no longer pads.
    Pad(directive, prefix, Widen(digits), directive.precision < 0);
  }

  void FormatFloat(const Directive &directive, double value) {
    // signbit also sees the sign of negative zero, which value < 0 would miss: -0.0 prints as
    // "-0.000000" with "%f".
    const bool negative = std::signbit(value);
    const double magnitude = std::fabs(value);
    const char conversion = directive.conversion;
    const bool upper = conversion >= 'A' && conversion <= 'Z';
    std::string prefix = negative ? "-" : directive.plus ? "+" : directive.space ? " " : "";
    std::string body;
    // Zero padding is allowed for finite values only: infinity with "%08f" is padded with five
    // spaces, not zeros.
    const bool finite = std::isfinite(value);
    if (std::isnan(value)) {
      body = "nan";
    } else if (std::isinf(value)) {
      body = "inf";
    } else {
      const int64_t precision = directive.precision;
      switch (conversion) {
        case 'f':
        case 'F':
          body = FixedText(magnitude, precision < 0 ? 6 : precision, directive.alternate);
          break;
        case 'e':
        case 'E':
          body = ScientificText(magnitude, precision < 0 ? 6 : precision, directive.alternate);
          break;
        case 'g':
        case 'G':
          body = GeneralText(magnitude, precision, directive.alternate);
          break;
        default:
          // Only a and A reach this case. With the mark in the prefix, zeros go between it and the
          // digits, and the upper-casing below covers both: "%A" of 1 gives "0X1P+0".
          prefix += "0x";
          body = HexText(magnitude, precision, directive.alternate);
          break;
      }
    }
    if (upper) {
      ToUpper(prefix);
      ToUpper(body);
    }
    Pad(directive, prefix, Widen(body), finite);
  }

  // Whether a c/s conversion takes a wide argument: h and l/w force the width, otherwise the
  // lower-case conversion takes the format's own width and the upper-case one the other.
  static bool TakesWideArgument(const Directive &directive) {
    switch (directive.length) {
      case Length::H:
      case Length::Hh:
        return false;
      case Length::L:
      case Length::Ll:
      case Length::W:
        return true;
      default:
        break;
    }
    const bool ownWidth = directive.conversion == 'c' || directive.conversion == 's';
    // The comparison covers both widths: "%S" in a wide format gives false == true, a narrow
    // argument, and in a narrow format false == false, a wide one.
    return ownWidth == std::is_same_v<CharT, wchar_t>;
  }

  // The argument is read in its promoted type and then narrowed. Precision has no effect, and the
  // 0 flag does not pad text.
  void FormatCharacter(const Directive &directive) {
    String text;
    if (TakesWideArgument(directive)) {
      const auto character = static_cast<wchar_t>(va_arg(*mArgs, wint_t));
      AppendWide(text, &character, 1);
    } else {
      const auto character = static_cast<char>(va_arg(*mArgs, int));
      AppendNarrow(text, &character, 1);
    }
    Pad(directive, "", text, false);
  }

  void FormatString(const Directive &directive) {
    String text;
    const int64_t precision = directive.precision;
    if (TakesWideArgument(directive)) {
      const wchar_t *argument = va_arg(*mArgs, const wchar_t *);
      // The replacement text passes through the precision like any other: a null string with
      // "%.3s" prints "(nu".
      if (argument == nullptr) argument = L"(null)";
      AppendWideString(text, argument, precision);
    } else {
      const char *argument = va_arg(*mArgs, const char *);
      if (argument == nullptr) argument = "(null)";
      AppendNarrowString(text, argument, precision);
    }
    Pad(directive, "", text, false);
  }

  // Appends a wide string argument; with a precision, at most that many characters of the output
  // and only whole characters, reading no further than needed.
  static void AppendWideString(String &out, const wchar_t *text, int64_t precision) {
    // The branch must be chosen at compile time, since appending text of the other width to out
    // would not compile.
    if constexpr (std::is_same_v<CharT, wchar_t>) {
      size_t length = 0;
      // The precision is tested before the character is read, so an array of exactly that many
      // characters needs no terminator.
      while ((precision < 0 || static_cast<int64_t>(length) < precision) && text[length] != 0)
        ++length;
      out.append(text, length);
    } else {
      for (; *text != 0; ++text) {
        // Remembers the size so that a character crossing the limit can be taken back whole: with
        // precision 4, two three-byte characters leave only the first.
        const size_t before = out.size();
        AppendUtf8FromWide(out, text, 1);
        if (precision >= 0 && static_cast<int64_t>(out.size()) > precision) {
          out.resize(before);
          break;
        }
      }
    }
  }

  static void AppendNarrowString(String &out, const char *text, int64_t precision) {
    if constexpr (std::is_same_v<CharT, char>) {
      size_t length = 0;
      // Here too the limit is tested before the read, so a precision lets unterminated text be
      // printed.
      while ((precision < 0 || static_cast<int64_t>(length) < precision) && text[length] != 0)
        ++length;
      out.append(text, length);
    } else {
      // The terminator never continues a sequence, so each step stops at it at the latest.
      for (int64_t written = 0; *text != 0 && (precision < 0 || written < precision); ++written) {
        const Utf8DecodedCodePoint decoded = DecodeUtf8CodePoint(text, SIZE_MAX);
        // One decoded character counts as one towards the precision: "éab" with precision 2 gives
        // "éa", for which three bytes are read.
        out.push_back(static_cast<wchar_t>(decoded.codePoint));
        // Progress depends on a decoded length of at least 1, for ill-formed bytes as well.
        text += decoded.length;
      }
    }
  }

  static void AppendWide(String &out, const wchar_t *text, size_t count) {
    if constexpr (std::is_same_v<CharT, wchar_t>) {
      out.append(text, count);
    } else {
      AppendUtf8FromWide(out, text, count);
    }
  }

  static void AppendNarrow(String &out, const char *text, size_t count) {
    if constexpr (std::is_same_v<CharT, char>) {
      out.append(text, count);
    } else {
      AppendWideFromUtf8(out, text, count);
    }
  }

  // Copies char by char without decoding, which is right only for ASCII; it is given number texts
  // alone.
  static String Widen(const std::string &ascii) {
    if constexpr (std::is_same_v<CharT, char>) {
      return ascii;
    } else {
      return String(ascii.begin(), ascii.end());
    }
  }

  // Writes prefix (sign, radix mark) and body padded to the width: spaces on the left, spaces on
  // the right with '-', or zeros between prefix and body with '0' where zeroAllowed.
  void Pad(const Directive &directive, const std::string &prefix, const String &body,
           bool zeroAllowed) {
    const size_t length = prefix.size() + body.size();
    // Compared before subtracting, because the unsigned difference would wrap for a body longer
    // than the width. Text that is too long is written whole.
    const size_t fill = directive.width > length ? directive.width - length : 0;
    // '-' overrides '0'. For -1.5, "%06.2f" gives "-01.50" and "%-6.2f" gives "-1.50" with one
    // space after it.
    const bool zeroFill = directive.zero && !directive.left && zeroAllowed;
    if (!directive.left && !zeroFill) mOut.append(fill, static_cast<CharT>(' '));
    mOut.append(prefix.begin(), prefix.end());
    if (zeroFill) mOut.append(fill, static_cast<CharT>('0'));
    mOut.append(body);
    if (directive.left) mOut.append(fill, static_cast<CharT>(' '));
  }

  va_list *mArgs;
  String mOut;
};

template <class CharT>
std::basic_string<CharT> Format(const CharT *format, va_list args) {
  if (format == nullptr) return std::basic_string<CharT>();
  // Formatting advances the copy and leaves the caller's list where it was. The local also has the
  // true va_list type: where that is an array, a parameter decays to a pointer and its address
  // would not fit Formatter.
  va_list copy;
  va_copy(copy, args);
  std::basic_string<CharT> text;
  // Growing a string can throw, and va_end must run in this function on that path too.
  try {
    text = Formatter<CharT>(&copy).Run(format);
  } catch (...) {
    va_end(copy);
    throw;
  }
  va_end(copy);
  return text;
}

}  // namespace

// A null format gives an empty string, in both widths.
std::string FormatTextV(const char *format, va_list args) { return Format(format, args); }

std::wstring FormatTextV(const wchar_t *format, va_list args) { return Format(format, args); }

std::string FormatText(const char *format, ...) {
  va_list args;
  va_start(args, format);
  std::string text;
  // va_end has to be paired with the va_start above, whether formatting returns or throws.
  try {
    text = FormatTextV(format, args);
  } catch (...) {
    va_end(args);
    throw;
  }
  va_end(args);
  return text;
}

std::wstring FormatText(const wchar_t *format, ...) {
  va_list args;
  va_start(args, format);
  std::wstring text;
  // Same pairing of va_start and va_end as in the narrow overload.
  try {
    text = FormatTextV(format, args);
  } catch (...) {
    va_end(args);
    throw;
  }
  va_end(args);
  return text;
}

// The value is widened because "ll" reads 64 bits. A negative width needs its own format, since
// "*" would take it as left alignment. -5 with width 4 gives "-005".
std::wstring FromInt64(int32_t value, int32_t width) {
  const long long wide = value;
  return width < 0 ? FormatText(L"%lld", wide)
                   : FormatText(L"%0*lld", static_cast<int>(width), wide);
}

// 7 with width 3 gives "007"; a number longer than the width is not cut.
std::wstring FromUInt64(uint32_t value, int32_t width) {
  const unsigned long long wide = value;
  return width < 0 ? FormatText(L"%llu", wide)
                   : FormatText(L"%0*llu", static_cast<int>(width), wide);
}

// "L" is accepted and the value is still read as a double. 2.5 with precision 0 gives "2", the tie
// going to the even digit.
std::wstring FromDouble(double value, int32_t precision) {
  return precision < 0 ? FormatText(L"%Lf", value)
                       : FormatText(L"%.*Lf", static_cast<int>(precision), value);
}

}  // namespace ZR
