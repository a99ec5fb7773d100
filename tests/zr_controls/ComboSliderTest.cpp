// The combo sliders from fixtures/comboSlider in a 400 x 300 window: "combo" at (10, 10),
// "nearEdge" at (330, 100) and "wide" at (100, 200), all 60 x 20 with their panel at (0, 20)
// below them (130 wide, "wide"'s 450) holding a slider from (0, 0) to (100, 0) with a 10 x 10
// thumb; "noPanel" has no panel and "noSlider" a panel without slider; "other" takes the focus.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ZRFramework/ControlBase/ControlNotificationNames.h"
#include "ZRFramework/ControlBase/ControlParams.h"
#include "ZRFramework/Controls/Button.h"
#include "ZRFramework/Controls/ComboSlider.h"
#include "ZRFramework/Controls/ComboView.h"
#include "ZRFramework/Controls/Panel.h"
#include "ZRFramework/Controls/Slider.h"
#include "ZRFramework/System/KeyCode.h"
#include "tests/zr_controls/ControlsTestSupport.h"

namespace ZR::Testing {
namespace {

constexpr uint32_t kComboSliderKeyReturn = 0x0D;
constexpr uint32_t kComboSliderKeyEscape = 0x1B;
constexpr uint32_t kComboSliderKeyDown = 0x28;

class ComboSliderTest : public ControlsTest {
 protected:
  void SetUp() override {
    ControlsTest::SetUp();
    LoadFixture("comboSlider");
    mRoot = OpenRoot(L"comboWindow", {400, 300});
    ASSERT_FALSE(mRoot.IsNull());
  }

  RCPtr<LComboSlider> Combo(const wchar_t *name) {
    RCPtr<LComboSlider> combo(dynamic_cast<LComboSlider *>(mRoot->GetChild(name).Get()));
    EXPECT_FALSE(combo.IsNull()) << Narrow(name);
    return combo;
  }
  // A point of the slider's content in window coordinates.
  static PointT<int32_t> OnSlider(const LSlider &slider, int32_t x, int32_t y) {
    const PointT<double> origin = slider.GetRootPosition();
    return {static_cast<int32_t>(origin.x) + x, static_cast<int32_t>(origin.y) + y};
  }
  static double UserValueOf(const ConstRCPtr<LRefCountedObject> &payload) {
    const LValueParam *value = dynamic_cast<const LValueParam *>(payload.Get());
    EXPECT_NE(value, nullptr);
    return value == nullptr ? -1.0 : value->GetUserValue();
  }
  // The combo slider's own answer to a key pressed without modifiers.
  static ZRRESULT KeyDown(LComboSlider &combo, uint32_t virtualKey) {
    return combo.OnKeyDown(RCPtr<LKeyParam>(new LKeyParam(KeyCode::FromVirtualKey(virtualKey, 0),
                                                          false)));
  }
  std::string Focused() {
    const RCPtr<LControl> &focus = Window().GetFocusControl();
    return focus.IsNull() ? std::string("none") : Narrow(focus->GetName());
  }
  void Layout() { Window().ProcessLayoutQueue(INT32_MAX); }

