#pragma once
// The framework's string value, in two widths: StringT<wchar_t,char> (one code point per
// character, used for every text, name, key and path) and StringT<char,wchar_t> (bytes, UTF-8
// where the text is not ASCII, used where bytes leave the program). The second argument names
// the character type of the other width.
//
// A string is a pointer to a reference-counted character buffer. Copies share the buffer; a
// string about to change its characters makes the buffer its own first. A string can also be
// locked: its buffer is then private and unshareable, and the caller writes characters directly
// into it until Unlock.
//
// Invariants: a string always has a buffer. A shareable buffer holds exactly the text and its
// terminator, so the length follows from its size. A locked buffer may be larger than the text;
// the length is then the number of characters before the first zero within it. All empty
// strings of one width share one empty buffer unless they are locked.
#include <cstdarg>
#include <cstdint>
#include <type_traits>

#include "ZRFramework/ObjectBase/Exceptions.h"
#include "ZRFramework/ObjectBase/RefCountedObject.h"
#include "ZRFramework/ObjectBase/ResultCodes.h"
#include "ZRFramework/Utilities/Storage/Allocator.h"
#include "ZRFramework/Utilities/Storage/Buffer.h"
#include "ZRFramework/Utilities/Storage/BufferT.h"

namespace ZR {

namespace detail {
// Operations that only one of the two widths has are constrained on it.
template <class C>
concept WideCharacter = std::is_same_v<C, wchar_t>;

// The line numbers that the error texts raised in this file carry. They are part of the texts
// (what callers and logs compare), so they stay as they are wherever the raising code moves.
struct StringErrorLines {
  static constexpr int kLockFailed = 831;
  static constexpr int kIndexOutOfRange = 872;
};

// The errors of the strings carry this header's path, as their texts have always given it.
[[noreturn]] inline void RaiseStringLockFailed(const char *function) {
  ZR_RAISE_AT_LINE(Runtime, nullptr, function, StringErrorLines::kLockFailed);
}
[[noreturn]] inline void RaiseStringIndexOutOfRange(const char *function) {
  ZR_RAISE_AT_LINE(Runtime, nullptr, function, StringErrorLines::kIndexOutOfRange);
}
}  // namespace detail

template <class C, class O>
class StringArrayT;

template <class C, class O>
class StringT {
  static_assert((std::is_same_v<C, wchar_t> && std::is_same_v<O, char>) ||
                    (std::is_same_v<C, char> && std::is_same_v<O, wchar_t>),
                "StringT<wchar_t,char> and StringT<char,wchar_t> are the two widths");

 public:
  static constexpr bool kWide = std::is_same_v<C, wchar_t>;
  // The count that means "the whole text" to Assign, Insert and InsertNarrow.
  static constexpr uint32_t kWholeText = 2147483646;
  // Every character buffer a string creates: exact sizes, reallocated on shrinking only when
  // more than 128 bytes would be spare.
  using CharBuffer = LBufferT<1, 128, 8, char *, GetSystemAllocator>;

  // ---- Construction and assignment ----

  // The empty string; shares the empty buffer.
  StringT();
  // Shares the source's buffer, or copies the text when the source is locked.
  StringT(const StringT &other);
  StringT(const C *text);
  // One character; the zero character gives an empty text in a buffer of its own.
  explicit StringT(C character);
  // Wide from a narrow UTF-8 C string.
  StringT(const O *text)
    requires detail::WideCharacter<C>;
  // Narrow (UTF-8) from a wide string.
  StringT(const StringT<O, C> &wide)
    requires(!detail::WideCharacter<C>);
  // Narrow from a byte buffer read elsewhere: shared when shareable (else a copy), cut at its
  // first zero byte and given an exact terminator. A null buffer gives the empty string.
  explicit StringT(const RCPtr<LIBuffer> &buffer)
    requires(!detail::WideCharacter<C>);
  // Narrow: the text of count bytes as EncodeBinary writes it.
  StringT(int32_t encoding, const void *bytes, uint32_t count)
    requires(!detail::WideCharacter<C>);
  virtual ~StringT();

  // Shares the source's buffer when both are shareable; otherwise copies the characters, into
  // this string's own buffer when it is locked.
  StringT &operator=(const StringT &other);
  // Wide from a narrow UTF-8 C string: AssignNarrow(text, kWholeText); null or "" clears.
  StringT &operator=(const O *text)
    requires detail::WideCharacter<C>;
  // At most maxCount characters of text. A locked string keeps its buffer (growing it when the
  // text does not fit) and stays locked.
  void Assign(const C *text, uint32_t maxCount);

