/*
 * Checks how lists of parameter values, id ranges and descriptors are stored in array variants and
 * read back. Small helpers build raw array records byte by byte or expose a value's block, so that
 * tests can compare the exact layout and feed in malformed elements the builders would not
 * produce. Other tests send records through a builder and the matching reader, then compare ids,
 * extras and values. A table of odd lists runs through the three index-based readers, and the
 * one-pass reader is held to the same answers as reading by index. The last test covers the pair
 * and the wrapped list that carry changes in notices.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "DeviceControl/GeneratedCode/Engine/Inc/ParamValues.h"
#include "ZRFramework/ObjectBase/Pair.h"
#include "ZRFramework/ObjectBase/TaggableObject.h"
#include "ZRFramework/ObjectBase/VariantSerialization.h"
#include "ZRFramework/ObjectBase/Wrapper.h"
#include "tests/trx88_device/ModelTestSupport.h"

namespace trx88_test {
namespace {

using ZR::ParamDescriptors;
using ZR::ParamRange;
using ZR::ParamRanges;
using ZR::ReadValueRecordWord;

// The value's bytes (its block, or its scalar).
std::vector<uint8_t> DataOf(const Variant &value) {
  uint32_t size = 0;
  const auto *data = static_cast<const uint8_t *>(value.GetConstData(size));
  return data == nullptr ? std::vector<uint8_t>() : std::vector<uint8_t>(data, data + size);
}

// An Array value whose block is exactly bytes (element records, well-formed or not).
Variant ArrayOfRecords(const std::vector<uint8_t> &bytes) {
  // A record starts with three 4-byte words: its total size including these 12 bytes, then 1, then
  // the type code, which is 16 for an array. Four content bytes therefore give a size word of 16.
  std::vector<uint8_t> record(12);
  ZR::WriteValueRecordWord(record.data(), static_cast<uint32_t>(12 + bytes.size()));
  ZR::WriteValueRecordWord(record.data() + 4, 1);
  ZR::WriteValueRecordWord(record.data() + 8, 16);
  record.insert(record.end(), bytes.begin(), bytes.end());
  Variant array;
  // Loading is expected to succeed even when the content is malformed, so a bad element shows only
  // when a reader reaches it. EXPECT is used because ASSERT cannot appear in a function that
  // returns a value.
  EXPECT_EQ(Variant::FromBytes(array, record.data(), record.size()), S_OK);
  return array;
}

// The record of value as an element of an array.
std::vector<uint8_t> RecordOf(const Variant &value) {
  // The block of a one-element array is just that element's record, so taking the array's data
  // yields the record with its header.
  Variant array;
  array.SetArray(&value, 1);
  return DataOf(array);
}

TEST(ParamValuesTest, OneValueIsOneThreeMemberElementRecord) {
  ParamValues list;
  ASSERT_EQ(list.SetFromParamValue(ParamDescriptor(5), U8(7)), 0);

  const std::vector<uint8_t> data = DataOf(list);
  ASSERT_EQ(list.GetType(), VariantType::Array);
  // The element's own 12-byte header plus members of 13, 16 and 12 bytes makes 53. The size must
  // be asserted before the fixed offsets below are read.
  ASSERT_EQ(data.size(), 53u);
  EXPECT_EQ(ReadValueRecordWord(&data[0]), 53u);
  EXPECT_EQ(ReadValueRecordWord(&data[8]), 16u);
  // Members: UInt8 7 (13 bytes), Int32 5 (16 bytes), Empty (12 bytes).
  const uint8_t *member = &data[12];
  EXPECT_EQ(ReadValueRecordWord(member), 13u);
  EXPECT_EQ(ReadValueRecordWord(member + 8), 3u);
  EXPECT_EQ(member[12], 7);
  // Members are packed without padding: each one starts where the size word of the previous one
  // ends it, here 13 bytes on and then 16.
  member += 13;
  EXPECT_EQ(ReadValueRecordWord(member), 16u);
  EXPECT_EQ(ReadValueRecordWord(member + 8), 6u);
  EXPECT_EQ(ReadValueRecordWord(member + 12), 5u);
  member += 16;
  EXPECT_EQ(ReadValueRecordWord(member), 12u);
  EXPECT_EQ(ReadValueRecordWord(member + 8), 0u);
}

TEST(ParamValuesTest, RecordsReadBackInOrder) {
  Variant text;
  text.SetText("Bb");
  const std::vector<ParamValue> records = {
      ParamValue(ParamDescriptor(0), text),
      ParamValue(ParamDescriptor(-200, Variant(int32_t{4})), Variant(1.5)),
      ParamValue(ParamDescriptor(629), ArrayOf({U8(0), U8(255), U8(255)})),
      ParamValue(static_cast<int32_t>(0x80000000u)),  // an empty value travels too
  };
  ParamValues list;
  ASSERT_EQ(list.SetParamValues(records.data(), static_cast<uint32_t>(records.size())), 0);
  const std::vector<ParamValue> read = ReadParamValues(list);
  // Fatal on a mismatch, because the loop and the check after it index read by the positions of
  // records.
  ASSERT_EQ(read.size(), records.size());
  for (size_t i = 0; i < records.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(read[i].id, records[i].id);
    EXPECT_TRUE(read[i].extra.IsEqual(records[i].extra));
    EXPECT_TRUE(read[i].value.IsEqual(records[i].value));
  }
  // The bit pattern 0x80000000 must survive as a signed id, the lowest int32_t, and not be taken
  // for an error or clamped.
  EXPECT_LT(read[3].id, 0);
}

TEST(ParamValuesTest, BuildersWithNothingToBuildLeaveTheListAlone) {
  ParamValues values;
  values.SetFromParamValue(ParamDescriptor(1), U8(2));
  const ParamValue record(3);
  // A null pointer with a count and a valid pointer with count 0 are refused alike, and the one
  // value stored before is still there afterwards.
  EXPECT_EQ(values.SetParamValues(nullptr, 1), ZR::kParamListMissing);
  EXPECT_EQ(values.SetParamValues(&record, 0), ZR::kParamListMissing);
  EXPECT_EQ(values.GetArrayCount(), 1u);

  ParamRanges ranges;
  const ParamRange range{0, 630};
  ASSERT_EQ(ranges.SetRanges(&range, 1), 0);
  EXPECT_EQ(ranges.SetRanges(&range, 0), ZR::kParamListMissing);
  EXPECT_EQ(ranges.SetRanges(nullptr, 3), ZR::kParamListMissing);
  ParamRange read;
  ASSERT_EQ(ranges.GetRange(0, read), 0);
  EXPECT_EQ(read.first, 0);
  EXPECT_EQ(read.count, 630);
}

TEST(ParamValuesTest, DescriptorsCoverEveryIdOfEveryRange) {
  ParamRanges ranges;
  const ParamRange all{0, 630};
  ranges.SetRanges(&all, 1);
  ParamDescriptors descriptors;
  ASSERT_EQ(descriptors.SetFromRanges(ranges), 0);
  ASSERT_EQ(descriptors.GetArrayCount(), 630u);
  for (uint32_t i = 0; i < 630; ++i) {
    int32_t id = 0;
    // Starts as an Int32 so that finding it Empty proves the call cleared it; descriptors made
    // from ranges carry no extra.
    Variant extra(int32_t{9});
    ASSERT_EQ(descriptors.GetParamDescriptor(i, id, extra), 0);
    ASSERT_EQ(id, static_cast<int32_t>(i));
    ASSERT_EQ(extra.GetType(), VariantType::Empty);
  }

  // Range after range; a range without ids adds nothing.
  const ParamRange several[] = {{10, 2}, {-5, 0}, {-3, -4}, {-130, 2}};
  // {10, 2} gives 10 and 11, the zero and negative counts give nothing, and {-130, 2} counts
  // upwards to -130 and -129.
  ranges.SetRanges(several, 4);
  descriptors.SetFromRanges(ranges);
  std::vector<int32_t> ids;
  for (uint32_t i = 0; i < descriptors.GetArrayCount(); ++i) {
    int32_t id = 0;
    Variant extra;
    descriptors.GetParamDescriptor(i, id, extra);
    ids.push_back(id);
  }
  EXPECT_EQ(ids, (std::vector<int32_t>{10, 11, -130, -129}));

  EXPECT_EQ(ParamDescriptors(ParamRange{512, 10}).GetArrayCount(), 10u);
}

TEST(ParamValuesTest, NoRangesGiveAnEmptyList) {
  // Starts with three descriptors, so the empty result shows that the earlier content is replaced,
  // not kept or appended to.
  ParamDescriptors descriptors(ParamRange{0, 3});
  EXPECT_EQ(descriptors.SetFromRanges(ParamRanges()), 0);
  EXPECT_EQ(descriptors.GetType(), VariantType::Array);
  EXPECT_EQ(descriptors.GetSize(), 0u);
}

// What the three readers make of one list.
struct ReaderCase {
  const char *name;
  Variant list;
  uint32_t index;
  int32_t valuesResult;       // ParamValues::GetParamValue
  int32_t descriptorsResult;  // ParamDescriptors::GetParamDescriptor
  int32_t rangesResult;       // ParamRanges::GetRange
};

// In the expected results, -4 means no element could be reached at that index and -7 means the
// element is there but has the wrong shape. Values need three members, while descriptors and
// ranges need two, so the last two well-formed cases mirror each other.
std::vector<ReaderCase> ReaderCases() {
  const Variant twoMembers = ArrayOf({Variant(int32_t{7}), Variant(int32_t{8})});
  const Variant threeMembers = ArrayOf({U8(1), Variant(int32_t{8}), Variant()});
  return {
      {"notAnArray", Variant(int32_t{5}), 0, -4, -4, -4},
      {"emptyArray", ArrayOf({}), 0, -4, -4, -4},
      {"pastTheEnd", ArrayOf({threeMembers, threeMembers}), 3, -4, -4, -4},
      {"elementNotAnArray", ArrayOf({U8(1)}), 0, -7, -7, -7},
      {"twoMembers", ArrayOf({twoMembers}), 0, -7, 0, 0},
      {"threeMembers", ArrayOf({threeMembers}), 0, 0, -7, -7},
      // Four bytes cannot hold a record.
      {"tooShort", ArrayOfRecords({1, 2, 3, 4}), 0, -4, -4, -4},
  };
}

class ListReaders : public testing::TestWithParam<ReaderCase> {};

TEST_P(ListReaders, AnswerMissingAndWrongShapeElements) {
  const ReaderCase &c = GetParam();

  ParamValues values;
  // Assigning through the base replaces the stored variant directly, which lets the list hold
  // content its builders would never make.
  static_cast<Variant &>(values) = c.list;
  Variant value(int32_t{3});
  int32_t id = 99;
  Variant extra(int32_t{42});
  EXPECT_EQ(values.GetParamValue(c.index, value, id, extra), c.valuesResult);
  if (c.valuesResult != 0) {
    EXPECT_EQ(value.GetType(), VariantType::Empty);
    EXPECT_EQ(id, -1);
    EXPECT_EQ(extra.GetInt32(), 42) << "extra keeps what it held";
  }

  ParamDescriptors descriptors;
  static_cast<Variant &>(descriptors) = c.list;
  // Both are set again because the previous reader may have overwritten them. Unlike that reader,
  // this one clears extra on failure.
  id = 99;
  extra = Variant(int32_t{42});
  EXPECT_EQ(descriptors.GetParamDescriptor(c.index, id, extra), c.descriptorsResult);
  if (c.descriptorsResult != 0) {
    EXPECT_EQ(id, -1);
    EXPECT_EQ(extra.GetType(), VariantType::Empty);
  }

  ParamRanges ranges;
  static_cast<Variant &>(ranges) = c.list;
  ParamRange range{77, 88};
  EXPECT_EQ(ranges.GetRange(c.index, range), c.rangesResult);
  // The two failures differ here: an unreachable element resets the range to -1 and 0, while one
  // of the wrong shape leaves the caller's 77 and 88 untouched.
  if (c.rangesResult == -4) {
    EXPECT_EQ(range.first, -1);
    EXPECT_EQ(range.count, 0);
  } else if (c.rangesResult == -7) {
    EXPECT_EQ(range.first, 77);
    EXPECT_EQ(range.count, 88);
  }
}

// The case name becomes part of the test name, so it must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(All, ListReaders, testing::ValuesIn(ReaderCases()),
                         [](const auto &info) { return std::string(info.param.name); });

// The reader that walks a list once gives, element by element, what reading each element by
// its index gives, and as many elements as the list counts.
TEST(ParamValuesTest, TheReaderReadsEachElementAsReadingItByIndexDoes) {
  const Variant good = ArrayOf({U8(1), Variant(int32_t{8}), Variant(int32_t{2})});
  const Variant other = ArrayOf({U8(9), Variant(int32_t{600}), Variant()});
  const Variant twoMembers = ArrayOf({Variant(int32_t{7}), Variant(int32_t{8})});
  const struct {
    const char *name;
    Variant list;
  } cases[] = {
      {"notAnArray", Variant(int32_t{5})},
      {"empty", ArrayOf({})},
      {"wellFormed", ArrayOf({good, other, good})},
      {"wrongShapesAmongThem", ArrayOf({good, twoMembers, U8(3), other})},
      {"tooShortToHoldARecord", ArrayOfRecords({1, 2, 3, 4})},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    ParamValues list;
    static_cast<Variant &>(list) = c.list;
    ZR::ParamValuesReader reader(list);
    uint32_t index = 0;
    for (;; ++index) {
      Variant value;
      int32_t id = 99;
      Variant extra(int32_t{42});
      // 1 is none of the results expected in the table of cases, so a Next that forgot to set it
      // would fail the comparison.
      int32_t result = 1;
      if (!reader.Next(value, id, extra, result)) break;
      Variant expectedValue;
      // Same starting values as on the reader's side, so outputs left untouched are compared as
      // well as those written.
      int32_t expectedId = 99;
      Variant expectedExtra(int32_t{42});
      EXPECT_EQ(result, list.GetParamValue(index, expectedValue, expectedId, expectedExtra));
      EXPECT_EQ(id, expectedId);
      EXPECT_TRUE(value.IsEqual(expectedValue));
      EXPECT_TRUE(extra.IsEqual(expectedExtra));
    }
    // The loop breaks before counting the failed call, so index is the number of elements the
    // reader delivered.
    EXPECT_EQ(index, list.GetArrayCount());
  }
}

TEST(ParamValuesTest, UnreadableMemberLeavesItsOutputEmpty) {
  // Member 0 carries an unknown type code; members 1 and 2 are fine.
  std::vector<uint8_t> bad(13);
  ZR::WriteValueRecordWord(bad.data(), 13);
  ZR::WriteValueRecordWord(bad.data() + 4, 1);
  ZR::WriteValueRecordWord(bad.data() + 8, 99);
  std::vector<uint8_t> members = bad;
  for (const Variant &member : {Variant(int32_t{12}), Variant(int32_t{4})}) {
    const std::vector<uint8_t> record = RecordOf(member);
    members.insert(members.end(), record.begin(), record.end());
  }
  ParamValues list;
  const Variant element = ArrayOfRecords(members);
  static_cast<Variant &>(list) = ArrayOf({element});

  Variant value(int32_t{3});
  int32_t id = 0;
  Variant extra;
  // The element has its three members, so the call still succeeds; only the unreadable one comes
  // back Empty, replacing the 3 that value held.
  ASSERT_EQ(list.GetParamValue(0, value, id, extra), 0);
  EXPECT_EQ(value.GetType(), VariantType::Empty);
  EXPECT_EQ(id, 12);
  EXPECT_EQ(extra.GetInt32(), 4);
}

// The payloads of change notices: one value as a pair whose text is the unsigned id, several as
// a wrapped list.
TEST(ParamValuesTest, ChangePayloadsCarryTheRecords) {
  using ChangePair =
      ZR::LPair<ParamDescriptor, Variant, &ZR::ParamDescriptorToString, ZR::LTaggableObject>;
  const struct {
    int32_t id;
    const wchar_t *text;
  } cases[] = {{0, L"0"}, {629, L"629"}, {-1, L"4294967295"}, {-200, L"4294967096"}};
  for (const auto &c : cases) {
    const RCPtr<ChangePair> pair(new ChangePair(ParamDescriptor(c.id), U8(1)));
    // The text shows the id modulo 2^32, so -200 reads as 4294967296 - 200 = 4294967096, while
    // first.id keeps its sign.
    EXPECT_EQ(std::wstring(pair->ToString().GetData()), std::wstring(c.text));
    EXPECT_EQ(pair->first.id, c.id);
  }

  const RCPtr<ZR::LWrapper<ParamValues, ZR::LRefCountedObject>> wrapped(
      new ZR::LWrapper<ParamValues, ZR::LRefCountedObject>());
  const ParamValue records[] = {ParamValue(ParamDescriptor(1), U8(2)),
                                ParamValue(ParamDescriptor(2), U8(3)),
                                ParamValue(ParamDescriptor(3), U8(4))};
  // The wrapper is used as the list itself: it is filled through the same builder and read back by
  // dereferencing the pointer.
  ASSERT_EQ(wrapped->SetParamValues(records, 3), 0);
  EXPECT_EQ(ReadParamValues(*wrapped).size(), 3u);
}

}  // namespace
}  // namespace trx88_test
