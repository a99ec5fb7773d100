#pragma once
// Byte-level helpers shared by the value tests.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "ZRFramework/ObjectBase/Variant.h"

namespace ZR::test {

using Bytes = std::vector<uint8_t>;

inline void AppendWord(Bytes &out, uint32_t word) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(word >> (8 * i)));
}

// One record with the given header words and data.
inline Bytes Record(uint32_t length, uint32_t format, uint32_t type, const Bytes &data) {
  Bytes out;
  AppendWord(out, length);
  AppendWord(out, format);
  AppendWord(out, type);
  out.insert(out.end(), data.begin(), data.end());
  return out;
}

// A well-formed format-1 record of the type holding data.
inline Bytes Record(VariantType type, const Bytes &data) {
  return Record(static_cast<uint32_t>(12 + data.size()), 1, static_cast<uint32_t>(type), data);
}

inline Bytes Concat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes &part : parts) out.insert(out.end(), part.begin(), part.end());
  return out;
}

inline Bytes TextBytes(const std::string &text) { return Bytes(text.begin(), text.end()); }

// A text value.
inline Variant TextValue(const char *text) {
  Variant value;
  value.SetText(text);
  return value;
}

// The bytes a value holds (GetConstData).
inline Bytes DataOf(const Variant &value) {
  uint32_t size = 0;
  const auto *data = static_cast<const uint8_t *>(value.GetConstData(size));
  return data == nullptr ? Bytes() : Bytes(data, data + size);
}

// The record of one value: the data of an array holding only it.
inline Bytes RecordOf(const Variant &value) {
  Variant array;
  array.SetArray(&value, 1);
  return DataOf(array);
}

// An Array value whose data is exactly the given bytes, well-formed or not.
inline Variant ArrayWithData(const Bytes &data) {
  Variant array;
  const Bytes record = Record(VariantType::Array, data);
  array.FromBytes(record.data(), record.size());
  return array;
}

// Arrays nested depth levels deep around an innermost value: the value is at level depth.
inline Variant Nested(const Variant &innermost, int depth) {
  Variant value(innermost);
  for (int i = 0; i < depth; ++i) {
    Variant outer;
    outer.SetArray(&value, 1);
    value = outer;
  }
  return value;
}

}  // namespace ZR::test

namespace ZR::test {

// The bytes of arrays nested depth levels deep around one innermost record, built directly (a
// value nested this way through SetArray would copy every level again).
inline Bytes DeeplyNestedRecord(int depth, const Bytes &innermost) {
  const uint32_t total = static_cast<uint32_t>(12 * depth + innermost.size());
  Bytes out;
  out.reserve(total);
  for (int level = 0; level < depth; ++level) {
    AppendWord(out, total - 12 * level);
    AppendWord(out, 1);
    AppendWord(out, static_cast<uint32_t>(VariantType::Array));
  }
  out.insert(out.end(), innermost.begin(), innermost.end());
  return out;
}

}  // namespace ZR::test