  // The process-wide empty string of this width, whose buffer every empty string shares.
  static const StringT &GetEmpty();

  // ---- Access ----

  const C *GetData() const { return Chars(); }
  int32_t GetLength() const;
  bool IsEmpty() const { return GetLength() == 0; }
  // Locked: the buffer is private and unshareable, being written directly.
  bool IsLocked() const { return !mBuffer->IsShareable(); }

  // ---- Direct writing ----

  // Makes the buffer private and size characters large (terminator included; 0: the length +
  // 1) and returns it for writing; the text is cut to size - 1 characters. Null when already
  // locked.
  C *Lock(uint32_t size = 0);
  // Ends direct writing: the text ends at the first zero and the buffer is shareable and exact
  // again. 0 after unlocking, 1 when the string was not locked.
  ZRRESULT Unlock();
  // Replaces the character at index; raises a runtime error for an index outside the text.
  void SetCharAt(int32_t index, C character)
    requires(!detail::WideCharacter<C>);

  // ---- Comparison ----

  bool operator==(const StringT &other) const;
  bool operator!=(const StringT &other) const { return !(*this == other); }
  // Ordinal: the first differing character decides, compared as unsigned values; a prefix comes
  // first.
  bool operator<(const StringT &other) const;
  // Exact; null or "" equals exactly the empty string.
  bool IsEqual(const C *text) const
    requires detail::WideCharacter<C>;
  // Ordinal -1, 0, 1 when case-sensitive; otherwise ASCII letters fold to lower case and only
  // the sign of the result means anything.
  int32_t Compare(const StringT &other, bool caseSensitive) const
    requires detail::WideCharacter<C>;
  bool StartsWith(const StringT &other) const
    requires detail::WideCharacter<C>;
  bool EndsWith(const StringT &other) const
    requires detail::WideCharacter<C>;
  // Index of the first occurrence, -1 when absent; the empty string is found at 0.
  int32_t Find(const StringT &other) const;
  // The same from start on (negative: counted from the end); the index is in this string.
  int32_t Find(const StringT &other, int32_t start) const
    requires(!detail::WideCharacter<C>);

  // ---- Editing ----

  // count characters from start; a negative start counts from the end, a count past the end
  // stops there.
  StringT Mid(int32_t start, uint32_t count) const;
  StringT MidToEnd(int32_t start) const;
  StringT &Append(const StringT &other);
  StringT &operator+=(const StringT &other) { return Append(other); }
  friend StringT operator+(const StringT &left, const StringT &right) {
    StringT result(left);
    result.Append(right);
    return result;
  }
  // Inserts before index (index == length appends); E_INVALIDARG past the end, with nothing
  // changed.
  ZRRESULT InsertString(uint32_t index, const StringT &other);
  ZRRESULT Insert(uint32_t index, const C *text, uint32_t maxCount);
  // Inserts the wide decoding of at most maxCount bytes of UTF-8.
  ZRRESULT InsertNarrow(uint32_t index, const char *text, uint32_t maxCount)
    requires detail::WideCharacter<C>;
  // false, with nothing changed, when the range is not inside the text.
  bool Remove(uint32_t index, uint32_t count)
    requires detail::WideCharacter<C>;
  // Empty; a locked string stays locked.
  void Clear()
    requires detail::WideCharacter<C>;
  // Copies with the ASCII letters mapped; every other character is kept.
  StringT ToUpper() const;
  StringT ToLower() const
    requires detail::WideCharacter<C>;

  // ---- Conversion between the widths ----

  // Sets this wide string to the decoding of count bytes of UTF-8 (-1: up to and including the
  // terminator). Each ill-formed part becomes U+FFFD and decoding goes on; the result is then
  // E_FAIL. The text ends at the first zero decoded.
  ZRRESULT AssignUTF8(const char *text, int32_t count)
    requires detail::WideCharacter<C>;
  // Sets this narrow string to the UTF-8 form of count wide characters (-1: up to and including
  // the terminator). Surrogate values get their own 3-byte form; the text ends at the first zero.
  ZRRESULT AssignUTF16(const wchar_t *text, int32_t count)
    requires(!detail::WideCharacter<C>);
  // At most maxCount bytes of UTF-8, decoded; a locked string stays locked. Always 0.
  ZRRESULT AssignNarrow(const char *text, uint32_t maxCount)
    requires detail::WideCharacter<C>;
  StringT<O, C> ToNarrow() const
    requires detail::WideCharacter<C>;

