#pragma once
// The framework's tagged value: nothing, a boolean, an integer of 8 to 64 bits, a float or double,
// a reference to bytes owned elsewhere, or an owned block (bytes, UTF-8 text, or an array of
// element records in the value-record form of VariantSerialization.h).
//
// Any value can be read through any typed getter: the getters convert by fixed rules and never
// fail; a type with no sensible reading gives 0, false or null. Copies are deep.
//
// Layout: an 8-byte value area (a scalar in its low bytes, little-endian, the bytes above it
// always 0; for the block types the block's address), the block's byte count, the type code.
// A value owns its block exactly when its code is above ExternalConstBytes; an owned block comes
// only from the value's own Allocate and goes back through its own Free, so that VariantEx can
// keep its blocks in reference-counted buffers.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "ZRFramework/ObjectBase/ResultCodes.h"

namespace ZR {

static_assert(std::endian::native == std::endian::little,
              "the value area and the value records are little-endian");

// Type codes. They are stored in project files and exchanged with the device-control library:
// never renumber them.
enum class VariantType : int32_t {
  Empty = 0,
  Bool = 1,
  Int8 = 2,
  UInt8 = 3,
  Int16 = 4,
  UInt16 = 5,
  Int32 = 6,
  UInt32 = 7,
  Float = 8,
  Double = 9,
  Int64 = 10,
  UInt64 = 11,
  ExternalBytes = 12,       // a writable block someone else owns
  ExternalConstBytes = 13,  // a read-only block someone else owns
  Bytes = 14,               // an owned block
  Text = 15,                // owned UTF-8 text with its terminating zero; size = length + 1
  Array = 16,               // owned element records; an empty array has size 0 and no block
};

// How deep values nest before the recursive operations (ordering, the text dump, walks by key
// path) stop descending. A value passed to them is at level 0, the elements of an array at level
// 1, and so on; elements deeper than level kMaxValueDepth compare as equal and dump as "...".
// Data from files may nest arbitrarily, and the stack must not follow it.
inline constexpr int32_t kMaxValueDepth = 64;

namespace detail {
// Whether a value of the type owns its block.
constexpr bool OwnsBlock(VariantType type) {
  return type > VariantType::ExternalConstBytes && type <= VariantType::Array;
}
// The bytes a scalar type takes (1, 2, 4 or 8); 0 for the other types.
constexpr uint32_t ScalarSize(VariantType type) {
  switch (type) {
    case VariantType::Bool:
    case VariantType::Int8:
    case VariantType::UInt8:
      return 1;
    case VariantType::Int16:
    case VariantType::UInt16:
      return 2;
    case VariantType::Int32:
    case VariantType::UInt32:
    case VariantType::Float:
      return 4;
    case VariantType::Double:
    case VariantType::Int64:
    case VariantType::UInt64:
      return 8;
    default:
      return 0;
  }
}
}  // namespace detail

class Variant {
 public:
  Variant() = default;
  // A copy made with CopyFrom: blocks are duplicated, external references are not.
  Variant(const Variant &other) { CopyFrom(other); }
  Variant &operator=(const Variant &other) {
    CopyFrom(other);
    return *this;
  }

  // Scalars of the types Bool to UInt64.
  explicit Variant(bool value) { Store(VariantType::Bool, uint8_t{value}); }
  explicit Variant(int8_t value) { Store(VariantType::Int8, value); }
  explicit Variant(uint8_t value) { Store(VariantType::UInt8, value); }
  explicit Variant(int16_t value) { Store(VariantType::Int16, value); }
  explicit Variant(uint16_t value) { Store(VariantType::UInt16, value); }
  explicit Variant(int32_t value) { Store(VariantType::Int32, value); }
  explicit Variant(uint32_t value) { Store(VariantType::UInt32, value); }
  explicit Variant(float value) { Store(VariantType::Float, value); }
  explicit Variant(double value) { Store(VariantType::Double, value); }
  explicit Variant(int64_t value) { Store(VariantType::Int64, value); }
  explicit Variant(uint64_t value) { Store(VariantType::UInt64, value); }
  // A pointer would otherwise silently become a Bool; text goes through SetText.
  Variant(const void *) = delete;

  // A UInt8 value.
  static Variant FromByte(uint8_t value) { return Variant(value); }

  // Releases an owned block straight to the heap: by the time this runs, a derived class has
  // already released its own kind of block.
  virtual ~Variant();

  // ---- Typed getters; none fails ----

  virtual bool GetBool() const;
  virtual int8_t GetInt8() const;
  virtual int16_t GetInt16() const;
  virtual int32_t GetInt32() const;
  virtual int64_t GetInt64() const;
  // The byte of GetInt8.
  virtual uint8_t GetUInt8() const;
  virtual uint16_t GetUInt16() const;
  virtual uint32_t GetUInt32() const;
  virtual uint64_t GetUInt64() const;
  virtual float GetFloat() const;
  virtual double GetDouble() const;

