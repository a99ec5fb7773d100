// What one load of a skin tree reads: each document once, however often and however spelt it is
// named, its outcome (a skin or a failure) handed out again; every byte of it spent on the load's
// text; a failure quoting little of the document. Reads are counted with the parser's observer.
#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "ConstructedSkinTrees.h"
#include "StorageTestSupport.h"
#include "ZRFramework/ControlBase/JsonDescriptorReader.h"
#include "ZRFramework/ControlBase/JsonSkinStorageBackend.h"
#include "ZRFramework/ControlBase/JsonSkinTreeParser.h"
#include "ZRFramework/ControlBase/SkinTreeLimits.h"

namespace ZR {
namespace {

using Testing::ConstructedAppSkinChain;
using Testing::ConstructedLayout;
using Testing::ConstructedSkinReferences;
using Testing::CTempSkinFolder;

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

struct TreeLoad {
  ZRRESULT result = E_FAIL;
  std::string error;
  RCPtr<LApplicationDescriptor> descriptor;
  std::string log;
};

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

// White space and punctuation are read as any other byte is: a document of little else past
// what the load may parse is refused before it is parsed, naming it.
TEST(SkinTreeReadOnceTest, WhiteSpaceAndPunctuationCountAgainstTheText) {
  const std::string kTextBound =
      "the skin tree holds more than " + std::to_string(kMaxSkinTreeTextBytes) + " bytes of text: ";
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
