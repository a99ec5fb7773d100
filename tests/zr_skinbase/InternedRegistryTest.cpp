// Interning: one registered instance per value, named and anonymous creation, renaming in place,
// leaving the registry with the last outside holder, and the registry's search.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "ZRFramework/ControlBase/InternedRegistry.h"
#include "ZRFramework/Utilities/Storage/TextFormat.h"
#include "tests/support/StringText.h"

namespace ZR {
namespace {

// A small descriptor kind with two value fields.
class LTestDescriptor : public virtual LRefCountedObject {
 public:
  using String = StringT<wchar_t, char>;
  using Registry = InternedRegistryT<LTestDescriptor>;

  static RCPtr<LTestDescriptor> Create(int32_t width, int32_t height) {
    return Registry::GetInstance().Create(
        RCPtr<LTestDescriptor>(new LTestDescriptor(L"", width, height)));
  }
  static RCPtr<LTestDescriptor> CreateNamed(const String &name, int32_t width, int32_t height) {
    return Registry::GetInstance().CreateNamed(
        RCPtr<LTestDescriptor>(new LTestDescriptor(name, width, height)));
  }
  // A key that is not registered, for searching.
  static RCPtr<LTestDescriptor> MakeKey(const String &name, int32_t width, int32_t height) {
    return RCPtr<LTestDescriptor>(new LTestDescriptor(name, width, height));
  }

  ~LTestDescriptor() override { ++sDestroyed; }

  const String &GetName() const { return mName; }
  bool IsValueEqual(const LTestDescriptor *other) const {
    return other != nullptr && mWidth == other->mWidth && mHeight == other->mHeight;
  }
  bool IsLess(const LTestDescriptor *other) const {
    if (other == nullptr) return false;
    if (mWidth != other->mWidth) return mWidth < other->mWidth;
    if (mHeight != other->mHeight) return mHeight < other->mHeight;
    return mName < other->mName;
  }
  // Every name comparison the registry makes is counted, equality and order alike.
  static bool IsSameName(const String &a, const String &b) {
    ++sNameComparisons;
    return a == b;
  }
  static int CompareNames(const String &a, const String &b) {
    ++sNameComparisons;
    return a < b ? -1 : (b < a ? 1 : 0);
  }
  // Every name hashes alike, as names that a skin file picks to share one hash value of a fixed
  // seed do: an index that went by a hash of the names would walk all of them at each step.
  static size_t HashName(const String &) { return 0; }
  String ToString() const override { return String(FormatText(L"%d:%d", mWidth, mHeight).c_str()); }
  ZRRESULT ReleaseInternalReferences() override { return Registry::RemoveFromRegistry(*this); }

  static inline int sDestroyed = 0;
  static inline uint64_t sNameComparisons = 0;

 private:
  friend class InternedRegistryT<LTestDescriptor>;
  LTestDescriptor(const String &name, int32_t width, int32_t height)
      : mName(name), mWidth(width), mHeight(height) {}
  void SetInternedName(const String &name) { mName = name; }

  String mName;
  int32_t mWidth;
  int32_t mHeight;
};

// A kind whose key leaves a value out, so that anonymous instances with other values can share a
// name, and whose names compare without regard to case.
class LLooseDescriptor : public virtual LRefCountedObject {
 public:
  using String = StringT<wchar_t, char>;
  using Registry = InternedRegistryT<LLooseDescriptor>;

  static RCPtr<LLooseDescriptor> Create(int32_t value, int32_t detail) {
    return Registry::GetInstance().Create(
        RCPtr<LLooseDescriptor>(new LLooseDescriptor(L"", value, detail)));
  }
  static RCPtr<LLooseDescriptor> CreateNamed(const String &name, int32_t value, int32_t detail) {
    return Registry::GetInstance().CreateNamed(
        RCPtr<LLooseDescriptor>(new LLooseDescriptor(name, value, detail)));
  }

