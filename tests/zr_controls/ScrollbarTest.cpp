// The scroll bar from fixtures/scrollbar: the thumb's size and place, the range, dragging the
// thumb (with a host value held back until the release), paging by holding the channel, the
// arrow buttons, navigation keys by orientation and key mask, and bars without a usable thumb.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ZRFramework/Controls/Button.h"
#include "ZRFramework/Controls/Scrollbar.h"
#include "tests/zr_controls/ControlsTestSupport.h"

namespace ZR::Testing {
namespace {

constexpr uint32_t kBarKeyUp = 0x26;
constexpr uint32_t kBarKeyDown = 0x28;
constexpr uint32_t kBarKeyLeft = 0x25;
constexpr uint32_t kBarKeyRight = 0x27;
constexpr uint32_t kBarKeyPageUp = 0x21;
constexpr uint32_t kBarKeyPageDown = 0x22;
constexpr uint32_t kBarKeyHome = 0x24;
constexpr uint32_t kBarKeyEnd = 0x23;

class ScrollbarTest : public ControlsTest {
 protected:
  void SetUp() override {
    ControlsTest::SetUp();
    LoadFixture("scrollbar");
  }

  // Opens a host of the fixture; its bar named name.
  RCPtr<LScrollbar> Open(const wchar_t *host, const wchar_t *name = L"bar") {
    mHost = OpenRoot(host);
    if (mHost.IsNull()) return nullptr;
    RCPtr<LScrollbar> bar(dynamic_cast<LScrollbar *>(mHost->GetChild(name).Get()));
    EXPECT_FALSE(bar.IsNull()) << Narrow(name);
    return bar;
  }
  static double ThumbAt(const LScrollbar &bar) {
    return bar.GetThumb()->GetPositionOn(bar.IsVertical() ? 1 : 0);
  }
  static double ThumbLength(const LScrollbar &bar) {
    return bar.GetThumb()->GetExtent(bar.IsVertical() ? 1 : 0);
  }
  // A point of the window on the channel of a vertical bar at (0, 0): y along the channel.
  static PointT<int32_t> OnChannel(int32_t along) { return {5, 10 + along}; }

  RCPtr<LControl> mHost;
};

TEST_F(ScrollbarTest, TheFixturePassesTheDescriptorLint) {
  for (const DescriptorLint::Finding &finding : LintControlsFixture("scrollbar")) {
    ADD_FAILURE() << finding.rule << " " << finding.pointer << ": " << finding.message;
  }
}

TEST_F(ScrollbarTest, TheChildrenMakeTheBarAndItsOrientation) {
  const RCPtr<LScrollbar> vertical = Open(L"verticalHost");
  EXPECT_TRUE(vertical->IsVertical());
  EXPECT_EQ(vertical->GetChannelEnd(), 200);
  // After set-up a thumb is never shorter than it is thick.
  EXPECT_EQ(vertical->GetMinThumbLength(), 10);
  EXPECT_TRUE(vertical->GetThumb()->KeepsPressedLook());
  for (const wchar_t *name : {L"dec", L"inc"}) {
    const LButton *button = dynamic_cast<const LButton *>(vertical->GetChild(name).Get());
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->IsAutoRepeat());
    EXPECT_TRUE(button->IsNotFocusable(false));
  }
  EXPECT_TRUE(vertical->IsNotFocusable(false));
  EXPECT_TRUE(vertical->GetThumb()->IsNotFocusable(false));
  EXPECT_EQ(vertical->GetKeyMask(), 0xFFu);
  EXPECT_EQ(vertical->GetMinimum(), 0);
  EXPECT_EQ(vertical->GetMaximum(), 100);

