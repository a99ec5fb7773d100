/*
 * Checks the plain Variant: reading one type through another's getter, access to the stored bytes,
 * copying, equality and order. The tests are mostly tables of values with expected results, with
 * names passed to SCOPED_TRACE so that a failure shows its row. Values that no constructor call
 * here produces, such as bytes or a boolean byte of 2, are read from handmade records by
 * FromRecord. The expected numbers fix the conversion and ordering rules themselves, including
 * ties and narrowing that may look odd, so a change to one is a change of behaviour.
 */
#include "ZRFramework/ObjectBase/Variant.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <new>
#include <string>
#include <vector>

#include "ZRFramework/ObjectBase/VariantEx.h"
#include "VariantTestSupport.h"

namespace ZR {
namespace {

using test::Bytes;
using test::Record;
using T = VariantType;

// The record may die after this returns, so the value has to hold its own copy of the data.
Variant FromRecord(const Bytes &record) {
  Variant value;
  value.FromBytes(record.data(), record.size());
  return value;
}

using test::TextValue;

// SetArray writes the elements into the array's own block, so the vector can go at the end of the
// call. An empty list gives a value of type Array without data, which is not the same as Empty.
Variant ArrayOf(std::vector<Variant> elements) {
  Variant array;
  array.SetArray(elements.data(), static_cast<uint32_t>(elements.size()));
  return array;
}

// Also used to write negative numbers as their 64-bit pattern: kU64Max - 299 is 2^64 - 300, the
// reading of -300.
constexpr uint64_t kU64Max = std::numeric_limits<uint64_t>::max();

// ---- Getters ----

struct IntegerReadings {
  const char *name;
  Variant value;
  int8_t i8;
  // An integer is cut to its low byte: -300 is 0xFED4 in 16 bits, so 0xD4 reads as 212 here and as
  // -44 in i8.
  uint8_t u8;
  int16_t i16;
  // An int8 of -1 is 255 here and not 65535: the stored byte is extended with zeros for this
  // getter, while GetInt16 extends its sign and GetUInt32 gives 4294967295.
  uint16_t u16;
  int32_t i32;
  uint32_t u32;
  // Bytes are read low byte first, and at most the first eight count. 01 02 03 gives 0x030201 =
  // 197121, and in the nine-byte case the final 9 has no effect.
  int64_t i64;
  uint64_t u64;
  // Text reads as its length here as well, "abc" as 3.0, and an array as 0.0 whatever it contains.
  double d;
  // Does not follow the integer readings: -0.4f rounds to 0 but is true, and an array of one
  // element is true although its number getters give 0. Empty text and an empty array are false.
  bool b;
};

TEST(VariantGetters, EveryTypeReadsThroughEveryIntegerGetterByTheFixedRules) {
  const IntegerReadings cases[] = {
      {"empty", Variant(), 0, 0, 0, 0, 0, 0, 0, 0, 0.0, false},
      {"bool true", Variant(true), 1, 1, 1, 1, 1, 1, 1, 1, 1.0, true},
      // A stored boolean byte of 2 is 1 through the 8-bit getters only.
      {"bool byte 2", FromRecord(Record(T::Bool, {2})), 1, 1, 2, 2, 2, 2, 2, 2, 2.0, true},
      {"int8 -1", Variant(int8_t{-1}), -1, 255, -1, 255, -1, 4294967295u, -1, kU64Max, -1.0, true},
      {"uint8 200", Variant(uint8_t{200}), -56, 200, 200, 200, 200, 200, 200, 200, 200.0, true},
      {"int16 -300", Variant(int16_t{-300}), -44, 212, -300, 65236, -300, 4294966996u, -300,
       kU64Max - 299, -300.0, true},
      {"uint16 65535", Variant(uint16_t{65535}), -1, 255, -1, 65535, 65535, 65535, 65535, 65535,
       65535.0, true},
      {"int32 -70000", Variant(int32_t{-70000}), -112, 144, -4464, 61072, -70000, 4294897296u,
       -70000, kU64Max - 69999, -70000.0, true},
      {"uint32 max", Variant(uint32_t{4294967295u}), -1, 255, -1, 65535, -1, 4294967295u,
       4294967295, 4294967295, 4294967295.0, true},
      {"int64", Variant(int64_t{0x123456789ABCDEF0}), -16, 240, -8464, 57072, -1698898192,
       2596069104u, 0x123456789ABCDEF0, 0x123456789ABCDEF0, 1311768467463790320.0, true},
      {"uint64 max", Variant(kU64Max), -1, 255, -1, 65535, -1, 4294967295u, -1, kU64Max,
       18446744073709551616.0, true},
      {"double 2.5", Variant(2.5), 3, 3, 3, 3, 3, 3, 3, 3, 2.5, true},
      {"double -2.5", Variant(-2.5), -3, 253, -3, 65533, -3, 4294967293u, -3, kU64Max - 2, -2.5,
       true},
      {"double 300.4", Variant(300.4), 44, 44, 300, 300, 300, 300, 300, 300, 300.4, true},
      {"float 2.5", Variant(2.5f), 3, 3, 3, 3, 3, 3, 3, 3, 2.5, true},
      {"float -0.4", Variant(-0.4f), 0, 0, 0, 0, 0, 0, 0, 0, static_cast<double>(-0.4f), true},
      // Outside the 32-bit range the narrow getters read 0 and GetInt32 the lowest value.
      {"double 1e10", Variant(1e10), 0, 0, 0, 0, std::numeric_limits<int32_t>::min(), 4294967295u,
       10000000000, 10000000000, 1e10, true},
      {"bytes 01 02 03", FromRecord(Record(T::Bytes, {1, 2, 3})), 1, 1, 513, 513, 197121, 197121,
       197121, 197121, 197121.0, true},
      {"bytes of 9", FromRecord(Record(T::Bytes, {1, 0, 0, 0, 0, 0, 0, 0x80, 9})), 1, 1, 1, 1, 1,
       1, std::numeric_limits<int64_t>::min() + 1, 0x8000000000000001u, -9223372036854775807.0,
       true},
      {"text abc", TextValue("abc"), 3, 3, 3, 3, 3, 3, 3, 3, 3.0, true},
      {"empty text", TextValue(""), 0, 0, 0, 0, 0, 0, 0, 0, 0.0, false},
      {"array of one", ArrayOf({Variant(int32_t{5})}), 0, 0, 0, 0, 0, 0, 0, 0, 0.0, true},
      {"empty array", ArrayOf({}), 0, 0, 0, 0, 0, 0, 0, 0, 0.0, false},
  };
  for (const IntegerReadings &c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.value.GetInt8(), c.i8);
    EXPECT_EQ(c.value.GetUInt8(), c.u8);
    EXPECT_EQ(c.value.GetInt16(), c.i16);
    EXPECT_EQ(c.value.GetUInt16(), c.u16);
    EXPECT_EQ(c.value.GetInt32(), c.i32);
    EXPECT_EQ(c.value.GetUInt32(), c.u32);
    EXPECT_EQ(c.value.GetInt64(), c.i64);
    EXPECT_EQ(c.value.GetUInt64(), c.u64);
    EXPECT_EQ(c.value.GetDouble(), c.d);
    EXPECT_EQ(c.value.GetBool(), c.b);
  }
}

// The same bits convert differently by type: all ones are 2^64 as a uint64 but -1 as four plain
// bytes, which read as a signed integer. The uint32 maximum is expected as 4294967296 because a
// float has too few digits for 4294967295 and rounds up.
TEST(VariantGetters, FloatReadingsWidenNarrowAndConvertByTheTypesSignedness) {
  struct Case {
    const char *name;
    Variant value;
    float f;
  } cases[] = {
      {"uint64 max", Variant(kU64Max), 18446744073709551616.0f},
      {"int64 min", Variant(std::numeric_limits<int64_t>::min()), -9223372036854775808.0f},
      {"uint32 max", Variant(uint32_t{4294967295u}), 4294967296.0f},
      {"double 0.1", Variant(0.1), 0.1f},
      {"double beyond float", Variant(1e300), std::numeric_limits<float>::infinity()},
      {"double below float", Variant(-1e300), -std::numeric_limits<float>::infinity()},
      {"text abc", TextValue("abc"), 3.0f},
      {"bytes", FromRecord(Record(T::Bytes, {0xFF, 0xFF, 0xFF, 0xFF})), -1.0f},
      {"empty", Variant(), 0.0f},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.value.GetFloat(), c.f);
  }
}

