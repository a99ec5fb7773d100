/*
 * Stores one value tagged with its type, either inside mValue or as a block with its length in
 * mSize, and reads, copies and compares it. The numeric getters convert what is held to the type
 * asked for: numbers are rounded, narrowed or saturated, byte blocks are read as little-endian
 * words, and text counts as its length. Changing the value goes through Release first, which frees
 * an owned block and zeroes mValue; some unsigned readings and comparisons depend on that zeroing.
 * IsEqual demands the same type, while IsLess also orders values of different types.
 */
#include "ZRFramework/ObjectBase/Variant.h"

#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

#include "ZRFramework/ObjectBase/Exceptions.h"
#include "ZRFramework/ObjectBase/VariantSerialization.h"

namespace ZR {

namespace {

using T = VariantType;

using detail::OwnsBlock;

// Depends on the enumerators from ExternalBytes to Array being consecutive; a type added between
// them would count as a block type.
bool IsBlockType(VariantType type) { return type >= T::ExternalBytes && type <= T::Array; }

// Half away from zero, before truncation.
double RoundAdjust(double x) { return x < 0 ? x - 0.5 : x + 0.5; }
// RoundToInt32 takes a double, so a stored float reaches this overload only in the 64-bit getters.
// 2.5 becomes 3.0 and -2.5 becomes -3.0 before the truncation.
float RoundAdjust(float x) { return x < 0 ? x - 0.5f : x + 0.5f; }

// The rounding rule of the 8- to 32-bit getters: adjusted in double precision and truncated to
// a signed 32-bit integer; anything outside that range (a NaN too) gives 0x80000000, the value
// the processor's own conversion gives, so the 8- and 16-bit getters then read 0.
int32_t RoundToInt32(double x) {
  const double a = RoundAdjust(x);
  // Both bounds are open because truncation drops the fraction: -2147483648.9 still fits. The
  // negated form also catches a NaN, for which the comparisons are false. 300.0 passes and yields
  // 300, of which an 8-bit getter keeps 44.
  if (!(a > -2147483649.0 && a < 2147483648.0)) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(a);
}

// Truncations to 64 bits saturate; a NaN gives 0.
int64_t TruncateToInt64(double a) {
  if (std::isnan(a)) return 0;
  // 2^63 itself does not fit but -2^63 does, hence >= here and < below. Casting a value outside
  // the range would be undefined behaviour.
  if (a >= 0x1p63) return std::numeric_limits<int64_t>::max();
  if (a < -0x1p63) return std::numeric_limits<int64_t>::min();
  return static_cast<int64_t>(a);
}

// Negative values within the signed range give their two's complement, as the integer types'
// unsigned getters do.
uint64_t TruncateToUInt64(double a) {
  if (std::isnan(a)) return 0;
  if (a >= 0) return a >= 0x1p64 ? std::numeric_limits<uint64_t>::max() : static_cast<uint64_t>(a);
  // Goes through the signed type because casting a double of -1 or below straight to unsigned is
  // undefined: -3.0 gives 0xFFFFFFFFFFFFFFFD.
  return static_cast<uint64_t>(TruncateToInt64(a));
}

// GetUInt32 truncates to an unsigned 32-bit integer. Values in the unsigned range are exact;
// negative values in the signed range give their two's complement (like GetUInt16 and GetUInt8
// of the same value); beyond that: a NaN 0, too large 0xFFFFFFFF, too small 0x80000000.
uint32_t RoundToUInt32(double x) {
  const double a = RoundAdjust(x);
  if (std::isnan(a)) return 0;
  if (a >= 0) return a < 4294967296.0 ? static_cast<uint32_t>(a) : 0xFFFFFFFFu;
  // For example, -1.0 is adjusted to -1.5, truncated to -1 and returned as 0xFFFFFFFF.
  return a > -2147483649.0 ? static_cast<uint32_t>(static_cast<int32_t>(a)) : 0x80000000u;
}

// A double narrowed to a float as the processor does it: beyond the float range (after
// rounding) it becomes an infinity.
float NarrowToFloat(double d) {
  constexpr double kOverflow = 0x1.ffffffp127;  // halfway between the largest float and 2^128
  // The halfway value is included because rounding to even would take it up to 2^128. A NaN fails
  // both tests and stays a NaN.
  if (d >= kOverflow) return std::numeric_limits<float>::infinity();
  if (d <= -kOverflow) return -std::numeric_limits<float>::infinity();
  return static_cast<float>(d);
}

// Lexicographic order of two byte strings of equal length, bytes compared as unsigned.
bool BytesLess(const uint8_t *a, const uint8_t *b, uint32_t size) {
  // With an empty or null operand neither side is less. Callers compare the sizes first, since
  // only one size is passed.
  if (size == 0 || a == nullptr || b == nullptr) return false;
  return std::memcmp(a, b, size) < 0;
}

}  // namespace

Variant::~Variant() {
  // Calls std::free directly, not Free, so a change to how Allocate gets its memory must be
  // matched here as well.
  if (OwnsBlock(mType)) std::free(Block());
  std::memset(mValue, 0, sizeof mValue);
  mSize = 0;
  mType = T::Empty;
}

// Gives null when memory runs out; CopyFrom then leaves the value Empty, while SetTextBytes raises
// BadAlloc.
void *Variant::Allocate(uint32_t size) { return std::malloc(size); }

void Variant::Free(void *block) { std::free(block); }

void Variant::Release() {
  // The block goes first, as the type and pointer are still needed to free it. Zeroing all of
  // mValue matters later: GetDouble and IsLessAt read a UInt16 or UInt32 as a whole 64-bit word,
  // so the bytes above a narrow value must be 0.
  if (OwnsBlock(mType)) Free(Block());
  std::memset(mValue, 0, sizeof mValue);
  mSize = 0;
  mType = T::Empty;
}

void Variant::DetachValue() { Release(); }

// ---- Getters ----

int64_t Variant::IntegerValue() const {
  switch (mType) {
    case T::Bool:
    case T::UInt8:
      return Load<uint8_t>();
    case T::Int8:
      return Load<int8_t>();
    case T::Int16:
      return Load<int16_t>();
    case T::UInt16:
      return Load<uint16_t>();
    case T::Int32:
      return Load<int32_t>();
    case T::UInt32:
      return Load<uint32_t>();
    case T::Int64:
    case T::UInt64:
      // A UInt64 above the signed range comes out negative here; GetUInt64 casts the same bits
      // back.
      return Load<int64_t>();
    default:
      return 0;
  }
}

uint64_t Variant::BlockWord(uint32_t width) const {
  const uint8_t *block = Block();
  if (block == nullptr) return 0;
  // A block shorter than width is extended with zeros: the bytes 0x34 0x12 read with width 4 give
  // 0x1234. The shift below limits width to 8.
  const uint32_t n = mSize < width ? mSize : width;
  uint64_t word = 0;
  for (uint32_t i = 0; i < n; ++i) word |= uint64_t{block[i]} << (8 * i);
  return word;
}

bool Variant::GetBool() const {
  switch (mType) {
    case T::Bool:
    case T::Int8:
    case T::UInt8:
    case T::Int16:
    case T::UInt16:
    case T::Int32:
    case T::UInt32:
    case T::Int64:
    case T::UInt64:
      return IntegerValue() != 0;
    case T::Float:
      return Load<float>() != 0;  // a NaN is true
    case T::Double:
      return Load<double>() != 0;
    case T::ExternalBytes:
    case T::ExternalConstBytes:
      // For external memory the pointer decides, whatever the size.
      return Block() != nullptr;
    case T::Bytes:
    case T::Array:
      return mSize != 0;
    case T::Text:
      // mSize counts the terminating zero, so an empty text has size 1.
      return mSize > 1;
    default:
      return false;
  }
}

int8_t Variant::GetInt8() const {
  switch (mType) {
    case T::Bool:
      // Any non-zero byte reads as 1 here, while the wider integer getters return the stored byte
      // itself.
      return Load<uint8_t>() != 0 ? 1 : 0;
    case T::Float:
      return static_cast<int8_t>(RoundToInt32(Load<float>()));
    case T::Double:
      return static_cast<int8_t>(RoundToInt32(Load<double>()));
    case T::ExternalBytes:
    case T::ExternalConstBytes:
    case T::Bytes:
      return static_cast<int8_t>(BlockWord(1));
    case T::Text:
      // The length without the terminator, cut to 8 bits: 200 characters give -56.
      return static_cast<int8_t>(mSize - 1);
    default:
      return static_cast<int8_t>(IntegerValue());
  }
}

uint8_t Variant::GetUInt8() const { return static_cast<uint8_t>(GetInt8()); }

// Supplies the bits for both 16-bit getters. Floating values are first rounded to 32 bits and then
// cut, so 70000.0 gives 4464.
uint16_t Variant::Low16() const {
  switch (mType) {
    case T::Float:
      return static_cast<uint16_t>(RoundToInt32(Load<float>()));
    case T::Double:
      return static_cast<uint16_t>(RoundToInt32(Load<double>()));
    case T::ExternalBytes:
    case T::ExternalConstBytes:
    case T::Bytes:
      return static_cast<uint16_t>(BlockWord(2));
    case T::Text:
      return static_cast<uint16_t>(mSize - 1);
    default:
      return static_cast<uint16_t>(IntegerValue());
  }
}

int16_t Variant::GetInt16() const { return static_cast<int16_t>(Low16()); }

uint16_t Variant::GetUInt16() const {
  // The one reading that does not sign-extend a signed byte: -1 gives 0x00FF.
  if (mType == T::Int8) return Load<uint8_t>();
  return Low16();
}

int32_t Variant::GetInt32() const {
  switch (mType) {
    case T::Float:
      return RoundToInt32(Load<float>());
    case T::Double:
      return RoundToInt32(Load<double>());
    case T::ExternalBytes:
    case T::ExternalConstBytes:
    case T::Bytes:
      return static_cast<int32_t>(BlockWord(4));
    case T::Text:
      return static_cast<int32_t>(mSize - 1);
    default:
      return static_cast<int32_t>(IntegerValue());
  }
}

uint32_t Variant::GetUInt32() const {
  switch (mType) {
    case T::Float:
      // Keeps the upper half of the unsigned range: 3000000000.0 gives 3000000000, where GetInt32
      // gives 0x80000000.
      return RoundToUInt32(Load<float>());
    case T::Double:
      return RoundToUInt32(Load<double>());
    case T::ExternalBytes:
    case T::ExternalConstBytes:
    case T::Bytes:
      return static_cast<uint32_t>(BlockWord(4));
    case T::Text:
      return mSize - 1;
    default:
      return static_cast<uint32_t>(IntegerValue());
  }
}

int64_t Variant::GetInt64() const {
  switch (mType) {
    case T::Float:
      return TruncateToInt64(RoundAdjust(Load<float>()));
    case T::Double:
      return TruncateToInt64(RoundAdjust(Load<double>()));
    case T::ExternalBytes:
    case T::ExternalConstBytes:
    case T::Bytes:
      return static_cast<int64_t>(BlockWord(8));
    case T::Text:
      // Widened before the subtraction, so a size of 0 would give -1 and not 4294967295.
      return int64_t{mSize} - 1;
    default:
      return IntegerValue();
  }
}

uint64_t Variant::GetUInt64() const {
  switch (mType) {
    case T::Float:
      return TruncateToUInt64(RoundAdjust(Load<float>()));
    case T::Double:
      return TruncateToUInt64(RoundAdjust(Load<double>()));
    case T::ExternalBytes:
    case T::ExternalConstBytes:
    case T::Bytes:
      return BlockWord(8);
    case T::Text:
      return static_cast<uint64_t>(int64_t{mSize} - 1);
    default:
      return static_cast<uint64_t>(IntegerValue());
  }
}

double Variant::GetDouble() const {
  switch (mType) {
    case T::Bool:
    case T::Int8:
    case T::UInt8:
    case T::Int16:
    case T::Int32:
    case T::Int64:
      return static_cast<double>(IntegerValue());
    case T::UInt16:
    case T::UInt32:
    case T::UInt64:
      // Read as unsigned so that a UInt64 of 2^63 or more stays positive.
      return static_cast<double>(Load<uint64_t>());
    case T::Float:
      return Load<float>();
    case T::Double:
      return Load<double>();
    case T::ExternalBytes:
    case T::ExternalConstBytes:
    case T::Bytes:
    case T::Text:
      // Through the slot, so that a derived reading (parsed text) applies.
      return static_cast<double>(GetInt64());
    default:
      return 0;
  }
}

float Variant::GetFloat() const {
  switch (mType) {
    case T::Bool:
    case T::Int8:
    case T::UInt8:
    case T::Int16:
    case T::Int32:
    case T::Int64:
      return static_cast<float>(IntegerValue());
    case T::UInt16:
    case T::UInt32:
    case T::UInt64:
      return static_cast<float>(Load<uint64_t>());
    case T::Float:
      return Load<float>();
    case T::Double:
      return NarrowToFloat(Load<double>());
    case T::ExternalBytes:
    case T::ExternalConstBytes:
    case T::Bytes:
    case T::Text:
      // Takes the 32-bit reading, so at most four bytes of a block count, while GetDouble goes
      // through the 64-bit one.
      return static_cast<float>(GetInt32());
    default:
      return 0;
  }
}

// For numbers the pointer leads into this object, so it must not be used after the Variant is
// destroyed, and a later change shows through it. For text the size includes the terminating zero.
const void *Variant::GetConstData(uint32_t &size) const {
  switch (mType) {
    case T::Bool:
    case T::Int8:
    case T::UInt8:
      size = 1;
      return mValue;
    case T::Int16:
    case T::UInt16:
      size = 2;
      return mValue;
    case T::Int32:
    case T::UInt32:
    case T::Float:
      size = 4;
      return mValue;
    case T::Double:
    case T::Int64:
    case T::UInt64:
      size = 8;
      return mValue;
    case T::ExternalBytes:
    case T::ExternalConstBytes:
    case T::Bytes:
    case T::Text:
    case T::Array:
      size = mSize;
      return Block();
    default:
      size = 0;
      return nullptr;
  }
}

void *Variant::GetData(uint32_t &size) {
  // No writable pointer is given out for constant external bytes or for an array's block; size is
  // still set, to 0.
  if (mType == T::ExternalConstBytes || mType == T::Array) {
    size = 0;
    return nullptr;
  }
  return const_cast<void *>(GetConstData(size));
}

const char *Variant::GetText() const {
  return mType == T::Text ? reinterpret_cast<const char *>(Block()) : nullptr;
}

// ---- Changing the value ----

void Variant::CopyFrom(const Variant &other) {
  // Without this test, Release would destroy the source before it is read.
  if (&other == this) return;
  Release();
  // An owned block is duplicated, so that each Variant frees its own. External blocks share the
  // pointer instead, and their memory must outlive the copy too.
  if (OwnsBlock(other.mType) && other.mSize > 0) {
    void *block = Allocate(other.mSize);
    if (block == nullptr) return;  // left Empty
    std::memcpy(block, other.Block(), other.mSize);
    SetBlock(block);
  } else {
    std::memcpy(mValue, other.mValue, sizeof mValue);
  }
  mSize = other.mSize;
  mType = other.mType;
}

int32_t Variant::SetText(const char *text) {
  // A null text is stored as an empty one: length 0 and a single terminating byte. The value
  // returned is the number of the Text type.
  SetTextBytes(text, text == nullptr ? 0 : std::strlen(text));
  return static_cast<int32_t>(T::Text);
}

void Variant::SetTextBytes(const char *text, size_t length) {
  // One byte is kept for the terminator, so the longest length is 0xFFFFFFFE, giving size
  // 0xFFFFFFFF. The check comes before Release, so a refused length leaves the old value intact.
  if (length >= std::numeric_limits<uint32_t>::max()) {
    ZR_RAISE(BadAlloc, nullptr, "ZR::Variant::SetText");
  }
  // The text may be this value's own, which Release frees.
  std::string own;
  const uint8_t *block = Block();
  if (OwnsBlock(mType) && block != nullptr && text != nullptr) {
    const auto *t = reinterpret_cast<const uint8_t *>(text);
    // A text that starts inside the owned block is saved first: passing GetText() + 1 of a held
    // "abc" puts "bc" into own.
    if (t >= block && t < block + mSize) {
      own.assign(text, length);
      text = own.data();
    }
  }
  Release();
  const auto size = static_cast<uint32_t>(length + 1);
  void *copy = Allocate(size);
  // The old value is already gone at this point, so the exception leaves the Variant Empty.
  if (copy == nullptr) ZR_RAISE(BadAlloc, nullptr, "ZR::Variant::SetText");
  // A null text is allowed only with length 0, and this test keeps it away from memcpy.
  if (length != 0) std::memcpy(copy, text, length);
  static_cast<char *>(copy)[length] = 0;
  SetBlock(copy);
  mSize = size;
  mType = T::Text;
}

// ---- Comparison ----

bool Variant::IsEqual(const Variant &other) const {
  // No conversion takes place: an Int32 5 and a UInt32 5 are not equal.
  if (mType != other.mType) return false;
  switch (mType) {
    case T::Empty:
      return true;
    case T::Bool:
    case T::Int8:
    case T::UInt8:
      return Load<uint8_t>() == other.Load<uint8_t>();
    case T::Int16:
    case T::UInt16:
      return Load<uint16_t>() == other.Load<uint16_t>();
    case T::Int32:
    case T::UInt32:
      return Load<uint32_t>() == other.Load<uint32_t>();
    case T::Float:
      // A NaN equals nothing, itself included, while 0.0 equals -0.0.
      return Load<float>() == other.Load<float>();
    case T::Double:
      return Load<double>() == other.Load<double>();
    case T::Int64:
    case T::UInt64:
      return Load<uint64_t>() == other.Load<uint64_t>();
    case T::ExternalBytes:
    case T::ExternalConstBytes:
      // Compares which memory is referred to, not what it contains.
      return Block() == other.Block() && mSize == other.mSize;
    case T::Bytes:
    case T::Text:
    case T::Array:
      if (mSize != other.mSize) return false;
      // With size 0 the blocks are not touched, so they may be null.
      return mSize == 0 || std::memcmp(Block(), other.Block(), mSize) == 0;
    default:
      return false;
  }
}

bool Variant::IsNegative() const {
  switch (mType) {
    case T::Int8:
      return Load<int8_t>() < 0;
    case T::Int16:
      return Load<int16_t>() < 0;
    case T::Int32:
      return Load<int32_t>() < 0;
    case T::Int64:
      return Load<int64_t>() < 0;
    case T::Float:
      return Load<float>() < 0;
    case T::Double:
      return Load<double>() < 0;
    default:
      return false;
  }
}

const uint8_t *Variant::ComparedBytes(uint32_t &size) const {
  if (IsBlockType(mType)) {
    size = mSize;
    return Block();
  }
  // A number takes part with the whole of mValue, including the zero bytes above a narrow value.
  size = sizeof mValue;
  return mValue;
}

bool Variant::IsLess(const Variant &other) const { return IsLessAt(other, 0); }

bool Variant::IsLessAt(const Variant &other, int32_t level) const {
  const int32_t a = static_cast<int32_t>(mType);
  const int32_t b = static_cast<int32_t>(other.mType);

  if (a != b) {
    if (mType == T::Empty || other.mType == T::Empty) return a < b;
    // Values of these types compare by value, through double, whatever their widths and signs.
    if (a >= 1 && a <= 9 && b >= 1 && b <= 9) return GetDouble() < other.GetDouble();
    if (a > 11 || b > 11) {
      uint32_t sizeA, sizeB;
      const uint8_t *bytesA = ComparedBytes(sizeA);
      const uint8_t *bytesB = other.ComparedBytes(sizeB);
      // Size outranks content: the shorter operand is less, and bytes are looked at only for equal
      // sizes.
      if (sizeA != sizeB) return sizeA < sizeB;
      return BytesLess(bytesA, bytesB, sizeA);
    }
    // One of them is a 64-bit integer, the other a number that a double may not hold exactly.
    const bool negative = IsNegative();
    const bool otherNegative = other.IsNegative();
    // With unlike signs the negative operand is less. From here on the signs agree, so each branch
    // can choose the signed or the unsigned 64-bit getters for both sides.
    if (negative != otherNegative) return negative;
    if (mType == T::Float || mType == T::Double) {
      const double d = GetDouble();
      // A double below -2^63 is less than any 64-bit integer; GetInt64 would saturate and hide
      // that.
      if (d < 0) return d < -0x1p63 || GetInt64() < other.GetInt64();
      if (d > 0x1p64) return false;
      // Comparing as integers keeps the low bits: a double of 2^53 is less than an Int64 of 2^53 +
      // 1, although converting the latter to double would make them equal.
      return GetUInt64() < other.GetUInt64();
    }
    if (other.mType == T::Float || other.mType == T::Double) {
      const double d = other.GetDouble();
      if (d < 0) {
        // The mirror case: the double on the right lies below every 64-bit integer, so this value
        // cannot be less.
        if (d < -0x1p63) return false;
        return GetInt64() < other.GetInt64();
      }
      if (d > 0x1p64) return true;
      return GetUInt64() < other.GetUInt64();
    }
    return GetDouble() < other.GetDouble();
  }

  switch (mType) {
    case T::Empty:
      return false;
    case T::Bool:
    case T::UInt8:
    case T::UInt16:
    case T::UInt32:
    case T::UInt64:
      return Load<uint64_t>() < other.Load<uint64_t>();
    case T::Int8:
    case T::Int16:
    case T::Int32:
    case T::Int64:
      return IntegerValue() < other.IntegerValue();
    case T::Float:
      return Load<float>() < other.Load<float>();
    case T::Double:
      return Load<double>() < other.Load<double>();
    case T::ExternalBytes:
    case T::ExternalConstBytes:
      if (mSize != other.mSize) return mSize < other.mSize;
      // Blocks of equal size are ordered by address, as integers, because < on pointers into
      // unrelated blocks has no specified result.
      return reinterpret_cast<uintptr_t>(Block()) < reinterpret_cast<uintptr_t>(other.Block());
    case T::Bytes:
      if (mSize != other.mSize) return mSize < other.mSize;
      return BytesLess(Block(), other.Block(), mSize);
    case T::Text: {
      // A shorter text is less whatever its characters: "b" comes before "aa".
      if (mSize != other.mSize) return mSize < other.mSize;
      const uint8_t *x = Block();
      const uint8_t *y = other.Block();
      if (x == nullptr || y == nullptr) return false;
      for (uint32_t i = 0; i < mSize; ++i) {
        // Characters compare as signed, unlike in BytesLess: 0xE9 counts as -23 and sorts before
        // 'A' (65).
        if (x[i] != y[i]) return static_cast<int8_t>(x[i]) < static_cast<int8_t>(y[i]);
      }
      return false;
    }
    case T::Array: {
      const uint32_t countA = GetArrayCount();
      const uint32_t countB = other.GetArrayCount();
      // Elements past the deepest level compare as equal.
      if (level >= kMaxValueDepth) return countA < countB;
      ValueRecordWalker walkA(*this);
      ValueRecordWalker walkB(other);
      Variant elementA, elementB;
      const uint32_t m = countA < countB ? countA : countB;
      // Both walkers advance together, so the two decoded elements always have the same index.
      for (uint32_t i = 0; i < m; ++i, walkA.Next(), walkB.Next()) {
        walkA.Decode(elementA);
        walkB.Decode(elementB);
        // The first unequal pair decides, with nested arrays compared one level deeper. If all
        // shared elements are equal, the count decides: [1, 2] is less than [1, 2, 3].
        if (!elementA.IsEqual(elementB)) return elementA.IsLessAt(elementB, level + 1);
      }
      return countA < countB;
    }
    default:
      return true;
  }
}

}  // namespace ZR
