// The JSON descriptor reader: the sample read from the resources and from a folder, the rules of
// the format (each change to the sample fails with the rule that fired), control documents,
// application skin documents and the reader's refusals.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "StorageTestSupport.h"
#include "ZRFramework/ControlBase/ControlFactory.h"
#include "ZRFramework/ControlBase/JsonDescriptorReader.h"
#include "tests/support/ModelDump.h"

namespace ZR {
namespace {

using Testing::CModelDump;
using Testing::CTempSkinFolder;
using Testing::SampleDocument;
using Testing::W;
using Testing::WriteSampleFolder;
using String = StringT<wchar_t, char>;

// A child that is not there comes back as a null pointer kept in a static, so that the function
// can return a reference in both cases; test IsNull before going through the result. A child that
// is found is a reference into the parent's own list, good only while the loaded tree that holds
// the parent is alive.
const RCPtr<LControlDescriptor> &Child(const RCPtr<LControlDescriptor> &parent, const wchar_t *name) {
  static const RCPtr<LControlDescriptor> none;
  const int32_t index = parent->GetSkin()->FindSubControl(name);
  if (index < 0) return none;
  return *parent->GetSkin()->GetSubControls().GetConstPtrAt(static_cast<uint32_t>(index));
}

// The names keep the order of the list, so comparing one vector checks both which children there
// are and how the reader sorted them.
std::vector<std::wstring> ChildNames(const RCPtr<LControlDescriptor> &parent) {
  std::vector<std::wstring> names;
  const ControlDescriptorList &children = parent->GetSkin()->GetSubControls();
  for (int32_t i = 0; i < children.GetCount(); ++i) {
    names.push_back(W((*children.GetConstPtrAt(static_cast<uint32_t>(i)))->GetControlName()));
  }
  return names;
}

// Unlike Child this has no null result: the index from FindControlIndex is cast and used as it is,
// so the name must be one that the application skin holds. The skin is counted from zero in the
// order of GetAppSkins. The reference points into the descriptor's lists, so the FolderLoad that
// holds the descriptor must outlive it.
const RCPtr<LControlDescriptor> &TopLevel(const RCPtr<LApplicationDescriptor> &descriptor, int32_t skin,
                                          const wchar_t *name) {
  const RCPtr<LAppSkin> &appSkin = *descriptor->GetAppSkins().GetConstPtrAt(static_cast<uint32_t>(skin));
  return *appSkin->GetDescriptors().GetConstPtrAt(static_cast<uint32_t>(appSkin->FindControlIndex(name)));
}

// Reads the document from a temporary folder that holds the sample's image.
struct FolderLoad {
  // Starts as a failure, so a FolderLoad on which no load has run does not pass for a good one.
  ZRRESULT result = E_FAIL;
  std::string error;
  // Keeps the loaded tree alive; references taken from it with TopLevel and Child end with it.
  RCPtr<LApplicationDescriptor> descriptor;
  ControlSkinMap controlSkins;
};

// A test edits the document in memory and passes it here, where it goes through a real file before
// it is read. Nothing is asserted: result and error are handed back as the reader left them,
// because many callers expect E_FAIL and look for the rule in the error text.
FolderLoad LoadFromFolder(const CTempSkinFolder &folder, const Json &document) {
  WriteSampleFolder(folder, document);
  FolderLoad load;
  load.result = JsonDescriptorReader::LoadApplicationDescriptor(load.descriptor, load.controlSkins, folder.Folder(),
                                                                L"Application.dsc", &load.error);
  return load;
}

// Goes through the factory and not straight to the reader, so the storage kind, the current
// language and the lookup of descriptors by name are covered too. The folder name "::" stands for
// the resources, which are registered before the load.
TEST(JsonReaderTest, SampleLoadsFromTheResourcesIntoTheFactory) {
  ::RegisterSampleDescriptorResources();
  ControlFactoryRCPtr factory;
  LControlFactory::Create(factory, L"Sample");
  ASSERT_EQ(factory->LoadApplicationDescriptor(L"::", 9), 0);
  EXPECT_EQ(factory->GetStorageKind(), LControlFactory::kStorageJson);
  EXPECT_EQ(factory->GetCurrentLanguage(), 9);
  EXPECT_EQ(factory->GetAppSkinCount(), 2);
  const RCPtr<LControlDescriptor> &main = factory->FindDescriptor(L"mainControl", nullptr);
  ASSERT_FALSE(main.IsNull());
  // The table follows the language given to the load, here 9, so the title is the text that the
  // sample has for that language.
  RCPtr<LStringTable> strings;
  factory->GetCurrentStringTable(strings);
  ASSERT_FALSE(strings.IsNull());
  String title;
  EXPECT_TRUE(strings->GetString(L"APP_TITLE", title));
  EXPECT_EQ(W(title), L"Sample");

  // The two axes of this control are placed by different rules, which shows that they are read
  // apart: x refers to the parent and y to the sibling whose name is kept in positionY.name. The
  // negative absolute offset checks that the sign survives the reading.
  const RCPtr<LControlDescriptor> &ok = Child(main, L"ok");
  ASSERT_FALSE(ok.IsNull());
  const LLayoutDescriptor &layout = *ok->GetLayout();
  EXPECT_EQ(layout.positionX.kind, kPositionParent);
  EXPECT_EQ(layout.anchorX, 1.0f);
  EXPECT_EQ(layout.positionX.relativeOffset, 1.0f);
  EXPECT_EQ(layout.positionX.absoluteOffset, -4.0);
  EXPECT_EQ(layout.positionY.kind, kPositionSibling);
  EXPECT_EQ(W(layout.positionY.name), L"title");
  EXPECT_EQ(layout.tabStop, 1);
  String label;
  ASSERT_FALSE(ok->GetStringTable().IsNull());
  EXPECT_TRUE(ok->GetStringTable()->GetString(L"LABEL", label));
  EXPECT_EQ(W(label), L"OK");
  // In the resources an image is named after its resource; whether it exists shows when drawn.
  const RCPtr<LLookDescriptor> &look = *ok->GetSkin()->GetLookList()->GetConstPtrAt(0);
  EXPECT_EQ(W(look->GetBase()->GetNonClientList()->GetParts().GetConstPtrAt(0)->Get()->GetPart()->GetImage().file),
            L"::sample.png");
}

TEST(JsonReaderTest, AFolderCopyOfTheSampleReadsIntoTheSameModel) {
  ::RegisterSampleDescriptorResources();
  std::string fromResources;
  {
    RCPtr<LApplicationDescriptor> descriptor;
    ControlSkinMap skins;
    ASSERT_EQ(JsonDescriptorReader::LoadApplicationDescriptor(descriptor, skins, L"::", L"Application.dsc"), 0);
    fromResources = CModelDump::Of(descriptor);
  }
  // Read after the first model is gone: while it lives, its named parts keep their resource
  // images, and the folder's parts of those names would be registered without them.
  CTempSkinFolder folder;
  const FolderLoad fromFolder = LoadFromFolder(folder, SampleDocument());
  ASSERT_EQ(fromFolder.result, 0) << fromFolder.error;
  // Both models are compared as dumped text, so a difference anywhere in what the dump covers
  // fails here, and the test need not list the values one by one.
  EXPECT_EQ(CModelDump::Of(fromFolder.descriptor), fromResources);
  EXPECT_EQ(W(TopLevel(fromFolder.descriptor, 0, L"mainControl")
                  ->GetSkin()->GetLookList()->GetConstPtrAt(0)->Get()->GetBase()->GetClientPart()->GetPart()
                  ->GetColorizer()->GetName()),
            L"Fade");
  // Every control skin of the document is kept, under its class and skin.
  EXPECT_EQ(fromFolder.controlSkins.size(), 7u);
  // The size alone would not notice a wrong key. Looking up one class together with its skin name
  // shows that both halves take part in the key.
  EXPECT_EQ(fromFolder.controlSkins.count(ControlSkinKey(L"Sample.Root", L"Compact")), 1u);
}

// The numbers in the comment below are the layout orders. Two children share the order 3, and
// status, which stands first in the document, has to come before panel. The sort must therefore be
// stable: one that may swap equal orders could return title, ok, panel, status.
TEST(JsonReaderTest, ChildrenOfAControlSkinFollowTheirLayoutOrderAndSkinsKeepDocumentOrder) {
  CTempSkinFolder folder;
  const FolderLoad load = LoadFromFolder(folder, SampleDocument());
  ASSERT_EQ(load.result, 0) << load.error;
  // In the document: status (3), title (1), ok (2), panel (3).
  EXPECT_EQ(ChildNames(TopLevel(load.descriptor, 0, L"mainControl")),
            (std::vector<std::wstring>{L"title", L"ok", L"status", L"panel"}));
  // Index 1 is the second application skin. Its full name is the plain name and the suffix joined
  // by "--". Its controls are not sorted by layout order; the indexes 0 and 2 are their places in
  // the document.
  const RCPtr<LAppSkin> &dark = *load.descriptor->GetAppSkins().GetConstPtrAt(1);
  EXPECT_EQ(W(dark->GetName().ToString()), L"Dark--Large");
  EXPECT_EQ(dark->FindControlIndex(L"mainControl"), 0);
  EXPECT_EQ(dark->FindControlIndex(L"toolTip"), 2);
}

TEST(JsonReaderTest, ValuesOfTheSampleReachTheModel) {
  CTempSkinFolder folder;
  const FolderLoad load = LoadFromFolder(folder, SampleDocument());
  ASSERT_EQ(load.result, 0) << load.error;
  // The vector is compared in order, so the languages have to stay as the document lists them and
  // must not be sorted: 9 comes before 7.
  EXPECT_EQ(load.descriptor->GetLanguages(), (std::vector<uint32_t>{9, 7}));
  const RCPtr<LControlDescriptor> &main = TopLevel(load.descriptor, 0, L"mainControl");
  const RCPtr<LControlDescriptor> &ok = Child(main, L"ok");
  const LFontDescriptor &font = *ok->GetFontDescriptor();
  EXPECT_FALSE(ok->GetFontInheritsFromParent());
  // The two overflow directions are separate settings. With only the vertical one given, the
  // horizontal one must stay at "not set" and not take over the value of the other.
  EXPECT_EQ(font.GetYOverflow(), LFontDescriptor::kOverflowClip);
  EXPECT_EQ(font.GetXOverflow(), LFontDescriptor::kOverflowNotSet);
  const RCPtr<LControlDescriptor> &title = Child(main, L"title");
  EXPECT_TRUE(title->GetFontInheritsFromParent());
  EXPECT_TRUE(title->GetFontDescriptor()->IsSizeRelative());
  EXPECT_EQ(title->GetFontDescriptor()->GetXOverflow(), LFontDescriptor::kOverflowWrap);
  String value;
  // Create parameters are kept as text beside the name of their type, so the number is expected as
  // the string 0.5, and the type is checked through the entry's typeName.
  EXPECT_TRUE(ok->GetCreateParams()->FindParam(L"SCALE", value));
  EXPECT_EQ(W(value), L"0.5");
  EXPECT_EQ(W(ok->GetCreateParams()->GetEntries().at(L"IS_DEFAULT").typeName), L"Boolean");
  const RCPtr<LControlDescriptor> &status = Child(main, L"status");
  // A size can be taken from a sibling. The kind then says which measure is used, and the name
  // says whose it is; without the name the layout could not find the control it depends on.
  EXPECT_EQ(status->GetLayout()->sizeX.kind, kSizeSiblingWidth);
  EXPECT_EQ(W(status->GetLayout()->sizeX.name), L"title");
  const RCPtr<LControlDescriptor> &panel = Child(main, L"panel");
  // A limit that refers to the children counts as set and carries the reference in its name, while
  // the largest height of the same control has no limit at all. The two kinds must not be mixed
  // up, since a limit of zero and no limit are different things.
  EXPECT_EQ(panel->GetLayout()->minSizeX.kind, kLimitSet);
  EXPECT_EQ(W(panel->GetLayout()->minSizeX.name), L"Children");
  EXPECT_EQ(panel->GetLayout()->maxSizeY.kind, kLimitNone);
  // The anonymous look is registered by value, and the look list found it by its written name.
  const RCPtr<LLookDescriptor> &pressed = *ok->GetSkin()->GetLookList()->GetConstPtrAt(1);
  EXPECT_EQ(pressed->GetBase()->GetName().GetData()[0], L'*');
  EXPECT_NE(W(pressed->GetBase()->GetName()), L"*pressed");
  // A look list may hold a null entry. It keeps its place in the list, so the entry is there and
  // is null, and the looks around it keep their indexes.
  EXPECT_TRUE(ok->GetSkin()->GetLookList()->GetConstPtrAt(2)->IsNull());
  // Docking forms of the non-client list.
  const LNonClientList &border = *(*ok->GetSkin()->GetLookList()->GetConstPtrAt(0))->GetBase()->GetNonClientList();
  // The edges are collected and sorted because this test makes no claim about the order of the
  // parts. In binary the values 7, 11, 13 and 14 are 0111, 1011, 1101 and 1110: each has three of
  // four bits set and lacks a different one. The 0 is the part docked to no edge.
  std::vector<int32_t> edges;
  for (int32_t i = 0; i < border.GetParts().GetCount(); ++i) {
    edges.push_back((*border.GetParts().GetConstPtrAt(static_cast<uint32_t>(i)))->GetDocking().dockedEdges);
  }
  std::sort(edges.begin(), edges.end());
  EXPECT_EQ(edges, (std::vector<int32_t>{0, 7, 11, 13, 14}));
}

// One row of the table below. The rule is a label that becomes the test's name, the change edits a
// fresh copy of the sample in place, and expected is a piece of the error text that the reader has
// to report.
struct FormatCase {
  const char *rule;
  std::function<void(Json &)> change;
  // Compared as a substring, so a row may leave out the exception's id or the path where these add
  // nothing to the rule.
  const char *expected;
};

class JsonFormatTest : public ::testing::TestWithParam<FormatCase> {};

// Each row starts from an unedited sample, so the rows do not depend on each other. Besides the
// error text the descriptor is checked: a failed load must not hand out a half-built tree.
TEST_P(JsonFormatTest, AChangeToTheSampleFailsWithItsRule) {
  CTempSkinFolder folder;
  Json document = SampleDocument();
  GetParam().change(document);
  FolderLoad load = LoadFromFolder(folder, document);
  EXPECT_EQ(load.result, E_FAIL);
  EXPECT_NE(load.error.find(GetParam().expected), std::string::npos) << load.error;
  EXPECT_TRUE(load.descriptor.IsNull());
}

// Looks among the children of the first control skin, which is the sample's root. A name that is
// not found gives the first child, since a reference has to be returned; a row with a mistyped
// name would therefore edit another control. The reference points into the document and holds
// until the array of children changes.
Json &RootChild(Json &document, const char *name) {
  for (Json &child : document["controls"][0]["subControls"]) {
    if (child["name"] == name) return child;
  }
  return document["controls"][0]["subControls"][0];
}

// The paths in brackets are JSON pointers with indexes from zero, so /parts/1 is the second part.
// Where a row changes a number or a length, it steps just outside a rule: "#FF00000" has seven
// digits, where six and eight are accepted; an array of one offset lacks index 1; 1e20 is far
// above 2147483647, the largest signed 32-bit integer; and 1e300 is above the largest float, about
// 3.4e38. Rows that change a name point it at something the sample does not define, so the lookup
// itself has to fail.
const FormatCase kFormatCases[] = {
    {"colorizer type", [](Json &d) { d["colorizers"][0]["type"] = "radial"; },
     "[json.exception.type_error.1000] (/colorizers/0/type) unexpected color type: radial"},
    {"colour without #", [](Json &d) { d["colorizers"][0]["color"] = "FF0000FF"; },
     "(/colorizers/0/color) color must start with '#'"},
    {"colour length", [](Json &d) { d["colorizers"][0]["color"] = "#FF00000"; },
     "[json.exception.type_error.399] (/colorizers/0/color) unexpected color length"},
    {"resize case", [](Json &d) { d["parts"][1]["resize"] = "Tile"; }, "(/parts/1/resize) unexpected resize type: Tile"},
    {"empty image", [](Json &d) { d["parts"][0]["imageFile"] = ""; }, "(/parts/0) 'imageFile' is defined but empty"},
    {"missing image", [](Json &d) { d["parts"][0]["imageFile"] = "missing.png"; }, "(/parts/0) image file could not be found"},
    {"image outside the folder", [](Json &d) { d["parts"][0]["imageFile"] = "../Images/sample.png"; },
     "(/parts/0) image file could not be found"},
    {"absolute image", [](Json &d) { d["parts"][0]["imageFile"] = "/etc/hostname"; }, "image file could not be found"},
    {"image without location", [](Json &d) { d["parts"][0].erase("imageLocX"); },
     "[json.exception.out_of_range.403] (/parts/0) key 'imageLocX' not found"},
    {"unknown colorizer", [](Json &d) { d["parts"][1]["colorizer"] = "Nope"; }, "(/parts/1) colorizer not found"},
    {"neither colorizer nor image", [](Json &d) { d["parts"][3].erase("colorizer"); },
     "(/parts/3) neither 'colorizer' nor 'imageFile' is defined"},
    {"empty mask", [](Json &d) { d["parts"][2]["maskFile"] = ""; }, "(/parts/2) 'maskFile' is defined but empty"},
    {"missing mask", [](Json &d) { d["parts"][2]["maskFile"] = "nope.png"; }, "(/parts/2) mask file could not be found"},
    {"docked part", [](Json &d) { d["nonClientLists"][0]["parts"][4]["name"] = "Nope"; },
     "(/nonClientLists/0/parts/4) part not found"},
    {"client part", [](Json &d) { d["looks"][0]["clientPart"]["name"] = "Nope"; }, "(/looks/0/clientPart) part not found"},
    {"client part offset", [](Json &d) { d["looks"][0]["clientPart"].erase("offsetBottom"); },
     "(/looks/0/clientPart) key 'offsetBottom' not found"},
    {"non-client list", [](Json &d) { d["looks"][1]["nonClientList"] = "Nope"; }, "(/looks/1) non-client list not found"},
    {"text part", [](Json &d) { d["looks"][1]["text"]["part"] = "Nope"; },
     "(/looks/1/text) text foreground client part not found"},
    {"text offsets not an array", [](Json &d) { d["looks"][1]["text"]["xRelOffset"] = 0.5; },
     "[json.exception.type_error.302] (/looks/1/text/xRelOffset) type must be array, but is number"},
    {"text offsets too short", [](Json &d) { d["looks"][1]["text"]["yAbsOffset"] = Json::array({1}); },
     "[json.exception.out_of_range.401] (/looks/1/text/yAbsOffset) array index 1 is out of range"},
    {"look list", [](Json &d) { d["controls"][1]["lookList"][0] = "Nope"; }, "(/controls/1/lookList/0) look not found"},
    {"empty look name", [](Json &d) { d["controls"][1]["lookList"][0] = ""; }, "look not found"},
    {"storage", [](Json &d) { RootChild(d, "ok")["storage"] = "External"; },
     "unexpected component storage type: External"},
    {"no control skin", [](Json &d) { RootChild(d, "ok")["skin"] = "Nope"; }, "failed to load control skin"},
    {"create parameter type", [](Json &d) { RootChild(d, "ok")["createParams"][0]["type"] = "boolean"; },
     "unexpected create param type value"},
    {"overflow", [](Json &d) { RootChild(d, "title")["font"]["xOverflow"] = "scroll"; },
     "unexpected text overflow type value"},
    {"no layout", [](Json &d) { RootChild(d, "ok").erase("layout"); }, "key 'layout' not found"},
    {"layout without visible", [](Json &d) { RootChild(d, "ok")["layout"].erase("visible"); }, "key 'visible' not found"},
    {"boolean as text", [](Json &d) { RootChild(d, "ok")["layout"]["clip"] = "true"; }, "type must be boolean, but is string"},
    {"integer beyond 32 bits", [](Json &d) { RootChild(d, "ok")["layout"]["lOrder"] = 1e20; },
     "number out of the range of a 32-bit integer"},
    {"real beyond float", [](Json &d) { RootChild(d, "ok")["layout"]["xPlacement"]["size"]["relOffset"] = 1e300; },
     "number out of the range of a 32-bit float"},
    {"skins not an array", [](Json &d) { d["skins"] = Json::object(); }, "[json.exception.type_error.1000] (/skins) array expected"},
    {"string without text", [](Json &d) { d["skins"][0]["stringTable"][0]["strings"][0].erase("text"); },
     "key 'text' not found"},
    {"negative language", [](Json &d) { d["locales"][1] = -7; }, "unsigned 32-bit integer"},
    {"control skin inside itself",
     [](Json &d) {
       // The panel's first child is copied because it brings a complete layout; an entry built by
       // hand could fail on a missing key before the nesting is looked at. The copy is then turned
       // into a panel, which makes the panel's skin its own child.
       Json &panel = d["controls"][3];
       panel["subControls"].push_back(panel["subControls"][0]);
       // Index 1 is the copy just added, which holds as long as the panel of the sample has a
       // single child.
       panel["subControls"][1]["class"] = "Sample.Panel";
       // The new name keeps the two children apart, so a clash of names cannot be what fails.
       panel["subControls"][1]["name"] = "nested";
     },
     "control skin contains itself"},
    {"root not an object", [](Json &d) { d = Json::array(); }, "cannot use value() with array"},
};

INSTANTIATE_TEST_SUITE_P(Rules, JsonFormatTest, ::testing::ValuesIn(kFormatCases),
                         [](const ::testing::TestParamInfo<FormatCase> &info) {
                           // The test framework accepts only letters, digits and underscores in a
                           // parameter name, so the other characters are dropped: "colour without
                           // #" becomes "colourwithout". Two rules that differ just in blanks or
                           // signs would get the same name, which the framework refuses, so labels
                           // must differ in their letters or digits.
                           std::string name;
                           for (const char *c = info.param.rule; *c != '\0'; ++c) {
                             // The cast matters because isalnum is undefined for negative values,
                             // which a plain char can have.
                             if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
                           }
                           return name;
                         });

// The three texts are a comma after the last member, a comment, and no text at all. The first two
// are forms that lenient parsers let through. An empty file has to be an error too, and must not
// count as an application without skins, which is what an empty object gives.
TEST(JsonReaderTest, TextThatIsNotStrictJsonFailsToParse) {
  CTempSkinFolder folder;
  for (const char *text : {"{\"name\": \"A\",}", "{ /* comment */ }", ""}) {
    folder.Write("Application.dsc", std::string(text));
    RCPtr<LApplicationDescriptor> descriptor;
    ControlSkinMap skins;
    std::string error;
    EXPECT_EQ(JsonDescriptorReader::LoadApplicationDescriptor(descriptor, skins, folder.Folder(), L"Application.dsc",
                                                              &error),
              E_FAIL);
    EXPECT_NE(error.find("parse_error"), std::string::npos) << text << ": " << error;
  }
}

TEST(JsonReaderTest, AMissingDocumentLeavesTheOutValuesAsTheyWere) {
  ::RegisterSampleDescriptorResources();
  // Both out values hold something before the call, so that clearing them on failure would show.
  // Comparing with the second pointer checks that it is the same object and not an equal one.
  RCPtr<LApplicationDescriptor> descriptor = LApplicationDescriptor::Create(L"Kept", LApplicationDescriptor::AppSkins());
  const RCPtr<LApplicationDescriptor> kept = descriptor;
  ControlSkinMap skins;
  skins.emplace(ControlSkinKey(L"A", L"B"), nullptr);
  EXPECT_EQ(JsonDescriptorReader::LoadApplicationDescriptor(descriptor, skins, L"::", L"Missing.dsc"), E_FAIL);
  EXPECT_TRUE(descriptor == kept);
  EXPECT_EQ(skins.size(), 1u);
  // Without a folder nothing is looked for.
  EXPECT_TRUE(JsonDescriptorReader::MakeResourceName(L"", L"Application.dsc").IsEmpty());
}

TEST(JsonReaderTest, AnEmptyDocumentIsAnApplicationWithoutSkins) {
  CTempSkinFolder folder;
  // Without a list of languages, and with an empty one, the application still gets language 9, so
  // code that takes the first language finds one. The name is filled in as well, although neither
  // document has any.
  for (const Json &document : {Json::object(), Json{{"locales", Json::array()}}}) {
    const FolderLoad load = LoadFromFolder(folder, document);
    ASSERT_EQ(load.result, 0) << load.error;
    EXPECT_EQ(W(load.descriptor->GetName()), L"Application");
    EXPECT_EQ(load.descriptor->GetLanguages(), std::vector<uint32_t>{9});
    EXPECT_EQ(load.descriptor->GetAppSkins().GetCount(), 0);
  }
}

TEST(JsonReaderTest, ApplicationSkinDocumentsAreReadByReferenceAndTheFrameworkSkinOnce) {
  CTempSkinFolder folder;
  Json document = SampleDocument();
  // A skin document in "AppSkins", and the framework's own in the shared skins.
  const Json skinDocument = Json::parse(R"({"suffixes": ["Small"], "stringTable": [
      {"id": "APP_TITLE", "strings": [{"lcid": 9, "text": "Referenced"}]}]})");
  folder.WriteJson("AppSkins/Referenced.appskin", skinDocument);
  // The framework's skin document lies in another folder and is not named in the application
  // document at all; the reader adds it by itself, after the skins that are listed.
  folder.WriteJson("SharedComponents/Skins/Framework.Skinning.appskin", Json::parse(R"({"font": {"size": 8}})"));
  // An entry that has a name and nothing else is a reference, and its content comes from the skin
  // document of that name.
  document["skins"].push_back({{"name", "Referenced"}});
  // A reference whose document is missing is left out; an empty suffix list makes an inline skin.
  document["skins"].push_back({{"name", "Absent"}});
  // The empty list of suffixes is a second member, and that is enough to make the entry a skin of
  // its own instead of a reference.
  document["skins"].push_back({{"name", "Inline"}, {"suffixes", Json::array()}});
  const FolderLoad load = LoadFromFolder(folder, document);
  ASSERT_EQ(load.result, 0) << load.error;
  const LApplicationDescriptor::AppSkins &skins = load.descriptor->GetAppSkins();
  // Two skins come from the sample, then Referenced, Inline and the framework's skin, which makes
  // five. Absent is dropped without an error and without leaving a gap, so Inline stands at index
  // 3.
  ASSERT_EQ(skins.GetCount(), 5);
  EXPECT_EQ(W((*skins.GetConstPtrAt(2))->GetName().ToString()), L"Referenced--Small");
  String title;
  EXPECT_TRUE((*skins.GetConstPtrAt(2))->GetStringTable()->GetString(L"APP_TITLE", title));
  EXPECT_EQ(W(title), L"Referenced");
  EXPECT_EQ(W((*skins.GetConstPtrAt(3))->GetName().name), L"Inline");
  EXPECT_EQ(W((*skins.GetConstPtrAt(4))->GetName().name), L"Framework.Skinning");
  EXPECT_EQ((*skins.GetConstPtrAt(4))->GetFont()->GetSize(), 8.0f);