  RCPtr<LControl> mRoot;
  const RCPtr<LNotificationLog> mLog{new LNotificationLog()};
};

TEST_F(ComboSliderTest, TheFixturePassesTheDescriptorLint) {
  for (const DescriptorLint::Finding &finding : LintControlsFixture("comboSlider")) {
    ADD_FAILURE() << finding.rule << " " << finding.pointer << ": " << finding.message;
  }
}

TEST_F(ComboSliderTest, TheTextShowsTheValueInTheHostsRangeAndTheSliderFollows) {
  const struct {
    const wchar_t *combo;
    double minimum, maximum, value;
    const char *text;
  } cases[] = {
      {L"combo", 0, 127, 0.25, "32"},  // 31.75
      {L"combo", 0, 127, 1.0, "127"},
      {L"combo", -10, 10, 0.1, "-8"},
      {L"combo", 0, 127, 3.0, "127"},  // clamped
      {L"noSlider", 0, 127, 0.25, "32"},
      {L"noPanel", 0, 127, 0.25, "32"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(Narrow(c.combo) + " " + c.text);
    const RCPtr<LComboSlider> combo = Combo(c.combo);
    combo->SetRange(c.minimum, c.maximum, 0);
    combo->SetValue(0.5);
    const RCPtr<LNotificationLog> log(new LNotificationLog());
    log->Listen(RCPtr<LControl>(combo.Get()), kNidValueChange);
    combo->SetValue(c.value);
    EXPECT_EQ(Narrow(combo->GetText()), c.text);
    EXPECT_EQ(log->Count(Narrow(c.combo) + " NID_VALUE_CHANGE"), 1);
    if (!combo->GetSlider().IsNull()) {
      EXPECT_EQ(combo->GetSlider()->GetValue(), combo->GetValue());
    }
  }
  EXPECT_TRUE(Combo(L"noSlider")->GetSlider().IsNull());
  EXPECT_EQ(Combo(L"combo")->GetNumDecimals(), 0);
}

TEST_F(ComboSliderTest, AThumbDragSendsOneValueChangePerChangeAndOneAtItsEnd) {
  const RCPtr<LComboSlider> combo = Combo(L"combo");
  combo->SetRange(0, 127, 0);
  Click(CentreOf(*combo));
  ASSERT_TRUE(combo->IsDropDownShown());
  const RCPtr<LSlider> slider = combo->GetSlider();
  ASSERT_FALSE(slider.IsNull());
  for (const wchar_t *name : {kNidValueChange, L"NID_VALUE_CHANGE_CAPTURE",
                              L"NID_VALUE_CHANGE_KEY_DOWN", L"NID_VALUE_CHANGE_KEY_UP"}) {
    mLog->Listen(RCPtr<LControl>(combo.Get()), name);
  }

  // Grabbed at the thumb's top left corner (value 0), dragged to 20, 40, 40 again and 60.
  MoveTo(OnSlider(*slider, 0, 0));
  Press(OnSlider(*slider, 0, 0));
  for (int32_t x : {20, 40, 40, 60}) MoveTo(OnSlider(*slider, x, 0));
  EXPECT_EQ(combo->GetValue(), 0.6);
  Release(OnSlider(*slider, 60, 0));

  ASSERT_EQ(mLog->mNames, std::vector<std::string>(4, "combo NID_VALUE_CHANGE"));
  const double expected[] = {0.2 * 127, 0.4 * 127, 0.6 * 127, 0.6 * 127};
  for (size_t i = 0; i < 4; ++i) EXPECT_DOUBLE_EQ(UserValueOf(mLog->mPayloads[i]), expected[i]);
  EXPECT_EQ(combo->GetValue(), 0.6);
  EXPECT_EQ(slider->GetValue(), 0.6);
  EXPECT_EQ(Narrow(combo->GetText()), "76");
}

TEST_F(ComboSliderTest, ThePanelOpensAtItsOffsetPushedLeftInsideTheRoot) {
  const struct {
    const wchar_t *combo;
    double panelX;  // in the window
  } cases[] = {
      {L"combo", 10},
      {L"nearEdge", 270},  // its right edge meets the window's
      {L"wide", 0},        // wider than the window: from its left edge
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(Narrow(c.combo));
    const RCPtr<LComboSlider> combo = Combo(c.combo);
    ASSERT_EQ(combo->SetDropDownShown(true), S_OK);
    Layout();
    EXPECT_TRUE(combo->IsDropDownShown());
    EXPECT_EQ(combo->GetDropDownPanel()->GetRootPosition().x, c.panelX);
    EXPECT_EQ(combo->GetDropDownPanel()->GetRootPosition().y, combo->GetRootPosition().y + 20);
    ASSERT_EQ(combo->SetDropDownShown(false), S_OK);
    Layout();
    EXPECT_FALSE(combo->IsDropDownShown());
  }
}

TEST_F(ComboSliderTest, DownOrReturnOpensAndEscapeCloses) {
  const RCPtr<LComboSlider> combo = Combo(L"combo");
  combo->SetFocus(true);
  ASSERT_EQ(Focused(), "combo");
  PressKey(kComboSliderKeyDown);
  Layout();
  EXPECT_TRUE(combo->IsDropDownShown());
  // The control base hands the focus of a control to the part shown inside it.
  EXPECT_EQ(Focused(), "thumb");
  EXPECT_EQ(combo->GetActiveLookIndex(), kComboLookOpenFocused);
  EXPECT_EQ(KeyDown(*combo, kComboSliderKeyDown), S_FALSE);  // open already: not handled
  EXPECT_EQ(KeyDown(*combo, kComboSliderKeyReturn), S_FALSE);
  EXPECT_TRUE(combo->IsDropDownShown());

  // Escape in the panel's slider comes up to the combo slider and closes the panel.
  PressKey(kComboSliderKeyEscape);
  Layout();
  EXPECT_FALSE(combo->IsDropDownShown());
  EXPECT_EQ(Focused(), "combo");
  EXPECT_EQ(KeyDown(*combo, kComboSliderKeyEscape), S_FALSE);  // closed already

  PressKey(kComboSliderKeyReturn);
  Layout();
  EXPECT_TRUE(combo->IsDropDownShown());
  EXPECT_EQ(KeyDown(*combo, kComboSliderKeyEscape), S_OK);
  EXPECT_FALSE(combo->IsDropDownShown());
}

TEST_F(ComboSliderTest, APressOpensAndLosingTheFocusCloses) {
  const RCPtr<LComboSlider> combo = Combo(L"combo");
  Click(CentreOf(*combo));
  Layout();
  EXPECT_TRUE(combo->IsDropDownShown());
  Click(CentreOf(*mRoot->GetChild(L"other")));
  Layout();
  EXPECT_FALSE(combo->IsDropDownShown());
  EXPECT_EQ(Focused(), "other");
}

TEST_F(ComboSliderTest, WithoutItsPanelTheComboSliderOnlyShowsItsText) {
  const RCPtr<LComboSlider> bare = Combo(L"noPanel");
  EXPECT_EQ(bare->SetDropDownShown(true), E_FAIL);
  Click(CentreOf(*bare));
  EXPECT_FALSE(bare->IsDropDownShown());
  EXPECT_EQ(KeyDown(*bare, kComboSliderKeyDown), S_OK);  // asked to open, with nothing to open
  EXPECT_FALSE(bare->IsDropDownShown());

  const RCPtr<LComboSlider> empty = Combo(L"noSlider");
  EXPECT_EQ(empty->SetDropDownShown(true), S_OK);
  Layout();
  EXPECT_TRUE(empty->IsDropDownShown());
}

}  // namespace
}  // namespace ZR::Testing
