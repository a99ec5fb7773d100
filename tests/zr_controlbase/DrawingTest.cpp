// Drawing and invalidation: the order of looks, hooks and children as the recording renderer
// sees them with origin, clip and alpha; unclipped controls in the second pass by z order;
// scrolling; clip flags; the dirty region of the root window and the paint pass.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/ControlTestSupport.h"

namespace ZR::Testing {
namespace {

// Paints a window into a recording renderer and compares the recorded fills, as lines of text,
// with the expected ones; other tests compare the dirty rectangles. Window installs a root built
// from Box specs, Paint runs one pass and turns each fill into a line through Describe, and Dirty
// hands out the invalidated area. Paint and Dirty both empty the window's dirty region, so a test
// calls one of them before the step it wants to measure. The colours are opaque ARGB values, so
// transparency shows up only in a line's alpha.
constexpr uint32_t kGray = 0xFF808080;
constexpr uint32_t kRed = 0xFFFF0000;
constexpr uint32_t kBlue = 0xFF0000FF;
constexpr uint32_t kGreen = 0xFF00FF00;

// One fill as a line: its colour, the origin it was drawn at, its clip and its alpha.
std::string Describe(const LRecordingRenderer::Drawing &drawing) {
  char text[200];
  // The %g format drops trailing zeros, so whole numbers appear as 10 or 1 and a half as 0.5; the
  // expected strings rely on this. A text longer than the buffer would be cut, not overrun it.
  std::snprintf(text, sizeof text, "%s %08X at (%g,%g) clip (%g,%g,%g,%g) alpha %g",
                drawing.name.c_str(), drawing.color.ToARGB(), drawing.origin.x, drawing.origin.y,
                drawing.clip.x, drawing.clip.y, drawing.clip.width, drawing.clip.height,
                static_cast<double>(drawing.alpha));
  return text;
}

class DrawingTest : public ControlBaseTest {
 protected:
  RCPtr<LTestControl> Window(DescriptorSpec spec, SizeT<int32_t> size = {200, 100}) {
    mWindow = MakeRootWindow(size);
    return InstallRoot(mWindow, MakeDescriptor(spec));
  }

  // Paints the whole window (or what is dirty) and returns the fills, one line each.
  std::vector<std::string> Paint(bool dirtyOnly = false) {
    const RCPtr<LRenderContextInfo> context = mRenderer->MakeContext();
    mRenderer->RenderStart(context);
    RectRegion region;
    // The dirty region is taken even when the whole window is painted, so that nothing old is left
    // over for a later Paint(true) or Dirty.
    mWindow->TakeDirtyRegion(region);
    if (!dirtyOnly) {
      region.Clear();
      region.AddRect(0, 0, mWindow->GetClientSize().width, mWindow->GetClientSize().height);
    }
    mWindow->Paint(region);
    mRenderer->RenderFinish(context);
    std::vector<std::string> lines;
    // Taking the drawings also empties the recorder, so a second Paint in the same test returns
    // only its own fills.
    for (const LRecordingRenderer::Drawing &drawing : mRenderer->TakeDrawings()) {
      lines.push_back(Describe(drawing));
    }
    return lines;
  }

  std::vector<EdgeRect> Dirty() {
    RectRegion region;
    // Taking the region clears it in the window. Some tests call this only for that effect and
    // ignore the rectangles, which come as edges, not as sizes.
    mWindow->TakeDirtyRegion(region);
    return region.GetRects();
  }

