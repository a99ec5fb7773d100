/*
 * Checks the value table on its own, without modules or a link: 630 cells, each holding either a
 * plain value or a list of entries sorted by key. A write answers 0 when the cell changed, 1 when
 * it did not and -1 when it was refused; a read answers 0, 1 for a missing entry or -1. Writes go
 * through Set with notification on, so CountingCache records what was really stored, and Get and
 * Entries read it back. Each test starts with a new cache, but within a test later checks build on
 * earlier writes.
 */
#include <gtest/gtest.h>

#include <vector>

#include "DeviceControl/GeneratedCode/Engine/Src/ParamCache.h"
#include "tests/trx88_device/ModelTestSupport.h"

namespace trx88_test {
namespace {

using ZR::LParamCache;

Variant Key(int32_t key) { return Variant(key); }

// Builds a key with one Int32 step per nesting level: {1, 2} means entry 2 of the list held by
// entry 1. No steps give an empty array, which the cache refuses as a key.
Variant PathKey(const std::vector<int32_t> &steps) {
  std::vector<Variant> members;
  for (int32_t step : steps) members.emplace_back(step);
  Variant key;
  key.SetArray(members.data(), static_cast<uint32_t>(members.size()));
  return key;
}

// Counts the values it is told about.
class CountingCache : public LParamCache {
 public:
  // The constructor is private, so a cache can be made only here and is held by an RCPtr from the
  // start.
  static RCPtr<CountingCache> Create(uint32_t count) { return new CountingCache(count); }
  ZRRESULT OnValueStored(uint32_t index, const Variant &value) override {
    stored.push_back(ParamValue(ParamDescriptor(static_cast<int32_t>(index)), value));
    // Passes the call on after recording it, so the cache behaves as it would without the
    // counting.
    return LParamCache::OnValueStored(index, value);
  }
  std::vector<ParamValue> stored;

 private:
  explicit CountingCache(uint32_t count) : LParamCache(count) {}
};

class ParamCacheTest : public testing::Test {
 protected:
  // An empty key addresses the whole cell; any other key addresses an entry in the cell's list.
  int32_t Set(int32_t index, const Variant &key, const Variant &value) {
    return cache->SetParamValue(ParamDescriptor(index, key), value, true);
  }
  int32_t Get(int32_t index, const Variant &key, Variant &out) const {
    return cache->GetParamValue(ParamDescriptor(index, key), out);
  }
  // The entries of the list that cell index holds.
  std::vector<ParamValue> Entries(int32_t index) const {
    Variant cell;
    EXPECT_EQ(Get(index, Variant(), cell), 0);
    ParamValues list;
    // Assigns just the Variant part of the list object, which lets the raw cell be read as a list
    // of entries.
    static_cast<Variant &>(list) = cell;
    return ReadParamValues(list);
  }

