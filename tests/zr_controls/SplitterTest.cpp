// The splitters from fixtures/splitter: a vertical splitter between "left" and "right" and a
// horizontal one between "top" and "bottom", dragged within the limits of both neighbours and
// pulled back by the re-layout after the window shrank; a splitter placed after no sibling;
// cursors and looks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ZRFramework/Controls/Splitter.h"
#include "tests/zr_controls/ControlsTestSupport.h"

namespace ZR::Testing {
namespace {

CursorHandle const kSizeWeCursor = reinterpret_cast<CursorHandle>(0x5E);
CursorHandle const kSizeNsCursor = reinterpret_cast<CursorHandle>(0x45);

class SplitterTest : public ControlsTest {
 protected:
  void SetUp() override {
    ControlsTest::SetUp();
    mServices.mCursors[L"UI_CURSOR_SIZE_WE"] = kSizeWeCursor;
    mServices.mCursors[L"UI_CURSOR_SIZE_NS"] = kSizeNsCursor;
    LoadFixture("splitter");
  }

  RCPtr<LSplitterBase> Splitter() {
    return RCPtr<LSplitterBase>(dynamic_cast<LSplitterBase *>(mRoot->GetChild(L"splitter").Get()));
  }
  const RectT<double> &Rect(const wchar_t *name) { return mRoot->GetChild(name)->GetRect(); }
  // Drags the splitter from its centre by the distance along its axis.
  void DragSplitter(int32_t distance) {
    const RCPtr<LSplitterBase> splitter = Splitter();
    const PointT<int32_t> from = CentreOf(*splitter);
    const PointT<int32_t> to = splitter->IsVertical() ? PointT<int32_t>{from.x + distance, from.y}
                                                      : PointT<int32_t>{from.x, from.y + distance};
    MoveTo(from);
    Press(from);
    MoveTo(to);
    Release(to);
  }

  RCPtr<LControl> mRoot;
};

TEST_F(SplitterTest, TheFixturePassesTheDescriptorLint) {
  for (const DescriptorLint::Finding &finding : LintControlsFixture("splitter")) {
    ADD_FAILURE() << finding.rule << " " << finding.pointer << ": " << finding.message;
  }
}

TEST_F(SplitterTest, DraggingResizesTheSiblingBeforeItWithinBothNeighboursLimits) {
  const struct {
    const wchar_t *window;
    const wchar_t *before;
    const wchar_t *after;
    int32_t distance;
    double beforeExtent;
    double afterExtent;
  } cases[] = {
      {L"verticalWindow", L"left", L"right", 30, 180, 216},
      {L"verticalWindow", L"left", L"right", -30, 120, 276},
      // "right" keeps its 200 pixels before "left" reaches its largest width.
      {L"verticalWindow", L"left", L"right", 300, 196, 200},
      {L"verticalWindow", L"left", L"right", -300, 50, 346},
      // "top" reaches its largest height before "bottom" its smallest.
      {L"horizontalWindow", L"top", L"bottom", 200, 150, 146},
      {L"horizontalWindow", L"top", L"bottom", -200, 40, 256},
  };
  for (const auto &c : cases) {
    mRoot = OpenRoot(c.window);
    ASSERT_FALSE(mRoot.IsNull());
    const int32_t axis = Splitter()->IsVertical() ? 0 : 1;
    DragSplitter(c.distance);
    const std::string row = Narrow(c.window) + " " + std::to_string(c.distance);
    EXPECT_EQ(Rect(c.before).width * (1 - axis) + Rect(c.before).height * axis, c.beforeExtent)
        << row;
    EXPECT_EQ(Rect(c.after).width * (1 - axis) + Rect(c.after).height * axis, c.afterExtent)
        << row;
    // The splitter sits right after the resized sibling and refers to it again.
    EXPECT_EQ(Splitter()->GetPositionOn(axis), c.beforeExtent) << row;
    AnchoredPosition position;
    SizePlacement size;
    ASSERT_EQ(Splitter()->GetPositionPlacement(axis, position, size), S_OK);
    EXPECT_EQ(position.placement.kind, kPositionSibling) << row;
    EXPECT_EQ(position.placement.name, String(c.before)) << row;
    EXPECT_TRUE(Splitter()->GetAttachedControl().IsNull()) << row;
  }
}

TEST_F(SplitterTest, TheNextRelayoutPullsTheSplitterBackAfterTheWindowShrank) {
  mRoot = OpenRoot(L"verticalWindow");
  ASSERT_FALSE(mRoot.IsNull());
  DragSplitter(30);
  ASSERT_EQ(Rect(L"left").width, 180);
  // 300 wide, "right" would get 116 of its 200 pixels: "left" gives up the difference.
  LastNative().mClientSize = {300, 300};
  Window().RelayoutRootControl({300, 300});
  EXPECT_EQ(Rect(L"left").width, 96);
  EXPECT_EQ(Splitter()->GetRect().x, 96);
  EXPECT_EQ(Rect(L"right").x, 100);
  EXPECT_EQ(Rect(L"right").width, 200);
  // Where everything fits, nothing moves.
  LastNative().mClientSize = {350, 300};
  Window().RelayoutRootControl({350, 300});
  EXPECT_EQ(Rect(L"left").width, 96);
}

TEST_F(SplitterTest, ASplitterAfterNoSiblingResizesNothingButIsStillBounded) {
  mRoot = OpenRoot(L"freeWindow");
  ASSERT_FALSE(mRoot.IsNull());
  DragSplitter(300);
  // "right" keeps its 200 pixels: the splitter stops at 196.
  EXPECT_EQ(Splitter()->GetRect().x, 196);
  EXPECT_EQ(Rect(L"right").width, 200);
  LastNative().mClientSize = {300, 300};
  Window().RelayoutRootControl({300, 300});
  EXPECT_EQ(Splitter()->GetRect().x, 196);
}

TEST_F(SplitterTest, CursorsAndLooksFollowTheAxisAndTheState) {
  mRoot = OpenRoot(L"verticalWindow");
  const RCPtr<LSplitterBase> vertical = Splitter();
  EXPECT_EQ(vertical->GetCursor(), kSizeWeCursor);
  // The window gave it the focus: the focused looks are three further on.
  const int32_t focused = vertical->HasFocus() ? 3 : 0;
  EXPECT_EQ(vertical->GetActiveLookIndex(), 0 + focused);
  const PointT<int32_t> centre = CentreOf(*vertical);
  MoveTo(centre);
  EXPECT_EQ(vertical->GetActiveLookIndex(), 1 + focused);
  vertical->SetEnabled(false);
  MoveTo(centre);
  EXPECT_EQ(vertical->GetActiveLookIndex(), 6);
  mRoot = OpenRoot(L"horizontalWindow");
  EXPECT_EQ(Splitter()->GetCursor(), kSizeNsCursor);
}

}  // namespace
}  // namespace ZR::Testing
