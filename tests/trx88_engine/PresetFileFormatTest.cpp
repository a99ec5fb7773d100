// The project-file format on bytes: the header checks and their order, records of every shape,
// the ranges that choose what is taken, and whole-file validation (a damaged file yields
// nothing at all).
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "Panel/UI/DriverCommon/PresetFileFormat.h"
#include "ZRFramework/ObjectBase/VariantSerialization.h"
#include "ZRFramework/Utilities/Storage/Array.h"

namespace {

using Bytes = std::vector<uint8_t>;
using ZR::Array;
using ZR::ParamRange;
using ZR::ParamValue;
using ZR::Variant;
using ZR::VariantType;

// Files are built here word by word, without the writer under test.
void Word(Bytes &bytes, uint32_t word) {
  // The low byte goes first, so every word in these files is little-endian: 0x80000001 becomes 01
  // 00 00 80.
  for (int shift = 0; shift < 32; shift += 8) bytes.push_back(static_cast<uint8_t>(word >> shift));
}

// Three words, 12 bytes in all. The defaults are the one combination the reader accepts: version 2
// with device ids (0, 0).
Bytes Header(uint32_t version = 2, uint32_t a = 0, uint32_t b = 0) {
  Bytes bytes;
  Word(bytes, version);
  Word(bytes, a);
  Word(bytes, b);
  return bytes;
}

// A value record: 12 + n, format, type, data.
Bytes ValueRecord(uint32_t type, const Bytes &data, uint32_t format = 1) {
  Bytes bytes;
  // The length word counts itself and the two words after it, so a single byte of data gives 13.
  // Type, format and data are written unchecked, which lets the damage tests build records that
  // the reader must refuse.
  Word(bytes, static_cast<uint32_t>(12 + data.size()));
  Word(bytes, format);
  Word(bytes, type);
  bytes.insert(bytes.end(), data.begin(), data.end());
  return bytes;
}

// Type 3 reads back as UInt8. The whole record is 13 bytes, a size the patch offsets in the damage
// test depend on.
Bytes ByteValue(uint8_t value) { return ValueRecord(3, {value}); }

Bytes ColourValue(uint8_t r, uint8_t g, uint8_t b) {
  // An array (type 16) holds complete value records back to back, with no element count. Three
  // byte elements take 3 * 13 = 39 bytes, so the colour's own length word is 51.
  Bytes elements;
  for (uint8_t c : {r, g, b}) {
    const Bytes element = ByteValue(c);
    elements.insert(elements.end(), element.begin(), element.end());
  }
  return ValueRecord(16, elements);
}

// A file record: L, reserved, id, the value record.
Bytes Record(int32_t id, const Bytes &value, uint32_t reserved = 0) {
  Bytes bytes;
  // This length also includes its own 12 bytes of words: a record around a byte value is 12 + 13 =
  // 25. The value record inside carries a second length, and the two must agree for the file to be
  // read.
  Word(bytes, static_cast<uint32_t>(12 + value.size()));
  Word(bytes, reserved);
  Word(bytes, static_cast<uint32_t>(id));
  bytes.insert(bytes.end(), value.begin(), value.end());
  return bytes;
}

Bytes Join(std::initializer_list<Bytes> parts) {
  Bytes bytes;
  for (const Bytes &part : parts) bytes.insert(bytes.end(), part.begin(), part.end());
  return bytes;
}

Array<ParamRange> Ranges(std::initializer_list<ParamRange> list) {
  // Each range is a first id and a count, not a first and last id: {592, 38} takes 592 to 629.
  Array<ParamRange> ranges;
  for (const ParamRange &range : list) ranges.AddItem(range);
  return ranges;
}

int32_t Read(const Bytes &file, const Array<ParamRange> &ranges, Array<ParamValue> &accepted) {
  // The result is 0 on success, -1 for an older version, -2 for a newer one, -3 for damage and -4
  // for another device's file.
  return ZR::ReadPresetFile(file, ZR::GetPresetFileDeviceIds(0), ranges, accepted);
}

std::vector<int32_t> IdsOf(const Array<ParamValue> &values) {
  // The order is kept, so comparing the lists also checks the order in which values were accepted.
  std::vector<int32_t> ids;
  for (int32_t i = 0; i < values.GetCount(); ++i) ids.push_back(values.GetConstData()[i].id);
  return ids;
}

// An array value nested depth levels deep around one byte.
Bytes Nested(int depth) {
  // Depth 0 is the plain byte. Each pass wraps the value in a one-element array and adds 12 bytes,
  // so depth counts the arrays and not the byte inside them.
  Bytes value = ByteValue(1);
  for (int i = 0; i < depth; ++i) value = ValueRecord(16, value);
  return value;
}

// Headers that are wrong in both version and device settle the order of the checks: version 3 with
// ids (1, 0) must give -4, not -2.
TEST(PresetFileFormatTest, HeaderDecidesOlderNewerAndWrongDeviceWithTheDeviceFirst) {
  const Bytes records = Record(1, ByteValue(5));
  const struct {
    const char *name;
    Bytes header;
    int32_t result;
  } cases[] = {
      {"current", Header(2), 0},
      {"older", Header(1), -1},
      {"version 0", Header(0), -1},
      {"newer", Header(3), -2},
      {"far newer", Header(0xFFFFFFFF), -2},
      {"device A", Header(2, 1, 0), -4},
      {"device B", Header(2, 0, 7), -4},
      {"newer for another device", Header(3, 1, 0), -4},
      {"older for another device", Header(1, 0, 1), -4},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    Array<ParamValue> accepted;
    EXPECT_EQ(Read(Join({c.header, records}), Ranges({{0, 592}}), accepted), c.result);
    EXPECT_EQ(accepted.GetCount(), c.result == 0 ? 1 : 0);
  }
  // Every device index this program knows, and any other, expects (0, 0).
  for (int32_t index : {0, 1, -1, 99}) {
    EXPECT_EQ(ZR::GetPresetFileDeviceIds(index).a, 0u);
    EXPECT_EQ(ZR::GetPresetFileDeviceIds(index).b, 0u);
  }
}

TEST(PresetFileFormatTest, RangesChooseTheRecordsTaken) {
  // The ids sit on both sides of each boundary: 591 and 592 where project and global settings
  // meet, 629 and 630 at the end of the settings, and -1 below zero.
  const Bytes file = Join({Header(), Record(0, ByteValue(1)), Record(591, ByteValue(2)),
                           Record(592, ByteValue(3)), Record(629, ColourValue(1, 2, 3)),
                           Record(630, ByteValue(4)), Record(-1, ByteValue(5))});
  // The last case starts at 600 with a count of INT32_MAX, so first + count does not fit in an
  // int32_t. The range must still take 629 and 630 rather than wrap round and match nothing.
  const struct {
    const char *name;
    Array<ParamRange> ranges;
    std::vector<int32_t> ids;
  } cases[] = {
      {"project", Ranges({{0, 592}}), {0, 591}},
      {"global settings", Ranges({{592, 38}}), {592, 629}},
      {"both, in file order", Ranges({{592, 38}, {0, 592}}), {0, 591, 592, 629}},
      {"everything the controller has", Ranges({{0, 630}}), {0, 591, 592, 629}},
      {"none", Ranges({}), {}},
      {"empty range", Ranges({{0, 0}}), {}},
      {"negative ids", Ranges({{-5, 5}}), {-1}},
      {"range reaching past the largest id", Ranges({{600, INT32_MAX}}), {629, 630}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    Array<ParamValue> accepted;
    // Records outside the ranges are skipped without failing the read; even an empty list of
    // ranges returns 0.
    ASSERT_EQ(Read(file, c.ranges, accepted), 0);
    EXPECT_EQ(IdsOf(accepted), c.ids);
  }
}

TEST(PresetFileFormatTest, ValuesComeBackWithTheirShapes) {
  // The text's data includes its terminating zero.
  Bytes text = ValueRecord(15, {'a', 'b', 0});
  const Bytes file = Join({Header(), Record(1, ByteValue(200)), Record(4, ColourValue(9, 8, 7)),
                           Record(5, ValueRecord(6, {1, 0, 0, 0x80})), Record(6, text),
                           Record(7, ValueRecord(16, {})), Record(8, ValueRecord(0, {})),
                           Record(9, ValueRecord(2, {5, 0, 0, 0}, 0))});  // older numbering: Int32
  Array<ParamValue> accepted;
  ASSERT_EQ(Read(file, Ranges({{0, 10}}), accepted), 0);
  ASSERT_EQ(accepted.GetCount(), 7);
  const ParamValue *v = accepted.GetConstData();
  EXPECT_EQ(v[0].value.GetType(), VariantType::UInt8);
  EXPECT_EQ(v[0].value.GetUInt8(), 200);
  ASSERT_EQ(v[1].value.GetArrayCount(), 3u);
  Variant element;
  v[1].value.GetArrayElement(2, element);
  EXPECT_EQ(element.GetType(), VariantType::UInt8);
  EXPECT_EQ(element.GetUInt8(), 7);
  EXPECT_EQ(v[2].value.GetType(), VariantType::Int32);
  // The stored bytes 01 00 00 80 make a negative Int32. Reading it as unsigned compares the exact
  // bit pattern.
  EXPECT_EQ(v[2].value.GetUInt32(), 0x80000001u);
  EXPECT_STREQ(v[3].value.GetText(), "ab");
  EXPECT_EQ(v[4].value.GetType(), VariantType::Array);
  EXPECT_EQ(v[4].value.GetArrayCount(), 0u);
  EXPECT_EQ(v[5].value.GetType(), VariantType::Empty);
  EXPECT_EQ(v[6].value.GetType(), VariantType::Int32);
  // A file record carries only an id and a value, so the extra member has to stay empty.
  for (int i = 0; i < accepted.GetCount(); ++i) EXPECT_EQ(v[i].extra.GetType(), VariantType::Empty);
}

TEST(PresetFileFormatTest, AFileEndingAfterItsHeaderLoadsNothing) {
  Array<ParamValue> accepted;
  EXPECT_EQ(Read(Header(), Ranges({{0, 630}}), accepted), 0);
  EXPECT_EQ(accepted.GetCount(), 0);
}

TEST(PresetFileFormatTest, ADamagedFileYieldsNoValueAtAll) {
  // Most cases put these two valid records before the damage, so a reader that handed over values
  // as it went would be caught with two already accepted.
  const Bytes good = Join({Record(1, ByteValue(1)), Record(2, ColourValue(1, 2, 3))});
  // A record whose value record claims more than the record holds.
  Bytes valuePastRecord = Record(3, ByteValue(1));
  // Offset 12 skips the record's three words and lands on the value's length word. It now claims
  // 14 bytes where the record, still 25 long, has room for 13.
  ZR::WriteValueRecordWord(valuePastRecord.data() + 12, 14);
  // A colour whose second element runs past the array.
  Bytes elementPastArray = Record(3, ColourValue(1, 2, 3));
  // The offsets skip the record's words (12), the array's words (12) and two 13-byte elements
  // (26). The element there is the last, so a length of 14 reaches one byte beyond the array.
  ZR::WriteValueRecordWord(elementPastArray.data() + 12 + 12 + 26, 14);
  // Element lengths that cannot advance, or leave bytes over.
  Bytes elementTooShort = Record(3, ColourValue(1, 2, 3));
  // An element needs at least 12 bytes for its own three words, so 11 is too short even with no
  // data.
  ZR::WriteValueRecordWord(elementTooShort.data() + 12 + 12, 11);
  // The array's length correctly covers all 16 bytes, but the three after the first element are
  // too few to hold another length word.
  Bytes leftover = Record(3, ValueRecord(16, Join({ByteValue(1), Bytes{0, 0, 0}})));
  // Elements the value reader refuses.
  const Bytes badScalar = Record(3, ValueRecord(16, ValueRecord(3, {1, 2})));
  const Bytes badType = Record(3, ValueRecord(16, ValueRecord(17, {})));
  const Bytes badFormat = Record(3, ValueRecord(16, ValueRecord(3, {1}, 2)));
  const Bytes externalElement = Record(3, ValueRecord(16, ValueRecord(12, {1, 2})));
  Bytes lengthWord3 = Record(3, ByteValue(1));
  // A length of 3 would not even cover the length word itself.
  ZR::WriteValueRecordWord(lengthWord3.data(), 3);
  Bytes lengthWord15 = Record(3, ByteValue(1));
  // 15 covers the record's own words and leaves three bytes, too few for any value record.
  ZR::WriteValueRecordWord(lengthWord15.data(), 15);
  Bytes lengthPastEnd = Record(3, ByteValue(1));
  // The true length is 25. This record ends its file, so 26 asks for one byte that is not there.
  ZR::WriteValueRecordWord(lengthPastEnd.data(), 26);
  const Bytes wholeRecord = Record(3, ByteValue(1));

  const struct {
    const char *name;
    Bytes file;
  } cases[] = {
      {"shorter than a header", Bytes{2, 0, 0, 0, 0, 0, 0}},
      {"empty", Bytes()},
      {"reserved word 1", Join({Header(), good, Record(3, ByteValue(1), 1)})},
      {"length word 3", Join({Header(), good, lengthWord3})},
      {"length word 15", Join({Header(), good, lengthWord15})},
      {"length word 0", Join({Header(), good, Bytes{0, 0, 0, 0}})},
      {"length past the end", Join({Header(), good, lengthPastEnd})},
      {"last record cut short",
       Join({Header(), good, Bytes(wholeRecord.begin(), wholeRecord.end() - 1)})},
      {"a stray byte at the end", Join({Header(), good, Bytes{25}})},
      {"value past its record", Join({Header(), good, valuePastRecord})},
      {"no value type", Join({Header(), good, Record(3, ValueRecord(99, {1}))})},
      {"scalar of the wrong size", Join({Header(), good, Record(3, ValueRecord(3, {1, 2}))})},
      {"empty value with data", Join({Header(), good, Record(3, ValueRecord(0, {1}))})},
      {"external bytes", Join({Header(), good, Record(3, ValueRecord(13, {1}))})},
      {"element past its array", Join({Header(), good, elementPastArray})},
      {"element too short", Join({Header(), good, elementTooShort})},
      {"bytes left over in an array", Join({Header(), good, leftover})},
      {"element of the wrong size", Join({Header(), good, badScalar})},
      {"element of no type", Join({Header(), good, badType})},
      {"element of an unknown format", Join({Header(), good, badFormat})},
      {"external element", Join({Header(), good, externalElement})},
      {"nested too deep", Join({Header(), good, Record(3, Nested(ZR::kMaxValueDepth + 1))})},
      {"damage before good records", Join({Header(), lengthWord15, good})},
      {"damage in a record outside the ranges",
       Join({Header(), good, Record(999, ValueRecord(3, {1, 2}))})},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    Array<ParamValue> accepted;
    // The list starts with an entry in it, so the count of 0 below shows that a failed read also
    // clears what the caller had there.
    accepted.AddItem(ParamValue(77));
    EXPECT_EQ(Read(c.file, Ranges({{0, 630}}), accepted), -3);
    EXPECT_EQ(accepted.GetCount(), 0);
  }

  // The deepest nesting that is still taken.
  Array<ParamValue> accepted;
  // This is the other side of the depth limit: kMaxValueDepth arrays are accepted, while the table
  // above shows one more being refused.
  EXPECT_EQ(
      Read(Join({Header(), Record(3, Nested(ZR::kMaxValueDepth))}), Ranges({{0, 630}}), accepted),
      0);
  EXPECT_EQ(accepted.GetCount(), 1);
}

TEST(PresetFileFormatTest, WrittenFilesReadBackRecordForRecord) {
  Array<ParamValue> values;
  const Variant colour[] = {Variant::FromByte(1), Variant::FromByte(2), Variant::FromByte(3)};
  ParamValue entry(0);
  entry.value = Variant::FromByte(42);
  values.AddItem(entry);
  // The same entry is changed and added again, so the list must hold a separate copy from each
  // AddItem for the five records to differ.
  entry.id = 4;
  entry.value.SetArray(colour, 3);
  values.AddItem(entry);
  entry.id = 600;
  // A negative 64-bit value checks the width and sign: -3 is expected as FD followed by seven FF
  // bytes.
  entry.value = Variant(int64_t{-3});
  values.AddItem(entry);
  entry.id = 601;
  entry.value.SetText("text");
  values.AddItem(entry);
  entry.id = 602;
  entry.value = Variant();
  values.AddItem(entry);

  Bytes file;
  ASSERT_TRUE(ZR::WritePresetFile(values, ZR::GetPresetFileDeviceIds(0), file));
  // The expected bytes come from the helpers above, not from the reader, so a mistake shared by
  // writer and reader cannot pass unnoticed.
  EXPECT_EQ(file,
            Join({Header(), Record(0, ByteValue(42)), Record(4, ColourValue(1, 2, 3)),
                  Record(600, ValueRecord(10, {0xFD, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF})),
                  Record(601, ValueRecord(15, {'t', 'e', 'x', 't', 0})),
                  Record(602, ValueRecord(0, {}))}));

  Array<ParamValue> back;
  ASSERT_EQ(Read(file, Ranges({{0, 630}}), back), 0);
  ASSERT_EQ(back.GetCount(), values.GetCount());
  for (int32_t i = 0; i < back.GetCount(); ++i) {
    EXPECT_EQ(back.GetConstData()[i].id, values.GetConstData()[i].id);
    EXPECT_TRUE(back.GetConstData()[i].value.IsEqual(values.GetConstData()[i].value)) << i;
  }

  // Writing appends; a list of nothing is a bare header.
  Bytes appended{9};
  // The ids are written as given, even though a reader expecting (0, 0) would refuse this file.
  // The byte 9 already in the buffer must remain in front of the 12-byte header.
  ASSERT_TRUE(ZR::WritePresetFile(Array<ParamValue>(), ZR::PresetFileDeviceIds{1, 2}, appended));
  EXPECT_EQ(appended, Join({Bytes{9}, Header(2, 1, 2)}));
}

}  // namespace
