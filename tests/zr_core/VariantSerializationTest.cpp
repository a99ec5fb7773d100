/*
 * Checks the byte form of a Variant: writing it, reading it back and walking an array's elements.
 * A record is a 12-byte header of three little-endian 32-bit numbers (total length including the
 * header, format, type code) followed by the data, and an array's data is its elements' records
 * back to back. Expected bytes are spelled out or built with Record, whose long form sets a length
 * that need not match the data. Most inputs to the reader are placed in an ExactBlock first, and
 * the last test lets one value be both source and target.
 */
#include "ZRFramework/ObjectBase/VariantSerialization.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ZRFramework/ObjectBase/Variant.h"
#include "ZRFramework/ObjectBase/VariantEx.h"
#include "VariantTestSupport.h"

namespace ZR {
namespace {

using test::Bytes;
using test::Concat;
using test::Record;
using test::TextBytes;
using T = VariantType;

using test::TextValue;

// Builds the value by reading a record, and the record dies on return, so this relies on FromBytes
// copying the data.
Variant BytesValue(const Bytes &bytes) {
  Variant value;
  const Bytes record = Record(T::Bytes, bytes);
  value.FromBytes(record.data(), record.size());
  return value;
}

// The bytes in a heap block of exactly their size, so that the address sanitizer catches any
// read past them.
class ExactBlock {
 public:
  // A vector may own spare capacity behind its last element, where a stray read would go
  // unnoticed; this block ends exactly at the last byte. Empty input is fine, as new[] accepts a
  // size of 0.
  explicit ExactBlock(const Bytes &bytes) : mSize(bytes.size()), mData(new uint8_t[bytes.size()]) {
    std::copy(bytes.begin(), bytes.end(), mData.get());
  }
  const uint8_t *data() const { return mData.get(); }
  size_t size() const { return mSize; }

