// The JSON descriptor writer and the string-table header: what is written reads back into the
// same model, the written forms, the writer's refusals, and files replaced only whole.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include <string>

#include "StorageTestSupport.h"
#include "ZRFramework/ControlBase/ControlFactory.h"
#include "ZRFramework/ControlBase/JsonDescriptorReader.h"
#include "ZRFramework/ControlBase/JsonDescriptorWriter.h"
#include "ZRFramework/ControlBase/JsonSkinStorageBackend.h"
#include "ZRFramework/Platform/AtomicFile.h"
#include "tests/support/ModelDump.h"

namespace ZR {
namespace {

using Testing::CModelDump;
using Testing::CTempSkinFolder;
using Testing::SampleDocument;
using Testing::SampleResource;
using Testing::W;
using Testing::WriteSampleFolder;
using String = StringT<wchar_t, char>;

// Returns a value, so it can use EXPECT but not ASSERT, and a failed load does not stop the
// caller. A test that goes on to use the descriptor should check it for null first.
RCPtr<LApplicationDescriptor> Load(const CTempSkinFolder &folder) {
  RCPtr<LApplicationDescriptor> descriptor;
  ControlSkinMap skins;
  std::string error;
  EXPECT_EQ(JsonDescriptorReader::LoadApplicationDescriptor(descriptor, skins, folder.Folder(), L"Application.dsc",
                                                            &error),
            0)
      << error;
  return descriptor;
}

// Uses the same folder and document name as Load, so a test can save and read again. The tests
// find the file under AppSkins.
ZRRESULT Save(const RCPtr<LApplicationDescriptor> &descriptor, const CTempSkinFolder &folder) {
  return JsonDescriptorWriter::SaveApplicationDescriptor(descriptor, folder.Folder(), L"Application.dsc", 1);
}

TEST(JsonWriterTest, TheSampleSavedAndReadAgainIsTheSameModelAndSavesToTheSameBytes) {
  CTempSkinFolder source(false);
  CTempSkinFolder target;
  std::string before;
  {
    WriteSampleFolder(source, SampleDocument());
    // The descriptor ends with this block, before the target is read. Named parts stay registered
    // while a model lives, so a second load beside it could reuse them and would not prove what
    // the written text says. Only the dump is carried over.
    RCPtr<LApplicationDescriptor> descriptor = Load(source);
    before = CModelDump::Of(descriptor);
    ASSERT_EQ(Save(descriptor, target), 0);
  }
  // The images are not the writer's: the saved folder gets them as a skin folder would.
  target.Write("Images/sample.png", SampleResource(L"GDIPLUS", L"SAMPLE_PNG"));
  const std::string firstText = target.Read("AppSkins/Application.dsc");
  RCPtr<LApplicationDescriptor> again = Load(target);
  ASSERT_FALSE(again.IsNull());
  EXPECT_EQ(CModelDump::Of(again), before);
  // Saves over the first file. Equal text means that nothing drifts from one round to the next,
  // such as the order of members or the rounding of numbers.
  ASSERT_EQ(Save(again, target), 0);
  EXPECT_EQ(target.Read("AppSkins/Application.dsc"), firstText);
  // The last three checks fix the layout of the text: tabs for indentation, line feeds without
  // carriage returns, and no line end after the closing brace.
  EXPECT_NE(firstText.find("\t\t\t\"color\": \"#FF0000FF\",\n"), std::string::npos);
  EXPECT_EQ(firstText.find("\r"), std::string::npos);
  EXPECT_NE(firstText.back(), '\n');
}

TEST(JsonWriterTest, AnApplicationWithoutSkinsIsWrittenInTheDocumentsForm) {
  CTempSkinFolder folder;
  const RCPtr<LApplicationDescriptor> descriptor =
      LApplicationDescriptor::Create(L"App", LApplicationDescriptor::AppSkins());
  ASSERT_EQ(Save(descriptor, folder), 0);
  // The whole text is compared, so this also fixes the order of the members. The language 9 is
  // written although the descriptor was created without naming one, and the empty list of skins is
  // written and not left out.
  EXPECT_EQ(folder.Read("AppSkins/Application.dsc"),
            "{\n\t\"version\": 1,\n\t\"name\": \"App\",\n\t\"locales\": [\n\t\t9\n\t],\n\t\"skins\": []\n}");
  // Nothing is written into the resources or a folder formed from no folder.
  EXPECT_EQ(JsonDescriptorWriter::SaveApplicationDescriptor(descriptor, L"::", L"Application.dsc", 1), E_FAIL);
  EXPECT_EQ(JsonDescriptorWriter::SaveApplicationDescriptor(descriptor, L"", L"Application.dsc", 1), E_FAIL);
  EXPECT_EQ(JsonDescriptorWriter::SaveApplicationDescriptor(nullptr, folder.Folder(), L"Application.dsc", 1), E_FAIL);
}

// A small document with the forms the writer must produce.
const char *const kFormsDocument = R"({
  "colorizers": [{"name": "Red", "type": "solid", "color": "#FF0000"}],
  "parts": [{"name": "Fill", "width": 2, "height": 2, "resize": "stretch", "colorizer": "Red",
             "colorizerAlphaMod": 0.5}],
  "looks": [{"name": "L", "clientPart": {"name": "Fill", "offsetLeft": 0, "offsetTop": 0, "offsetRight": 0,
                                          "offsetBottom": 0}}],
  "controls": [{"class": "C", "skin": "A/B:C", "lookList": []},
               {"class": "Root", "skin": "S", "lookList": ["L", null], "subControls": [
                 {"name": "label", "class": "C", "skin": "A/B:C", "layout": LAYOUT},
                 {"name": "next", "class": "C", "skin": "A/B:C", "layout": LAYOUT2}]}],
  "skins": [{"name": "Plain", "suffixes": []},
            {"name": "Main", "subControls": [{"name": "root", "class": "Root", "skin": "S", "layout": LAYOUT}]}]
})";

