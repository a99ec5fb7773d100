// The radio-button panel from fixtures/radioButtonPanel: its buttons in tab order become one
// radio group with the first on, and a button coming on, by a click or from code, is reported
// once with its index in the group.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ZRFramework/Controls/RadioButtonPanel.h"
#include "ZRFramework/ObjectBase/Holder.h"
#include "tests/zr_controls/ControlsTestSupport.h"

namespace ZR::Testing {
namespace {

class RadioButtonPanelTest : public ControlsTest {
 protected:
  void SetUp() override {
    ControlsTest::SetUp();
    LoadFixture("radioButtonPanel");
    mRoot = OpenRoot(L"radioWindow");
    ASSERT_FALSE(mRoot.IsNull());
    mGroup = RCPtr<LRadioButtonPanel>(
        dynamic_cast<LRadioButtonPanel *>(mRoot->GetChild(L"group").Get()));
    ASSERT_FALSE(mGroup.IsNull());
  }

  RCPtr<LButton> Button(const wchar_t *name) {
    RCPtr<LButton> button(dynamic_cast<LButton *>(mGroup->GetChild(name).Get()));
    EXPECT_FALSE(button.IsNull()) << Narrow(name);
    return button;
  }
  // The indexes that "NID_SELECTION_CHANGE" reported.
  static std::vector<uint32_t> Reported(const LNotificationLog &log) {
    std::vector<uint32_t> indexes;
    for (const ConstRCPtr<LRefCountedObject> &payload : log.mPayloads) {
      const auto *holder = dynamic_cast<const LHolder<uint32_t> *>(payload.Get());
      indexes.push_back(holder == nullptr ? 0xDEAD : *holder->GetValuePtr());
    }
    return indexes;
  }
  std::vector<bool> States() {
    return {Button(L"b1")->IsOn(), Button(L"b2")->IsOn(), Button(L"b3")->IsOn()};
  }

  RCPtr<LControl> mRoot;
  RCPtr<LRadioButtonPanel> mGroup;
};

TEST_F(RadioButtonPanelTest, TheFixturePassesTheDescriptorLint) {
  for (const DescriptorLint::Finding &finding : LintControlsFixture("radioButtonPanel")) {
    ADD_FAILURE() << finding.rule << " " << finding.pointer << ": " << finding.message;
  }
}

TEST_F(RadioButtonPanelTest, TheButtonsInTabOrderFormTheGroupWithTheFirstOn) {
  ASSERT_EQ(mGroup->GetButtonCount(), 3);
  // b3 joined the panel before b2, but comes after it in tab order; the label is no member.
  EXPECT_EQ(mGroup->GetButtonAt(0)->GetName(), String(L"b1"));
  EXPECT_EQ(mGroup->GetButtonAt(1)->GetName(), String(L"b2"));
  EXPECT_EQ(mGroup->GetButtonAt(2)->GetName(), String(L"b3"));
  for (int32_t i = 0; i < 3; ++i) {
    EXPECT_TRUE(mGroup->GetButtonAt(i)->IsRadio());
    EXPECT_TRUE(mGroup->GetButtonAt(i)->IsAutoValueSet());
  }
  EXPECT_EQ(States(), (std::vector<bool>{true, false, false}));
  EXPECT_EQ(mGroup->GetSelectedIndex(), 0u);
}

TEST_F(RadioButtonPanelTest, AButtonComingOnIsReportedOnceWithItsIndex) {
  const RCPtr<LNotificationLog> log(new LNotificationLog());
  log->Listen(mGroup, LRadioButtonPanel::kNidSelectionChange);
  const PointT<int32_t> b3 = CentreOf(*Button(L"b3"));
  MoveTo(b3);
  Click(b3);
  EXPECT_EQ(States(), (std::vector<bool>{false, false, true}));
  EXPECT_EQ(Reported(*log), (std::vector<uint32_t>{2}));
  // The button that is on already: nothing changes, nothing is reported.
  Click(b3);
  EXPECT_EQ(Reported(*log), (std::vector<uint32_t>{2}));
  // From code as from a click.
  Button(L"b2")->SetValue(1.0);
  EXPECT_EQ(States(), (std::vector<bool>{false, true, false}));
  EXPECT_EQ(Reported(*log), (std::vector<uint32_t>{2, 1}));
  // A button going off alone is no selection.
  Button(L"b2")->SetValue(0.0);
  EXPECT_EQ(Reported(*log), (std::vector<uint32_t>{2, 1}));
  EXPECT_EQ(mGroup->GetSelectedIndex(), LRadioButtonPanel::kNoSelection);
}

TEST_F(RadioButtonPanelTest, APanelWithoutButtonsHasNoGroup) {
  RCPtr<LRadioButtonPanel> empty(
      dynamic_cast<LRadioButtonPanel *>(mRoot->GetChild(L"empty").Get()));
  ASSERT_FALSE(empty.IsNull());
  EXPECT_EQ(empty->GetButtonCount(), 0);
  EXPECT_EQ(empty->GetSelectedIndex(), LRadioButtonPanel::kNoSelection);
}

}  // namespace
}  // namespace ZR::Testing
