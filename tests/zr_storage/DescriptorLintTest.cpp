// The descriptor lint: the sample passes, and each change of the table is reported with its rule
// and the JSON Pointer of the value it is about.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "StorageTestSupport.h"
#include "tools/descriptor_lint/DescriptorLint.h"

namespace ZR {
namespace {

using namespace DescriptorLint;
using Testing::SampleDocument;

// What the linted document is expected to provide. It has to agree with SampleDocument, since the
// test without findings compares the two; a name added to only one of them can break that test.
Expectations SampleExpectations() {
  Expectations expectations;
  expectations.topLevelControls = {"mainControl", "contextMenu", "toolTip"};
  expectations.stringIds = {"APP_TITLE", "LABEL"};
  expectations.classes = {"Sample.Root", "Sample.Button", "Sample.Label", "Sample.Panel", "Sample.Menu",
                          "Sample.ToolTip"};
  expectations.images = {"sample.png"};
  return expectations;
}

// Writes one line per finding, so a failed check shows what the lint did report.
std::string Describe(const std::vector<Finding> &findings) {
  std::string text;
  for (const Finding &f : findings) text += f.rule + " " + f.pointer + " " + f.message + "\n";
  return text;
}

// Finds a child of the first control by name and returns a reference into the document, so an
// assignment through it edits the document in place. The name has to exist: for an unknown one the
// first child is returned, and the edit lands there.
Json &Child(Json &document, const char *name) {
  for (Json &child : document["controls"][0]["subControls"]) {
    if (child["name"] == name) return child;
  }
  return document["controls"][0]["subControls"][0];
}

TEST(DescriptorLintTest, TheSampleHasNoFindings) {
  // The lint reads text, not a parsed document, so the sample is written out first.
  const std::vector<Finding> findings = Lint(SampleDocument().dump(1, '\t'), SampleExpectations());
  EXPECT_TRUE(findings.empty()) << Describe(findings);
}

// One change that breaks one rule. The pointer refers to the document as it is after the change,
// and an empty pointer means the whole document.
struct LintCase {
  const char *rule;
  // Takes both arguments because some rules compare the document with the expectations, and a case
  // may change either side. The case for kStringRule leaves the document alone and only asks for
  // one more string.
  std::function<void(Json &, Expectations &)> change;
  const char *pointer;
};

class DescriptorLintRuleTest : public ::testing::TestWithParam<LintCase> {};

TEST_P(DescriptorLintRuleTest, AChangeIsReportedWithItsRuleAndPointer) {
  // Both are fresh copies, so changes from one case do not reach the next.
  Json document = SampleDocument();
  Expectations expectations = SampleExpectations();
  GetParam().change(document, expectations);
  const std::vector<Finding> findings = Lint(document.dump(1, '\t'), expectations);
  bool found = false;
  // Looks for the expected finding among all that were reported instead of comparing the whole
  // list, because one change may break more than one rule. Rule and pointer must match in the same
  // finding.
  for (const Finding &f : findings) found = found || (f.rule == GetParam().rule && f.pointer == GetParam().pointer);
  EXPECT_TRUE(found) << "expected " << GetParam().rule << " at " << GetParam().pointer << ", got\n"
                     << Describe(findings);
}

// Indices count from 0 in the changed document. For a duplicate the later entry is reported: the
// sample has four looks, so the copy appended to them is /looks/4. When something is missing there
// is no value to point at, so the pointer names what should contain it, as in
// /skins/1/subControls. In the first control, the child "ok" has index 2 and "panel" index 3.
const LintCase kLintCases[] = {
    {kReaderRule, [](Json &d, Expectations &) { d["parts"][0]["resize"] = "Stretch"; }, "/parts/0/resize"},
    {kImageRule, [](Json &d, Expectations &) { d["parts"][2]["maskFile"] = "absent.png"; }, "/parts/2/maskFile"},
    {kColourRule, [](Json &d, Expectations &) { d["colorizers"][2]["color"] = "#000000"; }, "/colorizers/2/color"},
    {kColourRule, [](Json &d, Expectations &) { d["colorizers"][1]["gradientEndColor"] = "#80"; },
     "/colorizers/1/gradientEndColor"},
    {kRadialRule, [](Json &d, Expectations &) { d["colorizers"][1]["type"] = "radialGradient"; }, "/colorizers/1/type"},
    {kExternalRule, [](Json &d, Expectations &) { Child(d, "ok")["storage"] = "external"; },
     "/controls/0/subControls/2/storage"},
    {kSkinDocumentRule, [](Json &d, Expectations &) { d["skins"].push_back({{"name", "Elsewhere"}}); }, "/skins/2"},
    {kDuplicateRule, [](Json &d, Expectations &) { d["looks"].push_back(d["looks"][0]); }, "/looks/4"},
    {kDuplicateRule, [](Json &d, Expectations &) { d["controls"].push_back(d["controls"][2]); }, "/controls/7"},
    {kDuplicateRule,
     [](Json &d, Expectations &) { d["skins"][0]["stringTable"].push_back(d["skins"][0]["stringTable"][0]); },
     "/skins/0/stringTable/3"},
    {kDuplicateRule,
     [](Json &d, Expectations &) {
       // The text is new and only the lcid repeats, so the duplicate is judged by language within
       // one string, not by what the text says.
       d["skins"][0]["stringTable"][0]["strings"].push_back({{"lcid", 9}, {"text", "Again"}});
     },
     "/skins/0/stringTable/0/strings/2"},
    {kDuplicateRule, [](Json &d, Expectations &) { Child(d, "panel")["name"] = "ok"; }, "/controls/0/subControls/3"},
    {kEmptyNameRule, [](Json &d, Expectations &) { Child(d, "panel")["name"] = ""; },
     "/controls/0/subControls/3/name"},
    {kSiblingRule,
     [](Json &d, Expectations &) { Child(d, "ok")["layout"]["yPlacement"]["position"]["reference"] = "status"; },
     "/controls/0/subControls/2/layout/yPlacement/position/reference"},
    {kSiblingRule,
     [](Json &d, Expectations &) { Child(d, "ok")["layout"]["xPlacement"]["size"]["reference"] = "~HGT~ok"; },
     "/controls/0/subControls/2/layout/xPlacement/size/reference"},
    {kSiblingRule,
     [](Json &d, Expectations &) { Child(d, "ok")["layout"]["xPlacement"]["size"]["reference"] = "nobody"; },
     "/controls/0/subControls/2/layout/xPlacement/size/reference"},
    {kPositionPrefixRule,
     [](Json &d, Expectations &) { Child(d, "ok")["layout"]["xPlacement"]["position"]["reference"] = "~WID~title"; },
     "/controls/0/subControls/2/layout/xPlacement/position/reference"},
    {kLimitRule,
     [](Json &d, Expectations &) { Child(d, "panel")["layout"]["yPlacement"]["maxSize"]["reference"] = "title"; },
     "/controls/0/subControls/3/layout/yPlacement/maxSize/reference"},
    {kBooleanRule, [](Json &d, Expectations &) { Child(d, "ok")["createParams"][0]["value"] = "True"; },
     "/controls/0/subControls/2/createParams/0/value"},
    {kEnglishRule, [](Json &d, Expectations &) { d["skins"][1]["stringTable"][0]["strings"].erase(0); },
     "/skins/1/stringTable/0"},
    {kHotKeyRule,
     [](Json &d, Expectations &) { d["skins"][0]["stringTable"][1]["strings"][0]["text"] = "Alt+VKEY_FOUR"; },
     "/skins/0/stringTable/1/strings/0/text"},
    {kControlRule, [](Json &d, Expectations &) { d["skins"][1]["subControls"].erase(1); }, "/skins/1/subControls"},
    {kStringRule, [](Json &, Expectations &e) { e.stringIds.push_back("STATUS_IDLE"); }, ""},
    {kClassRule, [](Json &d, Expectations &) { d["controls"][5]["class"] = "Sample.Unknown"; }, "/controls/5/class"},
};

INSTANTIATE_TEST_SUITE_P(Rules, DescriptorLintRuleTest, ::testing::ValuesIn(kLintCases),
                         [](const ::testing::TestParamInfo<LintCase> &info) {
                           // Test names in gtest must be unique and may not hold characters such
                           // as dashes or spaces. Letters and digits of the rule are kept, and the
                           // index is added because several cases share a rule.
                           std::string name;
                           for (const char *c = info.param.rule; *c != '\0'; ++c) {
                             // The cast is needed because std::isalnum has undefined behaviour for
                             // negative values, which a plain char can hold.
                             if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
                           }
                           return name + std::to_string(info.index);
                         });

TEST(DescriptorLintTest, ExpectationsAreReadFromTheirLines) {
  Expectations expectations;
  std::string error;
  // The first word of a line is its kind and the rest is the value, spaces included: "string A B"
  // gives the single id "A B". Lines starting with # add nothing.
  EXPECT_TRUE(ParseExpectations("# comment\ncontrol mainControl\nstring A B\nclass C\nimage d.png\n", expectations,
                                error));
  EXPECT_EQ(expectations.topLevelControls, std::vector<std::string>{"mainControl"});
  EXPECT_EQ(expectations.stringIds, std::vector<std::string>{"A B"});
  EXPECT_EQ(expectations.images.count("d.png"), 1u);
  // An unknown kind makes the parse fail, and the error text is the offending line itself, which a
  // caller can show as it stands.
  EXPECT_FALSE(ParseExpectations("widget x\n", expectations, error));
  EXPECT_EQ(error, "widget x");
}

}  // namespace
}  // namespace ZR
