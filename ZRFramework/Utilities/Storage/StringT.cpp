/*
 * Implements a reference-counted string in a wide and a narrow version, whose copies share one
 * character buffer until one of them writes. An unlocked string's buffer holds exactly its text
 * and one terminator, so the length follows from the buffer size. A locked string has a buffer
 * marked unshareable, open to direct writing, and its text ends at the first zero. SetChars
 * replaces the buffer of an unlocked string but writes a locked one in place. Edits either bracket
 * their writes with Lock and Unlock, as Append does, or build a new string and assign it, as
 * Remove does.
 */
#include "ZRFramework/Utilities/Storage/StringT.h"
#include "ZRFramework/Utilities/Storage/StringTView.h"

#include <algorithm>
#include <cstring>
#include <string_view>

namespace ZR {

namespace {

// The limit is tested before the character is read, so text without a terminator is fine as long
// as maxCount characters are readable.
template <class C>
uint32_t BoundedLength(const C *text, uint32_t maxCount) {
  uint32_t n = 0;
  while (n < maxCount && text[n] != C(0)) ++n;
  return n;
}

template <class C>
C AsciiUpper(C c) {
  return c >= C('a') && c <= C('z') ? static_cast<C>(c - C('a') + C('A')) : c;
}

template <class C>
C AsciiLower(C c) {
  return c >= C('A') && c <= C('Z') ? static_cast<C>(c - C('A') + C('a')) : c;
}

// Characters compare as unsigned values in both widths.
template <class C>
auto Unsigned(C c) {
  return static_cast<std::make_unsigned_t<C>>(c);
}

using detail::View;

}  // namespace

// ---- Buffers ----

template <class C, class O>
RCPtr<LIBuffer> StringT<C, O>::NewBuffer(uint64_t count) {
  const uint64_t bytes = count * sizeof(C);
  // The limit is on bytes, not characters: with 2-byte characters, 2147483648 of them make
  // 4294967296 bytes, one more than 32 bits can hold.
  if (bytes > UINT32_MAX) ZR_RAISE(BadAlloc, nullptr, "ZR::StringT::NewBuffer");
  return RCPtr<LIBuffer>(new CharBuffer(static_cast<uint32_t>(bytes), 0, true));
}

template <class C, class O>
void StringT<C, O>::ResizeLocked(uint32_t count) {
  const uint64_t bytes = uint64_t{count} * sizeof(C);
  if (bytes > UINT32_MAX) ZR_RAISE(BadAlloc, nullptr, "ZR::StringT::ResizeLocked");
  const uint32_t oldSize = mBuffer->GetSize();
  Buffer()->Resize(static_cast<uint32_t>(bytes));
  // Growth is zeroed, so that nothing of the block's old contents is ever read as text.
  if (bytes > oldSize) Buffer()->FillBytes(0, oldSize, -1);
}

template <class C, class O>
void StringT<C, O>::MakeEmpty() {
  // A locked string keeps its buffer, because the caller of Lock may still be writing through the
  // pointer it was given.
  if (IsLocked()) {
    Chars()[0] = C(0);
  } else {
    mBuffer = GetEmpty().mBuffer;
  }
}

template <class C, class O>
void StringT<C, O>::SetChars(const C *text, uint32_t count) {
  if (count == 0) {
    MakeEmpty();
    return;
  }
  if (IsLocked()) {
    // Text inside this buffer always fits it, so a growth never moves text that is still to be
    // copied.
    if (BufferChars() < uint64_t{count} + 1) ResizeLocked(count + 1);
    // A move rather than a copy, since text may be a part of this same buffer.
    std::memmove(Chars(), text, count * sizeof(C));
    Chars()[count] = C(0);
    return;
  }
  // The new buffer is filled before mBuffer lets go of the old one, so text may point into the
  // string's own characters. Only count characters are written, so the terminator has to come from
  // the new buffer itself.
  RCPtr<LIBuffer> buffer = NewBuffer(uint64_t{count} + 1);
  std::memcpy(buffer->GetData(), text, count * sizeof(C));
  mBuffer = buffer;
}

// ---- Construction and assignment ----

template <class C, class O>
const StringT<C, O> &StringT<C, O>::GetEmpty() {
  // Built with the single-character constructor because the others start from GetEmpty and would
  // re-enter this initialisation. The static keeps a reference for good, so another string holding
  // this buffer sees a count above 1 and Lock copies it before writing.
  static const StringT empty(C(0));
  return empty;
}

template <class C, class O>
StringT<C, O>::StringT() : mBuffer(GetEmpty().mBuffer) {}

template <class C, class O>
StringT<C, O>::StringT(const StringT &other) {
  if (!other.IsLocked()) {
    mBuffer = other.mBuffer;
  } else {
    // A locked source may change at any moment, so its current text is copied. Starting from the
    // empty buffer makes this string unlocked before SetChars runs.
    mBuffer = GetEmpty().mBuffer;
    SetChars(other.GetData(), static_cast<uint32_t>(other.GetLength()));
  }
}

template <class C, class O>
StringT<C, O>::StringT(const C *text) : mBuffer(GetEmpty().mBuffer) {
  Assign(text, kWholeText);
}

template <class C, class O>
StringT<C, O>::StringT(C character) {
  // A zero character gives a buffer of one, the terminator alone, hence length 0; any other gives
  // two and length 1.
  RCPtr<LIBuffer> buffer = NewBuffer(character == C(0) ? 1 : 2);
  static_cast<C *>(buffer->GetData())[0] = character;
  mBuffer = buffer;
}

template <class C, class O>
StringT<C, O>::StringT(const RCPtr<LIBuffer> &buffer)
  requires(!detail::WideCharacter<C>)
    : mBuffer(GetEmpty().mBuffer) {
  if (buffer.IsNull()) return;
  // A shareable buffer is adopted as it is, without copying; an unshareable one is copied first.
  if (buffer->IsShareable()) {
    mBuffer = buffer;
  } else {
    RCPtr<LRefCountedObject> copy = buffer->CreateCopy();
    RCPtr<LIBuffer> adopted = RCPtr<LIBuffer>::Downcast(copy);
    if (adopted.IsNull()) return;
    mBuffer = adopted;
  }
  const uint32_t size = mBuffer->GetSize();
  const char *bytes = static_cast<const char *>(mBuffer->GetData());
  // The text ends at the first zero byte or at the end of the buffer. The 6 bytes "abc", 0, "xy"
  // give n = 3 and are cut to 4; the 3 bytes "abc" with no zero also give n = 3 and grow to 4.
  const uint32_t n =
      size == 0 ? 0 : static_cast<uint32_t>(std::find(bytes, bytes + size, '\0') - bytes);
  if (uint64_t{n} + 1 > UINT32_MAX) ZR_RAISE(BadAlloc, nullptr, "ZR::StringT::StringT");
  Buffer()->Resize(n + 1);
  Chars()[n] = '\0';
}

template <class C, class O>
StringT<C, O>::~StringT() = default;

template <class C, class O>
StringT<C, O> &StringT<C, O>::operator=(const StringT &other) {
  // Sharing needs both sides unlocked. If this string is locked it must keep its own buffer and
  // stay locked; if the other is, its buffer must not be shared.
  if (!IsLocked() && !other.IsLocked()) {
    mBuffer = other.mBuffer;
  } else {
    SetChars(other.GetData(), static_cast<uint32_t>(other.GetLength()));
  }
  return *this;
}

template <class C, class O>
void StringT<C, O>::Assign(const C *text, uint32_t maxCount) {
  if (text == nullptr || maxCount == 0) {
    MakeEmpty();
    return;
  }
  SetChars(text, BoundedLength(text, maxCount));
}

// ---- Access ----

template <class C, class O>
int32_t StringT<C, O>::GetLength() const {
  // While locked, the size says nothing about the text, so each call scans for the terminator; a
  // buffer written full counts in its whole size.
  if (!IsLocked()) return static_cast<int32_t>(BufferChars() - 1);
  return static_cast<int32_t>(BoundedLength(Chars(), BufferChars()));
}

// ---- Direct writing ----

template <class C, class O>
C *StringT<C, O>::Lock(uint32_t size) {
  // Locks do not nest: a second Lock gets null and changes nothing. size counts characters with
  // the terminator, and 0 keeps the current text's size; a smaller size cuts the text off.
  if (IsLocked()) return nullptr;
  if (size == 0) size = static_cast<uint32_t>(GetLength()) + 1;
  const uint64_t bytes = uint64_t{size} * sizeof(C);
  if (bytes > UINT32_MAX) ZR_RAISE(BadAlloc, nullptr, "ZR::StringT::Lock");
  if (mBuffer->GetRefCount() > 1) {
    // Shared with another string (or the empty-string static): write into a private copy.
    RCPtr<LIBuffer> copy = mBuffer->CreateResizedCopy(static_cast<uint32_t>(bytes), 0);
    if (copy.IsNull()) {
      detail::RaiseStringLockFailed(kWide ? "ZR::StringT<wchar_t,char>::Lock"
                                          : "ZR::StringT<char,wchar_t>::Lock");
    }
    mBuffer = copy;
  }
  Buffer()->SetUnshareable(true);
  try {
    ResizeLocked(size);
  } catch (...) {
    // Without this a failed resize would leave the string locked although the caller never got a
    // pointer.
    Buffer()->SetUnshareable(false);
    throw;
  }
  Chars()[size - 1] = C(0);
  return Chars();
}

template <class C, class O>
ZRRESULT StringT<C, O>::Unlock() {
  if (!IsLocked()) return 1;
  // Restores the exact fit that GetLength relies on: after Lock(100) and writing "abc", n is 3 and
  // the buffer shrinks to 4 characters.
  const uint32_t n = static_cast<uint32_t>(GetLength());
  if (n > 0) {
    // A buffer written full, without a terminator, grows by one character for it.
    ResizeLocked(n + 1);
    Chars()[n] = C(0);
    Buffer()->SetUnshareable(false);
  } else {
    mBuffer = GetEmpty().mBuffer;
  }
  return S_OK;
}

template <class C, class O>
void StringT<C, O>::SetCharAt(int32_t index, C character)
  requires(!detail::WideCharacter<C>)
{
  if (index < 0 || index >= GetLength()) {
    detail::RaiseStringIndexOutOfRange("ZR::StringT<char,wchar_t>::SetCharAt");
  }
  // Returning here spares a shared buffer a needless copy.
  if (Chars()[index] == character) return;
  const bool wasLocked = IsLocked();
  // On a string that is already locked this does nothing, and the lock is left for its holder to
  // release. Otherwise Unlock measures the text again, so writing a zero at index 2 of "hello"
  // leaves "he".
  Lock(0);
  Chars()[index] = character;
  if (!wasLocked) Unlock();
}

// ---- Comparison ----

template <class C, class O>
bool StringT<C, O>::operator==(const StringT &other) const {
  if (mBuffer == other.mBuffer) return true;
  return View(*this) == View(other);
}

template <class C, class O>
bool StringT<C, O>::operator<(const StringT &other) const {
  if (GetData() == other.GetData()) return false;
  const auto a = View(*this);
  const auto b = View(other);
  const size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    // Unsigned order puts a narrow character such as 0xE9 after 'z', where a signed char would put
    // it first.
    if (a[i] != b[i]) return Unsigned(a[i]) < Unsigned(b[i]);
  }
  return a.size() < b.size();
}

