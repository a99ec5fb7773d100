/*
 * Checks the conversions between wide strings and narrow UTF-8 strings, in both directions and
 * through constructors, assignment and insertion. Ill-formed input does not stop a conversion:
 * replacement characters stand in for the bad parts and decoding continues. The Assign calls for
 * UTF-8 report such input as a failure while still storing the text, whereas the narrow assign and
 * insert calls return success. Counts are measured in units of the source text, and several tests
 * also check that a locked string keeps its lock.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "ZRFramework/Utilities/Storage/StringT.h"
#include "tests/zr_core/StringTestSupport.h"

namespace ZR {
namespace {

using test::Narrow;
using test::Text;
using test::Wide;

// The name is also used as the suffix of the generated test name, so it has to be unique and may
// not contain spaces or punctuation.
struct RoundTrip {
  const char *name;
  std::wstring wide;
  std::string utf8;
  // GoogleTest finds this function by argument lookup and prints the short name for a parameter.
  friend void PrintTo(const RoundTrip &c, std::ostream *os) { *os << c.name; }
};

class WideToUtf8 : public ::testing::TestWithParam<RoundTrip> {};

TEST_P(WideToUtf8, ConvertsCodePointByCodePointBothWays) {
  const RoundTrip &c = GetParam();
  const Wide wide(c.wide.c_str());
  const Narrow narrow = wide.ToNarrow();
  EXPECT_EQ(Text(narrow), c.utf8);
  EXPECT_EQ(Text(Narrow(wide)), c.utf8);

  Wide back;
  // A count of -1 means that the text is read up to its terminator.
  EXPECT_EQ(back.AssignUTF8(c.utf8.c_str(), -1), S_OK);
  EXPECT_EQ(Text(back), c.wide);
  EXPECT_EQ(Text(Wide(c.utf8.c_str())), c.wide);
}

// One wide character holds a whole code point here, even 0x1F600, so no surrogate pairs appear. In
// the other direction 0x20AC becomes the three bytes E2 82 AC.
INSTANTIATE_TEST_SUITE_P(
    Strings, WideToUtf8,
    ::testing::Values(RoundTrip{"Ascii", L"abc", "abc"},
                      RoundTrip{"TwoBytes", L"\x00E9", "\xC3\xA9"},
                      RoundTrip{"ThreeBytes", L"x\x20AC", "x\xE2\x82\xAC"},
                      RoundTrip{"BeyondTheBasicPlane", L"\x1F600!", "\xF0\x9F\x98\x80!"},
                      RoundTrip{"Empty", L"", ""}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(StringTConversion, LoneSurrogateConvertsLeniently) {
  // 0xD800 is encoded like any other three-byte value, as ED A0 80, with success. Decoding is
  // stricter: the same bytes are refused in the ill-formed cases below.
  const wchar_t text[] = {L'a', static_cast<wchar_t>(0xD800), 0};
  Narrow narrow;
  EXPECT_EQ(narrow.AssignUTF16(text, -1), S_OK);
  EXPECT_EQ(Text(narrow), "a\xED\xA0\x80");
}

TEST(StringTConversion, ValueBeyondUnicodeBecomesTheReplacementCharacter) {
  // 0x110000 is one past the last code point, 0x10FFFF. The expected bytes EF BF BD are the UTF-8
  // form of U+FFFD.
  const wchar_t text[] = {static_cast<wchar_t>(0x110000), 0};
  EXPECT_EQ(Text(Wide(text).ToNarrow()), "\xEF\xBF\xBD");
}

TEST(StringTConversion, IllFormedUtf8IsReplacedAndDecodingGoesOn) {
  // A sequence that is cut short gives one replacement for all its bytes, but an overlong form or
  // an encoded surrogate gives one for each byte. The literals are split because a hex escape
  // would otherwise swallow following letters such as c and d.
  struct Case {
    const char *name;
    std::string bytes;
    std::wstring text;
  } cases[] = {
      {"InvalidByte", "ab\xFF" "cd", L"ab\xFFFD" L"cd"},
      {"CutOffAtTheEnd", "ab\xE2\x82", L"ab\xFFFD"},
      {"CutOffBeforeMore", "\xE2\x82" "x", L"\xFFFD" L"x"},
      {"Overlong", "\xC0\xAF" "z", L"\xFFFD\xFFFD" L"z"},
      {"EncodedSurrogate", "\xED\xA0\x80", L"\xFFFD\xFFFD\xFFFD"},
  };
  for (const Case &c : cases) {
    Wide s(L"old");
    EXPECT_EQ(s.AssignUTF8(c.bytes.c_str(), -1), E_FAIL) << c.name;
    EXPECT_EQ(Text(s), c.text) << c.name;
    // Counted the same, without the terminator.
    EXPECT_EQ(s.AssignUTF8(c.bytes.data(), static_cast<int32_t>(c.bytes.size())), E_FAIL)
        << c.name;
    EXPECT_EQ(Text(s), c.text) << c.name;
  }
}

TEST(StringTConversion, CountedConversionsStopAtTheCountOrAFirstZero) {
  Wide wide;
  EXPECT_EQ(wide.AssignUTF8("abcdef", 3), S_OK);
  EXPECT_EQ(Text(wide), L"abc");
  EXPECT_EQ(wide.AssignUTF8("ab\0cd", 5), S_OK);
  EXPECT_EQ(Text(wide), L"ab");
  // Bytes after the zero are not text, but ill-formed ones still make the result a failure.
  EXPECT_EQ(wide.AssignUTF8("ab\0\xFF", 4), E_FAIL);
  EXPECT_EQ(Text(wide), L"ab");
  EXPECT_EQ(wide.AssignUTF8(nullptr, -1), S_OK);
  EXPECT_TRUE(wide.IsEmpty());
  EXPECT_EQ(wide.AssignUTF8("abc", 0), S_OK);
  EXPECT_TRUE(wide.IsEmpty());

  Narrow narrow;
  // The count is in wide characters, not in bytes written: 2 takes the accented letter and x,
  // which become three bytes.
  EXPECT_EQ(narrow.AssignUTF16(L"\x00E9xyz", 2), S_OK);
  EXPECT_EQ(Text(narrow), "\xC3\xA9x");
  EXPECT_EQ(narrow.AssignUTF16(L"a\0b", 3), S_OK);
  EXPECT_EQ(Text(narrow), "a");
  EXPECT_EQ(narrow.AssignUTF16(nullptr, 4), S_OK);
  EXPECT_TRUE(narrow.IsEmpty());
}

TEST(StringTConversion, NarrowFormOfALockedStringWithoutTerminatorReadsOnlyItsBuffer) {
  Wide s(L"ab");
  wchar_t *chars = s.Lock(3);
  // Fills the three characters without writing a zero after them, so the conversion can't rely on
  // finding a terminator.
  std::wmemcpy(chars, L"xyz", 3);
  EXPECT_EQ(Text(s.ToNarrow()), "xyz");
}

TEST(StringTConversion, AssignNarrowDecodesAtMostTheCountAndKeepsALockedBuffer) {
  // The limit counts bytes: 3 covers h and the two-byte letter, while 2 ends inside that letter
  // and gives a replacement character.
  struct Case {
    const char *text;
    uint32_t max;
    std::wstring result;
  } cases[] = {{"h\xC3\xA9llo", Wide::kWholeText, L"h\x00E9llo"},
               {"h\xC3\xA9llo", 3, L"h\x00E9"},
               {"h\xC3\xA9llo", 2, L"h\xFFFD"},  // the count cuts a sequence
               {"x\xFFy", 10, L"x\xFFFDy"},
               {"abc", 0, L""},
               {nullptr, 5, L""},
               {"", 5, L""}};
  for (const Case &c : cases) {
    Wide s(L"old");
    EXPECT_EQ(s.AssignNarrow(c.text, c.max), S_OK);
    EXPECT_EQ(Text(s), c.result);
    EXPECT_FALSE(s.IsLocked());

    Wide locked(L"old");
    // Room for 32 characters is more than any result here needs, so the text can be written in
    // place and the pointer from Lock stays valid.
    wchar_t *chars = locked.Lock(32);
    EXPECT_EQ(locked.AssignNarrow(c.text, c.max), S_OK);
    EXPECT_TRUE(locked.IsLocked());
    EXPECT_EQ(locked.GetData(), chars);
    EXPECT_EQ(Text(locked), c.result);
  }
}

TEST(StringTConversion, AssigningANarrowTextToAWideString) {
  Wide s(L"old");
  s = "gr\xC3\xBC\xC3\x9F";
  EXPECT_EQ(Text(s), L"gr\x00FC\x00DF");
  // The cast gives the null a narrow pointer type, which selects the assignment from narrow text.
  s = static_cast<const char *>(nullptr);
  EXPECT_TRUE(s.IsEmpty());
  Wide locked(L"abc");
  locked.Lock(0);
  locked = "";
  EXPECT_TRUE(locked.IsLocked());
  EXPECT_TRUE(locked.IsEmpty());
}

TEST(StringTConversion, InsertNarrowDecodesBeforeInserting) {
  // The index is a position in the wide string: 3 is the end of abc and appends, while 4 lies
  // beyond it and leaves the string unchanged. The limit counts source bytes, so 3 takes the whole
  // three-byte character and leaves out the exclamation mark.
  struct Case {
    uint32_t index;
    const char *text;
    uint32_t max;
    ZRRESULT result;
    std::wstring after;
  } cases[] = {{1, "\xC3\xA9", Wide::kWholeText, S_OK, L"a\x00E9" L"bc"},
               {3, "xyz", 2, S_OK, L"abcxy"},
               {0, "\xE2\x82\xAC!", 3, S_OK, L"\x20AC" L"abc"},
               {0, "\xE2\x82\xAC", 2, S_OK, L"\xFFFD" L"abc"},
               {4, "x", Wide::kWholeText, E_INVALIDARG, L"abc"},
               {2, nullptr, 5, S_OK, L"abc"}};
  for (const Case &c : cases) {
    Wide s(L"abc");
    EXPECT_EQ(s.InsertNarrow(c.index, c.text, c.max), c.result) << c.index;
    EXPECT_EQ(Text(s), c.after) << c.index;
  }
}

}  // namespace
}  // namespace ZR
