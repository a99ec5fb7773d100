// The scroll view from fixtures/scrollview: which bars the extent calls for and what they leave
// of the client area, the bars' ranges, the offset and the bars following each other, the
// extent notification, the wheel, the children's extent in automatic mode, a view without a
// corner, and scrolling in whole items.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ZRFramework/Controls/Button.h"
#include "ZRFramework/Controls/ScrollView.h"
#include "ZRFramework/Controls/Scrollbar.h"
#include "ZRFramework/System/RootWindowInterface.h"
#include "tests/zr_controls/ControlsTestSupport.h"

namespace ZR::Testing {
namespace {

class ScrollViewTest : public ControlsTest {
 protected:
  void SetUp() override {
    ControlsTest::SetUp();
    LoadFixture("scrollview");
  }

  // The view of the fixture's host (200 x 150 at the window's origin, bars 10 thick).
  RCPtr<LScrollView> OpenView() {
    const RCPtr<LControl> host = OpenRoot(L"host");
    if (host.IsNull()) return nullptr;
    return RCPtr<LScrollView>(dynamic_cast<LScrollView *>(host->GetChild(L"view").Get()));
  }
  // A top-level view fills its window.
  RCPtr<LScrollView> OpenTopLevel(const wchar_t *name, SizeT<int32_t> window) {
    return RCPtr<LScrollView>(dynamic_cast<LScrollView *>(OpenRoot(name, window).Get()));
  }
  void Wheel(PointT<int32_t> point, int32_t direction, uint32_t modifiers = 0) {
    MoveTo(point);
    Window().OnMouseWheel(point, modifiers, direction);
  }
};

// A view that scrolls its rows in whole items, as the list boxes do.
class LItemScrollView : public LScrollView {
 public:
  using LScrollView::LScrollView;
  void SetItems(int32_t itemScroll, int32_t itemHeight) {
    verticalItemScroll = itemScroll;
    verticalItemHeight = itemHeight;
    UpdateScrollBarRanges();
  }
};

TEST_F(ScrollViewTest, TheFixturePassesTheDescriptorLint) {
  for (const DescriptorLint::Finding &finding : LintControlsFixture("scrollview")) {
    ADD_FAILURE() << finding.rule << " " << finding.pointer << ": " << finding.message;
  }
}

TEST_F(ScrollViewTest, TheExtentDecidesWhichBarsAreShown) {
  const struct {
    double x;
    double y;
    bool vertical;
    bool horizontal;
  } cases[] = {
      {0, 0, false, false},
      {200, 150, false, false},  // exactly the client area: no bar
      {201, 140, false, true},
      {201, 150, true, true},  // the horizontal bar leaves too little height
      {190, 151, true, false},
      {200, 151, true, true},  // the vertical bar leaves too little width
      {400, 300, true, true},
  };
  for (const auto &c : cases) {
    const RCPtr<LScrollView> view = OpenView();
    ASSERT_FALSE(view.IsNull());
    view->SetClientExtent(c.x, c.y);
    const std::string at = std::to_string(c.x) + " x " + std::to_string(c.y);
    EXPECT_EQ(view->IsScrollBarShown(1), c.vertical) << at;
    EXPECT_EQ(view->IsScrollBarShown(0), c.horizontal) << at;
    // The corner is as wide as the vertical bar and as high as the horizontal one.
    EXPECT_EQ(view->GetCorner()->GetRect().width, c.vertical ? 10 : 0) << at;
    EXPECT_EQ(view->GetCorner()->GetRect().height, c.horizontal ? 10 : 0) << at;
    const RectT<double> client = view->GetClientRect();
    EXPECT_EQ(client.width, c.vertical ? 190 : 200) << at;
    EXPECT_EQ(client.height, c.horizontal ? 140 : 150) << at;
    if (c.vertical) {
      EXPECT_EQ(view->GetVerticalBar()->GetRect().height, c.horizontal ? 140 : 150) << at;
    }
    // A bar's range is what does not fit; where everything fits it is 0 or less.
    EXPECT_EQ(view->GetHorizontalBar()->GetMaximum(), c.x - client.width) << at;
    EXPECT_EQ(view->GetVerticalBar()->GetMaximum(), c.y - client.height) << at;
    EXPECT_EQ(view->GetScrollOffset(), (PointT<double>{0, 0})) << at;
  }
}

TEST_F(ScrollViewTest, TheBarsStepsAndThumbsFollowTheVisibleShare) {
  const RCPtr<LScrollView> view = OpenView();
  view->SetClientExtent(400, 300);  // client 190 x 140
  const LScrollbar &vertical = *view->GetVerticalBar();
  EXPECT_FLOAT_EQ(static_cast<float>(vertical.visibleFraction), 140.0f / 300.0f);
  EXPECT_FLOAT_EQ(static_cast<float>(vertical.pageStep), 140.0f / 160.0f);
  EXPECT_FLOAT_EQ(static_cast<float>(vertical.lineStep), 140.0f / 160.0f / 10.0f);
  // The channel is 140 - 2 x 10 long.
  EXPECT_EQ(vertical.GetThumbLength(), 56);
  const LScrollbar &horizontal = *view->GetHorizontalBar();
  EXPECT_FLOAT_EQ(static_cast<float>(horizontal.pageStep), 190.0f / 210.0f);
  EXPECT_EQ(view->GetScrollLimits(nullptr), (RectT<double>{0, 0, 210, 160}));
  view->SetClientExtent(0, 0);
  EXPECT_EQ(view->GetScrollLimits(nullptr), (RectT<double>{0, 0, 4503599627370496.0,
                                                           4503599627370496.0}));
}

TEST_F(ScrollViewTest, BarsAndOffsetFollowEachOtherOnce) {
  const RCPtr<LScrollView> view = OpenView();
  view->SetClientExtent(400, 300);
  const RCPtr<LNotificationLog> log(new LNotificationLog());
  log->Listen(RCPtr<LControl>(view.Get()), kNidScrollOffsetChange);
  log->Listen(RCPtr<LControl>(view->GetVerticalBar().Get()), kNidValueChange);
  log->Listen(RCPtr<LControl>(view->GetHorizontalBar().Get()), kNidValueChange);

  view->GetVerticalBar()->SetValue(0.5);
  EXPECT_EQ(view->GetScrollOffset(), (PointT<double>{0, 80}));
  view->GetHorizontalBar()->SetValue(0.3);
  EXPECT_EQ(view->GetScrollOffset(), (PointT<double>{63, 80}));
  EXPECT_EQ(log->Count("vBar NID_VALUE_CHANGE"), 1);
  EXPECT_EQ(log->Count("hBar NID_VALUE_CHANGE"), 1);
  EXPECT_EQ(log->Count("view NID_SCROLL_OFFSET_CHANGE"), 2);

  // Moved from elsewhere, the offset moves the bars, and their changes do not come back.
  log->mNames.clear();
  view->SetScrollOffset({105, 40});
  EXPECT_EQ(view->GetScrollOffset(), (PointT<double>{105, 40}));
  EXPECT_DOUBLE_EQ(view->GetHorizontalBar()->GetValue(), 0.5);
  EXPECT_DOUBLE_EQ(view->GetVerticalBar()->GetValue(), 0.25);
  EXPECT_EQ(log->Count("view NID_SCROLL_OFFSET_CHANGE"), 1);
}

TEST_F(ScrollViewTest, DraggingABarScrollsInWholePixels) {
  const RCPtr<LScrollView> view = OpenView();
  view->SetClientExtent(400, 300);
  const RCPtr<LScrollbar> bar = view->GetVerticalBar();
  // The vertical bar's thumb (56 long) starts at the top of its channel, at y 10 of the window.
  Press({195, 20});
  MoveTo({195, 21});
  MoveTo({195, 27});
  // 7 of 64 pixels of travel: 17.5 pixels of content, shown from pixel 18.
  EXPECT_DOUBLE_EQ(bar->GetValue(), 7.0 / 64.0);
  EXPECT_EQ(view->GetScrollOffset(), (PointT<double>{0, 18}));
  // The view's own value for that offset waited for the release.
  Release({195, 27});
  EXPECT_DOUBLE_EQ(bar->GetValue(), 18.0 / 160.0);
  EXPECT_EQ(view->GetScrollOffset(), (PointT<double>{0, 18}));
  EXPECT_EQ(bar->GetThumb()->GetPositionOn(1), 7);
}

TEST_F(ScrollViewTest, AShrinkingExtentPullsTheOffsetBack) {
  const RCPtr<LScrollView> view = OpenView();
  view->SetClientExtent(400, 300);
  view->GetVerticalBar()->SetValue(1.0);
  EXPECT_EQ(view->GetScrollOffset().y, 160);
  view->SetClientExtent(400, 200);
  EXPECT_EQ(view->GetScrollOffset().y, 60);
  view->SetClientExtent(400, 100);
  EXPECT_EQ(view->GetScrollOffset().y, 0);
  EXPECT_FALSE(view->IsScrollBarShown(1));
}

TEST_F(ScrollViewTest, TheExtentNotificationComesOncePerChange) {
  const RCPtr<LScrollView> view = OpenView();
  const RCPtr<LNotificationLog> log(new LNotificationLog());
  log->Listen(RCPtr<LControl>(view.Get()), kNidClientExtentChange);
  EXPECT_EQ(view->SetClientExtent(400, 300), 0);
  EXPECT_EQ(view->SetClientExtent(400, 300), 1);
  EXPECT_EQ(view->SetClientExtent(400, 301), 0);
  EXPECT_EQ(log->mNames, (std::vector<std::string>{"view NID_CLIENT_EXTENT_CHANGE",
                                                   "view NID_CLIENT_EXTENT_CHANGE"}));
  // The bars are already laid out for the new extent when it arrives.
  EXPECT_EQ(view->GetVerticalBar()->GetMaximum(), 161);
}

TEST_F(ScrollViewTest, TheWheelMovesTheShownBar) {
  const struct {
    double x;
    double y;
    int32_t direction;
    uint32_t modifiers;
    PointT<double> offset;
  } cases[] = {
      {400, 300, kWheelDown, 0, {0, 14}},              // 160 x 0.0875
      {400, 300, kWheelDown, kPointerShift, {0, 140}},  // a page
      {400, 300, kWheelDown, kPointerAlt, {19, 0}},     // sideways: 210 x 0.0905
      {400, 300, kWheelUp, kPointerAlt, {0, 0}},       // already at the start
      {400, 100, kWheelDown, 0, {20, 0}},              // the only bar: 200 x 0.1
      {400, 300, kWheelLeft, 0, {19, 0}},              // tilting adds on the horizontal bar
      {100, 300, kWheelLeft, 0, {0, 15}},              // ... or on the only one: 150 x 0.1
  };
  for (const auto &c : cases) {
    const RCPtr<LScrollView> view = OpenView();
    view->SetClientExtent(c.x, c.y);
    Wheel({150, 100}, c.direction, c.modifiers);
    EXPECT_EQ(view->GetScrollOffset(), c.offset)
        << c.x << " x " << c.y << " direction " << c.direction << " modifiers " << c.modifiers;
  }
  // Alt and the wheel turned away from the user scroll back sideways.
  const RCPtr<LScrollView> view = OpenView();
  view->SetClientExtent(400, 300);
  view->SetScrollOffset({100, 0});
  Wheel({150, 100}, kWheelUp, kPointerAlt);
  EXPECT_EQ(view->GetScrollOffset().x, 81);
}

TEST_F(ScrollViewTest, AViewWithoutShownBarsPassesTheWheelToItsParent) {
  const RCPtr<LScrollView> view = OpenView();
  view->SetClientExtent(400, 300);
  const RCPtr<LScrollView> inner(dynamic_cast<LScrollView *>(view->GetChild(L"inner").Get()));
  ASSERT_FALSE(inner.IsNull());
  Wheel({50, 40}, kWheelDown);  // over the inner view, which has no bars
  EXPECT_EQ(inner->GetScrollOffset(), (PointT<double>{0, 0}));
  EXPECT_EQ(view->GetScrollOffset(), (PointT<double>{0, 14}));
}

TEST_F(ScrollViewTest, TheExtentFollowsTheChildrenInAutomaticMode) {
  const RCPtr<LScrollView> view = OpenTopLevel(L"autoView", {200, 150});
  ASSERT_FALSE(view.IsNull());
  // Both create params are true ("True", " true\t"); the bars and the corner do not count.
  EXPECT_EQ(view->GetAutoClientExtentMode(), 3);
  EXPECT_EQ(view->GetClientExtent(), (PointT<double>{300, 100}));
  EXPECT_FALSE(view->IsScrollBarShown(1));
  EXPECT_TRUE(view->IsScrollBarShown(0));
  const RCPtr<LNotificationLog> log(new LNotificationLog());
  log->Listen(RCPtr<LControl>(view.Get()), kNidClientExtentChange);
  const RCPtr<LControl> page = view->GetChild(L"page");
  AnchoredPosition position;
  SizePlacement size;
  page->GetPositionPlacement(1, position, size);
  size.absoluteOffset = 200;
  page->SetPositionPlacement(1, position, size);
  Idle();
  EXPECT_EQ(view->GetClientExtent(), (PointT<double>{300, 200}));
  EXPECT_TRUE(view->IsScrollBarShown(1));
  EXPECT_EQ(log->Count("autoView NID_CLIENT_EXTENT_CHANGE"), 1);
  // With margins.
  view->SetAutoClientExtent(1, 20, 50);
  EXPECT_EQ(view->GetClientExtent(), (PointT<double>{320, 200}));
}

TEST_F(ScrollViewTest, WithoutACornerTheBarsGiveTheirOwnThickness) {
  const RCPtr<LScrollView> view = OpenTopLevel(L"plainView", {200, 150});
  ASSERT_FALSE(view.IsNull());
  EXPECT_FALSE(view->IsScrollBarShown(0));
  EXPECT_FALSE(view->IsScrollBarShown(1));
  view->SetClientExtent(400, 300);
  EXPECT_TRUE(view->IsScrollBarShown(0));
  EXPECT_TRUE(view->IsScrollBarShown(1));
  EXPECT_EQ(view->GetVerticalBar()->GetRect().width, 10);
  EXPECT_EQ(view->GetHorizontalBar()->GetRect().height, 10);
  EXPECT_EQ(view->GetScrollBarSizes(), (SizeT<double>{10, 10}));
  EXPECT_EQ(view->GetClientRect(), (RectT<double>{0, 0, 190, 140}));
  view->SetClientExtent(100, 100);
  EXPECT_EQ(view->GetVerticalBar()->GetRect().width, 0);
  EXPECT_EQ(view->GetHorizontalBar()->GetRect().height, 0);
  EXPECT_EQ(view->GetClientRect(), (RectT<double>{0, 0, 200, 150}));
}

TEST_F(ScrollViewTest, ALiveReskinKeepsTheBarsForTheExtent) {
  const RCPtr<LScrollView> view = OpenTopLevel(L"autoView", {200, 150});
  view->SetAutoClientExtent(3, 0, 200);
  ASSERT_EQ(view->GetClientExtent(), (PointT<double>{300, 300}));
  const RCPtr<LNotificationLog> log(new LNotificationLog());
  log->Listen(RCPtr<LControl>(view.Get()), kNidClientExtentChange);
  EXPECT_GE(view->ApplyDescriptor(view->GetDescriptor()), 0);
  Idle();
  EXPECT_TRUE(view->IsScrollBarShown(0));
  EXPECT_TRUE(view->IsScrollBarShown(1));
  EXPECT_EQ(view->GetClientRect(), (RectT<double>{0, 0, 190, 140}));
  EXPECT_EQ(view->GetClientExtent(), (PointT<double>{300, 300}));
  EXPECT_TRUE(log->mNames.empty());
}

class ItemScrollViewTest : public ScrollViewTest {
 protected:
  void SetUp() override {
    ControlsTest::SetUp();
    // The fixture's views are made as item views; everything else as usual.
    LControlFactory::Create(mFactory, L"Tests");
    ASSERT_EQ(mFactory->LoadApplicationDescriptor(FromUtf8(ControlsFixtureFolder("scrollview")),
                                                  kStringTableEnglish),
              S_OK);
    mFactory->RegisterControlClass(L"Framework.ScrollView", &LControl::Create<LItemScrollView>);
    ASSERT_EQ(RegisterStandardControlClasses(*mFactory), S_OK);
    mServices.mControlFactory = mFactory;
    mView = RCPtr<LItemScrollView>(dynamic_cast<LItemScrollView *>(OpenView().Get()));
    ASSERT_FALSE(mView.IsNull());
    mView->SetClientExtent(400, 300);  // client 190 x 140
  }
  RCPtr<LItemScrollView> mView;
};

TEST_F(ItemScrollViewTest, TheOffsetMovesInWholeItems) {
  mView->SetItems(1, 20);  // 15 rows, 7 of them visible
  const LScrollbar &bar = *mView->GetVerticalBar();
  EXPECT_EQ(bar.GetMaximum(), 8);
  EXPECT_DOUBLE_EQ(bar.lineStep, 1.0 / 8.0);
  EXPECT_DOUBLE_EQ(bar.pageStep, 7.0 / 8.0);
  EXPECT_DOUBLE_EQ(bar.visibleFraction, 7.0 / 15.0);
  Wheel({100, 100}, kWheelDown);
  EXPECT_EQ(mView->GetScrollOffset().y, 20);
  mView->GetVerticalBar()->SetValue(0.6);  // row 4.8
  EXPECT_EQ(mView->GetScrollOffset().y, 80);
  mView->GetVerticalBar()->SetValue(1.0);
  EXPECT_EQ(mView->GetScrollOffset().y, 160);
  // Fewer rows keep the first visible row where the new end allows it.
  mView->SetClientExtent(400, 200);
  EXPECT_EQ(bar.GetMaximum(), 3);
  EXPECT_EQ(mView->GetScrollOffset().y, 60);
}

// A list that turns item scrolling on before it knows its row height scrolls in pixels until
// then, instead of dividing by a height of 0.
TEST_F(ItemScrollViewTest, ItemScrollingWithoutAnItemHeightScrollsInPixels) {
  mView->SetItems(1, 0);
  const LScrollbar &bar = *mView->GetVerticalBar();
  EXPECT_EQ(bar.GetMaximum(), 160);
  EXPECT_FLOAT_EQ(static_cast<float>(bar.visibleFraction), 140.0f / 300.0f);
  mView->GetVerticalBar()->SetValue(0.5);
  EXPECT_EQ(mView->GetScrollOffset().y, 80);
}

}  // namespace
}  // namespace ZR::Testing
