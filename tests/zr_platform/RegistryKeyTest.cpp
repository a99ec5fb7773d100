// The registry key over the in-memory registry, and over the empty registry this program has.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "ZRFramework/ObjectBase/Variant.h"
#include "ZRFramework/ObjectBase/VariantEx.h"
#include "ZRFramework/System/RegistryKey.h"
#include "tests/support/MemoryRegistryBackend.h"

namespace {

using ZR::CMemoryRegistryBackend;
using ZR::LRegistryKey;
using ZR::RCPtr;
using ZR::Variant;
using ZR::VariantEx;
using ZR::VariantType;
using WideString = ZR::StringT<wchar_t, char>;
using WideStrings = ZR::StringArrayT<wchar_t, char>;

const wchar_t kKeyPath[] = L"Software\\Tests\\Settings";

// The bytes of one value record holding value: the block of a one-element array.
std::vector<uint8_t> RecordOf(const Variant &value) {
  // The block belongs to the local array, so its bytes are copied into the vector before the array
  // ends.
  Variant array;
  array.SetArray(&value, 1);
  uint32_t size = 0;
  const auto *bytes = static_cast<const uint8_t *>(array.GetConstData(size));
  return std::vector<uint8_t>(bytes, bytes + size);
}

// Gives the text as it lies in memory, with wchar_t taking four bytes on Linux: L"tail" without a
// terminator is 16 bytes. The vector starts zeroed, so a terminator only needs the extra room.
std::vector<uint8_t> WideBytes(const std::wstring &text, bool terminated) {
  std::vector<uint8_t> bytes((text.size() + (terminated ? 1 : 0)) * sizeof(wchar_t), 0);
  std::memcpy(bytes.data(), text.data(), text.size() * sizeof(wchar_t));
  return bytes;
}

class RegistryKeyTest : public testing::Test {
 protected:
  // Makes a fresh key object at each call. By default it names the test key under the current
  // user, outside the 64-bit view.
  RCPtr<LRegistryKey> Key(const wchar_t *path = kKeyPath, int32_t root = ZR::kRegistryCurrentUser,
                          bool view64 = false) {
    return RCPtr<LRegistryKey>(new LRegistryKey(root, WideString(path), view64));
  }