  const String &GetName() const { return mName; }
  bool IsValueEqual(const LLooseDescriptor *other) const {
    return other != nullptr && mValue == other->mValue && mDetail == other->mDetail;
  }
  bool IsLess(const LLooseDescriptor *other) const {
    if (other == nullptr) return false;
    if (mValue != other->mValue) return mValue < other->mValue;
    if (mDetail != other->mDetail) return mDetail < other->mDetail;
    return mName.Compare(other->mName, false) < 0;
  }
  static bool IsSameName(const String &a, const String &b) { return a.Compare(b, false) == 0; }
  static int CompareNames(const String &a, const String &b) { return a.Compare(b, false); }
  // The detail is not part of the key.
  String ToString() const override { return String(FormatText(L"%d", mValue).c_str()); }
  ZRRESULT ReleaseInternalReferences() override { return Registry::RemoveFromRegistry(*this); }

 private:
  friend class InternedRegistryT<LLooseDescriptor>;
  LLooseDescriptor(const String &name, int32_t value, int32_t detail)
      : mName(name), mValue(value), mDetail(detail) {}
  void SetInternedName(const String &name) { mName = name; }

  String mName;
  int32_t mValue;
  int32_t mDetail;
};

using Testing::W;

// Every test starts and ends with an empty registry: the instances leave with their holders.
class InternedRegistryTest : public testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(Registry().GetCount(), 0); }
  void TearDown() override { EXPECT_EQ(Registry().GetCount(), 0); }
  static LTestDescriptor::Registry &Registry() { return LTestDescriptor::Registry::GetInstance(); }

  // The registry's names in order.
  static std::vector<std::wstring> Names() {
    std::vector<std::wstring> names;
    for (int32_t i = 0; i < Registry().GetCount(); ++i)
      names.push_back(W(Registry().GetAt(i)->GetName()));
    return names;
  }
};

TEST_F(InternedRegistryTest, EqualValuesGiveOneAnonymousInstanceNamedAfterItsKey) {
  const RCPtr<LTestDescriptor> first = LTestDescriptor::Create(3, 4);
  const RCPtr<LTestDescriptor> second = LTestDescriptor::Create(3, 4);
  const RCPtr<LTestDescriptor> other = LTestDescriptor::Create(3, 5);
  EXPECT_EQ(first, second);
  EXPECT_FALSE(first == other);
  EXPECT_EQ(W(first->GetName()), L"*3:4");
  EXPECT_EQ(Names(), (std::vector<std::wstring>{L"*3:4", L"*3:5"}));
  // The registry's reference is an internal one.
  EXPECT_EQ(first->GetInternalRefCount(), 1);
  EXPECT_EQ(first->GetRefCount(), 3);
}

TEST_F(InternedRegistryTest, NamedCreationBindsANameToOneValueOnly) {
  const RCPtr<LTestDescriptor> named = LTestDescriptor::CreateNamed(L"Frame", 1, 2);
  ASSERT_FALSE(named.IsNull());
  EXPECT_EQ(LTestDescriptor::CreateNamed(L"Frame", 1, 2), named);
  EXPECT_TRUE(LTestDescriptor::CreateNamed(L"Frame", 1, 3).IsNull());
  EXPECT_EQ(Names(), std::vector<std::wstring>{L"Frame"});
  // Names compare exactly here: another case is another name.
  const RCPtr<LTestDescriptor> other = LTestDescriptor::CreateNamed(L"frame", 1, 2);
  EXPECT_FALSE(other == named);
  EXPECT_EQ(Names(), (std::vector<std::wstring>{L"Frame", L"frame"}));
}

TEST_F(InternedRegistryTest, RefusesEmptyAndAnonymousNames) {
  for (const wchar_t *name : {L"", L"*", L"*1:1"}) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(LTestDescriptor::CreateNamed(name, 1, 1).IsNull());
  }
}

TEST_F(InternedRegistryTest, NamingAnAnonymousInstanceRenamesItInPlace) {
  const RCPtr<LTestDescriptor> before = LTestDescriptor::Create(1, 0);
  const RCPtr<LTestDescriptor> anonymous = LTestDescriptor::Create(2, 0);
  const RCPtr<LTestDescriptor> after = LTestDescriptor::Create(3, 0);
  const RCPtr<LTestDescriptor> named = LTestDescriptor::CreateNamed(L"Middle", 2, 0);
  EXPECT_EQ(named, anonymous);
  EXPECT_EQ(W(anonymous->GetName()), L"Middle");  // its holders see the name
  EXPECT_EQ(Names(), (std::vector<std::wstring>{L"*1:0", L"Middle", L"*3:0"}));
}

