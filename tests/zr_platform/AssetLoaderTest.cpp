// Named assets: "::" names from the program's built-in resources, every other name from a file.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "EmbeddedResources/RegisterPlatformTestResources.h"
#include "tests/support/NamedPipe.h"
#include "tests/support/TempFolder.h"
#include "ZRFramework/ObjectBase/ResultCodes.h"
#include "ZRFramework/Platform/EmbeddedResources.h"
#include "ZRFramework/System/AssetLoader.h"
#include "tests/support/StringText.h"

namespace ZR {
namespace {

using Platform::Testing::CNamedPipe;
using Platform::Testing::kNamedPipeLimit;
using Platform::Testing::TempFolder;
using Platform::Testing::WriteText;
using String = StringT<wchar_t, char>;
using namespace std::string_literals;

using Testing::Wide;

std::string Text(const std::vector<uint8_t> &bytes) { return std::string(bytes.begin(), bytes.end()); }

// Reads size bytes and does not look for a terminator, so zero bytes inside an asset survive.
std::string Text(const SAssetBytes &bytes) {
  // An asset without bytes may have a null data pointer, so no string is built from it.
  if (bytes.size == 0) return std::string();
  return std::string(reinterpret_cast<const char *>(bytes.data), bytes.size);
}

std::string Text(const RCPtr<LIBuffer> &block) {
  return std::string(static_cast<const char *>(block->GetData()), block->GetSize());
}

class AssetLoaderTest : public ::testing::Test {
 protected:
  // Runs before each test in the same process, so registering the resources again must do no harm.
  void SetUp() override { ::RegisterPlatformTestResources(); }
  TempFolder mFolder;
};

TEST_F(AssetLoaderTest, ResourceNamesAreUpperCasedWithPeriodsAndSpacesAsUnderscores) {
  // The name loses its "::", is upper-cased, and has periods and spaces turned into underscores:
  // "::pad on.png" becomes PAD_ON_PNG. A name already in that form passes unchanged, and the type
  // is matched in lower case too.
  const struct {
    const wchar_t *name;
    const wchar_t *type;
    // A std::string, since one content holds a zero byte: the s suffix keeps all nine characters
    // of it where a plain literal would end after "fader".
    std::string content;
  } cases[] = {
      {L"::pad on.png", L"GDIPLUS", "pad on bytes"},
      {L"::PAD_ON_PNG", L"GDIPLUS", "pad on bytes"},
      {L"::Pad On.Png", L"gdiplus", "pad on bytes"},
      {L"::fader.knob.png", L"GDIPLUS", "fader\0\1\2\xff"s},
      {L"::application.dsc", L"ZRJSON", "{\"name\": \"test\"}\n"},
  };
  for (const auto &c : cases) {
    // Filled beforehand, so bytes left over from the caller would show up in the comparison.
    std::vector<uint8_t> bytes{1, 2, 3};
    EXPECT_EQ(LoadAssetData(c.name, c.type, bytes), 0);
    EXPECT_EQ(Text(bytes), c.content);
    RCPtr<LIBuffer> block;
    ASSERT_EQ(LoadAssetToGlobalMemory(c.name, c.type, block), 0);
    ASSERT_FALSE(block.IsNull());
    EXPECT_EQ(Text(block), c.content);
    SAssetBytes inPlace;
    ASSERT_EQ(LoadAssetInPlace(c.name, c.type, inPlace), 0);
    EXPECT_EQ(Text(inPlace), c.content);
    EXPECT_TRUE(inPlace.fileBytes.empty()) << "a resource is not copied";
  }
}

TEST_F(AssetLoaderTest, MissingOrEmptyResourcesFail) {
  const struct {
    const wchar_t *name;
    const wchar_t *type;
  } cases[] = {
      {L"::", L"GDIPLUS"},               // an empty resource name
      {L"::missing.png", L"GDIPLUS"},
      {L"::pad on.png", L"ZRJSON"},      // the wrong type
      {L"::empty.json", L"ZRJSON"},      // there, but empty
  };
  for (const auto &c : cases) {
    std::vector<uint8_t> bytes{1, 2, 3};
    EXPECT_EQ(LoadAssetData(c.name, c.type, bytes), E_FAIL);
    EXPECT_TRUE(bytes.empty());
    // Starts out holding a buffer, so the null check below proves that a failed load clears the
    // caller's pointer.
    RCPtr<LIBuffer> block(new LBufferT<1, 0>(4, 0, true));
    EXPECT_EQ(LoadAssetToGlobalMemory(c.name, c.type, block), E_FAIL);
    EXPECT_TRUE(block.IsNull());
    SAssetBytes inPlace;
    EXPECT_EQ(LoadAssetInPlace(c.name, c.type, inPlace), E_FAIL);
    EXPECT_EQ(inPlace.data, nullptr);
    EXPECT_EQ(inPlace.size, 0u);
  }
}

TEST_F(AssetLoaderTest, LoadResourceDataPointsIntoTheResourceTable) {
  const uint8_t *data = nullptr;
  uint32_t size = 0;
  // Takes the name as the table stores it, without "::" and already converted, unlike the asset
  // functions.
  ASSERT_EQ(LoadResourceData(L"PAD_ON_PNG", L"GDIPLUS", data, size), 0);
  const auto found = Platform::FindEmbeddedResource("GDIPLUS", "PAD_ON_PNG");
  ASSERT_TRUE(found.has_value());
  // Comparing addresses and not contents is what tells a view of the table from a copy.
  EXPECT_EQ(data, found->data()) << "not copied";
  EXPECT_EQ(size, found->size());
  SAssetBytes inPlace;
  ASSERT_EQ(LoadAssetInPlace(L"::pad on.png", L"GDIPLUS", inPlace), 0);
  EXPECT_EQ(inPlace.data, found->data()) << "not copied";
  // An entry that exists but has no bytes fails just like a missing one.
  EXPECT_EQ(LoadResourceData(L"EMPTY_JSON", L"ZRJSON", data, size), E_FAIL);
  EXPECT_EQ(LoadResourceData(L"", L"ZRJSON", data, size), E_FAIL);
}

TEST_F(AssetLoaderTest, OtherNamesAreFilePaths) {
  // Only a leading "::" selects a resource, so a pair of colons further in is part of a file name.
  // Backslashes and colons are ordinary characters in a Linux file name. An empty file succeeds,
  // although an empty resource fails.
  const struct {
    const char *name;
    std::string content;
  } cases[] = {
      {"skin.xml", "<skin/>"},
      {"zero.bin", ""},                          // a file of zero bytes loads with result 0
      {"C:\\skins\\a.xml", "a windows-looking name"},
      {"a::b", "a colon pair inside"},
  };
  for (const auto &c : cases) {
    WriteText(mFolder / c.name, c.content);
    std::vector<uint8_t> bytes{9};
    EXPECT_EQ(LoadAssetData(Wide(mFolder / c.name), L"ZRXML", bytes), 0) << c.name;
    EXPECT_EQ(Text(bytes), c.content);
    RCPtr<LIBuffer> block;
    ASSERT_EQ(LoadAssetToGlobalMemory(Wide(mFolder / c.name), L"ZRXML", block), 0) << c.name;
    EXPECT_EQ(Text(block), c.content);
    SAssetBytes inPlace;
    ASSERT_EQ(LoadAssetInPlace(Wide(mFolder / c.name), L"ZRXML", inPlace), 0) << c.name;
    EXPECT_EQ(Text(inPlace), c.content);
    // For a file, data points into the structure's own fileBytes, so the pointer is good only as
    // long as that vector is kept and unchanged.
    EXPECT_EQ(inPlace.data, inPlace.fileBytes.data());
  }
}

TEST_F(AssetLoaderTest, MissingFilesFoldersAndPipesFail) {
  // Opening a named pipe for reading normally blocks until a writer appears, so each load runs
  // under a time limit that turns a hang into a failure.
  CNamedPipe pipe(mFolder / "pipe.png");
  for (const std::string &path :
       {mFolder / "missing.xml", mFolder.Path(), std::string(), pipe.Path()}) {
    std::vector<uint8_t> bytes{1};
    // Begins as the success value, so the first E_FAIL can only come from the load.
    int32_t result = 0;
    EXPECT_TRUE(pipe.FinishesWithin(kNamedPipeLimit, [&] {
      result = LoadAssetData(Wide(path), L"ZRXML", bytes);
    })) << path;
    EXPECT_EQ(result, E_FAIL) << path;
    EXPECT_TRUE(bytes.empty());
    RCPtr<LIBuffer> block;
    EXPECT_TRUE(pipe.FinishesWithin(kNamedPipeLimit, [&] {
      result = LoadAssetToGlobalMemory(Wide(path), L"GDIPLUS", block);
    })) << path;
    EXPECT_EQ(result, E_FAIL) << path;
  }
}

}  // namespace
}  // namespace ZR