template <class C, class O>
bool StringT<C, O>::IsEqual(const C *text) const
  requires detail::WideCharacter<C>
{
  if (text == nullptr) return IsEmpty();
  return View(*this) == std::basic_string_view<C>(text);
}

template <class C, class O>
int32_t StringT<C, O>::Compare(const StringT &other, bool caseSensitive) const
  requires detail::WideCharacter<C>
{
  if (GetData() == other.GetData()) return 0;
  const auto a = View(*this);
  const auto b = View(other);
  const size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    // Folding to lower case decides where the characters between 'Z' and 'a' sort: "a_" against
    // "aB" gives -1 when case is ignored (95 before 98) but 1 when it counts (95 after 66).
    const auto x = Unsigned(caseSensitive ? a[i] : AsciiLower(a[i]));
    const auto y = Unsigned(caseSensitive ? b[i] : AsciiLower(b[i]));
    if (x != y) return x < y ? -1 : 1;
  }
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

template <class C, class O>
bool StringT<C, O>::StartsWith(const StringT &other) const
  requires detail::WideCharacter<C>
{
  // Compared in place: a prefix test is asked in lookups and comparisons, where making the
  // substring first was most of the work.
  const auto text = View(*this);
  const auto prefix = View(other);
  return text.size() >= prefix.size() && text.compare(0, prefix.size(), prefix) == 0;
}

