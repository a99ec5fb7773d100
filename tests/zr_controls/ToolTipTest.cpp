// The tool tip from fixtures/toolTip, opened by the root window as the pointer rests on
// controls: its delay, its lifetime, the tip that follows another at once, the millisecond
// clock's wrap, its place inside the window and its width.
#include <gtest/gtest.h>

#include <string>

#include "ZRFramework/Controls/ToolTip.h"
#include "tests/zr_controls/ControlsTestSupport.h"

namespace ZR::Testing {
namespace {

class ToolTipTest : public ControlsTest {
 protected:
  void SetUp() override {
    ControlsTest::SetUp();
    // The memory of the last tip is the process's: no earlier test may shorten a delay here.
    LToolTip::ForgetLastHide();
    LoadFixture("toolTip");
    mRoot = OpenRoot(L"toolTipWindow");
    ASSERT_FALSE(mRoot.IsNull());
  }
  void TearDown() override {
    ControlsTest::TearDown();
    LToolTip::ForgetLastHide();
  }

  // The descendant of the root of that name, found through the named children on the way.
  RCPtr<LControl> Owner(const wchar_t *name) {
    RCPtr<LControl> owner = mRoot->GetChild(name);
    if (owner.IsNull()) owner = mRoot->GetChild(L"box")->GetChild(name);
    EXPECT_FALSE(owner.IsNull()) << Narrow(name);
    return owner;
  }
  // The tip of an owner, or null.
  static RCPtr<LToolTip> TipOf(const RCPtr<LControl> &owner) {
    return RCPtr<LToolTip>(dynamic_cast<LToolTip *>(owner->GetChild(L"toolTip").Get()));
  }
  // Whether the owner's tip was closed: out of sight, and gone from the owner after the next
  // idle pass.
  static bool TipClosed(const RCPtr<LControl> &owner) {
    const RCPtr<LToolTip> tip = TipOf(owner);
    return tip.IsNull() || (tip->GetTipState() == 0 && !tip->IsShown(false));
  }
  // Whether the owner's tip is there and shown.
  static bool TipShown(const RCPtr<LControl> &owner) {
    const RCPtr<LToolTip> tip = TipOf(owner);
    return !tip.IsNull() && tip->IsShown(false);
  }
  // Onto the control without a tip; the idle pass that follows takes closed tips away.
  void MoveAway() {
    MoveTo({160, 15});
    Idle();
  }
  // Moves the millisecond clock to the reading, forward through its wrap if need be.
  void SetClock(uint32_t reading) { mClock.Advance(reading - TimeGetTime()); }

