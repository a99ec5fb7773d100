// The settings store: values by key path, the files it writes, and what happens when a file
// cannot be read or written.
#include <climits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/NamedPipe.h"
#include "tests/support/TempFolder.h"
#include "ZRFramework/Platform/AtomicFile.h"
#include "ZRFramework/System/IniFileManager.h"
#include "tests/support/StringText.h"

namespace ZR {
namespace {

using Platform::Testing::CNamedPipe;
using Platform::Testing::kNamedPipeLimit;
using Platform::Testing::ReadText;
using Platform::Testing::TempFolder;
using Platform::Testing::WriteText;
using String = StringT<wchar_t, char>;

// Saved files are compared with this text byte for byte, so a change in the store's quoting,
// spacing or line feeds fails the tests that use FileText. It stops after the opening plist tag,
// and FileText adds the root dict and the closing tags.
constexpr const char *kPlistHeader =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<!DOCTYPE plist PUBLIC \"-//Apple Computer//DTD PLIST 1.0//EN\" "
    "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
    "<plist version=\"1.0\">\n";

using Testing::Narrow;

// Each test gets a folder and a store of its own, so no file or open handle carries over. Tests
// change values through the store, then read the folder directly to see what really reached the
// disk.
class IniFileManagerTest : public ::testing::Test {
 protected:
  IniFileManagerTest() : mStore(new LIniFileManager()) {}

  std::string PathOf(const std::string &name) const { return mFolder / name; }
  String WidePathOf(const std::string &name) const { return String(PathOf(name).c_str()); }

  // Opens a file of the folder with the program's settings version and product name.
  IniFileInfo *Open(const std::string &name, int32_t expected = 0) {
    // Starts as null so that a failed open hands null back to the test. The check below is an
    // EXPECT because an ASSERT can only be used in a function that returns void.
    IniFileInfo *handle = nullptr;
    EXPECT_EQ(mStore->OpenFile(WidePathOf(name), L"1_0_0", L"TRX88 Editor", handle), expected);
    return handle;
  }

  // A file as the store writes it: the header, the root dict holding "Application", and the
  // version dict holding the given lines (each already indented by two tabs).
  static std::string FileText(const std::string &versionLines) {
    // "Application" sits in the root dict, beside the version dict and not inside it, which is why
    // a lookup of that key through the store finds nothing.
    std::string text = std::string(kPlistHeader) + "<dict>\n\t<key>Application</key><string>TRX88 Editor</string>\n";
    // With no lines the version dict is left out altogether; otherwise the lines go in unchanged,
    // so the caller supplies each one's tabs and line feed.
    text += versionLines.empty() ? "" : "\t<key>1_0_0</key><dict>\n" + versionLines + "\t</dict>\n";
    return text + "</dict>\n</plist>\n";
  }

  // Checks that the call reports 0 and returns the value it gave. The start value 12345 differs
  // from the default -99, so an output that was never set can be told from a default that was
  // handed back.
  int32_t GetInt(IniFileInfo *file, const wchar_t *key, int32_t defaultValue = -99) {
    int32_t value = 12345;
    EXPECT_EQ(mStore->GetInt(file, key, defaultValue, value), 0) << Narrow(key);
    return value;
  }
  // Works like GetInt: "untouched" coming back would mean the store reported success without
  // setting the output, while "default" means the key was not found.
  std::string GetString(IniFileInfo *file, const wchar_t *key, const wchar_t *defaultValue = L"default") {
    String value = L"untouched";
    EXPECT_EQ(mStore->GetString(file, key, defaultValue, value), 0) << Narrow(key);
    return Narrow(value);
  }

