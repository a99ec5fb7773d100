// The look list dialog, opened from the editors' skin of a skin tree of the program's descriptor
// (whose named looks are the choices): the rows of a list, index 0 always with a look, the list
// built back from the rows (each look's own parts kept while its row still names its look),
// insert, remove and the two copy commands of the context menu.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ZRFramework/ControlBase/LookTextDescriptor.h"
#include "ZRFramework/Controls/Button.h"
#include "ZRFramework/Controls/EditLookListDlg.h"
#include "ZRFramework/Controls/MultiColumnListBox.h"
#include "tests/zr_editors/EditorsTestSupport.h"

namespace ZR::Testing {
namespace {

// Fills the dialog's rows from a list of looks, changes them through its methods, buttons and menu
// commands, and compares the list built back from the rows. SetUp has to load the skin tree before
// it collects look names, because the tests and the dialog both draw on the registered looks. Most
// tests follow the same path: List makes the input, FillLookRows shows it, a step changes the
// rows, and Built asks GetLookList for a new list and reduces it to base names. The rows are thus
// the state that connects one step with the next.
class LookListDialogTest : public EditorsTest {
 protected:
  void SetUp() override {
    EditorsTest::SetUp();
    LoadSkinTree();
    StringArrayT<wchar_t, char> names;
    LLookDescriptorBase::GetAll(names, false);
    ASSERT_GT(names.GetCount(), 4);
    for (int32_t i = 0; i < 4; ++i) mNames.push_back(*names.GetConstPtrAt(static_cast<uint32_t>(i)));
    mDialog = OpenDialog<LEditLookListDlg>(L"dialogEditLookList");
    ASSERT_FALSE(mDialog.IsNull());
  }

  // The first registered name (what an empty index 0 shows), then three looks A, B and C.
  const String &First() const { return mNames[0]; }
  const String &A() const { return mNames[1]; }
  const String &B() const { return mNames[2]; }
  const String &C() const { return mNames[3]; }

  // An empty name gives a null entry, which is how the tests describe an index without a look. Any
  // other name is looked up among the registered looks.
  static RCPtr<LLookDescriptor> Entry(const String &name) {
    if (name.IsEmpty()) return nullptr;
    return RCPtr<LLookDescriptor>(new LLookDescriptor(
        ConstRCPtr<LLookDescriptorBase>(LLookDescriptorBase::FindByName(name, false).Get())));
  }
  static RCPtr<LookList> List(std::initializer_list<String> names) {
    const RCPtr<LookList> list(new LookList());
    for (const String &name : names) list->AddItem(Entry(name));
    return list;
  }
  static std::vector<std::string> Bases(const LookList &list) {
    std::vector<std::string> bases;
    for (int32_t i = 0; i < list.GetCount(); ++i) {
      const RCPtr<LLookDescriptor> &entry = *list.GetConstPtrAt(static_cast<uint32_t>(i));
      // A null entry and an entry without a base both count as empty, so the tests do not depend
      // on which of the two the dialog produces.
      bases.push_back(entry.IsNull() || entry->GetBase().IsNull() ? "<empty>"
                                                                  : Narrow(entry->GetBase()->GetName()));
    }
    return bases;
  }
  static std::vector<std::string> Narrows(std::initializer_list<String> names) {
    std::vector<std::string> out;
    for (const String &name : names) out.push_back(Narrow(name));
    return out;
  }
  RCPtr<LMultiColumnListBox> Rows() const {
    return ChildAs<LMultiColumnListBox>(*mDialog, L"multiColumnListBoxLooksLookNames");
  }
  // Reads the texts as displayed: column 0 has the index labels, column 1 the look names.
  // GetItemText takes the column before the row.
  std::vector<std::string> Column(int32_t column) const {
    std::vector<std::string> texts;
    for (int32_t row = 0; row < Rows()->GetItemCount(); ++row) {
      texts.push_back(Narrow(Rows()->GetItemText(column, row)));
    }
    return texts;
  }
  // Builds the list from the rows on each call, starting from a null pointer, so the result shows
  // the rows at that moment.
  std::vector<std::string> Built() const {
    RCPtr<LookList> list;
    mDialog->GetLookList(list);
    return Bases(*list);
  }
  // What the row's look cell does when the user picks a look: the row's choices take the name.
  void Choose(int32_t row, const String &name) {
    // The list box hands its item data out as const, so the cast checks the type first and the
    // constness is removed just for setting the text. The assertion ends this helper alone; the
    // calling test goes on.
    auto *choices = dynamic_cast<const LMultiColumnListBox::DataArray *>(Rows()->GetItemData(1, row).Get());
    ASSERT_NE(choices, nullptr);
    const_cast<LMultiColumnListBox::DataArray *>(choices)->SetText(name);
  }
  // A command of the context menu, as the menu hands it to the dialog.
  void Command(const wchar_t *command, const RCPtr<LMenuDescriptor> &menu, int32_t index) {
    // The parameter carries the menu that was used and the position of the item in it. For a copy
    // submenu that position is also the row to copy to or from.
    LControl::SendNotificationTo(mDialog.Get(), command,
                                 ConstRCPtr<LRefCountedObject>(LMenuActivationParam::Create(
                                     ConstRCPtr<LMenuDescriptor>(menu.Get()), index).Get()));
  }

