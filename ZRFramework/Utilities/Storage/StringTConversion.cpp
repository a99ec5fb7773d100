// Conversion of strings between the widths: wide strings hold one code point per character and
// narrow strings UTF-8, converted code point by code point.
#include <algorithm>
#include <cstring>
#include <cwchar>
#include <string>

#include "ZRFramework/Utilities/Storage/StringT.h"
#include "ZRFramework/Utilities/Storage/UtfConversion.h"

namespace ZR {

template <class C, class O>
void StringT<C, O>::ReplaceBuffer(const C *text, uint32_t count) {
  if (count == 0) {
    mBuffer = GetEmpty().mBuffer;
    return;
  }
  RCPtr<LIBuffer> buffer = NewBuffer(uint64_t{count} + 1);
  std::memcpy(buffer->GetData(), text, count * sizeof(C));
  mBuffer = buffer;
}

template <class C, class O>
ZRRESULT StringT<C, O>::AssignUTF8(const char *text, int32_t count)
  requires detail::WideCharacter<C>
{
  if (text == nullptr || count == 0 || text[0] == '\0') {
    ReplaceBuffer(nullptr, 0);
    return S_OK;
  }
  const size_t n = count < 0 ? std::strlen(text) + 1 : static_cast<size_t>(count);
  // Most texts are ASCII up to their end or their first zero: each byte is its character, so
  // they go straight into an exact buffer.
  size_t ascii = 0;
  while (ascii < n && static_cast<unsigned char>(text[ascii]) - 1u < 0x7Fu) ++ascii;
  if (ascii == n || text[ascii] == '\0') {
    if (ascii > kWholeText) ZR_RAISE(BadAlloc, nullptr, "ZR::StringT::AssignUTF8");
    RCPtr<LIBuffer> buffer = NewBuffer(uint64_t{ascii} + 1);
    C *chars = static_cast<C *>(buffer->GetData());
    for (size_t i = 0; i < ascii; ++i) chars[i] = static_cast<C>(text[i]);
    mBuffer = buffer;
    // What follows the zero is decoded only to tell whether it is well-formed.
    if (ascii == n || ascii + 1 == n) return S_OK;
    std::wstring rest;
    return AppendWideFromUtf8(rest, text + ascii, n - ascii) ? S_OK : E_FAIL;
  }
  std::wstring decoded;
  const bool wellFormed = AppendWideFromUtf8(decoded, text, n);
  // The text ends at the first zero, the terminator when one was converted.
  const size_t length = std::min(decoded.find(L'\0'), decoded.size());
  if (length > kWholeText) ZR_RAISE(BadAlloc, nullptr, "ZR::StringT::AssignUTF8");
  ReplaceBuffer(decoded.data(), static_cast<uint32_t>(length));
  return wellFormed ? S_OK : E_FAIL;
}

template <class C, class O>
ZRRESULT StringT<C, O>::AssignUTF16(const wchar_t *text, int32_t count)
  requires(!detail::WideCharacter<C>)
{
  if (text == nullptr || count == 0 || text[0] == L'\0') {
    ReplaceBuffer(nullptr, 0);
    return S_OK;
  }
  const size_t n = count < 0 ? std::wcslen(text) + 1 : static_cast<size_t>(count);
  std::string encoded;
  AppendUtf8FromWide(encoded, text, n);
  const size_t length = std::min(encoded.find('\0'), encoded.size());
  if (length > kWholeText) ZR_RAISE(BadAlloc, nullptr, "ZR::StringT::AssignUTF16");
  ReplaceBuffer(encoded.data(), static_cast<uint32_t>(length));
  // Every wide character has a UTF-8 form here (surrogate values their own 3-byte form, values
  // beyond Unicode U+FFFD), so nothing fails.
  return S_OK;
}

template <class C, class O>
ZRRESULT StringT<C, O>::AssignNarrow(const char *text, uint32_t maxCount)
  requires detail::WideCharacter<C>
{
  if (text == nullptr || text[0] == '\0' || maxCount == 0) {
    MakeEmpty();
    return S_OK;
  }
  StringT<O, C> narrow;
  narrow.Assign(text, maxCount);
  if (!IsLocked()) {
    AssignUTF8(narrow.GetData(), narrow.GetLength());
  } else {
    StringT decoded;
    decoded.AssignUTF8(narrow.GetData(), narrow.GetLength());
    *this = decoded;
  }
  return S_OK;
}

template <class C, class O>
StringT<C, O>::StringT(const O *text)
  requires detail::WideCharacter<C>
    : mBuffer(GetEmpty().mBuffer) {
  AssignUTF8(text, -1);
}

template <class C, class O>
StringT<C, O>::StringT(const StringT<O, C> &wide)
  requires(!detail::WideCharacter<C>)
    : mBuffer(GetEmpty().mBuffer) {
  // Counted by the wide string's length, which a locked wide string may hold without a
  // terminator.
  AssignUTF16(wide.GetData(), wide.GetLength());
}

template <class C, class O>
StringT<C, O> &StringT<C, O>::operator=(const O *text)
  requires detail::WideCharacter<C>
{
  if (text == nullptr || text[0] == '\0') {
    Clear();
  } else {
    AssignNarrow(text, kWholeText);
  }
  return *this;
}

template <class C, class O>
StringT<O, C> StringT<C, O>::ToNarrow() const
  requires detail::WideCharacter<C>
{
  return StringT<O, C>(*this);
}

template <class C, class O>
ZRRESULT StringT<C, O>::InsertNarrow(uint32_t index, const char *text, uint32_t maxCount)
  requires detail::WideCharacter<C>
{
  if (index > static_cast<uint32_t>(GetLength())) return E_INVALIDARG;
  StringT<O, C> narrow;
  narrow.Assign(text, maxCount);
  StringT piece;
  piece.AssignUTF8(narrow.GetData(), narrow.GetLength());
  return InsertString(index, piece);
}

template void StringT<wchar_t, char>::ReplaceBuffer(const wchar_t *, uint32_t);
template void StringT<char, wchar_t>::ReplaceBuffer(const char *, uint32_t);
template ZRRESULT StringT<wchar_t, char>::AssignUTF8(const char *, int32_t);
template ZRRESULT StringT<char, wchar_t>::AssignUTF16(const wchar_t *, int32_t);
template ZRRESULT StringT<wchar_t, char>::AssignNarrow(const char *, uint32_t);
template StringT<wchar_t, char>::StringT(const char *);
template StringT<char, wchar_t>::StringT(const StringT<wchar_t, char> &);
template StringT<wchar_t, char> &StringT<wchar_t, char>::operator=(const char *);
template StringT<char, wchar_t> StringT<wchar_t, char>::ToNarrow() const;
template ZRRESULT StringT<wchar_t, char>::InsertNarrow(uint32_t, const char *, uint32_t);

}  // namespace ZR
