// The combo box from fixtures/comboBox: rows from the string table and the starting row, the
// selection and its notification, where the list opens, choosing a row with the pointer (one
// gesture or two clicks) and with keys, the editable combo box's text box, and row changes.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "ZRFramework/ControlBase/ControlNotificationNames.h"
#include "ZRFramework/Controls/ComboBox.h"
#include "ZRFramework/Controls/ComboView.h"
#include "ZRFramework/Controls/TextBox.h"
#include "ZRFramework/ObjectBase/WrapperStringable.h"
#include "ZRFramework/System/RootWindowInterface.h"
#include "tests/support/RenderContextPng.h"
#include "tests/zr_controls/ControlsTestSupport.h"
#include "tests/zr_controls/ListsTestSupport.h"
#include "tests/zr_controls/PaintingTestSupport.h"

namespace ZR::Testing {

namespace {

constexpr uint32_t kComboKeyBack = 0x08;
constexpr uint32_t kComboKeyReturn = 0x0D;
constexpr uint32_t kComboKeyEscape = 0x1B;
constexpr uint32_t kComboKeyPageUp = 0x21;
constexpr uint32_t kComboKeyPageDown = 0x22;
constexpr uint32_t kComboKeyEnd = 0x23;
constexpr uint32_t kComboKeyHome = 0x24;
constexpr uint32_t kComboKeyUp = 0x26;
constexpr uint32_t kComboKeyDown = 0x28;

class ComboBoxTest : public ControlsTest {
 protected:
  void SetUp() override {
    ControlsTest::SetUp();
    LoadFixture("comboBox");
  }

  // The fixture's form (400 x 800) in a window of the given client size: "combo" (16 rows
  // "Item 0" ... "Item 15"), "editable" (a text box; "Alpha", "Beta", "Gamma"), "initial" and
  // "beyond" (starting rows 3 and 16), "empty" (no rows), "high" at y 95 and "low" at y 505
  // (20 rows "Row 0" ...), "capped" at y 95 (a list designed at most 64 high), "other".
  // The combo boxes are 150 x 20; list rows are 16 high.
  void Open(SizeT<int32_t> clientSize = {400, 300}) {
    mForm = OpenRoot(L"form", clientSize);
    ASSERT_FALSE(mForm.IsNull());
  }
  RCPtr<LComboBox> Combo(const wchar_t *name) {
    RCPtr<LComboBox> combo(dynamic_cast<LComboBox *>(mForm->GetChild(name).Get()));
    EXPECT_FALSE(combo.IsNull()) << Narrow(name);
    return combo;
  }
  RCPtr<LNotificationLog> LogOf(const RCPtr<LComboBox> &combo,
                                std::initializer_list<const wchar_t *> names) {
    const RCPtr<LNotificationLog> log(new LNotificationLog());
    for (const wchar_t *name : names) log->Listen(RCPtr<LControl>(combo.Get()), name);
    return log;
  }
  std::string Focused() {
    const RCPtr<LControl> &focus = Window().GetFocusControl();
    return focus.IsNull() ? std::string("none") : Narrow(focus->GetName());
  }
  // The centre of the row's item control in window coordinates.
  static PointT<int32_t> ListRowCentre(const LComboBox &combo, int32_t row) {
    const LListBox &list = *combo.GetListBox();
    const RCPtr<LListBoxItem> item = list.GetItemControl(list.GetItemControlIndex(row));
    if (item.IsNull()) {
      ADD_FAILURE() << "row " << row << " is not shown";
      return {-1, -1};
    }
    return CentreOf(*item);
  }
  static std::vector<int32_t> ListSelection(LListBox &list) {
    std::vector<int32_t> rows;
    const Array<uint32_t> &selected = list.GetSelectedRows();
    for (int32_t i = 0; i < selected.GetCount(); ++i) {
      rows.push_back(static_cast<int32_t>(*selected.GetConstPtrAt(static_cast<uint32_t>(i))));
    }
    return rows;
  }
  void TypeIntoTextBox(const RCPtr<LComboBox> &combo, const std::wstring &text) {
    if (!combo->GetTextBox()->HasFocus()) combo->GetTextBox()->SetFocus(true);
    PressKey('A', kModifierCtrl);
    PressKey(kComboKeyBack);
    for (const wchar_t character : text) {
      Window().DispatchKey(KeyCode::FromCharacter(static_cast<uint16_t>(character), 0));
    }
  }

