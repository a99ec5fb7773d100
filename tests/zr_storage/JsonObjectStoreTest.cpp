// The member store of the descriptor documents' JSON objects: each member added to an object of
// many members compares its key with about log2 of the others, however the keys hash (a
// counting key shows how often keys are compared), and a large object keeps what a small one
// keeps: insertion order, one member per key, the last value of a key that a document repeats.
#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <functional>
#include <string>
#include <utility>

#include "ZRFramework/ControlBase/JsonObjectStore.h"
#include "ZRFramework/ControlBase/JsonSupport.h"

namespace ZR {

// A key that counts how often two keys are compared, as the member lookups of an object do.
struct JsonStoreCountedKey {
  std::string text;
  static inline size_t comparisons = 0;

  JsonStoreCountedKey() = default;
  explicit JsonStoreCountedKey(std::string value) : text(std::move(value)) {}
  bool operator==(const JsonStoreCountedKey &other) const {
    ++comparisons;
    return text == other.text;
  }
  bool operator<(const JsonStoreCountedKey &other) const {
    ++comparisons;
    return text < other.text;
  }
};

}  // namespace ZR

// Every key hashes alike, as keys that a document picks to share one value of the standard
// library's hash (whose seed is fixed) do: an index by a hash of the keys walks all of them.
namespace std {
template <>
struct hash<ZR::JsonStoreCountedKey> {
  size_t operator()(const ZR::JsonStoreCountedKey &) const { return 0; }
};
}  // namespace std

namespace ZR {
namespace {

using CountedKey = JsonStoreCountedKey;

TEST(JsonObjectStoreTest, AddingManyMembersComparesKeysLogarithmicallyOften) {
  // A member added asks whether its key is there already; scanned, or looked up in an index
  // by a hash that every key shares, that is n*n/2 comparisons for n members.
  constexpr size_t kMembers = 4000;
  JsonObjectStore<CountedKey, int> store;
  CountedKey::comparisons = 0;
  for (size_t i = 0; i < kMembers; ++i) store.emplace(CountedKey("k" + std::to_string(i)), static_cast<int>(i));
  EXPECT_LT(CountedKey::comparisons, 6 * kMembers * static_cast<size_t>(std::ceil(std::log2(kMembers))))
      << CountedKey::comparisons << " comparisons";
  // Every member is found, in insertion order, a repeated key adds nothing, and a member erased
  // is gone while the others stay found.
  ASSERT_EQ(store.size(), kMembers);
  EXPECT_EQ(store.at(CountedKey("k1234")), 1234);
  EXPECT_EQ(store.begin()[1234].second, 1234);
  EXPECT_FALSE(store.emplace(CountedKey("k10"), -1).second);
  EXPECT_EQ(store.at(CountedKey("k10")), 10);
  EXPECT_EQ(store.erase(CountedKey("k10")), 1u);
  EXPECT_EQ(store.count(CountedKey("k10")), 0u);
  EXPECT_EQ(store.at(CountedKey("k3999")), 3999);
  EXPECT_TRUE(store.emplace(CountedKey("k10"), 10).second);
  EXPECT_EQ(store.back().second, 10);
  store.clear();
  EXPECT_EQ(store.count(CountedKey("k11")), 0u);
}

TEST(JsonObjectStoreTest, ADocumentWithManyMembersKeepsTheirOrderAndTheLastValueOfARepeatedKey) {
  std::string text = "{";
  for (int i = 0; i < 100; ++i) text += "\"k" + std::to_string(i) + "\":" + std::to_string(i) + ",";
  text += "\"k7\":70}";
  const Json document = ParseJsonDocument(reinterpret_cast<const uint8_t *>(text.data()), text.size());
  ASSERT_EQ(document.size(), 100u);
  EXPECT_EQ(document.at("k7"), 70);
  EXPECT_EQ(document.begin().key(), "k0");
  EXPECT_EQ((--document.end()).key(), "k99");
  const Json copy = document;
  EXPECT_EQ(copy.at("k99"), 99);
  EXPECT_EQ(copy, document);
}

}  // namespace
}  // namespace ZR
