// The number box from fixtures/numericUpDown: its create params as one range, typed texts
// clamped or repaired, a text set from code, the step buttons held and the Up and Down keys,
// clients refusing a text, and number boxes with missing children.
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "ZRFramework/ControlBase/ControlNotificationNames.h"
#include "ZRFramework/Controls/Button.h"
#include "ZRFramework/Controls/NumericUpDown.h"
#include "ZRFramework/Controls/TextBox.h"
#include "tests/zr_controls/ControlsTestSupport.h"

namespace ZR::Testing {

namespace {

// Windows virtual-key codes, pressed through PressKey. Printable characters take another path,
// KeyCode::FromCharacter, in TypeAndEnter.
constexpr uint32_t kNumberKeyUp = 0x26;
constexpr uint32_t kNumberKeyDown = 0x28;
constexpr uint32_t kNumberKeyReturn = 0x0D;
constexpr uint32_t kNumberKeyBack = 0x08;

// GoogleTest builds a new fixture object for each test, so a test may change ranges, values or
// button settings without undoing them.
class NumericUpDownTest : public ControlsTest {
 protected:
  // The order matters: the base prepares the services, the fixture supplies the descriptors, and
  // only then can the form be made from them. A fatal failure here makes GoogleTest skip the test
  // body, so the tests use mForm unchecked.
  void SetUp() override {
    ControlsTest::SetUp();
    LoadFixture("numericUpDown");
    mForm = OpenRoot(L"form");
    ASSERT_FALSE(mForm.IsNull());
  }

  // A missing child, or one of another type, gives null and a recorded failure with its name. The
  // check is an EXPECT because GoogleTest's ASSERT macros need a function that returns void.
  RCPtr<LNumericUpDown> Number(const wchar_t *name) {
    RCPtr<LNumericUpDown> number(dynamic_cast<LNumericUpDown *>(mForm->GetChild(name).Get()));
    EXPECT_FALSE(number.IsNull()) << Narrow(name);
    return number;
  }
  // The log starts empty, so the tests set their starting value before calling this and then count
  // only the changes that follow.
  RCPtr<LNotificationLog> ListenToValue(const RCPtr<LNumericUpDown> &number) {
    const RCPtr<LNotificationLog> log(new LNotificationLog());
    log->Listen(RCPtr<LControl>(number.Get()), kNidValueChange);
    return log;
  }
  // Replaces the text box's text by typing (Ctrl+A, Backspace, the characters) and presses
  // Enter.
  void TypeAndEnter(const RCPtr<LNumericUpDown> &number, const std::wstring &text) {
    // Focusing the text box anew would validate its text first.
    if (!number->GetTextBox()->HasFocus()) number->GetTextBox()->SetFocus(true);
    // Selecting everything lets the one Backspace empty the box. With an empty text to type, Enter
    // then validates an empty box.
    PressKey('A', kModifierCtrl);
    PressKey(kNumberKeyBack);
    // The characters arrive as single keys, so the text box can drop those its filter does not
    // allow. "-2.00" typed into a box from 0 to 127 without decimals arrives as "200".
    for (const wchar_t character : text) {
      Window().DispatchKey(KeyCode::FromCharacter(static_cast<uint16_t>(character), 0));
    }
    PressKey(kNumberKeyReturn);
  }
  static std::string Shown(const RCPtr<LNumericUpDown> &number) {
    return Narrow(number->GetTextBox()->GetText());
  }
  // GetValue holds the position within the range, from 0 to 1, and NormalizedToRange turns it into
  // the number the user sees. In a linear range from -10 to 10, 0.625 stands for 2.5.
  static double UserValue(const RCPtr<LNumericUpDown> &number) {
    return number->NormalizedToRange(number->GetValue());
  }
  // A null payload or one of another type gives -1e9, which lies outside the ranges tested here,
  // so the comparison fails with a readable number instead of a crash.
  static double UserValueOf(const ConstRCPtr<LRefCountedObject> &payload) {
    const auto *param = dynamic_cast<const LValueParam *>(payload.Get());
    return param == nullptr ? -1e9 : param->GetUserValue();
  }

