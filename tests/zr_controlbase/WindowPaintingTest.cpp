// A window whose size its content sets is weighed once it is laid out: the load weighs it at the
// largest size its window could take, where panels of a fixed size cover little of it; made into
// a root window, it is as large as its panels, each covers it, and past the bound it is refused
// before it is installed, leaving no control behind.
#include <gtest/gtest.h>

#include <cstddef>
#include <stdexcept>
#include <string>

#include "ZRFramework/ControlBase/SkinTreeLimits.h"
#include "ZRFramework/ControlBase/WindowPainting.h"
#include "tests/support/ControlTestSupport.h"

namespace ZR::Testing {
namespace {

using WindowPaintingTest = ControlBaseTest;

// A window as large as its children on both sides, holding `panels` panels of 100 x 100 pixels
// one over the other; its own look covers it too.
RCPtr<LControlDescriptor> SizedToItsPanels(size_t panels) {
  DescriptorSpec top{L"top"};
  top.layout = FixedLayout(0, 0, 10, 10);
  for (LimitPlacement *limit : {&top.layout->minSizeX, &top.layout->minSizeY, &top.layout->maxSizeX,
                                &top.layout->maxSizeY}) {
    limit->kind = kLimitSet;
    limit->name = L"Children";
    limit->relativeOffset = 1.0f;
  }
  DescriptorSpec panel{L"panel"};
  panel.layout = FixedLayout(0, 0, 100, 100);
  const RCPtr<LControlDescriptor> each = MakeDescriptor(panel);
  for (size_t i = 0; i < panels; ++i) {
    top.children.push_back(each->CreateSubControlDescriptor((L"p" + std::to_wstring(i)).c_str()));
  }
  return MakeDescriptor(top);
}

TEST_F(WindowPaintingTest, AWindowSizedByItsContentIsRefusedWhenMadeOncePastTheBound) {
  const size_t atTheBound = kMaxWindowPaintedAreas - 1;
  const RCPtr<LControlDescriptor> past = SizedToItsPanels(atTheBound + 1);
  // What a load can know: at the largest size the window could take, the panels cover little.
  ASSERT_FALSE(LargestWindowSize(*past).exact);
  ASSERT_NO_THROW(RefuseWindowPaintingPastTheBound(*past, "the document"));

  const RCPtr<LTestControl> shown = InstallRoot(MakeRootWindow(), SizedToItsPanels(atTheBound));
  ASSERT_FALSE(shown.IsNull());
  EXPECT_EQ(shown->GetSize().width, 100.0);
  EXPECT_EQ(shown->GetSize().height, 100.0);

  const int live = LTestControl::Live();
  const RCPtr<LRootWindow> window = MakeRootWindow();
  try {
    InstallRoot(window, past);
    ADD_FAILURE() << "no error";
  } catch (const std::runtime_error &error) {
    EXPECT_TRUE(std::string(error.what())
                    .starts_with("Runtime Error : the top-level control top paints more than " +
                                 std::to_string(kMaxWindowPaintedAreas) +
                                 " times the area of its window of 100 x 100 pixels : ZR::LControl::Create : "))
        << error.what();
  }
  EXPECT_TRUE(window->GetRootControl().IsNull());
  // The controls the window queued for its next layout pass go with that pass.
  window->ProcessLayoutQueue(INT32_MAX);
  EXPECT_EQ(LTestControl::Live(), live);
}

// A window of 100 x 100 pixels holding rows of its size that show nothing of their own and share
// one panel of their size, whose look paints only the panel's right half: one row moved half out
// to the right, where what shows of the panel's look is none, then `left` rows moved half out to
// the left, where all of it shows.
RCPtr<LControlDescriptor> HalfPaintedPanelsOverTheEdges(size_t left) {
  RCPtr<LColorizer> colorizer;
  LColorizer::Create(colorizer, ColorRGBA(0xFFFF0000), LColorizer::kSolid, ColorRGBA(), 0, 0, 0, 0);
  RCPtr<LVisualPartDescriptor> part;
  LVisualPartDescriptor::CreateFromColorizer(part, colorizer, {1, 1}, kResizeStretch, 1.0f, ImageFileRef());
  DockingInfo rightHalf;
  rightHalf.dockedEdges = kDockLeft | kDockTop | kDockRight | kDockBottom;
  rightHalf.offsetLeft = 50;
  DescriptorSpec panel{L"panel"};
  panel.layout = FixedLayout(0, 0, 100, 100);
  panel.looks = {RCPtr<LLookDescriptor>(
      new LLookDescriptor(LLookDescriptorBase::Create(LDockedPart::Create(part, rightHalf), nullptr, nullptr)))};
  DescriptorSpec row{L"row"};
  row.looks.clear();
  row.children = {MakeDescriptor(panel)};
  const RCPtr<LControlDescriptor> each = MakeDescriptor(row);

  DescriptorSpec top{L"top"};
  top.layout = FixedLayout(0, 0, 100, 100);
  for (size_t i = 0; i <= left; ++i) {
    const RCPtr<LControlDescriptor> moved = each->CreateSubControlDescriptor((L"r" + std::to_wstring(i)).c_str());
    moved->SetLayout(FixedLayout(i == 0 ? 50 : -50, 0, 100, 100));
    top.children.push_back(moved);
  }
  return MakeDescriptor(top);
}

TEST_F(WindowPaintingTest, ASharedPanelWeighsWhatShowsOfItsLookWhereEachCopyLies) {
  // With the window's own look, each panel on the left adds half the window's area.
  const size_t atTheBound = 2 * (kMaxWindowPaintedAreas - 1);
  EXPECT_FALSE(PaintsPastTheBound(*HalfPaintedPanelsOverTheEdges(atTheBound), {100, 100}));
  EXPECT_TRUE(PaintsPastTheBound(*HalfPaintedPanelsOverTheEdges(atTheBound + 1), {100, 100}));
}

}  // namespace
}  // namespace ZR::Testing
