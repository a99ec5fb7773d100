// Skin trees built to reach past what the readers take: control skins nested deeper than the
// program's walks follow, trees that expand to more look entries or descriptors than memory
// holds, in one document or across the documents of one load, control skins that share their
// children's skins level after level. Each is refused with an error naming its document, or read
// in time linear in its size; the shapes come from ConstructedSkinTrees.h, each just past its
// bound.
#include <gtest/gtest.h>

#include <cstddef>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "ConstructedSkinTrees.h"
#include "StorageTestSupport.h"
#include "ZRFramework/ControlBase/ControlFactory.h"
#include "ZRFramework/ControlBase/JsonDescriptorReader.h"
#include "ZRFramework/ControlBase/SkinTreeLimits.h"
#include "ZRFramework/ControlBase/XMLSkinStorageBackend.h"

namespace ZR {
namespace {

using Testing::ConstructedAppSkinChain;
using Testing::ConstructedChain;
using Testing::ConstructedSkinReferences;
using Testing::CTempSkinFolder;
using String = StringT<wchar_t, char>;

struct TreeLoad {
  ZRRESULT result = E_FAIL;
  std::string error;
  RCPtr<LApplicationDescriptor> descriptor;
};

// Other documents of the tree: each path below the folder, and the document's text.
using TreeFiles = std::vector<std::pair<std::string, std::string>>;

TreeLoad LoadTree(const std::string &document, const TreeFiles &others = {}) {
  CTempSkinFolder folder;
  folder.Write("Application.dsc", document);
  for (const auto &[path, text] : others) folder.Write(path, text);
  TreeLoad load;
  ControlSkinMap controlSkins;
  load.result = JsonDescriptorReader::LoadApplicationDescriptor(load.descriptor, controlSkins, folder.Folder(),
                                                                L"Application.dsc", &load.error);
  return load;
}

// How deep the descriptor tree below a top-level control reaches (the control counting 1).
size_t TreeDepth(const RCPtr<LControlDescriptor> &top) {
  size_t depth = 0;
  for (const LControlDescriptor *descriptor = top.Get(); descriptor != nullptr; ++depth) {
    const ControlDescriptorList &children = descriptor->GetSkin()->GetSubControls();
    descriptor = children.GetCount() > 0 ? children.GetConstPtrAt(0)->Get() : nullptr;
  }
  return depth;
}

// The chain of control skins in document order (each skin read while the one holding it is
// open, a level of recursion each) or the other way round (each read before the skin that holds
// it, without recursion): one level past the bound is refused either way.
struct NestingCase {
  const char *name;
  size_t levels;
  bool deepestFirst;
  bool loads;
};

void PrintTo(const NestingCase &c, std::ostream *out) { *out << c.name; }

class JsonNestingTest : public ::testing::TestWithParam<NestingCase> {};

TEST_P(JsonNestingTest, ControlSkinsNestedPastTheBoundAreRefusedNamingTheDocument) {
  const NestingCase &c = GetParam();
  const TreeLoad load = LoadTree(ConstructedChain(c.levels, 1, 1, c.deepestFirst));
  if (c.loads) {
    ASSERT_EQ(load.result, 0) << load.error;
    const RCPtr<LAppSkin> &appSkin = *load.descriptor->GetAppSkins().GetConstPtrAt(0);
    EXPECT_EQ(TreeDepth(*appSkin->GetDescriptors().GetConstPtrAt(0)), c.levels);
  } else {
    EXPECT_EQ(load.result, E_FAIL);
    EXPECT_EQ(load.error, "control skins nested deeper than 256 levels: Application.dsc");
  }
}

const NestingCase kNestingCases[] = {
    {"AtTheBound", kMaxSkinNestingDepth - 1, false, true},
    {"AtTheBoundDeepestFirst", kMaxSkinNestingDepth - 1, true, true},
    {"PastTheBound", kMaxSkinNestingDepth, false, false},
    {"PastTheBoundDeepestFirst", kMaxSkinNestingDepth, true, false},
};

INSTANTIATE_TEST_SUITE_P(Chains, JsonNestingTest, ::testing::ValuesIn(kNestingCases),
                         [](const ::testing::TestParamInfo<NestingCase> &info) { return info.param.name; });

TEST(SkinTreeBoundsTest, ATreeThatExpandsPastTheLookEntryBoundIsRefusedNamingTheDocument) {
  // Each sub-control's skin is a copy of its control skin with a look list of its own: 25
  // sub-controls of a skin of 10,000 looks, with the skin's own lists, pass the bound.
  constexpr size_t kLooks = 10000;
  const size_t children = kMaxSkinTreeLookEntries / kLooks;
  const TreeLoad refused = LoadTree(ConstructedChain(2, children, kLooks));
  EXPECT_EQ(refused.result, E_FAIL);
  EXPECT_EQ(refused.error, "the skin tree expands to more than 250000 look entries: Application.dsc");

  const TreeLoad loaded = LoadTree(ConstructedChain(2, children / 2, kLooks));
  ASSERT_EQ(loaded.result, 0) << loaded.error;
  const RCPtr<LAppSkin> &appSkin = *loaded.descriptor->GetAppSkins().GetConstPtrAt(0);
  const RCPtr<LControlDescriptor> &root = *appSkin->GetDescriptors().GetConstPtrAt(0);
  EXPECT_EQ(root->GetSkin()->GetSubControls().GetCount(), static_cast<int32_t>(children / 2));
  EXPECT_EQ(root->GetSkin()->GetLookList()->GetCount(), static_cast<int32_t>(kLooks));
}

// The application skin documents that the application document names, and the editors' skin,
// are read in its load: what they make counts towards the same bounds as what it makes. The
// document "Half" expands to 150,000 look entries, more than half of what one load may make.
struct SharedBoundCase {
  const char *name;
  std::vector<std::string> skins;
  bool editorsSkin;
  // The document past the bound; empty when the tree loads.
  std::string refused;
};

void PrintTo(const SharedBoundCase &c, std::ostream *out) { *out << c.name; }

class SharedBoundTest : public ::testing::TestWithParam<SharedBoundCase> {};

TEST_P(SharedBoundTest, TheDocumentsOfOneLoadShareItsLookEntryBound) {
  const SharedBoundCase &c = GetParam();
  constexpr size_t kLooks = 10000;
  TreeFiles files{{"AppSkins/Half.appskin", ConstructedAppSkinChain(2, 12, kLooks)}};
  if (c.editorsSkin) {
    files.emplace_back("SharedComponents/Skins/Framework.Skinning.appskin",
                       ConstructedAppSkinChain(2, 12, kLooks));
  }
  const TreeLoad load = LoadTree(ConstructedSkinReferences(c.skins), files);
  if (c.refused.empty()) {
    ASSERT_EQ(load.result, 0) << load.error;
    EXPECT_EQ(load.descriptor->GetAppSkins().GetCount(),
              static_cast<int32_t>(c.skins.size() + (c.editorsSkin ? 1 : 0)));
  } else {
    EXPECT_EQ(load.result, E_FAIL);
    EXPECT_EQ(load.error, "the skin tree expands to more than 250000 look entries: " + c.refused);
  }
}

const SharedBoundCase kSharedBoundCases[] = {
    {"OneDocument", {"Half"}, false, ""},
    {"TheEditorsSkinAlone", {}, true, ""},
    {"ADocumentNamedTwice", {"Half", "Half"}, false, "Half.appskin"},
    {"ADocumentAndTheEditorsSkin", {"Half"}, true, "Framework.Skinning.appskin"},
};

INSTANTIATE_TEST_SUITE_P(Documents, SharedBoundTest, ::testing::ValuesIn(kSharedBoundCases),
                         [](const ::testing::TestParamInfo<SharedBoundCase> &info) { return info.param.name; });

TEST(SkinTreeBoundsTest, ATreeThatMakesMoreDescriptorsThanTheBoundIsRefusedNamingTheDocument) {
  // Sub-controls whose skins have no looks cost nothing against the look entries. "Wide" makes
  // 1,000 descriptors: its two control skins, 498 sub-controls and the top-level control, each
  // with its copy of its skin. A load that names it 25 times makes as many as the bound allows.
  const TreeFiles files{{"AppSkins/Wide.appskin", ConstructedAppSkinChain(2, 498, 0)}};
  const size_t names = kMaxSkinTreeDescriptors / 1000;
  const auto named = [](size_t times) {
    return ConstructedSkinReferences(std::vector<std::string>(times, "Wide"));
  };
  const TreeLoad loaded = LoadTree(named(names), files);
  ASSERT_EQ(loaded.result, 0) << loaded.error;
  EXPECT_EQ(loaded.descriptor->GetAppSkins().GetCount(), static_cast<int32_t>(names));

  const TreeLoad refused = LoadTree(named(names + 1), files);
  EXPECT_EQ(refused.result, E_FAIL);
  EXPECT_EQ(refused.error, "the skin tree makes more than 25000 descriptors: Wide.appskin");
}

// A document that passes a bound is refused where its parse reaches the element that passes it,
// counted on top of what the load made before it: the rest of the document is never read into
// memory. Each document here ends in a fault after what it holds, which a parse to the end would
// report instead.
struct ParseRefusalCase {
  const char *name;
  TreeFiles files;  // Application.dsc among them, unless an application skin document is loaded
  std::string appSkinDocument;  // loaded alone when not empty
  std::string bound;
  std::string document;  // the end of the name the error gives
};

void PrintTo(const ParseRefusalCase &c, std::ostream *out) { *out << c.name; }

std::string Repeated(const std::string &element, size_t times) {
  std::string text;
  for (size_t i = 0; i < times; ++i) text += i == 0 ? element : ", " + element;
  return text;
}

const std::string kPastTheEnd = "], ...";
const std::string kDescriptorBound = "the skin tree makes more than 25000 descriptors: ";
const std::string kLookEntryBound = "the skin tree expands to more than 250000 look entries: ";

std::vector<ParseRefusalCase> ParseRefusalCases() {
  const std::string pastDescriptors = Repeated("{}", kMaxSkinTreeDescriptors + 1);
  // 20,000 control skins of the application document, read before the control document that
  // its top-level control is kept in; 5,001 sub-controls there pass the bound.
  constexpr size_t kMadeBefore = 20000;
  std::string controls;
  for (size_t i = 0; i < kMadeBefore; ++i) {
    controls += (i == 0 ? "" : ", ") + std::string(R"({"class": "F)") + std::to_string(i) +
                R"(", "skin": "Default", "lookList": []})";
  }
  const std::string external = R"({"name": "root", "class": "Ext", "skin": "Default", "storage": "external", )"
                               R"("layout": )" + Testing::ConstructedLayout() + "}";
  return {
      {"ControlSkinsOfTheApplicationDocument",
       {{"Application.dsc", R"({"controls": [)" + pastDescriptors + kPastTheEnd}},
       "", kDescriptorBound, "Application.dsc"},
      {"SubControlsOfAnApplicationSkin",
       {{"Application.dsc", R"({"skins": [{"name": "Default", "subControls": [)" + pastDescriptors + kPastTheEnd}},
       "", kDescriptorBound, "Application.dsc"},
      {"LookListOfAControlSkin",
       {{"Application.dsc",
         R"({"controls": [{"lookList": [)" + Repeated("null", kMaxSkinTreeLookEntries + 1) + kPastTheEnd}},
       "", kLookEntryBound, "Application.dsc"},
      {"SubControlsOfAnApplicationSkinDocument",
       {{"AppSkins/Tested.appskin", R"({"subControls": [)" + pastDescriptors + kPastTheEnd}},
       "Tested.appskin", kDescriptorBound, "Tested.appskin"},
      {"AControlDocumentAfterWhatTheLoadMadeBeforeIt",
       {{"Application.dsc",
         R"({"controls": [)" + controls + R"(], "skins": [{"name": "Default", "subControls": [)" + external + "]}]}"},
        {"AppSkins/Ext/Default.skn",
         R"({"lookList": [], "subControls": [)" + Repeated("{}", kMaxSkinTreeDescriptors + 1 - kMadeBefore) +
             kPastTheEnd}},
       "", kDescriptorBound, "AppSkins/Ext/Default.skn"},
  };
}

