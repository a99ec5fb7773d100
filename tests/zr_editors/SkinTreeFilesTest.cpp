// The files the export and the code generator write into a skin tree: where a path may lead
// (links resolved, folders made one level at a time, a file name that is a link refused), what a
// read may reach (a link whose end cannot be resolved included), a save of several files replaced
// together, and the folders a failed save made taken away again.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "ZRFramework/ControlBase/SkinTreeFiles.h"
#include "ZRFramework/Platform/AtomicFile.h"
#include "ZRFramework/Platform/FileSystem.h"
#include "tests/support/TempFolder.h"

namespace ZR::Testing {
namespace {

namespace fs = std::filesystem;

// Folders nested below a base folder so deep that their real path is longer than a path may be,
// made and reached through links so that every path named here is short: the system follows
// such links, but their end cannot be resolved into one path.
class CFolderDeeperThanPathMax {
 public:
  explicit CFolderDeeperThanPathMax(const std::string &base) : mBase(base), mDeepest(base) {
    for (const char *link : {"a", "b", "c"}) {
      fs::create_directories(mDeepest + "/" + Levels());
      fs::create_directory_symlink(Levels(), mDeepest + "/" + link);
      mDeepest += std::string("/") + link;
    }
  }
  // Taken down from the deepest level up, each through the short path that reaches it.
  ~CFolderDeeperThanPathMax() {
    std::error_code ignored;
    for (std::string at = mDeepest; at.size() > mBase.size(); at = at.substr(0, at.rfind('/'))) {
      fs::remove(at, ignored);
      fs::remove_all(at.substr(0, at.rfind('/')) + "/" + Name(), ignored);
    }
  }
  CFolderDeeperThanPathMax(const CFolderDeeperThanPathMax &) = delete;
  CFolderDeeperThanPathMax &operator=(const CFolderDeeperThanPathMax &) = delete;

  // The deepest folder, through the links.
  const std::string &Path() const { return mDeepest; }

 private:
  static std::string Name() { return std::string(200, 'd'); }
  // Ten levels below each link, some 2,000 characters.
  static std::string Levels() {
    std::string levels = Name();
    for (int i = 1; i < 10; ++i) levels += "/" + Name();
    return levels;
  }

  std::string mBase;
  std::string mDeepest;
};

class SkinTreeFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(mTree / "AppSkins");
    fs::create_directories(mTree / "SharedComponents/Inner");
    Put(mTree / "SharedComponents/Inner/file.txt", "inner");
    Put(mOutside / "file.txt", "outside");
    fs::create_symlink(mOutside.Path(), mTree / "OutLink");
    fs::create_symlink("../SharedComponents/Inner", mTree / "AppSkins/InLink");
    fs::create_symlink(mOutside / "file.txt", mTree / "AppSkins/out.txt");
    fs::create_symlink("../SharedComponents/Inner/file.txt", mTree / "AppSkins/in.txt");
    fs::create_symlink(mTree / "nowhere", mTree / "Dangling");
    Put(mTree / "AFile", "a file");
  }

