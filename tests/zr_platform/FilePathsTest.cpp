// Path functions: splitting, valid names, folder creation, existence tests and folder listings.
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/TempFolder.h"
#include "ZRFramework/ObjectBase/ResultCodes.h"
#include "ZRFramework/Utilities/Storage/FilePaths.h"
#include "tests/support/StringText.h"

namespace ZR {
namespace {

using Platform::Testing::TempFolder;
using Platform::Testing::WriteText;
using String = StringT<wchar_t, char>;

using Testing::Narrow;
using Testing::Wide;

// Runs the path functions on wide strings and compares the results as narrow text. Splitting and
// naming work on the text alone, so one table of inputs and outputs covers them, while the other
// tests build real files, folders and links in a TempFolder of their own and share no state. Items
// copies a listing out of the framework's array, in order, so that one expectation can check both
// the names and their order.
std::vector<std::string> Items(const StringArrayT<wchar_t, char> &array) {
  std::vector<std::string> items;
  for (int32_t i = 0; i < array.GetCount(); ++i) items.push_back(Narrow(*array.GetConstPtrAt(i)));
  return items;
}

TEST(FilePaths, SplittingAndNaming) {
  using Function = String (*)(const String &);
  // The two splitting functions differ on backslashes: GetFileNameFromPath cuts after either
  // separator, so "/x\y.txt" gives "y.txt", but GetFolderFromPath cuts at slashes only and returns
  // "a\b" whole. Text with nothing to split off comes back unchanged.
  const struct {
    // A function pointer does not print as a name, so each row carries the name for the failure
    // message.
    const char *function;
    Function call;
    const wchar_t *input;
    const wchar_t *output;
  } cases[] = {
      {"MakeValidFileName", MakeValidFileName, L"A/B:C?", L"A_B_C_"},
      {"MakeValidFileName", MakeValidFileName, L"a\\b*c\"d<e>f|g&h;i,j^k(l)m n.\u00e4", L"a_b_c_d_e_f_g_h_i_j_k_l_m n.\u00e4"},
      {"RemoveFileExtension", RemoveFileExtension, L".profile", L".profile"},
      {"RemoveFileExtension", RemoveFileExtension, L"a.b.c", L"a.b"},
      {"RemoveFileExtension", RemoveFileExtension, L"dir.x/name", L"dir"},
      {"RemoveFileExtension", RemoveFileExtension, L"name", L"name"},
      {"GetFileNameFromPath", GetFileNameFromPath, L"/x\\y.txt", L"y.txt"},
      {"GetFileNameFromPath", GetFileNameFromPath, L"/x/y\\z/w.txt", L"w.txt"},
      {"GetFileNameFromPath", GetFileNameFromPath, L"/dir/", L"/dir/"},
      {"GetFileNameFromPath", GetFileNameFromPath, L"plain", L"plain"},
      {"GetFolderFromPath", GetFolderFromPath, L"/a/b.txt", L"/a"},
      {"GetFolderFromPath", GetFolderFromPath, L"/a/b/", L"/a/b"},
      {"GetFolderFromPath", GetFolderFromPath, L"a\\b", L"a\\b"},
      {"GetFolderFromPath", GetFolderFromPath, L"name", L"name"},
  };
  for (const auto &c : cases) {
    EXPECT_EQ(Narrow(c.call(c.input)), Narrow(c.output)) << c.function << " of " << Narrow(c.input);
  }
  // Only the forward slash counts as a separator here, and empty text has no last character to
  // test.
  EXPECT_TRUE(EndsWithPathSeparator(L"/a/"));
  EXPECT_FALSE(EndsWithPathSeparator(L"/a\\"));
  EXPECT_FALSE(EndsWithPathSeparator(L""));
}

TEST(FilePaths, CreateDirectoryPathCreatesEveryMissingFolder) {
  TempFolder folder;
  const std::string deep = folder / "a/b/c";
  // The result tells three cases apart: 0 for a folder that was created, 1 for one that already
  // existed, E_FAIL for a failure.
  EXPECT_EQ(CreateDirectoryPath(Wide(deep)), 0);
  EXPECT_TRUE(std::filesystem::is_directory(deep));
  EXPECT_EQ(CreateDirectoryPath(Wide(deep)), 1) << "already there";
  EXPECT_EQ(CreateDirectoryPath(Wide(folder / "a/b/c/")), 1);

  // A plain file blocks the path both as its last part and as a parent of the wanted folder.
  WriteText(folder / "file", "x");
  EXPECT_EQ(CreateDirectoryPath(Wide(folder / "file")), E_FAIL);
  EXPECT_EQ(CreateDirectoryPath(Wide(folder / "file/sub")), E_FAIL);
  EXPECT_EQ(CreateDirectoryPath(L""), E_FAIL);
}

TEST(FilePaths, ExistenceTests) {
  TempFolder folder;
  WriteText(folder / "file.txt", "x");
  EXPECT_TRUE(FileExists(Wide(folder / "file.txt")));
  EXPECT_FALSE(FileExists(Wide(folder.Path())));
  EXPECT_FALSE(FileExists(Wide(folder / "missing")));
  EXPECT_TRUE(DirectoryExists(Wide(folder.Path())));
  EXPECT_TRUE(DirectoryExists(Wide(folder.Path() + "/")));
  EXPECT_TRUE(DirectoryExists(L"/"));
  EXPECT_FALSE(DirectoryExists(Wide(folder / "file.txt")));
  EXPECT_FALSE(DirectoryExists(Wide(folder / "missing/")));
}

TEST(FilePaths, FindFilesInFolderListsMatchingFilesSortedWithoutRegardToCase) {
  TempFolder folder;
  for (const char *name : {"b.png", "A.PNG", "c.txt", "d.png.bak"}) WriteText(folder / name, "x");
  // This folder's name matches "*.png", so the count of 2 below shows that folders are left out.
  ASSERT_EQ(mkdir((folder / "sub.png").c_str(), 0700), 0);
  StringArrayT<wchar_t, char> files;
  files.AddItem(L"left over");
  EXPECT_EQ(FindFilesInFolder(Wide(folder.Path()), L"*.png", files), 2);
  EXPECT_EQ(Items(files), (std::vector<std::string>{folder / "A.PNG", folder / "b.png"}));
  // "*.*" takes all four files; the folder sub.png is still not counted.
  EXPECT_EQ(FindFilesInFolder(Wide(folder.Path()), L"*.*", files), 4);

  EXPECT_EQ(FindFilesInFolder(Wide(folder / "missing"), L"*", files), E_NOTIMPL);
  EXPECT_EQ(files.GetCount(), 0) << "emptied first";
  EXPECT_EQ(FindFilesInFolder(Wide(folder / "c.txt"), L"*", files), E_NOTIMPL);
}

TEST(FilePaths, GetLongPathResolvesLinksAndDots) {
  TempFolder folder;
  // The temporary folder may itself be reached through a link, so the expected path starts from
  // its canonical form.
  const std::string real = std::filesystem::canonical(folder.Path()).string();
  ASSERT_EQ(mkdir((folder / "target").c_str(), 0700), 0);
  ASSERT_EQ(symlink((folder / "target").c_str(), (folder / "link").c_str()), 0);
  EXPECT_EQ(Narrow(GetLongPath(Wide(folder / "link/../link/."))), real + "/target");
  // A path that cannot be resolved comes back as given, hence the comparison with folder and not
  // with real.
  EXPECT_EQ(Narrow(GetLongPath(Wide(folder / "missing/x"))), folder / "missing/x");
}

}  // namespace
}  // namespace ZR