  // Named in "skins" already: the document is not read again.
  document["skins"].push_back({{"name", "Framework.Skinning"}, {"subControls", Json::array()}});
  // The count is again five, now because the listed framework skin takes the place of the added
  // one. The font size tells them apart: the skin document says 8, and a size below 1 shows that
  // it was not read.
  const FolderLoad again = LoadFromFolder(folder, document);
  ASSERT_EQ(again.result, 0) << again.error;
  EXPECT_EQ(again.descriptor->GetAppSkins().GetCount(), 5);
  EXPECT_TRUE((*again.descriptor->GetAppSkins().GetConstPtrAt(4))->GetFont()->GetSize() < 1.0f);
}

// Sets up a sample in which two buttons, in different application skins, take their control skin
// from one external control document. The tests write that document with WriteButtonDocument, or
// leave it out, and then load the application document.
class ControlDocumentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A new copy for each test, since the lines below and some tests edit it. The storage value is
    // written in lower case; with a capital letter the reader refuses it, as the table of format
    // rules shows.
    mDocument = SampleDocument();
    // Both buttons of the sample's skins are kept in a control document.
    for (Json *child : {&RootChild(mDocument, "ok"), &mDocument["controls"][6]["subControls"][1]}) {
      (*child)["storage"] = "external";
    }
  }

  // A control document for the sample button whose look list is the one given.
  void WriteButtonDocument(const Json &lookList, const Json &extra = Json::object()) {
    // The document brings its own colorizer, part and look, because names of the application
    // document are unknown inside it. The colorizer and the part are both called Own, which does
    // not clash.
    Json document = Json::parse(R"({
      "colorizers": [{"name": "Own", "type": "solid", "color": "#102030FF"}],
      "parts": [{"name": "Own", "width": 3, "height": 3, "resize": "stretch", "colorizer": "Own"}],
      "looks": [{"name": "OwnLook", "clientPart": {"name": "Own", "offsetLeft": 0, "offsetTop": 0,
                                                   "offsetRight": 0, "offsetBottom": 0}}]})");
    document["lookList"] = lookList;
    // The extra members are put in last, so one with a key that is already there replaces it.
    for (const auto &[key, value] : extra.items()) document[key] = value;
    // The path is made of the control's class and the skin's name, which is where the reader looks
    // for a control stored externally.
    mFolder.WriteJson("AppSkins/Sample.Button/Default.skn", document);
  }

  CTempSkinFolder mFolder;
  Json mDocument;
};