TEST_F(InternedRegistryTest, AnonymousCreationReturnsANamedInstanceWithTheValues) {
  const RCPtr<LTestDescriptor> named = LTestDescriptor::CreateNamed(L"Solid", 7, 7);
  EXPECT_EQ(LTestDescriptor::Create(7, 7), named);
  EXPECT_EQ(Registry().GetCount(), 1);
}

TEST_F(InternedRegistryTest, InstanceLeavesTheRegistryWithItsLastOutsideHolder) {
  const int destroyedBefore = LTestDescriptor::sDestroyed;
  RCPtr<LTestDescriptor> kept = LTestDescriptor::Create(5, 5);
  RCPtr<LTestDescriptor> held = LTestDescriptor::Create(6, 6);
  RCPtr<LTestDescriptor> again = held;
  held.Reset();
  EXPECT_EQ(Registry().GetCount(), 2);  // another holder is left
  again.Reset();
  EXPECT_EQ(LTestDescriptor::sDestroyed, destroyedBefore + 1);
  EXPECT_EQ(Names(), std::vector<std::wstring>{L"*5:5"});
  // The same values later make a new instance.
  const RCPtr<LTestDescriptor> recreated = LTestDescriptor::Create(6, 6);
  EXPECT_EQ(recreated->GetInternalRefCount(), 1);
  EXPECT_EQ(Registry().GetCount(), 2);
}

// The registry's search is the upper bound: the first position whose instance sorts after the
// key. Compared with a plain scan over registries of every small size.
TEST_F(InternedRegistryTest, SearchFindsTheUpperBoundInRegistriesOfEverySize) {
  std::mt19937 random(20240613);
  std::uniform_int_distribution<int32_t> value(0, 6);
  const auto notAfter = [](const LTestDescriptor *x, const LTestDescriptor *key) {
    return (x->IsValueEqual(key) && x->GetName() == key->GetName()) || x->IsLess(key);
  };
  for (int size = 0; size <= 12; ++size) {
    std::vector<RCPtr<LTestDescriptor>> held;
    while (Registry().GetCount() < size)
      held.push_back(LTestDescriptor::Create(value(random), value(random)));
    for (int32_t i = 1; i < Registry().GetCount(); ++i) {
      ASSERT_TRUE(Registry().GetAt(i - 1)->IsLess(Registry().GetAt(i).Get()))
          << "registry not sorted";
    }
    for (int round = 0; round < 40; ++round) {
      const bool registeredName = round % 2 == 0;
      const int32_t width = value(random);
      const int32_t height = value(random);
      const RCPtr<LTestDescriptor> key = LTestDescriptor::MakeKey(
          registeredName ? StringT<wchar_t, char>(FormatText(L"*%d:%d", width, height).c_str())
                         : StringT<wchar_t, char>(L""),
          width, height);
      int32_t expected = 0;
      while (expected < Registry().GetCount() &&
             notAfter(Registry().GetAt(expected).Get(), key.Get()))
        ++expected;
      ASSERT_EQ(Registry().FindInRegistry(key.Get()), expected)
          << "size " << size << " key " << width << ":" << height;
    }
  }
  EXPECT_EQ(Registry().FindInRegistry(nullptr), 0);
}


// Named creation asks whether the name is taken, and a skin tree defines thousands of names:
// scanning the registry for the name made reading n named descriptors (a skin tree's
// colorizers, parts, looks) cost n*n/2 name comparisons, and so did an index by a hash of the
// names once the names shared one hash value, as every name of this kind does. Each
// registration and lookup may compare the name with a few times log2(n) others, in whatever
// order the names come.
TEST_F(InternedRegistryTest, NamedCreationAndLookupsCompareNamesLogarithmicallyOften) {
  constexpr int32_t kNames = 3000;
  const auto name = [](int32_t i) { return StringT<wchar_t, char>(FormatText(L"n%05d", i).c_str()); };
  const uint64_t bound = uint64_t{6} * kNames * static_cast<uint64_t>(std::ceil(std::log2(kNames)));
  std::vector<int32_t> ascending(kNames);
  std::iota(ascending.begin(), ascending.end(), 0);
  std::vector<int32_t> shuffled = ascending;
  std::shuffle(shuffled.begin(), shuffled.end(), std::mt19937(90210));
  const struct {
    const char *what;
    std::vector<int32_t> order;
  } cases[] = {
      {"ascending", ascending},
      {"descending", std::vector<int32_t>(ascending.rbegin(), ascending.rend())},
      {"shuffled", shuffled},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<RCPtr<LTestDescriptor>> held;
    LTestDescriptor::sNameComparisons = 0;
    for (const int32_t i : c.order) held.push_back(LTestDescriptor::CreateNamed(name(i), i % 50, i / 50));
    for (size_t k = 0; k < c.order.size(); ++k) {
      ASSERT_EQ(Registry().FindByName(name(c.order[k])), held[k]) << c.order[k];
    }
    EXPECT_LT(LTestDescriptor::sNameComparisons, bound) << LTestDescriptor::sNameComparisons << " comparisons";
    EXPECT_EQ(Registry().GetCount(), kNames);
    EXPECT_TRUE(Registry().FindByName(L"n03000").IsNull());
    EXPECT_TRUE(LTestDescriptor::CreateNamed(name(17), 0, 0).IsNull()) << "bound to other values";
  }
}