// NaN counts as true because it is not zero, yet the integer getters tested here give 0 for it. It
// is checked with isnan, as NaN compares unequal even to itself.
TEST(VariantGetters, NanIsTrueAndOtherwiseNeverFails) {
  const Variant nan(std::numeric_limits<double>::quiet_NaN());
  EXPECT_TRUE(nan.GetBool());
  EXPECT_EQ(nan.GetInt8(), 0);
  EXPECT_EQ(nan.GetInt64(), 0);
  EXPECT_EQ(nan.GetUInt64(), 0u);
  EXPECT_TRUE(std::isnan(nan.GetFloat()));
  // The sign bit alone does not make a value negative: minus zero is not below zero.
  EXPECT_TRUE(Variant(-0.0).IsNegative() == false);
  EXPECT_FALSE(Variant(0.0).GetBool());
}

TEST(VariantGetters, ConstDataGivesTheValuesOwnBytes) {
  struct Case {
    const char *name;
    Variant value;
    Bytes constData;
    bool writable;
  } cases[] = {
      {"empty", Variant(), {}, true},
      {"bool", Variant(true), {1}, true},
      {"int16", Variant(int16_t{0x1234}), {0x34, 0x12}, true},
      {"float", Variant(1.0f), {0, 0, 0x80, 0x3F}, true},
      {"uint64", Variant(uint64_t{0x0102030405060708}), {8, 7, 6, 5, 4, 3, 2, 1}, true},
      {"text", TextValue("ab"), {'a', 'b', 0}, true},
      {"bytes", FromRecord(Record(T::Bytes, {9, 8})), {9, 8}, true},
      // An array's records are read, never written in place.
      {"array", ArrayOf({Variant()}), Record(T::Empty, {}), false},
  };
  // The reference is not const because GetData hands out a writable pointer and is called on the
  // stored value itself.
  for (Case &c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(test::DataOf(c.value), c.constData);
    // A starting value that no case expects, so the array case proves that GetData sets the size
    // to 0 along with returning null.
    uint32_t size = 99;
    void *data = c.value.GetData(size);
    if (c.writable) {
      uint32_t constSize = 0;
      EXPECT_EQ(data, c.value.GetConstData(constSize));
      EXPECT_EQ(size, constSize);
    } else {
      EXPECT_EQ(data, nullptr);
      EXPECT_EQ(size, 0u);
    }
  }
  EXPECT_STREQ(TextValue("ab").GetText(), "ab");
  // Null tells a value that is not text from empty text, which has a pointer to its closing zero.
  EXPECT_EQ(Variant(int32_t{1}).GetText(), nullptr);
}