TEST_F(ControlDocumentTest, ADocumentIsReadOnceAndLaterUsersGetACopy) {
  // The braces make a JSON array of one name, which is the form a look list needs.
  WriteButtonDocument({"OwnLook"});
  const FolderLoad load = LoadFromFolder(mFolder, mDocument);
  ASSERT_EQ(load.result, 0) << load.error;
  const RCPtr<LControlDescriptor> &ok = Child(TopLevel(load.descriptor, 0, L"mainControl"), L"ok");
  const RCPtr<LControlDescriptor> &close = Child(TopLevel(load.descriptor, 1, L"mainControl"), L"close");
  EXPECT_TRUE(ok->GetSkin()->IsStoredExternally());
  EXPECT_TRUE(close->GetSkin()->IsStoredExternally());
  const LLookDescriptorBase &okLook = *(*ok->GetSkin()->GetLookList()->GetConstPtrAt(0))->GetBase();
  const LLookDescriptorBase &closeLook = *(*close->GetSkin()->GetLookList()->GetConstPtrAt(0))->GetBase();
  EXPECT_EQ(W(okLook.GetName()), L"OwnLook");
  // Comparing the addresses shows how deep the copy goes: both buttons share the same look, but
  // each has a skin object of its own, so setting something on one button's skin does not reach
  // the other.
  EXPECT_EQ(&okLook, &closeLook);
  EXPECT_NE(ok->GetSkin().Get(), close->GetSkin().Get());
}

