/*
 * Packs a list of values into one owned block of back-to-back records and reads such records back
 * into values. Both array setters share one template, which measures the elements, empties the
 * value and then writes header and bytes for each. Reading steps from record to record by the
 * length words, and the record reader checks a header before it fills the output. Source and
 * destination can share memory, so the setters, GetArrayElement and the record reader copy what
 * they still need before the old block is released.
 */
#include "ZRFramework/ObjectBase/VariantSerialization.h"

#include <cstring>
#include <iterator>
#include <limits>
#include <vector>

#include "ZRFramework/ObjectBase/Exceptions.h"

namespace ZR {

namespace {

using T = VariantType;
using detail::OwnsBlock;
using detail::ScalarSize;

// The older format's type numbering, read as today's codes.
constexpr VariantType kOldFormatTypes[] = {
    T::Empty, T::Bool,          T::Int32,              T::Int64, T::Float, T::Double,
    T::ExternalBytes, T::ExternalConstBytes, T::Bytes, T::Text,  T::Array,
};

// Treats both blocks as half-open ranges: 20 bytes at 100 overlap 8 bytes at 112 (100 < 120 and
// 112 < 120) but not 8 bytes at 120. Null or empty blocks overlap nothing.
bool Overlaps(const uint8_t *a, uint64_t sizeA, const uint8_t *b, uint64_t sizeB) {
  if (a == nullptr || b == nullptr || sizeA == 0 || sizeB == 0) return false;
  const auto x = reinterpret_cast<uintptr_t>(a);
  const auto y = reinterpret_cast<uintptr_t>(b);
  return x < y + sizeB && y < x + sizeA;
}

}  // namespace

// ---- Walking ----

ValueRecordWalker::ValueRecordWalker(const Variant &array) : mData(nullptr), mSize(0) {
  if (array.GetType() != T::Array) return;
  uint32_t size = 0;
  mData = static_cast<const uint8_t *>(array.GetConstData(size));
  mSize = mData == nullptr ? 0 : size;
}

int32_t ValueRecordWalker::Decode(Variant &out) const {
  out.DetachValue();
  if (!AtRecord() || GetAvailable() < kValueRecordHeaderSize) return -1;
  // The reader gets all bytes up to the end of the data, so it can reject a last record whose
  // length runs past them. Its result is dropped, and out then stays as emptied above.
  Variant::FromBytes(out, GetRecord(), GetAvailable());
  return 0;
}

uint32_t Variant::GetArrayCount() const {
  if (mType != T::Array) return 0;
  uint32_t count = 0;
  for (ValueRecordWalker walker(*this); walker.AtRecord(); walker.Next()) ++count;
  return count;
}

int32_t Variant::GetArrayElement(uint32_t index, Variant &out) const {
  if (&out == this) {
    // Emptying the output first would free the records being read.
    const Variant array(*this);
    return array.GetArrayElement(index, out);
  }
  out.Release();
  // Each call walks the records from the start, once to count and once to reach the index. Reading
  // a whole array by index therefore takes quadratic time; a ValueRecordWalker does it in one
  // pass.
  if (mType != T::Array || mSize <= 4 || index >= GetArrayCount()) return -1;
  ValueRecordWalker walker(*this);
  for (uint32_t i = 0; i < index; ++i) {
    if (!walker.AtRecord()) return -1;
    walker.Next();
  }
  return walker.Decode(out);
}

// ---- Writing ----

template <class GetElement>
int32_t Variant::SetArrayFrom(uint32_t count, GetElement element) {
  // Measured in 64 bits before anything is released, so an oversized list raises with this value
  // still intact. A 4-byte integer and a 3-byte text need 16 + 15 = 31 bytes.
  uint64_t total = 0;
  for (uint32_t i = 0; i < count; ++i) {
    uint32_t size = 0;
    element(i).GetConstData(size);
    total += uint64_t{size} + kValueRecordHeaderSize;
  }
  // Every record's length, and the array's size, is a 32-bit word.
  if (total > std::numeric_limits<uint32_t>::max()) {
    ZR_RAISE(BadAlloc, nullptr, "ZR::Variant::SetArray");
  }
  // From here on the old contents are gone, so element must not return this value itself; both
  // callers hand in a copy in its place.
  Release();
  mType = T::Array;
  if (count == 0) return static_cast<int32_t>(T::Array);

  auto *block = static_cast<uint8_t *>(Allocate(static_cast<uint32_t>(total)));
  if (block == nullptr) return static_cast<int32_t>(T::Array);  // left an empty Array
  uint8_t *out = block;
  for (uint32_t i = 0; i < count; ++i) {
    const Variant &e = element(i);
    uint32_t size = 0;
    const void *data = e.GetConstData(size);
    WriteValueRecordWord(out, size + kValueRecordHeaderSize);
    WriteValueRecordWord(out + 4, kValueRecordFormat);
    WriteValueRecordWord(out + 8, static_cast<uint32_t>(e.GetType()));
    if (size != 0) {
      if (data != nullptr) {
        std::memcpy(out + kValueRecordHeaderSize, data, size);
      } else {
        // The length word already counts these bytes, so they are written as zeros when the
        // element has no data to copy.
        std::memset(out + kValueRecordHeaderSize, 0, size);
      }
    }
    out += size + kValueRecordHeaderSize;
  }
  SetBlock(block);
  mSize = static_cast<uint32_t>(total);
  return static_cast<int32_t>(T::Array);
}

int32_t Variant::SetArray(const Variant *elements, uint32_t count) {
  if (elements == nullptr) count = 0;
  // This value may be one of the elements: releasing it would free what is to be written.
  if (count != 0 && this >= elements && this < elements + count) {
    const Variant self(*this);
    const Variant *selfElement = this;
    return SetArrayFrom(count, [&](uint32_t i) -> const Variant & {
      return &elements[i] == selfElement ? self : elements[i];
    });
  }
  return SetArrayFrom(count, [&](uint32_t i) -> const Variant & { return elements[i]; });
}

// The pointers can lead anywhere, so each is compared with this value instead of testing an
// address range. Every occurrence of this value is written from the same copy. The entries must
// not be null, as they are dereferenced unchecked.
int32_t Variant::SetArrayOfPointers(const Variant *const *elements, uint32_t count) {
  if (elements == nullptr) count = 0;
  bool selfIncluded = false;
  for (uint32_t i = 0; i < count && !selfIncluded; ++i) selfIncluded = elements[i] == this;
  if (selfIncluded) {
    const Variant self(*this);
    const Variant *selfElement = this;
    return SetArrayFrom(count, [&](uint32_t i) -> const Variant & {
      return elements[i] == selfElement ? self : *elements[i];
    });
  }
  return SetArrayFrom(count, [&](uint32_t i) -> const Variant & { return *elements[i]; });
}

// ---- Reading ----

ZRRESULT Variant::FromBytes(Variant &out, const void *data, size_t available) {
  // Failures found in the header return before out is touched. Once out has been released further
  // down, a failure leaves it Empty or holding Bytes.
  if (data == nullptr || available < kValueRecordHeaderSize) return E_FAIL;
  const auto *bytes = static_cast<const uint8_t *>(data);
  const uint32_t length = ReadValueRecordWord(bytes);
  const uint32_t format = ReadValueRecordWord(bytes + 4);
  const uint32_t code = ReadValueRecordWord(bytes + 8);
  if (length < kValueRecordHeaderSize || length > available) return E_FAIL;

  VariantType type;
  if (format == kValueRecordFormat) {
    if (code > static_cast<uint32_t>(T::Array)) return E_FAIL;
    type = static_cast<VariantType>(code);
  } else if (format == kValueRecordOldFormat) {
    // Old code 2 reads as Int32 and 9 as Text; codes from 11 up have no entry and are refused.
    if (code >= std::size(kOldFormatTypes)) return E_FAIL;
    type = kOldFormatTypes[code];
  } else {
    return E_FAIL;
  }

  if (length == kValueRecordHeaderSize) {
    // Only these two types may have no value bytes: even an empty text carries its terminating
    // zero.
    if (type != T::Empty && type != T::Array) return E_FAIL;
    out.Release();
    out.mType = type;  // an empty Array has size 0 and no block
    return S_OK;
  }
  if (type == T::Empty) return E_FAIL;

  const uint32_t n = length - kValueRecordHeaderSize;
  const uint8_t *value = bytes + kValueRecordHeaderSize;
  // The record may lie inside the block that emptying out releases.
  std::vector<uint8_t> own;
  // This happens when out is the array whose own element is being decoded. The check must come
  // before the release, while out still knows its block and size.
  if (OwnsBlock(out.mType) && Overlaps(out.Block(), out.mSize, value, n)) {
    own.assign(value, value + n);
    value = own.data();
  }
  out.Release();

  switch (type) {
    case T::Bool:
    case T::Int8:
    case T::UInt8:
    case T::Int16:
    case T::UInt16:
    case T::Int32:
    case T::UInt32:
    case T::Float:
    case T::Double:
    case T::Int64:
    case T::UInt64:
      // A scalar whose length does not fit its type leaves out Empty.
      if (n == ScalarSize(type)) {
        std::memcpy(out.mValue, value, n);
        out.mType = type;
      }
      break;
    case T::Text: {
      // Up to the first zero; a text without one ends with its record.
      const void *zero = std::memchr(value, 0, n);
      const size_t textLength = zero != nullptr ? static_cast<const uint8_t *>(zero) - value : n;
      out.SetTextBytes(reinterpret_cast<const char *>(value), textLength);
      break;
    }
    default: {
      // The external kinds arrive as owned Bytes (and the read is reported as failed).
      void *block = out.Allocate(n);
      if (block == nullptr) ZR_RAISE(BadAlloc, nullptr, "ZR::Variant::FromBytes");
      std::memcpy(block, value, n);
      out.SetBlock(block);
      out.mSize = n;
      // Nested element records are not checked here; a malformed one shows only when the array is
      // walked.
      out.mType = type == T::Array ? T::Array : T::Bytes;
      break;
    }
  }
  // One comparison covers the late failures: a 3-byte Int32 left out Empty, and an external kind
  // became Bytes, so neither matches the type in the record.
  return out.mType == type ? S_OK : E_FAIL;
}

}  // namespace ZR
