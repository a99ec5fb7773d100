// Numbers read from text by C rules, without a locale and without undefined results.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "ZRFramework/Utilities/Storage/NumberText.h"

namespace ZR {
namespace {

TEST(NumberTextTest, DecimalIntegersReadLikeAtoiAndSaturate) {
  // Leading blanks and a sign are accepted, and reading stops at the first character that is not a
  // decimal digit. "0x10" therefore gives 0, as the x ends it. Numbers beyond 32 bits stop at the
  // nearest limit instead of wrapping.
  struct Case {
    const wchar_t *text;
    int32_t expected;
  } const cases[] = {
      {L"42", 42},           {L"  -17abc", -17},          {L"+8", 8},
      {L"0x10", 0},          {L"abc", 0},                 {L"", 0},
      {L"99999999999", INT32_MAX}, {L"-99999999999", INT32_MIN}, {L"12\u00e934", 12},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(ParseDecimalInt32(StringT<wchar_t, char>(c.text)), c.expected) << c.text;
  }
}

TEST(NumberTextTest, AutoBaseIntegersReadLikeStrtol) {
  // The prefix picks the base: a leading 0 means octal, so "010" is 8, and 0x means hexadecimal. A
  // bare "0x" gives 0.
  struct Case {
    const char *text;
    int32_t expected;
  } const cases[] = {
      {"010", 8}, {"0x1f", 31}, {"0X10", 16}, {"0x", 0}, {"-0x10", -16}, {"0xFFFFFFFFFF", INT32_MAX},
  };
  for (const Case &c : cases) EXPECT_EQ(ParseInt32AutoBase(c.text), c.expected) << c.text;
}

TEST(NumberTextTest, RealsReadLikeAtofWithAPointWhateverTheLocale) {
  EXPECT_EQ(ParseFloatNumber(StringT<wchar_t, char>(L" 2.5xyz")), 2.5f);
  EXPECT_EQ(ParseDoubleNumber(".5"), 0.5);
  EXPECT_EQ(ParseDoubleNumber("-1e3"), -1000.0);
  EXPECT_EQ(ParseFloatNumber("abc"), 0.0f);
  // The largest float is about 3.4e38, so 1e39 becomes infinity with its sign kept, and 1e-60 is
  // too small even for a denormal and becomes 0.
  EXPECT_EQ(ParseFloatNumber("1e39"), std::numeric_limits<float>::infinity());
  EXPECT_EQ(ParseFloatNumber("-1e39"), -std::numeric_limits<float>::infinity());
  EXPECT_EQ(ParseFloatNumber("1e-60"), 0.0f);
}

}  // namespace
}  // namespace ZR