TEST_F(ControlDocumentTest, AMissingOrBrokenDocumentFallsBackOnTheDocumentsOwnControls) {
  // Missing: the "controls" entry of the application document.
  const FolderLoad missing = LoadFromFolder(mFolder, mDocument);
  ASSERT_EQ(missing.result, 0) << missing.error;
  const RCPtr<LControlDescriptor> &ok = Child(TopLevel(missing.descriptor, 0, L"mainControl"), L"ok");
  EXPECT_FALSE(ok->GetSkin()->IsStoredExternally());
  EXPECT_EQ(W((*ok->GetSkin()->GetLookList()->GetConstPtrAt(0))->GetBase()->GetName()), L"Labelled");
  // Names do not cross documents: a look of the application document is unknown in the control
  // document, which therefore fails and is passed over.
  WriteButtonDocument({"Labelled"});
  // A control document that fails does not fail the load: the result is 0, and the button falls
  // back on the same entry as when the document is missing.
  const FolderLoad broken = LoadFromFolder(mFolder, mDocument);
  ASSERT_EQ(broken.result, 0) << broken.error;
  const RCPtr<LControlDescriptor> &fallback = Child(TopLevel(broken.descriptor, 0, L"mainControl"), L"ok");
  EXPECT_FALSE(fallback->GetSkin()->IsStoredExternally());
}

