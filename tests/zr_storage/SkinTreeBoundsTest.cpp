// Skin trees built to reach past what the readers take: control skins nested deeper than the
// program's walks follow, trees that expand to more look entries or descriptors than memory
// holds, in one document or across the documents of one load, control skins that share their
// children's skins level after level. Each is refused with an error naming its document, or read
// in time linear in its size, each of its documents read once; the shapes come from
// ConstructedSkinTrees.h, each just past its bound.
#include <gtest/gtest.h>

#include <cstddef>
#include <filesystem>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "ConstructedSkinTrees.h"
#include "StorageTestSupport.h"
#include "ZRFramework/ControlBase/ControlFactory.h"
#include "ZRFramework/ControlBase/JsonDescriptorReader.h"
#include "ZRFramework/ControlBase/JsonSkinStorageBackend.h"
#include "ZRFramework/ControlBase/JsonSkinTreeParser.h"
#include "ZRFramework/ControlBase/SkinTreeLimits.h"
#include "ZRFramework/ControlBase/XMLSkinStorageBackend.h"

namespace ZR {
namespace {

using Testing::ConstructedAppSkinChain;
using Testing::ConstructedChain;
using Testing::ConstructedFonts;
using Testing::ConstructedLayout;
using Testing::ConstructedSkinReferences;
using Testing::ConstructedStringTables;
using Testing::CTempSkinFolder;
using String = StringT<wchar_t, char>;

struct TreeLoad {
  ZRRESULT result = E_FAIL;
  std::string error;
  RCPtr<LApplicationDescriptor> descriptor;
  // The lines the load left on standard error.
  std::string log;
};

// Other documents of the tree: each path below the folder, and the document's text.
using TreeFiles = std::vector<std::pair<std::string, std::string>>;

TreeLoad LoadTree(const std::string &document, const TreeFiles &others = {}) {
  CTempSkinFolder folder;
  folder.Write("Application.dsc", document);
  for (const auto &[path, text] : others) folder.Write(path, text);
  TreeLoad load;
  ControlSkinMap controlSkins;
  ::testing::internal::CaptureStderr();
  load.result = JsonDescriptorReader::LoadApplicationDescriptor(load.descriptor, controlSkins, folder.Folder(),
                                                                L"Application.dsc", &load.error);
  load.log = ::testing::internal::GetCapturedStderr();
  return load;
}

// The names of the application skins a load made, in order.
std::vector<std::string> SkinNames(const TreeLoad &load) {
  std::vector<std::string> names;
  if (load.descriptor.IsNull()) return names;
  const LApplicationDescriptor::AppSkins &appSkins = load.descriptor->GetAppSkins();
  for (int32_t i = 0; i < appSkins.GetCount(); ++i) {
    names.push_back(ToUtf8((*appSkins.GetConstPtrAt(static_cast<uint32_t>(i)))->GetName().name));
  }
  return names;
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
// document "Half" expands to 150,000 look entries, more than half of what one load may make. The
// skin of a document past the bound is left out, and the bound stays spent for those after it. A
// document is read once in a load however often it is named: named again it is the same skin,
// which costs nothing more, and one that failed fails again unread.
struct SharedBoundCase {
  const char *name;
  std::vector<std::string> skins;
  bool editorsSkin;
  std::vector<std::string> kept;
  // The document that passes the bound, named with it on standard error; empty when none does.
  std::string refused;
};

void PrintTo(const SharedBoundCase &c, std::ostream *out) { *out << c.name; }

class SharedBoundTest : public ::testing::TestWithParam<SharedBoundCase> {};

TEST_P(SharedBoundTest, TheDocumentsOfOneLoadShareItsLookEntryBound) {
  const SharedBoundCase &c = GetParam();
  constexpr size_t kLooks = 10000;
  TreeFiles files{{"AppSkins/Half.appskin", ConstructedAppSkinChain(2, 12, kLooks)},
                  {"AppSkins/Other.appskin", ConstructedAppSkinChain(2, 12, kLooks)}};
  if (c.editorsSkin) {
    files.emplace_back("SharedComponents/Skins/Framework.Skinning.appskin",
                       ConstructedAppSkinChain(2, 12, kLooks));
  }
  const TreeLoad load = LoadTree(ConstructedSkinReferences(c.skins), files);
  ASSERT_EQ(load.result, 0) << load.error;
  EXPECT_EQ(SkinNames(load), c.kept);
  // Each reading of the document past the bound names it with the bound.
  const std::string refusal = c.refused + ": the skin tree expands to more than 250000 look entries: " + c.refused;
  size_t refusals = 0;
  for (size_t at = load.log.find(refusal); !c.refused.empty() && at != std::string::npos;
       at = load.log.find(refusal, at + 1)) {
    ++refusals;
  }
  EXPECT_EQ(refusals, c.refused.empty() ? 0u : 1u) << load.log;
}

const SharedBoundCase kSharedBoundCases[] = {
    {"OneDocument", {"Half"}, false, {"Half"}, ""},
    {"TheEditorsSkinAlone", {}, true, {"Framework.Skinning"}, ""},
    {"ADocumentNamedTwice", {"Half", "Half"}, false, {"Half", "Half"}, ""},
    {"ADocumentNamedThreeTimes", {"Half", "Half", "Half"}, false, {"Half", "Half", "Half"}, ""},
    {"TwoDocuments", {"Half", "Other"}, false, {"Half"}, "Other.appskin"},
    {"TwoDocumentsEachNamedTwice", {"Half", "Other", "Half", "Other"}, false, {"Half", "Half"}, "Other.appskin"},
    {"ADocumentAndTheEditorsSkin", {"Half"}, true, {"Half"}, "Framework.Skinning.appskin"},
};

INSTANTIATE_TEST_SUITE_P(Documents, SharedBoundTest, ::testing::ValuesIn(kSharedBoundCases),
                         [](const ::testing::TestParamInfo<SharedBoundCase> &info) { return info.param.name; });

// An application skin document that cannot be loaded leaves its skin out, and the application
// loads with its other skins: the one its document names after a skin that loads, and the
// editors' skin found in the tree alike. The line on standard error names the document and why.
struct LeftOutCase {
  const char *name;
  std::string document;
  std::string reason;
};

void PrintTo(const LeftOutCase &c, std::ostream *out) { *out << c.name; }

class LeftOutSkinTest : public ::testing::TestWithParam<std::tuple<LeftOutCase, bool>> {};

TEST_P(LeftOutSkinTest, AnApplicationSkinDocumentThatCannotBeLoadedIsLeftOut) {
  const auto &[c, editorsSkin] = GetParam();
  constexpr size_t kLooks = 10000;
  // "Good" expands to 150,000 look entries; the same again passes the load's bound.
  TreeFiles files{{"AppSkins/Good.appskin", ConstructedAppSkinChain(2, 12, kLooks)}};
  const std::string tested = editorsSkin ? "Framework.Skinning.appskin" : "Tested.appskin";
  files.emplace_back(editorsSkin ? "SharedComponents/Skins/" + tested : "AppSkins/" + tested, c.document);
  const std::vector<std::string> named = editorsSkin ? std::vector<std::string>{"Good"}
                                                     : std::vector<std::string>{"Good", "Tested"};
  const TreeLoad load = LoadTree(ConstructedSkinReferences(named), files);
  ASSERT_EQ(load.result, 0) << load.error;
  EXPECT_EQ(SkinNames(load), std::vector<std::string>{"Good"});
  EXPECT_NE(load.log.find(tested + ": " + c.reason), std::string::npos) << load.log;
}

std::vector<LeftOutCase> LeftOutCases() {
  const std::string loop = R"({"controls": [{"class": "Loop", "skin": "Default", "lookList": [], "subControls": [)" +
                           Testing::ConstructedSubControl("again", "Loop") + R"(]}], "subControls": [)" +
                           Testing::ConstructedSubControl("root", "Loop") + "]}";
  return {
      {"AControlSkinThatContainsItself", loop, "control skin contains itself: Loop Default"},
      {"BadJson", "{", "[json.exception.parse_error.101]"},
      {"PastTheLoadsBound", ConstructedAppSkinChain(2, 12, 10000),
       "the skin tree expands to more than 250000 look entries"},
  };
}

INSTANTIATE_TEST_SUITE_P(Documents, LeftOutSkinTest,
                         ::testing::Combine(::testing::ValuesIn(LeftOutCases()), ::testing::Bool()),
                         [](const ::testing::TestParamInfo<std::tuple<LeftOutCase, bool>> &info) {
                           return std::string(std::get<0>(info.param).name) +
                                  (std::get<1>(info.param) ? "AsTheEditorsSkin" : "Named");
                         });

TEST(SkinTreeBoundsTest, ALoadMakesNoMoreDescriptorsThanTheBound) {
  // Sub-controls whose skins have no looks cost nothing against the look entries. Each "Wide"
  // document makes 1,000 descriptors: its two control skins, 498 sub-controls and the top-level
  // control, each with its copy of its skin. A load of 25 of them makes as many as the bound
  // allows; a load of more leaves the skins past the bound out.
  const size_t names = kMaxSkinTreeDescriptors / 1000;
  TreeFiles files;
  std::vector<std::string> wide;
  for (size_t i = 0; i < names + 2; ++i) {
    wide.push_back("Wide" + std::to_string(i));
    files.emplace_back("AppSkins/" + wide.back() + ".appskin", ConstructedAppSkinChain(2, 498, 0));
  }
  const auto named = [&](size_t count) {
    return ConstructedSkinReferences(std::vector<std::string>(wide.begin(), wide.begin() + static_cast<ptrdiff_t>(count)));
  };
  const TreeLoad loaded = LoadTree(named(names), files);
  ASSERT_EQ(loaded.result, 0) << loaded.error;
  EXPECT_EQ(SkinNames(loaded).size(), names);

  const TreeLoad past = LoadTree(named(names + 2), files);
  ASSERT_EQ(past.result, 0) << past.error;
  EXPECT_EQ(SkinNames(past).size(), names);
  EXPECT_NE(past.log.find("Wide25.appskin: the skin tree makes more than 25000 descriptors: Wide25.appskin"),
            std::string::npos)
      << past.log;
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

// ---- The windows of a load together ----

struct SWindowsCase {
  const char *name;
  size_t levels;
  size_t windows;
  bool refused;
};

void PrintTo(const SWindowsCase &c, std::ostream *out) { *out << c.name; }

class WindowsWeightTest : public ::testing::TestWithParam<SWindowsCase> {};

TEST_P(WindowsWeightTest, WindowsThatWeighMoreThanTheBoundTogetherAreRefusedAtLoadNamingTheTree) {
  const SWindowsCase &c = GetParam();
  CTempSkinFolder folder;
  const std::string document = Testing::ConstructedChainWindows(c.levels, 3, c.windows);
  folder.Write("Application.dsc", document);
  TreeLoad load;
  ControlSkinMap controlSkins;
  ::testing::internal::CaptureStderr();
  load.result = JsonDescriptorReader::LoadApplicationDescriptor(load.descriptor, controlSkins, folder.Folder(),
                                                                L"Application.dsc", &load.error);
  load.log = ::testing::internal::GetCapturedStderr();
  if (!c.refused) {
    EXPECT_EQ(load.result, S_OK) << load.error;
    return;
  }
  EXPECT_EQ(load.result, E_FAIL);
  EXPECT_NE(load.error.find("the top-level controls of the skin tree weigh more than " +
                            std::to_string(kMaxSkinTreeWindowsWeight) + " together: " + folder.Path()),
            std::string::npos)
      << load.error;
}

// Nine levels of three children: windows of 9,841 controls, each within the bounds of one window.
const SWindowsCase kWindowsCases[] = {
    {"OneWindowOfTheTree", 9, 1, false},
    {"AThousandWindowsSharingTheTree", 9, 1000, true},
    // A window too heavy to be made counts as one just past the bound of a window.
    {"OneWindowOfFortyLevels", 40, 1, false},
    {"ManyWindowsOfFortyLevels", 40, kMaxSkinTreeWindowsWeight / kMaxCreationWeight + 1, true},
};
INSTANTIATE_TEST_SUITE_P(Trees, WindowsWeightTest, ::testing::ValuesIn(kWindowsCases),
                         [](const auto &info) { return std::string(info.param.name); });

// ---- Texts ----

// One text of a load, in whatever table and whichever part of an entry, may hold as many
// characters as half a window may lay out; one more is refused naming its document.
TEST(SkinTreeTextBoundTest, ATextLongerThanTheBoundIsRefusedNamingItsDocument) {
  const auto entry = [](const std::string &text, const std::string &help) {
    return R"([{"id": "LABEL", )" + (help.empty() ? std::string() : R"("help": ")" + help + R"(", )") +
           R"("strings": [{"lcid": 7, "text": "kurz"}, {"lcid": 9, "text": ")" + text + R"("}]}])";
  };
  const std::string atBound(kMaxSkinTreeTextCharacters, 'x');
  // Characters, not bytes: an e acute is one of them, two bytes of UTF-8.
  const std::string wide = "\u00e9" + std::string(kMaxSkinTreeTextCharacters - 1, 'x');
  const std::string past = atBound + "x";
  struct Case {
    const char *what;
    std::string document;
    bool refused;
  } cases[] = {
      {"a control's text at the bound", ConstructedStringTables("", entry(atBound, "")), false},
      {"a control's text of wide characters at the bound", ConstructedStringTables("", entry(wide, "")), false},
      {"a control's text past the bound", ConstructedStringTables("", entry(past, "")), true},
      {"a control's help text past the bound", ConstructedStringTables("", entry("short", past)), true},
      {"an application skin's text past the bound", ConstructedStringTables(entry(past, ""), ""), true},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    const TreeLoad load = LoadTree(c.document);
    if (!c.refused) {
      EXPECT_EQ(load.result, S_OK) << load.error;
      continue;
    }
    EXPECT_EQ(load.result, E_FAIL);
    EXPECT_EQ(load.error, "a text of the skin tree holds more than 50000 characters: Application.dsc");
  }
}

TEST(SkinTreeTextBoundTest, AnXmlTextLongerThanTheBoundIsRefusedNamingItsDocument) {
  const auto table = [](size_t length) {
    return "<D><StringTable ID='T'><String ID='A'><Locale LCID='9'>" + std::string(length, 'x') +
           "</Locale></String></StringTable></D>";
  };
  struct Case {
    const char *what;
    std::string applicationStrings;
    std::string frameworkStrings;
    // The document named, or null when both load.
    const char *refused;
  } cases[] = {
      {"a text at the bound", table(kMaxSkinTreeTextCharacters), "<D/>", nullptr},
      {"a text past the bound", table(kMaxSkinTreeTextCharacters + 1), "<D/>", "S.xml"},
      // The pieces of one id and language join, also across the documents of a load.
      {"a text that the second document takes past the bound", table(kMaxSkinTreeTextCharacters), table(1),
       "F.xml"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    CTempSkinFolder folder(false);
    folder.Write("S.xml", c.applicationStrings);
    folder.Write("F.xml", c.frameworkStrings);
    XmlSkinStorageBackend backend(L"X");
    backend.SetFolder(folder.Folder());
    backend.StartLoad();
    const ZRRESULT result =
        backend.LoadStringTables(JoinPath(folder.Folder(), L"S.xml"), JoinPath(folder.Folder(), L"F.xml"));
    if (c.refused == nullptr) {
      EXPECT_EQ(result, S_OK) << backend.GetLastError();
      continue;
    }
    EXPECT_EQ(result, E_FAIL);
    EXPECT_EQ(backend.GetLastError(),
              "a text of the skin tree holds more than 50000 characters: " + (folder / c.refused));
  }
}

// ---- Fonts ----

// The distinct fonts a load names: faces compared without regard to case, sizes at the precision
// fonts are drawn at. One past the bound is refused naming the document that names it, in the
// JSON and the XML load alike.
TEST(SkinTreeFontBoundTest, ALoadNamingMoreFontsThanTheBoundIsRefusedNamingTheDocument) {
  const auto sized = [](size_t count, double step) {
    std::vector<std::string> fonts;
    for (size_t i = 0; i < count; ++i) {
      fonts.push_back(R"({"size": )" + std::to_string(9.0 + step * static_cast<double>(i)) + "}");
    }
    return fonts;
  };
  const auto faces = [](size_t count, bool twoSpellings) {
    std::vector<std::string> fonts;
    for (size_t i = 0; i < count; ++i) {
      const std::string face = "Face " + std::to_string(i);
      fonts.push_back(R"({"family": ")" + face + R"(", "size": 9})");
      if (twoSpellings) fonts.push_back(R"({"family": "FACE )" + std::to_string(i) + R"(", "size": 9})");
    }
    return fonts;
  };
  struct Case {
    const char *what;
    std::vector<std::string> fonts;
    bool refused;
  } cases[] = {
      {"sizes as many as the bound", sized(kMaxSkinTreeFonts, 0.01), false},
      {"one size more", sized(kMaxSkinTreeFonts + 1, 0.01), true},
      // 1/20,000 of a point apart: drawn at 69 sizes.
      {"sizes finer than fonts are drawn", sized(10 * kMaxSkinTreeFonts, 0.00005), false},
      {"faces as many as the bound, each in two spellings", faces(kMaxSkinTreeFonts, true), false},
      {"one face more", faces(kMaxSkinTreeFonts + 1, false), true},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    const TreeLoad load = LoadTree(ConstructedFonts(c.fonts));
    if (!c.refused) {
      EXPECT_EQ(load.result, S_OK) << load.error;
      continue;
    }
    EXPECT_EQ(load.result, E_FAIL);
    EXPECT_EQ(load.error, "the skin tree names more than " + std::to_string(kMaxSkinTreeFonts) + " fonts: Application.dsc");
  }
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

TEST(XmlSkinTreeBoundsTest, SkinsNamingMoreFontsThanTheBoundEndTheParseNamingTheDocument) {
  const auto document = [](size_t sizes) {
    std::string skins = "<Skins><Skin Name='Default' FontName='Liberation Sans' FontSize='9' FontStyle='0'>";
    for (size_t i = 0; i < sizes; ++i) {
      skins += "<SubControl Class='Wide' Name='w" + std::to_string(i) + "' FontSize='" +
               std::to_string(10 + static_cast<double>(i) / 100) + "'><Skin Name='Default'/></SubControl>";
    }
    return skins + "</Skin></Skins>";
  };
  // The skin's own font is one of them.
  const XmlLoad atBound = LoadXmlSkins(document(kMaxSkinTreeFonts - 1));
  EXPECT_EQ(atBound.result, 0) << atBound.error;
  const XmlLoad past = LoadXmlSkins(document(kMaxSkinTreeFonts));
  EXPECT_EQ(past.result, E_FAIL);
  EXPECT_EQ(past.error, "the skin tree names more than " + std::to_string(kMaxSkinTreeFonts) + " fonts: " + past.document);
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

// The windows of the XML skins are weighed together as the JSON load weighs them: one string
// table filed for the top-level controls of a name gives each of them its entries, and 250 such
// windows weigh more than a load may, although their documents hold one table.
TEST(XmlSkinTreeBoundsTest, WindowsThatWeighMoreThanTheBoundTogetherAreRefusedNamingTheTree) {
  constexpr size_t kEntries = 5000;
  static_assert(250 * (kEntries + 1) > kMaxSkinTreeWindowsWeight);
  std::string table = "<D><StringTable ID='Constructed|w'>";
  for (size_t i = 0; i < kEntries; ++i) {
    table += "<String ID='s" + std::to_string(i) + "'><Locale LCID='9'>x</Locale></String>";
  }
  table += "</StringTable></D>";
  for (const size_t windows : {size_t{10}, size_t{250}}) {
    SCOPED_TRACE(std::to_string(windows) + " windows");
    CTempSkinFolder folder(false);
    folder.Write("StringTables.xml", table);
    folder.Write("FrameworkStrings.xml", "<D/>");
    std::string skins = "<Skins><Skin Name='Default'>";
    for (size_t i = 0; i < windows; ++i) skins += "<SubControl Class='Window' Name='w'><Skin Name='Default'/></SubControl>";
    folder.Write("Skins.xml", skins + "</Skin></Skins>");
    ControlFactoryRCPtr factory;
    LControlFactory::Create(factory, L"Constructed");
    ::testing::internal::CaptureStderr();
    const ZRRESULT result = factory->LoadApplicationDescriptor(folder.Folder(), 9);
    const std::string log = ::testing::internal::GetCapturedStderr();
    if (windows == 10) {
      EXPECT_EQ(result, S_OK) << log;
      continue;
    }
    EXPECT_LT(result, 0);
    EXPECT_NE(log.find("XML skins: the top-level controls of the skin tree weigh more than " +
                       std::to_string(kMaxSkinTreeWindowsWeight) + " together: " + folder.Path()),
              std::string::npos)
        << log;
  }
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

// ---- What parsing the documents of a load may hold, whatever they hold it in ----

// A document whose bulk is nothing the other bounds count: members the reading passes over, or
// elements it does not know, that hold just past the values or the text one load may parse. Each
// is cut short after its bulk, which a parse to the end would report instead. The values are
// counted by the one parse of every JSON document, the text on its way there; how a document past
// a bound is refused depends on the document.
enum class Holder { kApplicationDocument, kAppSkinDocument, kControlDocument, kComponentDocument, kXmlSkins };

const std::string kCutShort = ", ...";
const std::string kValueBound = "the skin tree holds more than 4000000 values: ";
const std::string kTextBound = "the skin tree holds more than 24000000 bytes of text: ";

// Members of one name, so that the object holds one member only and the parse little memory.
std::string SameNamedMembers(size_t members) {
  std::string text = "{";
  for (size_t i = 0; i < members; ++i) text += i == 0 ? R"("": 0)" : R"(, "": 0)";
  return text + "}";
}

std::string ValuesPastTheBound() { return SameNamedMembers(kMaxSkinTreeValues / 2); }
std::string TextPastTheBound() { return "\"" + std::string(kMaxSkinTreeTextBytes, 'x') + "\""; }
std::string XmlElementsPastTheBound() {
  std::string elements;
  for (size_t i = 0; i < kMaxSkinTreeValues; ++i) elements += "<e/>";
  return elements;
}
// Two elements, each within the bound alone.
std::string XmlAttributesPastTheBound() {
  const std::string element = "<e a='" + std::string(kMaxSkinTreeTextBytes / 2, 'x') + "'/>";
  return element + element;
}
std::string XmlCharacterDataPastTheBound() { return std::string(kMaxSkinTreeTextBytes, 'x'); }
// One tag twice as long as the bound, in a document that ends before the tag does: no element
// is ever handed on, and the parser stops holding the tag well before the document ends.
std::string XmlTagPastTheBound() { return "<e a='" + std::string(2 * kMaxSkinTreeTextBytes, 'x'); }

struct BulkCase {
  const char *name;
  Holder holder;
  std::string (*bulk)();
  const std::string &bound;
};

void PrintTo(const BulkCase &c, std::ostream *out) { *out << c.name; }

class BulkTest : public ::testing::TestWithParam<BulkCase> {};

TEST_P(BulkTest, ADocumentPastTheValuesOrTheTextOfALoadIsRefusedNamingIt) {
  const BulkCase &c = GetParam();
  const std::string bulkMember = R"("bulk": )" + c.bulk() + kCutShort;
  switch (c.holder) {
    case Holder::kApplicationDocument: {
      const TreeLoad load = LoadTree("{" + bulkMember);
      EXPECT_EQ(load.result, E_FAIL);
      EXPECT_EQ(load.error, c.bound + "Application.dsc");
      break;
    }
    case Holder::kAppSkinDocument: {
      // Left out, as an application skin document that cannot be loaded is.
      const TreeLoad load = LoadTree(ConstructedSkinReferences({"Tested"}),
                                     {{"AppSkins/Tested.appskin", R"({"subControls": [], )" + bulkMember}});
      ASSERT_EQ(load.result, 0) << load.error;
      EXPECT_EQ(SkinNames(load), std::vector<std::string>{});
      EXPECT_NE(load.log.find("Tested.appskin: " + c.bound + "Tested.appskin"), std::string::npos) << load.log;
      break;
    }
    case Holder::kControlDocument: {
      const std::string external = R"({"name": "root", "class": "Ext", "skin": "Default", "storage": "external", )"
                                   R"("layout": )" + Testing::ConstructedLayout() + "}";
      const TreeLoad load = LoadTree(R"({"skins": [{"name": "Default", "subControls": [)" + external + "]}]}",
                                     {{"AppSkins/Ext/Default.skn", R"({"lookList": [], )" + bulkMember}});
      EXPECT_EQ(load.result, E_FAIL);
      EXPECT_TRUE(load.error.starts_with(c.bound) && load.error.ends_with("/AppSkins/Ext/Default.skn"))
          << load.error.substr(0, 200);
      break;
    }
    case Holder::kComponentDocument: {
      // Read by name, outside any load: the document is refused within bounds of its own.
      CTempSkinFolder root;
      root.Write("SharedComponents/Parts/Bulky.vpt", R"({"width": 1, )" + bulkMember);
      JsonSkinStorageBackend backend;
      backend.SetFolder(root.Folder());
      ::testing::internal::CaptureStderr();
      EXPECT_TRUE(backend.LoadPart(L"Bulky").IsNull());
      const std::string log = ::testing::internal::GetCapturedStderr();
      EXPECT_NE(log.find("Bulky: " + c.bound + (root / "SharedComponents/Parts/Bulky.vpt")), std::string::npos)
          << log.substr(0, 200);
      break;
    }
    case Holder::kXmlSkins: {
      const XmlLoad load = LoadXmlSkins("<Skins>" + c.bulk());
      EXPECT_EQ(load.result, E_FAIL);
      EXPECT_EQ(load.error.substr(0, 200), c.bound + load.document);
      break;
    }
  }
}

const BulkCase kBulkCases[] = {
    {"ValuesOfTheApplicationDocument", Holder::kApplicationDocument, ValuesPastTheBound, kValueBound},
    {"TextOfTheApplicationDocument", Holder::kApplicationDocument, TextPastTheBound, kTextBound},
    {"TextOfAnApplicationSkinDocument", Holder::kAppSkinDocument, TextPastTheBound, kTextBound},
    {"TextOfAControlDocument", Holder::kControlDocument, TextPastTheBound, kTextBound},
    {"TextOfAComponentDocument", Holder::kComponentDocument, TextPastTheBound, kTextBound},
    {"ElementsOfAnXmlSkinsDocument", Holder::kXmlSkins, XmlElementsPastTheBound, kValueBound},
    {"AttributesOfAnXmlSkinsDocument", Holder::kXmlSkins, XmlAttributesPastTheBound, kTextBound},
    {"CharacterDataOfAnXmlSkinsDocument", Holder::kXmlSkins, XmlCharacterDataPastTheBound, kTextBound},
    {"ATagOfAnXmlSkinsDocument", Holder::kXmlSkins, XmlTagPastTheBound, kTextBound},
};

INSTANTIATE_TEST_SUITE_P(Documents, BulkTest, ::testing::ValuesIn(kBulkCases),
                         [](const ::testing::TestParamInfo<BulkCase> &info) { return info.param.name; });

TEST(SkinTreeBoundsTest, ADocumentAtTheValueOrTheTextBoundLoadsAndOneMoreIsRefused) {
  // Before the bulk come 8 values (the document, "k", the array and its three elements, "s", the
  // bulk); one more element of the array is one more value. The text is every byte of the
  // document: one as long as the bound loads, and a byte more, a space, is refused.
  const auto document = [](bool oneMore, const std::string &bulk) {
    return std::string(oneMore ? R"({"k": [123, true, "a\"b", 0], "s": )" : R"({"k": [123, true, "a\"b"], "s": )") +
           bulk + "}";
  };
  static_assert(kMaxSkinTreeValues % 2 == 0);
  const std::string values = SameNamedMembers((kMaxSkinTreeValues - 8) / 2);
  const std::string text = document(false, "\"\"");
  const std::string textAtBound = document(false, "\"" + std::string(kMaxSkinTreeTextBytes - text.size(), 'x') + "\"");
  const std::tuple<std::string, std::string, std::string> cases[] = {
      {document(false, values), document(true, values), kValueBound},
      {textAtBound, textAtBound + " ", kTextBound},
  };
  for (const auto &[atBoundText, pastText, bound] : cases) {
    const TreeLoad atBound = LoadTree(atBoundText);
    EXPECT_EQ(atBound.result, 0) << bound << atBound.error;
    const TreeLoad past = LoadTree(pastText);
    EXPECT_EQ(past.result, E_FAIL);
    EXPECT_EQ(past.error, bound + "Application.dsc");
  }
}

// The documents of one load share the bounds: an application skin document whose text would be
// within them alone is left out after an application document that holds half of it.
TEST(SkinTreeBoundsTest, TheTextOfTheDocumentsOfALoadCountsTogether) {
  const std::string half = "\"" + std::string(kMaxSkinTreeTextBytes / 2, 'x') + "\"";
  const TreeLoad load = LoadTree(R"({"bulk": )" + half + R"(, "skins": [{"name": "Tested"}]})",
                                 {{"AppSkins/Tested.appskin", R"({"subControls": [], "bulk": )" + half + "}"}});
  ASSERT_EQ(load.result, 0) << load.error;
  EXPECT_EQ(SkinNames(load), std::vector<std::string>{});
  EXPECT_NE(load.log.find("Tested.appskin: " + kTextBound + "Tested.appskin"), std::string::npos) << load.log;
}

// ---- Documents read once ----

// What one load of a skin tree reads: each document once, however often and however spelt it is
// named, its outcome (a skin or a failure) handed out again; every byte of it spent on the load's
// text; a failure quoting little of the document. Reads are counted with the parser's observer.

// The documents parsed while it lives, by the name their errors give (the end of it: the path
// below the folder, or the name as the application document gives it).
class CParseCounter {
 public:
  CParseCounter() {
    sParses.clear();
    SetSkinTreeParseObserver(&Note);
  }
  ~CParseCounter() { SetSkinTreeParseObserver(nullptr); }
  CParseCounter(const CParseCounter &) = delete;
  CParseCounter &operator=(const CParseCounter &) = delete;

  size_t Parses(const std::string &nameEnd) const {
    size_t count = 0;
    for (const auto &[name, times] : sParses) {
      if (name.ends_with(nameEnd)) count += times;
    }
    return count;
  }

 private:
  static void Note(const std::string &name) { ++sParses[name]; }
  static inline std::map<std::string, size_t> sParses;
};

size_t SkinCount(const TreeLoad &load) {
  return load.descriptor.IsNull() ? 0 : static_cast<size_t>(load.descriptor->GetAppSkins().GetCount());
}

// An application skin whose top-level controls are `count` sub-controls of the control skin
// "Ext Default" kept in its own document; the application document has a control skin of that
// key too, which each falls back on when the document fails.
std::string ExternalSubControls(size_t count) {
  std::string children;
  for (size_t i = 0; i < count; ++i) {
    children += (i == 0 ? "" : ", ") + std::string(R"({"name": "e)") + std::to_string(i) +
                R"(", "class": "Ext", "skin": "Default", "storage": "external", "layout": )" + ConstructedLayout() + "}";
  }
  return R"({"controls": [{"class": "Ext", "skin": "Default", "lookList": []}], )"
         R"("skins": [{"name": "Default", "subControls": [)" +
         children + "]}]}";
}

// A document named many times, or by several spellings of its path, is read once in a load: a
// skin it made is the one each name gets, a failure fails each name without a read.
struct ReadOnceCase {
  const char *name;
  std::string application;
  TreeFiles files;
  std::string document;  // the end of the name it is parsed under
  size_t skins;          // the application skins the load makes
};

void PrintTo(const ReadOnceCase &c, std::ostream *out) { *out << c.name; }

std::vector<ReadOnceCase> ReadOnceCases() {
  const std::string skin = ConstructedAppSkinChain(2, 2, 1);
  const std::vector<std::string> aliases{"A", "./A", ".//A", "././A", "AppSkins/A", "AppSkins//./A"};
  return {
      {"AnApplicationSkinDocumentNamed100Times", ConstructedSkinReferences(std::vector<std::string>(100, "A")),
       {{"AppSkins/A.appskin", skin}}, "A.appskin", 100},
      {"AFailingApplicationSkinDocumentNamed100Times",
       ConstructedSkinReferences(std::vector<std::string>(100, "A")), {{"AppSkins/A.appskin", "{"}}, "A.appskin",
       0},
      {"SpellingsOfOneApplicationSkinDocument", ConstructedSkinReferences(aliases), {{"AppSkins/A.appskin", skin}},
       "A.appskin", aliases.size()},
      {"SpellingsOfOneFailingApplicationSkinDocument", ConstructedSkinReferences(aliases),
       {{"AppSkins/A.appskin", "{"}}, "A.appskin", 0},
      {"AControlDocumentNamedBy100SubControls", ExternalSubControls(100),
       {{"AppSkins/Ext/Default.skn", R"({"lookList": []})"}}, "/AppSkins/Ext/Default.skn", 1},
      {"AFailingControlDocumentNamedBy100SubControls", ExternalSubControls(100),
       {{"AppSkins/Ext/Default.skn", R"({"lookList": 5})"}}, "/AppSkins/Ext/Default.skn", 1},
  };
}

class ReadOnceTest : public ::testing::TestWithParam<ReadOnceCase> {};

TEST_P(ReadOnceTest, ADocumentIsReadOnceInALoad) {
  const ReadOnceCase &c = GetParam();
  const CParseCounter counter;
  const TreeLoad load = LoadTree(c.application, c.files);
  ASSERT_EQ(load.result, 0) << load.error;
  EXPECT_EQ(SkinCount(load), c.skins);
  EXPECT_EQ(counter.Parses(c.document), 1u);
}

INSTANTIATE_TEST_SUITE_P(Documents, ReadOnceTest, ::testing::ValuesIn(ReadOnceCases()),
                         [](const ::testing::TestParamInfo<ReadOnceCase> &info) { return info.param.name; });

// The skins a document named twice makes are one: the second name costs nothing against the
// bounds.
TEST(SkinTreeReadOnceTest, EveryNameOfADocumentGetsTheSkinItMade) {
  const TreeLoad load = LoadTree(ConstructedSkinReferences({"A", "./A"}),
                                 {{"AppSkins/A.appskin", ConstructedAppSkinChain(2, 2, 1)}});
  ASSERT_EQ(load.result, 0) << load.error;
  ASSERT_EQ(SkinCount(load), 2u);
  const LApplicationDescriptor::AppSkins &skins = load.descriptor->GetAppSkins();
  EXPECT_EQ(skins.GetConstPtrAt(0)->Get(), skins.GetConstPtrAt(1)->Get());
  EXPECT_EQ(ToUtf8((*skins.GetConstPtrAt(0))->GetName().name), "A");
}

// Skin names that differ only in case find one control document (it is found without regard to
// case), and each is read under its own name: its skin, the slots of its children and what a
// save writes carry the spelling asked for, and a lookup by either finds its own.
TEST(SkinTreeReadOnceTest, SkinNamesThatDifferInCaseAreEachReadUnderTheirOwnName) {
  const std::string layout = ConstructedLayout();
  const std::string application =
      R"({"controls": [{"class": "Ext", "skin": "Big", "lookList": []}, {"class": "Ext", "skin": "big", "lookList": []}], )"
      R"("skins": [{"name": "Default", "subControls": [)"
      R"({"name": "upper", "class": "Ext", "skin": "Big", "storage": "external", "layout": )" + layout + "}, " +
      R"({"name": "lower", "class": "Ext", "skin": "big", "storage": "external", "layout": )" + layout + "}]}]}";
  const std::string control = R"({"controls": [{"class": "Inner", "skin": "Default", "lookList": []}], "lookList": [], )"
                              R"("subControls": [{"name": "inner", "class": "Inner", "skin": "Default", "layout": )" +
                              layout + "}]}";
  CTempSkinFolder folder;
  folder.Write("Application.dsc", application);
  folder.Write("AppSkins/Ext/Big.skn", control);
  ControlSkinMap controlSkins;
  RCPtr<LApplicationDescriptor> descriptor;
  std::string error;
  ASSERT_EQ(JsonDescriptorReader::LoadApplicationDescriptor(descriptor, controlSkins, folder.Folder(), L"Application.dsc",
                                                            &error),
            0)
      << error;
  const LAppSkin &appSkin = **descriptor->GetAppSkins().GetConstPtrAt(0);
  ASSERT_EQ(appSkin.GetDescriptors().GetCount(), 2);
  for (const auto &[control, skin] : {std::pair{L"upper", L"Big"}, std::pair{L"lower", L"big"}}) {
    const RCPtr<LControlDescriptor> &top = *appSkin.GetDescriptors().GetConstPtrAt(
        static_cast<uint32_t>(appSkin.FindControlIndex(control)));
    ASSERT_FALSE(top->GetSkin().IsNull());
    EXPECT_EQ(ToUtf8(top->GetSkin()->GetSkinName()), ToUtf8(skin));
    EXPECT_TRUE(top->GetSkin()->IsStoredExternally());
    EXPECT_EQ(top->FindByClassAndSkin(L"Ext", skin).Get(), top.Get()) << ToUtf8(skin);
    const int32_t inner = top->GetSkin()->FindSubControl(L"inner");
    ASSERT_GE(inner, 0) << ToUtf8(skin);
    const RCPtr<LControlDescriptor> &child = *top->GetSkin()->GetSubControls().GetConstPtrAt(static_cast<uint32_t>(inner));
    EXPECT_EQ(child->GetIdentifier().Get(), LControlIdentifier::Create(L"Ext", skin, L"inner").Get()) << ToUtf8(skin);
  }

  CTempSkinFolder saved;
  JsonSkinStorageBackend backend;
  backend.SetFolder(saved.Folder());
  ASSERT_EQ(backend.SaveApplicationDescriptor(descriptor, L"Application.dsc", &error), 0) << error;
  const std::string written = saved.Read("AppSkins/Application.dsc");
  for (const char *skin : {"Big", "big"}) {
    EXPECT_NE(written.find(std::string("\"skin\": \"") + skin + "\""), std::string::npos) << skin << "\n" << written;
    EXPECT_TRUE(std::filesystem::is_regular_file(saved / (std::string("AppSkins/Ext/") + skin + ".skn"))) << skin;
  }
}

// The entries that name one document share its skin, whose trees the load's walks over every
// descriptor (the languages, the string tables) go through once, not once for each name.
TEST(SkinTreeReadOnceTest, ASkinNamedOftenIsWalkedOnce) {
  const auto visits = [](size_t names) {
    const TreeLoad load = LoadTree(ConstructedSkinReferences(std::vector<std::string>(names, "A")),
                                   {{"AppSkins/A.appskin", ConstructedAppSkinChain(3, 3, 1)}});
    EXPECT_EQ(load.result, 0) << load.error;
    if (load.descriptor.IsNull()) return uint64_t{0};
    const uint64_t before = LControlDescriptor::GetDescriptorsVisited();
    load.descriptor->SetLanguages(kStringTableEnglish, kStringTableEnglish);
    ControlStringTableMap tables;
    load.descriptor->CollectControlDescriptors(tables, false);
    std::set<String> ids;
    load.descriptor->CollectStringIds(ids);
    return LControlDescriptor::GetDescriptorsVisited() - before;
  };
  const uint64_t once = visits(1);
  EXPECT_GT(once, 0u);
  EXPECT_EQ(visits(40), once);
}

// White space and punctuation are read as any other byte is: a document of little else past
// what the load may parse is refused before it is parsed, naming it.
TEST(SkinTreeReadOnceTest, WhiteSpaceAndPunctuationCountAgainstTheText) {
  const std::string blank(kMaxSkinTreeTextBytes, ' ');
  const std::string commas = "[" + std::string(kMaxSkinTreeTextBytes / 2, '[') + std::string(kMaxSkinTreeTextBytes / 2, ']') + "]";
  for (const std::string &bulk : {blank, commas}) {
    const CParseCounter counter;
    const TreeLoad load = LoadTree(R"({"bulk": )" + bulk + "}");
    EXPECT_EQ(load.result, E_FAIL);
    EXPECT_EQ(load.error, kTextBound + "Application.dsc");
  }
  // Half of it in the application document, half in an application skin document: the second
  // is left out, unread.
  const std::string half(kMaxSkinTreeTextBytes / 2, '\n');
  const CParseCounter counter;
  const TreeLoad load = LoadTree(R"({"skins": [{"name": "Tested"}]})" + half,
                                 {{"AppSkins/Tested.appskin", R"({"subControls": []})" + half}});
  ASSERT_EQ(load.result, 0) << load.error;
  EXPECT_EQ(SkinCount(load), 0u);
  EXPECT_NE(load.log.find("Tested.appskin: " + kTextBound + "Tested.appskin"), std::string::npos) << load.log;
  EXPECT_EQ(counter.Parses("Tested.appskin"), 0u);
}

// A document that is not well formed at a token of a megabyte quotes the token's start and its
// length, not the token.
TEST(SkinTreeReadOnceTest, AParseErrorQuotesAShortExcerptOfItsToken) {
  const std::string token = "\"" + std::string(1000000, 'x');
  const TreeLoad load = LoadTree(R"({"bulk": )" + token);
  EXPECT_EQ(load.result, E_FAIL);
  EXPECT_LT(load.error.size(), 400u) << load.error.substr(0, 400);
  EXPECT_NE(load.error.find("[json.exception.parse_error.101]"), std::string::npos) << load.error;
  EXPECT_NE(load.error.find("last read: '\"xxxxxxxxxx"), std::string::npos) << load.error;
  EXPECT_NE(load.error.find("(1000001 bytes)"), std::string::npos) << load.error;
  EXPECT_LT(load.log.size(), 800u);
}

// A shared component that cannot be read is read once: each later request gets its failure.
TEST(SkinTreeReadOnceTest, AComponentThatFailsIsReadOnce) {
  CTempSkinFolder root;
  root.Write("SharedComponents/Parts/Broken.vpt", R"({"width": 1, )");
  JsonSkinStorageBackend backend;
  backend.SetFolder(root.Folder());
  const CParseCounter counter;
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(backend.LoadPart(L"Broken").IsNull());
  EXPECT_EQ(counter.Parses("Broken.vpt"), 1u);
}

}  // namespace
}  // namespace ZR