// ---- Copies ----

TEST(VariantCopy, BlocksAreCopiedDeeply) {
  const Variant source = FromRecord(Record(T::Bytes, {1, 2, 3}));
  Variant copy(source);
  uint32_t size = 0;
  auto *bytes = static_cast<uint8_t *>(copy.GetData(size));
  ASSERT_EQ(size, 3u);
  // Writes straight into the copy's block; if the two values shared it, the source would now start
  // with 0x55 too.
  bytes[0] = 0x55;
  EXPECT_EQ(test::DataOf(source), (Bytes{1, 2, 3}));
  EXPECT_EQ(test::DataOf(copy), (Bytes{0x55, 2, 3}));

  // Through both kinds of value, in both directions, each holding its own block.
  VariantEx ex(source);
  Variant back;
  back = ex;
  EXPECT_TRUE(back.IsEqual(source));
  EXPECT_NE(test::DataOf(ex).data(), test::DataOf(back).data());
}

TEST(VariantCopy, CopyingAValueOntoItselfKeepsIt) {
  Variant text = TextValue("keep");
  // Assigning through a reference still reaches the same object but avoids the compiler warning
  // for a plain self-assignment. The copy must not release the block before reading it.
  const Variant &same = text;
  text = same;
  EXPECT_STREQ(text.GetText(), "keep");
}

