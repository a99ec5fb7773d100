// The checked list from fixtures/checkedListBox: clicks on the rows' check boxes with auto-check
// on and off, the checked count, check boxes of item controls past the last row, icons kept in
// the rows, the check-box size, passive check boxes of an icon list, and the parameter's text.
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "ZRFramework/Controls/CheckedListBox.h"
#include "ZRFramework/ObjectBase/WrapperStringable.h"
#include "ZRFramework/Utilities/Graphics/Bitmap.h"
#include "tests/zr_controls/ListsTestSupport.h"

namespace ZR::Testing {
namespace {

// Rows and item controls are numbered separately: a row has an item control only while it is
// shown, so the helpers go from the row to its control before reaching for a check box. Tests open
// the host through OpenChecked, fill the list, and attach a log just before the action they
// measure, so that set-up changes are not counted.
class CheckedListBoxTest : public ListsTest {
 protected:
  // Names ControlsTest rather than the direct base ListsTest, so a SetUp override in ListsTest
  // would not run here.
  void SetUp() override {
    ControlsTest::SetUp();
    LoadFixture("checkedListBox");
  }
  // Gives null both when the root cannot be opened and when the child is absent or of another
  // class. mHost is set before the look-up, so tests can fetch the sibling lists "bare" and
  // "checked" from the same host afterwards.
  RCPtr<LCheckedListBox> OpenChecked(const wchar_t *name = L"checked") {
    const RCPtr<LControl> host = OpenRoot(L"host");
    if (host.IsNull()) return nullptr;
    mHost = host;
    return RCPtr<LCheckedListBox>(dynamic_cast<LCheckedListBox *>(host->GetChild(name).Get()));
  }
  // Null when the row has no item control at present. Most callers dereference the result
  // directly, so their row must be shown and its skin must have a check box. Fetch it again after
  // scrolling, because the row may then be shown by another control.
  RCPtr<LButton> CheckBoxOf(const LCheckedListBox &list, int32_t row) {
    const RCPtr<LCheckedListBoxItem> item = list.GetItemControl(list.GetItemControlIndex(row));
    return item.IsNull() ? nullptr : item->GetCheckBox();
  }
  // One log takes all three notifications, so entries of different kinds may be mixed; tests count
  // or search by name.
  RCPtr<LNotificationLog> Listen(const RCPtr<LCheckedListBox> &list) {
    const RCPtr<LNotificationLog> log(new LNotificationLog());
    for (const wchar_t *name : {kNidItemCheckChange, kNidItemCheckBoxClicked, kNidSelectionChange}) {
      log->Listen(RCPtr<LControl>(list.Get()), name);
    }
    return log;
  }
  // Throws instead of using ASSERT, which needs a function returning void. at() likewise throws
  // for an index past the payloads. The reference is good only while the log keeps that payload.
  static const LIndexedDataWithValueParam &ParamOf(const LNotificationLog &log, size_t index) {
    const auto *param =
        dynamic_cast<const LIndexedDataWithValueParam *>(log.mPayloads.at(index).Get());
    if (param == nullptr) throw std::runtime_error("not an indexed value");
    return *param;
  }
};

TEST_F(CheckedListBoxTest, TheFixturePassesTheDescriptorLint) {
  for (const DescriptorLint::Finding &finding : LintControlsFixture("checkedListBox")) {
    ADD_FAILURE() << finding.rule << " " << finding.pointer << ": " << finding.message;
  }
}

TEST_F(CheckedListBoxTest, WithAutoCheckAClickTogglesTheRowSelectsItAndCountsOnce) {
  const RCPtr<LCheckedListBox> list = OpenChecked();
  ASSERT_FALSE(list.IsNull());
  Fill(*list, 5);
  const RCPtr<LNotificationLog> log = Listen(list);
  Click(CentreOf(*CheckBoxOf(*list, 2)));
  EXPECT_TRUE(list->IsItemChecked(2));
  EXPECT_EQ(CheckBoxOf(*list, 2)->GetValue(), 1.0);
  EXPECT_EQ(list->GetCheckedCount(), 1);
  EXPECT_EQ(Selected(*list), (std::vector<int32_t>{2}));
  ASSERT_EQ(log->Count("checked NID_ITEM_CHECK_CHANGE"), 1);
  // The click changes the selection too, so the check change need not be entry 0. Its place among
  // the names is also its place among the payloads, and the count asserted above guarantees that
  // it is found.
  const size_t at = static_cast<size_t>(
      std::find(log->mNames.begin(), log->mNames.end(), "checked NID_ITEM_CHECK_CHANGE") -
      log->mNames.begin());
  EXPECT_EQ(ParamOf(*log, at).Index, 2);
  EXPECT_EQ(ParamOf(*log, at).Value, 1.0);
  EXPECT_TRUE(ParamOf(*log, at).Data.IsNull());
  // Clicked again: off, counted down.
  Click(CentreOf(*CheckBoxOf(*list, 2)));
  EXPECT_FALSE(list->IsItemChecked(2));
  EXPECT_EQ(list->GetCheckedCount(), 0);
  EXPECT_EQ(log->Count("checked NID_ITEM_CHECK_CHANGE"), 2);

  // Setting a state or showing the row again is no click.
  log->mNames.clear();
  // With five rows, the first call checks row 3, the second repeats that state and the third names
  // a row past the end, so the count goes from 0 to 1 and stays there.
  list->SetItemChecked(3, true);
  list->SetItemChecked(3, true);
  list->SetItemChecked(9, true);
  EXPECT_EQ(list->GetCheckedCount(), 1);
  EXPECT_EQ(CheckBoxOf(*list, 3)->GetValue(), 1.0);
  list->UpdateItemControls(0);
  list->Sort();
  EXPECT_EQ(log->Count("checked NID_ITEM_CHECK_CHANGE"), 0);
  EXPECT_EQ(list->GetCheckedCount(), 1);
}

TEST_F(CheckedListBoxTest, WithoutAutoCheckAClickOnlyReportsTheUnchangedValue) {
  const RCPtr<LCheckedListBox> list = OpenChecked();
  Fill(*list, 4);
  list->SetItemChecked(1, true);
  list->SetAutoCheck(false);
  // Repeating the setting must not double the reporting: the single click notification counted
  // below would become two.
  list->SetAutoCheck(false);
  const RCPtr<LNotificationLog> log = Listen(list);
  Click(CentreOf(*CheckBoxOf(*list, 1)));
  EXPECT_EQ(CheckBoxOf(*list, 1)->GetValue(), 1.0);
  EXPECT_TRUE(list->IsItemChecked(1));
  EXPECT_EQ(list->GetCheckedCount(), 1);
  ASSERT_EQ(log->Count("checked NID_ITEM_CHECKBOX_CLICKED"), 1);
  EXPECT_EQ(log->Count("checked NID_ITEM_CHECK_CHANGE"), 0);
  // Row 1 was checked beforehand, so the unchanged value is 1.0; a toggle would have reported 0.0.
  // This reads the last entry, which must therefore carry an indexed value.
  EXPECT_EQ(ParamOf(*log, log->mNames.size() - 1).Value, 1.0);
  EXPECT_EQ(Selected(*list), (std::vector<int32_t>{1}));
  // Back on, the clicks toggle again, each reported once.
  list->SetAutoCheck(true);
  log->mNames.clear();
  // Names and payloads are cleared together, since ParamOf relies on both having the same
  // positions.
  log->mPayloads.clear();
  Click(CentreOf(*CheckBoxOf(*list, 0)));
  EXPECT_TRUE(list->IsItemChecked(0));
  EXPECT_EQ(list->GetCheckedCount(), 2);
  EXPECT_EQ(log->Count("checked NID_ITEM_CHECK_CHANGE"), 1);
  EXPECT_EQ(log->Count("checked NID_ITEM_CHECKBOX_CLICKED"), 0);
}

TEST_F(CheckedListBoxTest, CheckBoxesPastTheLastRowAreHiddenAndBelongToNoRow) {
  const RCPtr<LCheckedListBox> list = OpenChecked();
  Fill(*list, 3);
  list->SetItemChecked(2, true);
  // Three rows occupy controls 0 to 2, so control 4 exists but stands for no row.
  ASSERT_GE(list->GetItemControlCount(), 5);
  const RCPtr<LButton> beyond = list->GetItemControl(4)->GetCheckBox();
  EXPECT_FALSE(beyond->IsShown(false));
  EXPECT_EQ(beyond->GetValue(), 0.0);
  // A change there (a program setting it) touches no row, nor the count.
  const RCPtr<LNotificationLog> log = Listen(list);
  beyond->SetValue(1.0);
  EXPECT_TRUE(log->mNames.empty());
  EXPECT_EQ(list->GetCheckedCount(), 1);
  EXPECT_TRUE(Selected(*list).empty());
  // Rows dropped by SetItemCount leave the count to the rows that remain.
  EXPECT_EQ(list->SetItemCount(2), 2);
  // Row 2 held the only check; with rows 0 and 1 left the count falls from 1 to 0.
  EXPECT_EQ(list->GetCheckedCount(), 0);
  EXPECT_FALSE(list->GetItemControl(2)->GetCheckBox()->IsShown(false));
}

TEST_F(CheckedListBoxTest, AnIconIsKeptInItsRowUntilTheRowIsShown) {
  const RCPtr<LCheckedListBox> list = OpenChecked();
  Fill(*list, 100);
  const ConstRCPtr<LBitmap> icon = LBitmap::LoadCached(
      FromUtf8(std::string(ZR_CONTROLS_FIXTURES) + "/../../support/SampleDescriptor/GDIPLUS/sample.png"));
  ASSERT_FALSE(icon.IsNull());
  // The 100 rows are numbered 0 to 99, so 100 is the first index refused.
  EXPECT_EQ(list->SetItemIcon(100, icon), E_FAIL);
  EXPECT_EQ(list->SetItemIcon(60, icon), S_OK);  // not shown now
  EXPECT_EQ(list->GetItemIcon(60).Get(), icon.Get());
  EXPECT_TRUE(list->GetItemIcon(61).IsNull());
  list->EnsureVisible(60);
  // Looked up only after EnsureVisible, as row 60 had no item control before.
  const RCPtr<LButton> checkBox = CheckBoxOf(*list, 60);
  ASSERT_FALSE(checkBox.IsNull());
  ASSERT_FALSE(checkBox->GetLook(0)->GetOverlayPart().IsNull());
  EXPECT_EQ(checkBox->GetLook(0)->GetOverlayPart()->GetBitmap().Get(), icon.Get());
  // The neighbouring row shows that the icon goes to one check box and is not shared through the
  // look.
  EXPECT_TRUE(CheckBoxOf(*list, 59)->GetLook(0)->GetOverlayPart().IsNull());
}

TEST_F(CheckedListBoxTest, CheckBoxSizeComesFromTheFirstItemControl) {
  const RCPtr<LCheckedListBox> list = OpenChecked();
  int32_t width = 0;
  int32_t height = 0;
  EXPECT_EQ(list->GetCheckBoxSize(width, height), S_OK);
  EXPECT_EQ(width, 16);
  EXPECT_EQ(height, 16);
  // A row skin without check box: the default size, and a failure.
  const RCPtr<LCheckedListBox> bare(dynamic_cast<LCheckedListBox *>(mHost->GetChild(L"bare").Get()));
  ASSERT_FALSE(bare.IsNull());
  Fill(*bare, 2);
  // Zeroed again so that the 16s below must have been written by the failing call, not left over
  // from the first.
  width = height = 0;
  EXPECT_EQ(bare->GetCheckBoxSize(width, height), E_FAIL);
  EXPECT_EQ(width, 16);
  EXPECT_EQ(height, 16);
  // The checked state belongs to the row, so it can be set even where no check box displays it.
  bare->SetItemChecked(1, true);
  EXPECT_TRUE(bare->IsItemChecked(1));
}

TEST_F(CheckedListBoxTest, AListWithAFourthLookHasPassiveCheckBoxes) {
  const RCPtr<LCheckedListBox> icons = OpenChecked(L"icons");
  ASSERT_FALSE(icons.IsNull());
  EXPECT_EQ(icons->GetItemCount(), 3);
  // Without an item control the loop below would pass without testing anything.
  ASSERT_GT(icons->GetItemControlCount(), 0);
  for (int32_t i = 0; i < icons->GetItemControlCount(); ++i) {
    EXPECT_TRUE(icons->GetItemControl(i)->GetCheckBox()->IsIndicatorOnly()) << i;
  }
  // A plain checked list's check boxes take clicks.
  const RCPtr<LCheckedListBox> checked(
      dynamic_cast<LCheckedListBox *>(mHost->GetChild(L"checked").Get()));
  ASSERT_GT(checked->GetItemControlCount(), 0);
  EXPECT_FALSE(checked->GetItemControl(0)->GetCheckBox()->IsIndicatorOnly());
}

TEST_F(CheckedListBoxTest, ThePointerOverTheCheckBoxKeepsTheRowHot) {
  const RCPtr<LCheckedListBox> list = OpenChecked();
  Fill(*list, 3);
  const RCPtr<LCheckedListBoxItem> row = list->GetItemControl(1);
  // The pointer is over the check box, a control of its own inside the row, yet the row must keep
  // its hover condition and look 1.
  MoveTo(CentreOf(*row->GetCheckBox()));
  EXPECT_NE(row->GetConditions() & kConditionHoverOrHighlighted, 0u);
  EXPECT_EQ(row->GetActiveLookIndex(), 1);
  MoveTo({CentreOf(*row).x, CentreOf(*row).y + 60});
  EXPECT_EQ(row->GetConditions() & kConditionHoverOrHighlighted, 0u);
}

TEST(IndexedDataParamTest, TheTextNamesIndexDataAndValue) {
  const RCPtr<LIndexedDataWithValueParam> param(new LIndexedDataWithValueParam(nullptr, 2, 1.0));
  // Null data leaves its place empty, hence the two spaces before "Value"; the number is printed
  // with six decimals.
  EXPECT_EQ(ToUtf8(param->ToString()), "LIndexedDataParam: Index = 2, Data =  Value = 1.000000");
  const RCPtr<LIndexedDataParam> plain(new LIndexedDataParam(
      ConstRCPtr<LRefCountedObject>(LStringableString::CreateTaggable(L"pad").Get()), -1));
  // Without a value the text ends after the data, and the index -1 is printed as it is.
  EXPECT_EQ(ToUtf8(plain->ToString()), "LIndexedDataParam: Index = -1, Data = pad");
}

}  // namespace
}  // namespace ZR::Testing