class ParseRefusalTest : public ::testing::TestWithParam<ParseRefusalCase> {};

TEST_P(ParseRefusalTest, ADocumentPastABoundIsRefusedWhereItsParseReachesIt) {
  const ParseRefusalCase &c = GetParam();
  CTempSkinFolder folder;
  for (const auto &[path, text] : c.files) folder.Write(path, text);
  std::string error;
  ZRRESULT result = E_FAIL;
  if (c.appSkinDocument.empty()) {
    RCPtr<LApplicationDescriptor> descriptor;
    ControlSkinMap controlSkins;
    result = JsonDescriptorReader::LoadApplicationDescriptor(descriptor, controlSkins, folder.Folder(),
                                                             L"Application.dsc", &error);
  } else {
    RCPtr<LAppSkin> appSkin;
    result = JsonDescriptorReader::LoadAppSkinDocument(appSkin, folder.Folder(), FromUtf8(c.appSkinDocument),
                                                       &error);
  }
  EXPECT_EQ(result, E_FAIL);
  EXPECT_TRUE(error.starts_with(c.bound) && error.ends_with(c.document)) << error.substr(0, 200);
}

INSTANTIATE_TEST_SUITE_P(Documents, ParseRefusalTest, ::testing::ValuesIn(ParseRefusalCases()),
                         [](const ::testing::TestParamInfo<ParseRefusalCase> &info) { return info.param.name; });