  RCPtr<CountingCache> cache = CountingCache::Create(630);
};

TEST_F(ParamCacheTest, PlainValuesAreReplacedOnlyWhenTheyDiffer) {
  // Filled beforehand, so that a read which left its output untouched would not pass for an empty
  // cell.
  Variant out(int32_t{1});
  ASSERT_EQ(Get(5, Variant(), out), 0);
  EXPECT_EQ(out.GetType(), VariantType::Empty) << "cells start empty";

  EXPECT_EQ(Set(5, Variant(), U8(7)), 0);
  EXPECT_EQ(Set(5, Variant(), U8(7)), 1);
  // Same number, other type: a change.
  EXPECT_EQ(Set(5, Variant(), Variant(int32_t{7})), 0);
  ASSERT_EQ(Get(5, Variant(), out), 0);
  EXPECT_EQ(out.GetType(), VariantType::Int32);
  // An empty value is stored like any other.
  EXPECT_EQ(Set(5, Variant(), Variant()), 0);
  ASSERT_EQ(Get(5, Variant(), out), 0);
  EXPECT_EQ(out.GetType(), VariantType::Empty);

  // The three are the byte 7, the Int32 7 and the empty value; the repeated byte 7 answered 1 and
  // is not among them.
  ASSERT_EQ(cache->stored.size(), 3u) << "told about every stored value, never an unchanged one";
  EXPECT_EQ(cache->stored[0].id, 5);
  EXPECT_TRUE(cache->stored[0].value.IsEqual(U8(7)));

  cache->SetParamValue(ParamDescriptor(6), U8(1), false);
  EXPECT_EQ(cache->stored.size(), 3u) << "not told without notify";
}

TEST_F(ParamCacheTest, IndexesOutsideTheTableAreRefused) {
  // Index 630 is the first one past the table. Negative ids, special ones included, have no cell
  // either, and a refused read still clears its output.
  for (int32_t index : {630, 631, -1, -200}) {
    SCOPED_TRACE(index);
    Variant out(int32_t{1});
    EXPECT_EQ(Get(index, Variant(), out), -1);
    EXPECT_EQ(out.GetType(), VariantType::Empty);
    EXPECT_EQ(Set(index, Variant(), U8(1)), -1);
    EXPECT_EQ(Set(index, Key(1), U8(1)), -1);
  }
  EXPECT_TRUE(cache->stored.empty());
}

TEST_F(ParamCacheTest, KeyedEntriesStaySortedAndUnique) {
  const Variant a = U8(10);
  const Variant b = U8(20);
  const Variant c = U8(30);
  EXPECT_EQ(Set(3, Key(2), a), 0);
  EXPECT_EQ(Set(3, Key(1), b), 0);
  EXPECT_EQ(Set(3, Key(5), c), 0);

  std::vector<ParamValue> entries = Entries(3);
  ASSERT_EQ(entries.size(), 3u);
  // The keys were written as 2, 1, 5, so this order shows sorting by key. The values below are
  // listed in the same order, which is why b comes first.
  const int32_t keys[] = {1, 2, 5};
  const Variant *values[] = {&b, &a, &c};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(entries[i].id, 3);
    EXPECT_TRUE(entries[i].extra.IsEqual(Key(keys[i])));
    EXPECT_TRUE(entries[i].value.IsEqual(*values[i]));
  }

  EXPECT_EQ(Set(3, Key(1), b), 1);
  Variant out;
  ASSERT_EQ(Get(3, Key(5), out), 0);
  EXPECT_TRUE(out.IsEqual(c));
  // A missing entry answers 1 and has to clear the output as well, or the caller would go on with
  // this old value.
  out = U8(1);
  EXPECT_EQ(Get(3, Key(9), out), 1);
  EXPECT_EQ(out.GetType(), VariantType::Empty);

  // An empty value removes the entry; removing it again changes nothing.
  EXPECT_EQ(Set(3, Key(1), Variant()), 0);
  EXPECT_EQ(Set(3, Key(1), Variant()), 1);
  entries = Entries(3);
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_TRUE(entries[0].extra.IsEqual(Key(2)));

  // The last entry gone leaves an empty list.
  Set(3, Key(2), Variant());
  Set(3, Key(5), Variant());
  EXPECT_TRUE(Entries(3).empty());
}

TEST_F(ParamCacheTest, PlainCellWrittenWithAKeyBecomesAList) {
  ASSERT_EQ(Set(4, Variant(), U8(7)), 0);
  Variant out;
  EXPECT_EQ(Get(4, Key(1), out), -1) << "a plain value has no entries to read";

  // The keyed write drops the plain 7 without keeping it as an entry; one entry, the new one, is
  // left.
  EXPECT_EQ(Set(4, Key(1), U8(8)), 0);
  const std::vector<ParamValue> entries = Entries(4);
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].id, 4);
  EXPECT_TRUE(entries[0].value.IsEqual(U8(8)));
}

TEST_F(ParamCacheTest, KeyPathsWalkNestedLists) {
  // The cell is still empty here, so the write has to create the outer entry and its inner list on
  // the way down.
  ASSERT_EQ(Set(7, PathKey({1, 2}), U8(42)), 0);
  Variant out;
  ASSERT_EQ(Get(7, PathKey({1, 2}), out), 0);
  EXPECT_TRUE(out.IsEqual(U8(42)));
  EXPECT_EQ(Get(7, PathKey({1, 3}), out), 1);
  EXPECT_EQ(Get(7, PathKey({4, 2}), out), 1) << "a missing level reads as no entry";

  // The outer entry (7, 1) holds the inner list with the entry (7, 2).
  ASSERT_EQ(Get(7, Key(1), out), 0);
  ParamValues inner;
  static_cast<Variant &>(inner) = out;
  const std::vector<ParamValue> entries = ReadParamValues(inner);
  ASSERT_EQ(entries.size(), 1u);
  // Entries on the inner level repeat the cell's index 7 as their id; the step of the path is
  // found in extra.
  EXPECT_EQ(entries[0].id, 7);
  EXPECT_TRUE(entries[0].extra.IsEqual(Key(2)));

  // A second inner entry, then the first one removed, through the path.
  EXPECT_EQ(Set(7, PathKey({1, 3}), U8(43)), 0);
  // Removing through a path takes out just the last step's entry. Its neighbour under {1, 3} stays
  // readable.
  EXPECT_EQ(Set(7, PathKey({1, 2}), Variant()), 0);
  EXPECT_EQ(Get(7, PathKey({1, 2}), out), 1);
  ASSERT_EQ(Get(7, PathKey({1, 3}), out), 0);
  EXPECT_TRUE(out.IsEqual(U8(43)));
}

