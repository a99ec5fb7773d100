// The program's own skin tree, the built-in descriptor with the editors' skin and the drawn
// images in a skin folder, loads within the bounds of one load, and the load decodes none of its
// images: each is decoded when a part first draws it.
#include <gtest/gtest.h>

#include <cstdint>

#include "ZRFramework/ControlBase/SkinTreeBudget.h"
#include "ZRFramework/Utilities/Graphics/PngDecoder.h"
#include "tests/zr_editors/EditorsTestSupport.h"

namespace ZR::Testing {
namespace {

TEST(ProgramTreeBoundsTest, TheBuiltInDescriptorWithTheEditorsSkinLoadsWithoutDecodingAnImage) {
  const uint64_t decodes = GetPngDecodeCount();
  // The tree fails the test when its load fails.
  const CEditorSkinTree tree;
  EXPECT_EQ(GetPngDecodeCount(), decodes);
  RCPtr<LApplicationDescriptor> application;
  tree.Factory()->GetApplicationDescriptor(application);
  ASSERT_FALSE(application.IsNull());
  EXPECT_GE(application->GetAppSkins().GetCount(), 2);
  RecordProperty("windows_weight", static_cast<int>(WeighWindows(application->GetAppSkins())));
}

}  // namespace
}  // namespace ZR::Testing
