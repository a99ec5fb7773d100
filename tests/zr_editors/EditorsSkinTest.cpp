// The editors' own skin: the descriptor lint finds nothing in it and every layout the editors
// open is there and can be created with the framework's classes; in a skin tree the reader adds
// it to the program's descriptor as the last application skin.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/zr_editors/EditorsTestSupport.h"

namespace ZR::Testing {
namespace {

TEST_F(EditorsTest, TheEditorsSkinPassesTheDescriptorLintWithEveryLayoutTheEditorsOpen) {
  DescriptorLint::Expectations expectations;
  expectations.topLevelControls = EditorLayoutNames();
  const std::vector<DescriptorLint::Finding> findings =
      LintEditorsDocument(EditorsSkinAsApplicationDocument(), expectations);
  for (const DescriptorLint::Finding &finding : findings) {
    ADD_FAILURE() << finding.rule << " " << finding.pointer << ": " << finding.message;
  }
}

TEST_F(EditorsTest, ASkinTreeReadsTheEditorsSkinAsTheLastApplicationSkin) {
  LoadSkinTree();
  RCPtr<LApplicationDescriptor> application;
  mFactory->GetApplicationDescriptor(application);
  ASSERT_FALSE(application.IsNull());
  const LApplicationDescriptor::AppSkins &skins = application->GetAppSkins();
  ASSERT_EQ(skins.GetCount(), 2);
  const RCPtr<LAppSkin> &editorsSkin = *skins.GetConstPtrAt(1);
  EXPECT_EQ(Narrow(editorsSkin->ToString()), "Framework.Skinning");
  for (const std::string &name : EditorLayoutNames()) {
    EXPECT_GE(editorsSkin->FindControlIndex(FromUtf8(name)), 0) << name;
  }
  // The editors find it through the installed descriptor, and nothing without one.
  EXPECT_EQ(GetEditorAppSkinName().Get(), editorsSkin.Get());
  DropSkinTree();
  EXPECT_TRUE(GetEditorAppSkinName().IsNull());
}

}  // namespace
}  // namespace ZR::Testing