TEST_F(ParamCacheTest, RefusedKeysChangeNothing) {
  ASSERT_EQ(Set(2, Key(1), U8(5)), 0);
  Variant before;
  Get(2, Variant(), before);

  // One step more than values may nest, all with key 1. The path of exactly kMaxValueDepth steps
  // at the end of the test shows that the limit itself is still allowed.
  std::vector<int32_t> tooDeep(static_cast<size_t>(ZR::kMaxValueDepth) + 1, 1);
  // Built by hand because PathKey can only make Int32 steps.
  const Variant withEmptyStep = [] {
    const Variant steps[] = {Variant(int32_t{1}), Variant()};
    Variant key;
    key.SetArray(steps, 2);
    return key;
  }();
  const struct {
    const char *name;
    Variant key;
  } cases[] = {
      {"emptyArray", PathKey({})},
      {"emptyStep", withEmptyStep},
      {"deeperThanValuesNest", PathKey(tooDeep)},
      // Entry (2, 1) holds a plain value, which has no level below it.
      {"throughAPlainValue", PathKey({1, 2})},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Set(2, c.key, U8(9)), -1);
    Variant out(int32_t{1});
    if (std::string(c.name) != "throughAPlainValue") {
      EXPECT_EQ(Get(2, c.key, out), -1);
      EXPECT_EQ(out.GetType(), VariantType::Empty);
    }
    Variant after;
    Get(2, Variant(), after);
    // The whole cell is compared, so a write refused halfway down must not leave a new level or
    // entry behind.
    EXPECT_TRUE(after.IsEqual(before));
  }
  // Just the first write of the test was stored; the refused ones were not reported.
  EXPECT_EQ(cache->stored.size(), 1u);

  // The deepest path that values may nest to is still walked.
  const std::vector<int32_t> deepest(static_cast<size_t>(ZR::kMaxValueDepth), 1);
  EXPECT_EQ(Set(8, PathKey(deepest), U8(9)), 0);
  Variant out;
  ASSERT_EQ(Get(8, PathKey(deepest), out), 0);
  EXPECT_TRUE(out.IsEqual(U8(9)));
}

TEST_F(ParamCacheTest, MalformedListsAreRefusedOnReadAndReplacedOnWrite) {
  // A list whose element has two members, and one whose id member is not an Int32.
  const Variant twoMembers = [] {
    // The members stand in the order value, id, key, so this element has no key.
    const Variant members[] = {U8(1), Variant(int32_t{3})};
    Variant element;
    element.SetArray(members, 2);
    Variant list;
    list.SetArray(&element, 1);
    return list;
  }();
  const Variant unsignedId = [] {
    // The id has the right number, 3, but as an unsigned type, and that alone makes the list
    // malformed.
    const Variant members[] = {U8(1), Variant(uint32_t{3}), Variant(int32_t{1})};
    Variant element;
    element.SetArray(members, 3);
    Variant list;
    list.SetArray(&element, 1);
    return list;
  }();
  for (const Variant *damaged : {&twoMembers, &unsignedId}) {
    // A write without a key stores the damaged list as it is. Its shape matters only once a key is
    // used: the read is refused, and the write starts a new list with its single entry, as it does
    // over a plain value.
    ASSERT_EQ(Set(3, Variant(), *damaged), 0);
    Variant out;
    EXPECT_EQ(Get(3, Key(1), out), -1);
    EXPECT_EQ(Set(3, Key(1), U8(2)), 0);
    const std::vector<ParamValue> entries = Entries(3);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_TRUE(entries[0].value.IsEqual(U8(2)));
  }
}

}  // namespace
}  // namespace trx88_test