TEST(SkinTreeBoundsTest, SkinsThatHoldTwoChildrenOfTheNextSkinLoadThroughTheFactory) {
  // 40 levels of two children each: a walk that followed every path would visit 2^40 of them.
  // The load walks each shared skin once.
  constexpr size_t kLevels = 40;
  CTempSkinFolder folder;
  folder.Write("Application.dsc", ConstructedChain(kLevels, 2));
  ControlFactoryRCPtr factory;
  LControlFactory::Create(factory, L"Constructed");
  ASSERT_EQ(factory->LoadApplicationDescriptor(folder.Folder(), 9), 0);
  RCPtr<LApplicationDescriptor> descriptor;
  factory->GetApplicationDescriptor(descriptor);
  const RCPtr<LAppSkin> &appSkin = *descriptor->GetAppSkins().GetConstPtrAt(0);
  EXPECT_EQ(TreeDepth(*appSkin->GetDescriptors().GetConstPtrAt(0)), kLevels);
}

// ---- XML skins documents ----

struct XmlLoad {
  ZRRESULT result = E_FAIL;
  std::string error;
  std::string document;
};

XmlLoad LoadXmlSkins(const std::string &skins) {
  CTempSkinFolder folder(false);
  folder.Write("Skins.xml", skins);
  XmlSkinStorageBackend backend(L"Constructed");
  backend.SetFolder(folder.Folder());
  XmlLoad load;
  load.result = backend.LoadSkins(JoinPath(folder.Folder(), L"Skins.xml"));
  load.error = backend.GetLastError();
  load.document = folder / "Skins.xml";
  return load;
}