 private:
  size_t mSize;
  std::unique_ptr<uint8_t[]> mData;
};

// ---- Writing ----

TEST(ValueRecords, EachTypeIsWrittenAsItsExactRecord) {
  Variant emptyArray;
  // A null pointer with a count of 0 is the way to make an empty array: the type becomes Array and
  // the record has no data.
  emptyArray.SetArray(nullptr, 0);
  const Variant one[] = {Variant(true)};
  Variant arrayOfOne;
  arrayOfOne.SetArray(one, 1);
  const struct {
    const char *name;
    Variant value;
    // The first byte is the total length: text "ab" has 12 + 3 = 0x0F, which only happens to equal
    // its type code 0x0F. The array of one bool has 12 + 13 = 0x19, the 13 being the complete
    // record of its element.
    Bytes record;
  } cases[] = {
      {"empty", Variant(), {0x0C, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0}},
      {"bool false", Variant(false), {0x0D, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 0}},
      {"uint8 255", Variant(uint8_t{255}), {0x0D, 0, 0, 0, 1, 0, 0, 0, 3, 0, 0, 0, 0xFF}},
      {"int16", Variant(int16_t{0x1234}), {0x0E, 0, 0, 0, 1, 0, 0, 0, 4, 0, 0, 0, 0x34, 0x12}},
      {"int32 -2",
       Variant(int32_t{-2}),
       {0x10, 0, 0, 0, 1, 0, 0, 0, 6, 0, 0, 0, 0xFE, 0xFF, 0xFF, 0xFF}},
      {"float 1", Variant(1.0f), {0x10, 0, 0, 0, 1, 0, 0, 0, 8, 0, 0, 0, 0, 0, 0x80, 0x3F}},
      {"double 1",
       Variant(1.0),
       {0x14, 0, 0, 0, 1, 0, 0, 0, 9, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xF0, 0x3F}},
      {"int64 -1",
       Variant(int64_t{-1}),
       {0x14, 0, 0, 0, 1, 0, 0, 0, 0x0A, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
      {"uint64",
       Variant(uint64_t{0x0102030405060708}),
       {0x14, 0, 0, 0, 1, 0, 0, 0, 0x0B, 0, 0, 0, 8, 7, 6, 5, 4, 3, 2, 1}},
      {"text ab", TextValue("ab"), {0x0F, 0, 0, 0, 1, 0, 0, 0, 0x0F, 0, 0, 0, 'a', 'b', 0}},
      {"empty text", TextValue(""), {0x0D, 0, 0, 0, 1, 0, 0, 0, 0x0F, 0, 0, 0, 0}},
      {"bytes", BytesValue({0xAA}), {0x0D, 0, 0, 0, 1, 0, 0, 0, 0x0E, 0, 0, 0, 0xAA}},
      {"empty array", emptyArray, {0x0C, 0, 0, 0, 1, 0, 0, 0, 0x10, 0, 0, 0}},
      {"array of one bool",
       arrayOfOne,
       {0x19, 0, 0, 0, 1, 0, 0, 0, 0x10, 0, 0, 0, 0x0D, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(test::RecordOf(c.value), c.record);
  }
}

// Each element costs its full header: 3 * (12 + 1) = 39 bytes. GetSize counts these element
// records but not the array's own header.
TEST(ValueRecords, AnArrayOfThreeBytesIsThirtyNineBytes) {
  const Variant rgb[] = {Variant::FromByte(255), Variant::FromByte(0), Variant::FromByte(0)};
  Variant array;
  // The result 16 is the type code of an array, 0x10 in a record, and not a byte count.
  EXPECT_EQ(array.SetArray(rgb, 3), 16);
  const Bytes header = {0x0D, 0, 0, 0, 1, 0, 0, 0, 3, 0, 0, 0};
  Bytes expected = Concat({header, {0xFF}, header, {0}, header, {0}});
  EXPECT_EQ(array.GetType(), T::Array);
  EXPECT_EQ(array.GetSize(), 39u);
  EXPECT_EQ(test::DataOf(array), expected);
  EXPECT_EQ(array.GetArrayCount(), 3u);

  // By address, the same bytes.
  const Variant *pointers[] = {&rgb[0], &rgb[1], &rgb[2]};
  Variant byPointers;
  EXPECT_EQ(byPointers.SetArrayOfPointers(pointers, 3), 16);
  EXPECT_TRUE(byPointers.IsEqual(array));
}

// Reads back into a VariantEx while the original is a Variant, so equality across the two classes
// is covered along with the round trip.
TEST(ValueRecords, EveryTypeReadsBackEqual) {
  Variant inner[] = {Variant(int8_t{-3}), TextValue("x")};
  Variant nested;
  nested.SetArray(inner, 2);
  const Variant values[] = {
      Variant(),          Variant(true),         Variant(int8_t{-1}),   Variant(uint8_t{9}),
      Variant(int16_t{-9}), Variant(uint16_t{9}), Variant(int32_t{-9}),  Variant(uint32_t{9}),
      Variant(-1.25f),    Variant(1e300),        Variant(int64_t{-9}),  Variant(uint64_t{9}),
      TextValue("h\xC3\xA9llo"), test::ArrayWithData(Record(T::Empty, {})), nested,
  };
  for (const Variant &value : values) {
    SCOPED_TRACE(static_cast<int>(value.GetType()));
    const ExactBlock record(test::RecordOf(value));
    VariantEx back;
    EXPECT_EQ(back.FromBytes(record.data(), record.size()), S_OK);
    EXPECT_TRUE(back.IsEqual(value));
  }
  // A nested array element keeps its data, and so its count.
  Variant element;
  Variant outer;
  outer.SetArray(&nested, 1);
  EXPECT_EQ(outer.GetArrayElement(0, element), 0);
  EXPECT_EQ(element.GetArrayCount(), 2u);
  EXPECT_TRUE(element.IsEqual(nested));
}

// ---- Reading ----

struct ReadCase {
  const char *name;
  Bytes bytes;
  ZRRESULT result;
  // Separates the two kinds of failure. If the header is refused, the output is not touched; if
  // the header passes but the data does not suit the type, the output has already been replaced.
  bool untouched;  // the output keeps what it held
  T type;          // otherwise: its type and data afterwards
  Bytes data;
};

// An int32 with two data bytes fails and leaves Empty, and codes 12 and 13 fail although their
// bytes do arrive, as type Bytes. So E_FAIL alone does not tell what the output holds. The length
// case claims 17 bytes where 12 + 4 = 16 exist, which is refused before the data is looked at.
TEST(ValueRecords, FromBytesAcceptsWellFormedRecordsAndRejectsTheRest) {
  const ReadCase cases[] = {
      {"fewer than 12 bytes", Bytes(11, 0), E_FAIL, true, T::Empty, {}},
      {"length below 12", Record(11, 1, 0, {0}), E_FAIL, true, T::Empty, {}},
      {"length past the available bytes", Record(17, 1, 6, {1, 0, 0, 0}), E_FAIL, true, T::Empty,
       {}},
      {"format 2", Record(13, 2, 3, {1}), E_FAIL, true, T::Empty, {}},
      {"type 17", Record(12, 1, 17, {}), E_FAIL, true, T::Empty, {}},
      {"type -1", Record(12, 1, 0xFFFFFFFF, {}), E_FAIL, true, T::Empty, {}},
      {"format 0 type 11", Record(13, 0, 11, {1}), E_FAIL, true, T::Empty, {}},
      {"no data for an int32", Record(12, 1, 6, {}), E_FAIL, true, T::Empty, {}},
      {"data for an empty value", Record(13, 1, 0, {1}), E_FAIL, true, T::Empty, {}},
      {"empty", Record(12, 1, 0, {}), S_OK, false, T::Empty, {}},
      {"empty array", Record(12, 1, 16, {}), S_OK, false, T::Array, {}},
      {"int32 with two bytes", Record(14, 1, 6, {1, 2}), E_FAIL, false, T::Empty, {}},
      {"uint8 with two bytes", Record(14, 1, 3, {1, 2}), E_FAIL, false, T::Empty, {}},
      {"external bytes arrive as bytes", Record(14, 1, 12, {1, 2}), E_FAIL, false, T::Bytes,
       {1, 2}},
      {"external read-only bytes too", Record(13, 1, 13, {9}), E_FAIL, false, T::Bytes, {9}},
      {"bytes", Record(14, 1, 14, {1, 2}), S_OK, false, T::Bytes, {1, 2}},
      {"text with its zero", Record(T::Text, TextBytes(std::string("ab", 3))), S_OK, false,
       T::Text, TextBytes(std::string("ab", 3))},
      {"text ends at its first zero", Record(T::Text, TextBytes(std::string("a\0b", 4))), S_OK,
       false, T::Text, TextBytes(std::string("a", 2))},
      {"text without a zero ends with its record",
       Concat({Record(T::Text, TextBytes("ab")), TextBytes(std::string("cd", 3))}), S_OK, false,
       T::Text, TextBytes(std::string("ab", 3))},
      {"text without a zero at the end of the bytes", Record(T::Text, TextBytes("xyz")), S_OK,
       false, T::Text, TextBytes(std::string("xyz", 4))},
      {"bytes after the record are not read", Concat({Record(T::UInt8, {7}), Bytes(5, 0xFF)}),
       S_OK, false, T::UInt8, {7}},
  };
  for (const ReadCase &c : cases) {
    SCOPED_TRACE(c.name);
    // Matters most for text without a zero: the reader must stop at the record's end and add the
    // zero itself, giving "ab" and not "abcd".
    const ExactBlock bytes(c.bytes);
    // Starts as a nonempty value, so that an untouched output can be told from one reset to Empty.
    Variant out(int32_t{7});
    EXPECT_EQ(Variant::FromBytes(out, bytes.data(), bytes.size()), c.result);
    if (c.untouched) {
      EXPECT_EQ(out.GetType(), T::Int32);
      EXPECT_EQ(out.GetInt32(), 7);
    } else {
      EXPECT_EQ(out.GetType(), c.type);
      EXPECT_EQ(test::DataOf(out), c.data);
    }
  }
}

// In format 0 the same numbers mean other types: code 3 is an Int64 there but a UInt8 in format 1,
// and code 2 is an Int32, which format 1 writes as 6. The reader must translate the code before it
// checks the data size, as the two-byte row for code 2 shows.
TEST(ValueRecords, TheOlderFormatIsReadWithTodaysCodes) {
  const struct {
    uint32_t code;
    Bytes data;
    ZRRESULT result;
    T type;
  } cases[] = {
      {0, {}, S_OK, T::Empty},
      {1, {1}, S_OK, T::Bool},
      {2, {5, 0, 0, 0}, S_OK, T::Int32},
      {2, {5, 0}, E_FAIL, T::Empty},
      {3, {5, 0, 0, 0, 0, 0, 0, 0}, S_OK, T::Int64},
      {4, {0, 0, 0x80, 0x3F}, S_OK, T::Float},
      {5, {0, 0, 0, 0, 0, 0, 0xF0, 0x3F}, S_OK, T::Double},
      {6, {1}, E_FAIL, T::Bytes},
      {7, {1}, E_FAIL, T::Bytes},
      {8, {1}, S_OK, T::Bytes},
      {9, {'x', 0}, S_OK, T::Text},
      {10, {}, S_OK, T::Array},
      {10, Record(T::Bool, {1}), S_OK, T::Array},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.code);
    // The header is always consistent here, for example 12 + 4 = 16 for an int32, so a failure
    // comes from the type or its data and not from the length.
    const ExactBlock bytes(Record(static_cast<uint32_t>(12 + c.data.size()), 0, c.code, c.data));
    Variant out;
    EXPECT_EQ(out.FromBytes(bytes.data(), bytes.size()), c.result);
    EXPECT_EQ(out.GetType(), c.type);
  }
}

// ---- Counting and element access ----

const Bytes kByteRecord = Record(T::UInt8, {5});

struct WalkCase {
  const char *name;
  Bytes data;
  // Can be higher than the number of readable elements: a last record that is cut short still
  // counts once enough of its header is there.
  uint32_t count;
  // Per index below count + 1: the result of GetArrayElement and the type it leaves.
  std::vector<std::pair<int32_t, T>> elements;
};

// A record length below 12 ends the walk, since stepping by 0 would never advance. GetArrayElement
// returns 0 when the walk reaches the index, not when the record is valid: a truncated record
// gives 0 and leaves Empty. Callers therefore have to look at the type as well.
TEST(ValueRecords, ArraysAreWalkedOnlyWithinTheirData) {
  const WalkCase cases[] = {
      {"well-formed",
       Concat({kByteRecord, Record(T::Text, {'a', 0}), Record(T::Empty, {})}),
       3,
       {{0, T::UInt8}, {0, T::Text}, {0, T::Empty}, {-1, T::Empty}}},
      {"size of 4 bytes", {12, 0, 0, 0}, 0, {{-1, T::Empty}}},
      {"a length of 0 ends the walk uncounted",
       Concat({kByteRecord, Record(0, 1, 3, {1}), kByteRecord}),
       1,
       {{0, T::UInt8}, {-1, T::Empty}}},
      {"a length of 5 ends the walk uncounted",
       Concat({kByteRecord, Record(5, 1, 3, {1}), kByteRecord}),
       1,
       {{0, T::UInt8}, {-1, T::Empty}}},
      {"a first length below 12", Record(11, 1, 0, {}), 0, {{-1, T::Empty}}},
      {"a trailing fragment of 4 bytes is not counted",
       Concat({kByteRecord, {20, 0, 0, 0}}),
       1,
       {{0, T::UInt8}, {-1, T::Empty}}},
      {"a trailing fragment of 8 bytes is counted but cannot be read",
       Concat({kByteRecord, {20, 0, 0, 0, 1, 0, 0, 0}}),
       2,
       {{0, T::UInt8}, {-1, T::Empty}, {-1, T::Empty}}},
      {"a truncated last record reads as empty",
       Concat({kByteRecord, Record(17, 1, 6, {1, 0})}),
       2,
       {{0, T::UInt8}, {0, T::Empty}, {-1, T::Empty}}},
      {"a length near 4 GB ends the walk after it",
       Concat({kByteRecord, Record(0xFFFFFFFF, 1, 3, {1}), kByteRecord}),
       2,
       {{0, T::UInt8}, {0, T::Empty}, {-1, T::Empty}}},
      // 13 + 0xFFFFFFF3 is 2^32: a 32-bit offset would wrap to the start and walk forever.
      {"a length that would wrap a 32-bit offset",
       Concat({kByteRecord, Record(0xFFFFFFF3, 1, 3, {1}), kByteRecord}),
       2,
       {{0, T::UInt8}, {0, T::Empty}, {-1, T::Empty}}},
      {"an element the reader rejects is left as the reader leaves it",
       Concat({Record(T::Int32, {1, 2}), Record(14, 1, 12, {1, 2})}),
       2,
       {{0, T::Empty}, {0, T::Bytes}, {-1, T::Empty}}},
  };
  for (const WalkCase &c : cases) {
    SCOPED_TRACE(c.name);
    const Variant array = test::ArrayWithData(c.data);
    ASSERT_EQ(array.GetType(), T::Array);
    EXPECT_EQ(array.GetArrayCount(), c.count);
    for (uint32_t i = 0; i < c.elements.size(); ++i) {
      SCOPED_TRACE(i);
      Variant out;
      // Leaves old text in the output to show that it is replaced in each case, including the -1
      // ones, where it must end up Empty.
      out.SetText("previous");
      EXPECT_EQ(array.GetArrayElement(i, out), c.elements[i].first);
      EXPECT_EQ(out.GetType(), c.elements[i].second);
    }
    // The dump reads the same elements.
    EXPECT_FALSE(VariantEx(array).ToString(0).IsEmpty());
  }
}

TEST(ValueRecords, ValuesThatAreNotArraysHaveNoElements) {
  // 16 characters and a zero make 17 bytes, more than a record header needs, so the count of 0
  // must come from the type and not from too little data.
  const Variant text = TextValue("abcdefghijklmnop");
  EXPECT_EQ(text.GetArrayCount(), 0u);
  Variant out(int32_t{1});
  EXPECT_EQ(text.GetArrayElement(0, out), -1);
  EXPECT_EQ(out.GetType(), T::Empty);
}

// ---- A value that is also its own source ----

TEST(ValueRecords, AValueMayBeReadFromAndWrittenIntoItself) {
  const Variant elements[] = {TextValue("first"), Variant(int32_t{2})};
  Variant array;
  array.SetArray(elements, 2);

  Variant self(array);
  // The output is the array being read. The element has to be taken out of the array's block
  // before that block is released.
  EXPECT_EQ(self.GetArrayElement(1, self), 0);
  EXPECT_EQ(self.GetType(), T::Int32);
  EXPECT_EQ(self.GetInt32(), 2);

  Variant values[] = {TextValue("a"), Variant(int32_t{1})};
  // The target is also element 0 of the source run, so the records must be built from its old text
  // before its type and block change.
  values[0].SetArray(values, 2);
  Variant first;
  ASSERT_EQ(values[0].GetArrayElement(0, first), 0);
  EXPECT_STREQ(first.GetText(), "a");

  VariantEx ex;
  ex.SetText("b");
  // The same address twice: both elements must hold the old "b", although the value they point to
  // becomes the array.
  const Variant *pointers[] = {&ex, &ex};
  ex.SetArrayOfPointers(pointers, 2);
  EXPECT_EQ(ex.GetArrayCount(), 2u);
  Variant second;
  ASSERT_EQ(ex.GetArrayElement(1, second), 0);
  EXPECT_STREQ(second.GetText(), "b");

  // The record may lie in the output's own block.
  VariantEx reread(array);
  uint32_t size = 0;
  const void *data = reread.GetConstData(size);
  // An array's data starts with its first element's record, so it can be read as a record itself.
  // Of the 34 bytes, the 12 + 6 = 18 of "first" are used and the rest ignored. The text must be
  // copied before the old block goes.
  EXPECT_EQ(reread.FromBytes(data, size), S_OK);
  EXPECT_STREQ(reread.GetText(), "first");
}

}  // namespace
}  // namespace ZR
