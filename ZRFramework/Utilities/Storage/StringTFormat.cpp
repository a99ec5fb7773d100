// The operations of StringT that produce text: formatting, number texts, the texts of byte
// blocks, and the splitting, tokenising and trimming of wide strings.
#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

#include "ZRFramework/Utilities/Storage/StringArrayT.h"
#include "ZRFramework/Utilities/Storage/StringT.h"
#include "ZRFramework/Utilities/Storage/StringTView.h"
#include "ZRFramework/Utilities/Storage/TextFormat.h"

namespace ZR {

namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";
constexpr char kBase64Alphabet[] =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

constexpr std::wstring_view kBlanks = L" \t\r\n";

using detail::View;

// A text the formatter or an encoder put together becomes a string: up to its first zero
// character, in an exact buffer, or the shared empty buffer when nothing is left.
template <class C, class O>
StringT<C, O> ToStringT(const std::basic_string<C> &text, const char *function) {
  const size_t length = std::min(text.find(C(0)), text.size());
  if (length > StringT<C, O>::kWholeText) ZR_RAISE(BadAlloc, nullptr, function);
  StringT<C, O> result;
  result.Assign(text.data(), static_cast<uint32_t>(length));
  return result;
}

}  // namespace

// ---- Formatting ----

template <class C, class O>
StringT<C, O> StringT<C, O>::FormatV(const C *format, va_list args) {
  // The formatter grows its output as far as the text needs, so no text is ever cut.
  return ToStringT<C, O>(FormatTextV(format, args), "ZR::StringT::FormatV");
}

template <class C, class O>
StringT<C, O> StringT<C, O>::Format(const C *format, ...) {
  va_list args;
  va_start(args, format);
  try {
    StringT result = FormatV(format, args);
    va_end(args);
    return result;
  } catch (...) {
    va_end(args);
    throw;
  }
}

// Inside the class the statics hide the formatter's functions of the same names.
template <class C, class O>
StringT<C, O> StringT<C, O>::FromInt64(int32_t value, int32_t width)
  requires detail::WideCharacter<C>
{
  return ToStringT<C, O>(::ZR::FromInt64(value, width), "ZR::StringT::FromInt64");
}

template <class C, class O>
StringT<C, O> StringT<C, O>::FromUInt64(uint32_t value, int32_t width)
  requires detail::WideCharacter<C>
{
  return ToStringT<C, O>(::ZR::FromUInt64(value, width), "ZR::StringT::FromUInt64");
}

template <class C, class O>
StringT<C, O> StringT<C, O>::FromDouble(double value, int32_t precision)
  requires detail::WideCharacter<C>
{
  return ToStringT<C, O>(::ZR::FromDouble(value, precision), "ZR::StringT::FromDouble");
}

// ---- Byte blocks ----

template <class C, class O>
StringT<C, O> StringT<C, O>::EncodeBinary(int32_t encoding, const void *bytes, uint32_t count)
  requires(!detail::WideCharacter<C>)
{
  if (bytes == nullptr || count == 0) return StringT();
  const auto *in = static_cast<const unsigned char *>(bytes);
  std::string text;
  if (encoding == kEncodeHex) {
    text.reserve(size_t{count} * 2);
    for (uint32_t i = 0; i < count; ++i) {
      text += kHexDigits[in[i] >> 4];
      text += kHexDigits[in[i] & 15];
    }
  } else if (encoding == kEncodeBase64) {
    text.reserve((size_t{count} + 2) / 3 * 4);
    for (uint32_t i = 0; i < count; i += 3) {
      // Bytes missing from the last group count as zero and their characters become "=".
      const uint32_t available = std::min<uint32_t>(3, count - i);
      const unsigned b0 = in[i];
      const unsigned b1 = available > 1 ? in[i + 1] : 0;
      const unsigned b2 = available > 2 ? in[i + 2] : 0;
      text += kBase64Alphabet[b0 >> 2];
      text += kBase64Alphabet[((b0 & 3) << 4) + (b1 >> 4)];
      text += available > 1 ? kBase64Alphabet[((b1 & 15) << 2) + (b2 >> 6)] : '=';
      text += available > 2 ? kBase64Alphabet[b2 & 63] : '=';
    }
  }
  return ToStringT<C, O>(text, "ZR::StringT::EncodeBinary");
}

template <class C, class O>
StringT<C, O>::StringT(int32_t encoding, const void *bytes, uint32_t count)
  requires(!detail::WideCharacter<C>)
    : StringT(EncodeBinary(encoding, bytes, count)) {}

// ---- Splitting, tokenising and trimming ----

template <class C, class O>
int32_t StringT<C, O>::Split(StringArrayT<C, O> &array, const StringT &delimiters,
                             bool keepTrailingEmpty) const
  requires detail::WideCharacter<C>
{
  // Copies (sharing the buffers): this string or the delimiters may be elements of the array
  // that is about to be emptied.
  const StringT text(*this);
  const StringT set(delimiters);
  const auto view = View(text);
  const auto chars = View(set);
  array.RemoveAll();
  if (view.find_first_of(chars) == std::basic_string_view<C>::npos) {
    array.AddItem(text);
    return 1;
  }
  size_t position = 0;
  while (position < view.size()) {
    const size_t end = std::min(view.find_first_of(chars, position), view.size());
    array.AddItem(end > position ? text.Mid(static_cast<int32_t>(position),
                                            static_cast<uint32_t>(end - position))
                                 : StringT());
    if (end == view.size()) break;
    position = end + 1;
    // A delimiter at the very end leaves an empty piece behind it only on request.
    if (position == view.size() && keepTrailingEmpty) array.AddItem(StringT());
  }
  return array.GetCount();
}

