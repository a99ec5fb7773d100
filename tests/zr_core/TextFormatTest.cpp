/*
 * Tests the text formatter that StringT formatting corresponds to, calling FormatText, FormatTextV
 * and the number functions directly with standard strings as results. Tables of named cases feed
 * two parameterised suites, one narrow and one wide, which cover the Windows meaning of
 * conversions, integers, strings and floating values. Decimal floating output is also compared
 * with snprintf over many pseudo-random values. The remaining tests cover refused and unknown
 * conversions, very long results and unterminated arguments. Many cases put another conversion
 * after the one of interest, because an argument read with the wrong size shows up in the values
 * that follow it.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <limits>
#include <memory>
#include <random>
#include <string>

#include "ZRFramework/Utilities/Storage/TextFormat.h"

namespace ZR {
namespace {

// Holds the call as a function, so formatting runs inside the test and not while the tables are
// built during start-up. A crash or failure then belongs to the named case. PrintTo makes
// GoogleTest show that name.
struct NarrowCase {
  const char *name;
  std::function<std::string()> format;
  std::string expected;
  friend void PrintTo(const NarrowCase &c, std::ostream *os) { *os << c.name; }
};

// The wide counterpart; it is a separate type because the format's character type also decides the
// type of the result.
struct WideCase {
  const char *name;
  std::function<std::wstring()> format;
  std::wstring expected;
  friend void PrintTo(const WideCase &c, std::ostream *os) { *os << c.name; }
};

// The fixtures add nothing of their own. They give each character type a suite to which the tables
// below attach under a prefix.
class NarrowFormat : public ::testing::TestWithParam<NarrowCase> {};
class WideFormat : public ::testing::TestWithParam<WideCase> {};

// One comparison serves all narrow tables, so adding a case to a table needs no new test body.
TEST_P(NarrowFormat, WritesTheExpectedText) { EXPECT_EQ(GetParam().format(), GetParam().expected); }
TEST_P(WideFormat, WritesTheExpectedText) { EXPECT_EQ(GetParam().format(), GetParam().expected); }

// GoogleTest allows just letters, digits and underscores in these names and needs them to be
// unique within one instantiation, so the case names must keep to that.
auto CaseName = [](const auto &info) { return std::string(info.param.name); };

// ---------------------------------------------------------------------------------------------
// The conversions whose meaning differs between Windows and the C library of this platform.

INSTANTIATE_TEST_SUITE_P(
    WindowsMeaning, WideFormat,
    ::testing::Values(
        WideCase{"wideS", [] { return FormatText(L"<%s>", L"w\u00E9\U0001F600"); },
                 L"<w\u00E9\U0001F600>"},
        WideCase{"wideC", [] { return FormatText(L"<%c>", L'\u20AC'); }, L"<\u20AC>"},
        WideCase{"upperSIsNarrowUtf8", [] { return FormatText(L"<%S>", "n\xC3\xA9"); },
                 L"<n\u00E9>"},
        WideCase{"upperCIsNarrow", [] { return FormatText(L"<%C>", 'x'); }, L"<x>"},
        WideCase{"hsForcesNarrow", [] { return FormatText(L"%hs|%hS", "a", "b"); }, L"a|b"},
        WideCase{"lsAndWsForceWide", [] { return FormatText(L"%ls|%lS|%wS", L"a", L"b", L"c"); },
                 L"a|b|c"},
        WideCase{"hcAndLcForceTheWidth",
                 [] { return FormatText(L"%hc%hC%lc%lC%wc", 'a', 'b', L'\u00E9', L'd', L'e'); },
                 L"ab\u00E9de"},
        WideCase{"illFormedNarrowArgument",
                 [] {
                   // The literal is split because a hexadecimal escape takes as many hex digits as
                   // follow, and the b would become part of it. The byte FF gives one replacement
                   // character, and the cut-off three-byte sequence E2 82 at the end gives one,
                   // not two.
                   return FormatText(L"%S",
                                     "a\xFF"
                                     "b\xE2\x82");
                 },
                 L"a\uFFFDb\uFFFD"},
        WideCase{"narrowCharacterAboveAscii", [] { return FormatText(L"%C", '\xC3'); }, L"\uFFFD"},
        WideCase{"precisionCountsWideCharacters",
                 [] { return FormatText(L"%.2S|%.2s", "\xC3\xA9\xC3\xA9\xC3\xA9", L"abc"); },
                 L"\u00E9\u00E9|ab"},
        WideCase{"nullStrings",
                 [] {
                   // The casts give each null the pointer type its conversion expects. Precision
                   // applies to the substitute text as well, so %.3s gives (nu.
                   return FormatText(L"%s %S %.3s", static_cast<const wchar_t *>(nullptr),
                                     static_cast<const char *>(nullptr),
                                     static_cast<const wchar_t *>(nullptr));
                 },
                 L"(null) (null) (nu"},
        WideCase{"I32AndI64",
                 [] {
                   // The braces fix the size of each argument to what I32 or I64 reads. A size
                   // mix-up in an early conversion would shift or spoil the later ones.
                   return FormatText(L"%I32d %I32u %I32x %I64d %I64u %I64x %I64X", int32_t{-5},
                                     uint32_t{4000000000u}, uint32_t{0xBEEFu}, INT64_MIN,
                                     UINT64_MAX, uint64_t{0xABCDEF0123ull},
                                     uint64_t{0xDEADBEEFCAFEull});
                 },
                 L"-5 4000000000 beef -9223372036854775808 18446744073709551615 abcdef0123 "
                 L"DEADBEEFCAFE"},
        WideCase{"nonAsciiTextAroundConversions",
                 [] { return FormatText(L"\u00E9%d\U0001F600", 7); }, L"\u00E97\U0001F600"}),
    CaseName);

// Wide arguments are written as UTF-8 here, and precision counts bytes without splitting a
// character. U+00E9 takes two bytes and U+20AC three, so %.3S has one byte left after the first
// and drops the second whole, while %.5S fits both.
INSTANTIATE_TEST_SUITE_P(
    WindowsMeaning, NarrowFormat,
    ::testing::Values(
        NarrowCase{"narrowS", [] { return FormatText("<%s|%c>", "n\xC3\xA9", 'x'); },
                   "<n\xC3\xA9|x>"},
        NarrowCase{"upperSIsWide", [] { return FormatText("<%S>", L"\u00E9\u20AC"); },
                   "<\xC3\xA9\xE2\x82\xAC>"},
        NarrowCase{"upperCIsWide", [] { return FormatText("<%C>", L'\U0001F600'); },
                   "<\xF0\x9F\x98\x80>"},
        NarrowCase{"lsAndHS", [] { return FormatText("%ls|%hS", L"\u00E9", "b"); }, "\xC3\xA9|b"},
        NarrowCase{"precisionKeepsWholeCharacters",
                   [] { return FormatText("%.3S|%.5S", L"\u00E9\u20AC", L"\u00E9\u20AC"); },
                   "\xC3\xA9|\xC3\xA9\xE2\x82\xAC"},
        NarrowCase{"wideSurrogateValue",
                   [] {
                     // A lone surrogate is kept as its own value and encoded in three bytes: D800
                     // has the bits 1101, 100000 and 000000, which give ED, A0 and 80. The cast is
                     // there because such a value cannot be written as a universal character name.
                     const wchar_t text[] = {static_cast<wchar_t>(0xD800), 0};
                     return FormatText("%S", text);
                   },
                   "\xED\xA0\x80"},
        // A Windows long is 32 bits: %ld reads an int32_t, so the next argument stays in place.
        NarrowCase{"longIs32Bits",
                   [] {
                     // The 7 at the end is the real check on argument size. The same int32_t -1
                     // appears as 4294967295 and ffffffff under the unsigned forms, with no upper
                     // 32 bits added.
                     return FormatText("%ld %lu %lx %li %d", int32_t{-1}, int32_t{-1}, int32_t{-1},
                                       int32_t{INT32_MIN}, 7);
                   },
                   "-1 4294967295 ffffffff -2147483648 7"},
        // A Windows long double is a double: %Lf reads a double.
        NarrowCase{"longDoubleIsDouble",
                   [] { return FormatText("%Lf %.*Lf %Le %d", 1.5, 2, 2.675, 1.0, 3); },
                   "1.500000 2.67 1.000000e+00 3"},
        NarrowCase{"pointerSizedI",
                   [] {
                     return FormatText("%Ix %Id %Iu", size_t{0x123456789ull}, ptrdiff_t{-2},
                                       size_t{SIZE_MAX});
                   },
                   "123456789 -2 18446744073709551615"},
        NarrowCase{"pointerIsUpperCaseHexOfPointerSize",
                   [] {
                     // Pointers are written with 16 digits, leading zeros and no prefix, and a
                     // null pointer is no exception. A width of 20 adds four blanks in front
                     // instead of more zeros.
                     return FormatText("%p|%p|%20p", reinterpret_cast<void *>(0x1234ABCDull),
                                       static_cast<void *>(nullptr),
                                       reinterpret_cast<void *>(0xFull));
                   },
                   "000000001234ABCD|0000000000000000|    000000000000000F"},
        NarrowCase{"I64X", [] { return FormatText("%I64X", uint64_t{0xFEDCBA9876543210ull}); },
                   "FEDCBA9876543210"}),
    CaseName);

// ---------------------------------------------------------------------------------------------
// Integers, characters, strings; flags, width and precision.

INSTANTIATE_TEST_SUITE_P(
    Integers, NarrowFormat,
    ::testing::Values(
        NarrowCase{"limits",
                   [] {
                     // The ends of the ranges matter because the smallest negative value has no
                     // positive counterpart in its own type, so negating it before writing the
                     // digits would overflow.
                     return FormatText("%d %u %lld %llu %i", INT_MIN, UINT_MAX, LLONG_MIN,
                                       ULLONG_MAX, 0);
                   },
                   "-2147483648 4294967295 -9223372036854775808 18446744073709551615 0"},
        NarrowCase{"radixes", [] { return FormatText("%o %x %X", 8, 255, 255); }, "10 ff FF"},
        NarrowCase{"shortAndChar",
                   [] { return FormatText("%hd %hu %hhd %hhu %hx", 70000, -1, 300, -1, 0x12345); },
                   "4464 65535 44 255 2345"},
        NarrowCase{"sizeTypes",
                   [] {
                     // The z, t and j prefixes read 64-bit values here; each argument is built in
                     // the matching type.
                     return FormatText("%zu %td %jd", size_t{SIZE_MAX}, ptrdiff_t{-3},
                                       intmax_t{INTMAX_MIN});
                   },
                   "18446744073709551615 -3 -9223372036854775808"},
        NarrowCase{"width", [] { return FormatText("[%5d][%-5d][%05d][%-05d]", 42, 42, -42, 3); },
                   "[   42][42   ][-0042][3    ]"},
        NarrowCase{"signFlags",
                   [] { return FormatText("[%+d][% d][%+ d][% d][%+u]", 5, 5, 5, -5, 5u); },
                   "[+5][ 5][+5][-5][5]"},
        NarrowCase{"precision",
                   [] {
                     // A precision sets the least number of digits and cancels the zero flag, so
                     // %08.3d pads with blanks. With a precision of 0 the value 0 has no digits at
                     // all, leaving an empty text or just the width.
                     return FormatText("[%.3d][%8.3d][%08.3d][%.0d][%5.0d][%.0x]", 7, -7, 7, 0, 0,
                                       0);
                   },
                   "[007][    -007][     007][][     ][]"},
        NarrowCase{"alternate",
                   [] {
                     // For octal the flag ensures a leading zero, even where %.0o would write
                     // nothing for 0, and adds none if precision already supplied it: 8 with three
                     // digits is 010. Zero gets no 0x prefix. In %#010x the width of 10 includes
                     // the prefix, leaving eight digits.
                     return FormatText("[%#o][%#o][%#.0o][%#x][%#X][%#x][%#010x][%#.3o]", 8, 0, 0,
                                       255, 255, 0, 255, 8);
                   },
                   "[010][0][0][0xff][0XFF][0][0x000000ff][010]"},
        NarrowCase{"starWidthAndPrecision",
                   [] {
                     // The star arguments come before the value, width first and then precision. A
                     // negative width means left alignment with its absolute value, and a negative
                     // precision counts as not given, so 7 stays a single digit.
                     return FormatText("[%*d][%*d][%.*d][%.*d][%*.*d]", 5, 42, -5, 42, 3, 7, -1, 7,
                                       6, 3, 9);
                   },
                   "[   42][42   ][007][7][   009]"},
        NarrowCase{"characters",
                   [] { return FormatText("[%c][%3c][%-3c][%c]", 'A', 'B', 'C', '\xC3'); },
                   "[A][  B][C  ][\xC3]"},
        NarrowCase{"strings",
                   [] {
                     // Precision cuts the text first and width pads what remains, so %5.1s gives
                     // four blanks and one letter.
                     return FormatText("[%s][%.2s][%5.1s][%-4s][%.0s]", "abc", "abc", "abc", "ab",
                                       "abc");
                   },
                   "[abc][ab][    a][ab  ][]"},
        NarrowCase{"nullString",
                   [] { return FormatText("[%s]", static_cast<const char *>(nullptr)); },
                   "[(null)]"},
        NarrowCase{"percent", [] { return FormatText("%d%% 100%%", 0); }, "0% 100%"}),
    CaseName);

// ---------------------------------------------------------------------------------------------
// Floating values: rounding from the exact binary value, ties to even.

INSTANTIATE_TEST_SUITE_P(
    Floats, NarrowFormat,
    ::testing::Values(
        NarrowCase{"tiesToEven",
                   [] { return FormatText("%.0f %.0f %.0f %.0f %.0f", 0.5, 1.5, 2.5, 3.5, -0.5); },
                   "0 2 2 4 -0"},
        NarrowCase{"exactBinaryValue",
                   // 0.125 is a tie; 2.675 and 1.005 lie just below their printed halves.
                   [] { return FormatText("%.2f %.2f %.2f %.2f", 0.125, 0.375, 2.675, 1.005); },
                   "0.12 0.38 2.67 1.00"},
        NarrowCase{"fixed", [] { return FormatText("%f %f %.3f %f", 1.0, 1e20, 1e-10, -0.0); },
                   "1.000000 100000000000000000000.000000 0.000 -0.000000"},
        NarrowCase{
            "scientific",
            [] { return FormatText("%e %E %.0e %#.0e %e", 12345.678, 12345.678, 2.5, 2.5, 0.0); },
            "1.234568e+04 1.234568E+04 2e+00 2.e+00 0.000000e+00"},
        NarrowCase{"general",
                   [] {
                     // The choice depends on the decimal exponent after rounding: fixed form from
                     // -4 up to one below the precision, which is 6 if not given. So 100000,
                     // exponent 5, stays fixed while 1000000 becomes 1e+06. A precision of 0
                     // counts as 1, which turns 123 into 1e+02.
                     return FormatText("%g %g %g %g %g %G %.0g %g", 100000.0, 1000000.0, 0.0001,
                                       0.00001, 1.5, 1e-10, 123.0, 0.0);
                   },
                   "100000 1e+06 0.0001 1e-05 1.5 1E-10 1e+02 0"},
        NarrowCase{
            "generalAlternateKeepsZeros",
            [] { return FormatText("%#g %#g %#g %#.3g %#.1g", 1.5, 100000.0, 1e-5, 0.0001, 9.6); },
            "1.50000 100000. 1.00000e-05 0.000100 1.e+01"},
        NarrowCase{
            "hex",
            [] { return FormatText("%a %A %.1a %a %#a %.15a", 1.0, 0.5, 1.0, 0.0, 1.0, 1.0); },
            "0x1p+0 0X1P-1 0x1.0p+0 0x0p+0 0x1.p+0 0x1.000000000000000p+0"},
        NarrowCase{"flags",
                   [] {
                     // The sign counts towards the width, and zeros go between it and the digits,
                     // as in -0001.50. In %+08.1e the text +1.0e+00 already has eight characters,
                     // so none are added. The alternate flag keeps the point in 2. although no
                     // decimals follow.
                     return FormatText("[%+.1f][% .1f][%08.2f][%-8.2f][%+08.1e][%#.0f]", 1.0, 1.0,
                                       -1.5, 1.5, 1.0, 2.0);
                   },
                   "[+1.0][ 1.0][-0001.50][1.50    ][+1.0e+00][2.]"},
        NarrowCase{"infinityAndNan",
                   [] {
                     // The letters follow the case of the conversion, and NaN shows its sign bit.
                     // The zero flag is ignored for these words, so %06f pads inf with blanks.
                     const double inf = std::numeric_limits<double>::infinity();
                     const double nan = std::numeric_limits<double>::quiet_NaN();
                     return FormatText("%f %f %F %e %E %g %+f [%06f] [%-5f]", inf, -inf, inf, nan,
                                       nan, -nan, inf, inf, nan);
                   },
                   "inf -inf INF nan NAN -nan +inf [   inf] [nan  ]"},
        NarrowCase{"largestDoubleFixed", [] { return FormatText("%.0f", DBL_MAX); },
                   "1797693134862315708145274237317043567980705675258449965989174768031572607800285"
                   "3876058955863276687817154045895351438246423432132688946418276846754670353751698"
                   "6049910576551282076245490090389328944075868508455133942304583236903222948165808"
                   "559332123348274797826204144723168738177180919299881250404026184124858368"},
        NarrowCase{"smallestSubnormalScientific",
                   [] { return FormatText("%.3e", 4.9406564584124654e-324); }, "4.941e-324"}),
    CaseName);

// An independent reference for the decimal forms: this platform's C library also rounds the
// exact binary value, ties to even, and the test runs in the "C" locale.
TEST(FloatFormatting, AgreesWithTheCLibraryOnDecimalForms) {
  // A fixed seed makes a failure repeatable with the same library. The engine's sequence is set by
  // the C++ standard, but the distributions may give other values under a different standard
  // library.
  std::mt19937_64 random(20240601);
  // The range goes past both ends of what a double can hold, so some values become 0, subnormal or
  // infinite and are compared as well.
  std::uniform_int_distribution<int> exponent(-330, 320);
  std::uniform_real_distribution<double> mantissa(1.0, 10.0);
  const char *formats[] = {"%.0f", "%.3f",  "%f",  "%.17f", "%.0e",     "%.5e",     "%.16e", "%g",
                           "%.1g", "%.17g", "%#g", "%#.3g", "%+012.4e", "%-20.10g", "%#.0f"};
  // 3000 values in 15 formats give 45000 comparisons, which cover fixed, scientific and general
  // forms, some with flags and widths.
  for (int i = 0; i < 3000; ++i) {
    double value = mantissa(random) * std::pow(10.0, exponent(random));
    // Random decimals almost never land on a tie. One value in seven is therefore an integer below
    // 4096 divided by a power of two up to 2^11, which is exact in binary: 5 divided by 2 gives
    // 2.5, which %.0f must round to 2.
    if (i % 7 == 0)
      value = std::ldexp(static_cast<double>(random() % 4096), -static_cast<int>(random() % 12));
    // The sign is flipped after the value has been chosen, so both kinds of value also occur as
    // negatives, including -0.
    if (i % 2 == 1) value = -value;
    for (const char *format : formats) {
      // The longest result is a value near 1e308 under %.17f, with some 309 digits, the point, 17
      // decimals and a sign, so 2048 leaves ample room.
      char expected[2048];
      std::snprintf(expected, sizeof expected, format, value);
      // ASSERT ends the test at the first difference; otherwise one rounding error could fill the
      // log with thousands of messages.
      ASSERT_EQ(FormatText(format, value), expected) << format << " of " << value;
    }
  }
}

TEST(FloatFormatting, PrecisionBeyondTheExactDigitsPadsWithZeros) {
  // Large enough for 1e300 under %.1200f, which needs 301 digits, the point and 1200 decimals.
  char expected[4096];
  for (const char *format : {"%.1200f", "%.900e", "%#.900g", "%.900g"}) {
    // A double has at most 1074 binary, and so at most 1074 decimal, places after the point. At
    // %.1200f even the smallest subnormal has run out of digits, and the rest must be zeros. The
    // same holds for 900 significant digits, where %.900g removes the zeros again and the
    // alternate flag keeps them.
    for (double value : {0.1, 1.0 / 3.0, 4.9406564584124654e-324, 1e300}) {
      std::snprintf(expected, sizeof expected, format, value);
      EXPECT_EQ(FormatText(format, value), expected) << format << " of " << value;
    }
  }
  // The expected text is written out because the C standard leaves the leading digit of
  // hexadecimal forms open. The fraction of 1.5 is the single hex digit 8, and 19 zeros follow.
  EXPECT_EQ(FormatText("%.20a", 1.5), "0x1.80000000000000000000p+0");
}

// ---------------------------------------------------------------------------------------------
// Refused and unknown conversions; text of any length.

TEST(FormatText, RefusesPercentNWithoutTouchingItsArgument) {
  // The pointer for %n is taken from the list but not written to, and nothing is added to the
  // text. The following %d must therefore read 7, and count keeps its 42.
  int count = 42;
  EXPECT_EQ(FormatText("ab%ncd%d", &count, 7), "abcd7");
  EXPECT_EQ(count, 42);
  // The length prefix would make this a 64-bit write, so a wider variable is used and checked,
  // this time with a wide format.
  long long longCount = 42;
  EXPECT_EQ(FormatText(L"ab%lln%s", &longCount, L"x"), L"abx");
  EXPECT_EQ(longCount, 42);
}

TEST(FormatText, CopiesUnknownConversionsAndKeepsTheArgumentsInStep) {
  // An unknown conversion is copied as it stands and takes no argument, so the 5 is left for %d.
  EXPECT_EQ(FormatText("%y %d", 5), "%y 5");
  // Flags and width that were already parsed must reappear in the copy, not just the unknown
  // letter.
  EXPECT_EQ(FormatText("%-5k|%s", "x"), "%-5k|x");
  EXPECT_EQ(FormatText(L"%\u00E9%d", 5), L"%\u00E95");
  // I16 is not one of the sizes that are known, so it is treated like any other unknown
  // conversion, and its argument goes unused.
  EXPECT_EQ(FormatText("%I16d", 1), "%I16d");
  // A format may end in the middle of a conversion. What was begun is copied, and reading must
  // stop at the terminator.
  EXPECT_EQ(FormatText("100%"), "100%");
  EXPECT_EQ(FormatText("50%-"), "50%-");
  EXPECT_EQ(FormatText(""), "");
  // A null format gives an empty text. The cast selects the narrow or the wide overload, which a
  // bare nullptr could not.
  EXPECT_EQ(FormatText(static_cast<const char *>(nullptr)), "");
  EXPECT_EQ(FormatText(static_cast<const wchar_t *>(nullptr)), L"");
}

TEST(FormatText, HasNoLengthLimit) {
  const std::string longText(100000, 'x');
  const std::string narrow = FormatText("<%s>", longText.c_str());
  EXPECT_EQ(narrow.size(), 100002u);
  EXPECT_EQ(narrow, "<" + longText + ">");

  const std::wstring wideLongText(100000, L'\u00E9');
  EXPECT_EQ(FormatText(L"%s", wideLongText.c_str()), wideLongText);
  // Each of the 100000 wide characters becomes two bytes of UTF-8, so space reckoned from the
  // number of characters would be too small.
  EXPECT_EQ(FormatText("%S", wideLongText.c_str()).size(), 200000u);

  const std::wstring padded = FormatText(L"%100000d", 1);
  ASSERT_EQ(padded.size(), 100000u);
  EXPECT_EQ(padded.back(), L'1');
  // Indices run from 0, so the digit stands at 99999 and everything before it must be a blank.
  EXPECT_EQ(padded.find_first_not_of(L' '), 99999u);

  // 1.0 has no digits after the point, so all 20000 decimals are padding that cannot come from the
  // exact value.
  const std::string decimals = FormatText("%.20000f", 1.0);
  EXPECT_EQ(decimals, "1." + std::string(20000, '0'));
}

TEST(FormatText, PrecisionBoundsTheReadOfAnUnterminatedString) {
  // Exact-size heap arrays without a terminator: an over-read shows under ASan.
  std::unique_ptr<char[]> narrow(new char[3]{'a', 'b', 'c'});
  // The precision equals the array size, so the length has to be found without looking at a fourth
  // character. Measuring the whole string first and cutting it later would read past the end.
  EXPECT_EQ(FormatText("%.3s", narrow.get()), "abc");
  std::unique_ptr<wchar_t[]> wide(new wchar_t[2]{L'd', L'e'});
  EXPECT_EQ(FormatText(L"%.2s", wide.get()), L"de");
}

// Wraps variable arguments into a va_list for FormatTextV. The result is taken before va_end,
// after which the list may not be used.
std::string ForwardV(const char *format, ...) {
  va_list args;
  va_start(args, format);
  std::string text = FormatTextV(format, args);
  va_end(args);
  return text;
}

TEST(FormatTextV, FormatsAnArgumentList) {
  // The 64-bit value after a string shows that both arguments are taken from the forwarded list in
  // order and with the right size.
  EXPECT_EQ(ForwardV("%s=%I64d", "n", int64_t{-9}), "n=-9");
}

// ---------------------------------------------------------------------------------------------
// Number texts

TEST(NumberTexts, WriteDecimalTextsWithWidthOrPrecision) {
  // For integers the second value is a minimum width that includes the sign, and longer numbers
  // are not cut: -123 with 2 stays as it is. Zero with width 0 still gives 0, unlike %.0d. For
  // doubles it is the number of decimals, with six for -1. -1.25 with one decimal is a tie that
  // goes to -1.2, 2.675 lies just below its half, and -1e-7 keeps its sign although its visible
  // digits are zeros.
  struct Case {
    std::wstring actual;
    std::wstring expected;
  };
  const Case cases[] = {
      {FromInt64(-5, 3), L"-05"},
      {FromInt64(42, -1), L"42"},
      {FromInt64(42, 0), L"42"},
      {FromInt64(0, 0), L"0"},
      {FromInt64(7, 4), L"0007"},
      {FromInt64(-123, 2), L"-123"},
      {FromInt64(INT32_MIN, -1), L"-2147483648"},
      {FromInt64(INT32_MAX, 12), L"002147483647"},
      {FromUInt64(4294967295u, -1), L"4294967295"},
      {FromUInt64(5, 4), L"0005"},
      {FromUInt64(0, -1), L"0"},
      {FromDouble(0.5, 2), L"0.50"},
      {FromDouble(1.0, -1), L"1.000000"},
      {FromDouble(2.5, 0), L"2"},
      {FromDouble(-1.25, 1), L"-1.2"},
      {FromDouble(2.675, 2), L"2.67"},
      {FromDouble(1e15, 1), L"1000000000000000.0"},
      {FromDouble(-1e-7, -1), L"-0.000000"},
  };
  for (const Case &c : cases) EXPECT_EQ(c.actual, c.expected);
}

}  // namespace
}  // namespace ZR
