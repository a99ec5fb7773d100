/*
 * Checks printf-style formatting, number texts, byte encoding, splitting, tokenising, trimming,
 * character replacement and reversal on StringT in its wide and narrow forms. Most tests walk a
 * table of inputs and expected texts, turning each result into a standard string with Text so that
 * length and contents are compared together. Besides the text, they check how the buffer is held:
 * empty results use the shared empty buffer, shared buffers are not written, and locked strings
 * stay locked. Splitting runs as a parameterised suite whose cases go through both Split and
 * SplitToArray. The expected values rely on a 32-bit wchar_t and on UTF-8 in narrow strings.
 */
#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdint>
#include <string>
#include <vector>

#include "ZRFramework/Utilities/Storage/StringArrayT.h"
#include "ZRFramework/Utilities/Storage/StringT.h"
#include "tests/zr_core/StringTestSupport.h"

namespace ZR {
namespace {

using test::Narrow;
using test::SharesEmptyBuffer;
using test::Text;
using test::Wide;

// ---- Formatting ----

TEST(StringTFormat, UsesTheWindowsMeaningOfTheConversionsInBothWidths) {
  // Both texts are held by value, since the string that Format returns is gone once the table is
  // built. The lower-case s and c take the width of the format, the upper-case S and C the other
  // width.
  struct Case {
    const char *name;
    std::wstring actual;
    std::wstring expected;
  } const wide[] = {
      {"wide s and c", Text(Wide::Format(L"%s%c", L"\u00E9t", L'\u00E9')), L"\u00E9t\u00E9"},
      {"narrow S and C", Text(Wide::Format(L"%S%C", "\xC3\xA9t", 'x')), L"\u00E9tx"},
      {"I64 and I32", Text(Wide::Format(L"%I64d %I32u", int64_t{-1} << 40, uint32_t{7})),
       L"-1099511627776 7"},
      {"no arguments", Text(Wide::Format(L"100%%")), L"100%"},
  };
  // The case name goes into the failure message because the comparison alone would not say which
  // conversion broke.
  for (const Case &c : wide) EXPECT_EQ(c.actual, c.expected) << c.name;

  // In a narrow format S takes a wide argument and writes it as UTF-8, so the single character
  // U+00E9 becomes the two bytes C3 A9.
  EXPECT_EQ(Text(Narrow::Format("%s/%S", "a\xC3\xA9", L"\u00E9")), "a\xC3\xA9/\xC3\xA9");
  // 2.0625 is exact in binary and lies halfway between 2.062 and 2.063, so the even last digit
  // wins. The second result already has seven characters, so its width of 5 adds no padding.
  EXPECT_EQ(Text(Narrow::Format("%.3f|%5.1e", 2.0625, 12345.0)), "2.062|1.2e+04");
}

TEST(StringTFormat, ResultIsAnExactSizeNormalString) {
  const Wide s = Wide::Format(L"%d-%d", 12, 345);
  EXPECT_FALSE(s.IsLocked());
  // An unlocked string takes its length from the buffer size. Two digits, a dash and three digits
  // give 6, so a buffer with spare room would report too much here.
  EXPECT_EQ(s.GetLength(), 6);
  EXPECT_EQ(Text(s), L"12-345");
  // A normal string has exactly length + 1 characters: appending must not find stale room.
  Wide copy(s);
  copy.Append(Wide(L"!"));
  EXPECT_EQ(Text(copy), L"12-345!");
  // The copy shared its buffer with s until the append, so s must still show the old text.
  EXPECT_EQ(Text(s), L"12-345");
}

TEST(StringTFormat, AnEmptyResultSharesTheEmptyBuffer) {
  // An empty result can arise from an empty format, an empty argument, a null format or a
  // precision of 0. Each must end in the one shared buffer rather than a new block holding just a
  // terminator.
  EXPECT_TRUE(SharesEmptyBuffer(Wide::Format(L"")));
  EXPECT_TRUE(SharesEmptyBuffer(Wide::Format(L"%s", L"")));
  EXPECT_TRUE(SharesEmptyBuffer(Wide::Format(nullptr)));
  EXPECT_TRUE(SharesEmptyBuffer(Narrow::Format("%.0s", "abc")));
  EXPECT_TRUE(SharesEmptyBuffer(Narrow::Format(nullptr)));
}

TEST(StringTFormat, TextEndsAtAZeroCharacterThatAConversionWrote) {
  // The conversions produce five characters, a, b, zero, c and d, but the string stops before the
  // zero and has length 2. In the narrow case below the zero comes first, which leaves an empty
  // text.
  EXPECT_EQ(Text(Wide::Format(L"ab%ccd", L'\0')), L"ab");
  EXPECT_TRUE(SharesEmptyBuffer(Narrow::Format("%c", '\0')));
}

// Texts longer than 16383 characters come out whole, in both widths.
TEST(StringTFormat, LongTextsAreNeitherCutNorOverrun) {
  const std::wstring wideLong(40000, L'\u00E9');
  const Wide wide = Wide::Format(L"<%s>", wideLong.c_str());
  // 40000 characters plus the two angle brackets.
  EXPECT_EQ(wide.GetLength(), 40002);
  EXPECT_EQ(Text(wide), L"<" + wideLong + L">");

  const Narrow padded = Narrow::Format("%20000d|%S", 7, wideLong.c_str());
  // U+00E9 takes two bytes in UTF-8, so 40000 wide characters become 80000 bytes after the padded
  // number and the bar. This is an ASSERT because substr below throws if the text is shorter than
  // its start position.
  ASSERT_EQ(padded.GetLength(), 20000 + 1 + 80000);
  // The number ends at index 19999 and the bar stands at 20000. Seven bytes from 19995 are thus
  // four blanks, the 7, the bar and the first byte of the first two-byte character.
  EXPECT_EQ(Text(padded).substr(19995, 7), "    7|\xC3");

  // A width of 16384 is one more than the 16383 named above, so a limit that is off by one would
  // show here.
  const Wide exactlyAtTheOldLimit = Wide::Format(L"%16384d", 1);
  EXPECT_EQ(exactlyAtTheOldLimit.GetLength(), 16384);
}

// Passes its variable arguments on as a va_list, which is how FormatV is meant to be reached. The
// text is complete before va_end, and the list is not used afterwards.
Wide ForwardWide(const wchar_t *format, ...) {
  va_list args;
  va_start(args, format);
  Wide text = Wide::FormatV(format, args);
  va_end(args);
  return text;
}

Narrow ForwardNarrow(const char *format, ...) {
  va_list args;
  va_start(args, format);
  Narrow text = Narrow::FormatV(format, args);
  va_end(args);
  return text;
}

TEST(StringTFormat, FormatVTakesAnArgumentList) {
  // The argument is given as uint64_t because I64 reads 64 bits from the list; a plain int would
  // not match what the conversion reads.
  EXPECT_EQ(Text(ForwardWide(L"%s=%I64X", L"id", uint64_t{0xABCDEF012345})), L"id=ABCDEF012345");
  EXPECT_EQ(Text(ForwardNarrow("[%-4s]", "ab")), "[ab  ]");
  EXPECT_TRUE(SharesEmptyBuffer(ForwardNarrow("")));
}

// ---- Number texts ----

TEST(StringTNumbers, WriteDecimalTexts) {
  // For integers the second value is a minimum width that counts the minus sign: -5 with 3 gives
  // -05, and INT32_MIN with 12 gives the sign and eleven digits. For doubles it is the number of
  // decimals, and -1 selects six. -0.125 with two decimals is a tie, which goes to the even digit,
  // -0.12.
  struct Case {
    Wide actual;
    const wchar_t *expected;
  } const cases[] = {
      {Wide::FromInt64(-5, 3), L"-05"},
      {Wide::FromInt64(42, -1), L"42"},
      {Wide::FromInt64(INT32_MIN, 12), L"-02147483648"},
      {Wide::FromUInt64(4294967295u, -1), L"4294967295"},
      {Wide::FromUInt64(7, 4), L"0007"},
      {Wide::FromDouble(0.5, 2), L"0.50"},
      {Wide::FromDouble(1.0, -1), L"1.000000"},
      {Wide::FromDouble(2.5, 0), L"2"},  // ties to even
      {Wide::FromDouble(-0.125, 2), L"-0.12"},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(Text(c.actual), c.expected);
    // The number functions must hand back a normal string, not one left locked from being filled.
    EXPECT_FALSE(c.actual.IsLocked());
  }
}

// ---- Byte blocks ----

TEST(StringTEncodeBinary, WritesHexadecimalAndBase64) {
  // The bytes are a std::string built with an explicit length where they contain zeros, which
  // would otherwise end the literal early. Base64 turns three bytes into four characters and pads
  // the last group: the single byte f, 0x66, splits into the six-bit values 25 and 32, giving Z
  // and g, then two equals signs.
  struct Case {
    int32_t encoding;
    std::string bytes;
    const char *expected;
  } const cases[] = {
      {Narrow::kEncodeHex, std::string("\x0A\xFF", 2), "0AFF"},
      {Narrow::kEncodeHex, std::string("\x00\x10\x7F", 3), "00107F"},
      {Narrow::kEncodeBase64, "abc", "YWJj"},
      {Narrow::kEncodeBase64, "ab", "YWI="},
      {Narrow::kEncodeBase64, "f", "Zg=="},
      {Narrow::kEncodeBase64, "fo", "Zm8="},
      {Narrow::kEncodeBase64, "foo", "Zm9v"},
      {Narrow::kEncodeBase64, "foob", "Zm9vYg=="},
      {Narrow::kEncodeBase64, "fooba", "Zm9vYmE="},
      {Narrow::kEncodeBase64, "foobar", "Zm9vYmFy"},
      // Every index of the alphabet, the last two characters included.
      {Narrow::kEncodeBase64, std::string("\x00\x10\x83\x10\x51\x87\x20\x92\x8B\x30\xD3\x8F"
                                          "\x41\x14\x93\x51\x55\x97\x61\x96\x9B\x71\xD7\x9F"
                                          "\x82\x18\xA3\x92\x59\xA7\xA2\x9A\xAB\xB2\xDB\xAF"
                                          "\xC3\x1C\xB3\xD3\x5D\xB7\xE3\x9E\xBB\xF3\xDF\xBF",
                                          48),
       "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/"},
      {Narrow::kEncodeBase64, std::string("\xFF\xFE", 2), "//4="},
  };
  for (const Case &c : cases) {
    const uint32_t count = static_cast<uint32_t>(c.bytes.size());
    const Narrow encoded = Narrow::EncodeBinary(c.encoding, c.bytes.data(), count);
    EXPECT_EQ(Text(encoded), c.expected) << c.expected;
    // The constructor taking an encoding must agree with EncodeBinary, so both entry points run on
    // the same input.
    EXPECT_EQ(Text(Narrow(c.encoding, c.bytes.data(), count)), c.expected) << c.expected;
  }
}

TEST(StringTEncodeBinary, EveryByteHasItsTwoDigits) {
  std::vector<unsigned char> bytes(256);
  for (unsigned i = 0; i < 256; ++i) bytes[i] = static_cast<unsigned char>(i);
  const std::string hex = Text(Narrow::EncodeBinary(Narrow::kEncodeHex, bytes.data(), 256));
  // Two digits for each of the 256 bytes. The loop below cuts the text at i * 2 and relies on this
  // size.
  ASSERT_EQ(hex.size(), 512u);
  for (unsigned i = 0; i < 256; ++i) {
    // Byte 171, for example, has its digits at index 342, where AB must read back as 171.
    EXPECT_EQ(std::stoul(hex.substr(i * 2, 2), nullptr, 16), i);
    // stoul accepts both cases, so the check for upper-case digits has to be made separately.
    EXPECT_EQ(hex.substr(i * 2, 2).find_first_of("abcdef"), std::string::npos);
  }
}

TEST(StringTEncodeBinary, NothingToEncodeGivesTheSharedEmptyString) {
  const unsigned char bytes[] = {1, 2, 3};
  // A count of 0, an encoding code that is not known, and a null pointer with a nonzero count all
  // give the empty string. The last row means the pointer has to be tested before any byte is
  // read.
  struct Case {
    const char *name;
    int32_t encoding;
    const void *bytes;
    uint32_t count;
  } const cases[] = {
      {"no bytes, Base64", Narrow::kEncodeBase64, bytes, 0},
      {"no bytes, hexadecimal", Narrow::kEncodeHex, bytes, 0},
      {"unknown encoding", 2, bytes, 3},
      {"negative encoding", -1, bytes, 3},
      {"null bytes", Narrow::kEncodeHex, nullptr, 3},
  };
  for (const Case &c : cases) {
    EXPECT_TRUE(SharesEmptyBuffer(Narrow::EncodeBinary(c.encoding, c.bytes, c.count))) << c.name;
    EXPECT_TRUE(SharesEmptyBuffer(Narrow(c.encoding, c.bytes, c.count))) << c.name;
  }
}

// ---- Splitting ----

std::vector<std::wstring> Texts(const StringArrayT<wchar_t, char> &array) {
  // Copies the pieces into standard strings, so that a whole array can be compared with one
  // expression and a failure prints the texts.
  std::vector<std::wstring> texts;
  for (int32_t i = 0; i < array.GetCount(); ++i) texts.push_back(Text(*array.GetConstPtrAt(i)));
  return texts;
}

// One input for Split with the pieces it must give. PrintTo is a friend so that GoogleTest finds
// it by argument-dependent lookup and prints the name instead of the raw bytes of the struct.
struct SplitCase {
  const char *name;
  const wchar_t *text;
  const wchar_t *delimiters;
  bool keepTrailingEmpty;
  std::vector<std::wstring> pieces;
  friend void PrintTo(const SplitCase &c, std::ostream *os) { *os << c.name; }
};

class StringTSplit : public ::testing::TestWithParam<SplitCase> {};

TEST_P(StringTSplit, FillsTheArrayWithThePiecesBetweenDelimiters) {
  const SplitCase &c = GetParam();
  const Wide text(c.text);
  // Whatever the array held before is replaced.
  StringArrayT<wchar_t, char> array(std::vector<Wide>{Wide(L"old"), Wide(L"older")});
  // The return value is the number of pieces now in the array, so the two old elements must not be
  // counted.
  EXPECT_EQ(text.Split(array, Wide(c.delimiters), c.keepTrailingEmpty),
            static_cast<int32_t>(c.pieces.size()));
  EXPECT_EQ(Texts(array), c.pieces);
  // The variant that returns an array must follow the same rules as the one that fills a given
  // array.
  EXPECT_EQ(Texts(text.SplitToArray(Wide(c.delimiters), c.keepTrailingEmpty)), c.pieces);
  EXPECT_EQ(Text(text), c.text);
}

// Empty pieces at the start and in the middle are kept. With keepTrailingEmpty false, one empty
// piece after the last delimiter is dropped, and just one: a,, gives a and an empty piece, while
// true gives a and two. An empty text gives one empty piece in either mode, and an empty delimiter
// set leaves the text whole. GoogleTest builds the test names from the case names, so these must
// be unique and alphanumeric.
INSTANTIATE_TEST_SUITE_P(
    Cases, StringTSplit,
    ::testing::Values(SplitCase{"EmptyPieceBetween", L"a,,b", L",", false, {L"a", L"", L"b"}},
                      SplitCase{"TrailingDelimiter", L"a,", L",", false, {L"a"}},
                      SplitCase{"TrailingDelimiterKept", L"a,", L",", true, {L"a", L""}},
                      SplitCase{"LeadingDelimiter", L",a", L",", false, {L"", L"a"}},
                      SplitCase{"NoDelimiter", L"abc", L",", false, {L"abc"}},
                      SplitCase{"EmptyText", L"", L",", false, {L""}},
                      SplitCase{"EmptyTextKept", L"", L",", true, {L""}},
                      SplitCase{"NoDelimiterSet", L"a,b", L"", false, {L"a,b"}},
                      SplitCase{"OnlyADelimiter", L",", L",", false, {L""}},
                      SplitCase{"OnlyADelimiterKept", L",", L",", true, {L"", L""}},
                      SplitCase{"TwoTrailingKept", L"a,,", L",", true, {L"a", L"", L""}},
                      SplitCase{"TwoTrailing", L"a,,", L",", false, {L"a", L""}},
                      SplitCase{"SetOfDelimiters", L"k=v;x=y", L"=;", false,
                                {L"k", L"v", L"x", L"y"}},
                      SplitCase{"NonAscii", L"\u00E9|\U0001F600", L"|", false,
                                {L"\u00E9", L"\U0001F600"}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(StringTSplitPieces, AWholeTextPieceSharesTheStringsBuffer) {
  const Wide text(L"abc");
  StringArrayT<wchar_t, char> array;
  ASSERT_EQ(text.Split(array, Wide(L","), false), 1);
  // Comparing the pointers shows that no characters were copied when the text holds no delimiter.
  EXPECT_EQ(array.GetConstPtrAt(0)->GetData(), text.GetData());
}

TEST(StringTSplitPieces, AStringMaySplitIntoTheArrayThatHoldsIt) {
  StringArrayT<wchar_t, char> array(std::vector<Wide>{Wide(L"x;y"), Wide(L";")});
  // Both the text and the delimiter set are elements of the array being filled. The pieces must be
  // worked out before the old elements are released, or Split would read freed strings.
  EXPECT_EQ(array.GetConstPtrAt(0)->Split(array, *array.GetConstPtrAt(1), false), 2);
  EXPECT_EQ(Texts(array), (std::vector<std::wstring>{L"x", L"y"}));
}

// ---- Tokenising, trimming, replacing, reversing ----

TEST(StringTTokenize, KeepsTheFirstTokenAndReturnsTheRest) {
  // Leading delimiters are skipped, the token runs up to the next delimiter, and exactly one
  // delimiter is consumed after it. That is why abc, two blanks and def leave a rest that still
  // starts with a blank. With no token left, both parts are empty.
  struct Case {
    const wchar_t *text;
    const wchar_t *delimiters;
    const wchar_t *token;
    const wchar_t *rest;
  } const cases[] = {
      {L"  ab cd ef", L" ", L"ab", L"cd ef"},
      {L"   ", L" ", L"", L""},
      {L"", L" ", L"", L""},
      {L"abc", L" ", L"abc", L""},
      {L"abc ", L" ", L"abc", L""},
      {L"abc  def", L" ", L"abc", L" def"},
      {L",;a;b,c", L",;", L"a", L"b,c"},
      {L"a b", L"", L"a b", L""},
  };
  for (const Case &c : cases) {
    Wide s(c.text);
    // Tokenize changes s itself to the token and returns the remainder, so s is read after this
    // call.
    const Wide rest = s.Tokenize(Wide(c.delimiters));
    EXPECT_EQ(Text(s), c.token) << c.text;
    EXPECT_EQ(Text(rest), c.rest) << c.text;
  }
}

TEST(StringTTokenize, LeavesOtherHoldersOfTheBufferAlone) {
  const Wide original(L"key=value");
  Wide s(original);
  // s still shares its buffer with original at this point, so shortening it in place would cut
  // original too.
  EXPECT_EQ(Text(s.Tokenize(Wide(L"="))), L"value");
  EXPECT_EQ(Text(s), L"key");
  EXPECT_EQ(Text(original), L"key=value");
}

TEST(StringTTokenize, ALockedStringStaysLocked) {
  Wide s(L"ab cd");
  s.Lock(0);
  // The string is shortened to its token while locked; the lock must survive, since a caller may
  // still hold the pointer.
  EXPECT_EQ(Text(s.Tokenize(Wide(L" "))), L"cd");
  EXPECT_TRUE(s.IsLocked());
  EXPECT_EQ(Text(s), L"ab");
  s.Unlock();
}

TEST(StringTTrim, RemovesBlanksAtTheEnds) {
  struct Case {
    const wchar_t *text;
    const wchar_t *trimmed;
  } const cases[] = {
      {L"  a b \t\r\n", L"a b"},
      {L" \r\n\t ", L""},
      {L"", L""},
      {L"abc", L"abc"},
      {L"\n x", L"x"},
      {L"x\u00A0 ", L"x\u00A0"},  // only the four blank characters count
  };
  for (const Case &c : cases) {
    const Wide s(c.text);
    const Wide trimmed = s.Trim();
    EXPECT_EQ(Text(trimmed), c.trimmed) << c.text;
    // Trim returns a new string and leaves its source as it was.
    EXPECT_EQ(Text(s), c.text);
    if (trimmed.IsEmpty()) {
      EXPECT_TRUE(SharesEmptyBuffer(trimmed)) << c.text;
    }
  }
}

TEST(StringTTrim, TrimRightRemovesTrailingCharactersOfTheSet) {
  // The set is a collection of characters, not a suffix: x.0.0 with 0 and the point loses four
  // characters and leaves x. An empty set removes nothing, and characters at the start are not
  // touched.
  struct Case {
    const wchar_t *text;
    const wchar_t *set;
    const wchar_t *trimmed;
  } const cases[] = {
      {L"path//", L"/", L"path"},
      {L"/a/", L"/", L"/a"},
      {L"x.0.0", L"0.", L"x"},
      {L"0.0", L"0.", L""},
      {L"abc", L"", L"abc"},
      {L"", L"/", L""},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(Text(Wide(c.text).TrimRight(Wide(c.set))), c.trimmed) << c.text << L" " << c.set;
  }
}

TEST(StringTReplaceChars, ReplacesEveryCharacterOfTheSet) {
  struct Case {
    const wchar_t *text;
    const wchar_t *set;
    wchar_t replacement;
    const wchar_t *result;
  } const cases[] = {
      {L"a:b/c*d", L":/*?", L'_', L"a_b_c_d"},
      {L"abc", L"xyz", L'_', L"abc"},
      {L"a:b", L":", L'\0', L"a:b"},  // a zero replacement changes nothing
      {L"", L":", L'_', L""},
      {L"aaa", L"a", L'b', L"bbb"},
  };
  for (const Case &c : cases) {
    Wide s(c.text);
    // The call returns the string itself, so calls can be chained.
    EXPECT_EQ(&s.ReplaceChars(Wide(c.set), c.replacement), &s);
    EXPECT_EQ(Text(s), c.result) << c.text;
  }
}

TEST(StringTReplaceChars, NeverWritesASharedBufferAndKeepsALockedStringLocked) {
  const Wide original(L"a/b");
  Wide copy(original);
  copy.ReplaceChars(Wide(L"/"), L'\\');
  EXPECT_EQ(Text(copy), L"a\\b");
  EXPECT_EQ(Text(original), L"a/b");

  Wide locked(L"a/b");
  wchar_t *buffer = locked.Lock(16);
  locked.ReplaceChars(Wide(L"/"), L'-');
  EXPECT_TRUE(locked.IsLocked());
  // Replacing keeps the length, so the locked buffer can be written in place and the pointer from
  // Lock stays valid.
  EXPECT_EQ(locked.GetData(), buffer);
  EXPECT_EQ(Text(locked), L"a-b");
  locked.Unlock();
}

TEST(StringTReverse, ReversesTheCharacters) {
  // With a 32-bit wchar_t the character U+1F600 is one unit, so reversing unit by unit keeps it
  // whole.
  EXPECT_EQ(Text(Wide(L"ab\u00E9\U0001F600").Reverse()), L"\U0001F600\u00E9ba");
  EXPECT_EQ(Text(Wide(L"x").Reverse()), L"x");
  EXPECT_TRUE(SharesEmptyBuffer(Wide().Reverse()));
}

}  // namespace
}  // namespace ZR