  // Declared before the store, so it is destroyed after it: members go in reverse order, and the
  // folder still exists while the store is being released.
  TempFolder mFolder;
  RCPtr<LIniFileManager> mStore;
};

// A second open of an open path returns 1 instead of 0 and gives the handle already held. The name
// in lower case opens as a separate file, although keys inside a file are matched without regard
// to case.
TEST_F(IniFileManagerTest, OpeningTheSamePathAgainGivesTheSameHandle) {
  IniFileInfo *first = Open("UserSettings.ini");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(Open("UserSettings.ini", 1), first);
  IniFileInfo *other = Open("usersettings.ini");
  EXPECT_NE(other, nullptr);
  EXPECT_NE(other, first) << "paths are compared byte for byte";
  EXPECT_EQ(GetString(first, L"Application"), "default")
      << "keys are looked up inside the version dict";
}

// The expected text also fixes the order of the entries: they are written in the order in which
// they were first set, not sorted.
TEST_F(IniFileManagerTest, WritesTheExactPropertyListText) {
  IniFileInfo *file = Open("UserSettings.ini");
  ASSERT_EQ(mStore->SetInt(file, L"CurrentSkinIndex", 2), 0);
  ASSERT_EQ(mStore->SetString(file, L"PresetLastFolderPath", L"/home/user/Presets & \"Songs\" <\u00e4>"), 0);
  // Setting index 1 of an array that does not exist creates it and fills index 0 with an empty
  // string, which is the empty element in the expected text.
  ASSERT_EQ(mStore->SetArrayString(file, L"Recent", 1, L"b.TRX88"), 0);
  // A size of 0 still creates the key, and it is written as an empty array element instead of
  // being dropped.
  ASSERT_EQ(mStore->SetArraySize(file, L"Empty", 0), 0);
  // Each point in the key opens a dict: "Window" holds "Size", which holds "Width". Missing levels
  // are created on the way.
  ASSERT_EQ(mStore->SetInt(file, L"Window.Size.Width", -640), 0);
  ASSERT_EQ(mStore->SaveFile(file), 0);
  EXPECT_EQ(ReadText(PathOf("UserSettings.ini")),
            FileText("\t\t<key>CurrentSkinIndex</key><integer>2</integer>\n"
                     "\t\t<key>PresetLastFolderPath</key><string>/home/user/Presets &amp; &quot;Songs&quot; &lt;\xC3\xA4&gt;</string>\n"
                     "\t\t<key>Recent</key><array>\n"
                     "\t\t\t<string></string>\n"
                     "\t\t\t<string>b.TRX88</string>\n"
                     "\t\t</array>\n"
                     "\t\t<key>Empty</key><array/>\n"
                     "\t\t<key>Window</key><dict>\n"
                     "\t\t\t<key>Size</key><dict>\n"
                     "\t\t\t\t<key>Width</key><integer>-640</integer>\n"
                     "\t\t\t</dict>\n"
                     "\t\t</dict>\n"));

  // Read back by a second store, the values are the same.
  RCPtr<LIniFileManager> other(new LIniFileManager());
  IniFileInfo *reopened = nullptr;
  // Version "1.0.0" has to find the dict written as "1_0_0", because points would otherwise
  // separate levels of a key path. The values below could not be found if a new version dict had
  // been started.
  ASSERT_EQ(other->OpenFile(WidePathOf("UserSettings.ini"), L"1.0.0", L"ignored", reopened), 0)
      << "a dotted version names the same dict";
  int32_t value = 0;
  // The key was set as "Window.Size.Width"; reading it in lower case shows that every level of the
  // path ignores case.
  ASSERT_EQ(other->GetInt(reopened, L"window.size.width", 0, value), 0);
  EXPECT_EQ(value, -640);
  String text;
  ASSERT_EQ(other->GetString(reopened, L"PresetLastFolderPath", L"", text), 0);
  EXPECT_EQ(text, String(L"/home/user/Presets & \"Songs\" <\u00e4>"));
}

// The default is only for a missing key. A real is cut toward zero (2.9 gives 2, -2.9 gives -2)
// and held to the int range (1e20 gives INT_MAX), and booleans give 1 or 0. A string gives 0 even
// when it holds digits, as "17" does, and so does an array asked for as a whole.
TEST_F(IniFileManagerTest, GetIntByKindOfNode) {
  WriteText(PathOf("s.ini"),
            "<plist><dict><key>1_0_0</key><dict>"
            "<key>real</key><real>2.9</real><key>negative</key><real>-2.9</real>"
            "<key>huge</key><real>1e20</real><key>on</key><true/><key>off</key><false/>"
            "<key>text</key><string>17</string><key>int</key><integer>-5</integer>"
            "<key>list</key><array><integer>4</integer></array>"
            "</dict></dict></plist>");
  IniFileInfo *file = Open("s.ini");
  const struct {
    const wchar_t *key;
    int32_t value;
  } cases[] = {{L"missing", -99}, {L"real", 2},   {L"negative", -2}, {L"huge", INT_MAX},
               {L"on", 1},        {L"off", 0},    {L"text", 0},      {L"int", -5},
               {L"list", 0},      {L"list[0]", 4}, {L"INT", -5}};
  for (const auto &c : cases) EXPECT_EQ(GetInt(file, c.key), c.value) << Narrow(c.key);
}

// Strings and data elements give their text, the data as it stands in the file without being
// decoded. A key that exists but holds a number gives an empty string, so callers cannot count on
// their default for a value of the wrong kind.
TEST_F(IniFileManagerTest, GetStringByKindOfNode) {
  WriteText(PathOf("s.ini"),
            "<plist><dict><key>1_0_0</key><dict>"
            "<key>text</key><string>\xC3\xA4 b</string><key>empty</key><string></string>"
            "<key>blob</key><data>QUJD</data><key>int</key><integer>3</integer>"
            "</dict></dict></plist>");
  IniFileInfo *file = Open("s.ini");
  EXPECT_EQ(GetString(file, L"missing"), "default");
  EXPECT_EQ(GetString(file, L"text"), "\xC3\xA4 b");
  EXPECT_EQ(GetString(file, L"empty"), "");
  EXPECT_EQ(GetString(file, L"blob"), "QUJD");
  EXPECT_EQ(GetString(file, L"int"), "") << "another kind gives the empty string, not the default";
}

TEST_F(IniFileManagerTest, NestedKeysAndArrays) {
  IniFileInfo *file = Open("s.ini");
  // Creates the dict "a" as well as the value in it, which the child count and child key below
  // confirm.
  ASSERT_EQ(mStore->SetInt(file, L"a.b", 7), 0);
  int32_t count = -1;
  ASSERT_EQ(mStore->GetChildCount(file, L"a", count), 0);
  EXPECT_EQ(count, 1);
  String key;
  ASSERT_EQ(mStore->GetChildKey(file, L"a", 0, key), 0);
  EXPECT_EQ(key, String(L"b"));
  EXPECT_EQ(GetInt(file, L"a.b"), 7);
  // Asking a plain value for its children succeeds with 0, whereas a missing key gives -1, as the
  // next test shows.
  ASSERT_EQ(mStore->GetChildCount(file, L"a.b", count), 0);
  EXPECT_EQ(count, 0) << "not a container";

  // Index 3 of a new array makes it four long, with items 0 to 2 filled in as empty strings.
  ASSERT_EQ(mStore->SetArrayString(file, L"list", 3, L"d"), 0);
  ASSERT_EQ(mStore->GetArraySize(file, L"list", count), 0);
  EXPECT_EQ(count, 4);
  for (int32_t i = 0; i < 3; ++i) {
    // Starts out non-empty so that the check below proves the store set it to empty.
    String item = L"x";
    ASSERT_EQ(mStore->GetArrayString(file, L"list", i, item), 0);
    EXPECT_TRUE(item.IsEmpty());
  }
  String item;
  ASSERT_EQ(mStore->GetArrayString(file, L"list", 3, item), 0);
  EXPECT_EQ(item, String(L"d"));
  ASSERT_EQ(mStore->GetChildKey(file, L"list", 3, key), 0);
  EXPECT_TRUE(key.IsEmpty()) << "array items have no key";

  // Later items move down by one, so "d" goes from index 3 to index 2 and the array is three long.
  ASSERT_EQ(mStore->RemoveArrayItem(file, L"list", 0), 0);
  ASSERT_EQ(mStore->GetArrayString(file, L"list", 2, item), 0);
  EXPECT_EQ(item, String(L"d"));
  ASSERT_EQ(mStore->SetArraySize(file, L"list", 1), 0);
  ASSERT_EQ(mStore->GetArraySize(file, L"list", count), 0);
  EXPECT_EQ(count, 1);
  // Making an array of a dict replaces the node: "a.b" is gone, and "a" now holds two items,
  // reached as "a[0]" and "a[1]".
  ASSERT_EQ(mStore->SetArraySize(file, L"a", 2), 0) << "a dict loses its value";
  EXPECT_FALSE(mStore->KeyExists(file, L"a.b"));
  EXPECT_TRUE(mStore->KeyExists(file, L"a[1]"));
}

TEST_F(IniFileManagerTest, MissingAndMismatchedNodesGiveMinusOneAndChangeNothing) {
  IniFileInfo *file = Open("s.ini");
  ASSERT_EQ(mStore->SetInt(file, L"number", 1), 0);
  ASSERT_EQ(mStore->SetArrayString(file, L"list", 0, L"a"), 0);
  int32_t count = 0;
  String text;
  // The calls run here, in the order listed, while the table is being filled; the loop below only
  // compares results. The checks after it therefore see the tree after every refused call,
  // including those that tried to change it.
  const struct {
    const char *name;
    int32_t result;
  } cases[] = {
      {"child count of a missing key", mStore->GetChildCount(file, L"missing", count)},
      {"child key of a missing key", mStore->GetChildKey(file, L"missing", 0, text)},
      {"child key of a number", mStore->GetChildKey(file, L"number", 0, text)},
      {"child key outside", mStore->GetChildKey(file, L"list", 1, text)},
      {"child key negative", mStore->GetChildKey(file, L"list", -1, text)},
      {"array size of a missing key", mStore->GetArraySize(file, L"missing", count)},
      {"array size of a number", mStore->GetArraySize(file, L"number", count)},
      {"array string of a number", mStore->GetArrayString(file, L"number", 0, text)},
      {"array string outside", mStore->GetArrayString(file, L"list", 1, text)},
      {"remove outside", mStore->RemoveArrayItem(file, L"list", 1)},
      {"remove from a number", mStore->RemoveArrayItem(file, L"number", 0)},
      {"negative array size", mStore->SetArraySize(file, L"list", -1)},
      {"negative array index", mStore->SetArrayString(file, L"list", -1, L"x")},
      {"malformed index", mStore->SetInt(file, L"list[x]", 1)},
  };
  for (const auto &c : cases) EXPECT_EQ(c.result, -1) << c.name;
  EXPECT_FALSE(mStore->KeyExists(file, L"missing"));
  ASSERT_EQ(mStore->GetArraySize(file, L"list", count), 0);
  EXPECT_EQ(count, 1);
  EXPECT_EQ(GetInt(file, L"number"), 1);
}

// The store has to recognise a handle by comparing it with the ones it holds, before reading
// through it: one of these was closed, one is null, and one points at an int. The refusal is -3,
// distinct from the -1 given for a bad key or a failed write.
TEST_F(IniFileManagerTest, UnknownHandlesGiveMinusThree) {
  IniFileInfo *closed = Open("closed.ini");
  ASSERT_EQ(mStore->CloseFile(closed, false), 0);
  int unrelated = 0;
  int32_t value = 0;
  String text;
  for (IniFileInfo *handle : {closed, static_cast<IniFileInfo *>(nullptr),
                              reinterpret_cast<IniFileInfo *>(&unrelated)}) {
    EXPECT_EQ(mStore->SaveFile(handle), -3);
    // This one returns a bool, so an unknown handle looks the same as a missing key.
    EXPECT_FALSE(mStore->KeyExists(handle, L"k"));
    EXPECT_EQ(mStore->CloseFile(handle, true), -3);
    EXPECT_EQ(mStore->GetInt(handle, L"k", 0, value), -3);
    EXPECT_EQ(mStore->SetInt(handle, L"k", 0), -3);
    EXPECT_EQ(mStore->GetString(handle, L"k", L"", text), -3);
    EXPECT_EQ(mStore->SetString(handle, L"k", L""), -3);
    EXPECT_EQ(mStore->GetChildCount(handle, L"k", value), -3);
    EXPECT_EQ(mStore->GetChildKey(handle, L"k", 0, text), -3);
    EXPECT_EQ(mStore->GetArraySize(handle, L"k", value), -3);
    EXPECT_EQ(mStore->SetArraySize(handle, L"k", 1), -3);
    EXPECT_EQ(mStore->GetArrayString(handle, L"k", 0, text), -3);
    EXPECT_EQ(mStore->SetArrayString(handle, L"k", 0, L""), -3);
    EXPECT_EQ(mStore->RemoveArrayItem(handle, L"k", 0), -3);
  }
  EXPECT_EQ(mStore->Reserved(5), 0);
}

// Reading a missing key hands back the default without storing it, so the file does not count as
// modified. Saving, and closing with the write requested, then succeed without creating anything.
TEST_F(IniFileManagerTest, AnUnchangedFileIsNotWritten) {
  IniFileInfo *file = Open("UserSettings.ini");
  EXPECT_EQ(GetInt(file, L"CurrentSkinIndex", 3), 3);
  EXPECT_EQ(mStore->SaveFile(file), 0);
  EXPECT_EQ(mStore->CloseFile(file, true), 0);
  EXPECT_TRUE(mFolder.Names().empty());
}

TEST_F(IniFileManagerTest, AFailedWriteKeepsTheOldFileAndTheModifiedFlag) {
  IniFileInfo *file = Open("UserSettings.ini");
  ASSERT_EQ(mStore->SetInt(file, L"CurrentSkinIndex", 1), 0);
  ASSERT_EQ(mStore->SaveFile(file), 0);
  const std::string saved = ReadText(PathOf("UserSettings.ini"));
  ASSERT_EQ(saved, FileText("\t\t<key>CurrentSkinIndex</key><integer>1</integer>\n"));

  ASSERT_EQ(mStore->SetInt(file, L"CurrentSkinIndex", 2), 0);
  // Each stage of the replacement is made to fail in turn. Whichever it is, the save returns -1
  // and the old text is still in place.
  for (const auto step : {Platform::AtomicWriteFault::Step::CreateTemporary,
                          Platform::AtomicWriteFault::Step::Write,
                          Platform::AtomicWriteFault::Step::Sync,
                          Platform::AtomicWriteFault::Step::Rename}) {
    Platform::AtomicWriteFault fault;
    fault.step = step;
    fault.error = ENOSPC;
    // Lasts until the end of this pass of the loop, so each step is tried alone and the save after
    // the loop runs without a fault.
    Platform::ScopedAtomicWriteFault scoped(fault);
    EXPECT_EQ(mStore->SaveFile(file), -1);
    EXPECT_EQ(ReadText(PathOf("UserSettings.ini")), saved);
  }
  // No temporary file is left behind by the failed attempts either.
  EXPECT_EQ(mFolder.Names(), std::vector<std::string>{"UserSettings.ini"});
  // Still modified: the next save writes the change.
  ASSERT_EQ(mStore->SaveFile(file), 0);
  EXPECT_EQ(ReadText(PathOf("UserSettings.ini")),
            FileText("\t\t<key>CurrentSkinIndex</key><integer>2</integer>\n"));
}

TEST_F(IniFileManagerTest, AValueThatCannotBeWrittenFailsTheSave) {
  IniFileInfo *file = Open("UserSettings.ini");
  // Setting the value succeeds because nothing is checked until the text is written. XML 1.0 does
  // not allow the character U+0001, so the save fails and no file appears.
  ASSERT_EQ(mStore->SetString(file, L"Bad", L"a\u0001b"), 0);
  EXPECT_EQ(mStore->SaveFile(file), -1);
  EXPECT_TRUE(mFolder.Names().empty());
}

// Opening a file that cannot be parsed still succeeds and gives an empty tree. The old contents
// are put aside only when a save is about to replace them, so merely opening the file changes
// nothing on disk.
TEST_F(IniFileManagerTest, AnUnreadableFileIsKeptAsABadCopyOnceBeforeItIsReplaced) {
  // Cut off inside the integer: the value 1 is there to be read, yet nothing from a partly parsed
  // file may be kept, so "x" must come back as the default.
  const std::string broken = "<plist><dict><key>1_0_0</key><dict><key>x</key><integer>1";
  WriteText(PathOf("UserSettings.ini"), broken);
  IniFileInfo *file = Open("UserSettings.ini");
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(GetInt(file, L"x", -1), -1) << "a fresh tree";
  EXPECT_TRUE(mFolder.Names().size() == 1) << "nothing is written on opening";

  ASSERT_EQ(mStore->SetInt(file, L"x", 2), 0);
  ASSERT_EQ(mStore->SaveFile(file), 0);
  EXPECT_EQ(ReadText(PathOf("UserSettings.ini.bad")), broken);
  EXPECT_EQ(ReadText(PathOf("UserSettings.ini")), FileText("\t\t<key>x</key><integer>2</integer>\n"));

  // Once kept, the copy is not touched again by later saves.
  WriteText(PathOf("UserSettings.ini.bad"), "the user's own notes");
  ASSERT_EQ(mStore->SetInt(file, L"x", 3), 0);
  ASSERT_EQ(mStore->SaveFile(file), 0);
  EXPECT_EQ(ReadText(PathOf("UserSettings.ini.bad")), "the user's own notes");
}

TEST_F(IniFileManagerTest, TheFileIsNotReplacedWhenItsBadCopyCannotBeMade) {
  WriteText(PathOf("UserSettings.ini"), "not a property list");
  IniFileInfo *file = Open("UserSettings.ini");
  ASSERT_EQ(mStore->SetInt(file, L"x", 2), 0);
  {
    Platform::AtomicWriteFault fault;
    fault.step = Platform::AtomicWriteFault::Step::CreateTemporary;
    Platform::ScopedAtomicWriteFault scoped(fault);
    // Without the bad copy the old contents would be lost, so the save gives up and leaves the
    // file as it was. The need for the copy is remembered, and the save after this block makes it.
    EXPECT_EQ(mStore->SaveFile(file), -1);
  }
  EXPECT_EQ(ReadText(PathOf("UserSettings.ini")), "not a property list");
  EXPECT_EQ(mFolder.Names(), std::vector<std::string>{"UserSettings.ini"});
  ASSERT_EQ(mStore->SaveFile(file), 0);
  EXPECT_EQ(ReadText(PathOf("UserSettings.ini.bad")), "not a property list");
}

TEST_F(IniFileManagerTest, AFileWhoseRootIsNotADictIsKeptAsABadCopy) {
  // All of these are well-formed XML, unlike the truncated text above, but none has a dict at the
  // root to hold a version dict. They are treated like an unreadable file.
  const char *const roots[] = {
      "<plist version=\"1.0\"><array><integer>1</integer></array></plist>",
      "<plist><string>hand written notes</string></plist>",
      "<plist><integer>7</integer></plist>",
      "<plist/>",
  };
  for (const char *root : roots) {
    SCOPED_TRACE(root);
    // A new folder for each root keeps a bad copy from an earlier pass out of the way. Closing the
    // file before the pass ends means the store holds no handle into a folder that is gone.
    TempFolder folder;
    const std::string path = folder / "UserSettings.ini";
    WriteText(path, root);
    IniFileInfo *file = nullptr;
    ASSERT_EQ(mStore->OpenFile(String(path.c_str()), L"1_0_0", L"TRX88 Editor", file), 0);
    ASSERT_EQ(mStore->SetInt(file, L"x", 2), 0);
    ASSERT_EQ(mStore->CloseFile(file, true), 0);
    EXPECT_EQ(ReadText(path + ".bad"), root);
    EXPECT_EQ(ReadText(path), FileText("\t\t<key>x</key><integer>2</integer>\n"));
  }
}

// Opening a named pipe for reading normally blocks until something opens it for writing, which
// would hang the program at start-up. Both the open and the save therefore run under a time limit.
TEST_F(IniFileManagerTest, ANamedPipeIsNeverWaitedOnAndIsSetAsideAtTheFirstSave) {
  CNamedPipe pipe(PathOf("UserSettings.ini"));
  IniFileInfo *file = nullptr;
  ASSERT_TRUE(pipe.FinishesWithin(kNamedPipeLimit, [&] { file = Open("UserSettings.ini"); }));
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(GetInt(file, L"x", -1), -1) << "a fresh tree";
  ASSERT_EQ(mStore->SetInt(file, L"x", 2), 0);
  int32_t saved = -1;
  ASSERT_TRUE(pipe.FinishesWithin(kNamedPipeLimit, [&] { saved = mStore->SaveFile(file); }));
  EXPECT_EQ(saved, 0);
  // The pipe itself ends up under the bad name, still a pipe, because it has no contents that
  // could be copied. An ordinary file then takes its place.
  EXPECT_TRUE(CNamedPipe::IsNamedPipe(PathOf("UserSettings.ini.bad")));
  EXPECT_EQ(ReadText(PathOf("UserSettings.ini")), FileText("\t\t<key>x</key><integer>2</integer>\n"));
}

// A file that is missing also opens as an empty tree, but there is nothing to preserve, so the
// first save must write the settings file alone.
TEST_F(IniFileManagerTest, AMissingFileLeavesNoBadCopy) {
  IniFileInfo *file = Open("UserSettings.ini");
  ASSERT_EQ(mStore->SetInt(file, L"x", 1), 0);
  ASSERT_EQ(mStore->SaveFile(file), 0);
  EXPECT_EQ(mFolder.Names(), std::vector<std::string>{"UserSettings.ini"});
}

TEST_F(IniFileManagerTest, ReadsFilesWithCarriageReturnLineFeeds) {
  WriteText(PathOf("UserSettings.ini"),
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<plist version=\"1.0\">\r\n<dict>\r\n"
            "\t<key>Application</key><string>TRX88 Editor</string>\r\n"
            "\t<key>1_0_0</key><dict>\r\n\t\t<key>CurrentSkinIndex</key><integer>4</integer>\r\n"
            "\t</dict>\r\n</dict>\r\n</plist>\r\n");
  IniFileInfo *file = Open("UserSettings.ini");
  EXPECT_EQ(GetInt(file, L"CurrentSkinIndex"), 4);
  // Changes the value so that the close below really writes; an unmodified file would keep its
  // carriage returns.
  ASSERT_EQ(mStore->SetInt(file, L"CurrentSkinIndex", 5), 0);
  ASSERT_EQ(mStore->CloseFile(file, true), 0);
  EXPECT_EQ(ReadText(PathOf("UserSettings.ini")),
            FileText("\t\t<key>CurrentSkinIndex</key><integer>5</integer>\n"))
      << "written back with line feeds";
}

// Five files cover the cases: "kept" and "dropped" are closed one by one with and without writing,
// "all1" and "all2" are left for CloseAllFiles, and "clean" is never changed, so no file is made
// for it.
TEST_F(IniFileManagerTest, ClosingWritesOnlyWhenAskedAndCloseAllWritesEveryModifiedFile) {
  IniFileInfo *kept = Open("kept.ini");
  IniFileInfo *dropped = Open("dropped.ini");
  IniFileInfo *all1 = Open("all1.ini");
  IniFileInfo *all2 = Open("all2.ini");
  IniFileInfo *clean = Open("clean.ini");
  for (IniFileInfo *file : {kept, dropped, all1, all2}) ASSERT_EQ(mStore->SetInt(file, L"v", 9), 0);
  EXPECT_EQ(mStore->CloseFile(dropped, false), 0);
  EXPECT_EQ(mStore->CloseFile(kept, true), 0);
  EXPECT_EQ(mStore->CloseAllFiles(), 0);
  EXPECT_EQ(mFolder.Names(), (std::vector<std::string>{"all1.ini", "all2.ini", "kept.ini"}));
  for (const char *name : {"all1.ini", "all2.ini", "kept.ini"}) {
    EXPECT_EQ(ReadText(PathOf(name)), FileText("\t\t<key>v</key><integer>9</integer>\n")) << name;
  }
  EXPECT_EQ(mStore->SaveFile(clean), -3) << "CloseAllFiles forgot every file";
}

// A failed write does not keep the file open: the close returns -1, the handle is unknown from
// then on, and the change is lost. Code that must be able to retry has to call SaveFile first,
// which keeps the handle and the modified flag.
TEST_F(IniFileManagerTest, CloseFileReportsAFailedWriteAndStillForgetsTheFile) {
  IniFileInfo *file = Open("UserSettings.ini");
  ASSERT_EQ(mStore->SetInt(file, L"v", 1), 0);
  {
    Platform::AtomicWriteFault fault;
    fault.step = Platform::AtomicWriteFault::Step::Rename;
    Platform::ScopedAtomicWriteFault scoped(fault);
    EXPECT_EQ(mStore->CloseFile(file, true), -1);
  }
  EXPECT_EQ(mStore->SaveFile(file), -3);
  EXPECT_TRUE(mFolder.Names().empty());
}

}  // namespace
}  // namespace ZR