  RCPtr<LControl> mForm;
};

TEST_F(ComboBoxTest, TheFixturePassesTheDescriptorLint) {
  for (const DescriptorLint::Finding &finding : LintControlsFixture("comboBox")) {
    ADD_FAILURE() << finding.rule << " " << finding.pointer << ": " << finding.message;
  }
}

TEST_F(ComboBoxTest, BothClassNamesMakeAComboBox) {
  Open();
  EXPECT_FALSE(Combo(L"combo")->HasTextBox());   // "Framework.ComboBox"
  EXPECT_TRUE(Combo(L"editable")->HasTextBox());  // "Framework.ComboTextBox"
}

TEST_F(ComboBoxTest, FilledFromTheStringTableItStartsOnRowZeroWithoutANotification) {
  Open();
  const RCPtr<LComboBox> combo = Combo(L"combo");
  ASSERT_EQ(combo->GetListBox()->GetItemCount(), 16);
  EXPECT_EQ(Narrow(combo->GetItemData(15)->ToString()), "Item 15");
  EXPECT_EQ(combo->GetSelectedIndex(), 0);
  EXPECT_EQ(Narrow(combo->GetText()), "Item 0");
  EXPECT_EQ(ListSelection(*combo->GetListBox()), (std::vector<int32_t>{0}));
  EXPECT_FALSE(combo->IsDropDownShown());

  const RCPtr<LNotificationLog> log = LogOf(combo, {kNidSelectionChange});
  // Row 0 is the selection already, so choosing it again is no change.
  EXPECT_EQ(combo->SetSelectedIndex(0), 0);
  EXPECT_TRUE(log->mNames.empty());
  EXPECT_EQ(combo->SetSelectedIndex(5), 5);
  EXPECT_EQ(Narrow(combo->GetText()), "Item 5");
  EXPECT_EQ(log->Count("combo NID_SELECTION_CHANGE"), 1);
  // No row: the list's selection goes, the shown text stays, nothing is sent.
  EXPECT_EQ(combo->SetSelectedIndex(-1), -1);
  EXPECT_TRUE(ListSelection(*combo->GetListBox()).empty());
  EXPECT_EQ(Narrow(combo->GetText()), "Item 5");
  EXPECT_EQ(log->Count("combo NID_SELECTION_CHANGE"), 1);
  // A row beyond the list selects nothing.
  EXPECT_EQ(combo->SetSelectedIndex(16), -1);
  EXPECT_EQ(log->Count("combo NID_SELECTION_CHANGE"), 1);
}

TEST_F(ComboBoxTest, TheStartingRowComesFromTheCreateParamWhenTheListHasIt) {
  Open();
  const struct {
    const wchar_t *name;
    int32_t selected;
    const char *text;
  } cases[] = {
      {L"initial", 3, "Item 3"},  // "INITIAL_SELECTED_INDEX" 3
      {L"beyond", -1, ""},        // 16: beyond the 16 rows
      {L"empty", -1, ""},         // no string table
  };
  for (const auto &c : cases) {
    const RCPtr<LComboBox> combo = Combo(c.name);
    EXPECT_EQ(combo->GetSelectedIndex(), c.selected) << Narrow(c.name);
    EXPECT_EQ(Narrow(combo->GetText()), c.text) << Narrow(c.name);
  }
}

TEST_F(ComboBoxTest, TheListOpensBelowOrAboveWhereThereIsRoom) {
  const struct {
    double above, below, total, designedMaximum, currentMaximum;
    bool below_;
    double size, maximum;
  } cases[] = {
      // 20 rows of 16 without a designed maximum.
      {500, 200, 320, 0, 0, false, 320, 0},  // room above only: all rows, no maximum
      {500, 400, 320, 0, 0, true, 320, 0},   // all rows fit below
      {90, 100, 320, 0, 0, true, 100, 100},  // neither fits: the larger room, capped
      {300, 100, 320, 0, 0, false, 300, 300},
      {10, 30, 48, 0, 0, true, 30, 30},
      // A designed maximum of 64 opens where all of it fits.
      {100, 50, 320, 64, 64, false, 100, 64},
      {300, 200, 320, 64, 64, true, 200, 64},
      // One that fits nowhere falls back to the rows.
      {300, 200, 320, 400, 400, false, 300, 300},
      // A maximum taken off since (0 now) does not count as designed room.
      {100, 50, 320, 64, 0, false, 100, 64},
  };
  for (const auto &c : cases) {
    const LComboBox::DropDownPlacement plan =
        LComboBox::PlanDropDown(c.above, c.below, c.total, c.designedMaximum, c.currentMaximum);
    const std::string label = "above " + std::to_string(c.above) + " below " +
                              std::to_string(c.below) + " maximum " +
                              std::to_string(c.designedMaximum);
    EXPECT_EQ(plan.below, c.below_) << label;
    EXPECT_EQ(plan.size, c.size) << label;
    EXPECT_EQ(plan.maximum, c.maximum) << label;
  }
}

TEST_F(ComboBoxTest, AnOpenedListLiesAgainstTheComboBoxInWholeRows) {
  // "low" at y 505 in a window 730 high: 500 above, 200 below, 320 of rows: above.
  Open({400, 730});
  const RCPtr<LComboBox> low = Combo(L"low");
  ASSERT_EQ(low->ShowDropDown(true), S_OK);
  LListBox &lowList = *low->GetListBox();
  EXPECT_EQ(lowList.GetRect().height, 320);
  EXPECT_EQ(lowList.GetRootPosition().y + 320, low->GetRootPosition().y);
  EXPECT_EQ(lowList.GetMaximumExtent(1), 0);

  // "high" at y 95 in a window 220 high: 90 above, 100 below: below, 100 snapped to 6 rows.
  Open({400, 220});
  const RCPtr<LComboBox> high = Combo(L"high");
  ASSERT_EQ(high->ShowDropDown(true), S_OK);
  LListBox &highList = *high->GetListBox();
  EXPECT_EQ(highList.GetRect().height, 96);
  EXPECT_EQ(highList.GetRootPosition().y, high->GetRootPosition().y + 20);
  EXPECT_EQ(highList.GetMaximumExtent(1), 100);
  // The selected row is the shown one, scrolled into view.
  EXPECT_EQ(ListSelection(*high->GetListBox()), (std::vector<int32_t>{0}));

  // "capped" beside it: its 64 fit below, and the list stays within them.
  const RCPtr<LComboBox> capped = Combo(L"capped");
  ASSERT_EQ(capped->ShowDropDown(true), S_OK);
  EXPECT_EQ(capped->GetListBox()->GetRect().height, 64);
  EXPECT_EQ(capped->GetListBox()->GetRootPosition().y, capped->GetRootPosition().y + 20);
}

TEST_F(ComboBoxTest, PressDragIntoTheListAndReleaseSelectsWithOneNotification) {
  Open();
  const RCPtr<LComboBox> combo = Combo(L"combo");
  const RCPtr<LNotificationLog> log =
      LogOf(combo, {kNidSelectionChange, kNidDropDownOpening});
  Press(CentreOf(*combo));
  ASSERT_TRUE(combo->IsDropDownShown());
  EXPECT_EQ(Window().GetCaptureControl().Get(), combo->GetListBox().Get());
  EXPECT_EQ(Focused(), "listBox");
  EXPECT_EQ(combo->GetActiveLookIndex(), kComboLookOpenHoverFocused);
  const PointT<int32_t> row1 = ListRowCentre(*combo, 1);
  const PointT<int32_t> row2 = ListRowCentre(*combo, 2);
  MoveTo(row1);
  MoveTo(row2);
  EXPECT_EQ(ListSelection(*combo->GetListBox()), (std::vector<int32_t>{2}));
  EXPECT_EQ(log->Count("combo NID_SELECTION_CHANGE"), 0);
  Release(row2);
  EXPECT_FALSE(combo->IsDropDownShown());
  EXPECT_EQ(combo->GetSelectedIndex(), 2);
  EXPECT_EQ(Narrow(combo->GetText()), "Item 2");
  EXPECT_EQ(Focused(), "combo");
  EXPECT_EQ(log->mNames, (std::vector<std::string>{"combo NID_DROPDOWN_OPENING",
                                                   "combo NID_SELECTION_CHANGE"}));
}

TEST_F(ComboBoxTest, ASecondPressClosesTheListWithoutReopeningIt) {
  Open();
  const RCPtr<LComboBox> combo = Combo(L"combo");
  const RCPtr<LNotificationLog> log = LogOf(combo, {kNidSelectionChange, kNidDropDownOpening});
  // A click: the release outside the list's rows leaves it open.
  Click(CentreOf(*combo));
  ASSERT_TRUE(combo->IsDropDownShown());
  Click(CentreOf(*combo));
  EXPECT_FALSE(combo->IsDropDownShown());
  EXPECT_EQ(Focused(), "combo");
  EXPECT_EQ(log->Count("combo NID_DROPDOWN_OPENING"), 1);
  // The next press opens it again; a click on a row chooses it.
  Click(CentreOf(*combo));
  ASSERT_TRUE(combo->IsDropDownShown());
  EXPECT_EQ(log->Count("combo NID_DROPDOWN_OPENING"), 2);
  const PointT<int32_t> row4 = ListRowCentre(*combo, 4);
  MoveTo(row4);
  Click(row4);
  EXPECT_FALSE(combo->IsDropDownShown());
  EXPECT_EQ(combo->GetSelectedIndex(), 4);
  EXPECT_EQ(log->Count("combo NID_SELECTION_CHANGE"), 1);
}

TEST_F(ComboBoxTest, AReleaseOffTheListAndOffTheComboBoxClosesTheListWithoutAChoice) {
  Open();
  const RCPtr<LComboBox> combo = Combo(L"combo");
  ASSERT_EQ(combo->SetSelectedIndex(3), 3);
  const RCPtr<LNotificationLog> log = LogOf(combo, {kNidSelectionChange});
  Press(CentreOf(*combo));
  ASSERT_TRUE(combo->IsDropDownShown());
  // Dragged over a row, then beside the list: no row is chosen by the release there.
  MoveTo(ListRowCentre(*combo, 1));
  const LListBox &list = *combo->GetListBox();
  const PointT<int32_t> beside{static_cast<int32_t>(list.GetRootPosition().x + list.GetRect().width) + 20,
                               ListRowCentre(*combo, 1).y};
  MoveTo(beside);
  Release(beside);
  EXPECT_FALSE(combo->IsDropDownShown());
  EXPECT_EQ(combo->GetSelectedIndex(), 3);
  EXPECT_EQ(Narrow(combo->GetText()), "Item 3");
  EXPECT_TRUE(log->mNames.empty());
}

TEST_F(ComboBoxTest, TheListClosesWhenTheFocusGoesElsewhere) {
  Open();
  const RCPtr<LComboBox> combo = Combo(L"combo");
  Click(CentreOf(*combo));
  ASSERT_TRUE(combo->IsDropDownShown());
  Click(CentreOf(*mForm->GetChild(L"other")));
  EXPECT_FALSE(combo->IsDropDownShown());
  EXPECT_EQ(combo->GetSelectedIndex(), 0);
  EXPECT_EQ(combo->GetActiveLookIndex(), kComboLookClosed);
}

// A press on a closed drop-down of an inactive window comes before the system's focus-in, on
// which the window restores its focus: the list that the press opened stays open, and the press
// goes on in it.
TEST_F(ComboBoxTest, TheListOpenedByThePressThatActivatesTheWindowStaysOpenOnTheFocusIn) {
  Open();
  const RCPtr<LComboBox> combo = Combo(L"combo");
  mForm->GetChild(L"other")->SetFocus(true);
  // The window loses the keyboard focus.
  Window().ResetHover();
  ASSERT_EQ(Focused(), "none");
  Press(CentreOf(*combo));
  ASSERT_TRUE(combo->IsDropDownShown());
  // What the native window does on its focus-in.
  Window().RestoreFocus();
  EXPECT_TRUE(combo->IsDropDownShown());
  EXPECT_EQ(Focused(), "listBox");
  EXPECT_EQ(combo->GetActiveLookIndex(), kComboLookOpenHoverFocused);
  const PointT<int32_t> row2 = ListRowCentre(*combo, 2);
  MoveTo(row2);
  Release(row2);
  EXPECT_FALSE(combo->IsDropDownShown());
  EXPECT_EQ(combo->GetSelectedIndex(), 2);
  EXPECT_EQ(Focused(), "combo");
}

TEST_F(ComboBoxTest, KeysOpenChooseAndClose) {
  Open();
  const RCPtr<LComboBox> combo = Combo(L"combo");
  const RCPtr<LNotificationLog> log = LogOf(combo, {kNidSelectionChange});
  combo->SetFocus(true);
  PressKey(kComboKeyDown);
  ASSERT_TRUE(combo->IsDropDownShown());
  EXPECT_EQ(Focused(), "listBox");
  // Escape in the list reaches the combo box, which closes it.
  PressKey(kComboKeyEscape);
  EXPECT_FALSE(combo->IsDropDownShown());
  EXPECT_EQ(combo->GetSelectedIndex(), 0);
  EXPECT_EQ(Focused(), "combo");
  PressKey(kComboKeyReturn);
  ASSERT_TRUE(combo->IsDropDownShown());
  // The list's own keys move its caret silently; Enter chooses the row.
  PressKey(kComboKeyDown);
  PressKey(kComboKeyDown);
  EXPECT_TRUE(log->mNames.empty());
  PressKey(kComboKeyReturn);
  EXPECT_FALSE(combo->IsDropDownShown());
  EXPECT_EQ(combo->GetSelectedIndex(), 2);
  EXPECT_EQ(log->Count("combo NID_SELECTION_CHANGE"), 1);
  // The focus is back on the combo box, so the keys go on working.
  EXPECT_EQ(Focused(), "combo");
  PressKey(kComboKeyDown);
  EXPECT_TRUE(combo->IsDropDownShown());
}

// The open list of "high" shows 6 of its 20 rows: the keys move the highlighted row and keep it
// in view, and Enter chooses exactly that row.
TEST_F(ComboBoxTest, KeysInTheOpenListChooseTheHighlightedRow) {
  const struct {
    const char *name;
    std::vector<uint32_t> keys;  // after Down opened the list on row 0
    int32_t row;
  } cases[] = {
      {"Down 8 times", std::vector<uint32_t>(8, kComboKeyDown), 8},
      {"Page Down", {kComboKeyPageDown}, 5},
      {"Page Down twice", {kComboKeyPageDown, kComboKeyPageDown}, 10},
      {"End", {kComboKeyEnd}, 19},
      {"End, Page Up", {kComboKeyEnd, kComboKeyPageUp}, 14},
      {"End, Up", {kComboKeyEnd, kComboKeyUp}, 18},
      {"End, Home", {kComboKeyEnd, kComboKeyHome}, 0},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    Open({400, 220});
    const RCPtr<LComboBox> combo = Combo(L"high");
    const RCPtr<LNotificationLog> log = LogOf(combo, {kNidSelectionChange});
    combo->SetFocus(true);
    PressKey(kComboKeyDown);
    ASSERT_TRUE(combo->IsDropDownShown());
    LListBox &list = *combo->GetListBox();
    ASSERT_TRUE(list.IsScrollBarShown(1));
    for (const uint32_t key : c.keys) PressKey(key);
    EXPECT_EQ(ListSelection(list), std::vector<int32_t>{c.row});
    EXPECT_TRUE(IsRowFullyShown(list, c.row));
    PressKey(kComboKeyReturn);
    EXPECT_FALSE(combo->IsDropDownShown());
    EXPECT_EQ(combo->GetSelectedIndex(), c.row);
    EXPECT_EQ(Narrow(combo->GetText()), "Row " + std::to_string(c.row));
    EXPECT_EQ(log->mNames.size(), c.row == 0 ? 0u : 1u);
  }
}

TEST_F(ComboBoxTest, OpeningSelectsTheFirstRowWithTheShownText) {
  Open();
  const RCPtr<LComboBox> combo = Combo(L"combo");
  RCPtrArray<LTaggableObject, 1, 0> items;
  for (const wchar_t *text : {L"Low", L"Twin", L"Twin", L"High"}) {
    items.AddItem(RCPtr<LTaggableObject>(
        const_cast<LTaggableObject *>(LStringableString::CreateTaggable(text).Get())));
  }
  // "Item 0" is no row any more: nothing is selected, the text stays.
  ASSERT_EQ(combo->SetItems(items), S_OK);
  EXPECT_EQ(combo->GetSelectedIndex(), -1);
  EXPECT_EQ(Narrow(combo->GetText()), "Item 0");
  ASSERT_EQ(combo->ShowDropDown(true), S_OK);
  EXPECT_EQ(ListSelection(*combo->GetListBox()), (std::vector<int32_t>{0}));
  combo->ShowDropDown(false);
  // Twice the shown text: the first of them.
  combo->LControl::SetText(L"Twin");
  ASSERT_EQ(combo->ShowDropDown(true), S_OK);
  EXPECT_EQ(ListSelection(*combo->GetListBox()), (std::vector<int32_t>{1}));
}

// A list never opened holds only the item control its rows are measured with; the first opening
// makes the others and the list opens where a list made whole at once would (the selection set
// while it was hidden scrolled it as far), and later openings make no more.
TEST_F(ComboBoxTest, AListMakesItsItemControlsWhenFirstOpened) {
  // The fixture's lists are shown in their skin and hidden by their combo box once made; here,
  // as in the program's skins, they are hidden from the start.
  const auto subControl = [](const RCPtr<LControlDescriptor> &parent, const wchar_t *name) {
    const RCPtr<LSkinDescriptor> &skin = parent->GetSkin();
    const int32_t index = skin->FindSubControl(name);
    EXPECT_GE(index, 0) << Narrow(name);
    return *skin->GetSubControls().GetConstPtrAt(static_cast<uint32_t>(index));
  };
  subControl(subControl(mFactory->FindDescriptor(L"form", nullptr), L"capped"), L"listBox")
      ->GetLayout()
      ->visible = false;
  // "capped" shows 4 of its 20 rows.
  const struct {
    int32_t selected;
    int32_t firstShown;
  } cases[] = {{0, 0}, {9, 6}, {19, 16}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.selected);
    Open();
    const RCPtr<LComboBox> combo = Combo(L"capped");
    const RCPtr<LListBox> list = combo->GetListBox();
    EXPECT_EQ(list->GetItemControlCount(), 1);
    combo->SetSelectedIndex(c.selected);
    ASSERT_EQ(combo->ShowDropDown(true), S_OK);
    Window().ProcessLayoutQueue(INT32_MAX);
    EXPECT_EQ(list->GetFirstShownRow(), c.firstShown);
    ASSERT_EQ(list->GetItemControlCount(), 4);
    for (int32_t k = 0; k < 4; ++k) {
      EXPECT_EQ(Narrow(list->GetItemControl(k)->GetText()),
                "Row " + std::to_string(c.firstShown + k));
    }
    combo->ShowDropDown(false);
    ASSERT_EQ(combo->ShowDropDown(true), S_OK);
    EXPECT_EQ(list->GetItemControlCount(), 4);
    combo->ShowDropDown(false);
  }
}

TEST_F(ComboBoxTest, RowChangesKeepTheSelectionOnItsRow) {
  Open();
  const RCPtr<LComboBox> combo = Combo(L"combo");
  const RCPtr<LNotificationLog> log = LogOf(combo, {kNidSelectionChange});
  combo->SetSelectedIndex(3);
  log->mNames.clear();
  EXPECT_EQ(combo->InsertItem(1, LStringableString::CreateTaggable(L"New")), 1);
  EXPECT_EQ(combo->GetSelectedIndex(), 4);
  EXPECT_EQ(Narrow(combo->GetText()), "Item 3");
  EXPECT_TRUE(log->mNames.empty());
  EXPECT_EQ(combo->InsertItem(0, nullptr), E_INVALIDARG);
  EXPECT_EQ(combo->AddItem(L"Last"), 17);
  // Shortened below the selected row, nothing is selected.
  EXPECT_EQ(combo->SetItemCount(4), 4);
  EXPECT_EQ(combo->GetSelectedIndex(), -1);
  EXPECT_EQ(combo->SetItemsFromArray(nullptr), E_INVALIDARG);
}

TEST_F(ComboBoxTest, ANewRowTextShowsAtOnceOnlyForTheSelectedRow) {
  Open();
  const RCPtr<LComboBox> combo = Combo(L"editable");
  combo->SetSelectedIndex(1);
  const RCPtr<LNotificationLog> log = LogOf(combo, {kNidSelectionChange});
  EXPECT_EQ(combo->SetItemText(1, L"Bravo"), S_OK);
  EXPECT_EQ(Narrow(combo->GetItemData(1)->ToString()), "Bravo");
  EXPECT_EQ(Narrow(combo->GetText()), "Bravo");
  EXPECT_EQ(Narrow(combo->GetTextBox()->GetText()), "Bravo");
  EXPECT_EQ(combo->GetSelectedIndex(), 1);
  EXPECT_EQ(combo->SetItemText(2, L"Golf"), S_OK);
  EXPECT_EQ(Narrow(combo->GetItemData(2)->ToString()), "Golf");
  EXPECT_EQ(Narrow(combo->GetText()), "Bravo") << "another row's text is not shown";
  EXPECT_TRUE(log->mNames.empty());

  EXPECT_EQ(combo->SetItemText(3, L"Past"), E_INVALIDARG);
  EXPECT_EQ(combo->SetItemText(-1, L"Before"), E_INVALIDARG);
  const RCPtr<LComboBox> withoutList(new LComboBox(nullptr, L"withoutList"));
  EXPECT_EQ(withoutList->SetItemText(0, L"Row"), E_INVALIDARG);
}

TEST_F(ComboBoxTest, AnAddedObjectBecomesTheLastRowItselfAndNullIsRefused) {
  Open();
  const RCPtr<LComboBox> combo = Combo(L"editable");
  combo->SetSelectedIndex(1);
  const int32_t rows = combo->GetListBox()->GetItemCount();
  const ConstRCPtr<LTaggableObject> object = LStringableString::CreateTaggable(L"Object");
  EXPECT_EQ(combo->AddItemObject(object), rows);
  EXPECT_EQ(combo->GetListBox()->GetItemCount(), rows + 1);
  EXPECT_EQ(combo->GetItemData(rows).Get(), object.Get()) << "the object, not a copy of its text";
  EXPECT_EQ(combo->GetSelectedIndex(), 1);

  EXPECT_EQ(combo->AddItemObject(nullptr), E_INVALIDARG);
  EXPECT_EQ(combo->GetListBox()->GetItemCount(), rows + 1);
  const RCPtr<LComboBox> withoutList(new LComboBox(nullptr, L"withoutList"));
  EXPECT_EQ(withoutList->AddItemObject(object), E_FAIL);
}

TEST_F(ComboBoxTest, AnInsertedRowWithTheShownTextBecomesTheSelection) {
  Open();
  const RCPtr<LComboBox> combo = Combo(L"empty");
  combo->LControl::SetText(L"Waiting");
  const RCPtr<LNotificationLog> log = LogOf(combo, {kNidSelectionChange});
  EXPECT_EQ(combo->AddItem(L"Other"), 0);
  EXPECT_EQ(combo->GetSelectedIndex(), -1);
  EXPECT_EQ(combo->AddItem(L"Waiting"), 1);
  EXPECT_EQ(combo->GetSelectedIndex(), 1);
  EXPECT_EQ(log->Count("empty NID_SELECTION_CHANGE"), 1);
}

TEST_F(ComboBoxTest, SetTextSelectsTheRowWithTheText) {
  Open();
  const RCPtr<LComboBox> combo = Combo(L"combo");
  const RCPtr<LNotificationLog> log = LogOf(combo, {kNidSelectionChange});
  EXPECT_EQ(combo->SetText(L"Item 7"), S_OK);
  EXPECT_EQ(combo->GetSelectedIndex(), 7);
  EXPECT_EQ(combo->SetText(L"Item 7"), 1);
  EXPECT_EQ(combo->SetText(L"item 9"), S_OK);  // not case-sensitive by default
  EXPECT_EQ(combo->GetSelectedIndex(), 9);
  EXPECT_EQ(combo->SetText(L"Nothing"), S_OK);
  EXPECT_EQ(combo->GetSelectedIndex(), -1);
  EXPECT_EQ(Narrow(combo->GetText()), "Nothing");
  EXPECT_EQ(log->Count("combo NID_SELECTION_CHANGE"), 2);
}

TEST_F(ComboBoxTest, TheEditableComboBoxPassesOnItsTextBoxAndSelectsWhatIsEntered) {
  Open();
  const RCPtr<LComboBox> combo = Combo(L"editable");
  const RCPtr<LTextBox> textBox = combo->GetTextBox();
  ASSERT_FALSE(textBox.IsNull());
  EXPECT_EQ(combo->GetSelectedIndex(), 0);
  const RCPtr<LNotificationLog> log =
      LogOf(combo, {kNidSelectionChange, kNidTextBoxValidating, kNidTextBoxValidated,
                    kNidTextBoxTextChange});
  TypeIntoTextBox(combo, L"gamma");
  EXPECT_GE(log->Count("editable NID_TEXTBOX_TEXT_CHANGE"), 1);
  log->mNames.clear();
  PressKey(kComboKeyReturn);
  EXPECT_EQ(combo->GetSelectedIndex(), 2);
  EXPECT_EQ(Narrow(textBox->GetText()), "Gamma");
  EXPECT_EQ(log->Count("editable NID_TEXTBOX_VALIDATING"), 1);
  EXPECT_EQ(log->Count("editable NID_TEXTBOX_VALIDATED"), 1);
  EXPECT_EQ(log->Count("editable NID_SELECTION_CHANGE"), 1);

  // An unknown text selects nothing; with entered texts added it becomes the last row.
  TypeIntoTextBox(combo, L"Delta");
  PressKey(kComboKeyReturn);
  EXPECT_EQ(combo->GetSelectedIndex(), -1);
  EXPECT_EQ(combo->GetListBox()->GetItemCount(), 3);
  combo->SetAddEnteredText(true);
  log->mNames.clear();
  TypeIntoTextBox(combo, L"Omega");
  PressKey(kComboKeyReturn);
  EXPECT_EQ(combo->GetListBox()->GetItemCount(), 4);
  EXPECT_EQ(combo->GetSelectedIndex(), 3);
  EXPECT_EQ(log->Count("editable NID_SELECTION_CHANGE"), 1);

  // SetText goes to the text box as well.
  combo->SetText(L"Beta");
  EXPECT_EQ(Narrow(textBox->GetText()), "Beta");
  EXPECT_EQ(combo->GetSelectedIndex(), 1);
}

TEST_F(ComboBoxTest, TheFocusMovingIntoTheTextBoxClosesTheList) {
  Open();
  const RCPtr<LComboBox> combo = Combo(L"editable");
  ASSERT_EQ(combo->ShowDropDown(true), S_OK);
  ASSERT_TRUE(combo->IsDropDownShown());
  combo->GetTextBox()->SetFocus(true);
  EXPECT_FALSE(combo->IsDropDownShown());
}

TEST_F(ComboBoxTest, ReadOnlyNeedsATextBox) {
  Open();
  EXPECT_EQ(Combo(L"combo")->SetReadOnly(true), E_FAIL);
  const RCPtr<LComboBox> editable = Combo(L"editable");
  EXPECT_GE(editable->SetReadOnly(true), 0);
  EXPECT_TRUE(editable->GetTextBox()->IsReadOnly());
}

TEST_F(ComboBoxTest, LookNamesCoverTheSevenLooks) {
  Open();
  const RCPtr<LComboBox> combo = Combo(L"combo");
  const char *names[] = {"COMBO_CLOSED",       "COMBO_CLOSED_FOCUSED",
                         "COMBO_CLOSED_HOVER", "COMBO_CLOSED_HOVER_FOCUSED",
                         "COMBO_OPEN_FOCUSED", "COMBO_OPEN_HOVER_FOCUSED",
                         "COMBO_DISABLED"};
  for (uint32_t i = 0; i < 7; ++i) EXPECT_EQ(Narrow(combo->GetLookName(i)), names[i]);
  EXPECT_EQ(Narrow(combo->GetLookName(7)), "Undefined Look Index 07:");
  combo->SetEnabled(false);
  EXPECT_EQ(combo->GetActiveLookIndex(), kComboLookDisabled);
}


// The open list painted by the cairo renderer, written as a PNG file and read back.
constexpr int32_t kComboPaintWidth = 400;
constexpr int32_t kComboPaintHeight = 300;
constexpr uint32_t kComboRowUnselected = 0x100000;  // look 0, "LB_ITEM_UNSELECTED"
constexpr uint32_t kComboRowSelected = 0x001000;    // look 7, "LB_ITEM_SELECTED"
constexpr uint32_t kComboOpenFocused = 0x803030;    // look 4 of the combo box

class ComboBoxPaintingTest : public TPaintingTest<ControlsTest> {
 protected:
  void SetUp() override {
    ControlsTest::SetUp();
    StartPainting(kComboPaintWidth, kComboPaintHeight);
    LoadFixture("comboBox");
    mForm = OpenPaintedRoot(L"form");
    ASSERT_FALSE(mForm.IsNull());
  }