TEST(VariantCopy, SetTextMayTakeTheValuesOwnText) {
  Variant text = TextValue("hello world");
  // The argument points into the block that SetText is about to replace, so the new text has to be
  // copied before the old block is released. Five letters and the zero make the size 6.
  text.SetText(text.GetText() + 6);
  EXPECT_STREQ(text.GetText(), "world");
  EXPECT_EQ(text.GetSize(), 6u);
}

TEST(VariantCopy, DetachValueLeavesItEmpty) {
  Variant text = TextValue("x");
  text.DetachValue();
  EXPECT_EQ(text.GetType(), T::Empty);
  EXPECT_EQ(text.GetSize(), 0u);
  EXPECT_EQ(text.GetText(), nullptr);
}

// A value whose heap is exhausted.
class NoBlockVariant : public Variant {
 protected:
  // Takes effect only after construction: while the base constructor runs, virtual calls still go
  // to the base version. That is why the test fills the value with CopyFrom rather than through a
  // constructor.
  void *Allocate(uint32_t) override { return nullptr; }
};

// The setters react differently when there is no block. CopyFrom quietly leaves Empty, SetArray
// leaves an array without data, and SetText and FromBytes throw.
TEST(VariantCopy, WithoutABlockCopiesLeaveEmptyAndTextRaisesBadAlloc) {
  NoBlockVariant value;
  value.CopyFrom(FromRecord(Record(T::Bytes, {1})));
  EXPECT_EQ(value.GetType(), T::Empty);
  EXPECT_EQ(value.GetSize(), 0u);

  // Scalars need no block.
  value.CopyFrom(Variant(int32_t{4}));
  EXPECT_EQ(value.GetInt32(), 4);

  const Variant elements[] = {Variant(true)};
  // The result is 16 as on success, so it names the type that was set and says nothing about the
  // data; only the size of 0 shows that the elements are missing.
  EXPECT_EQ(value.SetArray(elements, 1), 16);
  EXPECT_EQ(value.GetType(), T::Array);
  EXPECT_EQ(value.GetSize(), 0u);

  // Written as try and catch because EXPECT_THROW checks only the type of the exception, and the
  // message is part of what is expected here.
  try {
    value.SetText("abc");
    FAIL() << "no exception";
  } catch (const std::bad_alloc &e) {
    EXPECT_STREQ(e.what(), "bad allocation");
  }
  const Bytes record = Record(T::Bytes, {1, 2});
  // The record is well formed, so the exception comes from asking for the block and not from
  // checking the header.
  EXPECT_THROW(value.FromBytes(record.data(), record.size()), std::bad_alloc);
}

// ---- Equality and order ----

TEST(VariantCompare, EqualityNeedsTheSameTypeAndValue) {
  // Numbers of different types are unequal even if their values agree, as int32 1 and uint32 1
  // show, and text "a" differs from the same two bytes stored as Bytes. Floating-point values
  // compare by value and not by bit pattern, so 0.0 equals -0.0 and NaN does not equal NaN.
  struct Case {
    const char *name;
    Variant a, b;
    bool equal;
  } cases[] = {
      {"empties", Variant(), Variant(), true},
      {"int32 vs uint32", Variant(int32_t{1}), Variant(uint32_t{1}), false},
      {"int16", Variant(int16_t{-7}), Variant(int16_t{-7}), true},
      {"float", Variant(0.5f), Variant(0.5f), true},
      {"zero and minus zero", Variant(0.0), Variant(-0.0), true},
      {"nan", Variant(std::nan("")), Variant(std::nan("")), false},
      {"bytes by content", FromRecord(Record(T::Bytes, {1, 2})),
       FromRecord(Record(T::Bytes, {1, 2})), true},
      {"bytes differ", FromRecord(Record(T::Bytes, {1, 2})), FromRecord(Record(T::Bytes, {1, 3})),
       false},
      {"bytes lengths", FromRecord(Record(T::Bytes, {1})), FromRecord(Record(T::Bytes, {1, 0})),
       false},
      {"texts", TextValue("a"), TextValue("a"), true},
      {"text vs bytes", TextValue("a"), FromRecord(Record(T::Bytes, {'a', 0})), false},
      {"arrays", ArrayOf({Variant(true)}), ArrayOf({Variant(true)}), true},
      {"empty arrays", ArrayOf({}), ArrayOf({}), true},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.a.IsEqual(c.b), c.equal);
    EXPECT_EQ(c.b.IsEqual(c.a), c.equal);
  }
}

