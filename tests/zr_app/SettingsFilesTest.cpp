// The settings files and the profile: opened once through the store, nothing opened without a
// folder, and binary profile entries kept as Base64.
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "AppTestSupport.h"
#include "ZRFramework/Application/SettingsFiles.h"
#include "ZRFramework/System/IniFileManager.h"
#include "ZRFramework/Utilities/Storage/StringUtf8.h"

namespace ZR {
namespace {

using Testing::CTempFolder;
using String = StringT<wchar_t, char>;

// The real store, counting what is opened.
class CCountingStore : public LIniFileManager {
 public:
  // Notes the path before passing the call on, so an attempt that fails is counted too.
  int32_t OpenFile(const String &path, const String &settingsVersion,
                   const String &applicationName, IniFileInfo *&handle) override {
    mOpened.push_back(ToUtf8(path));
    return LIniFileManager::OpenFile(path, settingsVersion, applicationName, handle);
  }
  std::vector<std::string> mOpened;
};

// A file that cannot be opened reads as an empty string, so a search in the text fails without a
// separate check.
std::string ReadFile(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class SettingsFilesTest : public ::testing::Test {
 protected:
  // The folder function is called back later, with this fixture's state. It must not run while
  // mFiles is being constructed, since mNoFolders and mFolderCalls are initialised after it.
  SettingsFilesTest()
      : mFiles(*mStore, [this](int32_t id) { return Folder(id); }, L"1_0_0",
               L"TRX88 Project Editor") {}
  // Closes the files while the temporary folder still exists; the members go only after this body
  // has run.
  ~SettingsFilesTest() override { mStore->CloseAllFiles(); }

  // Counts each request, also one answered with no folder. Id 2 is the folder of the application's
  // settings, id 3 that of the user's settings and the profile.
  String Folder(int32_t id) {
    ++mFolderCalls;
    if (mNoFolders) return String();
    return FromUtf8(mTemp / (id == 2 ? "common" : id == 3 ? "user" : "other"));
  }

  void SetUp() override {
    for (const char *name : {"common", "user", "other"}) {
      std::filesystem::create_directory(mTemp / name);
    }
  }

  // The order of these members matters: mFiles is built from *mStore, so the store comes before
  // it, and the folder, declared first, is destroyed last.
  CTempFolder mTemp;
  RCPtr<CCountingStore> mStore{new CCountingStore()};
  CSettingsFiles mFiles;
  bool mNoFolders = false;
  int mFolderCalls = 0;
};

TEST_F(SettingsFilesTest, EachFileIsOpenedOnceInItsFolder) {
  IniFileInfo *user = mFiles.GetSettingsFile(kSettingsFileUser);
  IniFileInfo *application = mFiles.GetSettingsFile(kSettingsFileApplication);
  IniFileInfo *profile = mFiles.GetProfileFile();
  ASSERT_NE(user, nullptr);
  ASSERT_NE(application, nullptr);
  ASSERT_NE(profile, nullptr);
  EXPECT_NE(user, application);
  EXPECT_NE(user, profile);
  EXPECT_EQ(mFiles.GetSettingsFile(kSettingsFileUser), user);
  EXPECT_EQ(mFiles.GetSettingsFile(kSettingsFileApplication), application);
  EXPECT_EQ(mFiles.GetProfileFile(), profile);
  // Six requests led to three openings, listed in the order of the first requests. The profile
  // lies in the user's folder beside the user settings.
  EXPECT_EQ(mStore->mOpened,
            (std::vector<std::string>{mTemp / "user/UserSettings.ini",
                                      mTemp / "common/AppSettings.ini",
                                      mTemp / "user/Profile.ini"}));

  // Values go through the store with the handle; the settings version keys them.
  ASSERT_EQ(mStore->SetInt(user, L"CurrentSkinIndex", 0), 0);
  // The file is read back only after the store has closed it; the handles above are not used
  // again.
  mStore->CloseAllFiles();
  const std::string text = ReadFile(mTemp / "user/UserSettings.ini");
  EXPECT_NE(text.find("<key>1_0_0</key>"), std::string::npos) << text;
  EXPECT_NE(text.find("<key>CurrentSkinIndex</key>"), std::string::npos) << text;
  EXPECT_NE(text.find("TRX88 Project Editor"), std::string::npos) << text;
}

TEST_F(SettingsFilesTest, OtherKindsOpenNothing) {
  // The 2 here is a kind of settings file, not the folder id 2 that Folder knows.
  for (int32_t kind : {2, -1, 100}) EXPECT_EQ(mFiles.GetSettingsFile(kind), nullptr) << kind;
  EXPECT_TRUE(mStore->mOpened.empty());
  // The kind is refused before a folder is even asked for.
  EXPECT_EQ(mFolderCalls, 0);
}

TEST_F(SettingsFilesTest, WithoutItsFolderAFileIsNotOpenedAndTheNextRequestTriesAgain) {
  mNoFolders = true;
  EXPECT_EQ(mFiles.GetSettingsFile(kSettingsFileUser), nullptr);
  EXPECT_EQ(mFiles.GetSettingsFile(kSettingsFileApplication), nullptr);
  // The profile needs its folder as well: writing reports false and reading gives no value, rather
  // than empty bytes.
  EXPECT_FALSE(mFiles.WriteProfileBinary(L"Section", L"WP", {1, 2, 3}));
  EXPECT_FALSE(mFiles.ReadProfileBinary(L"Section", L"WP").has_value());
  EXPECT_TRUE(mStore->mOpened.empty());

  mNoFolders = false;
  // The earlier failure was not remembered: the same object opens the file once the folder is
  // there.
  EXPECT_NE(mFiles.GetSettingsFile(kSettingsFileUser), nullptr);
}

// The five bytes fill one whole group and part of a second: 0, 1, 2 give AAEC, and 0xFE, 0xFF give
// /v8 with one padding sign. They also bring in the character / of the standard alphabet.
TEST_F(SettingsFilesTest, BinaryProfileEntriesAreWrittenAtOnceAsBase64) {
  const std::vector<uint8_t> bytes = {0, 1, 2, 0xFE, 0xFF};
  ASSERT_TRUE(mFiles.WriteProfileBinary(L"TavikTRX88EditorMainWindowClass", L"WP", bytes));
  EXPECT_EQ(mFiles.ReadProfileBinary(L"TavikTRX88EditorMainWindowClass", L"WP"), bytes);
  EXPECT_FALSE(mFiles.ReadProfileBinary(L"TavikTRX88EditorMainWindowClass", L"XY").has_value());

  String text;
  // Read past the Base64 layer, the entry is plain text under the section and the name joined by a
  // dot.
  mStore->GetString(mFiles.GetProfileFile(), L"TavikTRX88EditorMainWindowClass.WP", L"", text);
  EXPECT_EQ(ToUtf8(text), "AAEC/v8=");
  // Written without waiting for the store to close its files.
  EXPECT_NE(ReadFile(mTemp / "user/Profile.ini").find("AAEC/v8="), std::string::npos);

  // A stored text that is not Base64 is no entry.
  mStore->SetString(mFiles.GetProfileFile(), L"TavikTRX88EditorMainWindowClass.WP", L"AAEC/v8");
  // Without its padding sign the text has seven characters, not a multiple of four, and the whole
  // entry is refused rather than decoded as far as it goes.
  EXPECT_FALSE(mFiles.ReadProfileBinary(L"TavikTRX88EditorMainWindowClass", L"WP").has_value());
}

// Empty text is valid and decodes to no bytes, which differs from no result. Unused bits must be
// zero: in AAE= the E is 000100 and its last two bits are dropped, while the F of AAF= is 000101
// and would lose a set bit. Padding may stand only at the very end, and spaces, line ends and the
// - and _ of the URL alphabet are refused.
TEST(Base64Test, OnlyStrictBase64Decodes) {
  const struct {
    const char *text;
    std::optional<std::vector<uint8_t>> bytes;
  } cases[] = {
      {"", std::vector<uint8_t>{}},
      {"AA==", std::vector<uint8_t>{0}},
      {"AAE=", std::vector<uint8_t>{0, 1}},
      {"AAEC", std::vector<uint8_t>{0, 1, 2}},
      {"+/+/", std::vector<uint8_t>{0xFB, 0xFF, 0xBF}},
      {"AAEC/v8=", std::vector<uint8_t>{0, 1, 2, 0xFE, 0xFF}},
      {"AAE", std::nullopt},
      {"AA=A", std::nullopt},
      {"AA==AAAA", std::nullopt},
      {"A===", std::nullopt},
      {"====", std::nullopt},
      {"AB==", std::nullopt},  // bits left over after the last byte
      {"AAF=", std::nullopt},
      {"AA E", std::nullopt},
      {"AA-_", std::nullopt},
      {"AAEC\n", std::nullopt},
  };
  for (const auto &c : cases) EXPECT_EQ(DecodeBase64(c.text), c.bytes) << c.text;
}

}  // namespace
}  // namespace ZR
