// The code generator: identifiers and base classes of class names, the class list's text and
// reader, and the three writers over a skin tree with the descriptor of fixtures/codegen (the
// classes VXEL.MixerPanel with a knob and a button, VXEL.AboutDialog with a button and a
// VXEL.3DView named "3d view", and VXEL.3DView).
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "ZRFramework/Application/FrameworkClassRegistrations.h"
#include "ZRFramework/ControlBase/JsonSkinStorageBackend.h"
#include "ZRFramework/ControlBase/SkinCodeGenerator.h"
#include "ZRFramework/ControlBase/SkinUtils.h"
#include "ZRFramework/Utilities/Storage/StringUtf8.h"
#include "tests/support/TempFolder.h"

namespace ZR::Testing {
namespace {

using namespace SkinUtils;
using String = StringT<wchar_t, char>;

// The arguments follow the order of ControlClassInfo's members: the class name as skins use it,
// the C++ class, then the C++ base class. All three are const char pointers, so swapped arguments
// would still compile.
ControlClassInfo CodegenEntry(const char *name, const char *codeClass, const char *baseClass) {
  return ControlClassInfo{name, codeClass, baseClass};
}

// Entries keep the order given and duplicates stay in, since several tests below depend on which
// of two entries with the same name comes first.
ControlClassList CodegenList(std::initializer_list<ControlClassInfo> entries) {
  ControlClassList list;
  for (const ControlClassInfo &entry : entries) list.AddItem(entry);
  return list;
}

// The framework's reusable control classes, as start-up records them.
const StringArrayT<wchar_t, char> &CodegenFrameworkNames() {
  // The list is built on the first call and then lives to the end of the program, so tests may
  // pass its address on to GetControlClassInfo, which takes the names by pointer.
  static const StringArrayT<wchar_t, char> names = [] {
    StringArrayT<wchar_t, char> recorded;
    for (const SFrameworkClassRegistration &entry : GetFrameworkClassRegistrations()) {
      // Registrations that don't set recordsClassName are left out. The generator would otherwise
      // take their C++ classes for reusable framework classes.
      if (entry.recordsClassName) recorded.AddItem(entry.className);
    }
    return recorded;
  }();
  return names;
}

// ---- Names ----

TEST(CodegenNamesTest, MakeIdentifierReplacesEveryOtherByteAndGuardsALeadingDigit) {
  // The replacement works on bytes, not on characters: the two UTF-8 bytes of one umlaut give two
  // underscores. A leading digit is kept and gets an underscore before it, so "3D" becomes "_3D",
  // and empty text becomes "_" so that the result is still an identifier. The explicit length 3
  // keeps the null byte inside the string, where it is replaced like any other byte.
  const struct {
    std::string text;
    const char *identifier;
  } cases[] = {
      {"L3D.Panel", "L3D_Panel"},
      {"3D", "_3D"},
      {"", "_"},
      {"\xC3\xA4", "__"},
      {"a-b c", "a_b_c"},
      {std::string("a\0b", 3), "a_b"},
      {"_x9", "_x9"},
  };
  for (const auto &c : cases) EXPECT_EQ(MakeIdentifier(c.text), c.identifier) << c.text;
}

TEST(CodegenNamesTest, TheBaseClassComesFromTheFirstKindTheNameContains) {
  // The order in which the kinds are tried decides, not their place in the name. "MyDialogPanel"
  // holds both Dialog and Panel and gets LDialog; "TabControlView" gets LScrollView, so View is
  // tried before TabControl. A name with no known kind falls back to LControl. The code class is
  // "L" followed by the identifier made of the name, so "VXEL.PadPanel" gives "LVXEL_PadPanel".
  const struct {
    const wchar_t *name;
    const char *codeClass;
    const char *baseClass;
  } cases[] = {
      {L"MyDialogPanel", "LMyDialogPanel", "LDialog"},
      {L"TabControlView", "LTabControlView", "LScrollView"},
      {L"VXEL.TabControl", "LVXEL_TabControl", "LTabControl"},
      {L"VXEL.PadPanel", "LVXEL_PadPanel", "LPanel"},
      {L"Knob", "LKnob", "LControl"},
      // Case-sensitive.
      {L"mydialog", "Lmydialog", "LControl"},
  };
  for (const auto &c : cases) {
    ControlClassInfo info;
    // With an empty class list and no framework names, both classes can come only from the name
    // itself.
    GetControlClassInfo(c.name, ControlClassList(), info);
    EXPECT_EQ(info.name, ToUtf8(String(c.name)));
    EXPECT_EQ(info.codeClass, c.codeClass) << ToUtf8(String(c.name));
    EXPECT_EQ(info.baseClass, c.baseClass) << ToUtf8(String(c.name));
  }
}

TEST(CodegenNamesTest, AListedEntryKeepsItsClassesUnlessItsCodeClassIsEmpty) {
  // "VXEL.Pad" is listed twice and the first entry wins. The empty code class of "VXEL.FaderPanel"
  // makes the whole entry count as not filled in: its base class "LKept" is dropped as well and
  // both classes are derived from the name.
  const ControlClassList list = CodegenList({CodegenEntry("VXEL.Pad", "LMyPad", "LMyBase"),
                                             CodegenEntry("VXEL.Pad", "LSecond", "LSecond"),
                                             CodegenEntry("VXEL.FaderPanel", "", "LKept")});
  ControlClassInfo info;
  GetControlClassInfo(L"VXEL.Pad", list, info);
  EXPECT_EQ(info, CodegenEntry("VXEL.Pad", "LMyPad", "LMyBase"));
  GetControlClassInfo(L"VXEL.FaderPanel", list, info);
  EXPECT_EQ(info, CodegenEntry("VXEL.FaderPanel", "LVXEL_FaderPanel", "LPanel"));
}

TEST(CodegenNamesTest, AFrameworkSkinClassNamesItsFrameworkClassOnlyWhenThatIsAmongTheNames) {
  // The framework class is looked up, not spelled out of the skin class name:
  // "Framework.ComboBoxWithIcons" leads to LCheckedComboBox. Without the names, or when the class
  // is not among them, "Framework.Knob" is treated like an application's name and gives
  // "LFramework_Knob".
  const struct {
    const wchar_t *name;
    bool withNames;
    const char *codeClass;
  } cases[] = {
      {L"Framework.Knob", true, "LKnob"},
      {L"Framework.ComboBoxWithIcons", true, "LCheckedComboBox"},
      {L"Framework.Panel", true, "LPanel"},
      {L"Framework.Knob", false, "LFramework_Knob"},
      // An editor's class is no reusable framework class.
      {L"Framework.PartPanel", true, "LFramework_PartPanel"},
  };
  for (const auto &c : cases) {
    ControlClassInfo info;
    // A null pointer for the names switches the framework lookup off.
    GetControlClassInfo(c.name, ControlClassList(), info, c.withNames ? &CodegenFrameworkNames() : nullptr);
    EXPECT_EQ(info.codeClass, c.codeClass) << ToUtf8(String(c.name));
  }
}

TEST(CodegenNamesTest, OrderLikeClassListPutsTheListedNamesFirstInListOrder) {
  // The list order is B, X, A. Of the names A, B, C, D this puts B and A first; X is not among the
  // names and adds nothing; C and D are not listed and follow in the order they had.
  const ControlClassList list = CodegenList(
      {CodegenEntry("B", "LB", "LControl"), CodegenEntry("X", "LX", "LControl"), CodegenEntry("A", "LA", "LControl")});
  StringArrayT<wchar_t, char> names(std::vector<String>{L"A", L"B", L"C", L"D"});
  OrderLikeClassList(list, names);
  // The loop below dereferences four items, so a wrong count has to end the test here.
  ASSERT_EQ(names.GetCount(), 4);
  const wchar_t *expected[] = {L"B", L"A", L"C", L"D"};
  for (uint32_t i = 0; i < 4; ++i) EXPECT_EQ(*names.GetConstPtrAt(i), String(expected[i])) << i;
}

// ---- The class list's text ----

TEST(CodegenClassListTextTest, WritesTheFixedLayoutForNoneOneAndTwoClasses) {
  // The text is compared byte for byte, blanks and line breaks included. Entries are joined by a
  // comma and a line break, and no line break follows the last brace. With no entries, the line
  // break after the opening bracket meets the one before the closing bracket, which leaves the
  // blank line in the first expected text.
  const ControlClassInfo mixer = CodegenEntry("VXEL.MixerPanel", "LVXEL_MixerPanel", "LPanel");
  const ControlClassInfo about = CodegenEntry("VXEL.AboutDialog", "LAbout", "LDialog");
  EXPECT_EQ(MakeApplicationClassesText(ControlClassList()),
            "{\n \"version\": 1,\n \"classes\":\n [\n\n ]\n}");
  EXPECT_EQ(MakeApplicationClassesText(CodegenList({mixer})),
            "{\n \"version\": 1,\n \"classes\":\n [\n"
            "  {\n   \"Name\": \"VXEL.MixerPanel\",\n   \"C++ Class\": \"LVXEL_MixerPanel\",\n"
            "   \"C++ Base Class\": \"LPanel\"\n  }"
            "\n ]\n}");
  EXPECT_EQ(MakeApplicationClassesText(CodegenList({mixer, about})),
            "{\n \"version\": 1,\n \"classes\":\n [\n"
            "  {\n   \"Name\": \"VXEL.MixerPanel\",\n   \"C++ Class\": \"LVXEL_MixerPanel\",\n"
            "   \"C++ Base Class\": \"LPanel\"\n  },\n"
            "  {\n   \"Name\": \"VXEL.AboutDialog\",\n   \"C++ Class\": \"LAbout\",\n"
            "   \"C++ Base Class\": \"LDialog\"\n  }"
            "\n ]\n}");
}

TEST(CodegenClassListTextTest, QuotesBackslashesAndControlCharactersAreEscapedAndReadBack) {
  // The code class "LList<int>" is no plain C++ name but has to survive the round trip: text and
  // reader carry any string, and whether an entry can be used for code is judged apart from them,
  // by IsUsableClassEntry.
  const ControlClassList list =
      CodegenList({CodegenEntry("My \"Quoted\" \\ Panel\n", "LList<int>", "ZR::LThing")});
  const std::string text = MakeApplicationClassesText(list);
  // In the file the line break of the name stands as a backslash and an "n", and each quote and
  // backslash has a backslash before it. The literal here doubles these once more for C++.
  EXPECT_NE(text.find("\"Name\": \"My \\\"Quoted\\\" \\\\ Panel\\n\""), std::string::npos) << text;
  ControlClassList read;
  ASSERT_EQ(ParseApplicationClasses(text, read), S_OK);
  ASSERT_EQ(read.GetCount(), 1);
  EXPECT_EQ(*read.GetConstPtrAt(0), *list.GetConstPtrAt(0));
}

TEST(CodegenClassListTextTest, AnyValidLayoutIsReadInFileOrder) {
  ControlClassList read;
  // Members are found by their key, so their order doesn't matter; the unknown member "extra" and
  // the version 7 are ignored. Empty strings are valid values: only a missing member or one that
  // is no string is refused.
  ASSERT_EQ(ParseApplicationClasses(
                R"({"classes":[{"C++ Base Class":"LB","Name":"N1","C++ Class":"LC","extra":1},)"
                R"({"Name":"N2","C++ Class":"","C++ Base Class":""}],"version":7})",
                read),
            S_OK);
  ASSERT_EQ(read.GetCount(), 2);
  EXPECT_EQ(*read.GetConstPtrAt(0), CodegenEntry("N1", "LC", "LB"));
  EXPECT_EQ(*read.GetConstPtrAt(1), CodegenEntry("N2", "", ""));
}

TEST(CodegenClassListTextTest, TextThatIsNoClassListIsRefusedWithItsReason) {
  // The first two cases are valid JSON without a "classes" member and count as an empty list, not
  // as an error. A "classes" member that is there must be an array of objects, each with all three
  // strings. Comments are refused as a parse error, so a note added by hand makes the whole list
  // unreadable.
  const struct {
    const char *name;
    const char *text;
    ZRRESULT result;
    int count;
    const char *reason;  // part of the reason
  } cases[] = {
      {"RootArray", "[1, 2]", S_OK, 0, ""},
      {"NoClasses", "{\"version\": 1}", S_OK, 0, ""},
      {"NotJson", "{\"classes\": [", kClassListInvalid, 0, "parse error"},
      {"Comment", "{\"classes\": [] /* hand note */}", kClassListInvalid, 0, "parse error"},
      {"MemberMissing", "{\"classes\": [{\"Name\": \"A\", \"C++ Class\": \"LA\"}]}", kClassListInvalid, 0,
       "C++ Base Class"},
      {"NotAString", "{\"classes\": [{\"Name\": 5, \"C++ Class\": \"LA\", \"C++ Base Class\": \"LB\"}]}",
       kClassListInvalid, 0, "type must be string, but is number"},
      {"ClassesNoArray", "{\"classes\": {\"Name\": \"A\"}}", kClassListInvalid, 0, "array expected"},
      {"EntryNoObject", "{\"classes\": [\"A\"]}", kClassListInvalid, 0, "cannot use at()"},
  };
  for (const auto &c : cases) {
    // The list starts with an old entry so that the count of 0 proves something: the reader
    // empties the list on failure too, and a caller never goes on with entries from before the
    // call.
    ControlClassList list = CodegenList({CodegenEntry("old", "Lold", "Lold")});
    std::string reason;
    EXPECT_EQ(ParseApplicationClasses(c.text, list, &reason), c.result) << c.name;
    EXPECT_EQ(list.GetCount(), c.count) << c.name;
    // An empty expected part is found in any string, so the two S_OK cases put no condition on the
    // reason.
    EXPECT_NE(reason.find(c.reason), std::string::npos) << c.name << ": " << reason;
  }
}

// ---- The writers over a skin tree ----

class CodegenTreeTest : public ::testing::Test {
 protected:
  // The writers take no folder argument; they work below the skin root set here, which is this
  // test's own temporary folder. The descriptor is loaded from the fixture folder instead, so the
  // tree starts without any file and each test writes just what it needs.
  void SetUp() override {
    SetSkinRootFolder(FromUtf8(mRoot.Path()));
    mBackend.SetFolder(FromUtf8(ZR_CODEGEN_FIXTURE));
    std::string reason;
    ASSERT_EQ(mBackend.LoadApplicationDescriptor(mDescriptor, L"Application.dsc", &reason), S_OK) << reason;
  }
  // The skin root is set outside the fixture object and would outlast it; clearing it keeps a
  // later test from working in this test's folder.
  void TearDown() override { SetSkinRootFolder(String()); }

