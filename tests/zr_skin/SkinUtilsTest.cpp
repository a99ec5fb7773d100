// The skin folder layout: the folders below the skin root, the skin file that best fits a skin
// name and its suffixes, and skin file names, on temporary folders.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "ZRFramework/ControlBase/SkinUtils.h"
#include "tests/zr_skin/SkinTestSupport.h"

namespace ZR::Testing {
namespace {

namespace fs = std::filesystem;
using String = StringT<wchar_t, char>;
using StringArray = StringArrayT<wchar_t, char>;

// A fresh folder for one test, removed with its content afterwards.
class TempFolder {
 public:
  // mkdtemp writes the unique name over the six X characters in place, so it needs the string's
  // own writable buffer, and the path is taken from that buffer afterwards. ADD_FAILURE is used
  // because a fatal gtest assertion cannot return from a constructor.
  TempFolder() {
    std::string pattern = (fs::temp_directory_path() / "zr_skin_XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "cannot make a temporary folder";
    mPath = pattern;
  }
  // The overload with an error code does not throw when the removal fails, as a destructor must
  // not. It also runs when a test ends early on a failed ASSERT.
  ~TempFolder() {
    std::error_code ignored;
    fs::remove_all(mPath, ignored);
  }
  // Two objects with one path would both remove the folder, the first while the other is still in
  // use.
  TempFolder(const TempFolder &) = delete;
  TempFolder &operator=(const TempFolder &) = delete;

  // Makes an empty file (and its folders) below the folder; returns its path.
  String Touch(const std::string &relative) const {
    const fs::path path = mPath / relative;
    fs::create_directories(path.parent_path());
    // The file holds a single newline. The unnamed stream closes at the end of this statement, so
    // the file is complete before its path is handed out.
    std::ofstream(path).put('\n');
    return String(path.string().c_str());
  }
  // Without an argument this gives the temporary folder itself. Folders that already exist are no
  // error, so it may be called after Touch only to get a path.
  String Folder(const std::string &relative = "") const {
    const fs::path path = relative.empty() ? mPath : mPath / relative;
    fs::create_directories(path);
    return String(path.string().c_str());
  }

 private:
  fs::path mPath;
};

StringArray Array(std::vector<const wchar_t *> texts) {
  StringArray array;
  for (const wchar_t *text : texts) array.AddItem(text);
  return array;
}

// Standard strings let gtest compare a whole list at once and print it when it differs.
std::vector<std::wstring> Texts(const StringArray &array) {
  std::vector<std::wstring> texts;
  for (int32_t i = 0; i < array.GetCount(); ++i) texts.push_back(W(*array.GetConstPtrAt(i)));
  return texts;
}

std::wstring FileName(const String &path) {
  const std::wstring text = W(path);
  // Without a slash find_last_of gives npos, and npos + 1 wraps round to 0, so the whole text
  // comes back.
  return text.substr(text.find_last_of(L'/') + 1);
}

TEST(SkinFoldersTest, WithoutARootFoldersAreTextsAndNothingIsFound) {
  // The root folder is static state shared by the tests in this process, so this test can only
  // mean something while no other test has left one set.
  ASSERT_FALSE(SkinUtils::HasSkinRootFolder());
  // With no root the folder functions still answer, with the part below the root alone, such as
  // /Images.
  const std::pair<std::function<String()>, const wchar_t *> folders[] = {
      {SkinUtils::GetImagesFolder, L"/Images"},
      {SkinUtils::GetAppSkinsFolder, L"/AppSkins"},
      {SkinUtils::GetGeneratedCodeFolder, L"/GeneratedCode"},
      {SkinUtils::GetSharedImagesFolder, L"/SharedComponents/Images"},
      {SkinUtils::GetSharedLooksFolder, L"/SharedComponents/Looks"},
      {SkinUtils::GetSharedNonClientListsFolder, L"/SharedComponents/NonClientLists"},
      {SkinUtils::GetSharedSkinsFolder, L"/SharedComponents/Skins"},
      {SkinUtils::GetSharedPartsFolder, L"/SharedComponents/Parts"},
  };
  for (const auto &[folder, expected] : folders) EXPECT_EQ(W(folder()), expected);
  EXPECT_TRUE(SkinUtils::FindSharedLookFile(L"Button").IsEmpty());
  // FindSkinFile takes its suffixes as a variable because the search may change the list, as the
  // clean-up of empty suffixes further down shows.
  StringArray suffixes = Array({L"Dark"});
  EXPECT_TRUE(SkinUtils::FindSkinFile(L"Panel", L"Main", suffixes).IsEmpty());
}

TEST(SkinFoldersTest, ComponentAndSkinFilesBelowARoot) {
  TempFolder root;
  SkinUtils::SetSkinRootFolder(root.Folder());
  const String look = root.Touch("SharedComponents/Looks/Button.lkd");
  const String list = root.Touch("SharedComponents/NonClientLists/Frame.ncl");
  const String part = root.Touch("SharedComponents/Parts/Knob.vpt");
  // The two files for one skin lie in different trees, the plain one under AppSkins and the dark
  // one under the shared skins, so the searches below have to look in both.
  root.Touch("AppSkins/Panel/Main.skn");
  root.Touch("SharedComponents/Skins/Panel/Main--Dark.skn");
  EXPECT_TRUE(SkinUtils::HasSkinRootFolder());
  EXPECT_EQ(W(SkinUtils::FindSharedLookFile(L"Button")), W(look));
  EXPECT_EQ(W(SkinUtils::FindSharedNonClientListFile(L"Frame")), W(list));
  EXPECT_EQ(W(SkinUtils::FindSharedPartFile(L"Knob")), W(part));
  // Button exists only as a look: each search stays within the folder of its own kind.
  EXPECT_TRUE(SkinUtils::FindSharedPartFile(L"Button").IsEmpty());

  StringArray dark = Array({L"Dark"});
  EXPECT_EQ(FileName(SkinUtils::FindSkinFile(L"Panel", L"Main", dark)), L"Main--Dark.skn");
  StringArray none;
  // With no suffix asked for, Main--Dark.skn does not fit, and the plain file from AppSkins is
  // taken.
  EXPECT_EQ(W(SkinUtils::FindSkinFile(L"Panel", L"Main", none)),
            W(root.Folder("AppSkins/Panel")) + L"/Main.skn");
  // The root outlives this test while its folder is about to be removed, so the setting is put
  // back here.
  SkinUtils::SetSkinRootFolder(L"");
}

TEST(BestSkinFileTest, ScoresByTheAskedSuffixes) {
  struct Case {
    const char *what;
    std::vector<std::string> files;
    std::vector<const wchar_t *> suffixes;
    const wchar_t *expected;  // empty: nothing fits
  };
  // For Dark and Large, a file with both beats one with Dark, and Dark beats Large because it was
  // asked for first. One suffix that was not asked for rules a file out, even next to a matching
  // one: Main--Dark_Small.skn loses to Main.skn. Name and suffixes match without regard to case,
  // but the extension must be .skn exactly, and a single hyphen does not start a suffix.
  const Case cases[] = {
      {"every asked suffix wins", {"Main.skn", "Main--Large.skn", "Main--Dark.skn", "MAIN--dark_LARGE.skn"},
       {L"Dark", L"Large"}, L"MAIN--dark_LARGE.skn"},
      {"the first asked suffix weighs most", {"Main.skn", "Main--Large.skn", "Main--Dark.skn"},
       {L"Dark", L"Large"}, L"Main--Dark.skn"},
      {"a suffix not asked for is never taken", {"Main--Dark_Small.skn", "Main.skn"},
       {L"Dark", L"Large"}, L"Main.skn"},
      {"a file without suffixes when nothing better exists", {"Main.skn", "Main--Small.skn"}, {},
       L"Main.skn"},
      {"other skins and other extensions", {"MainX.skn", "Main-Dark.skn", "Main.SKN", "Main--Dark.txt"},
       {L"Dark"}, L""},
      {"an empty suffix never matches", {"Main--.skn"}, {L"Dark"}, L""},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    // Each case gets a new folder, so files of an earlier case cannot win.
    TempFolder folder;
    for (const std::string &file : c.files) folder.Touch(file);
    StringArray suffixes = Array(c.suffixes);
    const String found = SkinUtils::FindBestSkinFile(L"Main", suffixes, Array({}));
    EXPECT_TRUE(found.IsEmpty()) << "no folder, no file";
    StringArray folders;
    folders.AddItem(folder.Folder());
    const String best = SkinUtils::FindBestSkinFile(L"Main", suffixes, folders);
    EXPECT_EQ(best.IsEmpty() ? L"" : FileName(best), std::wstring(c.expected));
  }
}

TEST(BestSkinFileTest, EarlierFolderWinsATieAndSuffixListsAreCleaned) {
  TempFolder first;
  TempFolder second;
  first.Touch("Main--Dark.skn");
  second.Touch("Main--Dark.skn");
  second.Touch("Main--Dark_Large.skn");
  StringArray folders;
  folders.AddItem(first.Folder());
  folders.AddItem(second.Folder());
  // The search removes the empty entries from the caller's list itself, which is why the list is
  // checked again after the call.
  StringArray suffixes = Array({L"", L"Dark", L""});
  // Both folders offer Main--Dark.skn with equal scores, so the first folder wins.
  // Main--Dark_Large.skn is out, as Large was not asked for.
  EXPECT_EQ(W(SkinUtils::FindBestSkinFile(L"Main", suffixes, folders)),
            W(first.Folder()) + L"/Main--Dark.skn");
  EXPECT_EQ(Texts(suffixes), std::vector<std::wstring>{L"Dark"});

  suffixes = Array({L"Dark", L"Large"});
  // Folder order only settles ties: with Large asked for too, the better file in the second folder
  // beats the one in the first.
  EXPECT_EQ(FileName(SkinUtils::FindBestSkinFile(L"Main", suffixes, folders)), L"Main--Dark_Large.skn");
}

TEST(BestSkinFileTest, RefusedNamesAndTooManySuffixesFindNothing) {
  TempFolder folder;
  folder.Touch("Main--Dark.skn");
  folder.Touch("Main.skn");
  StringArray folders;
  folders.AddItem(folder.Folder());
  StringArray suffixes = Array({L"Dark"});
  EXPECT_TRUE(SkinUtils::FindBestSkinFile(L"", suffixes, folders).IsEmpty());
  // A name that already contains the suffix separator is refused, although a file with exactly
  // that name exists.
  EXPECT_TRUE(SkinUtils::FindBestSkinFile(L"Main--Dark", suffixes, folders).IsEmpty());
  // A score weighs at most 31 suffixes.
  std::vector<std::wstring> many;
  for (int i = 0; i < 32; ++i) many.push_back(L"S" + std::to_wstring(i));
  // The first of the 32 suffixes matches an existing file, so the empty result comes from the
  // number of suffixes and not from a lack of files.
  many[0] = L"Dark";
  StringArray tooMany;
  for (const std::wstring &suffix : many) tooMany.AddItem(suffix.c_str());
  EXPECT_TRUE(SkinUtils::FindBestSkinFile(L"Main", tooMany, folders).IsEmpty());
  String last;
  // Removing one entry leaves 31, the largest number accepted, and the same search now finds the
  // file.
  tooMany.RemoveLastItem(last);
  EXPECT_EQ(FileName(SkinUtils::FindBestSkinFile(L"Main", tooMany, folders)), L"Main--Dark.skn");
}

TEST(SkinFileNameTest, NameAndSuffixes) {
  struct Case {
    const wchar_t *path;
    ZRRESULT result;
    const wchar_t *name;
    std::vector<std::wstring> suffixes;
  };
  // The name ends at the two hyphens and underscores divide the rest. In a__b the second
  // underscore belongs to the next suffix, which gives a and _b. Main--.skn yields one empty
  // suffix, not an empty list. Both kinds of slash end the folder part, the case of the texts is
  // kept, and an empty name or another extension is refused.
  const Case cases[] = {
      {L"Main.skn", S_OK, L"Main", {}},
      {L"skins/Main--Dark_Large.skn", S_OK, L"Main", {L"Dark", L"Large"}},
      {L"skins\\MAIN--dark.skn", S_OK, L"MAIN", {L"dark"}},
      {L"Main--.skn", S_OK, L"Main", {L""}},
      {L"Main--a__b.skn", S_OK, L"Main", {L"a", L"_b"}},
      {L"--Dark.skn", E_INVALIDARG, L"", {}},
      {L"Main.SKN", E_INVALIDARG, L"", {}},
      {L"Main.appskin", E_INVALIDARG, L"", {}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.path);
    // Both outputs start with old content, so the refused cases show that they are emptied on
    // failure too.
    String name = L"stale";
    StringArray suffixes = Array({L"stale"});
    EXPECT_EQ(SkinUtils::ParseSkinFileName(c.path, name, suffixes), c.result);
    EXPECT_EQ(W(name), c.name);
    EXPECT_EQ(Texts(suffixes), c.suffixes);
  }
}

}  // namespace
}  // namespace ZR::Testing
