// Interning: one registered instance per value, named and anonymous creation, renaming in place,
// leaving the registry with the last outside holder, and the registry's search.
#include <gtest/gtest.h>

#include <cstdint>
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
  static bool IsSameName(const String &a, const String &b) { return a == b; }
  String ToString() const override { return String(FormatText(L"%d:%d", mWidth, mHeight).c_str()); }
  ZRRESULT ReleaseInternalReferences() override { return Registry::RemoveFromRegistry(*this); }

  static inline int sDestroyed = 0;

 private:
  friend class InternedRegistryT<LTestDescriptor>;
  LTestDescriptor(const String &name, int32_t width, int32_t height)
      : mName(name), mWidth(width), mHeight(height) {}
  void SetInternedName(const String &name) { mName = name; }

  String mName;
  int32_t mWidth;
  int32_t mHeight;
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

}  // namespace
}  // namespace ZR
