// Placing controls: placements against the parent, its client area and siblings at scale 1 and
// 1.5; minimum and maximum sizes from children and text; the layout pass (the chain to later
// siblings and the parent, the window of a root control); the layout queue; placement accessors;
// desired extents; collapse and expand.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tests/support/ControlTestSupport.h"

namespace ZR::Testing {
namespace {

// Standalone places a control without a window, hence at scale 1. Root places children in a
// window, where the DPI counts.
class LayoutTest : public ControlBaseTest {
 protected:
  // A child of a holder without a window: placed against the holder's client area (which has no
  // size), not scaled.
  RCPtr<LTestControl> Standalone(const DescriptorSpec &spec) {
    // The holder is made on first use and then kept, so later controls of one test get the same
    // parent. Tests rename the spec between calls to give them different names.
    if (mHolder.IsNull()) mHolder = CreateControl(MakeDescriptor({L"holder"}));
    return CreateControl(MakeDescriptor(spec), RCPtr<LControl>(mHolder));
  }
  // Not reset by a TearDown and SetUp within a test. The tests that restart the fixture in a loop
  // use Root alone.
  RCPtr<LTestControl> mHolder;

  // A root control filling a window of the client size at the DPI, with the children.
  RCPtr<LTestControl> Root(std::vector<RCPtr<LControlDescriptor>> children,
                           SizeT<int32_t> clientSize = {300, 200}, uint32_t dpi = 96) {
    DescriptorSpec spec{L"root"};
    spec.children = std::move(children);
    return InstallRoot(MakeRootWindow(clientSize, dpi), MakeDescriptor(spec));
  }
};

// Varies only the horizontal placement. The vertical one stays at offset 0 and size 10.
RCPtr<LLayoutDescriptor> Placed(const PositionPlacement &x, float anchor, const SizePlacement &width) {
  RCPtr<LLayoutDescriptor> layout = FixedLayout(0, 0, 10, 10);
  layout->positionX = x;
  layout->anchorX = anchor;
  layout->sizeX = width;
  return layout;
}

// Builds a descriptor with a layout and no look, font or text of its own, so that placement alone
// decides the rectangle.
RCPtr<LControlDescriptor> Child(const wchar_t *name, const RCPtr<LLayoutDescriptor> &layout) {
  DescriptorSpec spec{name};
  spec.layout = layout;
  return MakeDescriptor(spec);
}

// The client width is 300 pixels at both scales, so relative parts come out the same and only
// absolute offsets grow by 1.5.
TEST_F(LayoutTest, HorizontalPlacementsAtBothScales) {
  struct Case {
    const char *what;
    PositionPlacement position;
    float anchor;
    SizePlacement size;
    double x[2];      // at scale 1 and 1.5
    double width[2];
  };
  // Centred: the position is 0.5 * 300 = 150, less half the width, giving 100 for a width of 100
  // and 75 for 150. A client or parent size names an edge, not a width: 0.25 * 300 = 75 lies left
  // of 150, so anchor 0 leaves no width, while anchor 1 makes 150 the right edge and spans 75 to
  // 150. In the last case 5 * 1.5 = 7.5 is rounded to 8.
  const Case cases[] = {
      {"centred fixed size", {kPositionClient, L"", 0.5f, 0}, 0.5f, {kSizeSelf, L"", 0, 100},
       {100, 75}, {100, 150}},
      {"far edge left of the position, anchor 0", {kPositionClient, L"", 0.5f, 0}, 0.0f,
       {kSizeClient, L"", 0.25f, 0}, {150, 150}, {0, 0}},
      {"far edge left of the position, anchor 1", {kPositionClient, L"", 0.5f, 0}, 1.0f,
       {kSizeClient, L"", 0.25f, 0}, {75, 75}, {75, 75}},
      {"absolute offsets scale", {kPositionClient, L"", 0.0f, 20}, 0.0f, {kSizeSelf, L"", 0, 30},
       {20, 30}, {30, 45}},
      {"against the parent's outline", {kPositionParent, L"", 0.1f, 0}, 0.0f,
       {kSizeParent, L"", 0.9f, 0}, {30, 30}, {240, 240}},
      {"a negative self size is none", {kPositionClient, L"", 0, 5}, 0.0f, {kSizeSelf, L"", 0, -8},
       {5, 8}, {0, 0}},
  };
  for (int32_t scaleIndex = 0; scaleIndex < 2; ++scaleIndex) {
    for (const Case &c : cases) {
      SCOPED_TRACE(std::string(c.what) + (scaleIndex == 0 ? " at 96 DPI" : " at 144 DPI"));
      const RCPtr<LTestControl> root =
          Root({Child(L"c", Placed(c.position, c.anchor, c.size))}, {300, 200},
               scaleIndex == 0 ? 96 : 144);
      // This refers to a rectangle inside the control, so it must not be read after the TearDown
      // below.
      const RectT<double> &rect = root->GetChild(L"c")->GetRect();
      EXPECT_EQ(rect.x, c.x[scaleIndex]);
      EXPECT_EQ(rect.width, c.width[scaleIndex]);
      // Each case gets a fresh fixture. The final SetUp leaves one standing for the TearDown that
      // the test framework runs itself.
      TearDown();
      SetUp();
    }
  }
}

TEST_F(LayoutTest, SiblingReferences) {
  RCPtr<LLayoutDescriptor> anchor = FixedLayout(40, 10, 60, 30);
  // "~WID~" before a position's name names the same sibling.
  RCPtr<LLayoutDescriptor> after = FixedLayout(0, 0, 10, 10);
  // The right edge of anchor is 40 + 60 = 100, and the offset of 5 gives x = 105.
  after->positionX = {kPositionSibling, L"~WID~anchor", 1.0f, 5};
  // The width comes from the sibling's height: 2 * 30 + 1 = 61.
  after->sizeX = {kSizeSiblingHeight, L"anchor", 2.0f, 1};
  RCPtr<LLayoutDescriptor> below = FixedLayout(0, 0, 10, 10);
  below->positionY = {kPositionSibling, L"anchor", 1.0f, 0};
  below->sizeY = {kSizeSibling, L"anchor", 1.0f, 20};  // far edge 20 below the sibling's bottom
  RCPtr<LLayoutDescriptor> lost = FixedLayout(0, 0, 10, 10);
  // A name that matches no sibling drops the relative part and leaves the absolute offsets, here x
  // = 7 and width 9.
  lost->positionX = {kPositionSibling, L"nobody", 1.0f, 7};
  lost->sizeX = {kSizeSiblingWidth, L"nobody", 1.0f, 9};
  const RCPtr<LTestControl> root =
      Root({Child(L"anchor", anchor), Child(L"after", after), Child(L"below", below), Child(L"lost", lost)});
  EXPECT_EQ(root->GetChild(L"after")->GetRect(), (RectT<double>{105, 0, 61, 10}));
  // The top is the sibling's bottom, 10 + 30 = 40, and the far edge is 20 below that at 60, so the
  // height is 20.
  EXPECT_EQ(root->GetChild(L"below")->GetRect(), (RectT<double>{0, 40, 10, 20}));
  EXPECT_EQ(root->GetChild(L"lost")->GetRect(), (RectT<double>{7, 0, 9, 10}));
}

TEST_F(LayoutTest, ButtonsSideBySideEachTakeAShareOfTheClientArea) {
  const float positions[] = {0.0f, 0.09f, 0.18f};
  // These are far edges, not widths. For b1 the control runs from 0.09 * 1000 = 90 to 0.14 * 1000
  // = 140.
  const float edges[] = {0.05f, 0.14f, 0.23f};
  const wchar_t *names[] = {L"b0", L"b1", L"b2"};
  std::vector<RCPtr<LControlDescriptor>> buttons;
  for (int i = 0; i < 3; ++i) {
    buttons.push_back(Child(names[i], Placed({kPositionClient, L"", positions[i], 0}, 0.0f,
                                             {kSizeClient, L"", edges[i], 0})));
  }
  const RCPtr<LTestControl> root = Root(buttons, {1000, 100});
  for (const wchar_t *name : {L"b0", L"b1", L"b2"}) {
    // The comparison is exact although these floats do not represent the decimals exactly, so it
    // also checks that the edges come out whole.
    EXPECT_EQ(root->GetChild(name)->GetRect().width, 50) << Narrow(name);
  }
  EXPECT_EQ(root->GetChild(L"b1")->GetRect().x, 90);
}

TEST_F(LayoutTest, DockedChildKeepsItsPlaceInViewWhenTheParentScrolls) {
  RCPtr<LLayoutDescriptor> docked = FixedLayout(0, 10, 20, 20);
  docked->dockedY = true;
  const RCPtr<LTestControl> root = Root({Child(L"docked", docked), Child(L"plain", FixedLayout(0, 10, 20, 20))});
  // Rectangles are in the parent's scrolled content. Keeping its place in view therefore means
  // that the docked child's y grows by the scroll offset, 10 + 40 = 50, while the plain child
  // keeps 10.
  root->SetScrollOffset({0, 40});
  EXPECT_EQ(root->GetChild(L"docked")->GetRect().y, 50);
  EXPECT_EQ(root->GetChild(L"plain")->GetRect().y, 10);
}

TEST_F(LayoutTest, MinimumSizeFromChildren) {
  struct Case {
    float anchor;
    double absolute;
    double position;
    double size;
  };
  const Case cases[] = {{0.0f, 10, 0, 210}, {0.5f, 10, -60, 220}, {0.0f, 0, 0, 200}, {0.5f, 0, -50, 200}};
  for (const Case &c : cases) {
    DescriptorSpec spec{L"box"};
    spec.layout = FixedLayout(0, 0, 100, 30);
    spec.layout->anchorX = c.anchor;
    spec.children = {Child(L"content", FixedLayout(0, 0, 200, 20))};
    const RCPtr<LTestControl> box = CreateControl(MakeDescriptor(spec));
    // The limit is set on the finished control and the start values are passed in, so each case
    // starts from the same 100 by 30 whatever creation did.
    box->GetLayout()->minSizeX = {kLimitSet, L"Children", 1.0f, c.absolute};
    PointT<double> position{0, 0};
    SizeT<double> size{100, 30};
    EXPECT_EQ(box->ComputeMinimumSize(position, size), 1);
    EXPECT_EQ(position.x, c.position) << c.anchor << " " << c.absolute;
    EXPECT_EQ(size.width, c.size) << c.anchor << " " << c.absolute;
  }
}

TEST_F(LayoutTest, LimitsWithoutChildrenOrBeyondTheAnchorRange) {
  DescriptorSpec spec{L"box"};
  spec.layout = FixedLayout(0, 0, 100, 30);
  // Limits taken from children have nothing to measure in a control without any. Both are ignored
  // and the box keeps its 100 by 30.
  spec.layout->minSizeX = {kLimitSet, L"Children", 1.0f, 0};
  spec.layout->maxSizeY = {kLimitSet, L"Children", 1.0f, 0};
  const RCPtr<LTestControl> box = Standalone(spec);
  EXPECT_EQ(box->GetRect(), (RectT<double>{0, 0, 100, 30}));
  // An anchor at the far edge cannot grow the control towards it.
  spec.children = {Child(L"content", FixedLayout(0, 0, 200, 20))};
  spec.name = L"stuck";
  const RCPtr<LTestControl> stuck = Standalone(spec);
  // Changed after creation, so the failure is met in the direct call below and not while the
  // control is being made.
  stuck->GetLayout()->anchorX = 1.0f;
  stuck->GetLayout()->minSizeX.absoluteOffset = 10;
  PointT<double> position{0, 0};
  SizeT<double> size{100, 30};
  EXPECT_EQ(stuck->ComputeMinimumSize(position, size), E_FAIL);
  // The failure leaves the caller's size as it was, although the content would need 200.
  EXPECT_EQ(size.width, 100);
}

// A maximum of 0 means no maximum, so the control fills the 1200 pixels. Otherwise the maximum
// scales with the DPI: 675 * 1.5 = 1012.5.
TEST_F(LayoutTest, FixedMaximumSizes) {
  const struct {
    double maximum;
    uint32_t dpi;
    double width;
  } cases[] = {{0, 96, 1200}, {675, 96, 675}, {675, 144, 1012.5}};
  for (const auto &c : cases) {
    RCPtr<LLayoutDescriptor> layout = Placed({kPositionClient, L"", 0, 0}, 0.0f, {kSizeClient, L"", 1, 0});
    layout->maxSizeX.absoluteOffset = c.maximum;
    const RCPtr<LTestControl> root = Root({Child(L"wide", layout)}, {1200, 100}, c.dpi);
    // A fractional limit is rounded down, so 1012.5 gives 1012 and the control never passes its
    // maximum.
    EXPECT_EQ(root->GetChild(L"wide")->GetRect().width, std::floor(c.width)) << c.maximum << " " << c.dpi;
    TearDown();
    SetUp();
  }
}

TEST_F(LayoutTest, ExpandingTextStopsAtTheMaximumAndWraps) {
  DescriptorSpec spec{L"label"};
  spec.layout = FixedLayout(0, 0, 50, 20);
  spec.layout->maxSizeX.absoluteOffset = 150;
  spec.looks = {SolidLook(0xFFFFFFFF, 0, WholeText())};
  spec.font = LFontDescriptor::Create();
  spec.font->SetXOverflow(LFontDescriptor::kOverflowExpand);
  // The text has 22 characters and each measures 10 wide here, so it wants 220 pixels and meets
  // the maximum at 150.
  spec.strings = {{L"LABEL", L"twenty-two characters!"}};
  const RCPtr<LTestControl> label = Standalone(spec);
  EXPECT_EQ(label->GetRect().width, 150);
  EXPECT_TRUE(label->GetLook(-1)->GetLabel()->IsWrapping());
  // Without the maximum it grows to its text.
  spec.layout->maxSizeX.absoluteOffset = 0;
  spec.name = L"free";
  EXPECT_EQ(Standalone(spec)->GetRect().width, 220);
}

TEST_F(LayoutTest, DesiredExtentOfExpandingTextLeavesThePlacementAlone) {
  DescriptorSpec spec{L"label"};
  spec.layout = FixedLayout(0, 0, 100, 10);
  spec.looks = {SolidLook(0xFFFFFFFF, 0, WholeText())};
  spec.font = LFontDescriptor::Create();
  spec.font->SetYOverflow(LFontDescriptor::kOverflowExpand);
  spec.strings = {{L"LABEL", L"one\ntwo\nthree"}};
  const RCPtr<LTestControl> label = Standalone(spec);
  // Axis 1 is the vertical one. Three lines of 20 make 60, although the control itself is only 10
  // high.
  EXPECT_EQ(label->GetDesiredExtent(1), 60);
  // Asking for the extent must not write to the layout. The stored size is still the fixed 10
  // after the query.
  EXPECT_EQ(label->GetLayout()->sizeY.kind, kSizeSelf);
  EXPECT_EQ(label->GetLayout()->sizeY.absoluteOffset, 10);
  // A plain fixed size answers its minimum as stored.
  spec.font = nullptr;
  spec.layout->minSizeY.absoluteOffset = 7;
  spec.name = L"fixed";
  // The answer is the minimum of 7 and not the fixed height of 10.
  EXPECT_EQ(Standalone(spec)->GetDesiredExtent(1), 7);
}

// Labels made from one descriptor show one text; each grows to it in every layout pass, and
// the text is measured once for all of them.
TEST_F(LayoutTest, LabelsSharingATextMeasureItOnce) {
  const std::wstring text(1000, L'x');
  DescriptorSpec label{L"label"};
  label.layout = FixedLayout(0, 0, 50, 20);
  label.looks = {SolidLook(0xFFFFFFFF, 0, WholeText())};
  label.font = LFontDescriptor::Create();
  label.font->SetXOverflow(LFontDescriptor::kOverflowExpand);
  label.font->SetYOverflow(LFontDescriptor::kOverflowExpand);
  label.strings = {{L"LABEL", text}};
  const RCPtr<LControlDescriptor> shared = MakeDescriptor(label);
  std::vector<RCPtr<LControlDescriptor>> labels;
  for (int i = 0; i < 30; ++i) {
    // The labels must come from the one shared descriptor: that is how they show the same text.
    labels.push_back(shared->CreateSubControlDescriptor((L"l" + std::to_wstring(i)).c_str()));
  }
  const auto &measurer =
      dynamic_cast<const CFixedAdvanceMeasurementRenderer &>(*mServices.mMeasurementRenderer);
  // Read before Root, because building the tree already lays out and measures the labels.
  const int64_t before = measurer.GetMeasuredCharacters();
  const RCPtr<LTestControl> root = Root(labels);
  for (int i = 0; i < 30; ++i) {
    // Shows that each label really grew to its text, 1000 characters of 10 pixels. A low count
    // would prove nothing if they had not.
    ASSERT_EQ(root->GetChild((L"l" + std::to_wstring(i)).c_str())->GetRect().width, 10000);
  }
  // Measuring separately would cost 30 * 1000 characters. The bound of 2000 leaves room for some
  // extra measuring but not for a second full pass over the text.
  EXPECT_LT(measurer.GetMeasuredCharacters() - before, 2 * static_cast<int64_t>(text.size()));
}

// Labels that grow to their long texts, stop at a maximum width and wrap: a layout pass unwraps,
// measures the widest paragraph, wraps again at the maximum and measures the height. What the
// first pass measured serves every later one while neither text, font nor width changes, also
// when the shared layouts keep none of it (a bound smaller than any layout keeps only the last).
TEST_F(LayoutTest, LongLabelsAreMeasuredInTheFirstLayoutPassOnly) {
  // The bound is a static setting that outlives the test. Restoring it in the destructor also
  // covers the early return of a failed ASSERT.
  struct SBound {
    int64_t old;
    explicit SBound(int64_t bytes) : old(LFontText::SetSharedLayoutsBound(bytes)) {}
    ~SBound() { LFontText::SetSharedLayoutsBound(old); }
  };
  // Has to be in place before the labels are built, since they are measured during the build.
  const SBound keepsOnlyTheLast(0);
  std::vector<RCPtr<LControlDescriptor>> labels;
  // Two different texts are needed: with room for only the last layout, each label pushes the
  // other's out of the shared store.
  for (const wchar_t letter : {L'a', L'b'}) {
    DescriptorSpec label{std::wstring(1, letter).c_str()};
    label.layout = FixedLayout(0, 0, 50, 20);
    label.layout->maxSizeX.absoluteOffset = 150;
    label.looks = {SolidLook(0xFFFFFFFF, 0, WholeText())};
    label.font = LFontDescriptor::Create();
    label.font->SetXOverflow(LFontDescriptor::kOverflowExpand);
    label.font->SetYOverflow(LFontDescriptor::kOverflowExpand);
    label.strings = {{L"LABEL", std::wstring(20000, letter)}};
    labels.push_back(MakeDescriptor(label));
  }
  const auto &measurer =
      dynamic_cast<const CFixedAdvanceMeasurementRenderer &>(*mServices.mMeasurementRenderer);
  // The only place where measuring is allowed. The counter is read again before each later pass.
  const RCPtr<LTestControl> root = Root(labels);
  // 14 characters a line in 150 pixels.
  ASSERT_EQ(root->GetChild(L"a")->GetRect().height, 20000 / 14 * 20 + 20);
  // The heights differ from each other so that each pass has new bounds to work on, while the
  // width stays at 300.
  for (const int32_t height : {200, 240, 280}) {
    SCOPED_TRACE(testing::Message() << "a pass at a height of " << height);
    const int64_t measured = measurer.GetMeasuredCharacters();
    root->Relayout(300, height);
    EXPECT_EQ(root->GetChild(L"b")->GetRect().width, 150);
    // 20000 / 14 gives 1428 full lines, and the 8 characters left over need one more, so 1429.
    EXPECT_EQ(root->GetChild(L"b")->GetLook(-1)->GetLabel()->GetLineCount(), 20000 / 14 + 1);
    // Equality, not a bound: a later pass may not measure a single further character.
    EXPECT_EQ(measurer.GetMeasuredCharacters(), measured);
  }
}

TEST_F(LayoutTest, SetBoundsChainsToLaterSiblingsAndSkipsChildrenForAMove) {
  RCPtr<LLayoutDescriptor> follower = FixedLayout(0, 0, 10, 10);
  // The follower starts at the leader's right edge, so it depends on both the position and the
  // width of the leader: 10 + 20 = 30 at first.
  follower->positionX = {kPositionSibling, L"leader", 1.0f, 0};
  DescriptorSpec leader{L"leader"};
  leader.layout = FixedLayout(10, 0, 20, 10);
  RCPtr<LLayoutDescriptor> inner = FixedLayout(0, 0, 10, 10);
  // Ties the child's width to the leader's client area, so a resize of the leader shows in the
  // child.
  inner->sizeX = {kSizeClient, L"", 1.0f, 0};
  leader.children = {Child(L"inner", inner)};
  const RCPtr<LTestControl> root = Root({MakeDescriptor(leader), Child(L"follower", follower)});
  const RCPtr<LControl> leaderControl = root->GetChild(L"leader");
  EXPECT_EQ(root->GetChild(L"follower")->GetRect().x, 30);
  // The same rectangle again changes nothing and invalidates nothing.
  RectRegion before;
  // Taking the region also empties it. This first call discards what building the tree left dirty,
  // so the second one shows the effect of SetBounds alone.
  root->GetRootWindowSlot()->TakeDirtyRegion(before);
  EXPECT_EQ(leaderControl->SetBounds({10, 0}, {20, 10}), S_FALSE);
  RectRegion after;
  root->GetRootWindowSlot()->TakeDirtyRegion(after);
  EXPECT_TRUE(after.IsEmpty());
  // A move: the follower moves with it, the child keeps its size.
  EXPECT_EQ(leaderControl->SetBounds({50, 0}, {20, 10}), S_OK);
  EXPECT_EQ(root->GetChild(L"follower")->GetRect().x, 70);
  EXPECT_EQ(leaderControl->GetChild(L"inner")->GetRect().width, 20);
  // A resize relayouts the children.
  EXPECT_EQ(leaderControl->SetBounds({50, 0}, {40, 10}), S_OK);
  EXPECT_EQ(leaderControl->GetChild(L"inner")->GetRect().width, 40);
  // The resize moves the leader's right edge to 50 + 40 = 90, and the follower goes with it.
  EXPECT_EQ(root->GetChild(L"follower")->GetRect().x, 90);
}

TEST_F(LayoutTest, TheLayoutQueueDropsOnlyARepeatOfItsLastEntry) {
  const RCPtr<LTestControl> root = Root({Child(L"a", FixedLayout(0, 0, 5, 5)), Child(L"b", FixedLayout(0, 0, 5, 5))});
  LRootWindow &window = *root->GetRootWindowSlot();
  // Drains what building the tree queued, so the counts below start from zero.
  window.ProcessLayoutQueue(INT32_MAX);
  const RCPtr<LControl> a = root->GetChild(L"a");
  const RCPtr<LControl> b = root->GetChild(L"b");
  EXPECT_EQ(window.QueueLayout(a), 1);
  // QueueLayout returns the length of the queue. It stays at 1 here, because a is already the last
  // entry.
  EXPECT_EQ(window.QueueLayout(a), 1);
  EXPECT_EQ(window.QueueLayout(b), 2);
  // An earlier entry for a does not count as a repeat, since b now stands between them.
  EXPECT_EQ(window.QueueLayout(a), 3);
  EXPECT_EQ(window.QueueLayout(nullptr), E_INVALIDARG);
  std::vector<std::string> names;
  for (int32_t i = 0; i < window.GetLayoutQueue().GetCount(); ++i) {
    names.push_back(Narrow((*window.GetLayoutQueue().GetConstPtrAt(static_cast<uint32_t>(i)))->GetName()));
  }
  EXPECT_EQ(names, (std::vector<std::string>{"a", "b", "a"}));
  // The argument limits how many entries are handled and the result tells how many were, so one of
  // the three remains.
  EXPECT_EQ(window.ProcessLayoutQueue(2), 2);
  EXPECT_EQ(window.GetLayoutQueue().GetCount(), 1);
}

TEST_F(LayoutTest, ControlsSizedByTheirContentAreLaidOutInTheIdlePass) {
  RCPtr<LLayoutDescriptor> boxLayout = FixedLayout(0, 0, 10, 10);
  boxLayout->minSizeX = {kLimitSet, L"Children", 1.0f, 0};
  DescriptorSpec box{L"box"};
  box.layout = boxLayout;
  box.children = {Child(L"content", FixedLayout(0, 0, 40, 5))};
  const RCPtr<LTestControl> root = Root({MakeDescriptor(box)});
  const RCPtr<LControl> boxControl = root->GetChild(L"box");
  const RCPtr<LControl> content = boxControl->GetChild(L"content");
  EXPECT_EQ(boxControl->GetRect().width, 40);
  AnchoredPosition position;
  SizePlacement size;
  // The setter takes position and size together, so both are read first and only the offset is
  // changed.
  content->GetPositionPlacement(0, position, size);
  size.absoluteOffset = 70;
  content->SetPositionPlacement(0, position, size);
  EXPECT_EQ(content->GetRect().width, 70);
  // The box is deliberately checked while still at 40: a change in the content does not resize the
  // parent at once, and code that reads the parent's size before the idle pass sees the old value.
  EXPECT_EQ(boxControl->GetRect().width, 40);
  root->GetRootWindowSlot()->ProcessKeyQueue(false);
  EXPECT_EQ(boxControl->GetRect().width, 70);
}

TEST_F(LayoutTest, AControlThatLosesItsSizePassesTheFocusUp) {
  const RCPtr<LTestControl> root = Root({Child(L"field", FixedLayout(0, 0, 40, 10))});
  const RCPtr<LControl> field = root->GetChild(L"field");
  ASSERT_EQ(field->SetFocus(true), S_OK);
  EXPECT_TRUE(field->HasFocus());
  // One side of zero is enough to lose the focus, as the height is still 10. The focus goes to the
  // parent and does not simply vanish.
  field->SetBounds({0, 0}, {0, 10});
  EXPECT_FALSE(field->HasFocus());
  EXPECT_TRUE(root->HasFocus());
}

TEST_F(LayoutTest, ARootControlOfFixedSizeKeepsItsWindowAtThatSize) {
  DescriptorSpec spec{L"dialog"};
  spec.layout = FixedLayout(0, 0, 320, 240);
  const RCPtr<LRootWindow> window = MakeRootWindow({320, 240});
  RCPtr<LControl> control;
  // Created directly instead of through InstallRoot, because the control has to keep its own fixed
  // size here.
  LControl::Create<LTestControl>(control, nullptr, MakeDescriptor(spec), window);
  control->SetRootWindow(window);
  // Installed as it is, without filling the window.
  window->ProcessLayoutQueue(INT32_MAX);
  // Plays a native resize: the window already has the new size when the control is told of it.
  Native().mClientSize = {500, 400};
  control->Relayout(500, 400);
  // Guards the call to back(), which is undefined on an empty vector.
  ASSERT_FALSE(Native().mClientAreas.empty());
  const RectT<int32_t> area = Native().mClientAreas.back();
  // The answer to the 500 by 400 window is a request for a client area of the control's own 320 by
  // 240.
  EXPECT_EQ(area.width, 320);
  EXPECT_EQ(area.height, 240);
  EXPECT_EQ(area.x, Native().mScreenOrigin.x);
}

TEST_F(LayoutTest, PlacementAccessorsWorkInScaledUnits) {
  const RCPtr<LTestControl> root = Root({Child(L"c", FixedLayout(0, 0, 10, 10))}, {300, 200}, 144);
  const RCPtr<LControl> c = root->GetChild(L"c");
  AnchoredPosition position;
  SizePlacement size;
  ASSERT_EQ(c->GetPositionPlacement(0, position, size), S_OK);
  // Axes are 0 and 1, and any other is refused. The values from the call before are used again
  // below.
  EXPECT_EQ(c->GetPositionPlacement(2, position, size), E_INVALIDARG);
  position.placement.absoluteOffset = 30;
  // Stored unscaled, read back scaled: the request differs from what is stored.
  EXPECT_EQ(c->SetPositionPlacement(0, position, size), S_FALSE);
  // At 144 DPI the scale is 1.5, so the requested 30 is stored as 30 / 1.5 = 20.
  EXPECT_EQ(c->GetLayout()->positionX.absoluteOffset, 20);
  c->GetPositionPlacement(0, position, size);
  EXPECT_EQ(position.placement.absoluteOffset, 30);
  EXPECT_EQ(c->GetRect().x, 30);
  LimitPlacement minimum;
  LimitPlacement maximum;
  EXPECT_EQ(c->GetSizeLimitPlacements(5, minimum, maximum), E_INVALIDARG);
  maximum.absoluteOffset = 12;
  EXPECT_EQ(c->SetSizeLimitPlacements(0, minimum, maximum), S_OK);
  // Limits are in scaled units too: the width was 10 * 1.5 = 15 and is now cut to 12.
  EXPECT_EQ(c->GetRect().width, 12);
  // A control without a root window is not scaled.
  EXPECT_EQ(CreateControl(MakeDescriptor({L"free"}))->GetScaleFactor(), 1.0f);
}

TEST_F(LayoutTest, ExpandAndCollapseStepOneUnitPerMillisecondUntilTheLimits) {
  RCPtr<LLayoutDescriptor> layout = FixedLayout(0, 0, 50, 40);
  const RCPtr<LTestControl> root = Root({Child(L"drawer", layout)});
  const RCPtr<LControl> drawer = root->GetChild(L"drawer");
  EXPECT_EQ(drawer->BeginExpand(1), E_FAIL);  // no maximum
  // An axis that does not exist answers E_FAIL here, unlike the placement accessors, which answer
  // E_INVALIDARG.
  EXPECT_EQ(drawer->BeginExpand(2), E_FAIL);
  LimitPlacement minimum;
  LimitPlacement maximum;
  maximum.absoluteOffset = 150;
  drawer->SetSizeLimitPlacements(1, minimum, maximum);
  EXPECT_EQ(drawer->BeginExpand(1), S_OK);
  // An expansion that is already running is left alone, and S_FALSE says so.
  EXPECT_EQ(drawer->BeginExpand(1), S_FALSE);
  LRootWindow &window = *root->GetRootWindowSlot();
  mClock.Advance(30);
  window.ProcessKeyQueue(true);
  // The step follows the test clock: 40 + 30 milliseconds = 70.
  EXPECT_EQ(drawer->GetRect().height, 70);
  mClock.Advance(500);
  window.ProcessKeyQueue(true);
  // 70 + 500 would be 570, so the step is cut off at the maximum of 150.
  EXPECT_EQ(drawer->GetRect().height, 150);
  mClock.Advance(10);
  window.ProcessKeyQueue(true);  // no change: the expansion ends
  // Reaching the limit does not end the idle request by itself. It takes one further pass that
  // finds nothing to change.
  EXPECT_EQ(drawer->GetIdleRequestCount(), 0);
  EXPECT_EQ(drawer->BeginCollapse(1), S_OK);
  mClock.Advance(1000);
  window.ProcessKeyQueue(true);
  // With no minimum set the collapse runs down to 0, and 150 - 1000 does not become negative.
  EXPECT_EQ(drawer->GetRect().height, 0);
  // The animation writes its result into the stored placement, so a later layout pass keeps the
  // height it reached.
  EXPECT_EQ(drawer->GetLayout()->sizeY.absoluteOffset, 0);
  mClock.Advance(5);
  window.ProcessKeyQueue(true);
  EXPECT_EQ(drawer->GetIdleRequestCount(), 0);
}

TEST_F(LayoutTest, ADpiChangeScalesFontsAndPlacements) {
  DescriptorSpec spec{L"root"};
  spec.font = LFontDescriptor::Create();
  spec.font->SetSize(10.0f);
  spec.children = {Child(L"c", FixedLayout(10, 10, 40, 20))};
  const RCPtr<LRootWindow> window = MakeRootWindow({400, 300});
  const RCPtr<LTestControl> root = InstallRoot(window, MakeDescriptor(spec));
  EXPECT_EQ(root->GetFont()->GetSize(), 10.0f);
  window->OnDpiChanged(144, 144);
  // The rectangles are checked only after the queue has been worked off, so that all pending
  // layouts are done.
  window->ProcessLayoutQueue(INT32_MAX);
  EXPECT_EQ(root->GetFont()->GetSize(), 15.0f);
  // 144 / 96 = 1.5, applied to position and size alike: 10 becomes 15, 40 becomes 60 and 20
  // becomes 30.
  EXPECT_EQ(root->GetChild(L"c")->GetRect(), (RectT<double>{15, 15, 60, 30}));
  // The child's descriptor names no font. Its 15 shows that the scale was applied once, as a
  // second time would give 22.5.
  EXPECT_EQ(root->GetChild(L"c")->GetFont()->GetSize(), 15.0f);
}

}  // namespace
}  // namespace ZR::Testing