  // ---- Formatting ----

  // printf-style, with the conversions of TextFormat.h (s and c of the format's own width, S
  // and C of the other), of any length. Text after a zero character that a conversion wrote is
  // dropped; an empty result shares the empty buffer.
  static StringT Format(const C *format, ...);
  static StringT FormatV(const C *format, va_list args);

  // Decimal texts, zero-filled to at least width characters (negative: no minimum).
  static StringT FromInt64(int32_t value, int32_t width)
    requires detail::WideCharacter<C>;
  static StringT FromUInt64(uint32_t value, int32_t width)
    requires detail::WideCharacter<C>;
  // With precision decimals, six when precision is negative; "." as the decimal point.
  static StringT FromDouble(double value, int32_t precision)
    requires detail::WideCharacter<C>;

  // ---- Byte blocks ----

  // Text of count bytes. kEncodeHex: two upper-case hexadecimal digits per byte; kEncodeBase64:
  // standard Base64 with padding and no line breaks; any other encoding, null bytes or no bytes:
  // the empty string.
  static constexpr int32_t kEncodeHex = 0;
  static constexpr int32_t kEncodeBase64 = 1;
  static StringT EncodeBinary(int32_t encoding, const void *bytes, uint32_t count)
    requires(!detail::WideCharacter<C>);

  // ---- Splitting and trimming ----

  // Fills array with the pieces between the characters of delimiters and returns their count.
  // A text without delimiters (the empty text too) gives one piece, itself. Empty pieces between
  // delimiters and at the start are kept; a delimiter at the end adds an empty piece only when
  // keepTrailingEmpty is set. Callers include StringArrayT.h.
  int32_t Split(StringArrayT<C, O> &array, const StringT &delimiters, bool keepTrailingEmpty) const
    requires detail::WideCharacter<C>;
  StringArrayT<C, O> SplitToArray(const StringT &delimiters, bool keepTrailingEmpty) const
    requires detail::WideCharacter<C>;
  // This string becomes its first token (leading delimiters skipped); returns the text after
  // the delimiter that ended the token, empty when the token ran to the end.
  StringT Tokenize(const StringT &delimiters)
    requires detail::WideCharacter<C>;
  // Copies without the leading and trailing spaces, tabs, carriage returns and line feeds.
  StringT Trim() const
    requires detail::WideCharacter<C>;
  // A copy without the trailing characters that belong to set.
  StringT TrimRight(const StringT &set) const
    requires detail::WideCharacter<C>;
  // Replaces every character that belongs to set by replacement (0: nothing changes). A shared
  // buffer is never written; a locked string stays locked.
  StringT &ReplaceChars(const StringT &set, C replacement)
    requires detail::WideCharacter<C>;
  // A copy with the characters in reverse order.
  StringT Reverse() const
    requires detail::WideCharacter<C>;

 private:
  LIBuffer *Buffer() const { return mBuffer.GetRaw(); }
  C *Chars() const { return static_cast<C *>(mBuffer->GetData()); }
  // Characters the buffer has room for, the terminator's place included.
  uint32_t BufferChars() const { return mBuffer->GetSize() / sizeof(C); }
  // A new zero-filled buffer of count characters.
  static RCPtr<LIBuffer> NewBuffer(uint64_t count);
  // Sets the text to count characters from text, which may point into this string's own
  // buffer. A locked string keeps its buffer and stays locked.
  void SetChars(const C *text, uint32_t count);
  // Gives the string a new exact buffer holding count characters (the shared empty buffer for
  // none), whether or not it was locked: it ends up a normal string.
  void ReplaceBuffer(const C *text, uint32_t count);
  // Empty: a terminator at 0 while locked, else the shared empty buffer.
  void MakeEmpty();
  // Resizes a locked buffer to count characters, keeping the contents and zero-filling growth.
  void ResizeLocked(uint32_t count);

  ConstRCPtr<LIBuffer> mBuffer;

  template <class, class>
  friend class StringT;
};

extern template class StringT<wchar_t, char>;
extern template class StringT<char, wchar_t>;

}  // namespace ZR