TEST_F(ControlDocumentTest, ADocumentThatContainsItsOwnSkinEndsTheLoad) {
  // Taken by value, so that renaming the child leaves the application document as it is. The copy
  // keeps the storage value external and the class of the button, so reading the button's document
  // leads back to that same document.
  Json child = RootChild(mDocument, "ok");
  child["name"] = "again";
  WriteButtonDocument({"OwnLook"}, Json{{"subControls", {child}}});
  const FolderLoad load = LoadFromFolder(mFolder, mDocument);
  // This is the exception to the fallback tested above: a control document that contains itself
  // ends the whole load, although the application document has an entry to fall back on.
  EXPECT_EQ(load.result, E_FAIL);
  EXPECT_NE(load.error.find("contains itself"), std::string::npos) << load.error;
}

TEST_F(ControlDocumentTest, ClassNamesThatWouldLeaveTheSkinFolderFindNoDocument) {
  RCPtr<LSkinDescriptor> skin;
  ControlDocumentCache cache;
  WriteButtonDocument({"OwnLook"});
  // This call has to succeed first. It proves that the document exists and can be read, so the
  // failures below come from the class names and not from a missing file.
  EXPECT_EQ(JsonDescriptorReader::LoadControlDocument(skin, mFolder.Folder(), L"Sample.Button", L"Default",
                                                      StringArrayT<wchar_t, char>(), cache),
            0);
  // The second name leads out of the skins folder and back to the very document just read. A check
  // that merely asked whether the file exists would accept it, so the name itself has to be
  // refused.
  for (const wchar_t *className : {L"..", L"../AppSkins/Sample.Button", L"/tmp"}) {
    EXPECT_EQ(JsonDescriptorReader::LoadControlDocument(skin, mFolder.Folder(), className, L"Default",
                                                        StringArrayT<wchar_t, char>(), cache),
              E_FAIL)
        << W(String(className));
  }
}

