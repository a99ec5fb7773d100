// Dragging controls: moving within limits, resizing by an edge, the edge auto-scroll, drop
// targets (also beneath an open layer), panning with a flick, and a drag that starts at the press.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/ControlTestSupport.h"

namespace ZR::Testing {
namespace {


// Plays mouse input into a root window on a clock that the test advances itself, then reads
// rectangles, scroll offsets, cursors and recorded hooks. Window has to run first, since Move,
// Press and Release send to the window it stores. Each test sets a control's condition handler
// before the press, because the drag mode is chosen from inside that handler. The steps are then
// press, moves and release, with the fake native cursor and buttons kept in line with every
// message.
class DragTest : public ControlBaseTest {
 protected:
  RCPtr<LTestControl> Window(std::vector<RCPtr<LControlDescriptor>> children,
                             SizeT<int32_t> size = {200, 200}) {
    DescriptorSpec spec{L"root"};
    spec.looks = {SolidLook(kWhite)};
    spec.children = std::move(children);
    mWindow = MakeRootWindow(size);
    return InstallRoot(mWindow, MakeDescriptor(spec));
  }
  void Move(PointT<int32_t> point, uint32_t afterMs = 10) {
    // The clock moves before the message, so each move has a time distance from the last one. Drag
    // velocity is worked out from that: 15 pixels in the default 10 ms are 1500 pixels per second.
    mClock.Advance(afterMs);
    Native().mCursor = point;
    mWindow->OnMouseMove(point, 0, 0);
  }
  void Press(PointT<int32_t> point) {
    Native().mCursor = point;
    // The button state is set before the message goes out, so code that asks the native side
    // during the press sees the button already down. Release clears it first for the same reason.
    Native().mButtons |= kButtonLeft;
    mWindow->OnMouseButton(kMouseActionPress, kButtonLeft, 0, point, 0);
  }
  void Release(PointT<int32_t> point, uint32_t afterMs = 0) {
    mClock.Advance(afterMs);
    Native().mCursor = point;
    Native().mButtons &= ~kButtonLeft;
    mWindow->OnMouseButton(kMouseActionRelease, kButtonLeft, 0, point, 0);
  }
  // The control chooses the drag mode when the left drag begins, as derived controls do.
  static void DragWith(const RCPtr<LTestControl> &control, int32_t mode, int32_t flags) {
    // Mode and flags are captured by value, because the handler runs during later mouse messages,
    // long after this call has returned.
    control->mOnConditions = [mode, flags](LTestControl &self, const RCPtr<LConditionsParam> &param) {
      if (param->TurnedOn(kConditionLeftDragging)) self.SetDragMode(mode, flags);
    };
  }