// Fills the placeholders of the document above. A single layout serves all three controls, with
// one change for the control named next.
std::string FormsDocument() {
  const std::string layout = R"({"clip": true, "zOrder": 0, "lOrder": 0, "tabStop": 0, "visible": true,
    "xPlacement": {"position": {"reference": "client", "relOffset": 0.02, "absOffset": 0, "anchor": 0, "docked": false},
                   "size": {"reference": "self", "relOffset": 0, "absOffset": 10},
                   "minSize": {"reference": "self", "relOffset": 0, "absOffset": 0},
                   "maxSize": {"reference": "children", "relOffset": 0, "absOffset": 0}},
    "yPlacement": {"position": {"reference": "client", "relOffset": 0, "absOffset": 0, "anchor": 0, "docked": false},
                   "size": {"reference": "self", "relOffset": 0, "absOffset": 10},
                   "minSize": {"reference": "self", "relOffset": 0, "absOffset": 0},
                   "maxSize": {"reference": "self", "relOffset": 0, "absOffset": 0}}})";
  std::string layout2 = layout;
  // The search text includes the offset 10, which first occurs in the width, so the width is what
  // changes. The 6 is the length of "self" with its two quotes. The new reference makes the width
  // follow that of the sibling named label.
  layout2.replace(layout2.find("\"self\", \"relOffset\": 0, \"absOffset\": 10"), 6, "\"~WID~label\"");
  std::string document = kFormsDocument;
  // LAYOUT2 has to be replaced first, because LAYOUT is also its beginning. The other way round,
  // the second search for LAYOUT would hit it and leave a stray 2 behind, which is not valid JSON.
  document.replace(document.find("LAYOUT2"), 7, layout2);
  document.replace(document.find("LAYOUT"), 6, layout);
  document.replace(document.find("LAYOUT"), 6, layout);
  return document;
}

