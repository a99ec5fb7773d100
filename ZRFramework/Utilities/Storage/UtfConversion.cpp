/*
 * Converts text between UTF-16, UTF-8 and 32-bit wide characters. Both cursor converters work on
 * local copies of the cursors and store them back once, after the loop, so each failure only has
 * to leave its copies in front of the failing code point. They report bad input as a result code,
 * while the wide helpers write U+FFFD and go on. Both directions to UTF-8 share EncodeUtf8; the
 * two decoders are separate, because one judges a whole sequence by its lead byte and the other
 * must find where an ill-formed one stops.
 */
#include "ZRFramework/Utilities/Storage/UtfConversion.h"

namespace ZR {
namespace {

// The high and low surrogate ranges touch (0xDBFF + 1 is 0xDC00), which lets IsSurrogate test both
// with one comparison pair.
constexpr char32_t kHighSurrogateFirst = 0xD800;
constexpr char32_t kHighSurrogateLast = 0xDBFF;
constexpr char32_t kLowSurrogateFirst = 0xDC00;
constexpr char32_t kLowSurrogateLast = 0xDFFF;
constexpr char32_t kMaxBmp = 0xFFFF;
constexpr char32_t kMaxCodePoint = 0x10FFFF;

bool IsSurrogate(char32_t value) {
  return value >= kHighSurrogateFirst && value <= kLowSurrogateLast;
}

// Continuation bytes that follow a lead byte, by lead byte. Leads 0xF8 to 0xFF keep their old
// five- and six-byte lengths so that such a sequence is rejected as a whole.
unsigned TrailingBytes(unsigned char lead) {
  // Stray continuation bytes (0x80 to 0xBF) also give 0, so the caller takes them as one-byte
  // sequences and IsLegalUtf8Sequence turns them down.
  if (lead < 0xC0) return 0;
  if (lead < 0xE0) return 1;
  if (lead < 0xF0) return 2;
  if (lead < 0xF8) return 3;
  if (lead < 0xFC) return 4;
  return 5;
}

// The limits follow from the payload bits: 7, 11, 16 and then 21. Surrogate values fall in the
// 3-byte range, which is what lets lenient conversion write them.
unsigned Utf8Length(char32_t codePoint) {
  if (codePoint < 0x80) return 1;
  if (codePoint < 0x800) return 2;
  if (codePoint < 0x10000) return 3;
  return 4;
}

// Writes the UTF-8 form of codePoint (at most 0x10FFFF) to out, which has room for it.
unsigned char *EncodeUtf8(char32_t codePoint, unsigned char *out) {
  // The lead byte takes the top bits and each later byte six more. For example, 0x20AC gives 0xE0
  // | 0x2, 0x80 | 0x02 and 0x80 | 0x2C, that is E2 82 AC.
  switch (Utf8Length(codePoint)) {
    case 1:
      *out++ = static_cast<unsigned char>(codePoint);
      break;
    case 2:
      *out++ = static_cast<unsigned char>(0xC0 | (codePoint >> 6));
      *out++ = static_cast<unsigned char>(0x80 | (codePoint & 0x3F));
      break;
    case 3:
      *out++ = static_cast<unsigned char>(0xE0 | (codePoint >> 12));
      *out++ = static_cast<unsigned char>(0x80 | ((codePoint >> 6) & 0x3F));
      *out++ = static_cast<unsigned char>(0x80 | (codePoint & 0x3F));
      break;
    // With codePoint at most 0x10FFFF the shift by 18 leaves at most 4, so the lead byte stays
    // within F0 to F4.
    default:
      *out++ = static_cast<unsigned char>(0xF0 | (codePoint >> 18));
      *out++ = static_cast<unsigned char>(0x80 | ((codePoint >> 12) & 0x3F));
      *out++ = static_cast<unsigned char>(0x80 | ((codePoint >> 6) & 0x3F));
      *out++ = static_cast<unsigned char>(0x80 | (codePoint & 0x3F));
      break;
  }
  return out;
}

}  // namespace

int32_t Utf16ToUtf8(const char16_t **sourceStart, const char16_t *sourceEnd, char **targetStart,
                    char *targetEnd, int32_t flags) {
  const char16_t *source = *sourceStart;
  char *target = *targetStart;
  int32_t result = kUtfConversionOk;
  while (source < sourceEnd) {
    // Kept so that a failure found after one or two units were read can step back to the first of
    // them.
    const char16_t *codePointStart = source;
    char32_t codePoint = *source++;
    if (codePoint >= kHighSurrogateFirst && codePoint <= kHighSurrogateLast) {
      if (source == sourceEnd) {
        // The low half may follow in the next piece of input.
        source = codePointStart;
        result = kUtfSourceExhausted;
        break;
      }
      const char32_t low = *source;
      // Each half carries ten bits. For D83D DE00 this is (0x3D << 10) + 0x200 + 0x10000 =
      // 0x1F600.
      if (low >= kLowSurrogateFirst && low <= kLowSurrogateLast) {
        codePoint =
            ((codePoint - kHighSurrogateFirst) << 10) + (low - kLowSurrogateFirst) + 0x10000;
        // The second unit is consumed only when it completes a pair. In lenient mode D83D 0041
        // therefore writes ED A0 BD for the lone half, and the next round reads 0041 by itself.
        ++source;
      } else if (flags == kUtfStrict) {
        source = codePointStart;
        result = kUtfSourceIllegal;
        break;
      }
    } else if (flags == kUtfStrict && codePoint >= kLowSurrogateFirst &&
               codePoint <= kLowSurrogateLast) {
      source = codePointStart;
      result = kUtfSourceIllegal;
      break;
    }
    const unsigned length = Utf8Length(codePoint);
    // The room is checked for the whole sequence before the first byte goes out, so no partial
    // sequence is left behind. The target must not start past targetEnd, since the cast would turn
    // a negative distance into a huge one.
    if (static_cast<size_t>(targetEnd - target) < length) {
      source = codePointStart;
      result = kUtfTargetExhausted;
      break;
    }
    target =
        reinterpret_cast<char *>(EncodeUtf8(codePoint, reinterpret_cast<unsigned char *>(target)));
  }
  *sourceStart = source;
  *targetStart = target;
  return result;
}

bool IsLegalUtf8Sequence(const char *source, int32_t length) {
  // Rejects the 5 and 6 that Utf8ToUtf16 passes for leads from 0xF8 up, before a byte is read.
  if (length < 1 || length > 4) return false;
  const auto *bytes = reinterpret_cast<const unsigned char *>(source);
  const unsigned char lead = bytes[0];
  if (length == 1) return lead < 0x80 || (lead >= 0xC2 && lead <= 0xF4);
  if (lead < 0xC2 || lead > 0xF4) return false;
  for (int32_t i = 1; i < length; ++i) {
    if (bytes[i] < 0x80 || bytes[i] > 0xBF) return false;
  }
  const unsigned char second = bytes[1];
  // These second-byte limits keep out overlong forms (E0, F0), surrogates (ED) and values above
  // U+10FFFF (F4). For example, E0 80 80 would be a 3-byte spelling of U+0000.
  switch (lead) {
    case 0xE0:
      return second >= 0xA0;
    case 0xED:
      return second <= 0x9F;
    case 0xF0:
      return second >= 0x90;
    case 0xF4:
      return second <= 0x8F;
    default:
      return true;
  }
}

int32_t Utf8ToUtf16(const char **sourceStart, const char *sourceEnd, char16_t **targetStart,
                    char16_t *targetEnd, int32_t flags) {
  const char *source = *sourceStart;
  char16_t *target = *targetStart;
  int32_t result = kUtfConversionOk;
  while (source < sourceEnd) {
    const auto *bytes = reinterpret_cast<const unsigned char *>(source);
    const unsigned trailing = TrailingBytes(bytes[0]);
    // Equality counts as cut off too, because the sequence needs trailing + 1 bytes. This test
    // must come before the legality check, which reads all of them.
    if (static_cast<size_t>(sourceEnd - source) <= trailing) {
      result = kUtfSourceExhausted;
      break;
    }
    if (!IsLegalUtf8Sequence(source, static_cast<int32_t>(trailing + 1))) {
      result = kUtfSourceIllegal;
      break;
    }
    // A legal sequence has 1 to 4 bytes.
    char32_t codePoint = trailing == 0 ? bytes[0] : bytes[0] & (0x3F >> trailing);
    // The lead's mask is 0x1F, 0x0F or 0x07 for one, two or three trailing bytes. ASCII skips it,
    // as 0x3F would turn 0x41 into 0x01.
    for (unsigned i = 1; i <= trailing; ++i) codePoint = (codePoint << 6) | (bytes[i] & 0x3F);

    if (target >= targetEnd) {
      result = kUtfTargetExhausted;
      break;
    }
    if (codePoint <= kMaxBmp || codePoint > kMaxCodePoint) {
      if (IsSurrogate(codePoint) || codePoint > kMaxCodePoint) {
        if (flags == kUtfStrict) {
          result = kUtfSourceIllegal;
          break;
        }
        codePoint = kUnicodeReplacementCharacter;
      }
      *target++ = static_cast<char16_t>(codePoint);
    } else {
      // One free unit is already certain here, but a pair needs two. Testing before the first
      // write keeps a lone high half out of the target.
      if (targetEnd - target < 2) {
        result = kUtfTargetExhausted;
        break;
      }
      // The reverse of the pairing in Utf16ToUtf8: 0x1F600 gives offset 0xF600, whose halves are
      // 0x3D and 0x200, so D83D DE00 is written.
      const char32_t offset = codePoint - 0x10000;
      *target++ = static_cast<char16_t>((offset >> 10) + kHighSurrogateFirst);
      *target++ = static_cast<char16_t>((offset & 0x3FF) + kLowSurrogateFirst);
    }
    // The source moves only after the target was written, so each break above leaves it at the
    // start of the sequence.
    source += trailing + 1;
  }
  *sourceStart = source;
  *targetStart = target;
  return result;
}

Utf8DecodedCodePoint DecodeUtf8CodePoint(const char *text, size_t available) {
  const auto *bytes = reinterpret_cast<const unsigned char *>(text);
  const unsigned char lead = bytes[0];
  if (lead < 0x80) return {lead, 1, true};
  unsigned needed = 0;
  char32_t codePoint = 0;
  // The well-formed range of the second byte depends on the lead byte; later bytes are 80..BF.
  unsigned char low = 0x80;
  unsigned char high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    needed = 1;
    codePoint = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    needed = 2;
    codePoint = lead & 0x0F;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    needed = 3;
    codePoint = lead & 0x07;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    // Bytes 80 to C1 and F5 to FF cannot begin a well-formed sequence, so one byte is consumed and
    // decoding can resume at the next.
    return {kUnicodeReplacementCharacter, 1, false};
  }
  // Serves both as the count of accepted bytes and as the index of the next one to test.
  uint32_t length = 1;
  for (unsigned i = 0; i < needed; ++i) {
    if (length >= available) return {kUnicodeReplacementCharacter, length, false};
    const unsigned char next = bytes[length];
    // The offending byte is not counted, so it is decoded afresh. E2 82 41 gives a replacement of
    // length 2 and then 41; a NUL fails the range as well and ends the reading there.
    if (next < low || next > high) return {kUnicodeReplacementCharacter, length, false};
    codePoint = (codePoint << 6) | (next & 0x3F);
    ++length;
    // The narrowed range applies to the second byte only.
    low = 0x80;
    high = 0xBF;
  }
  return {codePoint, length, true};
}