// Edits made in place in a descriptor tree: a look entry set in its skin's list, a look's
// non-client list overridden, an entry added to a child's string table. Each changes what a
// creation from the tree weighs, and the weight asked for after it is the weight of a tree freshly
// read and given the same edit, not the one learnt before it.
TEST(JsonReaderTest, TheWeightOfACreationFollowsEditsMadeInPlace) {
  // Looks the name up when it is called, which is from inside an edit, when a sample is loaded and
  // its looks are registered. The lambda returns a value, so it uses EXPECT; the ASSERT macros
  // work only in functions that return nothing.
  const auto labelled = [] {
    const RCPtr<LLookDescriptorBase> base = LLookDescriptorBase::FindByName(L"Labelled", true);
    EXPECT_FALSE(base.IsNull());
    return ConstRCPtr<LLookDescriptorBase>(base.Get());
  };
  const struct {
    const char *what;
    // Runs once on a tree that was already weighed and once on a fresh one, so it must do the same
    // to both and keep nothing between the calls.
    std::function<void(LControlDescriptor &main)> edit;
  } cases[] = {
      {"ALookEntrySetInItsList",
       [&](LControlDescriptor &main) {
         *main.GetSkin()->EditLookList()->GetPtrAt(0) = RCPtr<LLookDescriptor>(new LLookDescriptor(labelled()));
       }},
      {"ANonClientListOverride",
       [&](LControlDescriptor &main) {
         (*main.GetSkin()->GetLookList()->GetConstPtrAt(0))->SetNonClientListOverride(labelled()->GetNonClientList());
       }},
      {"AStringTableEntry",
       [](LControlDescriptor &main) {
         NamedMap entry;
         entry.translations[9] = L"added";
         ASSERT_EQ(Child(RCPtr<LControlDescriptor>(&main), L"status")->GetStringTable()->SetEntry(L"ADDED", entry), 0);
       }},
  };
  for (const auto &c : cases) {
    CTempSkinFolder first;
    const FolderLoad weighed = LoadFromFolder(first, SampleDocument());
    ASSERT_EQ(weighed.result, 0) << weighed.error;
    const RCPtr<LControlDescriptor> &main = TopLevel(weighed.descriptor, 0, L"mainControl");
    // The weight has to be asked for before the edit. Without this call there would be no earlier
    // weight to hold on to, and one wrongly kept after the edit could not show up.
    const size_t before = main->GetCreationCost().weight;
    c.edit(*main);
    const size_t after = main->GetCreationCost().weight;

    CTempSkinFolder second;
    const FolderLoad fresh = LoadFromFolder(second, SampleDocument());
    ASSERT_EQ(fresh.result, 0) << fresh.error;
    const RCPtr<LControlDescriptor> &freshMain = TopLevel(fresh.descriptor, 0, L"mainControl");
    c.edit(*freshMain);
    // Guards the comparison after it: if an edit did not change the weight, an outdated value
    // would equal the new one and the test would prove nothing.
    EXPECT_NE(freshMain->GetCreationCost().weight, before) << c.what;
    EXPECT_EQ(after, freshMain->GetCreationCost().weight) << c.what;
  }
}

}  // namespace
}  // namespace ZR