  // Declared before the guard that installs it, so it is destroyed after the guard.
  CMemoryRegistryBackend registry;
  ZR::CAutoRegistryBackend installed{registry};
};

// Every case is stored under the same value name, read through a new key, and checked by type
// before its content.
TEST_F(RegistryKeyTest, ReadsEachKindOfValue) {
  const Variant stored(int16_t{-1234});
  struct Case {
    const char *name;
    uint32_t type;
    std::vector<uint8_t> bytes;
    VariantType expectedType;
    std::string expectedText;  // the UTF-8 text, for Text results
    uint64_t expectedNumber;   // for UInt32 and Int16 results
  } cases[] = {
      {"number", ZR::kRegistryDWord, {7, 0, 0, 0}, VariantType::UInt32, "", 7},
      {"large number",
       ZR::kRegistryDWord,
       {0xFE, 0xFF, 0xFF, 0xFF},
       VariantType::UInt32,
       "",
       0xFFFFFFFEu},
      {"path", ZR::kRegistryString, WideBytes(L"/opt/Caf\u00e9/\u65e5\u672c/\U0001F3B9", true),
       VariantType::Text, "/opt/Caf\xC3\xA9/\xE6\x97\xA5\xE6\x9C\xAC/\xF0\x9F\x8E\xB9", 0},
      {"text cut at its first zero", ZR::kRegistryString,
       WideBytes(std::wstring(L"ab\0cd", 5), true), VariantType::Text, "ab", 0},
      {"text without terminator", ZR::kRegistryString, WideBytes(L"tail", false), VariantType::Text,
       "tail", 0},
      {"text with a stray byte", ZR::kRegistryString,
       [] {
         // Two whole characters and one byte over, 9 bytes in all: the incomplete character is
         // dropped and the text is "xy".
         std::vector<uint8_t> bytes = WideBytes(L"xy", false);
         bytes.push_back(0x41);
         return bytes;
       }(),
       VariantType::Text, "xy", 0},
      {"empty text", ZR::kRegistryString, {}, VariantType::Text, "", 0},
      {"serialised value", ZR::kRegistryBinary, RecordOf(stored), VariantType::Int16, "",
       static_cast<uint16_t>(-1234)},
      {"serialised value of another type", ZR::kRegistryQWord, RecordOf(stored), VariantType::Int16,
       "", static_cast<uint16_t>(-1234)},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(registry.SetValue(ZR::kRegistryCurrentUser, kKeyPath, L"Value", c.type, c.bytes));
    VariantEx value;
    // Text from before makes a read that reports success without writing show up, even where the
    // expected text is empty.
    value.SetText("previous");
    ASSERT_EQ(Key()->GetValue(WideString(L"Value"), value), S_OK);
    ASSERT_EQ(value.GetType(), c.expectedType);
    if (c.expectedType == VariantType::Text) {
      EXPECT_STREQ(value.GetText(), c.expectedText.c_str());
    } else if (c.expectedType == VariantType::UInt32) {
      EXPECT_EQ(value.GetUInt32(), c.expectedNumber);
    } else {
      // The table keeps numbers unsigned, so -1234 is compared as its 16-bit pattern, 64302.
      EXPECT_EQ(value.GetUInt16(), c.expectedNumber);
    }
  }
}

// A read that fails, or whose bytes cannot be decoded, is a failure and leaves the value as it
// was.
TEST_F(RegistryKeyTest, FailedOrUndecodableReadIsAFailureAndChangesNothing) {
  // Each row names a value stored below, apart from the missing one. "Number" is well formed, so
  // only the read fault can make it fail.
  struct Case {
    const char *name;
    const wchar_t *valueName;
    bool readFault;
  } cases[] = {
      {"missing value", L"Missing", false},
      {"number of three bytes", L"ShortNumber", false},
      {"number of eight bytes", L"LongNumber", false},
      {"bytes that are no value record", L"Garbage", false},
      {"truncated value record", L"Truncated", false},
      {"no bytes at all", L"Nothing", false},
      {"second read fails", L"Number", true},
  };
  // A valid record short of its last byte, so only its length gives it away.
  std::vector<uint8_t> truncated = RecordOf(Variant(int64_t{5}));
  truncated.pop_back();
  ASSERT_TRUE(registry.SetDWordValue(ZR::kRegistryCurrentUser, kKeyPath, L"Number", 1));
  ASSERT_TRUE(registry.SetValue(ZR::kRegistryCurrentUser, kKeyPath, L"ShortNumber",
                                ZR::kRegistryDWord, {1, 2, 3}));
  // The first four bytes alone would read as 1; the number is refused because its size is not
  // exactly four.
  ASSERT_TRUE(registry.SetValue(ZR::kRegistryCurrentUser, kKeyPath, L"LongNumber",
                                ZR::kRegistryDWord, {1, 0, 0, 0, 0, 0, 0, 0}));
  ASSERT_TRUE(registry.SetValue(ZR::kRegistryCurrentUser, kKeyPath, L"Garbage", ZR::kRegistryBinary,
                                {1, 2, 3, 4, 5}));
  ASSERT_TRUE(registry.SetValue(ZR::kRegistryCurrentUser, kKeyPath, L"Truncated",
                                ZR::kRegistryBinary, truncated));
  // No bytes are a failure for a binary value, whereas the test above reads a string value without
  // bytes as empty text.
  ASSERT_TRUE(
      registry.SetValue(ZR::kRegistryCurrentUser, kKeyPath, L"Nothing", ZR::kRegistryBinary, {}));
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // Set for every case, so that a fault never carries over into the next one.
    registry.SetReadFault(c.readFault);
    VariantEx value;
    value.SetText("kept");
    EXPECT_EQ(Key()->GetValue(WideString(c.valueName), value), E_FAIL);
    EXPECT_STREQ(value.GetText(), "kept");
  }
  // The failing reads must close whatever keys they opened.
  EXPECT_EQ(registry.GetOpenKeyCount(), 0u);
}

TEST_F(RegistryKeyTest, KeyThatCannotBeOpenedFailsEveryOperation) {
  // The key really holds the value and the child asked for below, so each failure comes from the
  // root, the path or the view.
  ASSERT_TRUE(registry.SetDWordValue(ZR::kRegistryCurrentUser, kKeyPath, L"Number", 1));
  ASSERT_TRUE(registry.CreateKey(ZR::kRegistryCurrentUser, std::wstring(kKeyPath) + L"\\Child"));
  struct Case {
    const char *name;
    int32_t root;
    const wchar_t *path;
    bool view64;
  } cases[] = {
      {"root index 4", 4, kKeyPath, false},
      {"negative root index", -1, kKeyPath, false},
      {"other root", ZR::kRegistryLocalMachine, kKeyPath, false},
      {"missing key", ZR::kRegistryCurrentUser, L"Software\\Tests\\Missing", false},
      {"other view", ZR::kRegistryCurrentUser, kKeyPath, true},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    const RCPtr<LRegistryKey> key = Key(c.path, c.root, c.view64);
    // A number this time: 9 must still be there after the failed read.
    VariantEx value(uint32_t{9});
    EXPECT_EQ(key->GetValue(WideString(L"Number"), value), E_FAIL);
    EXPECT_EQ(value.GetUInt32(), 9u);
    WideStrings names;
    // A failed listing must leave the caller's array alone, unlike a successful one, which
    // replaces its content.
    names.AddItem(WideString(L"kept"));
    EXPECT_EQ(key->GetSubKeyNames(names), E_FAIL);
    ASSERT_EQ(names.GetCount(), 1);
    EXPECT_TRUE(names.GetConstPtrAt(0)->IsEqual(L"kept"));
    EXPECT_TRUE(key->OpenSubKey(WideString(L"Child")).IsNull());
  }
  // None of the cases may count as an open, since no key was ever opened.
  EXPECT_EQ(registry.GetOpenCount(), 0u);
}

