// ZR_SKIN_ROOT: which values make a skin root, and the one line on standard error for the others.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>

#include "ZRFramework/Application/SkinRoot.h"
#include "ZRFramework/ControlBase/SkinUtils.h"
#include "ZRFramework/Utilities/Storage/StringUtf8.h"
#include "tests/zr_app/AppTestSupport.h"

namespace ZR::Testing {
namespace {

// What a case puts in the temporary folder and which value it gives the variable.
enum class ESkinRootValue { kUnset, kEmpty, kRelative, kMissing, kFile, kTree, kTreeThroughLink };

// The two descriptor flags shape the tree on disk and the value says how the variable points at
// it, so a case can spoil one of them and leave the other good.
struct SSkinRootCase {
  const char *name;
  ESkinRootValue value;
  bool appSkinsDescriptor;  // AppSkins/Application.dsc
  bool topDescriptor;       // Application.dsc beside AppSkins
  bool root;                // becomes the skin root
  const char *line;         // part of the one line on standard error; null: no line
};

class SkinRootTest : public ::testing::TestWithParam<SSkinRootCase> {
 protected:
  // The skin root outlives a test, so it is cleared here to keep a case that set it from affecting
  // the next.
  void TearDown() override { SkinUtils::SetSkinRootFolder(StringT<wchar_t, char>()); }
};

TEST_P(SkinRootTest, OnlyAnAbsolutePathOfASkinTreeBecomesTheRoot) {
  const SSkinRootCase &c = GetParam();
  CTempFolder folder;
  // The tree, the plain file and the link are made for every case, whatever the variable will
  // name; only the descriptors differ.
  const std::string tree = folder / "tree";
  std::filesystem::create_directories(tree + "/AppSkins");
  // An empty JSON object is enough for the good cases: the tree is judged by where its descriptors
  // lie, not by what they hold.
  if (c.appSkinsDescriptor) Platform::Testing::WriteText(tree + "/AppSkins/Application.dsc", "{}");
  if (c.topDescriptor) Platform::Testing::WriteText(tree + "/Application.dsc", "{}");
  Platform::Testing::WriteText(folder / "file", "");
  std::filesystem::create_directory_symlink(tree, folder / "link");

  CEnvironment environment;
  switch (c.value) {
    case ESkinRootValue::kUnset: environment.Set(kSkinRootVariable, nullptr); break;
    case ESkinRootValue::kEmpty: environment.Set(kSkinRootVariable, ""); break;
    // The name of a folder that does exist under the temporary one, but given without it; the
    // expected line shows that the refusal is about the form of the path.
    case ESkinRootValue::kRelative: environment.Set(kSkinRootVariable, "tree"); break;
    case ESkinRootValue::kMissing: environment.Set(kSkinRootVariable, (folder / "none").c_str()); break;
    case ESkinRootValue::kFile: environment.Set(kSkinRootVariable, (folder / "file").c_str()); break;
    // The trailing slash here and the link with a dot below are spellings that must not survive
    // into the stored root.
    case ESkinRootValue::kTree: environment.Set(kSkinRootVariable, (tree + "/").c_str()); break;
    case ESkinRootValue::kTreeThroughLink: environment.Set(kSkinRootVariable, (folder / "link/.").c_str()); break;
  }
  std::ostringstream errors;
  // The result and the stored folder are checked separately: a refused value must return false and
  // also leave the root empty.
  EXPECT_EQ(ApplySkinRootFromEnvironment(errors), c.root);

  // The expected root is the canonical path, so the tree named directly and the tree named through
  // the link give the same string. It also covers a temporary folder that is itself reached
  // through a link.
  const std::string real = std::filesystem::canonical(tree).string();
  EXPECT_EQ(ToUtf8(SkinUtils::GetSkinRootFolder()), c.root ? real : std::string());
  const std::string text = errors.str();
  // Silence is expected both for a good tree and for an unset variable, though only the first sets
  // a root. An empty value is different: it counts as a mistake and gets a line.
  if (c.line == nullptr) {
    EXPECT_EQ(text, "");
  } else {
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << text;
    // A search backwards from position 0 can match only at the start, so this checks that the line
    // begins with the variable's name.
    EXPECT_EQ(text.rfind("ZR_SKIN_ROOT=", 0), 0u) << text;
    EXPECT_NE(text.find(c.line), std::string::npos) << text;
    EXPECT_NE(text.find("the built-in descriptor is used"), std::string::npos) << text;
  }
}

// From Unset to AFile the tree itself is good, so the value alone decides.
// DescriptorBesideAppSkins has the required descriptor too, so only the extra one at the top can
// be the reason for its refusal. The case names become part of the test names, which is why they
// are single words without spaces or signs.
INSTANTIATE_TEST_SUITE_P(
    Cases, SkinRootTest,
    ::testing::Values(
        SSkinRootCase{"Unset", ESkinRootValue::kUnset, true, false, false, nullptr},
        SSkinRootCase{"Empty", ESkinRootValue::kEmpty, true, false, false, "is empty"},
        SSkinRootCase{"Relative", ESkinRootValue::kRelative, true, false, false, "not an absolute path"},
        SSkinRootCase{"MissingFolder", ESkinRootValue::kMissing, true, false, false, "names no folder"},
        SSkinRootCase{"AFile", ESkinRootValue::kFile, true, false, false, "names no folder"},
        SSkinRootCase{"NoAppSkinsDescriptor", ESkinRootValue::kTree, false, false, false,
                      "without AppSkins/Application.dsc"},
        SSkinRootCase{"DescriptorBesideAppSkins", ESkinRootValue::kTree, true, true, false,
                      "with an Application.dsc beside AppSkins"},
        SSkinRootCase{"GoodTree", ESkinRootValue::kTree, true, false, true, nullptr},
        SSkinRootCase{"GoodTreeThroughALink", ESkinRootValue::kTreeThroughLink, true, false, true, nullptr}),
    [](const auto &info) { return std::string(info.param.name); });

}  // namespace
}  // namespace ZR::Testing
