/*
 * Checks conversion between UTF-8, UTF-16 and wide text, mostly through tables of inputs and
 * expected outcomes. The two strict-or-lenient converters move a source and a target cursor, so
 * their tests compare the status, the distance the source moved and the text written. The append
 * helpers and the single code point decoder do not stop at bad input but substitute U+FFFD, so
 * their tests look at where replacements fall. A round trip over the scalar values from 1 upwards
 * ties both groups together by demanding identical bytes.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ZRFramework/Utilities/Storage/UtfConversion.h"

namespace ZR {
namespace {

// ---------------------------------------------------------------------------------------------
// UTF-16 to UTF-8

struct Utf16ToUtf8Case {
  // Becomes part of the GoogleTest test name, so it must be unique within the table and use only
  // ASCII letters, digits and underscores.
  const char *name;
  std::u16string source;
  int32_t flags;
  // Capacity offered to the converter, in bytes. Zero is a valid value and must give
  // kUtfTargetExhausted as soon as there is something to write.
  size_t targetSize;
  int32_t result;
  std::string written;
  // Counted in UTF-16 units, not characters: the four characters of oneToFourBytes take 5 units
  // because the last is a surrogate pair.
  size_t unitsConsumed;
};

class Utf16ToUtf8Cases : public ::testing::TestWithParam<Utf16ToUtf8Case> {};

// On a stop both cursors must rest on a character boundary. With "ab" and a pair going into 5
// bytes, 3 bytes remain for a 4-byte form, so nothing of the pair is written and the source stays
// at 2 units.
TEST_P(Utf16ToUtf8Cases, ConvertAndLeaveTheCursorsAtTheStop) {
  const Utf16ToUtf8Case &c = GetParam();
  // Exact-size heap buffers, so that a read or write past either end shows under ASan.
  std::unique_ptr<char16_t[]> source(new char16_t[c.source.size() + 1]);
  c.source.copy(source.get(), c.source.size());
  std::unique_ptr<char[]> target(new char[c.targetSize + 1]);
  // The converter advances these copies through their addresses, while the owning pointers keep
  // the starts from which the distances are measured below.
  const char16_t *sourceCursor = source.get();
  char *targetCursor = target.get();
  const int32_t result = Utf16ToUtf8(&sourceCursor, source.get() + c.source.size(), &targetCursor,
                                     target.get() + c.targetSize, c.flags);
  EXPECT_EQ(result, c.result);
  EXPECT_EQ(static_cast<size_t>(sourceCursor - source.get()), c.unitsConsumed);
  EXPECT_EQ(std::string(target.get(), targetCursor), c.written);
}

// A high surrogate at the end reports an exhausted source under both flags, since its partner
// could still follow. Followed by "b" it is illegal when strict, and when lenient it is encoded
// alone in three bytes, D83D becoming ED A0 BD. The literals are split before "b" because a hex
// escape would otherwise take the b as another digit.
INSTANTIATE_TEST_SUITE_P(
    All, Utf16ToUtf8Cases,
    ::testing::Values(
        Utf16ToUtf8Case{"empty", u"", kUtfStrict, 4, kUtfConversionOk, "", 0},
        Utf16ToUtf8Case{"oneToFourBytes", u"A\u00E9\u20AC\U0001F600", kUtfStrict, 10,
                        kUtfConversionOk, "A\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", 5},
        Utf16ToUtf8Case{"lastBmpAndFirstSupplementary", u"\uFFFF\U00010000", kUtfStrict, 7,
                        kUtfConversionOk, "\xEF\xBF\xBF\xF0\x90\x80\x80", 3},
        Utf16ToUtf8Case{"highestCodePoint", u"\U0010FFFF", kUtfStrict, 4, kUtfConversionOk,
                        "\xF4\x8F\xBF\xBF", 2},
        Utf16ToUtf8Case{"embeddedNul", std::u16string(u"a\0b", 3), kUtfStrict, 3, kUtfConversionOk,
                        std::string("a\0b", 3), 3},
        Utf16ToUtf8Case{"highSurrogateAtEndStrict", u"a\xD83D", kUtfStrict, 8, kUtfSourceExhausted,
                        "a", 1},
        Utf16ToUtf8Case{"highSurrogateAtEndLenient", u"a\xD83D", kUtfLenient, 8,
                        kUtfSourceExhausted, "a", 1},
        Utf16ToUtf8Case{"unpairedHighStrict",
                        u"a\xD83D"
                        u"b",
                        kUtfStrict, 8, kUtfSourceIllegal, "a", 1},
        Utf16ToUtf8Case{"unpairedHighLenient",
                        u"a\xD83D"
                        u"b",
                        kUtfLenient, 8, kUtfConversionOk,
                        "a\xED\xA0\xBD"
                        "b",
                        3},
        Utf16ToUtf8Case{"loneLowStrict",
                        u"\xDC00"
                        u"b",
                        kUtfStrict, 8, kUtfSourceIllegal, "", 0},
        Utf16ToUtf8Case{"loneLowLenient",
                        u"\xDC00"
                        u"b",
                        kUtfLenient, 8, kUtfConversionOk,
                        "\xED\xB0\x80"
                        "b",
                        2},
        Utf16ToUtf8Case{"reversedPairLenient", u"\xDE00\xD83D", kUtfLenient, 8, kUtfSourceExhausted,
                        "\xED\xB8\x80", 1},
        Utf16ToUtf8Case{"targetFullBeforeTwoByteForm", u"a\u00E9", kUtfStrict, 2,
                        kUtfTargetExhausted, "a", 1},
        Utf16ToUtf8Case{"targetFullBeforePair", u"ab\U0001F600", kUtfStrict, 5, kUtfTargetExhausted,
                        "ab", 2},
        Utf16ToUtf8Case{"pairFitsExactly", u"ab\U0001F600", kUtfStrict, 6, kUtfConversionOk,
                        "ab\xF0\x9F\x98\x80", 4},
        Utf16ToUtf8Case{"emptyTarget", u"a", kUtfLenient, 0, kUtfTargetExhausted, "", 0}),
    [](const auto &info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------------
// UTF-8 to UTF-16

struct Utf8ToUtf16Case {
  const char *name;
  std::string source;
  int32_t flags;
  // Capacity in UTF-16 units. A character above U+FFFF needs two, so "a" plus such a character
  // does not fit in 2 and the conversion stops after the "a".
  size_t targetSize;
  int32_t result;
  std::u16string written;
  // On a stop this is the offset of the first byte of the sequence that could not be converted,
  // even when some of its later bytes were present.
  size_t bytesConsumed;
};

class Utf8ToUtf16Cases : public ::testing::TestWithParam<Utf8ToUtf16Case> {};

TEST_P(Utf8ToUtf16Cases, ConvertAndLeaveTheCursorsAtTheStop) {
  const Utf8ToUtf16Case &c = GetParam();
  std::unique_ptr<char[]> source(new char[c.source.size() + 1]);
  c.source.copy(source.get(), c.source.size());
  std::unique_ptr<char16_t[]> target(new char16_t[c.targetSize + 1]);
  const char *sourceCursor = source.get();
  char16_t *targetCursor = target.get();
  const int32_t result = Utf8ToUtf16(&sourceCursor, source.get() + c.source.size(), &targetCursor,
                                     target.get() + c.targetSize, c.flags);
  EXPECT_EQ(result, c.result);
  EXPECT_EQ(static_cast<size_t>(sourceCursor - source.get()), c.bytesConsumed);
  EXPECT_EQ(std::u16string(target.get(), targetCursor), c.written);
}

// Every illegal form fails the same way whatever the flags: ill-formed bytes are never guessed at.
std::vector<Utf8ToUtf16Case> Utf8ToUtf16Table() {
  // A sequence cut off by the end of the source is exhausted, not illegal, under both flags. For
  // "a" followed by E2 82 the cursor stays at 1, in front of E2.
  std::vector<Utf8ToUtf16Case> cases = {
      {"empty", "", kUtfStrict, 4, kUtfConversionOk, u"", 0},
      {"oneToFourBytes", "A\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", kUtfStrict, 8, kUtfConversionOk,
       u"A\u00E9\u20AC\U0001F600", 10},
      {"highestCodePoint", "\xF4\x8F\xBF\xBF", kUtfStrict, 2, kUtfConversionOk, u"\U0010FFFF", 4},
      {"embeddedNul", std::string("a\0b", 3), kUtfStrict, 3, kUtfConversionOk,
       std::u16string(u"a\0b", 3), 3},
      {"cutOffAtEnd", "a\xE2\x82", kUtfStrict, 8, kUtfSourceExhausted, u"a", 1},
      {"cutOffFourByteAtEnd", "ab\xF0\x9F\x98", kUtfLenient, 8, kUtfSourceExhausted, u"ab", 2},
      {"targetFullBeforePair", "a\xF0\x9F\x98\x80", kUtfStrict, 2, kUtfTargetExhausted, u"a", 1},
      {"targetFullBeforeBmp", "ab\xC3\xA9", kUtfStrict, 2, kUtfTargetExhausted, u"ab", 2},
      {"emptyTarget", "a", kUtfLenient, 0, kUtfTargetExhausted, u"", 0},
  };
  struct Illegal {
    const char *name;
    std::string bytes;
  };
  // Several entries have the right bit pattern but a forbidden value: E0 9F BF would be 7FF and F0
  // 8F BF BF would be FFFF, both too small for their length, and F4 90 80 80 would be 110000, just
  // above the maximum.
  const Illegal illegal[] = {
      {"overlongNul", "\xC0\x80"},
      {"overlongSlash", "\xC1\xBF"},
      {"encodedSurrogate", "\xED\xA0\x80"},
      {"aboveMaximum", "\xF4\x90\x80\x80"},
      {"leadF5", "\xF5\x80\x80\x80"},
      {"overlongThreeByte", "\xE0\x9F\xBF"},
      {"overlongFourByte", "\xF0\x8F\xBF\xBF"},
      {"loneContinuation", "\x80"},
      {"asciiInsteadOfContinuation", "\xC3\x41"},
      {"asciiAfterEdLead", "\xED\x41\x80"},
      {"asciiAfterF4Lead", "\xF4\x41\x80\x80"},
      {"fiveByteForm", "\xF8\x88\x80\x80\x80"},
  };
  for (const Illegal &i : illegal) {
    for (int32_t flags : {kUtfStrict, kUtfLenient}) {
      // The leading "x" proves that valid text before the fault is still delivered and consumed,
      // hence 1. The trailing "y" keeps the bad bytes away from the end of the source, where a
      // short sequence could count as exhausted instead.
      cases.push_back({i.name, "x" + i.bytes + "y", flags, 16, kUtfSourceIllegal, u"x", 1});
    }
  }
  return cases;
}

INSTANTIATE_TEST_SUITE_P(All, Utf8ToUtf16Cases, ::testing::ValuesIn(Utf8ToUtf16Table()),
                         [](const auto &info) {
                           // The index is appended to the name and flag, so the first illegal
                           // form, after nine fixed rows, appears as overlongNul_strict9 and
                           // overlongNul_lenient10.
                           return std::string(info.param.name) +
                                  (info.param.flags == kUtfStrict ? "_strict" : "_lenient") +
                                  std::to_string(info.index);
                         });

// ---------------------------------------------------------------------------------------------
// IsLegalUtf8Sequence

struct LegalityCase {
  std::string bytes;
  // The length claimed to the function, given separately from the bytes so that impossible lengths
  // can be tried: "A" with 0 and a five-byte form with 5 must both be rejected.
  int32_t length;
  bool legal;
};

// The rows sit on both sides of each limit for the second byte: after E0 it starts at A0, after ED
// it ends at 9F, after F0 it starts at 90 and after F4 it ends at 8F. Later bytes are checked too,
// as EE 80 41 shows.
TEST(IsLegalUtf8Sequence, ChecksLeadAndContinuationRanges) {
  const LegalityCase cases[] = {
      {"A", 1, true},
      {"\x7F", 1, true},
      {"\x80", 1, false},
      {"\xC1", 1, false},
      {"\xC2\x80", 2, true},
      {"\xC0\x80", 2, false},
      {"\xC2\x7F", 2, false},
      {"\xC2\xC0", 2, false},
      {"\xDF\xBF", 2, true},
      {"\xE0\x9F\xBF", 3, false},
      {"\xE0\xA0\x80", 3, true},
      {"\xED\x9F\xBF", 3, true},
      {"\xED\xA0\x80", 3, false},
      {"\xED\x41\x80", 3, false},
      {"\xEE\x80\x41", 3, false},
      {"\xF0\x8F\xBF\xBF", 4, false},
      {"\xF0\x90\x80\x80", 4, true},
      {"\xF4\x8F\xBF\xBF", 4, true},
      {"\xF4\x90\x80\x80", 4, false},
      {"\xF5\x80\x80\x80", 4, false},
      {"\xF1\x80\x80\xC0", 4, false},
      {"A", 0, false},
      {"\xF8\x88\x80\x80\x80", 5, false},
  };
  for (const LegalityCase &c : cases) {
    EXPECT_EQ(IsLegalUtf8Sequence(c.bytes.data(), c.length), c.legal)
        << ::testing::PrintToString(c.bytes) << " length " << c.length;
  }
}

// ---------------------------------------------------------------------------------------------
// Round trips over every Unicode scalar value

std::u16string AllScalarValuesUtf16() {
  std::u16string text;
  for (char32_t c = 1; c <= 0x10FFFF; ++c) {
    // Surrogates are not scalar values, and the strict converter would stop at a lone one.
    if (c >= 0xD800 && c <= 0xDFFF) continue;
    if (c <= 0xFFFF) {
      text.push_back(static_cast<char16_t>(c));
    } else {
      // The offset above 10000 hex is split into two halves of ten bits. For U+1F600 it is F600:
      // the upper bits give 3D and so D83D, the lower bits 200 and so DE00.
      text.push_back(static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)));
      text.push_back(static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF)));
    }
  }
  return text;
}

TEST(UtfRoundTrip, EveryScalarValueSurvivesUtf16ToUtf8AndBackStrictly) {
  const std::u16string original = AllScalarValuesUtf16();
  // Three bytes per unit is enough for the worst case: a single unit needs at most three, and a
  // pair needs four for its two units.
  std::string utf8(original.size() * 3, '\0');
  const char16_t *source16 = original.data();
  char *target8 = utf8.data();
  ASSERT_EQ(Utf16ToUtf8(&source16, original.data() + original.size(), &target8,
                        utf8.data() + utf8.size(), kUtfStrict),
            kUtfConversionOk);
  // Cuts off the unused zeros, which would otherwise be decoded as characters and overflow the
  // exactly sized buffer below.
  utf8.resize(static_cast<size_t>(target8 - utf8.data()));

  std::u16string back(original.size(), u'\0');
  const char *source8 = utf8.data();
  char16_t *target16 = back.data();
  ASSERT_EQ(Utf8ToUtf16(&source8, utf8.data() + utf8.size(), &target16, back.data() + back.size(),
                        kUtfStrict),
            kUtfConversionOk);
  // The buffer has exactly the original length, so a longer result would already have failed as
  // exhausted; this catches a shorter one.
  EXPECT_EQ(target16, back.data() + back.size());
  // Compared as a plain condition so that a failure does not print both strings, each over two
  // million units long.
  EXPECT_TRUE(back == original);

  // The wide helpers agree byte for byte with the UTF-16 converter.
  std::wstring wide;
  // Needs a wchar_t of more than 16 bits. A 16-bit one could never exceed the limit, and the loop
  // would not end.
  for (wchar_t c = 1; c <= 0x10FFFF; ++c) {
    if (c < 0xD800 || c > 0xDFFF) wide.push_back(c);
  }
  std::string wideUtf8;
  AppendUtf8FromWide(wideUtf8, wide.data(), wide.size());
  EXPECT_TRUE(wideUtf8 == utf8);
  std::wstring wideBack;
  EXPECT_TRUE(AppendWideFromUtf8(wideBack, wideUtf8.data(), wideUtf8.size()));
  EXPECT_TRUE(wideBack == wide);
}

// ---------------------------------------------------------------------------------------------
// Wide helpers

struct WideToUtf8Case {
  std::wstring wide;
  std::string utf8;
};

// Lone surrogates are kept as three bytes, as in the lenient converter, but values beyond 10FFFF,
// including -1, become EF BF BD, the UTF-8 form of U+FFFD. The "pre" already in the output must
// survive.
TEST(AppendUtf8FromWide, WritesEachCodePointAndAppends) {
  const WideToUtf8Case cases[] = {
      {L"", ""},
      {L"A\u00E9\u20AC\U0001F600", "A\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80"},
      {std::wstring(L"a\0b", 3), std::string("a\0b", 3)},
      {std::wstring(1, static_cast<wchar_t>(0xD800)), "\xED\xA0\x80"},
      {std::wstring(1, static_cast<wchar_t>(0xDFFF)), "\xED\xBF\xBF"},
      {std::wstring(1, static_cast<wchar_t>(0x10FFFF)), "\xF4\x8F\xBF\xBF"},
      {std::wstring(1, static_cast<wchar_t>(0x110000)), "\xEF\xBF\xBD"},
      {std::wstring(1, static_cast<wchar_t>(-1)), "\xEF\xBF\xBD"},
  };
  for (const WideToUtf8Case &c : cases) {
    std::string out = "pre";
    AppendUtf8FromWide(out, c.wide.data(), c.wide.size());
    EXPECT_EQ(out, "pre" + c.utf8) << ::testing::PrintToString(c.utf8);
  }
}

struct Utf8ToWideCase {
  const char *name;
  std::string utf8;
  std::wstring wide;
  // The expected return value. It tells a substituted U+FFFD from one that was really in the
  // input, since both look the same in the text.
  bool wellFormed;
};

class AppendWideFromUtf8Cases : public ::testing::TestWithParam<Utf8ToWideCase> {};

// A false result does not mean a partial one: the whole input is still converted and appended
// after "pre".
TEST_P(AppendWideFromUtf8Cases, ReplaceEachMaximalIllFormedSubpartOnce) {
  const Utf8ToWideCase &c = GetParam();
  std::unique_ptr<char[]> bytes(new char[c.utf8.size() + 1]);
  c.utf8.copy(bytes.get(), c.utf8.size());
  std::wstring out = L"pre";
  EXPECT_EQ(AppendWideFromUtf8(out, bytes.get(), c.utf8.size()), c.wellFormed);
  EXPECT_EQ(out, L"pre" + c.wide);
}

// A named constant lets the expected texts be brace lists in which each replacement can be
// counted.
const wchar_t kR = 0xFFFD;

// Bytes that form a valid beginning share one replacement, so F0 9F 98 before "b" gives one. In E0
// 80 80 the second byte is not allowed after E0, so each byte gets its own, three in all. A zero
// byte also ends a sequence and is then kept as a character.
INSTANTIATE_TEST_SUITE_P(
    All, AppendWideFromUtf8Cases,
    ::testing::Values(
        Utf8ToWideCase{"empty", "", L"", true},
        Utf8ToWideCase{"wellFormed", "A\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80",
                       L"A\u00E9\u20AC\U0001F600", true},
        Utf8ToWideCase{"embeddedNulsAreDecoded", std::string("a\0b\0", 4),
                       std::wstring(L"a\0b\0", 4), true},
        Utf8ToWideCase{"realReplacementCharacterIsWellFormed", "\xEF\xBF\xBD", {kR}, true},
        Utf8ToWideCase{"truncatedFourByteThenAscii",
                       "a\xF0\x9F\x98"
                       "b",
                       {L'a', kR, L'b'},
                       false},
        Utf8ToWideCase{"invalidPrefixE080", "\xE0\x80\x80", {kR, kR, kR}, false},
        Utf8ToWideCase{"cutOffTwoByteAtEnd", "\xC3", {kR}, false},
        Utf8ToWideCase{"cutOffThreeByteAtEnd", "ab\xE2\x82", {L'a', L'b', kR}, false},
        Utf8ToWideCase{"encodedSurrogate", "\xED\xA0\x80", {kR, kR, kR}, false},
        Utf8ToWideCase{"aboveMaximum", "\xF4\x90\x80\x80", {kR, kR, kR, kR}, false},
        Utf8ToWideCase{"overlongSlash", "\xC0\xAF", {kR, kR}, false},
        Utf8ToWideCase{"badLeads", "\xFF\xFE\xF5", {kR, kR, kR}, false},
        Utf8ToWideCase{"truncatedThenComplete", "\xE2\x82\xE2\x82\xAC", {kR, L'\u20AC'}, false},
        Utf8ToWideCase{"nulEndsASequence", std::string("\xE2\x82\0x", 4),
                       std::wstring{kR, L'\0', L'x'}, false},
        // The worked example of the Unicode Standard's U+FFFD substitution practice.
        Utf8ToWideCase{"standardExample",
                       "\x61\xF1\x80\x80\xE1\x80\xC2\x62\x80\x63\x80\xBF\x64",
                       {L'a', kR, kR, kR, L'b', kR, L'c', kR, kR, L'd'},
                       false}),
    [](const auto &info) { return std::string(info.param.name); });

// The length covers only the bytes of the ill-formed subpart, so decoding can resume at the byte
// that did not fit.
TEST(DecodeUtf8CodePoint, StopsAtTheFirstByteThatDoesNotFit) {
  // A NUL-terminated text may be decoded with an unbounded count: the terminator ends the subpart
  // and is not consumed.
  const char terminated[] = "\xF0\x9F";
  const Utf8DecodedCodePoint cut = DecodeUtf8CodePoint(terminated, SIZE_MAX);
  EXPECT_EQ(cut.length, 2u);
  EXPECT_FALSE(cut.wellFormed);
  EXPECT_EQ(cut.codePoint, kUnicodeReplacementCharacter);

  // The available count bounds the read (an exact-size buffer shows an over-read under ASan).
  std::unique_ptr<char[]> two(new char[2]{'\xE2', '\x82'});
  EXPECT_EQ(DecodeUtf8CodePoint(two.get(), 2).length, 2u);
  // With a count of 1 the E2 alone is the subpart, although a fitting 82 follows it in memory.
  EXPECT_EQ(DecodeUtf8CodePoint(two.get(), 1).length, 1u);
}

}  // namespace
}  // namespace ZR