  // Missing parent folders are made and an existing file is replaced. The stream is a temporary
  // that is closed at the end of the statement, so the text is in the file when the next call
  // reads it. Binary mode keeps the line breaks as given.
  void Write(const std::string &relative, const std::string &text) {
    const std::filesystem::path path(mRoot / relative);
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
  }
  // A file that doesn't exist reads as an empty string, just like an empty file. Checks that some
  // text is absent therefore need another check that the file was written.
  std::string Read(const std::string &relative) {
    std::ifstream in(mRoot / relative, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  bool Exists(const std::string &relative) { return std::filesystem::exists(mRoot / relative); }
  // Every file below the root, relative to it.
  std::set<std::string> Files() {
    std::set<std::string> files;
    for (const auto &entry : std::filesystem::recursive_directory_iterator(mRoot.Path())) {
      // Only regular files are counted. A folder without files leaves no trace in the set, so
      // comparing two sets shows new or missing files but not new empty folders.
      if (entry.is_regular_file()) files.insert(std::filesystem::relative(entry.path(), mRoot.Path()).string());
    }
    return files;
  }
  // Puts the real templates where the generator looks for them below the skin root. Tests that
  // compare the generated text exactly write the small templates defined further down instead.
  void CopySeedTemplates() {
    for (const char *name : {"HeaderTemplate.h", "SourceTemplate.cpp"}) {
      std::ifstream in(std::string(ZR_SKELETON_TEMPLATES) + "/" + name, std::ios::binary);
      Write(std::string("SharedComponents/SkeletonTemplates/") + name,
            std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
    }
  }
  // Writes the list straight to its place, as a hand edit would, without going through
  // WriteApplicationClasses, which would drop unused classes and add the descriptor's own.
  void WriteList(const ControlClassList &list) { Write("AppSkins/Application.classes", MakeApplicationClassesText(list)); }
  // The framework names are passed along so that children of framework classes get their framework
  // C++ class, such as LKnob, as their member type.
  ZRRESULT WriteSkeletons(std::string *reason = nullptr) {
    return WriteSkeletonSources(mDescriptor, CodegenFrameworkNames(), reason);
  }
  // The return type needs the word struct because the function stat hides the type of the same
  // name. When the call fails the test is marked as failed and a zeroed structure is returned.
  struct stat Stat(const std::string &relative) {
    struct stat info {};
    EXPECT_EQ(stat((mRoot / relative).c_str(), &info), 0) << relative;
    return info;
  }

  // GoogleTest makes a new fixture object for each test, so each one has a fresh folder. Members
  // are destroyed in reverse order, which keeps the folder until the descriptor and the backend
  // are gone.
  Platform::Testing::TempFolder mRoot;
  JsonSkinStorageBackend mBackend;
  RCPtr<LApplicationDescriptor> mDescriptor;
};

TEST_F(CodegenTreeTest, ANewClassListHoldsTheDescriptorsApplicationClassesInNameOrder) {
  // No list exists yet, so each value is derived from the class name. The order is that of the
  // characters: "3" sorts before "A" and "A" before "M". The framework classes of the child
  // controls are not listed.
  ASSERT_EQ(WriteApplicationClasses(), S_OK);
  EXPECT_EQ(Read("AppSkins/Application.classes"),
            MakeApplicationClassesText(CodegenList({
                CodegenEntry("VXEL.3DView", "LVXEL_3DView", "LScrollView"),
                CodegenEntry("VXEL.AboutDialog", "LVXEL_AboutDialog", "LDialog"),
                CodegenEntry("VXEL.MixerPanel", "LVXEL_MixerPanel", "LPanel"),
            })));
}

TEST_F(CodegenTreeTest, HandEditsKeepTheirValuesAndPlaceWhileUnusedClassesLeave) {
  // Neither VXEL.Gone nor Framework.Knob is one of the descriptor's three application classes, so
  // both entries go. The mixer keeps its edited classes and its place before the others; the two
  // classes that were not listed are appended in name order.
  WriteList(CodegenList({CodegenEntry("VXEL.Gone", "LGone", "LPanel"),
                         CodegenEntry("VXEL.MixerPanel", "LMyMixer", "LMixerBase"),
                         CodegenEntry("Framework.Knob", "LKnob", "LControl")}));
  ASSERT_EQ(WriteApplicationClasses(), S_OK);
  EXPECT_EQ(Read("AppSkins/Application.classes"),
            MakeApplicationClassesText(CodegenList({
                CodegenEntry("VXEL.MixerPanel", "LMyMixer", "LMixerBase"),
                CodegenEntry("VXEL.3DView", "LVXEL_3DView", "LScrollView"),
                CodegenEntry("VXEL.AboutDialog", "LVXEL_AboutDialog", "LDialog"),
            })));
}

TEST_F(CodegenTreeTest, AClassListThatIsNoClassListIsReportedAndKept) {
  // The entry has a name but lacks both C++ members, so the text is valid JSON and still no class
  // list.
  const std::string broken = "{\"classes\": [{\"Name\": \"VXEL.MixerPanel\"}]}";
  Write("AppSkins/Application.classes", broken);
  // All three writers depend on the list and must stop at it before they write anything. The
  // numbers 0, 1 and 2 only choose the writer.
  for (int writer = 0; writer < 3; ++writer) {
    std::string reason;
    const ZRRESULT result = writer == 0   ? WriteApplicationClasses(&reason)
                            : writer == 1 ? WriteControlClassRegistrations(&reason)
                                          : WriteSkeletons(&reason);
    EXPECT_EQ(result, kClassListInvalid) << writer;
    EXPECT_NE(reason.find("Application.classes"), std::string::npos) << reason;
  }
  EXPECT_EQ(Read("AppSkins/Application.classes"), broken);
  // The list is still the only file: neither registrations nor a skeleton nor the header of all
  // was made from a list that could not be read.
  EXPECT_EQ(Files(), std::set<std::string>{"AppSkins/Application.classes"});
}

TEST_F(CodegenTreeTest, AClassListThatCannotBeReadIsNeverReplaced) {
  // A list that exists but can't be read must not be taken for a missing one, since
  // WriteApplicationClasses answers a missing list with a new one and the hand edits would be
  // lost.
  const struct {
    const char *name;
    bool folder;  // else a file one byte past what is read
  } cases[] = {{"AFolder", true}, {"TooLarge", false}};
  for (const auto &c : cases) {
    const std::string path = mRoot / "AppSkins/Application.classes";
    // The first case leaves a folder at this path; it has to go before the second can put a file
    // there.
    std::filesystem::remove_all(path);
    if (c.folder) {
      std::filesystem::create_directories(path);
    } else {
      Write("AppSkins/Application.classes", "{}");
      // The limit is 16 MiB, 16 * 1024 * 1024 = 16777216 bytes, and the file is made one byte
      // longer. Its text starts as "{}", but the size alone decides.
      std::filesystem::resize_file(path, 16u * 1024 * 1024 + 1);
    }
    const std::set<std::string> before = Files();
    std::string reason;
    // The result is E_FAIL and not kClassListInvalid, because the failure comes from reading the
    // file, before its text is parsed.
    EXPECT_EQ(WriteApplicationClasses(&reason), E_FAIL) << c.name;
    EXPECT_NE(reason.find("Application.classes"), std::string::npos) << c.name << ": " << reason;
    EXPECT_EQ(WriteSkeletons(), E_FAIL) << c.name;
    EXPECT_EQ(WriteControlClassRegistrations(), E_FAIL) << c.name;
    EXPECT_EQ(Files(), before) << c.name;
    // The folder case has no size to compare; there the equal file sets already show that no file
    // took the folder's place.
    if (!c.folder) {
      EXPECT_EQ(std::filesystem::file_size(path), 16u * 1024 * 1024 + 1) << c.name;
    }
  }
}

TEST_F(CodegenTreeTest, WithoutASkinRootNothingIsWritten) {
  // This undoes what SetUp did. Files() still looks into the test's own folder, which must stay
  // empty.
  SetSkinRootFolder(String());
  std::string reason;
  EXPECT_EQ(WriteApplicationClasses(&reason), E_FAIL);
  EXPECT_EQ(reason, "no skin root folder is set");
  EXPECT_EQ(WriteControlClassRegistrations(), E_FAIL);
  EXPECT_EQ(WriteSkeletons(), E_FAIL);
  EXPECT_TRUE(Files().empty());
}

TEST_F(CodegenTreeTest, RegistrationsAreWrittenOnceForTheListAndEscapeTheNames) {
  std::string reason;
  // Without a class list this writer fails instead of making one; only WriteApplicationClasses
  // starts a new list.
  EXPECT_EQ(WriteControlClassRegistrations(&reason), E_FAIL);
  EXPECT_FALSE(Exists("GeneratedCode/ControlClassRegistrations.h"));

  // VXEL.CustomPadsPanel is not in the fixture's descriptor. It is registered all the same,
  // because the registrations follow the list alone.
  WriteList(CodegenList({CodegenEntry("VXEL.CustomPadsPanel", "LVXEL_CustomPadsPanel", "LPanel")}));
  // No GeneratedCode folder exists at this point, so this writer makes it. WriteSkeletons doesn't,
  // as the last test shows.
  ASSERT_EQ(WriteControlClassRegistrations(), S_OK);
  const std::string expected =
      "static void RegisterControlClasses(const ControlFactoryRCPtr & controlFactoryRCPtr)\n"
      "{\n"
      "\tcontrolFactoryRCPtr->RegisterControlClass(_T(\"VXEL.CustomPadsPanel\"), "
      "LControl::Create<LVXEL_CustomPadsPanel>);\n"
      "}\n";
  EXPECT_EQ(Read("GeneratedCode/ControlClassRegistrations.h"), expected);
  // The inode number would change if the file were replaced by a new one, and the modification
  // time if it were rewritten in place. Comparing both shows that unchanged text leaves the file
  // alone, so a build that goes by time stamps has nothing to redo.
  const struct stat before = Stat("GeneratedCode/ControlClassRegistrations.h");
  // S_FALSE is a success code: the file already holds the text and nothing was written.
  EXPECT_EQ(WriteControlClassRegistrations(), S_FALSE);
  const struct stat after = Stat("GeneratedCode/ControlClassRegistrations.h");
  EXPECT_EQ(after.st_ino, before.st_ino);
  EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
  EXPECT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec);

  // The name goes into a C++ string literal, so its quotes and backslash must be escaped; an
  // unescaped quote would end the literal early.
  WriteList(CodegenList({CodegenEntry("A \"q\" \\ b", "LA", "LPanel")}));
  ASSERT_EQ(WriteControlClassRegistrations(), S_OK);
  EXPECT_NE(Read("GeneratedCode/ControlClassRegistrations.h")
                .find("RegisterControlClass(_T(\"A \\\"q\\\" \\\\ b\"), LControl::Create<LA>);\n"),
            std::string::npos);
}

// Templates that show every substitution plainly.
const char *const kCodegenHeaderTemplate =
    "H $ClassName$ $ClassNameNoL$ $CLASSNAMENOLTOUPPER$ $BaseName$ $BaseNameNoL$\n"
    "#include \"$BaseNameNoL$.h\"\n"
    "$ChildrenDeclarations$--\n$ChildrenNotificationDeclarations$";
// Placeholders are matched by their exact spelling, $ChildrenNotifiations$ included; the lines
// that register the handlers come out in its place. The "--" lines separate the blocks, so an
// empty block can still be told from a missing one.
const char *const kCodegenSourceTemplate =
    "S $ClassName$ $ClassNameNoL$\n$ChildrenDefinitions$--\n$ChildrenNotifiations$--\n"
    "$ChildrenNotificationMethods$";

TEST_F(CodegenTreeTest, EntriesWhoseClassesAreNoCppNamesGenerateNothingAndAreNamedOnce) {
  // Both classes must be a plain ASCII identifier, with at most one "ZR::" before it. "ZR::LKnob"
  // passes; "ZR::ZR::LX" still holds colons after the first prefix is taken off, and "9L" starts
  // with a digit. "VXEL.Base" and "VXEL.EmptyBase" fail by their base class alone. The rule
  // matters because these strings are written into code as they are, without escaping.
  const struct {
    const char *name;
    const char *codeClass;
    const char *baseClass;
    bool usable;
  } entries[] = {
      {"VXEL.Plain", "LVXEL_Plain", "LPanel", true},
      {"VXEL.Qualified", "ZR::LKnob", "ZR::LPanel", true},
      {"VXEL.Underscore", "_L9", "LControl", true},
      {"VXEL.Template", "LList<int>", "LPanel", false},
      {"VXEL.Code", "LX>); system(\"x\"); LControl::Create<LX", "LPanel", false},
      {"VXEL.Base", "LVXEL_Base", "LPanel, public Evil", false},
      {"VXEL.Empty", "", "LPanel", false},
      {"VXEL.EmptyBase", "LVXEL_EmptyBase", "", false},
      {"VXEL.Digit", "9L", "LPanel", false},
      {"VXEL.OtherNamespace", "std::string", "LPanel", false},
      {"VXEL.OnlyNamespace", "ZR::", "LPanel", false},
      {"VXEL.Twice", "ZR::ZR::LX", "LPanel", false},
      {"VXEL.Global", "::LX", "LPanel", false},
      {"VXEL.Letter", "L\u00e9", "LPanel", false},
      {"VXEL.Space", "L X", "LPanel", false},
  };
  ControlClassList list;
  // The expected file is put together in list order from the usable entries, so the comparison
  // also catches an entry that was moved or written twice.
  std::string expected = "static void RegisterControlClasses(const ControlFactoryRCPtr & controlFactoryRCPtr)\n{\n";
  for (const auto &entry : entries) {
    list.AddItem(CodegenEntry(entry.name, entry.codeClass, entry.baseClass));
    // The entry just added is the last one, at index count - 1.
    EXPECT_EQ(IsUsableClassEntry(*list.GetConstPtrAt(static_cast<uint32_t>(list.GetCount() - 1))), entry.usable)
        << entry.name;
    if (entry.usable) {
      expected += std::string("\tcontrolFactoryRCPtr->RegisterControlClass(_T(\"") + entry.name +
                  "\"), LControl::Create<" + entry.codeClass + ">);\n";
    }
  }
  expected += "}\n";
  WriteList(list);
  // Unusable entries are skipped and the writer still reports success; only
  // CheckApplicationClasses tells the user about them.
  ASSERT_EQ(WriteControlClassRegistrations(), S_OK);
  EXPECT_EQ(Read("GeneratedCode/ControlClassRegistrations.h"), expected);

  std::string reason;
  EXPECT_EQ(CheckApplicationClasses(&reason), E_FAIL);
  for (const auto &entry : entries) {
    // The quotes belong to the search: without them "VXEL.Empty" would also be found inside
    // "VXEL.EmptyBase" and would seem to be named twice.
    const std::string quoted = std::string("\"") + entry.name + "\"";
    const size_t at = reason.find(quoted);
    if (!entry.usable) {
      EXPECT_NE(at, std::string::npos) << entry.name << ": " << reason;
      EXPECT_EQ(reason.find(quoted, at + 1), std::string::npos) << entry.name << " once: " << reason;
    } else {
      EXPECT_EQ(at, std::string::npos) << entry.name << ": " << reason;
    }
  }
  // The reason is cleared and the list replaced by one with a usable entry only, to show that the
  // check passes when there is nothing to report.
  WriteList(CodegenList({CodegenEntry("VXEL.Plain", "LVXEL_Plain", "LPanel")}));
  reason.clear();
  EXPECT_EQ(CheckApplicationClasses(&reason), S_OK) << reason;
}

TEST_F(CodegenTreeTest, AChildWhoseClassTheCodeCannotNameGetsNoMember) {
  // The about dialog's child "3d view" is of the application's class VXEL.3DView.
  Write("SharedComponents/SkeletonTemplates/HeaderTemplate.h", kCodegenHeaderTemplate);
  Write("SharedComponents/SkeletonTemplates/SourceTemplate.cpp", kCodegenSourceTemplate);
  // This file is here only so that the GeneratedCode folder exists; WriteSkeletons fails without
  // it.
  Write("GeneratedCode/.keep", "");
  // The dialog's own entry is usable, so its skeleton is written. Its child's class "LBad<int>"
  // can't be named in code, so the child must get no member, no lookup and no handler.
  WriteList(CodegenList({
      CodegenEntry("VXEL.AboutDialog", "LVXEL_AboutDialog", "LDialog"),
      CodegenEntry("VXEL.3DView", "LBad<int>", "LScrollView"),
  }));
  ASSERT_EQ(WriteSkeletons(), S_OK);
  const std::string header = Read("AppSkins/SkeletonSources/VXEL_AboutDialog.h");
  const std::string source = Read("AppSkins/SkeletonSources/VXEL_AboutDialog.cpp");
  // A missing file would read as empty text and pass the searches below, so this shows first that
  // the header was written.
  EXPECT_NE(header.find("H LVXEL_AboutDialog"), std::string::npos) << header;
  EXPECT_EQ(header.find("Bad"), std::string::npos) << header;
  // "3d" in lower case occurs in the control's name "3d view" but not in the class name
  // VXEL.3DView, so the search is for traces of the child itself.
  EXPECT_EQ(header.find("3d"), std::string::npos) << header;
  EXPECT_EQ(source.find("Bad"), std::string::npos) << source;
  EXPECT_EQ(source.find("3d"), std::string::npos) << source;
}

TEST_F(CodegenTreeTest, LinksInTheTreeLeadNoWriteOutOfIt) {
  CopySeedTemplates();
  // A full run first, so that each file and folder the cases move away exists.
  ASSERT_EQ(WriteApplicationClasses(), S_OK);
  ASSERT_EQ(WriteControlClassRegistrations(), S_OK);
  ASSERT_EQ(WriteSkeletons(), S_OK);
  const Platform::Testing::TempFolder outside;
  const struct {
    const char *what;
    const char *link;  // below the tree, moved outside and linked to
    std::function<ZRRESULT(std::string *)> write;
  } cases[] = {
      {"a linked generated-code folder", "GeneratedCode", [](std::string *reason) {
         return WriteControlClassRegistrations(reason);
       }},
      {"a linked registrations file", "GeneratedCode/ControlClassRegistrations.h", [](std::string *reason) {
         return WriteControlClassRegistrations(reason);
       }},
      {"a linked header of all", "GeneratedCode/AppControls_pch.h", [this](std::string *reason) {
         return WriteSkeletons(reason);
       }},
      {"a linked skeleton folder", "AppSkins/SkeletonSources", [this](std::string *reason) {
         return WriteSkeletons(reason);
       }},
      {"a linked skeleton", "AppSkins/SkeletonSources/VXEL_MixerPanel.cpp", [this](std::string *reason) {
         return WriteSkeletons(reason);
       }},
      {"a linked class list", "AppSkins/Application.classes", [](std::string *reason) {
         return WriteApplicationClasses(reason);
       }},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    const std::filesystem::path inside = mRoot / c.link;
    const std::filesystem::path target = std::filesystem::path(outside.Path()) / "target";
    // The real file or folder is moved outside and a link put in its old place, so whatever
    // follows the link ends up out of the tree. A rename works only within one file system, so
    // both temporary folders have to be on the same one.
    std::filesystem::rename(inside, target);
    std::filesystem::create_symlink(target, inside);
    // Something the writer would replace: an edit of every file out there.
    std::vector<std::filesystem::path> outsideFiles;
    if (std::filesystem::is_directory(target)) {
      for (const auto &entry : std::filesystem::recursive_directory_iterator(target)) outsideFiles.push_back(entry.path());
    } else {
      outsideFiles.push_back(target);
    }
    // Without this edit the files would already hold what the writer produces, and a writer that
    // leaves unchanged files alone would pass without refusing the link.
    for (const auto &file : outsideFiles) std::ofstream(file, std::ios::binary) << "outside";
    std::string reason;
    // For the linked class list too the result is E_FAIL and not kClassListInvalid, although
    // "outside" is no JSON: the link is refused before the text is parsed.
    EXPECT_EQ(c.write(&reason), E_FAIL);
    EXPECT_NE(reason.find(mRoot.Path() + "/" + c.link), std::string::npos) << reason;
    EXPECT_NE(reason.find("symbolic link"), std::string::npos) << reason;
    for (const auto &file : outsideFiles) {
      std::ifstream in(file, std::ios::binary);
      EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()), "outside") << file;
    }
    // The outside folder must hold just "target"; a temporary file that a writer made next to it
    // would raise the count to 2.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(outside.Path()), std::filesystem::directory_iterator()), 1)
        << "nothing made beside it";
    // This removes the link and not what it leads to. The target is removed on its own, so that
    // the next case can use the same name.
    std::filesystem::remove(inside);
    std::filesystem::remove_all(target);
    // The tree as a fresh run makes it, for the next case.
    ASSERT_EQ(WriteApplicationClasses(), S_OK);
    // The registrations may be unchanged after a case, which gives S_FALSE, so any result that is
    // not negative will do. They go before the skeletons because this writer makes a GeneratedCode
    // folder that was removed, which WriteSkeletons needs.
    ASSERT_GE(WriteControlClassRegistrations(&reason), 0) << reason;
    ASSERT_EQ(WriteSkeletons(&reason), S_OK) << reason;
  }
}

TEST_F(CodegenTreeTest, TheMixerPanelsSkeletonNamesItsChildrenAndDropsTheFrameworkBaseInclude) {
  Write("SharedComponents/SkeletonTemplates/HeaderTemplate.h", kCodegenHeaderTemplate);
  Write("SharedComponents/SkeletonTemplates/SourceTemplate.cpp", kCodegenSourceTemplate);
  ASSERT_EQ(WriteApplicationClasses(), S_OK);
  ASSERT_EQ(WriteControlClassRegistrations(), S_OK);
  ASSERT_EQ(WriteSkeletons(), S_OK);

  // The same argument list appears in the declarations and in the definitions of the handlers.
  const std::string arguments =
      "(const NotificationDistributorRCPtr & distributorRCPtr, const ConstNotificationRCPtr & "
      "notificationRCPtr)";
  // The template's include line is gone because LPanel is a framework class. A child's name gets a
  // capital first letter inside the generated names: "volumeKnob" gives mVolumeKnobRCPtr and
  // OnVolumeKnobNotification.
  EXPECT_EQ(Read("AppSkins/SkeletonSources/VXEL_MixerPanel.h"),
            "H LVXEL_MixerPanel VXEL_MixerPanel VXEL_MIXERPANEL LPanel Panel\n"
            "\tRCPtr<class LKnob>\t\t\t\tmVolumeKnobRCPtr;\n"
            "\tRCPtr<class LButton>\t\t\t\tmMuteButtonRCPtr;\n"
            "--\n"
            "\tNHRESULT OnVolumeKnobNotification" + arguments + ";\n"
            "\tNHRESULT OnMuteButtonNotification" + arguments + ";\n");
  // The lookup keeps the child's name as the descriptor spells it, "volumeKnob", because GetChild
  // is called with it at run time. The pointer type is the C++ class without its "L" and with
  // "RCPtr" added: LKnob gives KnobRCPtr.
  EXPECT_EQ(Read("AppSkins/SkeletonSources/VXEL_MixerPanel.cpp"),
            "S LVXEL_MixerPanel VXEL_MixerPanel\n"
            "\t\tTHROW_IF_NULL(mVolumeKnobRCPtr = KnobRCPtr::Downcast(GetChild(_T(\"volumeKnob\"))), "
            "\"Child Control Not Found\");\n"
            "\t\tTHROW_IF_NULL(mMuteButtonRCPtr = ButtonRCPtr::Downcast(GetChild(_T(\"muteButton\"))), "
            "\"Child Control Not Found\");\n"
            "--\n"
            "\t\tVERIFY_SUCCEEDED(mNotificationHandlerRCPtr->RegisterForNotification("
            "&LVXEL_MixerPanel::OnVolumeKnobNotification, mVolumeKnobRCPtr, NID_VALUE_CHANGE)); \n"
            "\t\tVERIFY_SUCCEEDED(mNotificationHandlerRCPtr->RegisterForNotification("
            "&LVXEL_MixerPanel::OnMuteButtonNotification, mMuteButtonRCPtr, NID_VALUE_CHANGE)); \n"
            "--\n"
            "NHRESULT LVXEL_MixerPanel::OnVolumeKnobNotification" + arguments +
                "\n{\n\treturn NH_FORWARD_TO_BASE;\n}\n\n\n"
                "NHRESULT LVXEL_MixerPanel::OnMuteButtonNotification" + arguments +
                "\n{\n\treturn NH_FORWARD_TO_BASE;\n}\n\n\n");
  // A child named with a blank and a leading digit, of an application class.
  const std::string about = Read("AppSkins/SkeletonSources/VXEL_AboutDialog.cpp");
  // The name "3d view" is made an identifier first, "_3d_view", and then put between "m" and
  // "RCPtr"; the underscore has no capital form. The text passed to GetChild keeps the blank.
  EXPECT_NE(about.find("THROW_IF_NULL(m_3d_viewRCPtr = VXEL_3DViewRCPtr::Downcast(GetChild(_T(\"3d view\")))"),
            std::string::npos)
      << about;
  // A class without children, and its base class that is no framework class's.
  EXPECT_EQ(Read("AppSkins/SkeletonSources/VXEL_3DView.h"),
            "H LVXEL_3DView VXEL_3DView VXEL_3DVIEW LScrollView ScrollView\n--\n");

  // The include lines follow the class list, which WriteApplicationClasses made in name order, and
  // use the C++ class without its "L", the same name the skeleton files have.
  EXPECT_EQ(Read("GeneratedCode/AppControls_pch.h"),
            "// =============================================================================\n"
            "// $HeadURL:  $\n"
            "// \n"
            "// Last Check-in: $LastChangedDate:  $  $LastChangedBy:  $  $Change:  $\n"
            "//\n"
            "// DESCRIPTION:\n"
            "// \n"
            "// ---\n"
            "// See source control log for revision comments.\n"
            "// \n"
            "// =============================================================================\n"
            "\n"
            "#if _MSC_VER\n#pragma once\n#endif\n\n"
            "#ifndef __APPCONTROLS_H__\n#define __APPCONTROLS_H__\n\n"
            "#include \"VXEL_3DView.h\"\n"
            "#include \"VXEL_AboutDialog.h\"\n"
            "#include \"VXEL_MixerPanel.h\"\n"
            "\n#endif // __APPCONTROLS_H__\n");
}

TEST_F(CodegenTreeTest, ABaseClassOfTheApplicationKeepsItsIncludeLine) {
  Write("SharedComponents/SkeletonTemplates/HeaderTemplate.h", kCodegenHeaderTemplate);
  Write("SharedComponents/SkeletonTemplates/SourceTemplate.cpp", kCodegenSourceTemplate);
  Write("GeneratedCode/.keep", "");
  // LMyView is not among the framework's classes, so its header is taken to be the application's
  // own and the line "#include "MyView.h"" stays, unlike in the test before.
  WriteList(CodegenList({CodegenEntry("VXEL.3DView", "LVXEL_3DView", "LMyView")}));
  ASSERT_EQ(WriteSkeletons(), S_OK);
  EXPECT_EQ(Read("AppSkins/SkeletonSources/VXEL_3DView.h"),
            "H LVXEL_3DView VXEL_3DView VXEL_3DVIEW LMyView MyView\n#include \"MyView.h\"\n--\n");
}

TEST_F(CodegenTreeTest, OnlyClassesThatAreIdentifiersGetFilesAndIncludeLines) {
  CopySeedTemplates();
  Write("GeneratedCode/.keep", "");
  // A file is named after the class without its "L", and what is left must be an identifier. "L"
  // leaves nothing, "L3D" leaves "3D" and "L../../x" leaves a path. "ZR::LThing" is good enough
  // for a registration but not for a file name. The base class "Foo" lacks the leading "L", and
  // LKnob is a framework class.
  WriteList(CodegenList({
      CodegenEntry("VXEL.MixerPanel", "LList<int>", "LPanel"),
      CodegenEntry("VXEL.MixerPanel", "ZR::LThing", "LPanel"),
      CodegenEntry("VXEL.MixerPanel", "L../../x", "LPanel"),
      CodegenEntry("VXEL.AboutDialog", "LVXEL_AboutDialog", "Foo"),
      CodegenEntry("VXEL.AboutDialog", "LVXEL_AboutDialog", "L../x"),
      CodegenEntry("VXEL.AboutDialog", "LKnob", "LControl"),
      CodegenEntry("VXEL.AboutDialog", "L", "LDialog"),
      CodegenEntry("VXEL.AboutDialog", "L3D", "LDialog"),
      CodegenEntry("VXEL.AboutDialog", "LAbout", "L"),
      // Used by no descriptor: an include line, no files; listed twice: one include line.
      CodegenEntry("VXEL.Unused", "LVXEL_Unused", "LPanel"),
      CodegenEntry("VXEL.Unused2", "LVXEL_Unused", "LPanel"),
  }));
  // The templates, the list and .keep are there before the run, so only files that come on top of
  // them count.
  const std::set<std::string> before = Files();
  ASSERT_EQ(WriteSkeletons(), S_OK);
  std::set<std::string> added;
  for (const std::string &file : Files()) {
    if (before.count(file) == 0) added.insert(file);
  }
  // The descriptor also uses VXEL.3DView, which this list leaves out, and it gets no files:
  // skeletons are made for listed classes only.
  EXPECT_EQ(added, std::set<std::string>{"GeneratedCode/AppControls_pch.h"});
  const std::string header = Read("GeneratedCode/AppControls_pch.h");
  // The search spans the text from the define to the endif, so one include line for LVXEL_Unused
  // is all there may be.
  EXPECT_NE(header.find("#define __APPCONTROLS_H__\n\n#include \"VXEL_Unused.h\"\n\n#endif"), std::string::npos)
      << header;
  // From AppSkins/SkeletonSources the path "../../x.h" leads to x.h in the root and "../x.h" to
  // AppSkins/x.h, so these are the places where such a name would have put a file.
  EXPECT_FALSE(std::filesystem::exists(mRoot / "x.h"));
  EXPECT_FALSE(std::filesystem::exists(mRoot / "AppSkins/x.h"));
}

TEST_F(CodegenTreeTest, SkeletonsAreRewrittenOnEveryRunTheHeaderOfAllOnlyWhenItChanges) {
  CopySeedTemplates();
  ASSERT_EQ(WriteApplicationClasses(), S_OK);
  ASSERT_EQ(WriteControlClassRegistrations(), S_OK);
  ASSERT_EQ(WriteSkeletons(), S_OK);
  const std::string source = Read("AppSkins/SkeletonSources/VXEL_MixerPanel.cpp");
  EXPECT_NE(source.find("ZRRESULT LVXEL_MixerPanel::Initialize()"), std::string::npos) << source;
  const struct stat before = Stat("GeneratedCode/AppControls_pch.h");

  // Skeletons are starting points to be copied elsewhere: a change made in the generated file
  // itself is lost at the next run.
  Write("AppSkins/SkeletonSources/VXEL_MixerPanel.cpp", "edited");
  ASSERT_EQ(WriteSkeletons(), S_OK);
  EXPECT_EQ(Read("AppSkins/SkeletonSources/VXEL_MixerPanel.cpp"), source);
  const struct stat after = Stat("GeneratedCode/AppControls_pch.h");
  // The same inode and modification time show that the header of all was neither replaced nor
  // rewritten, while the skeleton beside it was.
  EXPECT_EQ(after.st_ino, before.st_ino);
  EXPECT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
  EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
}

TEST_F(CodegenTreeTest, MissingTemplatesFailTheSkeletonsAndAMissingGeneratedCodeFolderTheRun) {
  // The skeletons need a class list, so one is made first; the failures below then come from the
  // templates and the folder alone.
  ASSERT_EQ(WriteApplicationClasses(), S_OK);
  // No templates: no skeleton, not even an empty file, and the run fails naming the template;
  // the header of all is still written.
  Write("GeneratedCode/.keep", "");
  std::string reason;
  // Both templates are missing here and the reason names the one for the source. The failure
  // doesn't end the run, as the header of all written next shows.
  EXPECT_EQ(WriteSkeletons(&reason), E_FAIL);
  EXPECT_NE(reason.find("SkeletonTemplates/SourceTemplate.cpp"), std::string::npos) << reason;
  EXPECT_TRUE(Exists("GeneratedCode/AppControls_pch.h"));
  EXPECT_FALSE(Exists("AppSkins/SkeletonSources/VXEL_MixerPanel.cpp"));
  EXPECT_FALSE(Exists("AppSkins/SkeletonSources/VXEL_MixerPanel.h"));

  // Without the header template the source is written alone, and the run fails naming it; a
  // template that cannot be read, or is empty, is no template either.
  Write("SharedComponents/SkeletonTemplates/SourceTemplate.cpp", kCodegenSourceTemplate);
  // The cases run in this order and each builds on the state the last one left: first no header
  // template, then a folder in its place, then an empty file. The first two reasons end in the
  // system's own error text.
  const struct {
    const char *what;
    std::function<void()> arrange;
    const char *reason;
  } headers[] = {
      {"missing", [] {}, "HeaderTemplate.h: No such file or directory"},
      {"a folder", [this] { std::filesystem::create_directories(mRoot / "SharedComponents/SkeletonTemplates/HeaderTemplate.h"); },
       "HeaderTemplate.h: Is a directory"},
      {"empty", [this] {
         // The case before left a folder with this name, and a stream can't write a file over a
         // folder.
         std::filesystem::remove_all(mRoot / "SharedComponents/SkeletonTemplates/HeaderTemplate.h");
         Write("SharedComponents/SkeletonTemplates/HeaderTemplate.h", "");
       },
       "HeaderTemplate.h is empty"},
  };
  for (const auto &header : headers) {
    header.arrange();
    // Cleared so that the text found below comes from this run and not from the one before.
    reason.clear();
    EXPECT_EQ(WriteSkeletons(&reason), E_FAIL) << header.what;
    EXPECT_NE(reason.find(header.reason), std::string::npos) << header.what << ": " << reason;
    EXPECT_TRUE(Exists("AppSkins/SkeletonSources/VXEL_MixerPanel.cpp")) << header.what;
    EXPECT_FALSE(Exists("AppSkins/SkeletonSources/VXEL_MixerPanel.h")) << header.what;
  }
  std::filesystem::remove(mRoot / "SharedComponents/SkeletonTemplates/HeaderTemplate.h");

  // The generated-code folder is not made here: the skeletons are written, the run fails.
  std::filesystem::remove_all(mRoot / "GeneratedCode");
  // The old skeletons are removed too, so that the header found afterwards must come from this
  // run.
  std::filesystem::remove_all(mRoot / "AppSkins/SkeletonSources");
  Write("SharedComponents/SkeletonTemplates/HeaderTemplate.h", kCodegenHeaderTemplate);
  reason.clear();
  EXPECT_EQ(WriteSkeletons(&reason), E_FAIL);
  EXPECT_NE(reason.find("GeneratedCode"), std::string::npos) << reason;
  EXPECT_TRUE(Exists("AppSkins/SkeletonSources/VXEL_MixerPanel.h"));
  // A failed run leaves the folder missing. Only WriteControlClassRegistrations makes it, which is
  // why the tests above call it or write a .keep file before the skeletons.
  EXPECT_FALSE(Exists("GeneratedCode"));
}

}  // namespace
}  // namespace ZR::Testing