void AppendUtf8FromWide(std::string &out, const wchar_t *text, size_t count) {
  unsigned char encoded[4];
  for (size_t i = 0; i < count; ++i) {
    char32_t codePoint = static_cast<char32_t>(text[i]);
    // The cast makes a negative wchar_t a very large value, so this one test covers it too. It
    // also keeps EncodeUtf8 within its precondition and the four-byte buffer.
    if (codePoint > kMaxCodePoint) codePoint = kUnicodeReplacementCharacter;
    const unsigned char *end = EncodeUtf8(codePoint, encoded);
    out.append(reinterpret_cast<const char *>(encoded), static_cast<size_t>(end - encoded));
  }
}

bool AppendWideFromUtf8(std::wstring &out, const char *text, size_t count) {
  bool allWellFormed = true;
  size_t position = 0;
  // Never more characters than bytes.
  out.reserve(out.size() + count);
  while (position < count) {
    const auto *bytes = reinterpret_cast<const unsigned char *>(text);
    // ASCII bypasses the decoder and cannot affect the result flag.
    if (bytes[position] < 0x80) {
      out.push_back(static_cast<wchar_t>(bytes[position]));
      ++position;
      continue;
    }
    const Utf8DecodedCodePoint decoded = DecodeUtf8CodePoint(text + position, count - position);
    out.push_back(static_cast<wchar_t>(decoded.codePoint));
    allWellFormed = allWellFormed && decoded.wellFormed;
    // The length is at least 1, so the loop advances on ill-formed input too.
    position += decoded.length;
  }
  return allWellFormed;
}

}  // namespace ZR