  static std::string At(const RCPtr<LPixelBuffer<int32_t>> &pixels, double x, double y) {
    return PixelHex(pixels, x, y);
  }

  RCPtr<LControl> mForm;
};

TEST_F(ComboBoxPaintingTest, TheOpenListShowsTheSelectedRowInItsSelectedLook) {
  RCPtr<LComboBox> combo(dynamic_cast<LComboBox *>(mForm->GetChild(L"combo").Get()));
  ASSERT_FALSE(combo.IsNull());
  ASSERT_EQ(combo->ShowDropDown(true), S_OK);
  combo->GetListBox()->SetSelection(2, -1, true);
  MoveTo({kComboPaintWidth - 5, kComboPaintHeight - 5});
  Window().ProcessLayoutQueue(INT32_MAX);
  const RCPtr<LPixelBuffer<int32_t>> pixels = PaintToPng("combobox-open");

  // Rows are 16 high from the list's top (the list's look has no frame); the points lie at the
  // right end of the rows, past their short texts.
  const LListBox &list = *combo->GetListBox();
  const double rowHeight = list.GetRowHeight();
  ASSERT_EQ(rowHeight, 16);
  const PointT<double> top = list.GetRootPosition();
  const double x = top.x + list.GetRect().width - 4;
  EXPECT_EQ(At(pixels, x, top.y + 2 * rowHeight + rowHeight / 2), ColourHex(kComboRowSelected));
  EXPECT_EQ(At(pixels, x, top.y + 1 * rowHeight + rowHeight / 2),
            ColourHex(kComboRowUnselected));
  EXPECT_EQ(At(pixels, x, top.y + 3 * rowHeight + rowHeight / 2),
            ColourHex(kComboRowUnselected));
  // The combo box itself, open and focused by its list, beside its text.
  const PointT<double> box = combo->GetRootPosition();
  EXPECT_EQ(At(pixels, box.x + combo->GetRect().width - 4, box.y + 10),
            ColourHex(kComboOpenFocused));
}

}  // namespace

}  // namespace ZR::Testing