template <class C, class O>
StringArrayT<C, O> StringT<C, O>::SplitToArray(const StringT &delimiters,
                                               bool keepTrailingEmpty) const
  requires detail::WideCharacter<C>
{
  StringArrayT<C, O> array;
  Split(array, delimiters, keepTrailingEmpty);
  return array;
}

template <class C, class O>
StringT<C, O> StringT<C, O>::Tokenize(const StringT &delimiters)
  requires detail::WideCharacter<C>
{
  // Work on a copy: delimiters may be this very string.
  const std::basic_string<C> text(View(*this));
  const auto set = View(delimiters);
  const size_t start = std::min(text.find_first_not_of(set), text.size());
  const size_t end = std::min(text.find_first_of(set, start), text.size());
  Assign(text.data() + start, static_cast<uint32_t>(end - start));
  // The rest begins after the delimiter that ended the token; a token that ran to the end
  // leaves nothing.
  StringT rest;
  if (end < text.size()) {
    rest.Assign(text.data() + end + 1, static_cast<uint32_t>(text.size() - end - 1));
  }
  return rest;
}

template <class C, class O>
StringT<C, O> StringT<C, O>::Trim() const
  requires detail::WideCharacter<C>
{
  const auto text = View(*this);
  const size_t first = text.find_first_not_of(kBlanks);
  if (first == std::basic_string_view<C>::npos) return StringT();
  const size_t last = text.find_last_not_of(kBlanks);
  if (first == 0 && last + 1 == text.size()) return StringT(*this);
  return Mid(static_cast<int32_t>(first), static_cast<uint32_t>(last + 1 - first));
}

template <class C, class O>
StringT<C, O> StringT<C, O>::TrimRight(const StringT &set) const
  requires detail::WideCharacter<C>
{
  const auto text = View(*this);
  const size_t last = text.find_last_not_of(View(set));
  if (last == std::basic_string_view<C>::npos) return StringT();
  if (last + 1 == text.size()) return StringT(*this);
  return Mid(0, static_cast<uint32_t>(last + 1));
}

template <class C, class O>
StringT<C, O> &StringT<C, O>::ReplaceChars(const StringT &set, C replacement)
  requires detail::WideCharacter<C>
{
  if (replacement == C(0)) return *this;
  const auto chars = View(set);
  std::basic_string<C> text(View(*this));
  bool changed = false;
  for (C &c : text) {
    if (c != replacement && chars.find(c) != std::basic_string_view<C>::npos) {
      c = replacement;
      changed = true;
    }
  }
  // Assigned back as a whole: a buffer shared with another string is left alone, and a locked
  // string keeps its own buffer.
  if (changed) Assign(text.data(), static_cast<uint32_t>(text.size()));
  return *this;
}

template <class C, class O>
StringT<C, O> StringT<C, O>::Reverse() const
  requires detail::WideCharacter<C>
{
  std::basic_string<C> text(View(*this));
  std::reverse(text.begin(), text.end());
  StringT result;
  result.Assign(text.data(), static_cast<uint32_t>(text.size()));
  return result;
}

template StringT<wchar_t, char> StringT<wchar_t, char>::Format(const wchar_t *, ...);
template StringT<char, wchar_t> StringT<char, wchar_t>::Format(const char *, ...);
template StringT<wchar_t, char> StringT<wchar_t, char>::FormatV(const wchar_t *, va_list);
template StringT<char, wchar_t> StringT<char, wchar_t>::FormatV(const char *, va_list);
template StringT<wchar_t, char> StringT<wchar_t, char>::FromInt64(int32_t, int32_t);
template StringT<wchar_t, char> StringT<wchar_t, char>::FromUInt64(uint32_t, int32_t);
template StringT<wchar_t, char> StringT<wchar_t, char>::FromDouble(double, int32_t);
template StringT<char, wchar_t> StringT<char, wchar_t>::EncodeBinary(int32_t, const void *,
                                                                     uint32_t);
template StringT<char, wchar_t>::StringT(int32_t, const void *, uint32_t);
template int32_t StringT<wchar_t, char>::Split(StringArrayT<wchar_t, char> &, const StringT &,
                                               bool) const;
template StringArrayT<wchar_t, char> StringT<wchar_t, char>::SplitToArray(const StringT &,
                                                                          bool) const;
template StringT<wchar_t, char> StringT<wchar_t, char>::Tokenize(const StringT &);
template StringT<wchar_t, char> StringT<wchar_t, char>::Trim() const;
template StringT<wchar_t, char> StringT<wchar_t, char>::TrimRight(const StringT &) const;
template StringT<wchar_t, char> &StringT<wchar_t, char>::ReplaceChars(const StringT &, wchar_t);
template StringT<wchar_t, char> StringT<wchar_t, char>::Reverse() const;

}  // namespace ZR
