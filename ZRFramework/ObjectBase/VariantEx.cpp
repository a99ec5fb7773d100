/*
 * Extends the base value in two ways: owned blocks live in reference-counted buffers, and a Text
 * value is read by its content through the numeric and boolean getters. Each getter handles Text
 * itself, starting from GetTextView or another getter that does, and passes the other types to the
 * base class. The rest renders a value as wide text: AppendValue writes one value, AppendDump lays
 * out arrays, and the two call each other as arrays nest, passing the indent and the nesting level
 * along.
 */
#include "ZRFramework/ObjectBase/VariantEx.h"

#include <cmath>
#include <cstring>
#include <limits>

#include "ZRFramework/ObjectBase/VariantSerialization.h"
#include "ZRFramework/Utilities/Storage/BufferT.h"
#include "ZRFramework/Utilities/Storage/NumberText.h"
#include "ZRFramework/Utilities/Storage/TextFormat.h"
#include "ZRFramework/Utilities/Storage/UtfConversion.h"

namespace ZR {

namespace {

using T = VariantType;

// The buffer class of the strings: exact sizes.
using TextBuffer = LBufferT<1, 128, 8, char *, GetSystemAllocator>;

// Only text is folded, so lower must already be in lower case. The length test comes first and
// keeps lower[i] in bounds.
bool EqualsIgnoringAsciiCase(const char *text, size_t length, const char *lower) {
  if (std::strlen(lower) != length) return false;
  for (size_t i = 0; i < length; ++i) {
    char c = text[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != lower[i]) return false;
  }
  return true;
}

}  // namespace

// Release has to run here: it reaches Free by a virtual call, and once ~Variant runs that call
// would no longer resolve to this class, whose blocks are not plain heap blocks. It leaves the
// value Empty, so the base destructor finds no block to release.
VariantEx::~VariantEx() { Release(); }

// The value area keeps only the raw address; mBufferHolder is what keeps the memory alive. It
// holds one buffer at a time, so a second Allocate drops this value's reference to the first.
void *VariantEx::Allocate(uint32_t size) {
  RCPtr<LIBuffer> buffer(new TextBuffer(size, 0, true));
  mBufferHolder = buffer;
  return buffer->GetData();
}

// The address is ignored because the holder knows the only block. Call this before the next
// Allocate, not after it, or the new buffer is let go instead of the old one.
void VariantEx::Free(void *) { mBufferHolder.Reset(); }

int32_t VariantEx::SetText(const StringT<char, wchar_t> &text) {
  SetTextBytes(text.GetData(), static_cast<size_t>(text.GetLength()));
  return static_cast<int32_t>(T::Text);
}

// On false, text and length are left unset, so callers must test the result first. On true, text
// may be null, but then length is 0.
bool VariantEx::GetTextView(const char *&text, size_t &length) const {
  if (GetType() != T::Text) return false;
  text = reinterpret_cast<const char *>(Block());
  length = 0;
  if (text == nullptr || GetSize() == 0) return true;
  // The terminator is the block's last byte, unless someone wrote over it through GetData.
  const void *zero = std::memchr(text, 0, GetSize());
  // For "abc" the size is 4 and the zero is found at index 3, giving length 3. With the terminator
  // overwritten, all 4 bytes count as text, and the search still stays inside the block.
  length = zero != nullptr ? static_cast<size_t>(static_cast<const char *>(zero) - text) : GetSize();
  return true;
}

// ---- Getters ----

bool VariantEx::GetBool() const {
  const char *text;
  size_t length;
  if (!GetTextView(text, length)) return Variant::GetBool();
  // Only the whole word counts, in any case: "TRUE" is true, while "1", "yes" and " true" are
  // false.
  return EqualsIgnoringAsciiCase(text, length, "true");
}

namespace {
// The parsing limits, held as 64-bit values for both ranges. The 8-bit and 16-bit getters also use
// the 32-bit pair and narrow the result afterwards.
constexpr int64_t kInt32Min = std::numeric_limits<int32_t>::min();
constexpr int64_t kInt32Max = std::numeric_limits<int32_t>::max();
constexpr int64_t kInt64Min = std::numeric_limits<int64_t>::min();
constexpr int64_t kInt64Max = std::numeric_limits<int64_t>::max();
}  // namespace

int8_t VariantEx::GetInt8() const {
  const char *text;
  size_t length;
  if (!GetTextView(text, length)) return Variant::GetInt8();
  // Narrowing keeps the low byte: "300" is 0x12C, which becomes 0x2C, or 44.
  return static_cast<int8_t>(ParseDecimalInteger(std::string_view(text, length), kInt32Min, kInt32Max));
}

uint8_t VariantEx::GetUInt8() const {
  const char *text;
  size_t length;
  if (!GetTextView(text, length)) return Variant::GetUInt8();
  // A negative number wraps: "-1" gives 255.
  return static_cast<uint8_t>(ParseDecimalInteger(std::string_view(text, length), kInt32Min, kInt32Max));
}

int16_t VariantEx::GetInt16() const {
  const char *text;
  size_t length;
  if (!GetTextView(text, length)) return Variant::GetInt16();
  return static_cast<int16_t>(ParseDecimalInteger(std::string_view(text, length), kInt32Min, kInt32Max));
}

uint16_t VariantEx::GetUInt16() const {
  const char *text;
  size_t length;
  if (!GetTextView(text, length)) return Variant::GetUInt16();
  // The low 16 bits remain: "70000" gives 4464.
  return static_cast<uint16_t>(ParseDecimalInteger(std::string_view(text, length), kInt32Min, kInt32Max));
}

int32_t VariantEx::GetInt32() const {
  const char *text;
  size_t length;
  if (!GetTextView(text, length)) return Variant::GetInt32();
  return static_cast<int32_t>(ParseDecimalInteger(std::string_view(text, length), kInt32Min, kInt32Max));
}

uint32_t VariantEx::GetUInt32() const {
  if (GetType() != T::Text) return Variant::GetUInt32();
  // Goes through the 64-bit reading because the 32-bit limits end at 2147483647, and "4294967295"
  // must fit before the cast.
  return static_cast<uint32_t>(GetInt64());
}

int64_t VariantEx::GetInt64() const {
  const char *text;
  size_t length;
  if (!GetTextView(text, length)) return Variant::GetInt64();
  return ParseDecimalInteger(std::string_view(text, length), kInt64Min, kInt64Max);
}

uint64_t VariantEx::GetUInt64() const {
  const char *text;
  size_t length;
  if (!GetTextView(text, length)) return Variant::GetUInt64();
  return static_cast<uint64_t>(ParseDecimalInteger(std::string_view(text, length), kInt64Min, kInt64Max));
}

float VariantEx::GetFloat() const {
  const char *text;
  size_t length;
  if (!GetTextView(text, length)) return Variant::GetFloat();
  return ParseFloatNumber(std::string_view(text, length));
}

double VariantEx::GetDouble() const {
  const char *text;
  size_t length;
  if (!GetTextView(text, length)) return Variant::GetDouble();
  return ParseDoubleNumber(std::string_view(text, length));
}

// ---- Text ----

StringT<wchar_t, char> VariantEx::ValueToString(int32_t indent) const {
  std::wstring out;
  AppendValue(out, indent, 0);
  return StringT<wchar_t, char>(out.c_str());
}

StringT<wchar_t, char> VariantEx::ToString(int32_t indent) const {
  std::wstring out;
  AppendDump(out, indent, 0);
  return StringT<wchar_t, char>(out.c_str());
}

StringT<wchar_t, char> VariantEx::ToString() const { return ValueToString(-1); }

// The level is not used for the value itself, only handed on to AppendDump for an array. The
// getters are called with Variant:: since the type is already known not to be Text in those cases.
void VariantEx::AppendValue(std::wstring &out, int32_t indent, int32_t level) const {
  uint32_t size = 0;
  const void *data = GetConstData(size);
  switch (GetType()) {
    case T::Empty:
      out += L"<empty>";
      break;
    case T::Bool:
      out += Variant::GetBool() ? L"true" : L"false";
      break;
    case T::Int8: {
      const int32_t v = Variant::GetInt8();
      out += FormatText(L"%I32d (0x%02X)", v, v);
      break;
    }
    case T::UInt8: {
      const uint32_t v = Variant::GetUInt8();
      out += FormatText(L"%I32u (0x%02X)", v, v);
      break;
    }
    case T::Int16: {
      const int32_t v = Variant::GetInt16();
      out += FormatText(L"%I32d (0x%04X)", v, v);
      break;
    }
    case T::UInt16: {
      const uint32_t v = Variant::GetUInt16();
      out += FormatText(L"%I32u (0x%04X)", v, v);
      break;
    }
    case T::Int32: {
      const int32_t v = Variant::GetInt32();
      out += FormatText(L"%I32d (0x%08X)", v, v);
      break;
    }
    case T::UInt32: {
      const uint32_t v = Variant::GetUInt32();
      out += FormatText(L"%I32u (0x%08X)", v, v);
      break;
    }
    case T::Float:
      out += FormatText(L"%f", static_cast<double>(Variant::GetFloat()));
      break;
    case T::Double:
      out += FormatText(L"%lf", Variant::GetDouble());
      break;
    case T::Int64: {
      const int64_t v = Variant::GetInt64();
      out += FormatText(L"%I64d (0x%I64X)", v, static_cast<uint64_t>(v));
      break;
    }
    case T::UInt64:
      out += FormatText(L"%I64X", Variant::GetUInt64());
      break;
    case T::ExternalBytes:
    case T::ExternalConstBytes:
    case T::Bytes:
      // The address the value area holds; the bytes themselves are not shown.
      out += FormatText(L"%I64X", static_cast<uint64_t>(reinterpret_cast<uintptr_t>(data)));
      break;
    case T::Text: {
      const char *text;
      size_t length;
      GetTextView(text, length);
      AppendWideFromUtf8(out, text, length);
      break;
    }
    case T::Array:
      // A negative indent becomes 0 before the dump starts, so that nested arrays step inwards:
      // elements get two spaces, those one array deeper four. Starting from -1, the nested level
      // would be 0 and both would get two.
      AppendDump(out, indent < 0 ? 0 : indent, level);
      break;
    default:
      break;
  }
}

// Appends no line break at the end, and starts each element on a new line. An array of the Int32
// values 5 and 7 at indent 0 gives "array(2):", then "  [0] 5 (0x00000005)" and "  [1] 7
// (0x00000007)".
void VariantEx::AppendDump(std::wstring &out, int32_t indent, int32_t level) const {
  if (GetType() != T::Array) {
    AppendValue(out, indent, level);
    return;
  }
  const uint32_t count = GetArrayCount();
  if (count == 0) {
    out += L"<empty array>";
    return;
  }
  out += FormatText(L"array(%u):", count);
  const std::wstring prefix(2 * static_cast<size_t>(indent < 0 ? 0 : indent) + 2, L' ');
  ValueRecordWalker walker(*this);
  // One element serves the whole loop, and being a VariantEx it can dump itself, nested arrays
  // included.
  VariantEx element;
  for (uint32_t i = 0; i < count; ++i, walker.Next()) {
    out += L'\n';
    out += prefix;
    out += FormatText(L"[%u] ", i);
    // The elements of an array at level 64 would be at level 65, so each is shown by its index and
    // "..." without being decoded. This bounds the recursion however deep the data nests.
    if (level >= kMaxValueDepth) {
      out += L"...";
      continue;
    }
    // An element whose record cannot be read stays empty.
    walker.Decode(element);
    element.AppendDump(out, indent + 1, level + 1);
  }
}

}  // namespace ZR
