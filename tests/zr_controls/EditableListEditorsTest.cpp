// List rows edited in place with a combo box (rows that carry their own choices, and plain text
// rows) and with a number box configured by the list's "LIST_ITEM_..." parameters, from
// fixtures/editableListBox.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ZRFramework/Controls/ComboBox.h"
#include "ZRFramework/Controls/ListBox.h"
#include "ZRFramework/Controls/ListBoxItem.h"
#include "ZRFramework/Controls/NumericUpDown.h"
#include "ZRFramework/ObjectBase/Holder.h"
#include "ZRFramework/ObjectBase/WrapperStringable.h"
#include "tests/zr_controls/ListsTestSupport.h"

namespace ZR::Testing {
namespace {

class EditorListTest : public ListsTest {
 protected:
  void SetUp() override {
    ControlsTest::SetUp();
    LoadFixture("editableListBox");
    const RCPtr<LControl> host = OpenRoot(L"editHost");
    ASSERT_FALSE(host.IsNull());
    mHost = host;
    mComboList = RCPtr<LListBox>(dynamic_cast<LListBox *>(host->GetChild(L"comboList").Get()));
    mNumberList = RCPtr<LListBox>(dynamic_cast<LListBox *>(host->GetChild(L"numberList").Get()));
    ASSERT_FALSE(mComboList.IsNull());
    ASSERT_FALSE(mNumberList.IsNull());
    mLog = new LNotificationLog();
    mLog->Listen(RCPtr<LControl>(mComboList.Get()), kNidItemEdited);
    mLog->Listen(RCPtr<LControl>(mNumberList.Get()), kNidItemEdited);
  }

  static RCPtr<LListBoxItem> ItemOf(const LListBox &list, int32_t row) {
    return list.GetItemControl(list.GetItemControlIndex(row));
  }
  template <class Editor>
  static RCPtr<Editor> EditorOf(const LListBox &list, int32_t row) {
    const RCPtr<LListBoxItem> item = ItemOf(list, row);
    if (item.IsNull()) return nullptr;
    return RCPtr<Editor>(dynamic_cast<Editor *>(item->GetEditor().Get()));
  }
  // A choice list whose own text, the row's text, is the current choice.
  static RCPtr<LListBox::DataArray> Choices(const std::vector<std::wstring> &texts,
                                             const wchar_t *current) {
    const RCPtr<LListBox::DataArray> choices(new LListBox::DataArray());
    for (const std::wstring &text : texts) {
      choices->AddItem(RCPtr<LTaggableObject>(
          LStringableString::Create(StringT<wchar_t, char>(text.c_str())).Get()));
    }
    choices->SetText(StringT<wchar_t, char>(current));
    return choices;
  }
  static int32_t EditedRow(const ConstRCPtr<LRefCountedObject> &payload) {
    const auto *row = dynamic_cast<const LHolder<int> *>(payload.Get());
    return row == nullptr ? -2 : *row->GetValuePtr();
  }