TEST(JsonWriterTest, ValuesAreWrittenInTheirDocumentForms) {
  CTempSkinFolder source(false);
  CTempSkinFolder target;
  source.Write("Application.dsc", FormsDocument());
  RCPtr<LApplicationDescriptor> descriptor = Load(source);
  ASSERT_FALSE(descriptor.IsNull());
  // The label's skin is kept in a file of its own.
  const RCPtr<LAppSkin> &main = *descriptor->GetAppSkins().GetConstPtrAt(1);
  const RCPtr<LControlDescriptor> &root = *main->GetDescriptors().GetConstPtrAt(0);
  const RCPtr<LControlDescriptor> &label = *root->GetSkin()->GetSubControls().GetConstPtrAt(0);
  // The document does not ask for external storage; the flag is set on the model, so the control
  // document tested below comes from the writer and not from a value that was read.
  label->GetSkin()->SetStoredExternally(true);
  ASSERT_EQ(Save(descriptor, target), 0);

  const std::string text = target.Read("AppSkins/Application.dsc");
  // The expected pieces show how values come out. A colour is written with eight digits even if it
  // was given with six. The offset 0.02 is held as a 32-bit float, so its nearest value,
  // 0.019999999552965164, is what appears. A real number that is whole keeps its decimal point, as
  // 0.0 does. A null look is written as null and keeps its place.
  for (const char *expected : {
           "\t\"version\": 1,\n",
           "\t\t\t\"color\": \"#FF000000\",\n",  // "#FF0000" is transparent red
           "\t\t\t\"colorizerAlphaMod\": 0.5\n",
           "\"relOffset\": 0.019999999552965164,",
           "\"absOffset\": 0.0\n",
           "\"reference\": \"~WID~label\",",
           "\"reference\": \"children\",",
           "\"storage\": \"external\",",
           "\"lookList\": [\n\t\t\t\t\"L\",\n\t\t\t\tnull\n\t\t\t]",
       }) {
    EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
  }
  // A skin of "name" alone would read as a reference to a skin document.
  EXPECT_NE(text.find("\"name\": \"Plain\",\n\t\t\t\"suffixes\": []"), std::string::npos) << text;
  // A control skin without looks still has the look list the reader requires.
  EXPECT_NE(text.find("\"class\": \"C\",\n\t\t\t\"skin\": \"A/B:C\",\n\t\t\t\"lookList\": []"), std::string::npos)
      << text;
  // The control document's file name is made safe.
  EXPECT_TRUE(target.Exists("AppSkins/C/A#B#C.skn"));
  // The empty lists are written here as well, so the reader finds the members it looks for.
  EXPECT_EQ(target.Read("AppSkins/C/A#B#C.skn"),
            "{\n\t\"version\": 1,\n\t\"lookList\": [],\n\t\"subControls\": []\n}");

  // Both fixes read back: "Plain" stays an inline skin, the skin without looks loads.
  RCPtr<LApplicationDescriptor> again = Load(target);
  ASSERT_FALSE(again.IsNull());
  // Two skins prove the point about Plain: read as a reference, it would have no document to refer
  // to and would be left out, and only Main would remain.
  ASSERT_EQ(again->GetAppSkins().GetCount(), 2);
  EXPECT_EQ(W((*again->GetAppSkins().GetConstPtrAt(0))->GetName().name), L"Plain");
}

TEST(JsonWriterTest, NamesAreWrittenAsDocumentsNameThem) {
  // The same name goes through two functions: image is the reference expected in a document, and
  // safe is the expected file name.
  struct Case {
    const wchar_t *name;
    const wchar_t *image;
    const wchar_t *safe;
  } const cases[] = {
      {L"::BUTTON_PNG", L"BUTTON_PNG", L"##BUTTON_PNG"},
      {L"C:\\skins\\Images\\a.png", L"a.png", L"C##skins#Images#a.png"},
      {L"/tmp/skin/Images/b.png", L"b.png", L"#tmp#skin#Images#b.png"},
      {L"A/B:C", L"B:C", L"A#B#C"},
      {L"<>\"|?*", L"<>\"|?*", L"######"},
  };
  // An image reference keeps what follows the last slash or backslash, and a leading "::" is
  // dropped. A single colon does not separate, so "A/B:C" gives "B:C". The safe name replaces
  // characters one for one and keeps the length, so the colon and the backslash in "C:\skins" give
  // two signs, "C##skins".
  for (const Case &c : cases) {
    EXPECT_EQ(W(JsonDescriptorWriter::MakeImageReference(c.name)), c.image) << c.name;
    EXPECT_EQ(W(JsonDescriptorWriter::MakeSafeFileName(c.name)), c.safe) << c.name;
  }
}

