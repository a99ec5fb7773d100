// Pointer input through the root window: hit testing, hover and capture, presses that become
// drags, releases and clicks, double clicks, held buttons, the wheel, tool-tip owners and files
// dragged in from other programs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/ControlTestSupport.h"

namespace ZR::Testing {
namespace {

// The alpha byte is zero too. HitTesting relies on a look of this colour not stopping the pointer.
constexpr uint32_t kClear = 0x00000000;

// The helpers write the pointer position and the button mask into Native() before they call
// mWindow, so a query of the native state during the event agrees with the event's own arguments.
// Keep that order when adding a helper.
class InputTest : public ControlBaseTest {
 protected:
  // Must run before the other helpers, because it is what sets mWindow. The white look makes the
  // root itself a hit target wherever no child lies, so a point such as (150, 150) answers the
  // root and not nothing.
  RCPtr<LTestControl> Window(std::vector<RCPtr<LControlDescriptor>> children) {
    DescriptorSpec spec{L"root"};
    spec.looks = {SolidLook(kWhite)};
    spec.children = std::move(children);
    mWindow = MakeRootWindow({200, 200});
    return InstallRoot(mWindow, MakeDescriptor(spec));
  }

  void Move(PointT<int32_t> point) {
    Native().mCursor = point;
    mWindow->OnMouseMove(point, 0, 0);
  }
  // The button is or-ed into the native mask, so presses of different buttons add up until each
  // one is released.
  void Press(PointT<int32_t> point, uint32_t button = kButtonLeft) {
    Native().mCursor = point;
    Native().mButtons |= button;
    mWindow->OnMouseButton(kMouseActionPress, button, 0, point, 0);
  }
  // Stands for the second press of a pair, not for a whole click: the button stays down in the
  // native mask until a Release follows.
  void DoubleClick(PointT<int32_t> point, uint32_t button = kButtonLeft) {
    Native().mCursor = point;
    Native().mButtons |= button;
    mWindow->OnMouseButton(kMouseActionDoubleClick, button, 0, point, 0);
  }
  // Clears just the given button, before the event goes out, so the native mask already shows what
  // is still held while the release is handled.
  void Release(PointT<int32_t> point, uint32_t button = kButtonLeft) {
    Native().mCursor = point;
    Native().mButtons &= ~button;
    mWindow->OnMouseButton(kMouseActionRelease, button, 0, point, 0);
  }