template <class C, class O>
bool StringT<C, O>::EndsWith(const StringT &other) const
  requires detail::WideCharacter<C>
{
  const auto text = View(*this);
  const auto suffix = View(other);
  // The size test must come first, as the unsigned subtraction would wrap for a suffix longer than
  // the text.
  return text.size() >= suffix.size() &&
         text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

template <class C, class O>
int32_t StringT<C, O>::Find(const StringT &other) const {
  const size_t at = View(*this).find(View(other));
  return at == std::basic_string_view<C>::npos ? -1 : static_cast<int32_t>(at);
}

template <class C, class O>
int32_t StringT<C, O>::Find(const StringT &other, int32_t start) const
  requires(!detail::WideCharacter<C>)
{
  // The start that Mid would use, so that the index found is one in this string.
  const int32_t length = GetLength();
  // A negative start counts from the end: with length 5, -2 becomes 3 and -9 becomes 0. A start
  // past the end becomes the length, where only an empty text is found.
  if (start < 0) start = std::max(start + length, 0);
  if (start > length) start = length;
  const size_t at = View(*this).find(View(other), static_cast<size_t>(start));
  return at == std::basic_string_view<C>::npos ? -1 : static_cast<int32_t>(at);
}

// ---- Editing ----

template <class C, class O>
StringT<C, O> StringT<C, O>::Mid(int32_t start, uint32_t count) const {
  StringT result;
  // Signed 64-bit arithmetic keeps the sums and the negation below from overflowing. For "hello",
  // Mid(-7, 4) gives from = -2, loses two characters of the count and returns "he".
  const int64_t length = GetLength();
  int64_t from = start;
  uint64_t n = count;
  if (from < 0) {
    from += length;
    if (from < 0) {
      // The characters before the beginning are lost; a range that lies wholly before it is
      // empty.
      if (n <= static_cast<uint64_t>(-from)) return result;
      n -= static_cast<uint64_t>(-from);
      from = 0;
    }
  }
  if (from >= length || n == 0) return result;
  n = std::min<uint64_t>(n, static_cast<uint64_t>(length - from));
  result.SetChars(GetData() + from, static_cast<uint32_t>(n));
  return result;
}

template <class C, class O>
StringT<C, O> StringT<C, O>::MidToEnd(int32_t start) const {
  // Computed wide and taken modulo 2^32, as an unsigned count.
  return Mid(start, static_cast<uint32_t>(int64_t{GetLength()} - start));
}

template <class C, class O>
StringT<C, O> &StringT<C, O>::Append(const StringT &other) {
  // Both lengths are taken before the buffer changes, so appending a string to itself doubles the
  // text once: "ab" has n = 2, m = 2 and a total of 5.
  const uint32_t m = static_cast<uint32_t>(other.GetLength());
  if (m == 0) return *this;
  const uint32_t n = static_cast<uint32_t>(GetLength());
  const uint64_t total = uint64_t{n} + m + 1;
  if (total > UINT32_MAX) ZR_RAISE(BadAlloc, nullptr, "ZR::StringT::Append");
  const bool wasLocked = IsLocked();
  if (wasLocked) {
    ResizeLocked(static_cast<uint32_t>(total));
  } else {
    // Lock copies a shared buffer first, so the other string's characters stay where they are
    // unless the other string is this one.
    Lock(static_cast<uint32_t>(total));
  }
  // Read the source only now: when it is this string its buffer may just have moved.
  std::memmove(Chars() + n, other.GetData(), m * sizeof(C));
  Chars()[n + m] = C(0);
  if (!wasLocked) Unlock();
  return *this;
}

template <class C, class O>
ZRRESULT StringT<C, O>::InsertString(uint32_t index, const StringT &other) {
  const uint32_t length = static_cast<uint32_t>(GetLength());
  if (index > length) return E_INVALIDARG;
  if (index == length) {
    // The temporary copy keeps the inserted text alive and unchanged when other is this string.
    // The other two branches finish the new text before assigning it, which serves the same end.
    Append(StringT(other));
  } else if (index == 0) {
    *this = other + *this;
  } else {
    *this = Mid(0, index) + other + MidToEnd(static_cast<int32_t>(index));
  }
  return S_OK;
}

template <class C, class O>
ZRRESULT StringT<C, O>::Insert(uint32_t index, const C *text, uint32_t maxCount) {
  if (index > static_cast<uint32_t>(GetLength())) return E_INVALIDARG;
  // Copying into piece first lets text point into this string. A null text or a zero maxCount
  // makes piece empty, so nothing is inserted and the result is still S_OK.
  StringT piece;
  piece.Assign(text, maxCount);
  return InsertString(index, piece);
}

template <class C, class O>
bool StringT<C, O>::Remove(uint32_t index, uint32_t count)
  requires detail::WideCharacter<C>
{
  const uint32_t length = static_cast<uint32_t>(GetLength());
  // The sum is taken in 64 bits so that a huge count cannot wrap past the test. Remove(1, 3) on
  // "hello" joins "h" and "o"; an index equal to the length fails even for a count of 0.
  if (index >= length || uint64_t{index} + count > length) return false;
  *this = Mid(0, index) + MidToEnd(static_cast<int32_t>(index + count));
  return true;
}

template <class C, class O>
void StringT<C, O>::Clear()
  requires detail::WideCharacter<C>
{
  MakeEmpty();
}

template <class C, class O>
StringT<C, O> StringT<C, O>::ToUpper() const {
  StringT result(*this);
  const uint32_t n = static_cast<uint32_t>(GetLength());
  if (n == 0) return result;
  // result may share this string's buffer until here; Lock gives it a private copy, so the
  // original keeps its case.
  C *out = result.Lock(n + 1);
  for (uint32_t i = 0; i < n; ++i) out[i] = AsciiUpper(out[i]);
  result.Unlock();
  return result;
}

template <class C, class O>
StringT<C, O> StringT<C, O>::ToLower() const
  requires detail::WideCharacter<C>
{
  StringT result(*this);
  const uint32_t n = static_cast<uint32_t>(GetLength());
  if (n == 0) return result;
  C *out = result.Lock(n + 1);
  for (uint32_t i = 0; i < n; ++i) out[i] = AsciiLower(out[i]);
  result.Unlock();
  return result;
}

// The members are defined here and not in the header, so these two instantiations are what other
// sources link to. Members whose requires clause a width does not meet are left out of it.
template class StringT<wchar_t, char>;
template class StringT<char, wchar_t>;

}  // namespace ZR