TEST(XmlSkinTreeBoundsTest, SubControlsNestedPastTheBoundEndTheParseNamingTheDocument) {
  // The skin counts as the first level.
  const XmlLoad atBound = LoadXmlSkins(Testing::ConstructedXmlNesting(kMaxSkinNestingDepth - 1));
  EXPECT_EQ(atBound.result, 0) << atBound.error;
  const XmlLoad past = LoadXmlSkins(Testing::ConstructedXmlNesting(kMaxSkinNestingDepth));
  EXPECT_EQ(past.result, E_FAIL);
  EXPECT_EQ(past.error, "SubControl elements nested deeper than 256 levels: " + past.document);
}

TEST(XmlSkinTreeBoundsTest, LookListsPastTheLookEntryBoundEndTheParseNamingTheDocument) {
  // Lists of the longest length the reader takes.
  constexpr size_t kLength = 4096;
  const size_t lists = kMaxSkinTreeLookEntries / kLength;
  const XmlLoad atBound = LoadXmlSkins(Testing::ConstructedXmlLookLists(lists, kLength));
  EXPECT_EQ(atBound.result, 0) << atBound.error;
  const XmlLoad past = LoadXmlSkins(Testing::ConstructedXmlLookLists(lists + 1, kLength));
  EXPECT_EQ(past.result, E_FAIL);
  EXPECT_EQ(past.error, "the skin tree expands to more than 250000 look entries: " + past.document);
}

TEST(XmlSkinTreeBoundsTest, SubControlsPastTheDescriptorBoundEndTheParseNamingTheDocument) {
  // The skin and its control make two descriptors; each sub-control three (itself, the skin it
  // names and that skin's copy for it).
  const auto document = [](size_t subControls) {
    std::string skins = "<Skins><Skin Name='Default'>";
    for (size_t i = 0; i < subControls; ++i) {
      skins += "<SubControl Class='Wide' Name='w" + std::to_string(i) + "'><Skin Name='Default'/></SubControl>";
    }
    return skins + "</Skin></Skins>";
  };
  const size_t most = (kMaxSkinTreeDescriptors - 2) / 3;
  const XmlLoad atBound = LoadXmlSkins(document(most));
  EXPECT_EQ(atBound.result, 0) << atBound.error;
  const XmlLoad past = LoadXmlSkins(document(most + 1));
  EXPECT_EQ(past.result, E_FAIL);
  EXPECT_EQ(past.error, "the skin tree makes more than 25000 descriptors: " + past.document);
}

TEST(XmlSkinTreeBoundsTest, EachSubControlsCopyOfALookListCountsTowardsTheBound) {
  // One list of 4096 looks, and enough sub-controls on its skin that their copies pass the bound.
  constexpr size_t kLength = 4096;
  std::string skins = "<Skins><LookLists><LookList Name='Long' NumLooks='4096'/></LookLists><Skin Name='Default'>";
  for (size_t i = 0; i <= kMaxSkinTreeLookEntries / kLength; ++i) {
    skins += "<SubControl Class='Wide' Name='w" + std::to_string(i) + "'><Skin Name='Default' LookList='Long'/></SubControl>";
  }
  skins += "</Skin></Skins>";
  const XmlLoad past = LoadXmlSkins(skins);
  EXPECT_EQ(past.result, E_FAIL);
  EXPECT_EQ(past.error, "the skin tree expands to more than 250000 look entries: " + past.document);
}

}  // namespace
}  // namespace ZR