TEST(JsonWriterTest, DockedPartsWithoutPartsAndLooksWithoutBaseFailTheSave) {
  CTempSkinFolder source(false);
  CTempSkinFolder target;
  source.Write("Application.dsc", FormsDocument());
  RCPtr<LApplicationDescriptor> descriptor = Load(source);
  const RCPtr<LAppSkin> &main = *descriptor->GetAppSkins().GetConstPtrAt(1);
  const RCPtr<LSkinDescriptor> &skin = (*main->GetDescriptors().GetConstPtrAt(0))->GetSkin();
  // A counted pointer to the original list, kept so that it can be put back at the end after the
  // skin has been given other lists.
  const RCPtr<LookList> looks = skin->GetLookList();

  // A non-client list whose docked part has no visual part, as part files can make.
  LNonClientList::DockedParts parts;
  // The part is null but its docking information is there, so the entry itself exists and the
  // writer has to look inside it to notice.
  parts.AddItem(LDockedPart::Create(nullptr, DockingInfo()));
  const RCPtr<LLookDescriptorBase> base = (*looks->GetConstPtrAt(0))->GetBase().GetRaw();
  RCPtr<LookList> withList(new LookList());
  withList->AddItem(RCPtr<LLookDescriptor>(new LLookDescriptor(
      LLookDescriptorBase::Create(base->GetClientPart(), LNonClientList::Create(parts), nullptr))));
  skin->SetLookList(withList);
  EXPECT_EQ(Save(descriptor, target), E_FAIL);
  // No file exists after the refusal, so a descriptor that cannot be written does not leave a
  // partial document behind.
  EXPECT_FALSE(target.Exists("AppSkins/Application.dsc"));

  RCPtr<LookList> withoutBase(new LookList());
  // The look is there, but it has no base to take a name or parts from. This differs from a null
  // entry in the list, which the writer accepts.
  withoutBase->AddItem(RCPtr<LLookDescriptor>(new LLookDescriptor(nullptr)));
  skin->SetLookList(withoutBase);
  EXPECT_EQ(Save(descriptor, target), E_FAIL);
  skin->SetLookList(looks);
  // The same descriptor saves once its own looks are back, so the two failures came from the
  // replaced lists and from nothing else.
  EXPECT_EQ(Save(descriptor, target), 0);
}

TEST(JsonWriterTest, AFailedWriteLeavesTheFileItReplaces) {
  CTempSkinFolder target;
  const RCPtr<LApplicationDescriptor> descriptor =
      LApplicationDescriptor::Create(L"App", LApplicationDescriptor::AppSkins());
  target.Write("AppSkins/Application.dsc", std::string("old content"));
  // The two steps fail at different moments: while the new content is written, and when the
  // finished file is to take the place of the old one. The old content has to survive both.
  for (const auto step : {Platform::AtomicWriteFault::Step::Write, Platform::AtomicWriteFault::Step::Rename}) {
    Platform::AtomicWriteFault fault;
    fault.step = step;
    // The fault holds until the end of the loop's body, so the save after the loop runs without
    // one and must succeed.
    const Platform::ScopedAtomicWriteFault scoped(fault);
    EXPECT_EQ(Save(descriptor, target), E_FAIL);
    EXPECT_EQ(target.Read("AppSkins/Application.dsc"), "old content");
  }
  EXPECT_EQ(Save(descriptor, target), 0);
  EXPECT_NE(target.Read("AppSkins/Application.dsc"), "old content");
}

// ---- The string-table header ----

const char *const kEmptyHeader =
    "//////////////////////////////////////////////////////////////////////////////////////////\n"
    "// This file is created by LookForge as part of the build of an ZRFramework Application.\n"
    "// Don't modify this file. All modifications will be lost during the build process.\n"
    "//////////////////////////////////////////////////////////////////////////////////////////\n"
    "\n"
    "#ifndef APPLICATION_STRINGTABLES_H\n"
    "#define APPLICATION_STRINGTABLES_H\n"
    "\n"
    "using StringID = const _TCHAR * const;\n"
    "\n";

// Builds the smallest descriptor from which a header can be made: the ids, each with one text in
// language 9, in a table that two application skins share. An empty list gives a table without
// entries.
RCPtr<LApplicationDescriptor> DescriptorWithIds(std::initializer_list<const wchar_t *> ids) {
  LStringTable::EntryMap entries;
  for (const wchar_t *id : ids) entries[id].translations[9] = L"text";
  RCPtr<LStringTable> table;
  LStringTable::Create(table, entries);
  AppSkinName name;
  name.name = L"Main";
  LApplicationDescriptor::AppSkins skins;
  skins.AddItem(LAppSkin::Create(name, nullptr, table, LAppSkin::Descriptors()));
  // The same id in a second skin gets one line.
  name.name = L"Other";
  skins.AddItem(LAppSkin::Create(name, nullptr, table, LAppSkin::Descriptors()));
  return LApplicationDescriptor::Create(L"App", skins);
}