TEST_F(RegistryKeyTest, ListsSubKeyNamesAndReplacesWhatTheArrayHeld) {
  const std::wstring path(kKeyPath);
  for (const wchar_t *name : {L"Beta", L"alpha", L"Gamma"}) {
    ASSERT_TRUE(registry.CreateKey(ZR::kRegistryCurrentUser, path + L"\\" + name));
  }
  // A key two levels down, which must not appear among the names: only direct children are listed.
  ASSERT_TRUE(registry.CreateKey(ZR::kRegistryCurrentUser, path + L"\\Beta\\Grandchild"));

  WideStrings names;
  // Five old names against three new ones, so entries left over at the end would change the count.
  for (int i = 0; i < 5; ++i) names.AddItem(WideString(L"old"));
  ASSERT_EQ(Key()->GetSubKeyNames(names), S_OK);
  ASSERT_EQ(names.GetCount(), 3);
  // The order ignores case and is not that of creation, which was Beta, alpha, Gamma. Ordering by
  // character code would put "alpha" last.
  EXPECT_TRUE(names.GetConstPtrAt(0)->IsEqual(L"alpha"));
  EXPECT_TRUE(names.GetConstPtrAt(1)->IsEqual(L"Beta"));
  EXPECT_TRUE(names.GetConstPtrAt(2)->IsEqual(L"Gamma"));

  // A key without children is a success with an empty list, so the three names from the previous
  // call must go.
  ASSERT_EQ(Key((path + L"\\Gamma").c_str())->GetSubKeyNames(names), S_OK);
  EXPECT_EQ(names.GetCount(), 0);
}

TEST_F(RegistryKeyTest, OpensOnlyAnExactlyNamedSubKey) {
  // Storing the value also brings its key into being. The root and the view are not the fixture's
  // defaults, so a child that failed to inherit them would show.
  ASSERT_TRUE(registry.SetDWordValue(ZR::kRegistryLocalMachine, std::wstring(kKeyPath) + L"\\Child",
                                     L"Number", 11, true));
  const RCPtr<LRegistryKey> key = Key(kKeyPath, ZR::kRegistryLocalMachine, true);

  // Names that differ in case, stop short, carry a trailing backslash or are empty must not match
  // "Child", nor may the empty name give the parent itself.
  for (const wchar_t *name : {L"", L"child", L"CHILD", L"Chil", L"Child\\", L"Other"}) {
    SCOPED_TRACE(WideString(name).ToNarrow().GetData());
    EXPECT_TRUE(key->OpenSubKey(WideString(name)).IsNull());
  }

  // Taken after the failed lookups, so that the opens they made do not count.
  const uint32_t opensBefore = registry.GetOpenCount();
  const RCPtr<LRegistryKey> child = key->OpenSubKey(WideString(L"Child"));
  ASSERT_FALSE(child.IsNull());
  // The child's path is the parent's with a backslash and the name added; root and view are taken
  // over from the parent.
  EXPECT_TRUE(child->GetPath().IsEqual(L"Software\\Tests\\Settings\\Child"));
  EXPECT_EQ(child->GetRootIndex(), ZR::kRegistryLocalMachine);
  EXPECT_TRUE(child->IsView64());
  // Looking for the child opened the parent once; the child itself is opened only when used.
  EXPECT_EQ(registry.GetOpenCount(), opensBefore + 1);
  EXPECT_EQ(registry.GetOpenKeyCount(), 0u);

  VariantEx value;
  ASSERT_EQ(child->GetValue(WideString(L"Number"), value), S_OK);
  EXPECT_EQ(value.GetUInt32(), 11u);
  // Reading the value accounts for the second open, and the key is closed again by the time
  // GetValue returns.
  EXPECT_EQ(registry.GetOpenCount(), opensBefore + 2);
  EXPECT_EQ(registry.GetOpenKeyCount(), 0u);
}

// This program's registry has no keys: the key the device link would read cannot be opened.
TEST(RegistryKeyWithoutRegistry, FindsNothing) {
  // No fixture is used here, so no in-memory registry is installed by this test and the key goes
  // to the program's own.
  const RCPtr<LRegistryKey> key(new LRegistryKey(
      ZR::kRegistryLocalMachine, WideString(L"Software\\Corvane\\Audio\\Drivers"), false));
  VariantEx value;
  EXPECT_EQ(key->GetValue(WideString(L"SoftwarePath"), value), E_FAIL);
  // The value was never set, and the failed read must leave it empty.
  EXPECT_EQ(value.GetType(), VariantType::Empty);
  WideStrings names;
  EXPECT_EQ(key->GetSubKeyNames(names), E_FAIL);
  EXPECT_TRUE(key->OpenSubKey(WideString(L"")).IsNull());
}

}  // namespace
