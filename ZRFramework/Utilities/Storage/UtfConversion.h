#pragma once
// Conversions between UTF-16, UTF-8 and the 32-bit wide characters of this platform.
//
// The UTF-16 <-> UTF-8 pair works on cursors, the way the classic Unicode reference converters do:
// both cursors move past what was converted, and on any result other than kUtfConversionOk they
// stop in front of the code point that failed, with nothing written for it. A wide character
// (wchar_t, 32 bits here) is one code point, so the wide helpers need no surrogate pairs.
#include <cstddef>
#include <cstdint>
#include <string>

namespace ZR {

// Results of Utf16ToUtf8 and Utf8ToUtf16.
inline constexpr int32_t kUtfConversionOk = 0;
inline constexpr int32_t kUtfSourceExhausted = 1;  // the input ends inside a code point
inline constexpr int32_t kUtfTargetExhausted = 2;  // the next code point does not fit
inline constexpr int32_t kUtfSourceIllegal = 3;    // ill-formed input

// Flags of Utf16ToUtf8 and Utf8ToUtf16. Any non-zero value is lenient.
inline constexpr int32_t kUtfStrict = 0;
inline constexpr int32_t kUtfLenient = 1;

inline constexpr char32_t kUnicodeReplacementCharacter = 0xFFFD;

// UTF-16 to UTF-8. A surrogate pair gives one 4-byte sequence. A high surrogate as the last unit
// gives kUtfSourceExhausted in either mode (its low half may still come). An unpaired surrogate is
// kUtfSourceIllegal when strict; lenient writes the 3-byte form of its own value and goes on.
int32_t Utf16ToUtf8(const char16_t **sourceStart, const char16_t *sourceEnd, char **targetStart,
                    char *targetEnd, int32_t flags);

// UTF-8 to UTF-16. The sequence length comes from the lead byte; a sequence cut off by the source
// end gives kUtfSourceExhausted, one that IsLegalUtf8Sequence rejects gives kUtfSourceIllegal in
// either mode. A decoded surrogate or value above U+10FFFF is kUtfSourceIllegal when strict and
// U+FFFD when lenient. Code points above U+FFFF become surrogate pairs.
int32_t Utf8ToUtf16(const char **sourceStart, const char *sourceEnd, char16_t **targetStart,
                    char16_t *targetEnd, int32_t flags);

// Whether the length bytes at source (length 1 to 4) form a legal UTF-8 sequence: a lead byte
// below 0x80 or from 0xC2 to 0xF4, continuation bytes from 0x80 to 0xBF, with the second byte
// at least 0xA0 after 0xE0, at most 0x9F after 0xED, at least 0x90 after 0xF0 and at most 0x8F
// after 0xF4. Any other length is illegal.
bool IsLegalUtf8Sequence(const char *source, int32_t length);

// One step of decoding UTF-8 with replacement: the code point at text, or U+FFFD for a maximal
// ill-formed subpart (the longest prefix of a well-formed sequence; at least one byte). Reads at
// most available bytes (available >= 1) and never a byte past the first one that does not fit, so
// a NUL-terminated text may be passed with an unbounded available count.
struct Utf8DecodedCodePoint {
  char32_t codePoint;
  uint32_t length;  // bytes consumed, 1 to 4
  bool wellFormed;  // false when codePoint is a replacement for ill-formed bytes
};
Utf8DecodedCodePoint DecodeUtf8CodePoint(const char *text, size_t available);

// Appends the UTF-8 form of exactly count wide characters (NULs included). A surrogate value is
// written as the 3-byte form of its own value; a value above U+10FFFF becomes U+FFFD.
void AppendUtf8FromWide(std::string &out, const wchar_t *text, size_t count);

// Appends the decoding of exactly count UTF-8 bytes (NULs included). Each maximal ill-formed
// subpart, including a sequence cut off by the end, becomes one U+FFFD and decoding goes on.
// Returns false when anything was replaced.
bool AppendWideFromUtf8(std::wstring &out, const char *text, size_t count);

}  // namespace ZR