  RCPtr<LControl> mRoot;
};

TEST_F(ToolTipTest, TheFixturePassesTheDescriptorLint) {
  for (const DescriptorLint::Finding &finding : LintControlsFixture("toolTip")) {
    ADD_FAILURE() << finding.rule << " " << finding.pointer << ": " << finding.message;
  }
}

TEST_F(ToolTipTest, ATipAppearsAfterMoreThanHalfASecondAndGoesAfterFiveSeconds) {
  const RCPtr<LControl> first = Owner(L"first");
  MoveTo({20, 15});
  const RCPtr<LToolTip> tip = TipOf(first);
  ASSERT_FALSE(tip.IsNull());
  EXPECT_EQ(tip->GetTipState(), 1);
  EXPECT_EQ(Narrow(tip->GetText()), "First tip");
  Idle(500);
  EXPECT_FALSE(TipShown(first));
  Idle(1);
  EXPECT_TRUE(TipShown(first));
  EXPECT_EQ(tip->GetTipState(), 2);
  EXPECT_EQ(tip->GetRootPosition(), (PointT<double>{20, 35})) << "below and right of the pointer";
  Idle(5000);
  EXPECT_TRUE(TipShown(first));
  Idle(1);
  EXPECT_TRUE(TipClosed(first));
  EXPECT_EQ(tip->GetIdleRequestCount(), 0);
  Idle();
  EXPECT_TRUE(TipOf(first).IsNull()) << "gone from its owner";
}

TEST_F(ToolTipTest, TheWindowsTimerBringsTheTipAndStopsOnceItHasGone) {
  const RCPtr<LControl> first = Owner(L"first");
  EXPECT_FALSE(Window().HasTimedWork());
  const uint32_t start = TimeGetTime();
  MoveTo({20, 15});
  // The pointer rests: only the timer moves the tip on.
  EXPECT_TRUE(TickUntil([&] { return TipShown(first); })) << "the tip never appeared";
  EXPECT_GT(TimeGetTime() - start, 500u) << "before its delay";
  EXPECT_TRUE(TickUntil([&] { return TipOf(first).IsNull(); })) << "the tip never went";
  EXPECT_FALSE(Window().HasTimedWork()) << "the timer goes on at rest";
}

TEST_F(ToolTipTest, NoTipForAControlWithoutText) {
  MoveAway();
  Idle(501);
  EXPECT_TRUE(TipOf(Owner(L"silent")).IsNull());
}

TEST_F(ToolTipTest, PressesAndKeysCloseTheTip) {
  const RCPtr<LControl> first = Owner(L"first");
  MoveTo({20, 15});
  Idle(501);
  ASSERT_TRUE(TipShown(first));
  Press({20, 15});
  EXPECT_TRUE(TipClosed(first));
  Release({20, 15});
  const RCPtr<LControl> second = Owner(L"second");
  MoveTo({90, 15});
  Idle(501);
  ASSERT_TRUE(TipShown(second));
  PressKey(0x41);
  EXPECT_TRUE(TipClosed(second));
}

TEST_F(ToolTipTest, TheNextTipAppearsAtOnceWithinFiftyMillisecondsOfTheLast) {
  const RCPtr<LControl> first = Owner(L"first");
  const RCPtr<LControl> second = Owner(L"second");
  MoveTo({20, 15});
  Idle(501);
  // Straight from one tip to the next.
  MoveTo({90, 15});
  EXPECT_TRUE(TipClosed(first));
  EXPECT_TRUE(TipShown(second));
  // Through a control without a tip, 49 ms after the last tip went.
  MoveAway();
  Idle(49);
  MoveTo({20, 15});
  EXPECT_TRUE(TipShown(first));
  // 50 ms after: the full delay again.
  MoveAway();
  Idle(50);
  MoveTo({90, 15});
  EXPECT_FALSE(TipShown(second));
  Idle(501);
  EXPECT_TRUE(TipShown(second));
}

TEST_F(ToolTipTest, ATipThatNeverAppearedDoesNotShortenTheNextDelay) {
  MoveTo({20, 15});
  Idle(100);
  MoveTo({90, 15});
  EXPECT_FALSE(TipShown(Owner(L"second")));
}

TEST_F(ToolTipTest, DelaysHoldAcrossTheClocksWrap) {
  const RCPtr<LControl> first = Owner(L"first");
  const RCPtr<LControl> second = Owner(L"second");
  // No tip went yet: a reading just past the wrap is no reason to skip the delay.
  SetClock(0x00000010);
  MoveTo({20, 15});
  EXPECT_FALSE(TipShown(first));
  MoveAway();
  // The delay runs over the wrap.
  SetClock(0xFFFFFF00);
  MoveTo({20, 15});
  Idle(500);
  EXPECT_FALSE(TipShown(first));
  Idle(1);
  EXPECT_TRUE(TipShown(first));
  // A tip that went just before the wrap lets the next appear at once just after it.
  SetClock(0xFFFFFFF0);
  MoveAway();
  SetClock(0x00000010);
  MoveTo({90, 15});
  EXPECT_TRUE(TipShown(second));
  // And the five seconds run over the wrap too.
  MoveAway();
  SetClock(0xFFFFF000);
  MoveTo({20, 15});
  Idle(501);
  ASSERT_TRUE(TipShown(first));
  Idle(5000);
  EXPECT_TRUE(TipShown(first));
  Idle(1);
  EXPECT_TRUE(TipClosed(first));
}

TEST_F(ToolTipTest, ATipStaysInsideTheWindow) {
  const struct {
    const wchar_t *owner;
    SizeT<int32_t> window;
    PointT<int32_t> pointer;
    PointT<double> tip;
  } cases[] = {
      {L"first", {400, 300}, {20, 15}, {20, 35}},
      {L"edge", {400, 300}, {380, 15}, {320, 35}},     // 80 wide: moved left
      {L"bottom", {400, 300}, {20, 280}, {20, 280}},   // 20 high: moved up
      {L"first", {400, 30}, {20, 15}, {20, 10}},
      {L"first", {400, 15}, {20, 12}, {20, 0}},        // never above the window
      {L"nested", {400, 300}, {220, 120}, {220, 140}},  // owner inside a box with a border
  };
  for (const auto &c : cases) {
    mRoot = OpenRoot(L"toolTipWindow", c.window);
    MoveTo(c.pointer);
    Idle(501);
    const RCPtr<LControl> owner = Owner(c.owner);
    const RCPtr<LToolTip> tip = TipOf(owner);
    ASSERT_FALSE(tip.IsNull()) << Narrow(c.owner);
    EXPECT_TRUE(tip->IsShown(false)) << Narrow(c.owner);
    EXPECT_EQ(tip->GetRootPosition(), c.tip) << Narrow(c.owner) << " in a window "
                                             << c.window.height << " high";
    MoveAway();
  }
}

TEST_F(ToolTipTest, ATipIsAtMostTheWindowsWidthLessEightPixels) {
  const RCPtr<LControl> longOwner = Owner(L"long");
  MoveTo({20, 110});
  Idle(501);
  const RCPtr<LToolTip> tip = TipOf(longOwner);
  ASSERT_FALSE(tip.IsNull());
  EXPECT_EQ(tip->GetRect().width, 392);
  EXPECT_EQ(tip->GetRootPosition().x, 8) << "pushed left to stay inside";
  // A short text keeps its own width.
  MoveTo({20, 15});
  const RCPtr<LToolTip> shortTip = TipOf(Owner(L"first"));
  ASSERT_FALSE(shortTip.IsNull());
  EXPECT_EQ(shortTip->GetRect().width, 90);
}

TEST_F(ToolTipTest, ATipTakesThePointerButNeverTheFocus) {
  MoveTo({20, 15});
  Idle(501);
  const RCPtr<LToolTip> tip = TipOf(Owner(L"first"));
  ASSERT_FALSE(tip.IsNull());
  EXPECT_FALSE(tip->IsTransparentAtPoint({1, 1}));
  EXPECT_TRUE(tip->IsNotFocusable(false));
}

}  // namespace
}  // namespace ZR::Testing