  RCPtr<LListBox> mComboList;
  RCPtr<LListBox> mNumberList;
  RCPtr<LNotificationLog> mLog;
};

TEST_F(EditorListTest, AComboEditorLoadsTheRowsChoicesOnFocusAndAChoiceBecomesTheRowText) {
  // A row enabled by its data takes the focus from its list: the focus is elsewhere, so that the
  // row's control gains it only by the click.
  mNumberList->SetFocus(true);
  ASSERT_GE(mComboList->SetItemCount(2), 0);
  const RCPtr<LListBox::DataArray> choices = Choices({L"Low", L"Mid", L"High"}, L"Mid");
  mComboList->SetItemData(0, ConstRCPtr<LTaggableObject>(choices.Get()));
  mComboList->SetItemData(1, LStringableString::CreateTaggable(L"fixed"));
  const RCPtr<LListBoxItem> item = ItemOf(*mComboList, 0);
  const RCPtr<LComboBox> combo = EditorOf<LComboBox>(*mComboList, 0);
  ASSERT_FALSE(combo.IsNull());
  ASSERT_FALSE(combo->GetListBox().IsNull());
  EXPECT_TRUE(item->IsEditorComboBox());
  EXPECT_EQ(RowText(*mComboList, 0), "Mid");

  // Nothing is loaded until the row is edited.
  EXPECT_TRUE(item->AreChoicesPending());
  EXPECT_EQ(combo->GetListBox()->GetItemCount(), 0);
  mServices.mStatus.clear();
  Click(RowCentre(*mComboList, 0));
  ASSERT_TRUE(combo->IsShown(true));
  EXPECT_FALSE(item->AreChoicesPending());
  EXPECT_EQ(mServices.mStatus,
            (std::vector<std::string>{"set Loading Editable List Item... now", "reset queued"}));
  ASSERT_EQ(combo->GetListBox()->GetItemCount(), 3);
  // The row's current choice is the one selected; loading is no edit.
  EXPECT_EQ(combo->GetSelectedIndex(), 1);
  EXPECT_TRUE(mLog->mNames.empty());

  ASSERT_EQ(combo->SetSelectedIndex(2), 2);
  ASSERT_EQ(mLog->mNames, (std::vector<std::string>{"comboList NID_ITEM_EDITED"}));
  EXPECT_EQ(EditedRow(mLog->mPayloads.back()), 0);
  // The row keeps its choices: the choice becomes the list's own text.
  EXPECT_EQ(mComboList->GetItemData(0).Get(), static_cast<const LTaggableObject *>(choices.Get()));
  EXPECT_EQ(ToUtf8(choices->ToString()), "High");
  EXPECT_EQ(ToUtf8(item->LControl::GetText()), "High");
}

TEST_F(EditorListTest, AComboEditorOnAPlainRowOffersNoChoicesOfAnotherRow) {
  ASSERT_GE(mComboList->SetItemCount(1), 0);
  mComboList->SetItemData(0, ConstRCPtr<LTaggableObject>(Choices({L"A", L"B"}, L"B").Get()));
  const RCPtr<LComboBox> combo = EditorOf<LComboBox>(*mComboList, 0);
  ASSERT_FALSE(combo.IsNull());
  Click(RowCentre(*mComboList, 0));
  ASSERT_EQ(combo->GetListBox()->GetItemCount(), 2);
  ASSERT_EQ(combo->GetSelectedIndex(), 1);

  // The same row control now shows a plain text: the old choices go without an edit report
  // (which would overwrite the new row with an empty choice).
  mComboList->SetItemData(0, LStringableString::CreateTaggable(L"plain"));
  EXPECT_EQ(combo->GetListBox()->GetItemCount(), 0);
  EXPECT_EQ(combo->GetSelectedIndex(), -1);
  EXPECT_EQ(ToUtf8(combo->GetText()), "plain");
  EXPECT_FALSE(ItemOf(*mComboList, 0)->AreChoicesPending());
  EXPECT_TRUE(mLog->mNames.empty());
  EXPECT_EQ(RowText(*mComboList, 0), "plain");
}

TEST_F(EditorListTest, ANumberEditorTakesTheListsItemParametersAndReportsWholeNumbers) {
  SetTexts(*mNumberList, {L"5", L"12"});
  const RCPtr<LListBoxItem> item = ItemOf(*mNumberList, 0);
  const RCPtr<LNumericUpDown> number = EditorOf<LNumericUpDown>(*mNumberList, 0);
  ASSERT_FALSE(number.IsNull());
  EXPECT_FALSE(item->IsEditorComboBox());
  // "LIST_ITEM_RANGE_MIN" 1, "LIST_ITEM_RANGE_MAX" 16, "LIST_ITEM_INCREMENT" 2; the list's own
  // "RANGE_MAX" is not the row's.
  EXPECT_EQ(number->GetMinimum(), 1.0);
  EXPECT_EQ(number->GetMaximum(), 16.0);
  EXPECT_EQ(number->GetIncrement(), 2.0);
  EXPECT_EQ(item->ApplyCreateParams(), S_OK);
  ASSERT_GE(mComboList->SetItemCount(1), 0);
  EXPECT_EQ(ItemOf(*mComboList, 0)->ApplyCreateParams(), 1);
  EXPECT_DOUBLE_EQ(number->NormalizedToRange(number->GetValue()), 5.0);

  Click(RowCentre(*mNumberList, 0));
  ASSERT_TRUE(number->IsShown(true));
  number->SetRealValue(9.4);
  ASSERT_FALSE(mLog->mNames.empty());
  EXPECT_EQ(mLog->mNames.back(), "numberList NID_ITEM_EDITED");
  EXPECT_EQ(EditedRow(mLog->mPayloads.back()), 0);
  EXPECT_EQ(RowText(*mNumberList, 0), "9");
  EXPECT_EQ(RowText(*mNumberList, 1), "12");
}

TEST_F(EditorListTest, AnEmptyTextLeavesTheNumberEditorAsItIs) {
  SetTexts(*mNumberList, {L"7"});
  const RCPtr<LListBoxItem> item = ItemOf(*mNumberList, 0);
  const RCPtr<LNumericUpDown> number = EditorOf<LNumericUpDown>(*mNumberList, 0);
  ASSERT_FALSE(number.IsNull());
  const double before = number->GetValue();
  EXPECT_EQ(item->SetEditorText(L""), S_OK);
  EXPECT_EQ(number->GetValue(), before);
  EXPECT_EQ(item->SetEditorText(L"3"), S_OK);
  EXPECT_DOUBLE_EQ(number->NormalizedToRange(number->GetValue()), 3.0);
  // Putting a row's text into the editor is no edit.
  EXPECT_TRUE(mLog->mNames.empty());
}

}  // namespace
}  // namespace ZR::Testing
