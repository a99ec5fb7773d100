// The combo view from fixtures/comboView: opening and closing by presses and by the focus, the
// view placed inside the root control, the value mirrored between the view and the combo view
// with its text, the looks, and combo views without a usable view.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ZRFramework/ControlBase/ControlNotificationNames.h"
#include "ZRFramework/Controls/ComboView.h"
#include "ZRFramework/Controls/ScrollView.h"
#include "tests/zr_controls/ControlsTestSupport.h"

namespace ZR::Testing {

namespace {

class ComboViewTest : public ControlsTest {
 protected:
  void SetUp() override {
    ControlsTest::SetUp();
    LoadFixture("comboView");
    mForm = OpenRoot(L"form");
    ASSERT_FALSE(mForm.IsNull());
  }

  RCPtr<LComboView> Combo(const wchar_t *name) {
    RCPtr<LComboView> combo(dynamic_cast<LComboView *>(mForm->GetChild(name).Get()));
    EXPECT_FALSE(combo.IsNull()) << Narrow(name);
    return combo;
  }
  std::string Focused() {
    const RCPtr<LControl> &focus = Window().GetFocusControl();
    return focus.IsNull() ? std::string("none") : Narrow(focus->GetName());
  }

  RCPtr<LControl> mForm;
};

TEST_F(ComboViewTest, TheFixturePassesTheDescriptorLint) {
  for (const DescriptorLint::Finding &finding : LintControlsFixture("comboView")) {
    ADD_FAILURE() << finding.rule << " " << finding.pointer << ": " << finding.message;
  }
}

TEST_F(ComboViewTest, APressOpensTheViewAndAPressOnTheOpenComboClosesItWithoutReopening) {
  const RCPtr<LComboView> combo = Combo(L"combo");
  const RCPtr<LNotificationLog> log(new LNotificationLog());
  log->Listen(RCPtr<LControl>(combo.Get()), kNidDropDownOpening);
  ASSERT_FALSE(combo->IsDropDownShown());

  Click(CentreOf(*combo));
  EXPECT_TRUE(combo->IsDropDownShown());
  EXPECT_EQ(Focused(), "view");
  EXPECT_EQ(log->Count("combo NID_DROPDOWN_OPENING"), 1);

  // A press inside the open view leaves it open.
  Click(CentreOf(*combo->GetView()));
  EXPECT_TRUE(combo->IsDropDownShown());
  EXPECT_EQ(Focused(), "view");

  Click(CentreOf(*combo));
  EXPECT_FALSE(combo->IsDropDownShown());
  EXPECT_TRUE(combo->WasClosedBySetFocus());
  EXPECT_EQ(Focused(), "combo");
  EXPECT_EQ(log->Count("combo NID_DROPDOWN_OPENING"), 1);

  Click(CentreOf(*combo));
  EXPECT_TRUE(combo->IsDropDownShown());
  EXPECT_EQ(log->Count("combo NID_DROPDOWN_OPENING"), 2);
}

TEST_F(ComboViewTest, TheViewClosesWhenTheFocusLeavesTheCombo) {
  const RCPtr<LComboView> combo = Combo(L"combo");
  Click(CentreOf(*combo));
  ASSERT_TRUE(combo->IsDropDownShown());
  Click(CentreOf(*mForm->GetChild(L"other")));
  EXPECT_FALSE(combo->IsDropDownShown());
  EXPECT_EQ(Focused(), "other");
  // The next press on the combo opens it at once.
  Click(CentreOf(*combo));
  EXPECT_TRUE(combo->IsDropDownShown());
}

TEST_F(ComboViewTest, TheViewOpensAtItsDesignedOffsetPushedInsideTheRootControl) {
  // The form is 400 x 300; the views are 120 x 80 (the wide one 500 x 80) and lie 20 below
  // their combo views' origins.
  const struct {
    const wchar_t *combo;
    PointT<double> viewAt;  // in the root control
  } cases[] = {
      {L"combo", {10, 30}},       // room enough: the designed place
      {L"nearRight", {280, 30}},  // its right edge meets the root's right edge
      {L"bottom", {10, 220}},     // its bottom edge meets the root's bottom edge
      {L"wide", {0, 60}},         // wider than the root: at the root's left edge
  };
  for (const auto &c : cases) {
    const RCPtr<LComboView> combo = Combo(c.combo);
    ASSERT_EQ(combo->ShowDropDown(true), S_OK) << Narrow(c.combo);
    Window().ProcessLayoutQueue(INT32_MAX);
    const PointT<double> at = combo->GetView()->GetRootPosition();
    EXPECT_EQ(at.x, c.viewAt.x) << Narrow(c.combo);
    EXPECT_EQ(at.y, c.viewAt.y) << Narrow(c.combo);
    EXPECT_EQ(combo->ShowDropDown(false), S_OK);
  }
}

TEST_F(ComboViewTest, APushedViewReturnsToItsDesignedPlaceWhenThereIsRoomAgain) {
  const RCPtr<LComboView> combo = Combo(L"nearRight");
  combo->ShowDropDown(true);
  combo->ShowDropDown(false);
  AnchoredPosition position;
  SizePlacement size;
  ASSERT_EQ(combo->GetPositionPlacement(0, position, size), S_OK);
  position.placement.absoluteOffset = 100;
  combo->SetPositionPlacement(0, position, size);
  combo->ShowDropDown(true);
  Window().ProcessLayoutQueue(INT32_MAX);
  EXPECT_EQ(combo->GetView()->GetRootPosition().x, 100);
}

TEST_F(ComboViewTest, TheViewsValueBecomesTheCombosValueAndText) {
  const RCPtr<LComboView> combo = Combo(L"combo");
  ASSERT_EQ(combo->SetRange(0, 127, 0), S_OK);
  const RCPtr<LNotificationLog> log(new LNotificationLog());
  log->Listen(RCPtr<LControl>(combo.Get()), kNidValueChange);

  // The user edits the value in the view: no decimals, so 63.6 shows as 64.
  combo->GetView()->SetValue(63.6 / 127);
  EXPECT_DOUBLE_EQ(combo->GetValue(), 63.6 / 127);
  EXPECT_EQ(Narrow(combo->GetText()), "64");
  EXPECT_EQ(log->Count("combo NID_VALUE_CHANGE"), 1);

  // A value set on the combo view reaches the view.
  combo->SetValue(1.0);
  EXPECT_EQ(combo->GetView()->GetValue(), 1.0);
  EXPECT_EQ(Narrow(combo->GetText()), "127");
  EXPECT_EQ(log->Count("combo NID_VALUE_CHANGE"), 2);
}

TEST_F(ComboViewTest, TheLookFollowsOpenStateHoverFocusAndEnabling) {
  const RCPtr<LComboView> combo = Combo(L"combo");
  const PointT<int32_t> away{390, 290};
  const PointT<int32_t> over = CentreOf(*combo);
  mForm->GetChild(L"other")->SetFocus(true);
  EXPECT_EQ(combo->GetActiveLookIndex(), kComboLookClosed);
  MoveTo(over);
  EXPECT_EQ(combo->GetActiveLookIndex(), kComboLookClosedHover);
  combo->SetFocus(true);
  EXPECT_EQ(combo->GetActiveLookIndex(), kComboLookClosedHoverFocused);
  MoveTo(away);
  EXPECT_EQ(combo->GetActiveLookIndex(), kComboLookClosedFocused);
  combo->ShowDropDown(true);
  EXPECT_EQ(combo->GetActiveLookIndex(), kComboLookOpenFocused);
  MoveTo(over);
  EXPECT_EQ(combo->GetActiveLookIndex(), kComboLookOpenHoverFocused);
  combo->SetEnabled(false);
  EXPECT_EQ(combo->GetActiveLookIndex(), kComboLookDisabled);
}

TEST_F(ComboViewTest, LookNamesCoverTheSevenLooks) {
  const RCPtr<LComboView> combo = Combo(L"combo");
  const char *names[] = {"COMBO_VIEW_CLOSED",       "COMBO_VIEW_CLOSED_FOCUSED",
                         "COMBO_VIEW_CLOSED_HOVER", "COMBO_VIEW_CLOSED_HOVER_FOCUSED",
                         "COMBO_VIEW_OPEN_FOCUSED", "COMBO_VIEW_OPEN_HOVER_FOCUSED",
                         "COMBO_VIEW_DISABLED"};
  for (uint32_t i = 0; i < 7; ++i) EXPECT_EQ(Narrow(combo->GetLookName(i)), names[i]);
  EXPECT_EQ(Narrow(combo->GetLookName(7)), "Undefined Look Index 07:");
}

TEST_F(ComboViewTest, AComboWithoutAScrollViewNamedViewHasNothingToOpenButShowsItsValue) {
  // "buttonView" has a button named "view": a plain child, never opened or hidden.
  for (const wchar_t *name : {L"noView", L"buttonView"}) {
    const RCPtr<LComboView> combo = Combo(name);
    EXPECT_TRUE(combo->GetView().IsNull()) << Narrow(name);
    EXPECT_EQ(combo->ShowDropDown(true), E_FAIL) << Narrow(name);
    Click(CentreOf(*combo));
    EXPECT_FALSE(combo->IsDropDownShown()) << Narrow(name);
    combo->SetRange(0, 10, 0);
    combo->SetValue(0.5);
    EXPECT_EQ(Narrow(combo->GetText()), "5") << Narrow(name);
  }
}

}  // namespace

}  // namespace ZR::Testing
