#pragma once
// The value record: one Variant as self-describing little-endian bytes. Project and
// global-settings files store one per parameter, and the device-control library exchanges its
// lists in this form, so the bytes are fixed:
//
//   offset 0   uint32  L, the whole record's length, this 12-byte header included
//   offset 4   uint32  format: 1 (written); 0 is an older numbering, still read
//   offset 8   uint32  type code (VariantType in format 1)
//   offset 12  L - 12  the value: a scalar's 1, 2, 4 or 8 bytes; a block's bytes; a text with
//                      its terminating zero; an array's element records back to back
//
// An Array value's block is nothing but its element records, with no count and no table: the
// elements are found by walking the L words. Everything here reads only inside the bytes it is
// given, whatever they hold (files come from other people).
#include <cstddef>
#include <cstdint>

#include "ZRFramework/ObjectBase/Variant.h"

namespace ZR {

inline constexpr uint32_t kValueRecordHeaderSize = 12;
inline constexpr uint32_t kValueRecordFormat = 1;
inline constexpr uint32_t kValueRecordOldFormat = 0;

// The little-endian 32-bit word at bytes.
inline uint32_t ReadValueRecordWord(const uint8_t *bytes) {
  return uint32_t{bytes[0]} | (uint32_t{bytes[1]} << 8) | (uint32_t{bytes[2]} << 16) |
         (uint32_t{bytes[3]} << 24);
}
inline void WriteValueRecordWord(uint8_t *bytes, uint32_t word) {
  bytes[0] = static_cast<uint8_t>(word);
  bytes[1] = static_cast<uint8_t>(word >> 8);
  bytes[2] = static_cast<uint8_t>(word >> 16);
  bytes[3] = static_cast<uint8_t>(word >> 24);
}

// Walks the element records of an array's data one after the other, counting them exactly as
// Variant::GetArrayCount does: a record is counted at an offset when more than 4 bytes remain
// there and its L is at least 12. A length below 12 ends the walk (it could never advance); a
// length past the end is counted and ends the walk after it.
//
// The walker reads the bytes it was given in place: the array value must not change while it
// walks.
class ValueRecordWalker {
 public:
  ValueRecordWalker(const void *data, uint32_t size)
      : mData(static_cast<const uint8_t *>(data)), mSize(data == nullptr ? 0 : size) {}
  // The element records of an Array value; nothing for any other type.
  explicit ValueRecordWalker(const Variant &array);

  // Whether a counted record starts at the current offset.
  bool AtRecord() const {
    return mOffset + 4 < mSize && ReadValueRecordWord(mData + mOffset) >= kValueRecordHeaderSize;
  }
  // Moves past the current record; nothing when there is none.
  void Next() {
    if (AtRecord()) mOffset += ReadValueRecordWord(mData + mOffset);
  }
  uint64_t GetOffset() const { return mOffset; }
  // The record's bytes from the current offset to the end of the data.
  const uint8_t *GetRecord() const { return mData + mOffset; }
  uint64_t GetAvailable() const { return mOffset < mSize ? mSize - mOffset : 0; }

  // Decodes the current record into out as Variant::GetArrayElement does: out is emptied; -1
  // when no record starts here or fewer than 12 bytes remain; otherwise the record reader fills
  // out and the result is 0, whether or not the reader accepted the record.
  int32_t Decode(Variant &out) const;

 private:
  const uint8_t *mData;
  uint64_t mSize;
  uint64_t mOffset = 0;  // 64 bits: offset + L never wraps
};

}  // namespace ZR
