// The string-table entry dialog and the create-parameter dialog, opened from the editors' skin
// and driven as a user drives them: ids entered upper-cased and added as rows, OK refused without
// an id, an entry or a parameter shown for editing and read back, the escapes of a text, and the
// value editor of each type.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ZRFramework/ControlBase/CreateParamTable.h"
#include "ZRFramework/Controls/AddEditCreateParamEntryDlg.h"
#include "ZRFramework/Controls/AddEditStringTableEntryDlg.h"
#include "ZRFramework/Controls/ComboBox.h"
#include "ZRFramework/Controls/NumericUpDown.h"
#include "tests/zr_editors/EditorsTestSupport.h"

namespace ZR::Testing {
namespace {

// Each fixture test opens a dialog by its layout name, fills it with simulated input or through
// its own setter, and checks the controls and what the getter hands back. Tests that must press a
// button while the dialog is modal pass a callback to OpenDialog, and it runs inside RunModal, not
// when the dialog is opened. Rows and ShownEditors turn the state of the controls into string
// lists, so that one comparison covers content, order and count. The two plain tests at the top
// need no dialog and call the text helpers directly.
class EntryDialogsTest : public EditorsTest {
 protected:
  void SetUp() override {
    EditorsTest::SetUp();
    LoadSkinTree();
  }
  static std::vector<std::string> Rows(const LComboBox &box) {
    std::vector<std::string> rows;
    for (int32_t row = 0; row < box.GetListBox()->GetItemCount(); ++row) {
      rows.push_back(Narrow(box.GetItemData(row)->ToString()));
    }
    return rows;
  }
  // The value editors of the parameter dialog that are shown.
  static std::vector<std::string> ShownEditors(const LControl &dialog) {
    std::vector<std::string> shown;
    // The result follows this fixed order, and an expected list with a single name also proves
    // that the other three editors are hidden.
    for (const wchar_t *name : {L"comboBoxParamValue", L"numericUpDownParamValueInt",
                                L"numericUpDownParamValueReal", L"textBoxParamValue"}) {
      const RCPtr<LControl> &editor = dialog.GetChild(name);
      // A name without a child is left out just like a hidden editor. The flag read is the
      // editor's own layout flag, not whether a parent is shown.
      if (!editor.IsNull() && editor->GetLayout()->visible) shown.push_back(Narrow(name));
    }
    return shown;
  }
};

// The typed column holds a backslash and a letter as two characters, the expanded column one
// control character. Only the lower-case letters count, and a lone backslash at the end stays. In
// the row of two backslashes and an n, the first backslash is kept and the second joins the n, so
// three characters become two.
TEST(EditorEscapesTest, BackslashNAndBackslashTBecomeALineFeedAndATab) {
  const struct {
    const wchar_t *typed;
    const wchar_t *expanded;
  } cases[] = {
      {L"Line1\\nLine2", L"Line1\nLine2"},
      {L"a\\tb\\n", L"a\tb\n"},
      {L"\\x stays, \\N too", L"\\x stays, \\N too"},
      // The scan goes on behind a replacement: the first backslash is no escape.
      {L"\\\\n", L"\\\n"},
      {L"trailing \\", L"trailing \\"},
  };
  for (const auto &c : cases) {
    EXPECT_EQ(ExpandEditorEscapes(c.typed), String(c.expanded)) << Narrow(c.typed);
  }
}

// The mapping goes character by character and keeps the length of the id. It may leave the block a
// letter started in, as U+00FF becomes U+0178, and two letters may share a capital, as both small
// sigmas do. Characters without case, such as digits, signs and ideographs, come through
// unchanged.
TEST(EditorIdsTest, EveryCharacterOfAnIdIsUpperCased) {
  const struct {
    const wchar_t *typed;
    const wchar_t *entered;
  } cases[] = {
      {L"label_ok 2", L"LABEL_OK 2"},
      {L"caf\u00e9_\u00e0_\u00ff", L"CAF\u00c9_\u00c0_\u0178"},
      {L"\u03b1\u03c3\u03c2", L"\u0391\u03a3\u03a3"},
      {L"\u0436\u0451", L"\u0416\u0401"},
      {L"\u01c6", L"\u01c4"},
      // Outside the first plane: one character each.
      {L"\U00010428", L"\U00010400"},
      // A capital of two letters is no one-character mapping: the letter stays, in its place.
      {L"stra\u00dfe", L"STRA\u00dfE"},
      {L"\u00c9T\u00c9 1.-", L"\u00c9T\u00c9 1.-"},
      {L"\u65e5\u672c", L"\u65e5\u672c"},
  };
  for (const auto &c : cases) {
    EXPECT_EQ(Narrow(UpperCaseEditorId(c.typed)), Narrow(String(c.entered))) << Narrow(c.typed);
  }
}

TEST_F(EntryDialogsTest, ATypedIdIsEnteredUpperCasedAndBecomesARowInBothDialogs) {
  const struct {
    const wchar_t *layout;
    const wchar_t *idBox;
  } cases[] = {
      {L"dialogAddEditStringTableEntry", L"comboTextBoxStringTableEntryID"},
      {L"dialogAddEditCreateParam", L"comboTextBoxParamID"},
  };
  for (const auto &c : cases) {
    const RCPtr<LDialog> dialog = OpenDialog<LDialog>(c.layout);
    ASSERT_FALSE(dialog.IsNull());
    const RCPtr<LComboBox> ids = ChildAs<LComboBox>(*dialog, c.idBox);
    ASSERT_FALSE(ids.IsNull());
    // The number of ids the skin brings is not fixed here, so the rows are recorded first and the
    // expectations are built from them.
    const std::vector<std::string> before = Rows(*ids);
    // The id must not be among the rows yet, in either case of letters, or no row would be
    // appended and the comparison below would fail.
    EnterInto(*ids->GetTextBox(), L"label_ok_unseen");
    EXPECT_EQ(Narrow(ids->GetText()), "LABEL_OK_UNSEEN") << Narrow(c.layout);
    // The combo box and its inner text box are both asked, since upper-casing only one of them
    // would leave the user looking at a different id than the one entered.
    EXPECT_EQ(Narrow(ids->GetTextBox()->GetText()), "LABEL_OK_UNSEEN") << Narrow(c.layout);
    std::vector<std::string> after = before;
    after.push_back("LABEL_OK_UNSEEN");
    EXPECT_EQ(Rows(*ids), after) << Narrow(c.layout);
    // Rows count from 0, so the appended row has the old row count as its index: with 5 rows
    // before, the new one is row 5.
    EXPECT_EQ(ids->GetSelectedIndex(), static_cast<int32_t>(before.size()));
  }
}

TEST_F(EntryDialogsTest, OkWithoutAnIdKeepsEitherDialogOpenAndCancelClosesIt) {
  for (const wchar_t *layout : {L"dialogAddEditStringTableEntry", L"dialogAddEditCreateParam"}) {
    // Declared ahead of the assignment because the callback captures it by reference. By the time
    // RunModal runs the callback, the variable holds the opened dialog.
    RCPtr<LDialog> dialog;
    dialog = OpenDialog<LDialog>(layout, [&] {
      ClickOn(*dialog->GetChild(L"buttonOK"));
      // Idle work is run before the check, so that a close which only takes effect there would be
      // noticed as well.
      IdleAll();
      EXPECT_FALSE(dialog->GetRootWindowSlot()->IsEndModalPending()) << Narrow(layout);
      // As OK was refused, this click is what lets RunModal return, and the IDCANCEL expected
      // below shows that it was this button that ended the dialog.
      ClickOn(*dialog->GetChild(L"buttonCancel"));
    });
    ASSERT_FALSE(dialog.IsNull());
    EXPECT_EQ(dialog->RunModal(), IDCANCEL) << Narrow(layout);
  }
}

TEST_F(EntryDialogsTest, AnEnteredStringEntryComesBackWithItsEscapesExpanded) {
  RCPtr<LAddEditStringTableEntryDlg> dialog;
  dialog = OpenDialog<LAddEditStringTableEntryDlg>(L"dialogAddEditStringTableEntry", [&] {
    EnterInto(*ChildAs<LComboBox>(*dialog, L"comboTextBoxStringTableEntryID")->GetTextBox(),
              L"greeting");
    // The literal holds a backslash followed by an n, as a user would type it. The line feed is
    // expected only in the text read back.
    TypeInto(*ChildAs<LTextBox>(*dialog, L"textBoxStringTableEntryValue"), L"Hello\\nWorld");
    TypeInto(*ChildAs<LTextBox>(*dialog, L"textBoxStringTableEntryHelp"), L"Shown first");
    ClickOn(*dialog->GetChild(L"buttonOK"));
  });
  ASSERT_FALSE(dialog.IsNull());
  EXPECT_EQ(Narrow(dialog->GetText()), "Add String Table Entry");
  EXPECT_TRUE(ChildAs<LTextBox>(*dialog, L"textBoxStringTableEntryHelp")->IsMultiLine());
  // The id starts with a marker text, so that a refused GetEntry that still wrote to its output
  // would be seen.
  String id(L"unchanged"), text, help;
  // The callback has not run yet at this point, so the id box is still empty and GetEntry has
  // nothing to return.
  EXPECT_EQ(dialog->GetEntry(id, text, help), E_FAIL) << "no id yet";
  EXPECT_EQ(Narrow(id), "unchanged");

  EXPECT_EQ(dialog->RunModal(), IDOK);
  // The entry is read after RunModal has returned, so the dialog must keep the contents of its
  // fields beyond its closing.
  ASSERT_EQ(dialog->GetEntry(id, text, help), S_OK);
  EXPECT_EQ(Narrow(id), "GREETING");
  EXPECT_EQ(text, String(L"Hello\nWorld"));
  EXPECT_EQ(Narrow(help), "Shown first");
}

TEST_F(EntryDialogsTest, EditingAnEntrySelectsItsIdOrAppendsIt) {
  const struct {
    bool known;  // an id of the program's string tables
    ZRRESULT result;
  } cases[] = {{true, S_OK}, {false, S_OK}};
  for (const auto &c : cases) {
    const RCPtr<LAddEditStringTableEntryDlg> dialog =
        OpenDialog<LAddEditStringTableEntryDlg>(L"dialogAddEditStringTableEntry");
    ASSERT_FALSE(dialog.IsNull());
    const RCPtr<LComboBox> ids = ChildAs<LComboBox>(*dialog, L"comboTextBoxStringTableEntryID");
    const std::vector<std::string> before = Rows(*ids);
    // The known case takes row 1, so at least two rows are needed. Row 1 instead of row 0 also
    // tells a real selection from a first row that happened to be selected.
    ASSERT_GT(before.size(), 1u) << "the program's ids";
    const std::string id = c.known ? before[1] : "NOT_AN_ID_OF_THE_PROGRAM";
    EXPECT_EQ(dialog->SetEntry(FromUtf8(id), L"Text", L"Help"), c.result);
    EXPECT_EQ(Narrow(dialog->GetText()), "Edit String Table Entry");
    EXPECT_EQ(Narrow(ids->GetText()), id);
    // A known id selects its existing row and adds none. An unknown one goes behind the last row,
    // so its index is the old count and the list grows by one.
    EXPECT_EQ(ids->GetSelectedIndex(), c.known ? 1 : static_cast<int32_t>(before.size()));
    EXPECT_EQ(Rows(*ids).size(), before.size() + (c.known ? 0 : 1));
    String readId, text, help;
    ASSERT_EQ(dialog->GetEntry(readId, text, help), S_OK);
    EXPECT_EQ(Narrow(text), "Text");
    EXPECT_EQ(Narrow(help), "Help");
  }
  const RCPtr<LAddEditStringTableEntryDlg> dialog =
      OpenDialog<LAddEditStringTableEntryDlg>(L"dialogAddEditStringTableEntry");
  // An empty id is refused after the title has changed but before the texts are filled in, which
  // is why the value box below is still empty.
  EXPECT_EQ(dialog->SetEntry(L"", L"Text", L"Help"), E_FAIL);
  EXPECT_EQ(Narrow(dialog->GetText()), "Edit String Table Entry") << "the title comes first";
  EXPECT_EQ(Narrow(ChildAs<LTextBox>(*dialog, L"textBoxStringTableEntryValue")->GetText()), "");
}

// Tab and Shift+Tab move the focus from field to field as in the program's other dialogs: a
// Tab kept by the id field let the text meant for the next field go into the id, where it was
// upper-cased and made OK add a second entry.
TEST_F(EntryDialogsTest, TabLeavesTheStringIdForTheNextFieldAndShiftTabComesBack) {
  const RCPtr<LAddEditStringTableEntryDlg> dialog =
      OpenDialog<LAddEditStringTableEntryDlg>(L"dialogAddEditStringTableEntry");
  ASSERT_FALSE(dialog.IsNull());
  ASSERT_EQ(dialog->SetEntry(L"LABEL_GREETING", L"Hello", L"Help"), S_OK);
  const RCPtr<LComboBox> ids = ChildAs<LComboBox>(*dialog, L"comboTextBoxStringTableEntryID");
  const RCPtr<LTextBox> text = ChildAs<LTextBox>(*dialog, L"textBoxStringTableEntryValue");
  const RCPtr<LTextBox> help = ChildAs<LTextBox>(*dialog, L"textBoxStringTableEntryHelp");
  ASSERT_FALSE(ids.IsNull() || text.IsNull() || help.IsNull());
  LRootWindow &window = *dialog->GetRootWindowSlot();
  // The key goes to the root window, not to a control, so that the window's own focus handling
  // decides where it ends up.
  const auto tab = [&window](uint32_t modifiers) {
    window.DispatchKey(KeyCode::FromVirtualKey(kVirtualKeyTab, modifiers));
  };
  // Keys go wherever the focus is: select all, delete, type.
  const auto type = [&window](const std::wstring &typed) {
    // Selecting everything and deleting it first makes the typed text replace the field's content.
    // Had the focus stayed in the id, the id would be overwritten and the checks after the first
    // Tab would fail.
    window.DispatchKey(KeyCode::FromVirtualKey('A', kModifierCtrl));
    window.DispatchKey(KeyCode::FromVirtualKey(kEditorsKeyBack, 0));
    for (const wchar_t character : typed) {
      // A key carries a 16-bit character, so this helper suits only text within the first plane,
      // such as the ASCII text typed here.
      window.DispatchKey(KeyCode::FromCharacter(static_cast<uint16_t>(character), 0));
    }
  };
  // The click gives the id field the focus, which is the starting point all the Tab steps below
  // count from.
  ClickOn(*ids->GetTextBox());
  ASSERT_TRUE(ids->GetTextBox()->HasFocus());

  tab(0);
  EXPECT_TRUE(text->HasFocus()) << "Tab stayed in the id";
  type(L"Hi there");
  EXPECT_EQ(Narrow(ids->GetText()), "LABEL_GREETING");
  EXPECT_EQ(Narrow(ids->GetTextBox()->GetText()), "LABEL_GREETING");
  EXPECT_EQ(Narrow(text->GetText()), "Hi there");
  tab(0);
  EXPECT_TRUE(help->HasFocus());
  tab(kModifierShift);
  EXPECT_TRUE(text->HasFocus());
  tab(kModifierShift);
  EXPECT_TRUE(ids->GetTextBox()->HasFocus()) << "Shift+Tab did not come back to the id";

  String id, entered, helpText;
  // Reading the entry back shows that the new text landed in the value alone and that the id came
  // through the focus changes unaltered.
  ASSERT_EQ(dialog->GetEntry(id, entered, helpText), S_OK);
  EXPECT_EQ(Narrow(id), "LABEL_GREETING");
  EXPECT_EQ(Narrow(entered), "Hi there");
}

TEST_F(EntryDialogsTest, ANewParameterStartsAsABooleanWithItsTypeOpen) {
  const RCPtr<LAddEditCreateParamEntryDlg> dialog =
      OpenDialog<LAddEditCreateParamEntryDlg>(L"dialogAddEditCreateParam");
  ASSERT_FALSE(dialog.IsNull());
  const RCPtr<LComboBox> types = ChildAs<LComboBox>(*dialog, L"comboBoxCreateParamType");
  EXPECT_EQ(Rows(*types), (std::vector<std::string>{"Boolean", "Integer", "Real", "String"}));
  EXPECT_EQ(types->GetSelectedIndex(), 0);
  EXPECT_TRUE(types->IsEnabled(false));
  EXPECT_EQ(ShownEditors(*dialog), std::vector<std::string>{"comboBoxParamValue"});
  const RCPtr<LNumericUpDown> real = ChildAs<LNumericUpDown>(*dialog, L"numericUpDownParamValueReal");
  EXPECT_EQ(real->GetNumDecimals(), 4);
  // The two limits are those of a signed 32-bit integer, although this box edits real numbers.
  EXPECT_EQ(real->GetMinimum(), -2147483648.0);
  EXPECT_EQ(real->GetMaximum(), 2147483647.0);

  const struct {
    int32_t row;
    const char *shown;
  } selections[] = {{1, "numericUpDownParamValueInt"},
                    {2, "numericUpDownParamValueReal"},
                    {3, "textBoxParamValue"},
                    {0, "comboBoxParamValue"}};
  // Boolean comes last because it is already selected at the start. This way every round is a real
  // change that must show one editor and hide the one before it.
  for (const auto &selection : selections) {
    types->SetSelectedIndex(selection.row);
    EXPECT_EQ(ShownEditors(*dialog), std::vector<std::string>{selection.shown}) << selection.row;
  }
  // The loop ended on Boolean, so clearing the selection has to leave the Boolean editor as it
  // was.
  types->SetSelectedIndex(-1);
  EXPECT_EQ(ShownEditors(*dialog), std::vector<std::string>{"comboBoxParamValue"})
      << "no type changes nothing";
  String id(L"unchanged"), value;
  int32_t type = -1;
  // With an id entered, the missing type is the only reason left for GetParam to refuse.
  EnterInto(*ChildAs<LComboBox>(*dialog, L"comboTextBoxParamID")->GetTextBox(), L"flag");
  EXPECT_EQ(dialog->GetParam(id, value, type), E_FAIL) << "no type selected";
  EXPECT_EQ(Narrow(id), "unchanged");
}

// Any spelling of true by case counts as True and other text as False. An integer is read from the
// leading part of the text after skipping spaces, so "12abc" gives 12 and "abc" gives 0. A real
// reads back with six decimals, and a string unchanged.
TEST_F(EntryDialogsTest, AnEditedParameterShowsItsValueKeepsItsTypeAndReadsBackAsText) {
  const struct {
    int32_t type;
    const wchar_t *value;
    const char *editor;
    const char *readBack;
  } cases[] = {
      {LCreateParamTable::kTypeBoolean, L"true", "comboBoxParamValue", "True"},
      {LCreateParamTable::kTypeBoolean, L"TRUE", "comboBoxParamValue", "True"},
      {LCreateParamTable::kTypeBoolean, L"yes", "comboBoxParamValue", "False"},
      {LCreateParamTable::kTypeInteger, L"12abc", "numericUpDownParamValueInt", "12"},
      {LCreateParamTable::kTypeInteger, L"abc", "numericUpDownParamValueInt", "0"},
      {LCreateParamTable::kTypeInteger, L"  -2147483648", "numericUpDownParamValueInt", "-2147483648"},
      {LCreateParamTable::kTypeReal, L"1.5", "numericUpDownParamValueReal", "1.500000"},
      {LCreateParamTable::kTypeReal, L"x1.5", "numericUpDownParamValueReal", "0.000000"},
      {LCreateParamTable::kTypeString, L"any text", "textBoxParamValue", "any text"},
  };
  for (const auto &c : cases) {
    const RCPtr<LAddEditCreateParamEntryDlg> dialog =
        OpenDialog<LAddEditCreateParamEntryDlg>(L"dialogAddEditCreateParam");
    ASSERT_FALSE(dialog.IsNull());
    EXPECT_EQ(dialog->SetParam(L"PARAM_UNDER_EDIT", c.value, c.type), S_OK) << Narrow(c.value);
    EXPECT_EQ(Narrow(dialog->GetText()), "Edit Create Parameter");
    EXPECT_EQ(ShownEditors(*dialog), std::vector<std::string>{c.editor}) << Narrow(c.value);
    // The type is fixed while an existing parameter is edited, so its box is disabled once
    // SetParam has succeeded.
    EXPECT_FALSE(dialog->GetChild(L"comboBoxCreateParamType")->IsEnabled(false));
    String id, value;
    // -1 is no valid type, so the comparison below proves that GetParam writes the type and does
    // not merely leave the variable alone.
    int32_t type = -1;
    ASSERT_EQ(dialog->GetParam(id, value, type), S_OK) << Narrow(c.value);
    EXPECT_EQ(Narrow(id), "PARAM_UNDER_EDIT");
    EXPECT_EQ(Narrow(value), c.readBack) << Narrow(c.value);
    EXPECT_EQ(type, c.type);
  }
}

// One case fails for its empty id alone, the other two for a type below or above the known ones
// while their id is fine.
TEST_F(EntryDialogsTest, AParameterWithoutIdOrOfAnUnknownTypeIsNotShown) {
  const struct {
    const wchar_t *id;
    int32_t type;
  } cases[] = {{L"", LCreateParamTable::kTypeString}, {L"PARAM", 4}, {L"PARAM", -1}};
  for (const auto &c : cases) {
    const RCPtr<LAddEditCreateParamEntryDlg> dialog =
        OpenDialog<LAddEditCreateParamEntryDlg>(L"dialogAddEditCreateParam");
    ASSERT_FALSE(dialog.IsNull());
    EXPECT_EQ(dialog->SetParam(c.id, L"value", c.type), E_FAIL) << c.type;
    EXPECT_EQ(Narrow(dialog->GetText()), "Edit Create Parameter");
    // A refused parameter changes the title but nothing else: the type stays open to choice, the
    // Boolean editor stays shown, and the id box stays empty even when the id itself was valid.
    EXPECT_TRUE(dialog->GetChild(L"comboBoxCreateParamType")->IsEnabled(false)) << c.type;
    EXPECT_EQ(ShownEditors(*dialog), std::vector<std::string>{"comboBoxParamValue"});
    EXPECT_EQ(Narrow(dialog->GetChild(L"comboTextBoxParamID")->GetText()), "");
  }
}

TEST_F(EntryDialogsTest, ABooleanWithoutAChosenValueReadsBackAsTrue) {
  const RCPtr<LAddEditCreateParamEntryDlg> dialog =
      OpenDialog<LAddEditCreateParamEntryDlg>(L"dialogAddEditCreateParam");
  ASSERT_FALSE(dialog.IsNull());
  // The value is set to false first, so that the True read back at the end cannot be a leftover of
  // what was shown.
  dialog->SetParam(L"FLAG", L"false", LCreateParamTable::kTypeBoolean);
  ChildAs<LComboBox>(*dialog, L"comboBoxParamValue")->SetSelectedIndex(-1);
  String id, value;
  int32_t type = -1;
  ASSERT_EQ(dialog->GetParam(id, value, type), S_OK);
  EXPECT_EQ(Narrow(value), "True");
}

}  // namespace
}  // namespace ZR::Testing