  RCPtr<LControl> mForm;
};

TEST_F(NumericUpDownTest, TheFixturePassesTheDescriptorLint) {
  for (const DescriptorLint::Finding &finding : LintControlsFixture("numericUpDown")) {
    ADD_FAILURE() << finding.rule << " " << finding.pointer << ": " << finding.message;
  }
}

TEST_F(NumericUpDownTest, CreateParamsGiveDecimalsIncrementAndOneRange) {
  // The expected state straight after creation, before any setter is called. The scale is 0 for a
  // linear range and 1 for a logarithmic one.
  const struct {
    const wchar_t *name;
    double minimum;
    double maximum;
    int32_t scale;
    int32_t decimals;
    double increment;
  } cases[] = {
      {L"number", 0, 127, 0, 0, 1.0},
      // A minimum above the default maximum of 0 is not refused before the maximum arrives.
      {L"oneToSixteen", 1, 16, 0, 0, 1.0},
      {L"signed", -10, 10, 0, 2, 0.5},
      {L"exponential", 1, 1000, 1, 0, 1.0},
      // A minimum above the maximum is refused as a whole, scale included.
      {L"badRange", 0, 0, 0, 0, 1.0},
  };
  for (const auto &c : cases) {
    const RCPtr<LNumericUpDown> number = Number(c.name);
    // Exact comparison is right here: the limits and increments are whole numbers or 0.5, which a
    // double holds exactly.
    EXPECT_EQ(number->GetMinimum(), c.minimum) << Narrow(c.name);
    EXPECT_EQ(number->GetMaximum(), c.maximum) << Narrow(c.name);
    EXPECT_EQ(number->GetScale(), c.scale) << Narrow(c.name);
    EXPECT_EQ(number->GetNumDecimals(), c.decimals) << Narrow(c.name);
    EXPECT_EQ(number->GetIncrement(), c.increment) << Narrow(c.name);
  }
}

TEST_F(NumericUpDownTest, SetRangeRefusesBadRangesAndKeepsTheNormalisedValueOtherwise) {
  const RCPtr<LNumericUpDown> number = Number(L"number");
  // In the range 0 to 127 this stores 64/127, about 0.504, which the accepted range further down
  // must leave untouched.
  number->SetRealValue(64);
  const double normalised = number->GetValue();
  const RCPtr<LNotificationLog> log = ListenToValue(number);
  // In order: reversed limits, an infinite maximum, an infinite minimum, an unknown scale, and the
  // logarithmic scale with a minimum of 0, which has no finite logarithm.
  const struct {
    double minimum;
    double maximum;
    int32_t scale;
    ZRRESULT result;
  } refused[] = {
      {10, 5, 0, E_FAIL},
      {0, std::numeric_limits<double>::infinity(), 0, E_FAIL},
      {-std::numeric_limits<double>::infinity(), 5, 0, E_FAIL},
      {0, 10, 2, E_INVALIDARG},
      {0, 10, 1, E_INVALIDARG},
  };
  for (const auto &c : refused) {
    EXPECT_EQ(number->SetRange(c.minimum, c.maximum, c.scale), c.result) << c.minimum;
    // A refused call must leave the earlier range whole, with neither limit taken over.
    EXPECT_EQ(number->GetMinimum(), 0);
    EXPECT_EQ(number->GetMaximum(), 127);
  }
  // Only the meaning of the stored position changes: -100 + 200 * 64/127 is about 0.79, shown as
  // "1" without decimals.
  ASSERT_EQ(number->SetRange(-100, 100, 0), S_OK);
  EXPECT_EQ(number->GetValue(), normalised);
  EXPECT_EQ(Shown(number), "1");  // 64/127 of the way from -100 to 100
  // The filter follows the range: the negative minimum admits the minus sign, while zero decimals
  // still keep the point out.
  EXPECT_EQ(Narrow(number->GetTextBox()->characterFilter), "0123456789-");
  // Clients are told of changes to the normalised value, and that stayed the same although the
  // shown number moved.
  EXPECT_TRUE(log->mNames.empty());
}

TEST_F(NumericUpDownTest, TypedTextsAreClampedOrRepairedNeverRefused) {
  const RCPtr<LNumericUpDown> number = Number(L"signed");  // -10 to 10, 2 decimals
  const struct {
    const wchar_t *typed;
    const char *shown;
    double value;
  } cases[] = {
      {L"3.25", "3.25", 3.25},  {L"99", "10.00", 10},    {L"-99", "-10.00", -10},
      {L"0", "0.00", 0},        {L"2.5", "2.5", 2.5},    // equal to the value: kept as typed
      {L"5-", "2.50", 2.5},     {L"-", "2.50", 2.5},     {L"1.2.3", "2.50", 2.5},
      {L"", "2.50", 2.5},       {L".", "2.50", 2.5},
  };
  for (const auto &c : cases) {
    // Every row starts from 2.5, so a text that cannot be read as a number must come back as
    // "2.50", the stored value with two decimals.
    number->SetRealValue(2.5);
    const RCPtr<LNotificationLog> log = ListenToValue(number);
    TypeAndEnter(number, c.typed);
    EXPECT_EQ(Shown(number), c.shown) << Narrow(String(c.typed));
    EXPECT_DOUBLE_EQ(UserValue(number), c.value) << Narrow(String(c.typed));
    // Rows that end at the starting value must stay silent; the others announce one change,
    // clamped or not.
    EXPECT_EQ(log->mNames.size(), c.value == 2.5 ? 0u : 1u) << Narrow(String(c.typed));
  }
}

TEST_F(NumericUpDownTest, TypingAboveTheMaximumShowsTheMaximumWithOneValueChange) {
  const RCPtr<LNumericUpDown> number = Number(L"number");  // 0 to 127, no decimals
  number->SetRealValue(64);
  EXPECT_EQ(Shown(number), "64");
  const RCPtr<LNotificationLog> log = ListenToValue(number);
  // Neither a minus sign (the minimum is 0) nor a point (no decimals) can be typed.
  TypeAndEnter(number, L"-2.00");
  EXPECT_EQ(Shown(number), "127");
  // The committed text must be the clamped one too, not the "200" that was typed.
  EXPECT_EQ(Shown(number), Narrow(number->GetTextBox()->GetCommittedText()));
  EXPECT_EQ(UserValue(number), 127);
  ASSERT_EQ(log->mNames, (std::vector<std::string>{"number NID_VALUE_CHANGE"}));
  // The payload carries the number in the user's range, not the normalised 1.0.
  EXPECT_EQ(UserValueOf(log->mPayloads[0]), 127);
}

TEST_F(NumericUpDownTest, ANumberTooLongForADoubleIsRepairedNotClamped) {
  const RCPtr<LNumericUpDown> number = Number(L"number");
  number->SetRealValue(64);
  const RCPtr<LNotificationLog> log = ListenToValue(number);
  // 320 nines exceed the largest double, about 1.8e308. Typed, such a text is repaired to the
  // stored 64, whereas SetText with "1e999" goes to the maximum.
  TypeAndEnter(number, std::wstring(320, L'9'));
  EXPECT_EQ(Shown(number), "64");
  EXPECT_EQ(UserValue(number), 64);
  EXPECT_TRUE(log->mNames.empty());
}

TEST_F(NumericUpDownTest, SetTextSnapsToTheShownNumberAndAnnouncesItTwice) {
  const RCPtr<LNumericUpDown> number = Number(L"number");  // no decimals
  const RCPtr<LNotificationLog> log = ListenToValue(number);
  // 12.6 is stored first and shown rounded as "13"; validating that shown text then writes 13 back
  // as the value.
  EXPECT_EQ(number->SetText(L"12.6"), S_OK);
  EXPECT_EQ(Shown(number), "13");
  EXPECT_DOUBLE_EQ(UserValue(number), 13);
  // The validation of the shown text sets 13 inside the first change, whose own announcement
  // then reads the stored value again: 12.6 is never announced.
  ASSERT_EQ(log->mNames.size(), 2u);
  for (const ConstRCPtr<LRefCountedObject> &payload : log->mPayloads) {
    EXPECT_DOUBLE_EQ(UserValueOf(payload), 13);
  }

  const RCPtr<LNumericUpDown> exponential = Number(L"exponential");
  exponential->SetText(L"10");
  // On the logarithmic scale the position is log(10/1) / log(1000/1) = 1/3.
  EXPECT_DOUBLE_EQ(exponential->GetValue(), 1.0 / 3);
  EXPECT_EQ(Shown(exponential), "10");
  exponential->SetText(L"1e999");  // read as infinite: the maximum
  EXPECT_EQ(Shown(exponential), "1000");
}

TEST_F(NumericUpDownTest, ClientsSeeTheValidationFirstAndMayRefuseTheText) {
  const RCPtr<LNumericUpDown> number = Number(L"number");
  number->SetRealValue(64);
  // Focusing validates the text, so it is done before the log listens. Otherwise TypeAndEnter
  // would focus the box and add notifications that the exact list below does not expect.
  number->GetTextBox()->SetFocus(true);
  const RCPtr<LNotificationLog> log(new LNotificationLog());
  // One log for all three names keeps their relative order, which the last check relies on.
  for (const wchar_t *name : {kNidTextBoxValidating, kNidTextBoxValidated, kNidValueChange}) {
    log->Listen(RCPtr<LControl>(number.Get()), name);
  }
  const RCPtr<LValidationHandler> refuser(new LValidationHandler());
  // The params come by reference, so clearing accept is the answer to the sender. Texts other than
  // "100" leave it as it was.
  refuser->mOnValidating = [](LTextValidationParams &params) {
    if (params.text == StringT<wchar_t, char>(L"100")) params.accept = false;
  };
  refuser->RegisterNotification(NotificationDistributorRCPtr(number.Get()), kNidTextBoxValidating);

  TypeAndEnter(number, L"100");
  EXPECT_EQ(UserValue(number), 64);
  // The refusal ends the sequence: neither a value change nor a validated notification follows.
  EXPECT_EQ(log->mNames, (std::vector<std::string>{"number NID_TEXTBOX_VALIDATING"}));

  log->mNames.clear();
  TypeAndEnter(number, L"90");
  EXPECT_EQ(UserValue(number), 90);
  EXPECT_EQ(log->Count("number NID_VALUE_CHANGE"), 1);
  EXPECT_GE(log->Count("number NID_TEXTBOX_VALIDATED"), 1);
  EXPECT_EQ(log->mNames.back(), "number NID_TEXTBOX_VALIDATED");
}

TEST_F(NumericUpDownTest, AHeldStepButtonRepeatsAndStopsAtTheMaximum) {
  const RCPtr<LNumericUpDown> number = Number(L"signed");  // increment 0.5
  // 9 leaves room for exactly two steps of 0.5 before the maximum of 10.
  number->SetRealValue(9);
  const RCPtr<LNotificationLog> log = ListenToValue(number);
  const PointT<int32_t> up = CentreOf(*number->GetButtonUp());
  MoveTo(up);
  Press(up);
  EXPECT_EQ(UserValue(number), 9.5) << "a step at the press";
  // 299 ms and then 1 ms pin the first repetition to exactly 300 ms after the press.
  Idle(299);
  EXPECT_EQ(UserValue(number), 9.5);
  Idle(1);
  EXPECT_EQ(UserValue(number), 10) << "the second 0.3 s later";
  Idle(100);
  Idle(100);
  EXPECT_EQ(UserValue(number), 10);
  Release(up);
  // Two changes, 9.5 and 10: neither holding on at the maximum nor the release announces another.
  EXPECT_EQ(log->mNames.size(), 2u);
  EXPECT_EQ(Shown(number), "10.00");
}

TEST_F(NumericUpDownTest, AStepButtonWithoutRepetitionStepsOncePerClick) {
  const RCPtr<LNumericUpDown> number = Number(L"signed");  // increment 0.5
  number->SetRealValue(2);
  // Without repetition the step moves from the press to the release, so holding past the 300 ms
  // delay must change nothing.
  number->GetButtonUp()->SetAutoRepeat(false);
  number->GetButtonDown()->SetAutoRepeat(false);
  const RCPtr<LNotificationLog> log = ListenToValue(number);
  const PointT<int32_t> up = CentreOf(*number->GetButtonUp());
  MoveTo(up);
  Press(up);
  Idle(300);
  Idle(300);
  EXPECT_EQ(UserValue(number), 2) << "nothing while held";
  Release(up);
  EXPECT_EQ(UserValue(number), 2.5);
  Click(CentreOf(*number->GetButtonDown()));
  Click(CentreOf(*number->GetButtonDown()));
  EXPECT_EQ(UserValue(number), 1.5);
  // One change per click: 2.5, then 2, then 1.5.
  EXPECT_EQ(log->mNames.size(), 3u);
}

TEST_F(NumericUpDownTest, UpAndDownInTheTextBoxClickTheStepButtons) {
  const RCPtr<LNumericUpDown> number = Number(L"number");
  number->SetRealValue(64);
  number->GetTextBox()->SetFocus(true);
  PressKey(kNumberKeyUp);
  Idle(200);  // after the button's pressed-look flash
  EXPECT_EQ(UserValue(number), 65);
  PressKey(kNumberKeyDown);
  Idle(200);
  PressKey(kNumberKeyDown);
  Idle(200);
  EXPECT_EQ(UserValue(number), 63);
  EXPECT_EQ(Shown(number), "63");
  // The buttons never take the focus from the text box.
  EXPECT_TRUE(number->GetTextBox()->HasFocus());
  // The step buttons refuse the focus while the number box itself accepts it.
  EXPECT_TRUE(number->GetButtonUp()->IsNotFocusable(false));
  EXPECT_FALSE(number->IsNotFocusable(false));
}

TEST_F(NumericUpDownTest, MissingChildrenSwitchOffWhatNeedsThem) {
  // "bare" has no children; "textOnly" has no buttons; in "buttonsOnly" the "textBox" is a
  // button, which counts as no text box.
  for (const wchar_t *name : {L"bare", L"textOnly", L"buttonsOnly"}) {
    const RCPtr<LNumericUpDown> number = Number(name);
    EXPECT_EQ(number->SetRange(0, 20, 0), S_OK) << Narrow(name);
    // One decimal is needed for 12.5 to survive; with none, a box that has a text box would snap
    // it to 13.
    number->SetNumDecimals(1);
    EXPECT_EQ(number->SetText(L"12.5"), S_OK);
    EXPECT_DOUBLE_EQ(UserValue(number), 12.5) << Narrow(name);
    EXPECT_EQ(Narrow(number->FormatValue()), "12.5") << Narrow(name);
    // Up with no button to click goes on to the panel's handling.
    const RCPtr<LKeyParam> key(new LKeyParam(KeyCode::FromVirtualKey(kNumberKeyUp, 0), false));
    // The key is handed straight to the control, so it needs no focus, which matters for a box
    // without children.
    number->HandleKey(key);
    Idle(200);
  }
  EXPECT_DOUBLE_EQ(UserValue(Number(L"bare")), 12.5);
  EXPECT_DOUBLE_EQ(UserValue(Number(L"textOnly")), 12.5);
  // Only this box has an Up button to click, so the key added one step of 1 to 12.5.
  EXPECT_DOUBLE_EQ(UserValue(Number(L"buttonsOnly")), 13.5);

  const RCPtr<LNumericUpDown> textOnly = Number(L"textOnly");
  TypeAndEnter(textOnly, L"7.5");
  EXPECT_DOUBLE_EQ(UserValue(textOnly), 7.5);
  textOnly->GetTextBox()->SetFocus(true);
  // With no button to click, Up in the focused text box must leave the typed 7.5 alone.
  PressKey(kNumberKeyUp);
  Idle(200);
  EXPECT_DOUBLE_EQ(UserValue(textOnly), 7.5);

  const RCPtr<LNumericUpDown> buttonsOnly = Number(L"buttonsOnly");
  // The step buttons work without a text box: one step down from 13.5 gives 12.5.
  Click(CentreOf(*buttonsOnly->GetButtonDown()));
  EXPECT_DOUBLE_EQ(UserValue(buttonsOnly), 12.5);
}

}  // namespace

}  // namespace ZR::Testing