  RCPtr<LRootWindow> mWindow;
};

RCPtr<LControlDescriptor> Box(const wchar_t *name, RectT<double> rect,
                              std::vector<RCPtr<LControlDescriptor>> children = {}) {
  DescriptorSpec spec{name};
  spec.layout = FixedLayout(rect.x, rect.y, rect.width, rect.height);
  spec.children = std::move(children);
  return MakeDescriptor(spec);
}

TEST_F(DragTest, MovingStopsAtTheEdgeOfTheVisibleArea) {
  const RCPtr<LTestControl> root = Window({Box(L"chip", {10, 10, 20, 20})});
  const RCPtr<LTestControl> chip = Child(root, L"chip");
  DragWith(chip, kDragMoveInLimits, kDragFlagX | kDragFlagY);
  Press({15, 15});
  Move({100, 15});
  // The pointer has moved 85 pixels from the press at 15, so the chip goes from 10 to 95.
  EXPECT_EQ(chip->GetRect().x, 95);
  Move({300, 15});
  EXPECT_EQ(chip->GetRect().x, 180);
  // The pointer moved 285 pixels, but the 20-pixel chip stops at 200 - 20 = 180. The offset
  // reports the 170 pixels really covered, not the pointer's way.
  EXPECT_EQ(chip->GetDragOffset().x, 170);
  Release({300, 15});
  EXPECT_EQ(chip->GetRect().x, 180);
  EXPECT_EQ(chip->GetDragMode(), kDragMoveInLimits);
}

TEST_F(DragTest, ResizingByTheLeftEdgeLeavesAtLeastOnePixel) {
  const RCPtr<LTestControl> root = Window({Box(L"column", {50, 10, 40, 20})});
  const RCPtr<LTestControl> column = Child(root, L"column");
  DragWith(column, kDragResizeInLimits, kDragEdgeLeft);
  Press({50, 15});
  Move({60, 15});
  EXPECT_EQ(column->GetRect(), (RectT<double>{60, 10, 30, 20}));
  Move({150, 15});
  // The right edge stays at 50 + 40 = 90. The pointer asks for a left edge of 150, which would
  // turn the column inside out, so it stops at 89 with a width of 1.
  EXPECT_EQ(column->GetRect(), (RectT<double>{89, 10, 1, 20}));
  Release({150, 15});
}

TEST_F(DragTest, NearTheEdgeTheParentScrollsUnlessTheControlIsAtItsLimit) {
  const RCPtr<LTestControl> root =
      Window({Box(L"view", {0, 0, 100, 100}, {Box(L"slider", {10, 10, 20, 20})})});
  const RCPtr<LControl> view = root->GetChild(L"view");
  const RCPtr<LTestControl> slider = Child(view, L"slider");
  DragWith(slider, kDragMoveWithScroll, kDragFlagX);
  Press({15, 15});
  Move({75, 15});  // 5 pixels into the 30-pixel zone
  EXPECT_TRUE(view->IsAutoScrolling(0));
  EXPECT_EQ(view->GetAutoScrollVelocity(0), 90.0);  // (5 + 1) x 15 pixels per second
  mClock.Advance(1000);
  // Advancing the clock scrolls nothing by itself. Processing the queue applies the elapsed second
  // at 90 pixels per second, giving the offset 90.
  mWindow->ProcessKeyQueue(true);
  EXPECT_EQ(view->GetScrollOffset().x, 90);
  Move({95, 15});  // pressed against the limit: no scrolling
  EXPECT_FALSE(view->IsAutoScrolling(0));
  Release({95, 15});
  // Once scrolling has ended the view must hold no idle request, or it would go on being called
  // for nothing.
  EXPECT_EQ(view->GetIdleRequestCount(), 0);
}

TEST_F(DragTest, DroppingOnTargetsCallsTheirHooksInOrder) {
  const RCPtr<LTestControl> root = Window({Box(L"first", {100, 0, 50, 50}),
                                           Box(L"second", {100, 100, 50, 50}),
                                           Box(L"piece", {0, 0, 20, 20})});
  const RCPtr<LTestControl> first = Child(root, L"first");
  const RCPtr<LTestControl> second = Child(root, L"second");
  const RCPtr<LTestControl> piece = Child(root, L"piece");
  first->mAcceptsDrop = true;
  second->mAcceptsDrop = true;
  DragWith(piece, kDragMoveOverTargets, kDragFlagX | kDragFlagY);
  Press({5, 5});
  // The point (60, 60) lies over neither target, so the drag starts with the no-drop cursor.
  Move({60, 60});
  EXPECT_EQ(Native().mCurrentCursor, &mNoDropCursor);
  EXPECT_FALSE(piece->IsClipped());  // above everything while it moves
  Move({120, 20});
  Move({121, 20});
  EXPECT_EQ(Native().mCurrentCursor, &mDropCursor);
  Move({120, 120});
  Release({120, 120});
  // Entering a target calls enter and then over in the same move, and each further move calls over
  // again. A target that is left gets leave without a drop; on release, drop comes before leave.
  EXPECT_EQ(first->mEvents,
            (std::vector<std::string>{"enter piece", "over piece", "over piece", "leave piece"}));
  EXPECT_EQ(second->mEvents,
            (std::vector<std::string>{"enter piece", "over piece", "drop piece", "leave piece"}));
  EXPECT_EQ(Native().mCurrentCursor, &mArrowCursor);
  EXPECT_TRUE(piece->IsClipped());
  EXPECT_TRUE(piece->GetDropTarget().IsNull());
  // The piece was grabbed 5 pixels in from its corner, so it ends at 120 - 5 = 115 on both axes.
  EXPECT_EQ(piece->GetRect(), (RectT<double>{115, 115, 20, 20}));
}

TEST_F(DragTest, TheDropTargetIsFoundBeneathAnOpenLayer) {
  DescriptorSpec list{L"list"};
  // Placed relative to the combo at (0, 150), the list covers the window from (100, 0) to (180,
  // 80), on top of the target. Without clipping it may reach outside its small parent.
  list.layout = FixedLayout(100, -150, 80, 80);
  list.layout->clip = false;
  const RCPtr<LTestControl> root =
      Window({Box(L"target", {100, 0, 100, 100}), Box(L"combo", {0, 150, 50, 20}, {MakeDescriptor(list)}),
              Box(L"piece", {0, 0, 20, 20})});
  const RCPtr<LTestControl> target = Child(root, L"target");
  target->mAcceptsDrop = true;
  const RCPtr<LTestControl> piece = Child(root, L"piece");
  DragWith(piece, kDragMoveOverTargets, kDragFlagX | kDragFlagY);
  PointT<int32_t> local;
  // Confirms the setup: an ordinary hit test finds the list at this point, so the drag has to look
  // past it to reach the target.
  ASSERT_EQ(Narrow(mWindow->HitTest({120, 20}, local, false)->GetName()), "list");
  Press({5, 5});
  Move({120, 20});
  EXPECT_EQ(piece->GetDropTarget().Get(), target.Get());
  Release({120, 20});
  EXPECT_EQ(target->mEvents.back(), "leave piece");
}

TEST_F(DragTest, AFlickKeepsScrollingOnlyWhenReleasedRightAfterTheLastMove) {
  // The pauses lie on either side of the 100 ms after which a release no longer counts as a flick.
  for (uint32_t pause : {50u, 150u}) {
    SCOPED_TRACE(pause);
    const RCPtr<LTestControl> root = Window({Box(L"pane", {0, 0, 200, 200})});
    const RCPtr<LTestControl> pane = Child(root, L"pane");
    DragWith(pane, kDragPan, kDragFlagX);
    Press({150, 50});
    Move({149, 50});  // starts the drag
    Move({135, 50});
    Move({120, 50});
    EXPECT_EQ(pane->GetDragVelocity(0), 1500.0);
    const double scrolled = pane->GetScrollOffset().x;
    EXPECT_EQ(scrolled, 30);
    Release({120, 50}, pause);
    EXPECT_EQ(pane->IsAutoScrolling(0), pause < 100);
    mClock.Advance(100);
    mWindow->ProcessKeyQueue(true);
    // A flick goes on at 1500 pixels per second, so 100 ms add 150 pixels to the 30 already
    // scrolled.
    EXPECT_EQ(pane->GetScrollOffset().x, pause < 100 ? scrolled + 150 : scrolled);
    // The framework sets up and tears down once per test, so the second pause gets its fresh state
    // by hand. Ending on SetUp leaves something for the framework's own TearDown to undo.
    TearDown();
    SetUp();
  }
}

TEST_F(DragTest, AThresholdOfZeroStartsTheDragAtThePress) {
  const RCPtr<LTestControl> root = Window({Box(L"handle", {10, 10, 20, 20})});
  const RCPtr<LTestControl> handle = Child(root, L"handle");
  handle->mOnConditions = [](LTestControl &self, const RCPtr<LConditionsParam> &param) {
    // The handler reacts to the press, not to the drag as DragWith does: with a threshold of 0 the
    // drag begins at once, so the mode and threshold must be in place by then.
    if (param->TurnedOn(kConditionLeftPressed)) {
      self.SetDragMode(kDragMoveInLimits, kDragFlagX);
      self.SetDragThreshold(0);
    }
  };
  Press({17, 12});
  EXPECT_EQ(handle->GetConditions() & kConditionLeftDragging, kConditionLeftDragging);
  // No move was sent, yet one is delivered at the press point, (17, 12) less the control's origin
  // (10, 10).
  EXPECT_EQ(handle->mEvents, (std::vector<std::string>{"moved 7,2"}));
  EXPECT_EQ(handle->SetDragThreshold(-1), E_INVALIDARG);
  EXPECT_EQ(handle->GetDragThreshold(), 0);
  Release({17, 12});
}

}  // namespace
}  // namespace ZR::Testing