  static void Put(const std::string &path, const std::string &text) { std::ofstream(path, std::ios::binary) << text; }
  static std::string Get(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  std::string In(const std::string &relative) const { return mTree / relative; }

  Platform::Testing::TempFolder mTree;
  Platform::Testing::TempFolder mOutside;
};

TEST_F(SkinTreeFilesTest, AWriteGoesOnlyWhereItsPathResolvesBelowTheTree) {
  const struct {
    const char *path;  // below the tree
    const char *reason;  // empty: written
    const char *landsAt;  // where the text lands, below the tree
  } cases[] = {
      {"GeneratedCode/Deep/new.h", "", "GeneratedCode/Deep/new.h"},
      {"AppSkins/InLink/through.h", "", "SharedComponents/Inner/through.h"},
      {"AppSkins/InLink/Made/deeper.h", "", "SharedComponents/Inner/Made/deeper.h"},
      {"OutLink/escaped.h", "symbolic link", ""},
      {"OutLink/Made/escaped.h", "symbolic link", ""},
      {"Dangling/escaped.h", "symbolic link", ""},
      {"AppSkins/out.txt", "symbolic link", ""},
      {"AppSkins/in.txt", "symbolic link", ""},
      {"AppSkins/../escaped.h", "symbolic link", ""},
      {"AFile/new.h", "Not a directory", ""},
  };
  for (const auto &c : cases) {
    std::string reason;
    const ZRRESULT result = WriteSkinTreeFile(mTree.Path(), In(c.path), "written", &reason);
    if (*c.reason == '\0') {
      EXPECT_EQ(result, S_OK) << c.path << ": " << reason;
      EXPECT_EQ(Get(In(c.landsAt)), "written") << c.path;
    } else {
      EXPECT_EQ(result, E_FAIL) << c.path;
      EXPECT_EQ(reason.rfind("cannot write " + In(c.path) + ": ", 0), 0u) << reason;
      EXPECT_NE(reason.find(c.reason), std::string::npos) << c.path << ": " << reason;
    }
  }
  // Nothing reached outside, no link was replaced, and nothing was made through a link.
  EXPECT_EQ(Get(mOutside / "file.txt"), "outside");
  EXPECT_EQ(std::distance(fs::directory_iterator(mOutside.Path()), fs::directory_iterator()), 1);
  EXPECT_TRUE(fs::is_symlink(In("AppSkins/out.txt")));
  EXPECT_TRUE(fs::is_symlink(In("AppSkins/in.txt")));
  EXPECT_EQ(Get(In("SharedComponents/Inner/file.txt")), "inner");
  EXPECT_FALSE(fs::exists(mTree / "nowhere"));
  // A path that is no path below the tree is refused as it stands.
  std::string reason;
  EXPECT_EQ(WriteSkinTreeFile(mTree.Path(), mOutside / "file.txt", "x", &reason), E_FAIL);
  EXPECT_NE(reason.find("is not below the skin tree"), std::string::npos) << reason;
  EXPECT_EQ(MakeSkinTreeFolder(mTree.Path(), In("OutLink/Folder"), &reason), E_FAIL);
  EXPECT_EQ(reason.rfind("cannot make " + In("OutLink/Folder") + ": ", 0), 0u) << reason;
  EXPECT_EQ(MakeSkinTreeFolder(mTree.Path(), In("AppSkins/InLink/Folder"), &reason), S_OK) << reason;
  EXPECT_TRUE(fs::is_directory(In("SharedComponents/Inner/Folder")));
}

TEST_F(SkinTreeFilesTest, AReadReachesOnlyFilesThatResolveBelowTheTree) {
  const LSkinTreeFiles files(mTree.Path());
  const struct {
    const char *path;
    int error;
    const char *text;
  } cases[] = {
      {"SharedComponents/Inner/file.txt", 0, "inner"},
      {"AppSkins/in.txt", 0, "inner"},
      {"AppSkins/InLink/file.txt", 0, "inner"},
      {"AppSkins/out.txt", Platform::kOutsideFolderError, ""},
      {"OutLink/file.txt", Platform::kOutsideFolderError, ""},
      {"AppSkins/missing.txt", ENOENT, ""},
      {"Missing/missing.txt", ENOENT, ""},
      {"Dangling", ENOENT, ""},
  };
  for (const auto &c : cases) {
    int error = -1;
    const std::string place = files.FindFileToRead(In(c.path), error);
    EXPECT_EQ(error, c.error) << c.path;
    EXPECT_EQ(place.empty(), c.error != 0) << c.path << ": " << place;
    if (!place.empty()) {
      EXPECT_EQ(Get(place), c.text) << c.path;
    }
  }
}

TEST_F(SkinTreeFilesTest, ALinkOutWhoseEndIsTooLongAPathToResolveIsRefusedToReadsAndWrites) {
  const CFolderDeeperThanPathMax deep(mOutside.Path());
  ASSERT_EQ(Platform::ResolveRealPath(deep.Path()).error, ENAMETOOLONG) << "the links end too deep to resolve";
  Put(deep.Path() + "/secret.txt", "outside");
  ASSERT_EQ(Get(deep.Path() + "/secret.txt"), "outside") << "the system follows the links";
  fs::create_symlink(deep.Path() + "/secret.txt", In("AppSkins/long.txt"));
  fs::create_symlink(deep.Path(), In("LongFolder"));

  const LSkinTreeFiles files(mTree.Path());
  for (const char *path : {"AppSkins/long.txt", "LongFolder/secret.txt"}) {
    int error = 0;
    EXPECT_EQ(files.FindFileToRead(In(path), error), "") << path;
    EXPECT_EQ(error, ENAMETOOLONG) << path;
  }
  const struct {
    const char *path;
    const char *reason;
  } writes[] = {
      {"AppSkins/long.txt", "symbolic link"},
      {"LongFolder/secret.txt", "File name too long"},
      {"LongFolder/new.h", "File name too long"},
  };
  for (const auto &write : writes) {
    std::string reason;
    EXPECT_EQ(WriteSkinTreeFile(mTree.Path(), In(write.path), "written", &reason), E_FAIL) << write.path;
    EXPECT_EQ(reason.rfind("cannot write " + In(write.path) + ": ", 0), 0u) << reason;
    EXPECT_NE(reason.find(write.reason), std::string::npos) << reason;
  }
  EXPECT_EQ(Get(deep.Path() + "/secret.txt"), "outside");
  EXPECT_EQ(std::distance(fs::directory_iterator(deep.Path()), fs::directory_iterator()), 1);
}

TEST_F(SkinTreeFilesTest, StagedFilesAreReplacedTogetherInTheirOrder) {
  Put(In("AppSkins/a.txt"), "old a");
  LSkinTreeFiles files(mTree.Path());
  files.Stage(In("AppSkins/a.txt"), "new a");
  files.Stage(In("GeneratedCode/b.txt"), "new b");
  // Staged, nothing replaced yet; a file that cannot be staged leaves the others staged.
  EXPECT_EQ(Get(In("AppSkins/a.txt")), "old a");
  EXPECT_FALSE(fs::exists(In("GeneratedCode/b.txt")));
  EXPECT_THROW(files.Stage(In("OutLink/c.txt"), "c"), std::runtime_error);
  ASSERT_EQ(files.Commit(), S_OK);
  EXPECT_EQ(files.GetReplaced(), (std::vector<std::string>{"AppSkins/a.txt", "GeneratedCode/b.txt"}));
  EXPECT_EQ(Get(In("AppSkins/a.txt")), "new a");
  EXPECT_EQ(Get(In("GeneratedCode/b.txt")), "new b");

  // Abandoned, or let go of uncommitted: nothing replaced, no temporary file left.
  {
    LSkinTreeFiles abandoned(mTree.Path());
    abandoned.Stage(In("AppSkins/a.txt"), "never");
  }
  EXPECT_EQ(Get(In("AppSkins/a.txt")), "new a");
  for (const auto &entry : fs::recursive_directory_iterator(mTree.Path())) {
    EXPECT_NE(entry.path().filename().string().front(), '.') << entry.path();
  }
}

TEST_F(SkinTreeFilesTest, AFailedSaveRemovesTheFoldersItMadeAndKeepsThoseThatWereThere) {
  fs::create_directories(In("AppSkins/Empty"));
  const auto folders = [this] {
    std::set<std::string> names;
    for (const auto &entry : fs::recursive_directory_iterator(mTree.Path())) {
      if (entry.is_directory() && !entry.is_symlink()) names.insert(fs::relative(entry.path(), mTree.Path()).string());
    }
    return names;
  };
  const std::set<std::string> before = folders();
  // The save makes these on its way: a class's folders, one through a link inside the tree,
  // and the generated-code folder made ahead of its file.
  const std::set<std::string> made = {"AppSkins/NewClass", "AppSkins/NewClass/Deep", "SharedComponents/Inner/Made",
                                      "GeneratedCode"};
  const struct {
    const char *what;
    Platform::AtomicWriteFault::Step step;
    int writer;                  // the staged file that fails
    bool staged;                 // every file staged, then committed
    std::set<std::string> kept;  // of the folders made
  } cases[] = {
      {"the last file cannot be staged", Platform::AtomicWriteFault::Step::Write, 4, false, {}},
      {"the first rename fails", Platform::AtomicWriteFault::Step::Rename, 1, true, {}},
      {"committed", Platform::AtomicWriteFault::Step::None, 0, true, made},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    Platform::AtomicWriteFault fault;
    fault.step = c.step;
    fault.writer = c.writer;
    {
      const Platform::ScopedAtomicWriteFault scoped(fault);
      LSkinTreeFiles files(mTree.Path());
      try {
        files.Stage(In("AppSkins/NewClass/Deep/a.skn"), "a");
        files.Stage(In("AppSkins/Empty/b.skn"), "b");
        files.Stage(In("AppSkins/InLink/Made/c.h"), "c");
        files.MakeFolder(In("GeneratedCode"));
        files.Stage(In("GeneratedCode/d.h"), "d");
      } catch (const std::runtime_error &error) {
        EXPECT_FALSE(c.staged) << error.what();
      }
      if (c.staged) {
        EXPECT_EQ(files.Commit() == S_OK, c.kept == made);
      }
    }
    std::set<std::string> expected = before;
    expected.insert(c.kept.begin(), c.kept.end());
    EXPECT_EQ(folders(), expected);
  }

  // A folder left holding a file that was replaced stays, with the folders above it; the empty
  // ones go, as does what a save let go of uncommitted made.
  for (const char *folder : {"AppSkins/NewClass", "SharedComponents/Inner/Made", "GeneratedCode"}) {
    fs::remove_all(In(folder));
  }
  {
    LSkinTreeFiles uncommitted(mTree.Path());
    uncommitted.MakeFolder(In("GeneratedCode/Sub"));
  }
  EXPECT_EQ(folders(), before);
  Platform::AtomicWriteFault fault;
  fault.step = Platform::AtomicWriteFault::Step::Rename;
  fault.writer = 2;
  const Platform::ScopedAtomicWriteFault scoped(fault);
  LSkinTreeFiles files(mTree.Path());
  files.Stage(In("AppSkins/NewClass/Deep/a.skn"), "a");
  files.Stage(In("GeneratedCode/d.h"), "d");
  EXPECT_EQ(files.Commit(), kSkinTreeWrittenInPart);
  std::set<std::string> expected = before;
  expected.insert({"AppSkins/NewClass", "AppSkins/NewClass/Deep"});
  EXPECT_EQ(folders(), expected);
  EXPECT_EQ(Get(In("AppSkins/NewClass/Deep/a.skn")), "a");
}

}  // namespace
}  // namespace ZR::Testing