  std::vector<String> mNames;
  RCPtr<LEditLookListDlg> mDialog;
};

TEST_F(LookListDialogTest, RowsAreLabelledByIndexAndAnEmptyEntryShowsNoLook) {
  ASSERT_EQ(mDialog->FillLookRows(List({A(), String(), C()}), nullptr), S_OK);
  EXPECT_EQ(Column(0), (std::vector<std::string>{"Look Index 00:", "Look Index 01:", "Look Index 02:"}));
  // The middle row displays the "no look" text, yet the list built below has an empty entry there:
  // the text is a label and not the name of a look.
  EXPECT_EQ(Column(1), Narrows({A(), String(kNoLookDefined), C()}));
  EXPECT_EQ(Rows()->GetSelectedIndex(), 0);
  // Three rows are present, so one may be removed; with a single row the button is disabled.
  EXPECT_TRUE(mDialog->GetChild(L"buttonRemoveLook")->IsEnabled(false));
  EXPECT_EQ(Built(), Narrows({A(), String(L"<empty>"), C()}));
  // Index 0 is offered no "none"; the others are, first.
  const auto *first = dynamic_cast<const LMultiColumnListBox::DataArray *>(Rows()->GetItemData(1, 0).Get());
  const auto *second = dynamic_cast<const LMultiColumnListBox::DataArray *>(Rows()->GetItemData(1, 1).Get());
  ASSERT_TRUE(first != nullptr && second != nullptr);
  // The extra choice is the "no look" item in front, so the named looks of row 1 sit one position
  // further down than those of row 0.
  EXPECT_EQ(second->GetCount(), first->GetCount() + 1);
  EXPECT_EQ(Narrow((*second->GetConstPtrAt(0))->ToString()), Narrow(String(kNoLookDefined)));
  EXPECT_EQ(Narrow((*first->GetConstPtrAt(0))->ToString()), Narrow(First()));
}

TEST_F(LookListDialogTest, AnEmptyIndexZeroShowsAndGivesTheFirstNamedLook) {
  // The null entry at index 0 is replaced by the first registered look, both in the row and in the
  // list built from it, so a list that goes through the dialog gains a look there.
  mDialog->FillLookRows(List({String(), B()}), nullptr);
  EXPECT_EQ(Column(1), Narrows({First(), B()}));
  EXPECT_EQ(Built(), Narrows({First(), B()}));
}

TEST_F(LookListDialogTest, AControlNamesTheIndexes) {
  const RCPtr<LControl> button = mDialog->GetChild(L"buttonAddLook");
  mDialog->FillLookRows(List({A(), B()}), button);
  EXPECT_EQ(Column(0), (std::vector<std::string>{Narrow(button->GetLookName(0)), Narrow(button->GetLookName(1))}));
  // Makes sure the control's names differ from the built-in labels; if they were the same, the
  // comparison above could not tell where the labels came from.
  EXPECT_NE(Column(0)[0], "Look Index 00:") << "a button names its looks";
}

// Inserting repeats the selected look right after it and leaves the selection where it was: A, B,
// C with row 1 selected becomes A, B, B, C. Removing row 1 leaves row 1 selected, now showing C,
// while removing the last row moves the selection to row 0. Copying replaces the target row and
// keeps the selection.
TEST_F(LookListDialogTest, TheEditingStepsChangeTheListTheRowsDescribe) {
  const struct {
    const char *what;
    int32_t selected;
    std::function<ZRRESULT(LEditLookListDlg &)> step;
    std::vector<int32_t> result;  // indexes into A, B, C
    int32_t selectedAfter;
  } cases[] = {
      {"insert after row 1", 1, [](LEditLookListDlg &d) { return d.InsertLook(); }, {0, 1, 1, 2}, 1},
      {"remove row 1", 1, [](LEditLookListDlg &d) { return d.RemoveLook(); }, {0, 2}, 1},
      {"remove the last row", 2, [](LEditLookListDlg &d) { return d.RemoveLook(); }, {0, 1}, 0},
      {"copy 0 to 2", 0, [](LEditLookListDlg &d) { return d.CopyLook(0, 2); }, {0, 1, 0}, 0},
      {"copy 2 to 0", 1, [](LEditLookListDlg &d) { return d.CopyLook(2, 0); }, {2, 1, 2}, 1},
  };
  for (const auto &c : cases) {
    // The rows are filled anew for each case, so no case depends on the one before.
    mDialog->FillLookRows(List({A(), B(), C()}), nullptr);
    Rows()->SetSelection(c.selected, -1, true);
    EXPECT_EQ(c.step(*mDialog), S_OK) << c.what;
    std::vector<std::string> expected;
    // The results count from A, while mNames begins with the first registered name, hence the
    // shift by one: 0 stands for mNames[1].
    for (const int32_t index : c.result) expected.push_back(Narrow(mNames[static_cast<size_t>(index) + 1]));
    EXPECT_EQ(Built(), expected) << c.what;
    EXPECT_EQ(Rows()->GetSelectedIndex(), c.selectedAfter) << c.what;
  }
  // Three rows are left from the last case, so 3 is the first index past the end and -1 the
  // nearest one before the start.
  EXPECT_EQ(mDialog->CopyLook(0, 3), E_INVALIDARG);
  EXPECT_EQ(mDialog->CopyLook(-1, 0), E_INVALIDARG);
}

TEST_F(LookListDialogTest, TheContextMenuOffersItsCommandsForTheSelectedRow) {
  mDialog->FillLookRows(List({A(), B(), C()}), nullptr);
  RCPtr<LMenuDescriptor> menu;
  ASSERT_EQ(mDialog->BuildLookMenu(menu), S_OK);
  ASSERT_EQ(menu->GetItemCount(), 5);
  // The two copy entries have no command of their own, because they just open submenus; the
  // commands sit on the items inside.
  const struct {
    const char *text;
    const char *command;
    bool separator;
  } items[] = {{"Insert After", "NID_INSERT_LOOK_REQ", false},
               {"Remove Selected", "NID_REMOVE_LOOK_REQ", false},
               {"", "", true},
               {"Copy Look To (Replaces Look)", "", false},
               {"Copy Look From (Replaces Look)", "", false}};
  for (int32_t i = 0; i < 5; ++i) {
    const RCPtr<LMenuItemDescriptor> item = menu->GetItem(i);
    EXPECT_EQ(item->IsSeparator(), items[i].separator) << i;
    if (items[i].separator) continue;
    EXPECT_EQ(Narrow(item->GetText()), items[i].text) << i;
    EXPECT_EQ(Narrow(item->GetNotificationId()), items[i].command) << i;
  }
  // Each submenu repeats the row labels in row order. Since row 0 is selected, its item is
  // disabled in both, as copying a row onto itself would do nothing.
  for (const int32_t submenu : {3, 4}) {
    const RCPtr<LMenuItemDescriptor> copy = menu->GetItem(submenu);
    ASSERT_EQ(copy->GetItemCount(), 3);
    for (int32_t row = 0; row < 3; ++row) {
      const RCPtr<LMenuItemDescriptor> item = copy->GetItem(row);
      EXPECT_EQ(Narrow(item->GetText()), Column(0)[static_cast<size_t>(row)]);
      EXPECT_EQ(Narrow(item->GetNotificationId()),
                submenu == 3 ? "NID_COPY_TO_LOOK_REQ" : "NID_COPY_FROM_LOOK_REQ");
      EXPECT_EQ(item->IsEnabled(), row != 0) << "the selected row's own item is disabled";
    }
  }

  // "Copy Look To" with row 0 selected and the item of row 2 activated: A, B, A.
  Command(kNidCopyToLookReq, RCPtr<LMenuDescriptor>(menu->GetItem(3).Get()), 2);
  EXPECT_EQ(Built(), Narrows({A(), B(), A()}));
  // "Copy Look From" the item of row 1 into row 0: B, B, A.
  Command(kNidCopyFromLookReq, RCPtr<LMenuDescriptor>(menu->GetItem(4).Get()), 1);
  EXPECT_EQ(Built(), Narrows({B(), B(), A()}));
  // Row 0 is still selected and holds B after the last copy, so the insert adds another B behind
  // it. The 0 is the position of "Insert After" in the menu, not a row.
  Command(kNidInsertLookReq, menu, 0);
  EXPECT_EQ(Built(), Narrows({B(), B(), B(), A()}));
}

TEST_F(LookListDialogTest, WithoutASelectedRowNothingIsOfferedOrChanged) {
  mDialog->FillLookRows(List({A(), B()}), nullptr);
  // The selection is cleared on the list box and on its first column, and the assertion then
  // confirms -1, without which the failures expected below would prove nothing.
  Rows()->SetSelection(-1, -1, true);
  Rows()->GetColumn(0)->ClearSelection();
  ASSERT_EQ(Rows()->GetSelectedIndex(), -1);
  RCPtr<LMenuDescriptor> menu;
  mDialog->BuildLookMenu(menu);
  // Without a selection the menu is still created but has no items, so a caller receives an object
  // and not null.
  ASSERT_FALSE(menu.IsNull());
  EXPECT_EQ(menu->GetItemCount(), 0);
  EXPECT_EQ(mDialog->InsertLook(), E_FAIL);
  EXPECT_EQ(mDialog->RemoveLook(), E_FAIL);
  EXPECT_EQ(Built(), Narrows({A(), B()}));
}

TEST_F(LookListDialogTest, TheOnlyRowCannotBeRemovedByButtonButByTheMenu) {
  mDialog->FillLookRows(List({A()}), nullptr);
  EXPECT_FALSE(mDialog->GetChild(L"buttonRemoveLook")->IsEnabled(false));
  RCPtr<LMenuDescriptor> menu;
  mDialog->BuildLookMenu(menu);
  // Position 1 is "Remove Selected". The command does not go by the disabled button, so the last
  // row goes as well and the list built afterwards is empty.
  Command(kNidRemoveLookReq, menu, 1);
  EXPECT_EQ(Rows()->GetItemCount(), 0);
  EXPECT_TRUE(Built().empty());
}

TEST_F(LookListDialogTest, TheButtonsInsertAndRemoveAtTheSelectedRow) {
  mDialog->FillLookRows(List({A(), B(), C()}), nullptr);
  // Selecting the last row tests an insert at the very end: the new C follows the old one. The
  // removal afterwards is done at row 0, the other end.
  Rows()->SetSelection(2, -1, true);
  ClickOn(*mDialog->GetChild(L"buttonAddLook"));
  EXPECT_EQ(Built(), Narrows({A(), B(), C(), C()}));
  Rows()->SetSelection(0, -1, true);
  ClickOn(*mDialog->GetChild(L"buttonRemoveLook"));
  EXPECT_EQ(Built(), Narrows({B(), C(), C()}));
}

TEST_F(LookListDialogTest, EachLookKeepsItsOwnPartsWhileItsRowNamesItsLook) {
  const RCPtr<LookList> original = List({A(), B(), C()});
  for (int32_t i = 0; i < 3; ++i) {
    (*original->GetPtrAt(static_cast<uint32_t>(i)))->SetTextOverride(EmptyTextDescriptor());
  }
  mDialog->FillLookRows(original, nullptr);
  // Recognises an entry's own parts by the shared empty text descriptor set above, compared by
  // pointer. An entry newly made from a look name alone would not have it.
  const auto overridden = [](const LookList &list) {
    std::vector<bool> kept;
    for (int32_t i = 0; i < list.GetCount(); ++i) {
      const RCPtr<LLookDescriptor> &entry = *list.GetConstPtrAt(static_cast<uint32_t>(i));
      kept.push_back(!entry.IsNull() && entry->GetTextOverride().Get() == EmptyTextDescriptor().Get());
    }
    return kept;
  };
  RCPtr<LookList> built;
  mDialog->GetLookList(built);
  EXPECT_EQ(overridden(*built), (std::vector<bool>{true, true, true})) << "OK without a change";
  EXPECT_NE((*built->GetConstPtrAt(1)).Get(), (*original->GetConstPtrAt(1)).Get())
      << "new entries: the caller's list is not changed through them";

  // The rows go from A, B, C to A, B, B, C by the insert, to B, B, B, C by copying row 2 onto row
  // 0, and to B, B, B, A when the last row is given another look. Only that last change separates
  // a row from the parts it came with.
  Rows()->SetSelection(1, -1, true);
  mDialog->InsertLook();
  mDialog->CopyLook(2, 0);
  Choose(3, A());
  built = nullptr;
  mDialog->GetLookList(built);
  EXPECT_EQ(Bases(*built), Narrows({B(), B(), B(), A()}));
  EXPECT_EQ(overridden(*built), (std::vector<bool>{true, true, true, false}))
      << "inserted and copied entries carry their parts; a row given another look has none";
}

// The list given may be a skin's: it is left as it was, and the rows come as a new list.
TEST_F(LookListDialogTest, TheListIsBuiltAsANewOneLeavingAListGivenAlone) {
  mDialog->FillLookRows(List({A(), B()}), nullptr);
  // The second reference keeps the old list within reach, so the test can see both that the
  // pointer was replaced and that the three C entries were not touched.
  const RCPtr<LookList> held = List({C(), C(), C()});
  RCPtr<LookList> given = held;
  ASSERT_EQ(mDialog->GetLookList(given), S_OK);
  EXPECT_FALSE(given.Get() == held.Get());
  EXPECT_EQ(Bases(*given), Narrows({A(), B()}));
  EXPECT_EQ(Bases(*held), Narrows({C(), C(), C()}));
  // A null pointer must work just as well, since the list is always created by the dialog and not
  // taken from the caller.
  RCPtr<LookList> none;
  ASSERT_EQ(mDialog->GetLookList(none), S_OK);
  ASSERT_FALSE(none.IsNull());
  EXPECT_EQ(Bases(*none), Narrows({A(), B()}));
  // A name no registered look has gives an empty entry.
  Choose(1, L"No Such Look Anywhere");
  EXPECT_EQ(Built(), Narrows({A(), String(L"<empty>")}));
}

}  // namespace
}  // namespace ZR::Testing
