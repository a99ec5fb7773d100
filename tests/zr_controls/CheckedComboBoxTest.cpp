// The checked combo box from fixtures/checkedComboBox: the three-state summary box, the second
// set of looks while something is checked, the two-state box that mirrors the selected entry,
// check clicks in the drop-down passed on once, entry counts that clear the selection, the icon
// variant's passive box, and a combo box without its box.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ZRFramework/ControlBase/ControlNotificationNames.h"
#include "ZRFramework/Controls/CheckedComboBox.h"
#include "ZRFramework/Controls/MultiStateButton.h"
#include "tests/zr_controls/ControlsTestSupport.h"

namespace ZR::Testing {

namespace {

class CheckedComboBoxTest : public ControlsTest {
 protected:
  void SetUp() override {
    ControlsTest::SetUp();
    LoadFixture("checkedComboBox");
  }

  // The fixture's form (400 x 500): "summary" (a three-state box), "mirror" (a two-state box)
  // and "nobox" (no box), each with "North", "East", "South", "West"; "icons" (the icon variant:
  // "Red", "Green", "Blue"); "other", a button to take the focus. The combo boxes are 150 x 20.
  void Open() {
    mForm = OpenRoot(L"form", {400, 500});
    ASSERT_FALSE(mForm.IsNull());
  }
  RCPtr<LCheckedComboBox> Combo(const wchar_t *name) {
    RCPtr<LCheckedComboBox> combo(dynamic_cast<LCheckedComboBox *>(mForm->GetChild(name).Get()));
    EXPECT_FALSE(combo.IsNull()) << Narrow(name);
    return combo;
  }
  RCPtr<LNotificationLog> ListenTo(const RCPtr<LCheckedComboBox> &combo) {
    const RCPtr<LNotificationLog> log(new LNotificationLog());
    log->Listen(RCPtr<LControl>(combo.Get()), kNidItemCheckChange);
    return log;
  }
  static RCPtr<LButton> RowCheckBox(const LCheckedComboBox &combo, int32_t row) {
    const LCheckedListBox &list = *combo.GetCheckedListBox();
    const RCPtr<LCheckedListBoxItem> item = list.GetItemControl(list.GetItemControlIndex(row));
    return item.IsNull() ? nullptr : item->GetCheckBox();
  }

  RCPtr<LControl> mForm;
};

// Records, with each "NID_ITEM_CHECK_CHANGE", the combo box's box value and look at that moment.
class CheckChangeWitness : public LNotificationLog {
 public:
  // Not held: the combo box keeps its clients.
  explicit CheckChangeWitness(const LCheckedComboBox &combo) : mCombo(combo) {}
  void ReceiveNotification(const NotificationDistributorRCPtr &sender,
                           const ConstNotificationRCPtr &notification) override {
    mBoxValues.push_back(mCombo.GetCheckBox()->GetValue());
    mLooks.push_back(mCombo.GetActiveLookIndex());
    LNotificationLog::ReceiveNotification(sender, notification);
  }

