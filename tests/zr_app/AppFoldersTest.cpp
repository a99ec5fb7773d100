// The program's folders by id, in temporary XDG folders.
#include <sys/stat.h>
#include <unistd.h>

#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "AppTestSupport.h"
#include "ZRFramework/Application/AppFolders.h"
#include "ZRFramework/Platform/Folders.h"
#include "ZRFramework/Utilities/Storage/StringUtf8.h"

namespace ZR {
namespace {

using Testing::CEnvironment;
using Testing::CTempFolder;
using Testing::IsFolder;

// Each test gets a fresh home, so a folder found afterwards can only have been made during that
// test.
class AppFoldersTest : public ::testing::Test {
 protected:
  // Only names the three roots and creates none of them, which lets a test tell a folder that was
  // made from one that was already there.
  void SetUp() override {
    mEnvironment.Set("HOME", mHome.Path().c_str());
    mEnvironment.Set("XDG_DATA_HOME", (mHome / "data").c_str());
    mEnvironment.Set("XDG_CONFIG_HOME", (mHome / "config").c_str());
    mEnvironment.Set("XDG_DOCUMENTS_DIR", (mHome / "docs").c_str());
  }

  std::string Folder(int32_t id, const wchar_t *company = L"Tavik",
                     const wchar_t *product = L"TRX88 Project Editor") {
    return ToUtf8(GetAppFolder(id, company, product));
  }

  CTempFolder mHome;
  // Declared after mHome, so it is destroyed before the folder its values point into.
  CEnvironment mEnvironment;
};

TEST_F(AppFoldersTest, EachIdNamesItsFolderAndMakesWhatIsMissing) {
  const std::string home = mHome.Path();
  const struct {
    int32_t id;
    std::string path;
  } cases[] = {
      {0, Platform::GetProgramFolder()},
      {1, "::"},
      {2, home + "/data/Tavik/TRX88 Project Editor"},
      {3, home + "/config/Tavik/TRX88 Project Editor"},
      {4, home + "/docs"},
      {5, home + "/docs"},
      {6, home + "/docs"},
      {7, home + "/docs/Tavik/TRX88 Project Editor/User Presets"},
  };
  for (const auto &c : cases) {
    EXPECT_EQ(Folder(c.id), c.path) << c.id;
    // Id 1 gives "::", which is no folder, and id 0 is the program's own. Of the three ids that
    // share docs, 4 finds it missing and 5 and 6 find it already made.
    if (c.id >= 2) {
      EXPECT_TRUE(IsFolder(c.path)) << c.id;
    }
  }
}

TEST_F(AppFoldersTest, NamesBecomeValidFolderNames) {
  // Each replaced character gives one underscore and runs are not merged: the twelve after y
  // become twelve underscores.
  EXPECT_EQ(Folder(7, L"A/B:C", L"x*y?\"<>|&;,^()\\"),
            mHome / "docs/A_B_C/x_y____________/User Presets");
  EXPECT_TRUE(IsFolder(mHome / "docs/A_B_C/x_y____________/User Presets"));
}

TEST_F(AppFoldersTest, AnIdOutsideTheTableIsOutOfRange) {
  // 8 is the first id past the last valid one, 7; -1 checks the lower end.
  for (int32_t id : {8, -1, 1000}) {
    try {
      Folder(id);
      // Reached only when nothing was thrown; the failure is not fatal, so the remaining ids are
      // still tried.
      ADD_FAILURE() << id << " gave a folder";
    } catch (const std::out_of_range &error) {
      EXPECT_EQ(std::string(error.what()),
                "Out of Range : Unknown Path ID. : "
                "ZR::MFCFrameworkApp<class LApplication>::GetFolder : "
                "ZRFramework/Application/AppFolders.cpp : Line 582");
    }
  }
}

TEST_F(AppFoldersTest, AUserFolderThatCannotBeHadGivesNoPath) {
  // A file where the config and documents folders should be: nothing can be made there, and
  // nothing is made in the program's name anywhere else.
  for (const char *name : {"config", "docs"}) {
    FILE *file = fopen((mHome / name).c_str(), "w");
    ASSERT_NE(file, nullptr);
    fclose(file);
  }
  EXPECT_EQ(Folder(3), "");
  EXPECT_EQ(Folder(4), "");
  // Id 7 lies below docs, so the file that blocks id 4 blocks it too.
  EXPECT_EQ(Folder(7), "");
  EXPECT_FALSE(IsFolder(mHome / "Tavik"));
}

}  // namespace
}  // namespace ZR