TEST(StringTablesHeaderTest, TheHeaderHasOneConstantPerIdInItsLayout) {
  CTempSkinFolder root;
  JsonSkinStorageBackend backend;
  ASSERT_EQ(backend.WriteStringTablesHeader(DescriptorWithIds({})), 0);
  EXPECT_EQ(root.Read("GeneratedCode/StringTables.h"),
            std::string(kEmptyHeader) + "\n#endif //!APPLICATION_STRINGTABLES_H\n");
  // The new text differs from the header just written, so the file is replaced and the result is 0
  // again. In the expected lines the names are padded to the longest one: APP_VERSION is 14
  // characters shorter than the other id and gets 14 more blanks. The dot becomes an underscore in
  // the constant's name, but stays in its text.
  ASSERT_EQ(backend.WriteStringTablesHeader(DescriptorWithIds({L"APP_VERSION", L"GHK_WIN.NID_EDIT_COPY_REQ"})), 0);
  EXPECT_EQ(root.Read("GeneratedCode/StringTables.h"),
            std::string(kEmptyHeader) +
                "StringID SID_APP_VERSION               = _T(\"APP_VERSION\");\n"
                "StringID SID_GHK_WIN_NID_EDIT_COPY_REQ = _T(\"GHK_WIN.NID_EDIT_COPY_REQ\");\n"
                "\n#endif //!APPLICATION_STRINGTABLES_H\n");
}

TEST(StringTablesHeaderTest, AnUnchangedHeaderIsNotWrittenAgain) {
  CTempSkinFolder root;
  JsonSkinStorageBackend backend;
  const RCPtr<LApplicationDescriptor> descriptor = DescriptorWithIds({L"APP_VERSION"});
  ASSERT_EQ(backend.WriteStringTablesHeader(descriptor), 0);
  struct stat before {};
  ASSERT_EQ(stat((root / "GeneratedCode/StringTables.h").c_str(), &before), 0);
  // The result 1 means that nothing had to be written. It is a success, distinct from 0 for a
  // header that was written.
  EXPECT_EQ(backend.WriteStringTablesHeader(descriptor), 1);
  struct stat after {};
  ASSERT_EQ(stat((root / "GeneratedCode/StringTables.h").c_str(), &after), 0);
  // The time alone might not tell, since two quick writes can get the same time stamp. A file
  // replaced by renaming is another file with another inode, so both are compared.
  EXPECT_EQ(before.st_ino, after.st_ino);
  EXPECT_EQ(before.st_mtim.tv_nsec, after.st_mtim.tv_nsec);
  EXPECT_EQ(before.st_mtim.tv_sec, after.st_mtim.tv_sec);
}

TEST(StringTablesHeaderTest, AFailedWriteLeavesTheOldHeader) {
  CTempSkinFolder root;
  JsonSkinStorageBackend backend;
  ASSERT_EQ(backend.WriteStringTablesHeader(DescriptorWithIds({L"A"})), 0);
  const std::string old = root.Read("GeneratedCode/StringTables.h");
  Platform::AtomicWriteFault fault;
  // The id differs from the one in the old header. With the same id the text would be unchanged,
  // no write would be tried, and the fault would not come into play.
  fault.step = Platform::AtomicWriteFault::Step::Write;
  const Platform::ScopedAtomicWriteFault scoped(fault);
  EXPECT_EQ(backend.WriteStringTablesHeader(DescriptorWithIds({L"B"})), E_FAIL);
  EXPECT_EQ(root.Read("GeneratedCode/StringTables.h"), old);
}

TEST(StringTablesHeaderTest, NoIdCanPutCodeIntoTheHeader) {
  // The first id tries to close the string and start a line of code. In the constant's name each
  // character other than a letter, digit or underscore becomes one underscore, so the four
  // characters after A give four. In the text, quotes and backslashes are escaped and control
  // characters are written as three octal digits; an octal escape ends after three, so a digit
  // that follows cannot be drawn into it.
  const std::string text = JsonSkinStorageBackend::MakeStringTablesHeaderText(
      {L"A\");\nint x; //", L"B\\\"C\tD", L"\u00e9t\u00e9"});
  EXPECT_NE(text.find("StringID SID_A____int_x____ = _T(\"A\\\");\\012int x; //\");\n"), std::string::npos) << text;
  EXPECT_NE(text.find("StringID SID_B__C_D         = _T(\"B\\\\\\\"C\\011D\");\n"), std::string::npos) << text;
  // Letters outside ASCII become "_" byte by byte; the blanks count bytes, the width code units.
  EXPECT_NE(text.find("StringID SID___t__          = _T(\"\u00e9t\u00e9\");\n"), std::string::npos) << text;
  // Called directly, the function adds no SID_ prefix. Letters, digits and underscores pass
  // unchanged, in their own case.
  EXPECT_EQ(W(String(JsonSkinStorageBackend::MakeStringIdIdentifier("a.b-c_D9").GetData())), L"a_b_c_D9");
}