// A lookup by name answers what a scan of the registry in order answers, whatever has happened
// to the instances: anonymous instances sharing a name, named creation over an anonymous twin,
// renames onto and away from taken names, instances leaving, names that differ only in case.
// Each step is followed by lookups of only some of the names, so that the others meet several
// changes before they are looked up again: the index works out which namesake comes first only
// when it is asked, and a lookup after every step would ask before each change.
TEST(InternedNamesTest, FindByNameGivesTheFirstInRegistryOrderThroughEveryChange) {
  using Loose = LLooseDescriptor;
  using String = Loose::String;
  Loose::Registry &registry = Loose::Registry::GetInstance();
  const std::vector<String> named = {L"Frame", L"FRAME", L"knob", L"Knob", L"Edge"};
  std::vector<String> probes = named;
  for (const wchar_t *anonymous : {L"*0", L"*1", L"*2", L"*7"}) probes.emplace_back(anonymous);
  const auto scan = [&registry](const String &name) -> const Loose * {
    for (int32_t i = 0; i < registry.GetCount(); ++i) {
      if (Loose::IsSameName(registry.GetAt(i)->GetName(), name)) return registry.GetAt(i).Get();
    }
    return nullptr;
  };
  std::mt19937 random(4711);
  const auto pick = [&random](size_t count) { return static_cast<size_t>(random() % count); };
  std::vector<RCPtr<Loose>> held;
  for (int step = 0; step < 2000; ++step) {
    const auto value = static_cast<int32_t>(pick(3));
    const auto detail = static_cast<int32_t>(pick(4));
    switch (pick(6)) {
      case 0:
      case 1:
        held.push_back(Loose::Create(value, detail));
        break;
      case 2:
        if (RCPtr<Loose> instance = Loose::CreateNamed(named[pick(named.size())], value, detail)) {
          held.push_back(instance);
        }
        break;
      case 3:
        registry.Rename(probes[pick(probes.size())], named[pick(named.size())]);
        break;
      default:
        if (!held.empty()) held.erase(held.begin() + static_cast<std::ptrdiff_t>(pick(held.size())));
        break;
    }
    for (const String &name : probes) {
      if (pick(3) != 0) continue;
      ASSERT_EQ(registry.FindByName(name).Get(), scan(name)) << "step " << step << ", " << W(name);
    }
  }
  held.clear();
  EXPECT_EQ(registry.GetCount(), 0);
}

// The first of two namesakes leaves, so that the index no longer knows which one comes first,
// and a third one joins after the one left: that one is still the first.
TEST(InternedNamesTest, ANamesakeJoiningWhileTheFirstIsUnknownIsNotTakenForIt) {
  using Loose = LLooseDescriptor;
  Loose::Registry &registry = Loose::Registry::GetInstance();
  RCPtr<Loose> first = Loose::Create(1, 0);
  const RCPtr<Loose> second = Loose::Create(1, 2);
  ASSERT_EQ(W(second->GetName()), L"*1");
  ASSERT_EQ(registry.FindByName(L"*1"), first);
  first.Reset();
  const RCPtr<Loose> third = Loose::Create(1, 3);
  ASSERT_EQ(W(third->GetName()), L"*1");
  EXPECT_EQ(registry.FindByName(L"*1"), second);
}

}  // namespace
}  // namespace ZR