  const RCPtr<LScrollbar> horizontal = Open(L"horizontalHost");
  EXPECT_FALSE(horizontal->IsVertical());
  EXPECT_EQ(horizontal->GetChannelEnd(), 200);
}

TEST_F(ScrollbarTest, TheThumbShowsTheVisibleFractionAndTheValue) {
  const struct {
    double visibleFraction;
    double value;
    double length;
    double position;
  } cases[] = {
      {0.1, 0.0, 20, 0},    {0.1, 0.5, 20, 90},   {0.1, 1.0, 20, 180},
      {0.01, 0.0, 10, 0},   {0.01, 1.0, 10, 190},  // the minimum: the thumb's thickness
      {0.3, 0.25, 60, 35},  {0.1, 0.3333, 20, 60},  // 59.994 rounds to 60
      {1.0, 0.7, 200, 0},   {0.1, 1.7, 20, 180},   // values are clamped
  };
  for (const wchar_t *host : {L"verticalHost", L"horizontalHost"}) {
    for (const auto &c : cases) {
      const RCPtr<LScrollbar> bar = Open(host);
      bar->visibleFraction = c.visibleFraction;
      bar->UpdateThumbSize();
      bar->SetValue(c.value);
      EXPECT_EQ(ThumbLength(*bar), c.length) << Narrow(host) << " " << c.visibleFraction;
      EXPECT_EQ(ThumbAt(*bar), c.position) << Narrow(host) << " " << c.value;
    }
  }
}

TEST_F(ScrollbarTest, ANewRangeKeepsTheUserValueWhereItCan) {
  const RCPtr<LScrollbar> bar = Open(L"verticalHost");
  bar->SetValue(0.5);
  EXPECT_EQ(bar->SetRange(0, 10, 0), S_OK);
  EXPECT_EQ(bar->GetValue(), 1.0);
  EXPECT_EQ(bar->NormalizedToRange(bar->GetValue()), 10);
  EXPECT_EQ(ThumbAt(*bar), 180);
  EXPECT_EQ(bar->SetRange(0, 40, 0), S_OK);
  EXPECT_EQ(bar->GetValue(), 0.25);
  // An exponential range needs positive bounds; the range stays as it was.
  EXPECT_EQ(bar->SetRange(0, 10, 1), E_INVALIDARG);
  EXPECT_EQ(bar->GetMaximum(), 40);
  EXPECT_EQ(bar->GetValue(), 0.25);
}

TEST_F(ScrollbarTest, DraggingTheThumbSetsTheValueAndHoldsBackTheHostsValue) {
  const RCPtr<LScrollbar> bar = Open(L"verticalHost");
  const RCPtr<LNotificationLog> log(new LNotificationLog());
  log->Listen(bar, kNidValueChange);
  // The thumb is at 0..20 on the channel; it is grabbed 10 pixels into it.
  Press(OnChannel(10));
  MoveTo(OnChannel(11));
  EXPECT_TRUE(bar->IsDragging());
  MoveTo(OnChannel(50));
  EXPECT_EQ(ThumbAt(*bar), 40);
  EXPECT_DOUBLE_EQ(bar->GetValue(), 40.0 / 180.0);
  // The host's value waits for the release; the drag goes on.
  EXPECT_DOUBLE_EQ(bar->SetValue(0.3), 40.0 / 180.0);
  EXPECT_EQ(ThumbAt(*bar), 40);
  MoveTo(OnChannel(400));
  EXPECT_EQ(ThumbAt(*bar), 180);
  EXPECT_EQ(bar->GetValue(), 1.0);
  const size_t changes = log->mNames.size();
  Release(OnChannel(400));
  EXPECT_FALSE(bar->IsDragging());
  EXPECT_DOUBLE_EQ(bar->GetValue(), 0.3);
  EXPECT_EQ(ThumbAt(*bar), 54);
  EXPECT_EQ(log->mNames.size(), changes + 1);

  // A value out of range set during a drag is dropped at the release.
  Press(OnChannel(60));
  MoveTo(OnChannel(62));
  MoveTo(OnChannel(70));
  const double dragged = bar->GetValue();
  bar->SetValue(1.5);
  Release(OnChannel(70));
  EXPECT_EQ(bar->GetValue(), dragged);
  EXPECT_EQ(ThumbAt(*bar), 64);
}

TEST_F(ScrollbarTest, AThumbThatFillsTheChannelCannotBeDragged) {
  const RCPtr<LScrollbar> bar = Open(L"verticalHost");
  bar->visibleFraction = 1.0;
  bar->UpdateThumbSize();
  bar->SetValue(0.4);
  Press(OnChannel(100));
  MoveTo(OnChannel(102));
  MoveTo(OnChannel(150));
  Release(OnChannel(150));
  EXPECT_EQ(bar->GetValue(), 0.4);
  EXPECT_EQ(ThumbAt(*bar), 0);
}

// The clock's seconds are sums of doubles: each check steps a millisecond past the due time.
TEST_F(ScrollbarTest, HoldingTheChannelPagesAtOnceThenRepeatsUntilTheThumbReachesThePointer) {
  const RCPtr<LScrollbar> bar = Open(L"verticalHost");
  const RCPtr<LControl> channel = bar->GetChild(L"channel");
  MoveTo(OnChannel(140));
  Press(OnChannel(140));
  EXPECT_EQ(bar->GetPressedPart(), LScrollbar::kPartAfter);
  EXPECT_DOUBLE_EQ(bar->GetValue(), 0.2);
  // The pressed look covers the part after the thumb.
  EXPECT_EQ(channel->GetLookWeight(1), 1.0f);
  Idle(399);
  EXPECT_DOUBLE_EQ(bar->GetValue(), 0.2);
  Idle(2);
  EXPECT_DOUBLE_EQ(bar->GetValue(), 0.4);
  Idle(199);
  EXPECT_DOUBLE_EQ(bar->GetValue(), 0.4);
  Idle(2);
  EXPECT_DOUBLE_EQ(bar->GetValue(), 0.6);
  Idle(201);
  EXPECT_DOUBLE_EQ(bar->GetValue(), 0.8);
  // The thumb (144..164) has passed the pointer: paging stops.
  Idle(201);
  Idle(201);
  EXPECT_DOUBLE_EQ(bar->GetValue(), 0.8);
  Release(OnChannel(140));
  EXPECT_EQ(bar->GetPressedPart(), LScrollbar::kPartNone);
  EXPECT_EQ(bar->GetIdleRequestCount(), 0);
  EXPECT_EQ(channel->GetLookWeight(1), 0.0f);
  EXPECT_EQ(channel->GetLookWeight(0), 1.0f);
}

TEST_F(ScrollbarTest, PagingPausesWhileThePointerIsOffThePressedPart) {
  const RCPtr<LScrollbar> bar = Open(L"verticalHost");
  bar->SetValue(1.0);  // the thumb at 180..200
  MoveTo(OnChannel(20));
  Press(OnChannel(20));
  EXPECT_EQ(bar->GetPressedPart(), LScrollbar::kPartBefore);
  EXPECT_DOUBLE_EQ(bar->GetValue(), 0.8);
  MoveTo({200, 100});  // off the bar
  Idle(1000);
  EXPECT_DOUBLE_EQ(bar->GetValue(), 0.8);
  // Back over the channel the first delay runs again from the start.
  MoveTo(OnChannel(20));
  Idle(399);
  EXPECT_DOUBLE_EQ(bar->GetValue(), 0.8);
  Idle(2);
  EXPECT_DOUBLE_EQ(bar->GetValue(), 0.6);
  Release(OnChannel(20));
}

TEST_F(ScrollbarTest, TheThumbsEdgesBelongToTheChannelParts) {
  const RCPtr<LScrollbar> bar = Open(L"verticalHost");
  bar->SetValue(0.5);
  ASSERT_EQ(ThumbAt(*bar), 90);
  const struct {
    int32_t along;
    int32_t part;
  } edges[] = {
      {0, LScrollbar::kPartBefore},   {90, LScrollbar::kPartBefore},  // the leading edge
      {91, LScrollbar::kPartNone},    {109, LScrollbar::kPartNone},
      {110, LScrollbar::kPartAfter},  {200, LScrollbar::kPartAfter},  // the trailing edge
      {201, LScrollbar::kPartNone},   {-1, LScrollbar::kPartNone},
  };
  for (const auto &e : edges) EXPECT_EQ(bar->HitTestChannel({5, e.along}), e.part) << e.along;
  // Pressed with the pointer: the thumb covers 90..109, so its leading edge is its own.
  const struct {
    int32_t along;
    int32_t part;
    double value;
  } presses[] = {
      {89, LScrollbar::kPartBefore, 0.3},
      {110, LScrollbar::kPartAfter, 0.7},
      {100, LScrollbar::kPartNone, 0.5},
  };
  for (const auto &p : presses) {
    const RCPtr<LScrollbar> pressed = Open(L"verticalHost");
    pressed->SetValue(0.5);
    MoveTo(OnChannel(p.along));
    Press(OnChannel(p.along));
    EXPECT_EQ(pressed->GetPressedPart(), p.part) << p.along;
    EXPECT_DOUBLE_EQ(pressed->GetValue(), p.value) << p.along;
    Release(OnChannel(p.along));
  }
}

TEST_F(ScrollbarTest, TheArrowButtonsStepByTheLineStepWhileHeld) {
  const RCPtr<LScrollbar> bar = Open(L"verticalHost");
  bar->SetValue(0.5);
  Press({5, 215});  // "inc"
  EXPECT_DOUBLE_EQ(bar->GetValue(), 0.52);
  Idle(300);
  EXPECT_DOUBLE_EQ(bar->GetValue(), 0.54);
  Release({5, 215});
  Press({5, 5});  // "dec"
  EXPECT_DOUBLE_EQ(bar->GetValue(), 0.52);
  Release({5, 5});
}

TEST_F(ScrollbarTest, NavigationKeysFollowTheOrientationAndTheKeyMask) {
  const double kLine = 0.02;
  const double kPage = 0.2;
  const struct {
    const wchar_t *host;
    uint32_t key;
    uint32_t modifiers;
    uint32_t clearedMask;
    double delta;  // from 0.5; NAN: the key is not used
    double end;    // the value Home and End go to
  } cases[] = {
      {L"verticalHost", kBarKeyUp, 0, 0, -kLine, -1},
      {L"verticalHost", kBarKeyDown, 0, 0, kLine, -1},
      {L"verticalHost", kBarKeyLeft, 0, 0, NAN, -1},
      {L"verticalHost", kBarKeyRight, 0, 0, NAN, -1},
      {L"verticalHost", kBarKeyPageUp, 0, 0, -kPage, -1},
      {L"verticalHost", kBarKeyPageDown, 0, 0, kPage, -1},
      {L"verticalHost", kBarKeyHome, 0, 0, NAN, 0},
      {L"verticalHost", kBarKeyEnd, 0, 0, NAN, 1},
      {L"verticalHost", kBarKeyDown, kModifierShift, 0, NAN, -1},
      {L"verticalHost", kBarKeyDown, 0, LScrollbar::kKeyDown, NAN, -1},
      {L"verticalHost", kBarKeyEnd, 0, LScrollbar::kKeyEnd, NAN, -1},
      {L"horizontalHost", kBarKeyUp, 0, 0, NAN, -1},
      {L"horizontalHost", kBarKeyDown, 0, 0, NAN, -1},
      {L"horizontalHost", kBarKeyLeft, 0, 0, -kLine, -1},
      {L"horizontalHost", kBarKeyRight, 0, 0, kLine, -1},
      {L"horizontalHost", kBarKeyPageUp, 0, 0, NAN, -1},
      {L"horizontalHost", kBarKeyPageDown, 0, 0, NAN, -1},
      {L"horizontalHost", kBarKeyHome, 0, 0, NAN, 0},
      {L"horizontalHost", kBarKeyEnd, 0, 0, NAN, 1},
      {L"horizontalHost", kBarKeyLeft, 0, LScrollbar::kKeyLeft, NAN, -1},
      {L"horizontalHost", kBarKeyHome, 0, LScrollbar::kKeyHome, NAN, -1},
  };
  for (const auto &c : cases) {
    const RCPtr<LScrollbar> bar = Open(c.host);
    bar->SetKeyMask(0xFF & ~c.clearedMask);
    bar->SetValue(0.5);
    mHost->GetChild(L"field")->SetFocus(true);
    PressKey(c.key, c.modifiers);
    const double expected = c.end >= 0 ? c.end : (std::isnan(c.delta) ? 0.5 : 0.5 + c.delta);
    EXPECT_DOUBLE_EQ(bar->GetValue(), expected)
        << Narrow(c.host) << " key " << c.key << " modifiers " << c.modifiers;
  }
}

TEST_F(ScrollbarTest, AHiddenBarLeavesTheKeys) {
  const RCPtr<LScrollbar> bar = Open(L"verticalHost");
  bar->SetValue(0.5);
  bar->SetVisible(false);
  mHost->GetChild(L"field")->SetFocus(true);
  PressKey(kBarKeyDown);
  EXPECT_EQ(bar->GetValue(), 0.5);
}

// A bar whose channel has no thumb, or a thumb that is not a button, keeps its value and steps;
// only what needs the thumb is left out.
TEST_F(ScrollbarTest, ABarWithoutAUsableThumbStillStepsAndNeverPages) {
  for (const wchar_t *name : {L"noThumb", L"panelThumb"}) {
    const RCPtr<LScrollbar> bar = Open(L"thumbless", name);
    const int32_t x = static_cast<int32_t>(bar->GetRect().x) + 5;
    EXPECT_TRUE(bar->GetThumb().IsNull()) << Narrow(name);
    EXPECT_EQ(bar->GetMinThumbLength(), 10) << Narrow(name);
    bar->visibleFraction = 0.5;
    bar->UpdateThumbSize();
    EXPECT_EQ(bar->SetValue(0.5), 0.5);
    Press({x, 150});  // the channel
    Idle(1000);
    Release({x, 150});
    EXPECT_EQ(bar->GetValue(), 0.5) << Narrow(name);
    EXPECT_EQ(bar->GetIdleRequestCount(), 0) << Narrow(name);
    Press({x, 215});  // "inc"
    Release({x, 215});
    EXPECT_DOUBLE_EQ(bar->GetValue(), 0.52) << Narrow(name);
  }
}

}  // namespace
}  // namespace ZR::Testing
