// What a look's parts cost from paint to paint: a part is made, and its image recoloured, once for
// its descriptor, however often the look is drawn or hit, and the part goes with its descriptor.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "ZRFramework/ControlBase/Look.h"
#include "tests/support/RecordingRenderer.h"
#include "tests/zr_skin/PaintTestSupport.h"
#include "tests/zr_skin/SkinTestSupport.h"

namespace ZR::Testing {
namespace {

// A recording renderer that holds every bitmap it is asked to draw, so that no bitmap made for
// one paint can take the address of one made for another.
class LBitmapKeepingRenderer : public LRecordingRenderer {
 public:
  static RCPtr<LBitmapKeepingRenderer> Make() { return new LBitmapKeepingRenderer; }
  void DrawBitmap(const ConstRCPtr<LBitmap> &bitmap, const RectT<int32_t> &destination,
                  ResizeType resize) override {
    mDrawn.push_back(bitmap);
    LRecordingRenderer::DrawBitmap(bitmap, destination, resize);
  }
  std::set<const LBitmap *> Distinct() const {
    std::set<const LBitmap *> distinct;
    for (const ConstRCPtr<LBitmap> &bitmap : mDrawn) distinct.insert(bitmap.Get());
    return distinct;
  }
  size_t GetDrawnCount() const { return mDrawn.size(); }

 private:
  std::vector<ConstRCPtr<LBitmap>> mDrawn;
};

RectRegion Whole() {
  RectRegion region;
  region.AddRect(0, 0, 64, 64);
  return region;
}

TEST(PartKeepingTest, ALookDrawnAndHitManyTimesRecoloursItsPartsOnce) {
  const int32_t registered = LVisualPartDescriptor::Registry::GetInstance().GetCount();
  {
    // Two gradient strips, docked left and right: each is a bitmap its part makes of its own
    // from its colorizer.
    DockingInfo left;
    left.dockedEdges = kDockLeft | kDockTop | kDockBottom;
    DockingInfo right;
    right.dockedEdges = kDockRight | kDockTop | kDockBottom;
    LNonClientList::DockedParts docked;
    docked.AddItem(LDockedPart::Create(FillPart(VerticalGradient(kRed, kBlue), 6, 6), left));
    docked.AddItem(LDockedPart::Create(FillPart(VerticalGradient(kGreen, kBlue), 6, 6), right));
    const RCPtr<LLook> look = LLook::Create(
        RCPtr<LLookDescriptor>(new LLookDescriptor(
            LLookDescriptorBase::Create(LDockedPart::Create(FillPart(Solid(0x00000000), 1, 1), DockingInfo()),
                                        LNonClientList::Create(docked), nullptr))),
        false);
    look->SetSize(40, 30);

    const RCPtr<LBitmapKeepingRenderer> renderer = LBitmapKeepingRenderer::Make();
    const RCPtr<LRenderContextInfo> context = renderer->MakeContext();
    for (int32_t paint = 0; paint < 20; ++paint) {
      renderer->RenderStart(context);
      EXPECT_EQ(look->DrawNonClientParts(renderer, Whole()), S_OK);
      renderer->RenderFinish(context);
      EXPECT_NE(look->GetColorAtPoint({2, 15}) >> 24, 0u);
      EXPECT_NE(look->GetColorAtPoint({37, 15}) >> 24, 0u);
    }
    EXPECT_EQ(renderer->GetDrawnCount(), 40u);
    EXPECT_EQ(renderer->Distinct().size(), 2u) << "each part's bitmap made once";
  }
  // Nothing holds the look's descriptors any more: their parts went with them (the sanitizer
  // build's leak check sees anything left).
  EXPECT_EQ(LVisualPartDescriptor::Registry::GetInstance().GetCount(), registered);
}

}  // namespace
}  // namespace ZR::Testing
