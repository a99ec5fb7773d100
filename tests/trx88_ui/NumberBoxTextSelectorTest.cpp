// The number box that names its number, as the fader editor's controller-number box of the
// program's descriptor: the name beside the number, the value and range it mirrors from its
// number box, what the user types, and its set-up without its children.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/CaughtText.h"
#include "tests/trx88_ui/FaderTestSupport.h"

namespace ZR::Testing {

namespace {

class NumberBoxTextSelectorTest : public FaderTest {
 protected:
  void SetUp() override {
    FaderTest::SetUp();
    PickFader(0);
    mSelector = Selector(L"cc1CCSelector");
    ASSERT_FALSE(mSelector.IsNull());
    mLog = new LNotificationLog();
    mLog->Listen(RCPtr<LControl>(mSelector.Get()), L"NID_VALUE_CHANGE");
  }
  void TearDown() override {
    mSelector.Reset();
    mLog.Reset();
    FaderTest::TearDown();
  }

  std::string Name() const { return ShownName(*mSelector); }
  double UserValue() const { return mSelector->NormalizedToRange(mSelector->GetValue()); }

  RCPtr<LNumberBoxTextSelector> mSelector;
  RCPtr<LNotificationLog> mLog;
};

TEST_F(NumberBoxTextSelectorTest, AValueSetOnTheSelectorReachesTheNumberBoxAndTheName) {
  const struct {
    double value;
    double number;  // the number box's user value
    const char *name;
  } cases[] = {
      {7, 7, "Channel Volume"}, {64, 64, "Sustain Pedal"}, {99, 99, "NRPN MSB"},
      {127, 127, "Poly Mode On"}, {0, 0, "Bank Select"},
      // Outside the range: held at its ends.
      {300, 127, "Poly Mode On"}, {-5, 0, "Bank Select"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.value);
    mSelector->SetRealValue(c.value);
    const RCPtr<LNumericUpDown> &box = mSelector->GetNumericUpDown();
    EXPECT_DOUBLE_EQ(box->NormalizedToRange(box->GetValue()), c.number);
    EXPECT_DOUBLE_EQ(UserValue(), c.number);
    EXPECT_EQ(Name(), c.name);
  }
  // With a decimal place the box holds 7.9, which names controller 7.
  mSelector->GetNumericUpDown()->SetNumDecimals(1);
  mSelector->SetRealValue(7.9);
  EXPECT_DOUBLE_EQ(UserValue(), 7.9);
  EXPECT_EQ(Name(), "Channel Volume");
}

TEST_F(NumberBoxTextSelectorTest, SettingTheValueItHoldsChangesNothingAndNotifiesNobody) {
  mSelector->SetRealValue(20);
  const size_t notified = mLog->mNames.size();
  ASSERT_GE(notified, 1u);
  const std::string name = Name();
  mSelector->SetRealValue(20);
  EXPECT_EQ(mLog->mNames.size(), notified);
  EXPECT_EQ(Name(), name);
  EXPECT_DOUBLE_EQ(UserValue(), 20);
}

TEST_F(NumberBoxTextSelectorTest, TypedNumbersAreTheSelectorsValueAtMostThreeDigitsLong) {
  const struct {
    const wchar_t *typed;
    double value;
    const char *name;
  } cases[] = {
      {L"64", 64, "Sustain Pedal"},
      {L"1234", 123, "All Notes Off"},  // the fourth digit is not taken
      {L"999", 127, "Poly Mode On"},    // clamped into the range
  };
  const RCPtr<LTextBox> text = mSelector->GetNumericUpDown()->GetTextBox();
  for (const auto &c : cases) {
    SCOPED_TRACE(Narrow(c.typed));
    mLog->mNames.clear();
    mLog->mPayloads.clear();
    Click(*text);
    text->SelectRange(0, -1);
    Type(c.typed);
    Key(kPadKeyReturn);
    EXPECT_DOUBLE_EQ(UserValue(), c.value);
    EXPECT_EQ(Name(), c.name);
    // The selector's own change carries the value in user units.
    ASSERT_FALSE(mLog->mPayloads.empty());
    const auto *param = dynamic_cast<const LValueParam *>(mLog->mPayloads.back().Get());
    ASSERT_NE(param, nullptr);
    EXPECT_DOUBLE_EQ(param->GetUserValue(), c.value);
    Idle();
  }
}

TEST_F(NumberBoxTextSelectorTest, ANumberWithoutANameShowsNone) {
  ASSERT_EQ(mSelector->SetRange(0, 200, 0), S_OK);
  mSelector->SetRealValue(100);
  EXPECT_EQ(Name(), "RPN LSB");
  mSelector->SetRealValue(150);
  EXPECT_DOUBLE_EQ(UserValue(), 150);
  EXPECT_EQ(Name(), "");
  mSelector->SetRealValue(127);
  EXPECT_EQ(Name(), "Poly Mode On");
}

TEST_F(NumberBoxTextSelectorTest, ARangeTheNumberBoxRefusesLeavesBothRangesAsTheyWere) {
  const struct {
    double minimum;
    double maximum;
    int32_t scale;
    ZRRESULT result;
  } cases[] = {
      {0, 127, 1, E_INVALIDARG},
      {-1, 127, 1, E_INVALIDARG},
      {0, 127, 2, E_INVALIDARG},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(testing::Message() << c.minimum << " " << c.maximum << " " << c.scale);
    EXPECT_EQ(mSelector->SetRange(c.minimum, c.maximum, c.scale), c.result);
    for (const LControl *control :
         {static_cast<const LControl *>(mSelector.Get()),
          static_cast<const LControl *>(mSelector->GetNumericUpDown().Get())}) {
      EXPECT_EQ(control->GetMinimum(), 0);
      EXPECT_EQ(control->GetMaximum(), 127);
      EXPECT_EQ(control->GetScale(), 0);
    }
  }
  // An exponential range above 0 is taken by both.
  EXPECT_EQ(mSelector->SetRange(1, 128, 1), S_OK);
  EXPECT_EQ(mSelector->GetScale(), 1);
  EXPECT_EQ(mSelector->GetNumericUpDown()->GetScale(), 1);
}

TEST_F(NumberBoxTextSelectorTest, SetUpWithoutItsNumberBoxFailsAndWithoutItsLabelShowsNoName) {
  // Neither child: the set-up names itself and its line.
  const RCPtr<LNumberBoxTextSelector> bare(new LNumberBoxTextSelector(nullptr, L"bare"));
  const std::string text = CaughtText([&] { bare->Initialize(); });
  EXPECT_NE(text.find("Failed Result"), std::string::npos) << text;
  EXPECT_NE(text.find("ZR::LNumberBoxTextSelector::Initialize"), std::string::npos) << text;
  EXPECT_NE(text.find("Panel/UI/PresetEditorCommon/NumberBoxTextSelector"), std::string::npos)
      << text;
  EXPECT_NE(text.find("Line 31"), std::string::npos) << text;
  bare->ReleaseInternalReferences();

  // A number box but no label: values are taken, no name is shown anywhere.
  const RCPtr<LNumberBoxTextSelector> unnamed(new LNumberBoxTextSelector(nullptr, L"unnamed"));
  const RCPtr<LNumericUpDown> box(
      new LNumericUpDown(RCPtr<LControl>(unnamed.Get()), L"numericUpDown"));
  ASSERT_GE(unnamed->AddChild(RCPtr<LControl>(box.Get()), nullptr), 0);
  EXPECT_GE(unnamed->Initialize(), 0);
  EXPECT_TRUE(unnamed->GetLabel().IsNull());
  unnamed->SetRange(0, 127, 0);
  unnamed->SetRealValue(64);
  EXPECT_DOUBLE_EQ(box->NormalizedToRange(box->GetValue()), 64);
  unnamed->UpdateLabelText();
  unnamed->ReleaseInternalReferences();
  box->ReleaseInternalReferences();
}

}  // namespace

}  // namespace ZR::Testing
