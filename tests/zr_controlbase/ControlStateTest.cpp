// A control's presentation state: value and range with their notification, text and title,
// condition bits and their notifications, enabling, showing and highlighting, and the weighted
// looks with their regions and overlay images.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ZRFramework/Utilities/Graphics/Bitmap.h"
#include "tests/support/ControlTestSupport.h"

namespace ZR::Testing {
namespace {

// Exercises a control's state through its setters, then compares return codes, read-back values
// and the notifications caught by a log. Most tests get their control from Make, which hangs it
// under a shared holder control. The tests for title and hover install a root control in a window
// instead, because they need the native title, the dirty region or the mouse. A log or region
// drain has to be in place before the change under test, so that only the effect of that change is
// counted.
class ControlStateTest : public ControlBaseTest {
 protected:
  RCPtr<LTestControl> Make(const DescriptorSpec &spec) {
    // The holder is made on first use and kept in the fixture, so a test that calls Make twice
    // puts both controls under the same parent.
    if (mHolder.IsNull()) mHolder = CreateControl(MakeDescriptor({L"holder"}));
    return CreateControl(MakeDescriptor(spec), RCPtr<LControl>(mHolder));
  }
  RCPtr<LTestControl> mHolder;
};

const LValueParam &ValueOf(const ConstRCPtr<LRefCountedObject> &payload) {
  // The cast is to a reference, so a payload of another type throws std::bad_cast instead of
  // giving a null. The result refers into the payload's object and is usable only while something,
  // here the log, still holds that object.
  return dynamic_cast<const LValueParam &>(*payload);
}

TEST_F(ControlStateTest, ValuesAreClampedAndAnnouncedOncePerChange) {
  const RCPtr<LTestControl> control = Make({L"slider"});
  const RCPtr<LNotificationLog> log(new LNotificationLog());
  log->Listen(control, kNidValueChange);
  EXPECT_EQ(control->SetValue(-0.5), 0.0);
  // The setter returns the value in force after clamping to 0..1, not its argument. The first 7
  // moves the value from 0 to 1 and is announced; the second clamps to 1 again, changes nothing
  // and stays silent.
  EXPECT_EQ(control->SetValue(7), 1.0);
  EXPECT_EQ(control->SetValue(7), 1.0);
  EXPECT_EQ(log->mNames.size(), 1u);  // -0.5 left the value at 0: no change
  EXPECT_EQ(control->mEvents, (std::vector<std::string>{"value"}));
  EXPECT_EQ(ValueOf(log->mPayloads.back()).GetValue(), 1.0);
  EXPECT_EQ(Narrow(log->mPayloads.back()->ToString()), "ValueParam = 1.000000");
}

TEST_F(ControlStateTest, RangesMapUserValues) {
  const RCPtr<LTestControl> control = Make({L"knob"});
  // The default range maps everything to 0.
  EXPECT_EQ(control->SetRealValue(5), 0.0);
  EXPECT_EQ(control->GetValue(), 0.0);
  // The third argument picks the mapping: 1 is exponential and 0 linear. An exponential range
  // cannot start at 0, since it works on ratios, and 2 is refused even with the valid bounds 1 and
  // 2.
  EXPECT_EQ(control->SetRange(0, 10, 1), E_INVALIDARG);
  EXPECT_EQ(control->SetRange(1, 2, 2), E_INVALIDARG);
  EXPECT_EQ(control->SetRange(10, 1000, 1), S_OK);
  // On the exponential range 10..1000, 100 lies halfway because 100/10 is the square root of
  // 1000/10. The values 5 and 5000 lie outside the range and are clamped to its ends.
  const struct {
    double user;
    double normalised;
  } exponential[] = {{100, 0.5}, {5, 0.0}, {5000, 1.0}, {10, 0.0}, {1000, 1.0}};
  for (const auto &c : exponential) {
    EXPECT_NEAR(control->RangeToNormalized(c.user), c.normalised, 1e-12) << c.user;
  }
  EXPECT_NEAR(control->NormalizedToRange(0.5), 100, 1e-9);
  // A range may run downwards. Linear from 100 to 0, the user value 25 gives (25 - 100) / (0 -
  // 100) = 0.75.
  EXPECT_EQ(control->SetRange(100, 0, 0), S_OK);
  EXPECT_EQ(control->RangeToNormalized(25), 0.75);
  EXPECT_EQ(control->SetRealValue(25), 25);
  // The user value of the next notification follows the range in force.
  const RCPtr<LNotificationLog> log(new LNotificationLog());
  log->Listen(control, kNidValueChange);
  // The stored value is 0.75 at this point, so 0.5 is a real change and a payload exists for the
  // next line to read. Its user value is 100 + 0.5 x (0 - 100) = 50.
  control->SetValue(0.5);
  EXPECT_EQ(ValueOf(log->mPayloads.back()).GetUserValue(), 50);
}

TEST_F(ControlStateTest, TextReachesEveryLookAndTheTitleOfARootControl) {
  DescriptorSpec spec{L"root"};
  spec.looks = {SolidLook(0xFF000000, 0, WholeText()), SolidLook(0xFF000000, 0, WholeText())};
  const RCPtr<LRootWindow> window = MakeRootWindow();
  const RCPtr<LTestControl> root = InstallRoot(window, MakeDescriptor(spec));
  RectRegion ignored;
  // Drains what the installation invalidated, so that the region taken after SetText shows the
  // effect of the text alone.
  window->TakeDirtyRegion(ignored);
  // The count is remembered because installing the root may already have set a title; only the
  // difference is checked below.
  const int32_t titles = Native().mTitleCount;
  EXPECT_EQ(root->SetText(L"Editor"), S_OK);
  EXPECT_EQ(Native().mTitle, L"Editor");
  for (int32_t i = 0; i < 2; ++i) EXPECT_EQ(Narrow(root->GetLook(i)->GetLabel()->GetText()), "Editor");
  RectRegion dirty;
  window->TakeDirtyRegion(dirty);
  EXPECT_FALSE(dirty.IsEmpty());
  // Setting the same text again answers S_FALSE and stops there: the native title is not set a
  // second time and nothing becomes dirty.
  EXPECT_EQ(root->SetText(L"Editor"), S_FALSE);
  EXPECT_EQ(Native().mTitleCount, titles + 1);
  window->TakeDirtyRegion(dirty);
  EXPECT_TRUE(dirty.IsEmpty());
}

TEST_F(ControlStateTest, ConditionNotificationsFollowTheChangedGroups) {
  const RCPtr<LTestControl> control = Make({L"item"});
  const RCPtr<LNotificationLog> log(new LNotificationLog());
  for (const wchar_t *name :
       {kNidConditionChange, kNidHoverConditionChange, kNidEnabledConditionChange,
        kNidVisibilityConditionChange, kNidHasFocusConditionChange}) {
    log->Listen(control, name);
  }
  control->SetHighlighted(true);
  EXPECT_EQ(log->mNames, (std::vector<std::string>{"item NID_CONDITION_CHANGE",
                                                   "item NID_HOVER_CONDITION_CHANGE"}));
  const LConditionsParam &param = *control->GetConditionsParam();
  // The parameter carries the conditions before and after the change, so their exclusive or gives
  // exactly the bits that changed. Those bits decide which group notification follows the general
  // one.
  EXPECT_EQ(param.GetConditions() ^ param.GetPreviousConditions(), kConditionHoverOrHighlighted);
  log->mNames.clear();
  control->SetHighlighted(true);
  EXPECT_TRUE(log->mNames.empty());
  control->SetEnabled(false);
  EXPECT_EQ(log->mNames, (std::vector<std::string>{"item NID_CONDITION_CHANGE",
                                                   "item NID_ENABLED_CONDITION_CHANGE"}));
}

TEST_F(ControlStateTest, DisablingAParentReachesEveryDescendantLastChildFirst) {
  DescriptorSpec a{L"a"};
  a.children = {MakeDescriptor({L"a1"})};
  DescriptorSpec spec{L"parent"};
  spec.children = {MakeDescriptor(a), MakeDescriptor({L"b"})};
  const RCPtr<LTestControl> parent = Make(spec);
  const RCPtr<LNotificationLog> log(new LNotificationLog());
  // The log hears only the controls it was attached to, so each of the four is registered. The
  // parent is converted explicitly because a braced list in a range-for needs one element type.
  for (const RCPtr<LControl> &control :
       {RCPtr<LControl>(parent), parent->GetChild(L"a"), parent->GetChild(L"a")->GetChild(L"a1"),
        parent->GetChild(L"b")}) {
    log->Listen(control, kNidEnabledConditionChange);
  }
  parent->SetEnabled(false);
  // Each control reports before its own descendants, and siblings are visited from last to first:
  // b comes before a, and a1 follows a.
  EXPECT_EQ(log->mNames, (std::vector<std::string>{
                             "parent NID_ENABLED_CONDITION_CHANGE", "b NID_ENABLED_CONDITION_CHANGE",
                             "a NID_ENABLED_CONDITION_CHANGE", "a1 NID_ENABLED_CONDITION_CHANGE"}));
  // The argument says whether ancestors count. The child b is disabled through its parent, while
  // its own flag is still on.
  EXPECT_FALSE(parent->GetChild(L"b")->IsEnabled(true));
  EXPECT_TRUE(parent->GetChild(L"b")->IsEnabled(false));
}

TEST_F(ControlStateTest, HidingAHoveredControlMovesTheHoverToWhatLiesBeneath) {
  DescriptorSpec spec{L"root"};
  spec.looks = {SolidLook(0xFFFFFFFF)};
  DescriptorSpec top{L"top"};
  top.layout = FixedLayout(10, 10, 50, 50);
  spec.children = {MakeDescriptor(top)};
  const RCPtr<LRootWindow> window = MakeRootWindow({200, 200});
  const RCPtr<LTestControl> root = InstallRoot(window, MakeDescriptor(spec));
  Native().mCursor = {20, 20};
  window->OnMouseMove({20, 20}, 0, 0);
  ASSERT_EQ(window->GetHoverControl().Get(), root->GetChild(L"top").Get());
  // No mouse move follows, so hiding the control must itself look for the new hover target. The
  // cursor still rests at (20, 20), where the root lies under the hidden child.
  root->GetChild(L"top")->SetVisible(false);
  EXPECT_EQ(window->GetHoverControl().Get(), root.Get());
  EXPECT_FALSE(root->GetChild(L"top")->IsHovered());
}

TEST_F(ControlStateTest, LookWeights) {
  DescriptorSpec spec{L"button"};
  spec.looks = {SolidLook(0xFF0000FF), SolidLook(0xFF00FF00), SolidLook(0xFFFF0000)};
  const RCPtr<LTestControl> control = Make(spec);
  EXPECT_EQ(control->GetActiveLookIndex(), 0);
  // A look added later has no weight until given one.
  const int32_t added = control->AddLook(LLook::Create(SolidLook(0xFFFFFFFF), false));
  EXPECT_EQ(added, 3);
  EXPECT_EQ(control->GetLookWeight(added), 0.0f);
  EXPECT_EQ(control->SetLookWeight(1, 1.5f, false), S_OK);
  EXPECT_EQ(control->GetLookWeight(1), 0.0f);
  // The same weight of 1.5 was accepted above with false as the last argument but left look 1 at
  // 0. With true it takes effect, and no single look counts as active any more, which the index -1
  // reports.
  EXPECT_EQ(control->SetLookWeight(1, 1.5f, true), S_OK);
  EXPECT_EQ(control->GetActiveLookIndex(), -1);
  EXPECT_EQ(control->GetLook(-1).Get(), control->GetLook(0).Get());  // the first present look
  EXPECT_EQ(control->SetLookWeight(9, 1.0f, false), E_INVALIDARG);
  control->SetLookWeight(1, 0.5f, false);
  control->SetLookWeight(2, 0.5f, false);
  EXPECT_EQ(control->GetActiveLookIndex(), 1);
  // Choosing one look outright gives it the full weight 1 and takes the weight from look 1.
  EXPECT_EQ(control->SetLook(2), S_OK);
  EXPECT_EQ(control->GetLookWeight(1), 0.0f);
  EXPECT_EQ(control->GetLookWeight(2), 1.0f);
  EXPECT_EQ(Narrow(control->GetLookName(1)), "Look Index 01:");
  // With four looks the valid indexes are 0 to 3. The name of index 12 is marked as undefined
  // instead of the call failing.
  EXPECT_EQ(Narrow(control->GetLookName(12)), "Undefined Look Index 12:");
}

TEST_F(ControlStateTest, LookRegionsSplitAControl) {
  DescriptorSpec spec{L"bar"};
  spec.layout = FixedLayout(0, 0, 40, 10);
  spec.looks = {SolidLook(0xFF0000FF), SolidLook(0xFF00FF00)};
  const RCPtr<LTestControl> control = Make(spec);
  // Look 1 has no region of its own yet, so its complement is the whole 40 x 10 control.
  EXPECT_EQ(control->SetLookRegionToComplement(0, 1), S_OK);
  EXPECT_EQ(control->GetLook(0)->GetClipRegion().GetRects(),
            (std::vector<EdgeRect>{{0, 0, 40, 10}}));
  RectRegion thumb;
  // AddRect takes edges, not a size: the thumb spans x from 10 to 20, which leaves 0..10 and
  // 20..40 for the other look.
  thumb.AddRect(10, 0, 20, 10);
  EXPECT_EQ(control->SetLookRegion(1, thumb), S_OK);
  EXPECT_EQ(control->SetLookRegionToComplement(0, 1), S_OK);
  RectRegion expected;
  expected.AddRect(0, 0, 10, 10);
  expected.AddRect(20, 0, 40, 10);
  RectRegion rest;
  rest.AddRegion(control->GetLook(0)->GetClipRegion());
  // Subtracting the expected area shows that look 0 covers nothing outside it, however the region
  // happens to be split into rectangles.
  rest.Subtract(expected);
  EXPECT_TRUE(rest.IsEmpty());
  EXPECT_EQ(control->SetLookRegionToComplement(0, 7), S_OK);  // 7 is out of range: the active look
  EXPECT_EQ(control->SetLookRegion(0, thumb), S_OK);
  control->ResetLookRegions();
  EXPECT_TRUE(control->GetLook(0)->GetClipRegion().IsEmpty());
  DescriptorSpec lookless{L"lookless"};
  lookless.looks = {};
  EXPECT_EQ(Make(lookless)->SetLookRegion(0, thumb), E_INVALIDARG);
}

TEST_F(ControlStateTest, OverlayImagesAndTextParts) {
  DescriptorSpec spec{L"icon"};
  spec.looks = {SolidLook(0xFF0000FF), SolidLook(0xFF00FF00)};
  const RCPtr<LTestControl> control = Make(spec);
  // A null bitmap means no overlay. There is none to take away here, hence S_FALSE; further down
  // the same null removes an existing overlay and gives S_OK.
  EXPECT_EQ(control->UpdateAllLookParts(nullptr, kResizeStretch, false), S_FALSE);
  BitmapInMemoryWriter writer({2, 2});
  const ConstRCPtr<LBitmap> bitmap = writer.GetBitmap();
  EXPECT_EQ(control->UpdateLookPart(bitmap, kResizeFit, 0, true), S_OK);
  EXPECT_FALSE(control->GetLook(0)->GetOverlayPart().IsNull());
  EXPECT_TRUE(control->GetLook(0)->GetReplaceClient());
  EXPECT_EQ(control->UpdateLookPart(nullptr, kResizeStretch, 0, false), S_OK);
  EXPECT_TRUE(control->GetLook(0)->GetOverlayPart().IsNull());
  // Unlike a null bitmap, a null text part is not a request to remove something and is refused.
  EXPECT_EQ(control->SetLookTextPart(nullptr, 0), E_INVALIDARG);
  DescriptorSpec lookless{L"lookless"};
  lookless.looks = {};
  EXPECT_EQ(Make(lookless)->UpdateLookPart(bitmap, kResizeStretch, 0, false), E_FAIL);
}

}  // namespace
}  // namespace ZR::Testing
