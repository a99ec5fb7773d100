// The folders a writer bound to a folder makes on its way, and the removal of such a folder
// again: only an empty folder that still lies below the bound folder by its real path goes, also
// when a folder on its way is swapped for a link while the removal runs.
#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/TempFolder.h"
#include "ZRFramework/Platform/FileSystem.h"

namespace ZR::Platform {
namespace {

namespace fs = std::filesystem;
using Testing::TempFolder;
using Testing::WriteText;

class FolderBoundPathsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(mTree / "Inner");
    fs::create_directory_symlink("Inner", mTree / "InLink");
    mRoot = GetRealPath(mTree.Path());
  }
  TempFolder mTree;
  TempFolder mOutside;
  std::string mRoot;  // the tree's real path
};

TEST_F(FolderBoundPathsTest, TheFoldersMadeOnTheWayAreToldByTheirRealPathsParentsFirst) {
  std::vector<std::string> made;
  ASSERT_TRUE(ResolveInsideFolder(mTree.Path(), "InLink/A/B/file.h", true, false, &made));
  EXPECT_EQ(made, (std::vector<std::string>{mRoot + "/Inner/A", mRoot + "/Inner/A/B"}));
  made.clear();
  ASSERT_TRUE(ResolveInsideFolder(mTree.Path(), "Inner/A/B/C", true, true, &made));
  EXPECT_EQ(made, std::vector<std::string>{mRoot + "/Inner/A/B/C"}) << "only what was missing";
  // A path refused part way still tells what it made before.
  made.clear();
  EXPECT_EQ(ResolveInsideFolder(mTree.Path(), "New/../x.h", true, false, &made).error, kOutsideFolderError);
  EXPECT_EQ(made, std::vector<std::string>{mRoot + "/New"});
}

TEST_F(FolderBoundPathsTest, OnlyAnEmptyFolderThatStillLiesBelowByItsRealPathIsRemoved) {
  const std::string outside = GetRealPath(mOutside.Path());
  fs::create_directories(mTree / "Made/Empty");
  fs::create_directories(mTree / "Made/Full");
  WriteText(mTree / "Made/Full/file.txt", "x");
  WriteText(mTree / "Made/File", "x");
  fs::create_directories(mTree / "Inner/Empty");
  fs::create_directories(outside + "/Target/Empty");
  fs::create_directory_symlink(outside + "/Target", mTree / "Made/Link");
  // Folders made on the way whose parents were replaced by links since, to another folder of
  // the tree and out of it: the empty folders there were not made.
  fs::create_directory_symlink("Inner", mTree / "Swapped");
  fs::create_directory_symlink(outside + "/Target", mTree / "SwappedOut");
  const struct {
    std::string path;
    int error;
    std::string stays;  // what must still be there afterwards; empty: the path is gone
  } cases[] = {
      {mRoot + "/Made/Empty", 0, ""},
      {mRoot + "/Made/Full", ENOTEMPTY, mRoot + "/Made/Full/file.txt"},
      {mRoot + "/Made/File", ENOTDIR, mRoot + "/Made/File"},
      {mRoot + "/Made/Link", ENOTDIR, outside + "/Target/Empty"},
      {mRoot + "/Swapped/Empty", kOutsideFolderError, mRoot + "/Inner/Empty"},
      {mRoot + "/SwappedOut/Empty", kOutsideFolderError, outside + "/Target/Empty"},
      {mRoot + "/Made/../Inner/Empty", kOutsideFolderError, mRoot + "/Inner/Empty"},
      {outside + "/Target/Empty", kOutsideFolderError, outside + "/Target/Empty"},
      {mRoot + "/Made/Missing", ENOENT, ""},
  };
  for (const auto &c : cases) {
    EXPECT_EQ(RemoveEmptyFolderInside(mTree.Path(), c.path), c.error) << c.path;
    if (c.stays.empty()) {
      EXPECT_FALSE(fs::exists(fs::symlink_status(c.path))) << c.path;
    } else {
      EXPECT_TRUE(fs::exists(fs::symlink_status(c.stays))) << c.path;
    }
  }
  EXPECT_TRUE(fs::is_symlink(mTree / "Made/Link"));
  // The folder itself is not below itself, empty or not.
  const TempFolder empty;
  EXPECT_EQ(RemoveEmptyFolderInside(empty.Path(), GetRealPath(empty.Path())), kOutsideFolderError);
  EXPECT_TRUE(fs::is_directory(empty.Path()));
}

TEST_F(FolderBoundPathsTest, AFolderOnTheWaySwappedForALinkOutAfterTheCheckLeavesTheOutsideAlone) {
  // The folder on the way is moved aside, and a link to an outside folder that holds an empty
  // folder of the same name takes its place, once the removal has checked its way.
  const std::string outside = GetRealPath(mOutside.Path());
  const struct {
    std::string path;     // below the tree
    std::string swapped;  // the folder on the way that is swapped, below the tree
  } cases[] = {
      {"Made/Empty", "Made"},
      {"Made/Deeper/Empty", "Made"},
      {"Made/Deeper/Empty", "Made/Deeper"},
  };
  for (const auto &c : cases) {
    const std::string rest = c.path.substr(c.swapped.size());  // from the swapped folder on
    fs::create_directories(mTree / c.path);
    fs::create_directories(outside + "/Target" + rest);
    const ScopedFolderRemovalProbe swap([&] {
      fs::rename(mTree / c.swapped, mTree / "Aside");
      fs::create_directory_symlink(outside + "/Target", mTree / c.swapped);
    });
    EXPECT_EQ(RemoveEmptyFolderInside(mTree.Path(), mRoot + "/" + c.path), 0) << c.path;
    EXPECT_TRUE(fs::is_directory(outside + "/Target" + rest)) << c.path;
    EXPECT_FALSE(fs::exists(mTree / ("Aside" + rest))) << c.path << ": the folder checked is the one removed";
    fs::remove(mTree / c.swapped);
    fs::remove_all(mTree / "Aside");
    fs::remove_all(mTree / "Made");
    fs::remove_all(outside + "/Target");
  }
}

}  // namespace
}  // namespace ZR::Platform