  RCPtr<LRootWindow> mWindow;
};

// The rectangle is relative to the parent. The default colour has full alpha, so the box stops the
// pointer, and the name is what tests later pass to GetChild.
RCPtr<LControlDescriptor> SolidBox(const wchar_t *name, RectT<double> rect, uint32_t color = 0xFF808080) {
  DescriptorSpec spec{name};
  spec.layout = FixedLayout(rect.x, rect.y, rect.width, rect.height);
  spec.looks = {SolidLook(color)};
  return MakeDescriptor(spec);
}

// The box spans x 10 to 60 and y 10 to 30, so (20, 15) is inside it and (150, 150) is over the
// bare root.
TEST_F(InputTest, APressCapturesAndTheReleaseClicksOnlyOverTheControl) {
  const RCPtr<LTestControl> root = Window({SolidBox(L"button", {10, 10, 50, 20})});
  const RCPtr<LTestControl> button = Child(root, L"button");
  const RCPtr<LNotificationLog> log(new LNotificationLog());
  for (const wchar_t *name : {kNidMouseDown, kNidMouseUp, kNidLeftClick}) log->Listen(button, name);
  Press({20, 15});
  // The capture is checked from both sides, the window's pointer and the control's own answer,
  // since the two have to agree.
  EXPECT_EQ(mWindow->GetCaptureControl().Get(), button.Get());
  EXPECT_TRUE(button->HasCapture());
  Release({20, 15});
  // The order matters as well as the content: the click is reported after the button-up that
  // causes it.
  EXPECT_EQ(log->mNames, (std::vector<std::string>{"button NID_MOUSE_DOWN", "button NID_MOUSE_UP",
                                                   "button NID_LEFT_CLICK"}));
  EXPECT_FALSE(button->HasCapture());
  // Released outside: the capture control gets the release, but it is no click.
  log->mNames.clear();
  Press({20, 15});
  Move({150, 150});
  Release({150, 150});
  EXPECT_EQ(log->mNames, (std::vector<std::string>{"button NID_MOUSE_DOWN", "button NID_MOUSE_UP"}));
  // With the capture gone the hover can settle on the root, which lies under the release point.
  EXPECT_EQ(mWindow->GetHoverControl().Get(), root.Get());
}

// The pressed and dragging conditions exclude each other: the move replaces one with the other. In
// this fixture one pixel, from x 20 to 21, is enough to pass the threshold.
TEST_F(InputTest, TheThresholdTurnsAPressIntoADrag) {
  const RCPtr<LTestControl> root = Window({SolidBox(L"item", {10, 10, 50, 20})});
  const RCPtr<LTestControl> item = Child(root, L"item");
  const RCPtr<LNotificationLog> log(new LNotificationLog());
  log->Listen(item, kNidLeftDragConditionChange);
  log->Listen(item, kNidLeftClick);
  Press({20, 15});
  EXPECT_EQ(item->GetConditions() & (kConditionLeftPressed | kConditionLeftDragging),
            kConditionLeftPressed);
  Move({21, 15});
  EXPECT_EQ(item->GetConditions() & (kConditionLeftPressed | kConditionLeftDragging),
            kConditionLeftDragging);
  Release({21, 15});
  // Without a drag mode the drag still ends in a click.
  EXPECT_EQ(log->mNames, (std::vector<std::string>{"item NID_LEFT_DRAG_CONDITION_CHANGE",
                                                   "item NID_LEFT_DRAG_CONDITION_CHANGE",
                                                   "item NID_LEFT_DRAG_CONDITION_CHANGE",
                                                   "item NID_LEFT_CLICK"}));
  // With a drag mode the drag is no click.
  log->mNames.clear();
  // The mode is set from inside the condition change, so it is already in force when the release
  // decides whether the drag counts as a click.
  item->mOnConditions = [](LTestControl &control, const RCPtr<LConditionsParam> &param) {
    if (param->TurnedOn(kConditionLeftDragging)) control.SetDragMode(kDragMoveInLimits, 0);
  };
  Press({20, 15});
  Move({22, 15});
  Release({22, 15});
  // Counts the click alone, because the condition changes of this second drag are logged as well.
  EXPECT_EQ(log->Count("item NID_LEFT_CLICK"), 0);
}

// The capture belongs to the set of held buttons and not to the one that started it, so letting
// the left button go first must not end it.
TEST_F(InputTest, ASecondButtonKeepsTheCaptureUntilBothAreUp) {
  const RCPtr<LTestControl> root = Window({SolidBox(L"pad", {10, 10, 50, 50})});
  const RCPtr<LTestControl> pad = Child(root, L"pad");
  Press({20, 20}, kButtonLeft);
  Press({20, 20}, kButtonRight);
  Release({20, 20}, kButtonLeft);
  EXPECT_TRUE(pad->HasCapture());
  Release({20, 20}, kButtonRight);
  EXPECT_FALSE(pad->HasCapture());
  EXPECT_EQ(mWindow->GetHeldButtons(0), 0u);
  // A release without a capture control reaches nobody but is still taken off the mask.
  mWindow->OnMouseButton(kMouseActionPress, 0x10, 0, {20, 20}, 0);
  // These events bypass Press, so the native mask stays at zero. The held bit can therefore come
  // only from the event that the window was given.
  EXPECT_EQ(mWindow->GetHeldButtons(0), 0x10u);
  mWindow->OnMouseButton(kMouseActionRelease, 0x10, 0, {20, 20}, 0);
  EXPECT_EQ(mWindow->GetHeldButtons(0), 0u);
}

// Both notifications go into one log in order of arrival, so even payload indices are button-downs
// and odd ones are button-ups.
TEST_F(InputTest, DoubleClicksAreFlaggedOnThePressAndTheReleaseAfterIt) {
  const RCPtr<LTestControl> root = Window({SolidBox(L"row", {10, 10, 50, 20})});
  const RCPtr<LNotificationLog> log(new LNotificationLog());
  log->Listen(root->GetChild(L"row"), kNidMouseDown);
  log->Listen(root->GetChild(L"row"), kNidMouseUp);
  // The cast is to a reference, so a payload of another type throws std::bad_cast instead of
  // giving a null pointer to read through.
  const auto flag = [&](size_t index) {
    return dynamic_cast<const LMouseButtonParam &>(*log->mPayloads[index]).IsDoubleClick();
  };
  Press({20, 15});
  Release({20, 15});
  // The double click takes the place of a plain press and is still reported as NID_MOUSE_DOWN,
  // which is why six payloads are expected below.
  DoubleClick({20, 15});
  Release({20, 15});
  Press({20, 15});
  Release({20, 15});
  // Has to be an ASSERT: flag() indexes the payloads without a bounds check.
  ASSERT_EQ(log->mPayloads.size(), 6u);
  // Indices 2 and 3 are the double click and its release. The pair after them is false again, so
  // the flag does not stick.
  EXPECT_EQ((std::vector<bool>{flag(0), flag(1), flag(2), flag(3), flag(4), flag(5)}),
            (std::vector<bool>{false, false, true, true, false, false}));
}

TEST_F(InputTest, HoverFollowsThePointerExceptOntoOtherControlsDuringACapture) {
  const RCPtr<LTestControl> root = Window({SolidBox(L"a", {10, 10, 50, 50}), SolidBox(L"b", {100, 10, 50, 50})});
  const RCPtr<LControl> a = root->GetChild(L"a");
  const RCPtr<LControl> b = root->GetChild(L"b");
  Move({20, 20});
  EXPECT_EQ(mWindow->GetHoverControl().Get(), a.Get());
  Press({20, 20});
  // Now a has the capture and the pointer is over b. The hover becomes null rather than staying on
  // a or moving to b.
  Move({110, 20});
  EXPECT_TRUE(mWindow->GetHoverControl().IsNull());
  EXPECT_FALSE(b->IsHovered());
  Move({25, 25});
  EXPECT_EQ(mWindow->GetHoverControl().Get(), a.Get());
  Release({25, 25});
  // The pointer has not moved and is still over a, so the hover ends here through ResetHover and
  // not through a new hit test.
  mWindow->ResetHover();
  EXPECT_TRUE(mWindow->GetHoverControl().IsNull());
  EXPECT_FALSE(a->IsHovered());
}

TEST_F(InputTest, EventsOfAnInactiveWindowAreDropped) {
  const RCPtr<LTestControl> root = Window({SolidBox(L"a", {10, 10, 50, 50})});
  // Switched off after the window is built and before the press, so it is the event that is
  // dropped and not the setup.
  Native().mActive = false;
  Press({20, 20});
  EXPECT_TRUE(mWindow->GetCaptureControl().IsNull());
  EXPECT_TRUE(mWindow->GetHoverControl().IsNull());
}

TEST_F(InputTest, LosingTheNativeCaptureReleasesTheControl) {
  const RCPtr<LTestControl> root = Window({SolidBox(L"a", {10, 10, 50, 50})});
  Press({20, 20});
  // No release is sent, so the capture has to end by this call alone, for the window and for the
  // control.
  mWindow->OnCaptureLost();
  EXPECT_FALSE(root->GetChild(L"a")->HasCapture());
  EXPECT_TRUE(mWindow->GetCaptureControl().IsNull());
}

// The native window lets the pointer go as the pointer leaves it; a window that keeps the keys
// gets no move after that, so the control the pointer was over must stop being hovered then.
TEST_F(InputTest, ThePointerLeavingTheWindowEndsTheHover) {
  const RCPtr<LTestControl> root = Window({SolidBox(L"a", {10, 10, 50, 50})});
  const RCPtr<LControl> a = root->GetChild(L"a");
  Move({20, 20});
  // Without this precondition the checks below would pass even if no hover had ever begun.
  ASSERT_TRUE(a->IsHovered());
  // The x of 250 lies outside the window, which is 200 wide. The cursor is set directly, without
  // Move, because no move event arrives in this situation.
  Native().mCursor = {250, 20};
  mWindow->OnCaptureLost();
  EXPECT_TRUE(mWindow->GetHoverControl().IsNull());
  EXPECT_FALSE(a->IsHovered());
  // Back over it, it is hovered again.
  Move({20, 20});
  EXPECT_TRUE(a->IsHovered());
}

// In window coordinates glass covers 10 to 90 both ways, and inGlass covers 20 to 40 inside it.
// The boxes under and over overlap where x is 30 to 60 and y is 120 to 150.
TEST_F(InputTest, HitTesting) {
  DescriptorSpec glass{L"glass"};
  glass.layout = FixedLayout(10, 10, 80, 80);
  glass.looks = {SolidLook(kClear)};
  glass.children = {SolidBox(L"inGlass", {10, 10, 20, 20})};
  DescriptorSpec lookless{L"lookless"};
  lookless.layout = FixedLayout(100, 10, 50, 50);
  lookless.looks = {SolidLook(kWhite)};
  const RCPtr<LTestControl> root =
      Window({MakeDescriptor(glass), MakeDescriptor(lookless), SolidBox(L"under", {10, 100, 50, 50}),
              SolidBox(L"over", {30, 120, 50, 50})});
  // The look is opaque white, so it is the zero weight, not the colour, that takes this control
  // out of hit testing.
  root->GetChild(L"lookless")->SetLookWeight(0, 0.0f, true);
  PointT<int32_t> local;
  // Each call hands the same local to HitTest, so a check of it has to follow directly after the
  // hit it belongs to.
  const auto hit = [&](PointT<int32_t> point) {
    const RCPtr<LControl> control = mWindow->HitTest(point, local, false);
    return control.IsNull() ? std::string("none") : Narrow(control->GetName());
  };
  EXPECT_EQ(hit({15, 15}), "root");      // transparent glass lets the pointer through
  EXPECT_EQ(hit({25, 25}), "inGlass");   // but its child is hit
  // The point is relative to the control that was hit: 25 less 10 for glass and 10 for inGlass
  // leaves 5.
  EXPECT_EQ(local, (PointT<int32_t>{5, 5}));
  EXPECT_EQ(hit({110, 20}), "root");     // no weighted look: never hit itself
  EXPECT_EQ(hit({40, 130}), "over");     // later in the drawing order wins
  EXPECT_EQ(hit({15, 105}), "under");
  EXPECT_EQ(hit({500, 500}), "none");
}

TEST_F(InputTest, LayersWinOverClippedContentAndHigherLayersOverLower) {
  DescriptorSpec low{L"low"};
  low.layout = FixedLayout(40, 40, 60, 60);
  // Switching the clipping off lets the control reach beyond its parent: second ends at 50, while
  // low runs from 40 to 100.
  low.layout->clip = false;
  low.layout->zOrder = 2;
  DescriptorSpec high{L"high"};
  high.layout = FixedLayout(40, 40, 60, 60);
  high.layout->clip = false;
  high.layout->zOrder = 3;
  DescriptorSpec first{L"first"};
  first.layout = FixedLayout(0, 0, 50, 50);
  first.children = {MakeDescriptor(high)};
  DescriptorSpec second{L"second"};
  second.layout = FixedLayout(0, 0, 50, 50);
  second.children = {MakeDescriptor(low)};
  const RCPtr<LTestControl> root = Window({MakeDescriptor(first), MakeDescriptor(second)});
  PointT<int32_t> local;
  // Outside both parents the layers are still found; z order 3 beats 2 drawn later.
  EXPECT_EQ(Narrow(mWindow->HitTest({60, 60}, local, false)->GetName()), "high");
  // Relative to high itself, which starts at 40: 60 - 40 = 20.
  EXPECT_EQ(local, (PointT<int32_t>{20, 20}));
  // All four controls cover (45, 45), so here a layer also beats the ordinary content drawn after
  // its own parent.
  EXPECT_EQ(Narrow(mWindow->HitTest({45, 45}, local, false)->GetName()), "high");
  // Only the two parents cover this point, and the one drawn later wins.
  EXPECT_EQ(Narrow(mWindow->HitTest({10, 10}, local, false)->GetName()), "second");
}

// In window coordinates combo covers y 10 to 30, dropDown 40 to 100 and item 40 to 60, while list
// covers 30 to 130. The point (15, 45) is thus over item, dropDown and list but not over combo.
TEST_F(InputTest, TheWheelBubblesUpAndThroughLayersAndThenToTheFocus) {
  DescriptorSpec item{L"item"};
  item.layout = FixedLayout(0, 0, 50, 20);
  DescriptorSpec dropDown{L"dropDown"};
  dropDown.layout = FixedLayout(0, 30, 50, 60);
  dropDown.layout->clip = false;
  dropDown.children = {MakeDescriptor(item)};
  DescriptorSpec combo{L"combo"};
  combo.layout = FixedLayout(10, 10, 50, 20);
  combo.children = {MakeDescriptor(dropDown)};
  const RCPtr<LTestControl> root =
      Window({SolidBox(L"list", {0, 30, 100, 100}), MakeDescriptor(combo), SolidBox(L"field", {150, 150, 40, 20})});
  const RCPtr<LTestControl> list = Child(root, L"list");
  const RCPtr<LTestControl> comboControl = Child(root, L"combo");
  const RCPtr<LTestControl> itemControl = Child(comboControl->GetChild(L"dropDown"), L"item");
  list->mHandlesWheel = true;
  // Over the open drop-down: its item and the drop-down decline; the list beneath takes it, not
  // the combo box that owns the drop-down.
  mWindow->OnMouseWheel({15, 45}, 0, kWheelDown);
  // A control logs the wheel even when it declines it, so the event lists show the route that was
  // taken.
  EXPECT_EQ(itemControl->mEvents, (std::vector<std::string>{"wheel"}));
  EXPECT_EQ(list->mEvents, (std::vector<std::string>{"wheel"}));
  EXPECT_TRUE(comboControl->mEvents.empty());
  // Nobody takes it: the focus control gets it after the pointer's chain.
  list->mHandlesWheel = false;
  const RCPtr<LTestControl> field = Child(root, L"field");
  // The focus must be in place before the wheel turns, since the fallback goes to whichever
  // control holds it at that moment.
  field->SetFocus(true);
  field->mHandlesWheel = true;
  // At x 150 the pointer is past the list, which ends at 100, so only the root is under it.
  mWindow->OnMouseWheel({150, 50}, 0, kWheelUp);
  EXPECT_EQ(field->mEvents.back(), "wheel");
  EXPECT_EQ(Narrow(LMouseWheelParam::Create({1, 2}, 0, kWheelLeft)->ToString()),
            "point(1, 2)  modifiers: 0x00000000  direction: up");
  EXPECT_EQ(Narrow(LMouseWheelParam::Create({1, 2}, 8, kWheelDown)->ToString()),
            "point(1, 2)  modifiers: 0x00000008  direction: down");
}

// The panel has tip text. Its child inner asks for the parent's tip, while plain has neither a tip
// nor that request.
TEST_F(InputTest, ToolTipOwnersFollowTheHover) {
  DescriptorSpec panel{L"panel"};
  panel.layout = FixedLayout(10, 10, 100, 100);
  panel.strings = {{L"TOOLTIP", L"The panel"}};
  DescriptorSpec inner{L"inner"};
  inner.layout = FixedLayout(10, 10, 20, 20);
  inner.createParams = {{L"USE_PARENT_TOOLTIP", L"true"}};
  DescriptorSpec plain{L"plain"};
  plain.layout = FixedLayout(50, 10, 20, 20);
  panel.children = {MakeDescriptor(inner), MakeDescriptor(plain)};
  const RCPtr<LTestControl> root = Window({MakeDescriptor(panel)});
  Move({25, 25});
  // The pointer is over inner, yet the owner is the panel, the control that holds the text.
  EXPECT_EQ(mWindow->GetToolTipControl().Get(), root->GetChild(L"panel").Get());
  Move({65, 25});
  // Lying within a panel that has a tip is not enough: without USE_PARENT_TOOLTIP there is no
  // owner.
  EXPECT_TRUE(mWindow->GetToolTipControl().IsNull());
}

TEST_F(InputTest, FilesDraggedInFindTheAcceptingControl) {
  const RCPtr<LTestControl> root = Window({SolidBox(L"dropper", {10, 10, 50, 50})});
  const RCPtr<LTestControl> dropper = Child(root, L"dropper");
  dropper->mAcceptsFiles = true;
  StringArrayT<wchar_t, char> files;
  files.AddItem(L"/tmp/a.TRX88");
  files.AddItem(L"/tmp/b.TRX88");
  // The file list is handed over before the first drag-over, and the later calls carry only a
  // position.
  mWindow->SetDragData(files);
  EXPECT_TRUE(mWindow->OnFileDragOver({20, 20}));
  EXPECT_TRUE(mWindow->OnFileDragOver({21, 20}));
  EXPECT_EQ(mWindow->OnFileDrop(), S_OK);
  // Two drag-overs and one drop leave a single entry with the file count, so moving over the
  // control delivers nothing.
  EXPECT_EQ(dropper->mEvents, (std::vector<std::string>{"files 2"}));
  // Over the root, which does not take files, and then over nothing at all.
  EXPECT_FALSE(mWindow->OnFileDragOver({150, 150}));
  EXPECT_FALSE(mWindow->OnFileDragOver({500, 500}));
  // The last drag-over found no taker, so the drop has no target although the file list is still
  // set.
  EXPECT_EQ(mWindow->OnFileDrop(), S_FALSE);
  EXPECT_EQ(dropper->mEvents.size(), 1u);
  mWindow->ClearDragData();
  EXPECT_TRUE(mWindow->GetFileDropTarget().IsNull());
}

}  // namespace
}  // namespace ZR::Testing
