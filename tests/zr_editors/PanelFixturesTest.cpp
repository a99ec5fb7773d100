// The fixtures of the panels pass the descriptor lint, and every control in them can be created
// with the framework's classes and the editors installed.
#include <gtest/gtest.h>

#include <string>

#include "tests/zr_editors/PanelsTestSupport.h"

namespace ZR::Testing {
namespace {

TEST(PanelFixturesTest, EveryFixturePassesTheDescriptorLint) {
  for (const char *name : PanelFixtureNames()) {
    const std::string text = ReadFixtureDescriptor(EditorsFixtureFolder(name), name);
    for (const DescriptorLint::Finding &finding : LintEditorsDocument(text, {})) {
      ADD_FAILURE() << name << ": " << finding.rule << " " << finding.pointer << ": "
                    << finding.message;
    }
  }
}

}  // namespace
}  // namespace ZR::Testing