TEST(VariantCompare, IsNegativeOnlyForSignedTypesAndFloats) {
  EXPECT_TRUE(Variant(int8_t{-1}).IsNegative());
  EXPECT_TRUE(Variant(int64_t{-1}).IsNegative());
  EXPECT_TRUE(Variant(-0.5f).IsNegative());
  EXPECT_FALSE(Variant(uint32_t{0xFFFFFFFF}).IsNegative());
  EXPECT_FALSE(Variant(kU64Max).IsNegative());
  // A plain Variant does not parse text, so the minus sign in "-1" means nothing to it.
  EXPECT_FALSE(TextValue("-1").IsNegative());
}

struct OrderCase {
  const char *name;
  Variant a, b;
  // Both directions are listed because both can be false. That is a tie, and a tie does not mean
  // IsEqual: int64 5 and double 5.4 tie, although their types differ.
  bool aBeforeB, bBeforeA;
};

// Within one type, blocks compare by size first, so "b" comes before "ab". At equal size, Bytes
// compare unsigned and text signed: 0x80 is 128 and follows 0x61 as Bytes, but is -128 and
// precedes "a" as text. Arrays compare element by element, and their count decides only if the
// shared elements tie, so {Empty, 9} precedes {0}.
TEST(VariantCompare, IsLessOrdersAcrossAndWithinTypes) {
  const OrderCase cases[] = {
      {"empty first", Variant(), Variant(int32_t{-5}), true, false},
      {"empty vs empty", Variant(), Variant(), false, false},
      {"uint8 200 vs int16 300 as doubles", Variant(uint8_t{200}), Variant(int16_t{300}), true,
       false},
      {"bool vs double", Variant(true), Variant(0.5), false, true},
      {"int64 -1 vs uint64 0 by sign", Variant(int64_t{-1}), Variant(uint64_t{0}), true, false},
      {"int64 -5 vs uint32 3 by sign", Variant(int64_t{-5}), Variant(uint32_t{3}), true, false},
      {"int64 2 vs int32 3", Variant(int64_t{2}), Variant(int32_t{3}), true, false},
      // A float against a 64-bit integer compares its rounded integer reading.
      {"int64 5 vs double 5.4", Variant(int64_t{5}), Variant(5.4), false, false},
      {"int64 5 vs double 5.6", Variant(int64_t{5}), Variant(5.6), true, false},
      {"uint64 max vs double 1e20", Variant(kU64Max), Variant(1e20), true, false},
      {"double -1e19 vs int64 min", Variant(-1e19), Variant(std::numeric_limits<int64_t>::min()),
       true, false},
      // Two 64-bit integers of the same sign compare as doubles, which cannot tell these apart.
      {"64-bit integers as doubles", Variant(int64_t{(int64_t{1} << 62) + 1}),
       Variant(uint64_t{1} << 62), false, false},
      {"bytes of 8 vs int32 byte by byte", FromRecord(Record(T::Bytes, {1, 0, 0, 0, 0, 0, 0, 0})),
       Variant(int32_t{2}), true, false},
      {"bytes of 8 vs int32 first byte larger",
       FromRecord(Record(T::Bytes, {3, 0, 0, 0, 0, 0, 0, 0})), Variant(int32_t{2}), false, true},
      {"short bytes vs scalar", FromRecord(Record(T::Bytes, {0xFF, 0xFF, 0xFF})),
       Variant(int8_t{0}), true, false},
      {"text vs int32 by length", TextValue("abc"), Variant(int32_t{0}), true, false},
      {"int8 signed", Variant(int8_t{-1}), Variant(int8_t{1}), true, false},
      {"uint8 unsigned", Variant(uint8_t{255}), Variant(uint8_t{1}), false, true},
      {"int64 signed", Variant(int64_t{-1}), Variant(int64_t{0}), true, false},
      {"uint64 unsigned", Variant(kU64Max), Variant(uint64_t{0}), false, true},
      {"float", Variant(-1.5f), Variant(1.0f), true, false},
      {"nan", Variant(std::nan("")), Variant(1.0), false, false},
      {"bytes by size", FromRecord(Record(T::Bytes, {9})), FromRecord(Record(T::Bytes, {0, 0})),
       true, false},
      {"bytes unsigned", FromRecord(Record(T::Bytes, {0x80})), FromRecord(Record(T::Bytes, {0x61})),
       false, true},
      {"equal bytes", FromRecord(Record(T::Bytes, {1})), FromRecord(Record(T::Bytes, {1})), false,
       false},
      {"shorter text first", TextValue("b"), TextValue("ab"), true, false},
      {"text bytes signed", TextValue("\x80"), TextValue("a"), true, false},
      {"equal texts", TextValue("a"), TextValue("a"), false, false},
      {"array prefix first", ArrayOf({Variant(uint8_t{1})}),
       ArrayOf({Variant(uint8_t{1}), Variant(uint8_t{0})}), true, false},
      {"first differing element decides", ArrayOf({Variant(int32_t{1}), Variant(int32_t{5})}),
       ArrayOf({Variant(int32_t{2}), Variant(int32_t{0})}), true, false},
      {"elements of different types", ArrayOf({Variant(), Variant(int32_t{9})}),
       ArrayOf({Variant(int32_t{0})}), true, false},
      {"nested arrays", ArrayOf({ArrayOf({TextValue("b")})}), ArrayOf({ArrayOf({TextValue("c")})}),
       true, false},
  };
  for (const OrderCase &c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.a.IsLess(c.b), c.aBeforeB);
    EXPECT_EQ(c.b.IsLess(c.a), c.bBeforeA);
  }
}

