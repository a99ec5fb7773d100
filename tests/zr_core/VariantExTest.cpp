/*
 * Checks VariantEx from two sides: how its getters read stored text, and how it prints a value.
 * The getter tests read through a `const Variant &`, so they pass only if the call reaches the
 * derived class's own getter. The value tests move data between Variant and VariantEx and check
 * that each object keeps its own block. The text tests compare complete strings for scalars and
 * small arrays, and count marker substrings where nesting makes the dump too long to spell out.
 */
#include "ZRFramework/ObjectBase/VariantEx.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "VariantTestSupport.h"
#include "ZRFramework/Utilities/Storage/TextFormat.h"
#include "tests/support/StringText.h"

namespace ZR {
namespace {

using test::Bytes;
using test::Record;
using T = VariantType;

VariantEx TextEx(const char *text) {
  VariantEx value;
  value.SetText(text);
  return value;
}

using Testing::W;

// The search resumes one character after each hit, so overlapping matches count too: "..." occurs
// twice in "....". An expected count of 1 for "..." therefore also rules out a longer run of dots.
size_t CountOf(const std::wstring &text, const std::wstring &part) {
  size_t count = 0;
  for (size_t at = text.find(part); at != std::wstring::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr int64_t kI64Max = std::numeric_limits<int64_t>::max();
constexpr int64_t kI64Min = std::numeric_limits<int64_t>::min();

// ---- Parsing getters ----

struct ParseCase {
  const char *text;
  // True only for the word "true" in whatever case; "1" and "yes" both read as false, although "1"
  // reads as 1 through the number getters.
  bool b;
  int8_t i8;
  // The narrow integers are the low bits of the 32-bit reading. "300" gives 300 - 256 = 44, and
  // "-42" gives 256 - 42 = 214. "99999999999" first saturates to 0x7FFFFFFF, whose low byte 0xFF
  // reads as 255 here and as -1 in i8.
  uint8_t u8;
  int16_t i16;
  uint16_t u16;
  int32_t i32;
  uint32_t u32;
  int64_t i64;
  // The double reading takes the fraction and exponent, while the integer readings stop at the
  // first character that is not a digit: "1.5e3" is 1500.0 here but 1 in the integer columns.
  double d;
};

// Leading white space and one sign are accepted, and parsing ends quietly at the first character
// that does not fit, so "  -42xyz" is -42. A sign cut off from its digits, as in "- 5", gives 0,
// and so do "0x10", "inf" and "nan".
TEST(VariantExGetters, TextIsParsedByEveryGetter) {
  const ParseCase cases[] = {
      {"abc", false, 0, 0, 0, 0, 0, 0, 0, 0.0},
      {"", false, 0, 0, 0, 0, 0, 0, 0, 0.0},
      {"True", true, 0, 0, 0, 0, 0, 0, 0, 0.0},
      {"tRUE", true, 0, 0, 0, 0, 0, 0, 0, 0.0},
      {"1", false, 1, 1, 1, 1, 1, 1, 1, 1.0},
      {"yes", false, 0, 0, 0, 0, 0, 0, 0, 0.0},
      {"  -42xyz", false, -42, 214, -42, 65494, -42, 4294967254u, -42, -42.0},
      {" \t\n+7", false, 7, 7, 7, 7, 7, 7, 7, 7.0},
      {"- 5", false, 0, 0, 0, 0, 0, 0, 0, 0.0},
      {"300", false, 44, 44, 300, 300, 300, 300, 300, 300.0},
      // The 32-bit readings saturate; GetUInt32 is the low half of the 64-bit reading.
      {"99999999999", false, -1, 255, -1, 65535, 2147483647, 1215752191u, 99999999999,
       99999999999.0},
      {"-99999999999", false, 0, 0, 0, 0, std::numeric_limits<int32_t>::min(), 3079215105u,
       -99999999999, -99999999999.0},
      {"4294967295", false, -1, 255, -1, 65535, 2147483647, 4294967295u, 4294967295,
       4294967295.0},
      {"99999999999999999999", false, -1, 255, -1, 65535, 2147483647, 4294967295u, kI64Max,
       1e20},
      {"-9223372036854775808", false, 0, 0, 0, 0, std::numeric_limits<int32_t>::min(), 0, kI64Min,
       -9223372036854775808.0},
      {"-9223372036854775809", false, 0, 0, 0, 0, std::numeric_limits<int32_t>::min(), 0, kI64Min,
       -9223372036854775809.0},
      {"1.5e3", false, 1, 1, 1, 1, 1, 1, 1, 1500.0},
      {".5", false, 0, 0, 0, 0, 0, 0, 0, 0.5},
      {"-.5e1x", false, 0, 0, 0, 0, 0, 0, 0, -5.0},
      {"1e999", false, 1, 1, 1, 1, 1, 1, 1, kInf},
      {"-1e999", false, -1, 255, -1, 65535, -1, 4294967295u, -1, -kInf},
      {"1e-999", false, 1, 1, 1, 1, 1, 1, 1, 0.0},
      {"0.000001e-400", false, 0, 0, 0, 0, 0, 0, 0, 0.0},
      {"0x10", false, 0, 0, 0, 0, 0, 0, 0, 0.0},
      {"inf", false, 0, 0, 0, 0, 0, 0, 0, 0.0},
      {"nan", false, 0, 0, 0, 0, 0, 0, 0, 0.0},
  };
  for (const ParseCase &c : cases) {
    SCOPED_TRACE(c.text);
    const VariantEx value = TextEx(c.text);
    // Through the base class too: the getters are the value's own slots.
    const Variant &base = value;
    EXPECT_EQ(base.GetBool(), c.b);
    EXPECT_EQ(base.GetInt8(), c.i8);
    EXPECT_EQ(base.GetUInt8(), c.u8);
    EXPECT_EQ(base.GetInt16(), c.i16);
    EXPECT_EQ(base.GetUInt16(), c.u16);
    EXPECT_EQ(base.GetInt32(), c.i32);
    EXPECT_EQ(base.GetUInt32(), c.u32);
    EXPECT_EQ(base.GetInt64(), c.i64);
    // ParseCase has no column for this getter: it must return the same 64 bits as GetInt64, so
    // "-42" is expected as 2^64 - 42.
    EXPECT_EQ(base.GetUInt64(), static_cast<uint64_t>(c.i64));
    EXPECT_EQ(base.GetDouble(), c.d);
    EXPECT_EQ(base.GetFloat(), static_cast<float>(c.d));
  }
  // 1e39 fits a double but lies above the largest float, about 3.4e38, so the overflow happens in
  // the narrowing and not in the parsing.
  EXPECT_EQ(TextEx("1e39").GetFloat(), std::numeric_limits<float>::infinity());
  EXPECT_EQ(TextEx("0.1").GetFloat(), 0.1f);
}

// Pins the difference between the two classes to text alone. A plain Variant reads "abc" as its
// length, 3, and so as true; VariantEx finds no number and no "true" in it and gives 0 and false.
TEST(VariantExGetters, OnlyTextReadsDifferentlyFromAPlainValue) {
  Variant plainText;
  plainText.SetText("abc");
  const VariantEx exText(plainText);
  EXPECT_EQ(plainText.GetInt32(), 3);
  EXPECT_EQ(exText.GetInt32(), 0);
  EXPECT_TRUE(plainText.GetBool());
  EXPECT_FALSE(exText.GetBool());

  // Eight data bytes, low byte first, which make the 64-bit integer -2. Bytes are included because
  // they live in a block as text does, yet must not be parsed.
  const Bytes record = Record(T::Bytes, {0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF});
  Variant bytes;
  bytes.FromBytes(record.data(), record.size());
  const Variant others[] = {Variant(int8_t{-1}), Variant(-2.5), Variant(uint64_t{1} << 40), bytes,
                            Variant()};
  for (const Variant &plain : others) {
    SCOPED_TRACE(static_cast<int>(plain.GetType()));
    const VariantEx ex(plain);
    EXPECT_EQ(ex.GetBool(), plain.GetBool());
    EXPECT_EQ(ex.GetUInt8(), plain.GetUInt8());
    EXPECT_EQ(ex.GetUInt16(), plain.GetUInt16());
    EXPECT_EQ(ex.GetInt32(), plain.GetInt32());
    EXPECT_EQ(ex.GetUInt32(), plain.GetUInt32());
    EXPECT_EQ(ex.GetInt64(), plain.GetInt64());
    EXPECT_EQ(ex.GetDouble(), plain.GetDouble());
  }
}

// ---- Values and their buffers ----

TEST(VariantExValue, SetTextFromANarrowStringTakesAPrivateCopy) {
  StringT<char, wchar_t> narrow("h\xC3\xA9");
  VariantEx value;
  // 15 is the type code of text, the 0x0F that a text record carries, and not a length or a
  // status.
  EXPECT_EQ(value.SetText(narrow), 15);
  narrow = StringT<char, wchar_t>("other");
  EXPECT_STREQ(value.GetText(), "h\xC3\xA9");
  EXPECT_EQ(value.GetSize(), 4u);
}

// A run of VariantEx elements has another stride than a run of Variants.
template <class E>
concept CanSetArrayFromRunOf = requires(Variant v, const E *run) { v.SetArray(run, 1u); };
// A pointer to VariantEx converts implicitly to a pointer to Variant, so without a guard in
// SetArray this call would compile and step through the run at the wrong distance. Such elements
// go through SetArrayOfPointers instead.
static_assert(!CanSetArrayFromRunOf<VariantEx>);
static_assert(CanSetArrayFromRunOf<Variant>);

TEST(VariantExValue, CopiesBetweenBothKindsKeepTheirOwnBlocks) {
  std::vector<VariantEx> values;
  values.push_back(TextEx("one"));
  Variant plain;
  plain.SetText("two");
  values.emplace_back(plain);
  values.push_back(values[0]);
  values.reserve(100);  // moves every element into new storage by copying
  // The addresses are taken after reserve, which moves the elements; pointers taken earlier would
  // dangle.
  const Variant *elements[] = {&values[0], &values[1], &values[2]};
  Variant array;
  array.SetArrayOfPointers(elements, 3);
  // Replaces one of the elements the array was built from. The array must hold copies of all
  // three, or this assignment would change its contents.
  values[0] = array;
  plain = values[0];
  EXPECT_EQ(plain.GetArrayCount(), 3u);
  VariantEx element;
  ASSERT_EQ(plain.GetArrayElement(1, element), 0);
  EXPECT_STREQ(element.GetText(), "two");
  // Detaching through the base reference must empty the derived object as well.
  Variant &base = values[2];
  base.DetachValue();
  EXPECT_EQ(values[2].GetType(), T::Empty);
}

// ---- Text ----

TEST(VariantExText, EachTypeHasItsOwnText) {
  // Signed 8-bit and 16-bit values show their hexadecimal part widened to 32 bits, so int8 -1
  // prints 0xFFFFFFFF, while uint8 255 prints 0xFF. An int32 is padded to eight digits, an int64
  // is not, and a uint64 prints hexadecimal digits only.
  const struct {
    const char *name;
    VariantEx value;
    std::wstring text;
  } cases[] = {
      {"empty", VariantEx(), L"<empty>"},
      {"true", VariantEx(true), L"true"},
      {"false", VariantEx(false), L"false"},
      {"int8 -1", VariantEx(int8_t{-1}), L"-1 (0xFFFFFFFF)"},
      {"uint8 255", VariantEx(uint8_t{255}), L"255 (0xFF)"},
      {"int16 -2", VariantEx(int16_t{-2}), L"-2 (0xFFFFFFFE)"},
      {"uint16", VariantEx(uint16_t{0x1234}), L"4660 (0x1234)"},
      {"int32 10", VariantEx(int32_t{10}), L"10 (0x0000000A)"},
      {"uint32 max", VariantEx(uint32_t{0xFFFFFFFF}), L"4294967295 (0xFFFFFFFF)"},
      {"float", VariantEx(1.5f), L"1.500000"},
      {"double", VariantEx(-0.25), L"-0.250000"},
      {"int64 -1", VariantEx(int64_t{-1}), L"-1 (0xFFFFFFFFFFFFFFFF)"},
      {"int64 255", VariantEx(int64_t{255}), L"255 (0xFF)"},
      {"uint64", VariantEx(uint64_t{255}), L"FF"},
      {"text", TextEx("h\xC3\xA9"), L"h\u00E9"},
      {"empty array", test::ArrayWithData({}), L"<empty array>"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(W(c.value.ValueToString(0)), c.text);
    // The level matters only for the lines below an array's first one, so for these values level 3
    // must give the same text as level 0.
    EXPECT_EQ(W(c.value.ToString(3)), c.text);
    const IStringable &stringable = c.value;
    EXPECT_EQ(W(stringable.ToString()), c.text);
  }

  // A block shows its address, not its bytes.
  VariantEx bytes;
  const Bytes record = Record(T::Bytes, {1, 2});
  bytes.FromBytes(record.data(), record.size());
  uint32_t size = 0;
  const void *address = bytes.GetConstData(size);
  EXPECT_EQ(W(bytes.ValueToString(0)),
            FormatText(L"%I64X", static_cast<uint64_t>(reinterpret_cast<uintptr_t>(address))));
}

// An array's first line carries no indent, because for a nested array the "[1] " label already
// stands before it. Its element lines are indented by two spaces times the level plus one, and no
// line break follows the last element.
TEST(VariantExText, ArraysDumpOneIndentedLinePerElement) {
  Variant inner[] = {Variant(), Variant()};
  inner[0].SetText("ab");
  Variant elements[] = {Variant::FromByte(255), Variant(), Variant()};
  elements[1].SetArray(inner, 2);
  elements[2].SetArray(nullptr, 0);
  VariantEx array;
  array.SetArray(elements, 3);

  EXPECT_EQ(W(array.ToString(0)),
            L"array(3):\n"
            L"  [0] 255 (0xFF)\n"
            L"  [1] array(2):\n"
            L"    [0] ab\n"
            L"    [1] <empty>\n"
            L"  [2] <empty array>");
  EXPECT_EQ(W(array.ToString(1)),
            L"array(3):\n"
            L"    [0] 255 (0xFF)\n"
            L"    [1] array(2):\n"
            L"      [0] ab\n"
            L"      [1] <empty>\n"
            L"    [2] <empty array>");
  // Text of the value and of the object: the dump at level 0.
  EXPECT_EQ(W(array.ValueToString(-1)), W(array.ToString(0)));
  const IStringable &stringable = array;
  EXPECT_EQ(W(stringable.ToString()), W(array.ToString(0)));
}

TEST(VariantExText, TheDumpWritesDotsBelowTheDeepestLevel) {
  // Indent and label of the innermost element when kMaxValueDepth arrays are nested: the outermost
  // array indents its elements by 2 spaces, and each further array adds 2. The leading line break
  // anchors the match, so a line with a deeper indent does not count.
  const std::wstring deepest = L"\n" + std::wstring(2 * kMaxValueDepth, L' ') + L"[0] ";
  {
    const VariantEx nested(test::Nested(Variant(int32_t{7}), kMaxValueDepth));
    const std::wstring dump = W(nested.ToString(0));
    EXPECT_EQ(CountOf(dump, L"array(1):"), static_cast<size_t>(kMaxValueDepth));
    EXPECT_EQ(CountOf(dump, deepest + L"7 (0x00000007)"), 1u);
    EXPECT_EQ(CountOf(dump, L"..."), 0u);
  }
  {
    // With one array too many, the innermost header and its "[0] " label are still written, and
    // the dots replace only the element's value. Hence one more "array(1):" than above, and no 7
    // anywhere.
    const VariantEx nested(test::Nested(Variant(int32_t{7}), kMaxValueDepth + 1));
    const std::wstring dump = W(nested.ToString(0));
    EXPECT_EQ(CountOf(dump, L"array(1):"), static_cast<size_t>(kMaxValueDepth + 1));
    EXPECT_EQ(CountOf(dump, L"\n  " + deepest.substr(1) + L"..."), 1u);
    EXPECT_EQ(CountOf(dump, L"7 (0x"), 0u);
  }
  {
    // Reading the record does not limit its depth, so the dump itself must stop descending. A
    // single "..." shows that it cuts the chain once and then closes normally.
    const Bytes record = test::DeeplyNestedRecord(20000, Record(T::Int32, {7, 0, 0, 0}));
    VariantEx hostile;
    ASSERT_EQ(hostile.FromBytes(record.data(), record.size()), S_OK);
    const std::wstring dump = W(hostile.ToString(0));
    EXPECT_EQ(CountOf(dump, L"..."), 1u);
  }
}

}  // namespace
}  // namespace ZR