  const LCheckedComboBox &mCombo;
  std::vector<double> mBoxValues;
  std::vector<int32_t> mLooks;
};

TEST_F(CheckedComboBoxTest, TheFixturePassesTheDescriptorLint) {
  for (const DescriptorLint::Finding &finding : LintControlsFixture("checkedComboBox")) {
    ADD_FAILURE() << finding.rule << " " << finding.pointer << ": " << finding.message;
  }
}

TEST_F(CheckedComboBoxTest, BothClassNamesMakeACheckedComboBoxOverACheckedList) {
  Open();
  for (const wchar_t *name : {L"summary", L"mirror", L"icons", L"nobox"}) {
    const RCPtr<LCheckedComboBox> combo = Combo(name);
    ASSERT_FALSE(combo.IsNull());
    ASSERT_FALSE(combo->GetCheckedListBox().IsNull()) << Narrow(name);
    EXPECT_TRUE(combo->GetCheckedListBox()->IsDropDownMode()) << Narrow(name);
  }
  EXPECT_TRUE(Combo(L"summary")->HasMultiStateCheckBox());
  EXPECT_FALSE(Combo(L"mirror")->HasMultiStateCheckBox());
  EXPECT_TRUE(Combo(L"nobox")->GetCheckBox().IsNull());
  EXPECT_EQ(Combo(L"summary")->GetCheckedListBox()->GetItemCount(), 4);
  EXPECT_EQ(Combo(L"summary")->GetCheckBox()->GetMaximum(), 2.0);
  EXPECT_TRUE(Combo(L"summary")->GetCheckBox()->UsesParentToolTip());
}

// Whether the change comes from the program or from a click in the drop-down, the three-state
// box tells none, some and all apart, and the looks switch sets with the first and last check.
TEST_F(CheckedComboBoxTest, TheThreeStateBoxSummarisesTheListAndTheLooksFollowTheChecks) {
  Open();
  const RCPtr<LCheckedComboBox> combo = Combo(L"summary");
  ASSERT_FALSE(combo.IsNull());
  const RCPtr<LButton> box = combo->GetCheckBox();
  const RCPtr<LNotificationLog> log = ListenTo(combo);
  // Closed, not hovered, not focused: look 0, or 7 while something is checked.
  mForm->GetChild(L"other")->SetFocus(true);
  combo->UpdateLook();
  EXPECT_EQ(box->GetValue(), 0.0);
  EXPECT_EQ(combo->GetActiveLookIndex(), 0);

  struct Step {
    int32_t row;
    bool checked;
    double summary;
    int32_t look;
  };
  const std::vector<Step> steps = {
      {0, true, 0.5, 7}, {2, true, 0.5, 7}, {1, true, 0.5, 7}, {3, true, 1.0, 7},
      {3, false, 0.5, 7}, {0, false, 0.5, 7}, {1, false, 0.5, 7}, {2, false, 0.0, 0},
  };
  for (const Step &step : steps) {
    combo->SetItemChecked(step.row, step.checked);
    EXPECT_EQ(box->GetValue(), step.summary) << step.row << " " << step.checked;
    EXPECT_EQ(combo->GetActiveLookIndex(), step.look) << step.row << " " << step.checked;
  }
  // The same state again changes nothing; the program's changes are not announced.
  combo->SetItemChecked(1, false);
  EXPECT_EQ(box->GetValue(), 0.0);
  EXPECT_EQ(log->mNames.size(), 0u);

  // Two of four checked by clicks in the open drop-down: one notification each, after the
  // summary and the look were brought up to date.
  combo->SetFocus(true);
  ASSERT_EQ(combo->ShowDropDown(true), S_OK);
  Window().ProcessLayoutQueue(INT32_MAX);
  ASSERT_TRUE(combo->IsDropDownShown());
  const RCPtr<CheckChangeWitness> witness(new CheckChangeWitness(*combo));
  witness->Listen(RCPtr<LControl>(combo.Get()), kNidItemCheckChange);
  for (int32_t row : {1, 3}) {
    const RCPtr<LButton> rowBox = RowCheckBox(*combo, row);
    ASSERT_FALSE(rowBox.IsNull()) << row;
    Click(CentreOf(*rowBox));
  }
  EXPECT_EQ(combo->GetCheckedListBox()->GetCheckedCount(), 2);
  EXPECT_EQ(witness->mBoxValues, (std::vector<double>{0.5, 0.5}));
  ASSERT_EQ(witness->mLooks.size(), 2u);
  EXPECT_GE(witness->mLooks[0], 7);
  ASSERT_EQ(log->Count("summary NID_ITEM_CHECK_CHANGE"), 2);
  const auto *param = dynamic_cast<const LIndexedDataWithValueParam *>(log->mPayloads[1].Get());
  ASSERT_NE(param, nullptr);
  EXPECT_EQ(param->Index, 3);
  EXPECT_EQ(param->Value, 1.0);
  combo->SetItemChecked(0, true);
  combo->SetItemChecked(2, true);
  EXPECT_EQ(box->GetValue(), 1.0);
}

TEST_F(CheckedComboBoxTest, EachOfTheSevenStatesHasItsCheckedLook) {
  Open();
  const RCPtr<LCheckedComboBox> combo = Combo(L"mirror");
  ASSERT_FALSE(combo.IsNull());
  const PointT<int32_t> centre = CentreOf(*combo);
  for (const bool checked : {false, true}) {
    combo->SetItemChecked(2, checked);
    const int32_t base = checked ? 7 : 0;
    Combo(L"summary")->SetFocus(true);
    MoveTo({390, 490});
    combo->UpdateLook();
    EXPECT_EQ(combo->GetActiveLookIndex(), base + 0);
    combo->SetFocus(true);
    combo->UpdateLook();
    EXPECT_EQ(combo->GetActiveLookIndex(), base + 1);
    MoveTo(centre);
    EXPECT_EQ(combo->GetActiveLookIndex(), base + 3);
    Combo(L"summary")->SetFocus(true);
    combo->UpdateLook();
    EXPECT_EQ(combo->GetActiveLookIndex(), base + 2);
    combo->SetEnabled(false);
    combo->UpdateLook();
    EXPECT_EQ(combo->GetActiveLookIndex(), base + 6);
    combo->SetEnabled(true);
  }
}

// A two-state box ignores check changes and shows the selected entry's state instead.
TEST_F(CheckedComboBoxTest, ATwoStateBoxFollowsTheSelectedEntry) {
  Open();
  const RCPtr<LCheckedComboBox> combo = Combo(L"mirror");
  ASSERT_FALSE(combo.IsNull());
  const RCPtr<LButton> box = combo->GetCheckBox();
  ASSERT_EQ(combo->GetSelectedIndex(), 0);
  combo->SetItemChecked(0, true);
  combo->SetItemChecked(1, true);
  EXPECT_EQ(box->GetValue(), 0.0);
  EXPECT_EQ(combo->SetSelectedIndex(1), 1);
  EXPECT_EQ(box->GetValue(), 1.0);
  EXPECT_EQ(combo->SetSelectedIndex(2), 2);
  EXPECT_EQ(box->GetValue(), 0.0);
  EXPECT_EQ(combo->SetSelectedIndex(0), 0);
  EXPECT_EQ(box->GetValue(), 1.0);
  // No entry: the value stays.
  EXPECT_EQ(combo->SetSelectedIndex(-1), -1);
  EXPECT_EQ(box->GetValue(), 1.0);
}

TEST_F(CheckedComboBoxTest, FewerEntriesClearASelectionPastThemAndKeepTheLookInStep) {
  Open();
  const RCPtr<LCheckedComboBox> combo = Combo(L"mirror");
  ASSERT_FALSE(combo.IsNull());
  ASSERT_EQ(combo->SetSelectedIndex(3), 3);
  combo->SetItemChecked(3, true);
  combo->UpdateLook();
  EXPECT_EQ(combo->GetActiveLookIndex(), 7);
  combo->SetItemCount(2);
  EXPECT_EQ(combo->GetSelectedIndex(), -1);
  EXPECT_EQ(combo->GetCheckedListBox()->GetCheckedCount(), 0);
  EXPECT_EQ(combo->GetActiveLookIndex(), 0);
}

// The box shows the selected entry's icon in every look; no entry, no icon. The fixture's
// fourth list look has no images, so the icon variant's list has no icon list and its box stays
// clickable.
TEST_F(CheckedComboBoxTest, TheBoxShowsTheSelectedEntrysIcon) {
  Open();
  const RCPtr<LCheckedComboBox> combo = Combo(L"icons");
  ASSERT_FALSE(combo.IsNull());
  EXPECT_EQ(combo->GetCheckedListBox()->GetIconCount(), 0);
  EXPECT_FALSE(combo->IsCheckBoxPassive());
  const ConstRCPtr<LBitmap> icon = LBitmap::LoadCached(FromUtf8(
      std::string(ZR_CONTROLS_FIXTURES) + "/../../support/SampleDescriptor/GDIPLUS/sample.png"));
  ASSERT_FALSE(icon.IsNull());
  ASSERT_EQ(combo->GetCheckedListBox()->SetItemIcon(1, icon), S_OK);
  const RCPtr<LButton> box = combo->GetCheckBox();
  const auto overlay = [&box](int32_t look) -> const LBitmap * {
    const auto &part = box->GetLook(look)->GetOverlayPart();
    return part.IsNull() ? nullptr : part->GetBitmap().Get();
  };
  EXPECT_EQ(overlay(0), nullptr);
  EXPECT_EQ(combo->SetSelectedIndex(1), 1);
  for (int32_t look = 0; look < box->GetLookCount(); ++look) {
    if (!box->GetLook(look).IsNull()) {
      EXPECT_EQ(overlay(look), icon.Get()) << look;
    }
  }
  EXPECT_EQ(combo->SetSelectedIndex(2), 2);
  EXPECT_EQ(overlay(0), nullptr);
  EXPECT_EQ(combo->SetSelectedIndex(1), 1);
  EXPECT_EQ(combo->SetSelectedIndex(-1), -1);
  EXPECT_EQ(overlay(0), nullptr);
}

TEST_F(CheckedComboBoxTest, WithoutABoxChecksStillSwitchTheLooksAndAreReported) {
  Open();
  const RCPtr<LCheckedComboBox> combo = Combo(L"nobox");
  ASSERT_FALSE(combo.IsNull());
  combo->SetItemChecked(1, true);
  EXPECT_EQ(combo->GetActiveLookIndex(), 7);
  EXPECT_EQ(combo->SetSelectedIndex(1), 1);
  int32_t width = 0;
  int32_t height = 0;
  combo->GetCheckBoxSize(width, height);
  EXPECT_EQ(width, 16);
  EXPECT_EQ(height, 16);
  combo->SetItemChecked(1, false);
  EXPECT_EQ(combo->GetActiveLookIndex(), 0);
}

// The drop-down must be a checked list: over a plain list box the set-up fails and the checked
// operations do nothing.
TEST_F(CheckedComboBoxTest, APlainListBoxIsRefused) {
  Open();
  const RCPtr<LCheckedComboBox> combo = Combo(L"plain");
  ASSERT_FALSE(combo.IsNull());
  EXPECT_TRUE(combo->GetCheckedListBox().IsNull());
  EXPECT_EQ(combo->Initialize(), E_FAIL);
  combo->SetItemChecked(0, true);
  int32_t width = 0;
  int32_t height = 0;
  EXPECT_EQ(combo->GetCheckBoxSize(width, height), E_FAIL);
  EXPECT_EQ(width, 16);
  EXPECT_EQ(height, 16);
}

}  // namespace

}  // namespace ZR::Testing