// Beyond kMaxValueDepth the comparison treats the contents as a tie, so two values that differ
// only further down are not ordered either way. Code that sorts by IsLess will regard them as
// equivalent.
TEST(VariantCompare, OrderingStopsDescendingBelowTheDeepestLevel) {
  const struct {
    int depth;
    bool ordered;
  } cases[] = {{1, true}, {kMaxValueDepth, true}, {kMaxValueDepth + 1, false}, {200, false}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.depth);
    // The two values differ only in the innermost number, so the order can be found only by
    // descending through all the arrays.
    const Variant one = test::Nested(Variant(int32_t{1}), c.depth);
    const Variant two = test::Nested(Variant(int32_t{2}), c.depth);
    EXPECT_EQ(one.IsLess(two), c.ordered);
    EXPECT_FALSE(two.IsLess(one));
  }
  // Element counts still decide at the deepest level.
  Variant pair[] = {Variant(), Variant()};
  Variant twoElements;
  twoElements.SetArray(pair, 2);
  // The innermost arrays hold one and two Empty values. Their shared elements tie in any case, so
  // only the counts 1 and 2 can produce an order.
  const Variant shallow = test::Nested(ArrayOf({Variant()}), kMaxValueDepth);
  const Variant wide = test::Nested(twoElements, kMaxValueDepth);
  EXPECT_TRUE(shallow.IsLess(wide));
  EXPECT_FALSE(wide.IsLess(shallow));
}

TEST(VariantCompare, HostileNestingDepthDoesNotExhaustTheStack) {
  // Far beyond kMaxValueDepth, and deep enough that one nested call per level could use up the
  // stack.
  const int depth = 20000;
  const Bytes a = test::DeeplyNestedRecord(depth, Record(T::Int32, {1, 0, 0, 0}));
  const Bytes b = test::DeeplyNestedRecord(depth, Record(T::Int32, {2, 0, 0, 0}));
  Variant x, y;
  ASSERT_EQ(x.FromBytes(a.data(), a.size()), S_OK);
  ASSERT_EQ(y.FromBytes(b.data(), b.size()), S_OK);
  EXPECT_FALSE(x.IsLess(y));
  EXPECT_FALSE(y.IsLess(x));
  // The depth limit applies to the order only: IsEqual still sees the difference in the innermost
  // number, so neither value is less and yet they are not equal.
  EXPECT_FALSE(x.IsEqual(y));
}

}  // namespace
}  // namespace ZR