TEST(StringTablesHeaderTest, SavingWritesTheHeaderAfterTheDocumentsAndOnlyBelowASkinRoot) {
  const RCPtr<LApplicationDescriptor> descriptor = DescriptorWithIds({L"APP_VERSION"});
  JsonSkinStorageBackend backend;
  // Without a skin root there is no folder to write into.
  EXPECT_EQ(backend.WriteStringTablesHeader(descriptor), E_FAIL);
  ControlFactoryRCPtr factory;
  LControlFactory::Create(factory, L"App");
  EXPECT_EQ(factory->SaveApplicationDescriptor(descriptor), E_FAIL);

  CTempSkinFolder root;
  // The factory is created anew now that a skin root exists; from here on the same save succeeds.
  LControlFactory::Create(factory, L"App");
  EXPECT_EQ(factory->SaveApplicationDescriptor(descriptor), 0);
  EXPECT_TRUE(root.Exists("AppSkins/Application.dsc"));
  EXPECT_TRUE(root.Exists("GeneratedCode/StringTables.h"));
  // The save passes on the result of the header: with the ids unchanged the header is left alone,
  // and the result is 1 and not 0.
  EXPECT_EQ(factory->SaveApplicationDescriptor(descriptor), 1);
  // A header folder that cannot be made fails the save with a result, not an exception.
  std::filesystem::remove_all(root / "GeneratedCode");
  // A plain file now has the name the folder needs, so the folder cannot be created. The old
  // folder has to be removed first, or this file could not be written.
  root.Write("GeneratedCode", std::string("a file in the way"));
  EXPECT_EQ(factory->SaveApplicationDescriptor(descriptor), E_FAIL);
}

TEST(StringTablesHeaderTest, AFailedSaveSaysWhereAndWhy) {
  const RCPtr<LApplicationDescriptor> descriptor = DescriptorWithIds({L"APP_VERSION"});
  ControlFactoryRCPtr factory;
  std::string reason;
  LControlFactory::Create(factory, L"App");
  EXPECT_EQ(factory->SaveApplicationDescriptor(descriptor, &reason), E_FAIL);
  // The whole text is compared here because no path takes part in it; the reasons further down
  // contain the temporary folder and are checked by their beginning.
  EXPECT_EQ(reason, "no skin root folder is set");

  CTempSkinFolder root;
  LControlFactory::Create(factory, L"App");
  {
    // The inner block limits the fault to this one save, so that the next failure comes from the
    // header's folder alone.
    Platform::AtomicWriteFault fault;
    fault.step = Platform::AtomicWriteFault::Step::Write;
    const Platform::ScopedAtomicWriteFault scoped(fault);
    reason.clear();
    EXPECT_EQ(factory->SaveApplicationDescriptor(descriptor, &reason), E_FAIL);
    // Searching backwards from position 0 can match only at the very start, so this tests for a
    // prefix. The path after the folder is left open, and the cause is checked apart from it, as
    // the system's text for EIO.
    EXPECT_EQ(reason.rfind("cannot write " + root.Path() + "/", 0), 0u) << reason;
    EXPECT_NE(reason.find(std::strerror(EIO)), std::string::npos) << reason;
  }
  root.Write("GeneratedCode", std::string("a file in the way"));
  // Emptied so that the reason left by the failure before cannot be taken for a new one.
  reason.clear();
  EXPECT_EQ(factory->SaveApplicationDescriptor(descriptor, &reason), E_FAIL);
  EXPECT_EQ(reason.rfind("cannot write the string-table header into " + root.Path() + "/GeneratedCode", 0), 0u)
      << reason;
}

}  // namespace
}  // namespace ZR