  // The value's bytes and their count: a scalar's bytes in the value area (1, 2, 4 or 8), a
  // block value's block and size; null and 0 for Empty.
  virtual const void *GetConstData(uint32_t &size) const;
  // The same for writing, except that ExternalConstBytes and Array give null and 0.
  virtual void *GetData(uint32_t &size);
  // The text of a Text value, null for any other type.
  virtual const char *GetText() const;

  VariantType GetType() const { return mType; }
  // The block's byte count for the block types, else 0.
  uint32_t GetSize() const { return mSize; }

  // ---- Changing the value ----

  // Makes this value a deep copy of other (nothing happens when other is this value). When no
  // block can be obtained for the copy, this value is left Empty.
  void CopyFrom(const Variant &other);
  // Makes this value the Text holding a copy of text (which may be this value's own text);
  // returns the type code 15.
  int32_t SetText(const char *text);
  // Releases the value and leaves it Empty.
  void DetachValue();

  // ---- Comparison ----

  // Same type code and same value; blocks by contents, external blocks by identity; a NaN
  // equals nothing.
  bool IsEqual(const Variant &other) const;
  // A strict order across all types: numbers by value, block types as byte strings (shorter
  // first), arrays element by element.
  bool IsLess(const Variant &other) const;
  // A signed integer with its sign bit set, or a float below zero.
  bool IsNegative() const;

  // ---- Arrays of value records (VariantSerialization.cpp) ----

  // Makes this value an Array whose elements are copies of the count given values; this value
  // may be one of them. Returns the type code 16. When the block cannot be obtained the value is
  // left an empty Array.
  int32_t SetArray(const Variant *elements, uint32_t count);
  // A run of a derived class (VariantEx) is not a run of Variants: pass their addresses instead.
  template <class Derived>
    requires(std::is_base_of_v<Variant, Derived> && !std::is_same_v<Derived, Variant>)
  int32_t SetArray(const Derived *elements, uint32_t count) = delete;
  int32_t SetArrayOfPointers(const Variant *const *elements, uint32_t count);
  // The number of element records of an Array value; 0 for any other type.
  uint32_t GetArrayCount() const;
  // Decodes element index into out (emptied first; it may be this value): 0 when the element
  // exists, -1 otherwise. A record the reader rejects leaves out as the reader leaves it.
  int32_t GetArrayElement(uint32_t index, Variant &out) const;
  // Reads the one value record at data, of which available bytes may be read, into out:
  // S_OK, or E_FAIL when the record is rejected. Never reads outside the available bytes.
  static ZRRESULT FromBytes(Variant &out, const void *data, size_t available);
  ZRRESULT FromBytes(const void *data, size_t available) { return FromBytes(*this, data, available); }

 protected:
  // A new block of size bytes for this value, or null. The plain value uses the C heap.
  virtual void *Allocate(uint32_t size);
  // Releases a block obtained from Allocate.
  virtual void Free(void *block);

  // Releases an owned block through Free and zeroes value, size and type.
  void Release();
  // Makes this value the Text of length bytes at text, which need not end in a zero.
  void SetTextBytes(const char *text, size_t length);

  // The address held in the value area of a block value.
  uint8_t *Block() const {
    uint8_t *block;
    std::memcpy(&block, mValue, sizeof block);
    return block;
  }
  void SetBlock(void *block) {
    std::memset(mValue, 0, sizeof mValue);
    std::memcpy(mValue, &block, sizeof block);
  }

  // The ordering of IsLess for a value at the given nesting level.
  bool IsLessAt(const Variant &other, int32_t level) const;

 private:
  // SetArray and SetArrayOfPointers, the element i given by element(i).
  template <class GetElement>
  int32_t SetArrayFrom(uint32_t count, GetElement element);

  template <class T>
  void Store(VariantType type, T value) {
    std::memset(mValue, 0, sizeof mValue);
    std::memcpy(mValue, &value, sizeof value);
    mType = type;
  }
  template <class T>
  T Load() const {
    T value;
    std::memcpy(&value, mValue, sizeof value);
    return value;
  }
  // Integer types (Bool to UInt64 except the floats) as a 64-bit integer: signed types
  // sign-extended, unsigned ones zero-extended.
  int64_t IntegerValue() const;
  // The low 16 bits of the 16-bit readings.
  uint16_t Low16() const;
  // The first width bytes of the block, little-endian; bytes past its end read as 0.
  uint64_t BlockWord(uint32_t width) const;
  // The bytes IsLess compares when the type codes differ: a block value's block, a scalar's
  // whole value area.
  const uint8_t *ComparedBytes(uint32_t &size) const;

  alignas(8) uint8_t mValue[8] = {};
  uint32_t mSize = 0;
  VariantType mType = VariantType::Empty;
};

}  // namespace ZR