  RCPtr<LRootWindow> mWindow;
};

// Returns the spec and not a finished descriptor, so that a test can still change the layout,
// looks or children. The rectangle is relative to the parent; a root is given zeros here because
// it takes the window's client size.
DescriptorSpec Box(const wchar_t *name, RectT<double> rect, uint32_t color) {
  DescriptorSpec spec{name};
  spec.layout = FixedLayout(rect.x, rect.y, rect.width, rect.height);
  spec.looks = {SolidLook(color)};
  return spec;
}

TEST_F(DrawingTest, LooksThenChildrenInDrawingOrderWithTheirOriginsAndClips) {
  DescriptorSpec root = Box(L"root", {0, 0, 0, 0}, kGray);
  DescriptorSpec later = Box(L"later", {40, 20, 50, 30}, kBlue);
  // This child is listed first, but its higher z order makes it draw after its sibling, over the
  // part they share.
  later.layout->zOrder = 1;
  root.children = {MakeDescriptor(later), MakeDescriptor(Box(L"first", {10, 10, 50, 30}, kRed))};
  Window(root);
  // Origins are in window coordinates, while each clip is relative to the control's own origin.
  // That is why both children show a clip starting at (0, 0).
  EXPECT_EQ(Paint(), (std::vector<std::string>{
                         "FillRectangle FF808080 at (0,0) clip (0,0,200,100) alpha 1",
                         "FillRectangle FFFF0000 at (10,10) clip (0,0,50,30) alpha 1",
                         "FillRectangle FF0000FF at (40,20) clip (0,0,50,30) alpha 1"}));
}

TEST_F(DrawingTest, OpacityAndLookWeightsMultiply) {
  DescriptorSpec root = Box(L"root", {0, 0, 0, 0}, kGray);
  root.children = {MakeDescriptor(Box(L"faded", {0, 0, 20, 20}, kRed))};
  const RCPtr<LTestControl> control = Window(root);
  const RCPtr<LControl> faded = control->GetChild(L"faded");
  faded->SetOpacity(0.5f);
  // The control's opacity 0.5 times the look's weight 0.5 gives the alpha 0.25 expected below.
  faded->SetLookWeight(0, 0.5f, true);
  const std::vector<std::string> lines = Paint();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[1], "FillRectangle FFFF0000 at (0,0) clip (0,0,20,20) alpha 0.25");
}

// A re-skin applies the new skin's descriptors to the live tree: each control draws the new
// skin's look for the state it is in (a switch that is on shows the new "on" look), and one whose
// look the new skin lacks shows its first look.
TEST_F(DrawingTest, AReskinnedTreeDrawsTheNewLookOfTheStateEachControlIsIn) {
  constexpr uint32_t kYellow = 0xFFFFFF00;
  constexpr uint32_t kCyan = 0xFF00FFFF;
  const struct {
    const char *what;
    std::vector<uint32_t> newLooks;
    const char *switchDrawn;
  } cases[] = {
      {"the new skin has an on look", {kYellow, kCyan},
       "FillRectangle FF00FFFF at (10,10) clip (0,0,20,20) alpha 1"},
      {"the new skin has only an off look", {kYellow},
       "FillRectangle FFFFFF00 at (10,10) clip (0,0,20,20) alpha 1"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    DescriptorSpec onOff = Box(L"switch", {10, 10, 20, 20}, kBlue);
    onOff.looks = {SolidLook(kBlue), SolidLook(kRed)};
    DescriptorSpec before = Box(L"root", {0, 0, 0, 0}, kGray);
    before.children = {MakeDescriptor(onOff)};
    const RCPtr<LTestControl> control = Window(before);
    // Puts the switch into its on state before the re-skin; look index 1 is the state that has to
    // survive it.
    ASSERT_EQ(control->GetChild(L"switch")->SetLook(1), S_OK);

    DescriptorSpec reskinned = Box(L"switch", {10, 10, 20, 20}, kBlue);
    // Box has put in a blue look of its own. It is removed so that the switch has only the looks
    // of the new skin, and a blue fill would mean that the old one stayed.
    reskinned.looks.clear();
    for (const uint32_t colour : c.newLooks) reskinned.looks.push_back(SolidLook(colour));
    DescriptorSpec after = Box(L"root", {0, 0, 0, 0}, kGreen);
    after.children = {MakeDescriptor(reskinned)};
    ASSERT_EQ(control->ApplyDescriptor(MakeDescriptor(after)), S_OK);
    // Runs the layout work that is still queued before painting, so that the fills are recorded
    // with the controls in their final places.
    mWindow->ProcessLayoutQueue(INT32_MAX);
    EXPECT_EQ(Paint(), (std::vector<std::string>{
                           "FillRectangle FF00FF00 at (0,0) clip (0,0,200,100) alpha 1",
                           c.switchDrawn}));
  }
}

TEST_F(DrawingTest, CustomDrawingComesOncePerDirtyRectangleAfterTheLooks) {
  DescriptorSpec root = Box(L"root", {0, 0, 0, 0}, kGray);
  const RCPtr<LTestControl> control = Window(root);
  control->mOnDrawCustom = [](LTestControl &, const RCPtr<LRenderer> &renderer) {
    renderer->FillRectangle({0, 0, 1, 1}, ColorRGBA(kGreen), true);
  };
  // This first paint uses up the dirty region left by the installation, so that only the two small
  // rectangles below remain for the second.
  Paint();
  mWindow->InvalidateRect(0, 0, 10, 10);
  mWindow->InvalidateRect(100, 50, 10, 10);
  // The look is filled for both rectangles before the custom drawing starts, and the custom
  // drawing then runs once for each. The fills of one kind differ only in their clip.
  EXPECT_EQ(Paint(true), (std::vector<std::string>{
                         "FillRectangle FF808080 at (0,0) clip (0,0,10,10) alpha 1",
                         "FillRectangle FF808080 at (0,0) clip (100,50,10,10) alpha 1",
                         "FillRectangle FF00FF00 at (0,0) clip (0,0,10,10) alpha 1",
                         "FillRectangle FF00FF00 at (0,0) clip (100,50,10,10) alpha 1"}));
}

TEST_F(DrawingTest, UnclippedControlsComeLastByZOrderThenCollection) {
  DescriptorSpec high = Box(L"high", {0, 0, 10, 10}, kRed);
  high.layout->clip = false;
  high.layout->zOrder = 5;
  DescriptorSpec low = Box(L"low", {0, 0, 10, 10}, kBlue);
  low.layout->clip = false;
  low.layout->zOrder = 2;
  DescriptorSpec same = Box(L"same", {0, 0, 10, 10}, kGreen);
  same.layout->clip = false;
  // The same z order as the first unclipped control makes a tie, which has to be settled by the
  // order of collection.
  same.layout->zOrder = 5;
  // Collected in the order of their parents: high, low, same.
  DescriptorSpec first = Box(L"first", {0, 0, 50, 50}, kGray);
  first.children = {MakeDescriptor(high)};
  DescriptorSpec second = Box(L"second", {50, 0, 50, 50}, kGray);
  second.children = {MakeDescriptor(low), MakeDescriptor(same)};
  DescriptorSpec root = Box(L"root", {0, 0, 0, 0}, kGray);
  root.children = {MakeDescriptor(first), MakeDescriptor(second)};
  Window(root);
  const std::vector<std::string> lines = Paint();
  // The root and the two gray parents fill the first three lines in the clipped pass. The
  // unclipped ones follow: low with z order 2, then high and same, which share 5 and keep their
  // collected order.
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_EQ(lines[3], "FillRectangle FF0000FF at (50,0) clip (0,0,10,10) alpha 1");
  EXPECT_EQ(lines[4], "FillRectangle FFFF0000 at (0,0) clip (0,0,10,10) alpha 1");
  EXPECT_EQ(lines[5], "FillRectangle FF00FF00 at (50,0) clip (0,0,10,10) alpha 1");
}

TEST_F(DrawingTest, AnUnclippedChildIsNotCutByItsParentButAHiddenParentHidesIt) {
  DescriptorSpec outside = Box(L"outside", {30, 30, 40, 40}, kRed);
  outside.layout->clip = false;
  DescriptorSpec parent = Box(L"parent", {10, 10, 50, 50}, kGray);
  parent.children = {MakeDescriptor(outside)};
  DescriptorSpec root = Box(L"root", {0, 0, 0, 0}, kGray);
  root.children = {MakeDescriptor(parent)};
  const RCPtr<LTestControl> control = Window(root);
  const std::vector<std::string> lines = Paint();
  ASSERT_EQ(lines.size(), 3u);
  // The parent ends at 60 in the window, and a clipped child starting at 10 + 30 = 40 would show
  // only 20 pixels each way. Without clipping it keeps its full 40 x 40.
  EXPECT_EQ(lines[2], "FillRectangle FFFF0000 at (40,40) clip (0,0,40,40) alpha 1");
  control->GetChild(L"parent")->SetVisible(false);
  EXPECT_EQ(Paint(), (std::vector<std::string>{
                         "FillRectangle FF808080 at (0,0) clip (0,0,200,100) alpha 1"}));
}

TEST_F(DrawingTest, ScrolledChildrenAreClippedToTheClientAreaExceptThoseDockedOnBothAxes) {
  DescriptorSpec child = Box(L"child", {0, 0, 50, 50}, kRed);
  DescriptorSpec pinned = Box(L"pinned", {0, 0, 100, 5}, kBlue);
  pinned.layout->dockedX = true;
  pinned.layout->dockedY = true;
  DescriptorSpec view = Box(L"view", {0, 0, 100, 100}, kGray);
  // Replaces the look from Box with one that leaves a 10-pixel margin, so the view's client area
  // starts at (10, 10) and differs from its outer rectangle.
  view.looks = {SolidLook(kGray, 10)};
  view.children = {MakeDescriptor(child), MakeDescriptor(pinned)};
  DescriptorSpec root = Box(L"root", {0, 0, 0, 0}, kGray);
  root.children = {MakeDescriptor(view)};
  const RCPtr<LTestControl> control = Window(root);
  control->GetChild(L"view")->SetScrollOffset({20, 20});
  const std::vector<std::string> lines = Paint();
  ASSERT_EQ(lines.size(), 4u);
  // The child at the content's origin shows only from the client area's edge on.
  EXPECT_EQ(lines[2], "FillRectangle FFFF0000 at (-10,-10) clip (20,20,30,30) alpha 1");
  // The docked child stays in view (its position follows the scroll) and is not cut to the
  // client area.
  EXPECT_EQ(lines[3], "FillRectangle FF0000FF at (10,10) clip (0,0,90,5) alpha 1");
}

TEST_F(DrawingTest, ThePassMustDifferFromTheClipFlag) {
  const RCPtr<LTestControl> control = Window(Box(L"root", {0, 0, 0, 0}, kGray));
  const RCPtr<LRenderContextInfo> context = mRenderer->MakeContext();
  mRenderer->RenderStart(context);
  LControl::ControlArray collected;
  RectRegion region;
  region.AddRect(0, 0, 10, 10);
  // The last argument names the pass, and true is the one for unclipped controls. This control is
  // clipped, so it does not belong there and is refused.
  EXPECT_EQ(control->Draw(mRenderer, region, collected, true), E_INVALIDARG);
  mRenderer->RenderFinish(context);
}

TEST_F(DrawingTest, InvalidationIsWidenedAndCutToClippingAncestors) {
  DescriptorSpec root = Box(L"root", {0, 0, 0, 0}, kGray);
  DescriptorSpec parent = Box(L"parent", {20, 20, 100, 50}, kGray);
  parent.children = {MakeDescriptor(Box(L"corner", {0, 0, 30, 30}, kRed)),
                     MakeDescriptor(Box(L"inside", {10, 10, 30, 30}, kRed))};
  root.children = {MakeDescriptor(parent)};
  const RCPtr<LTestControl> control = Window(root);
  Dirty();
  const RCPtr<LControl> parentControl = control->GetChild(L"parent");
  parentControl->GetChild(L"inside")->Invalidate({0, 0, 10, 10}, true);
  // The control lies at (30, 30) in the window, so its area is 30..40 on both axes. One pixel is
  // added on every side, giving 29..41.
  EXPECT_EQ(Dirty(), (std::vector<EdgeRect>{{29, 29, 41, 41}}));
  parentControl->GetChild(L"corner")->Invalidate({0, 0, 10, 10}, true);
  // Widened, the area would begin at 19, but the parent starts at 20 and cuts it there.
  EXPECT_EQ(Dirty(), (std::vector<EdgeRect>{{20, 20, 31, 31}}));
  // Unclipped, it spills over the parent's edge.
  parentControl->GetChild(L"corner")->Invalidate({0, 0, 10, 10}, false);
  EXPECT_EQ(Dirty(), (std::vector<EdgeRect>{{19, 19, 31, 31}}));
  // A hidden control invalidates nothing.
  parentControl->GetChild(L"corner")->SetVisible(false);
  // Hiding the control dirties the place where it was; that is drained first, so the last check
  // sees only what the refused call does.
  Dirty();
  EXPECT_EQ(parentControl->GetChild(L"corner")->Invalidate({0, 0, 10, 10}, true), S_FALSE);
  EXPECT_TRUE(Dirty().empty());
}

TEST_F(DrawingTest, ScrollOffsetsAreRoundedAndAnnouncedOnChange) {
  const RCPtr<LTestControl> control = Window(Box(L"root", {0, 0, 0, 0}, kGray));
  const RCPtr<LNotificationLog> log(new LNotificationLog());
  log->Listen(control, kNidScrollOffsetChange);
  control->SetScrollOffset({10.4, 20.5});
  EXPECT_EQ(control->GetScrollOffset(), (PointT<double>{10, 21}));
  // Rounded, this is (10, 21) again, with 20.5 having gone up to 21 before. The comparison uses
  // the rounded offset, so no second notification goes out.
  control->SetScrollOffset({10.2, 20.6});
  EXPECT_EQ(log->mNames, (std::vector<std::string>{"root NID_SCROLL_OFFSET_CHANGE"}));
}

TEST_F(DrawingTest, TurningClippingOffCountsTheControlAndInvalidatesItWhole) {
  DescriptorSpec parent = Box(L"parent", {20, 20, 30, 30}, kGray);
  parent.children = {MakeDescriptor(Box(L"big", {10, 10, 60, 60}, kRed))};
  DescriptorSpec root = Box(L"root", {0, 0, 0, 0}, kGray);
  root.children = {MakeDescriptor(parent)};
  const RCPtr<LTestControl> control = Window(root);
  const RCPtr<LControl> parentControl = control->GetChild(L"parent");
  Dirty();
  EXPECT_FALSE(parentControl->GetChild(L"big")->SetClipToParent(false));
  // The count is kept in each ancestor up to the root, not only in the direct parent, and has to
  // fall again when clipping is turned back on.
  EXPECT_EQ(parentControl->GetUnclippedDescendantCount(), 1);
  EXPECT_EQ(control->GetUnclippedDescendantCount(), 1);
  // The control spans 30..90 in the window and one pixel is added all round. Its parent ends at 50
  // and no longer cuts it, so the part that now comes into view is repainted too.
  EXPECT_EQ(Dirty(), (std::vector<EdgeRect>{{29, 29, 91, 91}}));
  EXPECT_TRUE(parentControl->GetChild(L"big")->SetClipToParent(true));
  EXPECT_EQ(control->GetUnclippedDescendantCount(), 0);
}

TEST_F(DrawingTest, ColourAtAPointUsesTheActiveLookForIndexesOutOfRange) {
  DescriptorSpec spec = Box(L"root", {0, 0, 0, 0}, kGray);
  spec.looks = {SolidLook(kRed), SolidLook(kBlue)};
  const RCPtr<LTestControl> control = Window(spec);
  control->SetLook(1);
  // Index 9 does not exist, so the active look 1 answers with blue. Index 0 does exist and gives
  // its own colour although it is not active.
  EXPECT_EQ(control->GetColorAtPoint(9, {5, 5}), kBlue);
  EXPECT_EQ(control->GetColorAtPoint(0, {5, 5}), kRed);
}

TEST_F(DrawingTest, TheDirtyRegionIsClippedToTheClientArea) {
  Window(Box(L"root", {0, 0, 0, 0}, kGray));
  Dirty();
  mWindow->InvalidateRect(-10, -10, 20, 20);
  // A rectangle without width is dropped: it adds nothing to the region, and the last area passed
  // on to the native window is still the one before it.
  mWindow->InvalidateRect(0, 0, 0, 5);
  EXPECT_EQ(Dirty(), (std::vector<EdgeRect>{{0, 0, 10, 10}}));
  EXPECT_EQ(Native().mInvalidatedAreas.back(), (RectT<int32_t>{0, 0, 10, 10}));
  // After a resize the whole client area is repainted, whatever was invalidated.
  mWindow->SetRepaintAllFlag(true);
  EXPECT_EQ(Dirty(), (std::vector<EdgeRect>{{0, 0, 200, 100}}));
  // Taking the region also clears the flag, so the full repaint happens once.
  EXPECT_FALSE(mWindow->GetRepaintAllFlag());
}

TEST_F(DrawingTest, APaintDuringAPaintBecomesAFullInvalidation) {
  Window(Box(L"root", {0, 0, 0, 0}, kGray));
  const RCPtr<LRenderContextInfo> context = mRenderer->MakeContext();
  mRenderer->RenderStart(context);
  // The pushed state is what makes the renderer look busy with a paint; the Paint helper draws
  // normally without it. It has to be popped again before the rendering is finished.
  mRenderer->PushState();
  RectRegion region;
  region.AddRect(0, 0, 10, 10);
  mWindow->Paint(region);
  mRenderer->PopState();
  mRenderer->RenderFinish(context);
  // The inner paint draws nothing. It asks the native window once to invalidate everything, so the
  // content is drawn later and not lost.
  EXPECT_EQ(Native().mInvalidateAllCount, 1);
  EXPECT_TRUE(mRenderer->TakeDrawings().empty());
}

TEST_F(DrawingTest, TruncatedText) {
  DescriptorSpec spec = Box(L"label", {0, 0, 100, 20}, kGray);
  spec.looks = {SolidLook(kGray, 0, WholeText())};
  spec.strings = {{L"LABEL", L"0123456789"}};
  DescriptorSpec root = Box(L"root", {0, 0, 0, 0}, kGray);
  root.children = {MakeDescriptor(spec)};
  const RCPtr<LControl> label = Window(root)->GetChild(L"label");
  // The ten characters fit the label's 100 pixels and do not count as truncated; one more
  // character tips it over.
  EXPECT_FALSE(label->IsTextTruncated());
  label->SetText(L"0123456789a");
  EXPECT_TRUE(label->IsTextTruncated());
}

}  // namespace
}  // namespace ZR::Testing
