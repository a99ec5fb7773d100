// The child control dialog, opened from the editors' skin of a skin tree of the program's
// descriptor: the classes of every descriptor with the skins of the chosen one, the name's
// characters, OK against the taken names (the edited control's own name not among them), the
// closing rule and the edit mode.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ZRFramework/Controls/AddEditControlDlg.h"
#include "ZRFramework/Controls/ComboBox.h"
#include "ZRFramework/Controls/ListBox.h"
#include "tests/zr_editors/EditorsTestSupport.h"

namespace ZR::Testing {
namespace {

// SetUp opens one dialog without running it modally, which is enough to look at its state and type
// into it. Tests about closing call RunModal themselves and click from a modal step.
class ChildControlDialogTest : public EditorsTest {
 protected:
  void SetUp() override {
    EditorsTest::SetUp();
    LoadSkinTree();
    mDialog = OpenDialog<LAddEditControlDlg>(L"dialogAddEditChildControl");
    ASSERT_FALSE(mDialog.IsNull());
  }

  RCPtr<LComboBox> Classes() const { return ChildAs<LComboBox>(*mDialog, L"comboTextBoxControlClassName"); }
  RCPtr<LTextBox> Name() const { return ChildAs<LTextBox>(*mDialog, L"textBoxControlName"); }
  RCPtr<LListBox> Skins() const { return ChildAs<LListBox>(*mDialog, L"listBoxSkinName"); }
  bool OkEnabled() const { return mDialog->GetChild(L"buttonOK")->IsEnabled(false); }
  // Takes the names from the rows' item data and not from the displayed text. The part is looked
  // up again on each call, so the result always fits the class chosen at that moment.
  std::vector<std::string> SkinRows() const {
    std::vector<std::string> rows;
    for (int32_t row = 0; row < Skins()->GetItemCount(); ++row) {
      rows.push_back(Narrow(Skins()->GetItemData(row)->ToString()));
    }
    return rows;
  }
  // The result code is dropped, so a missing skin simply reads as an empty string. Tests that care
  // about S_FALSE call GetSkinName themselves.
  std::string SelectedSkin() const {
    String skin;
    mDialog->GetSkinName(skin);
    return Narrow(skin);
  }
  static StringArrayT<wchar_t, char> Names(std::initializer_list<const wchar_t *> names) {
    StringArrayT<wchar_t, char> array;
    for (const wchar_t *name : names) array.AddItem(name);
    return array;
  }

  RCPtr<LAddEditControlDlg> mDialog;
};

TEST_F(ChildControlDialogTest, ItOpensOnTheFirstClassWithItsSkinsAndOkDisabled) {
  EXPECT_EQ(Narrow(mDialog->GetText()), "Add Child Control");
  const RCPtr<LComboBox> classes = Classes();
  ASSERT_GT(classes->GetListBox()->GetItemCount(), 1);
  EXPECT_EQ(classes->GetSelectedIndex(), 0);
  std::vector<std::string> classRows;
  for (int32_t row = 0; row < classes->GetListBox()->GetItemCount(); ++row) {
    classRows.push_back(Narrow(classes->GetItemData(row)->ToString()));
  }
  EXPECT_TRUE(std::is_sorted(classRows.begin(), classRows.end()));
  EXPECT_NE(std::find(classRows.begin(), classRows.end(), "VXEL.GetPresetDialog"), classRows.end());
  EXPECT_FALSE(OkEnabled());

  // The skins depend on the chosen class, so a class known to have several is picked before the
  // list is examined.
  classes->SetSelectedIndex(classes->GetListBox()->FindString(L"Framework.Label", true));
  const std::vector<std::string> skins = SkinRows();
  EXPECT_TRUE(std::is_sorted(skins.begin(), skins.end()));
  for (const char *skin : {"PresetEditor.Label.Left", "Skinning.Label"}) {
    EXPECT_NE(std::find(skins.begin(), skins.end(), skin), skins.end()) << skin;
  }
  // The first skin is selected without any action of the user's, so a class with skins starts out
  // with a valid choice.
  EXPECT_EQ(SelectedSkin(), skins.front());
}

TEST_F(ChildControlDialogTest, TheNameTakesOnlyLettersAndDigits) {
  // The space, underscore, dot and hyphen are dropped while the rest goes in with its case kept,
  // which leaves "abc1Z9".
  TypeInto(*Name(), L"a b_c.1Z-9");
  EXPECT_EQ(Narrow(Name()->GetText()), "abc1Z9");
}

TEST_F(ChildControlDialogTest, OkIsOfferedOnlyForANameNoOtherControlHasWithoutRegardToCase) {
  mDialog->SetExistingNames(Names({L"Fader1", L"Knob"}));
  const struct {
    const wchar_t *typed;
    bool ok;
  } cases[] = {{L"fader1", false}, {L"Fader2", true}, {L"", false}, {L"KNOB", false}, {L"Knob2", true}};
  // The button has to switch both ways, as refused and accepted names alternate. "Fader2" and
  // "Knob2" pass because whole names are compared, not beginnings, and an empty name is refused
  // although nobody has it.
  for (const auto &c : cases) {
    TypeInto(*Name(), c.typed);
    EXPECT_EQ(OkEnabled(), c.ok) << Narrow(c.typed);
  }
}

TEST_F(ChildControlDialogTest, AnEditMayKeepTheControlsOwnNameButNotTakeAnothers) {
  // The names come before or after the control, as a caller may give them.
  for (const bool namesFirst : {false, true}) {
    // Each order gets a dialog of its own, so names or a control set in the first round cannot
    // help the second one.
    const RCPtr<LAddEditControlDlg> dialog = OpenDialog<LAddEditControlDlg>(L"dialogAddEditChildControl");
    ASSERT_FALSE(dialog.IsNull());
    if (namesFirst) dialog->SetExistingNames(Names({L"Fader1", L"Knob"}));
    EXPECT_EQ(dialog->SetControl(L"Framework.Label", L"Fader1"), S_OK);
    if (!namesFirst) dialog->SetExistingNames(Names({L"Fader1", L"Knob"}));
    const RCPtr<LControl> ok = dialog->GetChild(L"buttonOK");
    EXPECT_TRUE(ok->IsEnabled(false)) << "the own name, unchanged";
    const RCPtr<LTextBox> name = ChildAs<LTextBox>(*dialog, L"textBoxControlName");
    const struct {
      const wchar_t *typed;
      bool ok;
    } cases[] = {{L"knob", false}, {L"fader1", true}, {L"Fader1", true}, {L"Slider", true}};
    // "knob" belongs to another control and is refused. "fader1" is the control's own name in
    // other case and stays allowed, like the unchanged one.
    for (const auto &c : cases) {
      TypeInto(*name, c.typed);
      EXPECT_EQ(ok->IsEnabled(false), c.ok) << Narrow(c.typed) << (namesFirst ? " names first" : "");
    }
  }
  // Another control of the same name stays taken.
  mDialog->SetControl(L"Framework.Label", L"Fader1");
  // Only one of the two equal entries is set aside as the control's own. The second still counts
  // as taken, so the unchanged name is refused.
  mDialog->SetExistingNames(Names({L"Fader1", L"Fader1"}));
  EXPECT_FALSE(OkEnabled());
}

TEST_F(ChildControlDialogTest, EditingShowsTheClassAndNameAndAppendsAClassNoDescriptorHas) {
  EXPECT_EQ(mDialog->SetControl(L"Framework.Label", L"caption"), S_OK);
  EXPECT_EQ(Narrow(mDialog->GetText()), "Edit Child Control");
  EXPECT_EQ(Narrow(Classes()->GetText()), "Framework.Label");
  EXPECT_EQ(Narrow(Name()->GetText()), "caption");
  EXPECT_FALSE(SkinRows().empty());

  // Counted before the unknown class is set. That class is appended behind the existing rows and
  // not sorted in, so its index equals the old count.
  const int32_t rows = Classes()->GetListBox()->GetItemCount();
  EXPECT_EQ(mDialog->SetControl(L"VXEL.NoSuchClass", L"caption"), S_OK);
  EXPECT_EQ(Classes()->GetListBox()->GetItemCount(), rows + 1);
  EXPECT_EQ(Classes()->GetSelectedIndex(), rows);
  EXPECT_TRUE(SkinRows().empty()) << "no skin of that class";

  const struct {
    const wchar_t *className;
    const wchar_t *name;
  } refused[] = {{L"", L"caption"}, {L"Framework.Label", L""}};
  for (const auto &c : refused) {
    const RCPtr<LAddEditControlDlg> dialog = OpenDialog<LAddEditControlDlg>(L"dialogAddEditChildControl");
    // An empty class or an empty name is refused. The title has already changed to the edit mode
    // by then, but the name box stays empty even when only the class was missing.
    EXPECT_EQ(dialog->SetControl(c.className, c.name), E_FAIL);
    EXPECT_EQ(Narrow(dialog->GetText()), "Edit Child Control");
    EXPECT_EQ(Narrow(ChildAs<LTextBox>(*dialog, L"textBoxControlName")->GetText()), "");
  }
}

TEST_F(ChildControlDialogTest, ASkinIsSelectedByItsExactNameOrRowZeroTakesItsPlace) {
  mDialog->SetControl(L"Framework.Label", L"caption");
  const std::vector<std::string> skins = SkinRows();
  // At least three skins are needed, so that the one selected by name is not row 0, the row that
  // is selected by default and that a failed search falls back to.
  ASSERT_GT(skins.size(), 2u);
  EXPECT_EQ(mDialog->SelectSkinName(FromUtf8(skins[2])), S_OK);
  EXPECT_EQ(SelectedSkin(), skins[2]);
  EXPECT_EQ(mDialog->SelectSkinName(L""), S_FALSE);
  EXPECT_EQ(SelectedSkin(), skins[2]) << "the empty name changes nothing";
  // Skinning.Label exists in the list, so only the case can make this fail. The selection then
  // leaves row 2 for row 0, whereas the empty name before it left the selection alone.
  EXPECT_EQ(mDialog->SelectSkinName(L"skinning.label"), E_FAIL) << "compared with case";
  EXPECT_EQ(SelectedSkin(), skins[0]);
}

TEST_F(ChildControlDialogTest, AClassWithoutSkinsClosesWithoutASkin) {
  mDialog->SetExistingNames(Names({L"Knob"}));
  mDialog->SetControl(L"VXEL.NoSuchClass", L"Meter");
  // The step is set before RunModal, which returns only when the dialog has ended, so the click
  // has to come from inside it.
  NativeOf(*mDialog).mModalStep = [&] { ClickOn(*mDialog->GetChild(L"buttonOK")); };
  EXPECT_EQ(mDialog->RunModal(), IDOK);
  // The string starts with a text of its own, so the empty value checked below proves that
  // GetSkinName clears its output even when it returns S_FALSE.
  String className, name, skin(L"unchanged");
  ASSERT_EQ(mDialog->GetClassAndName(className, name), S_OK);
  EXPECT_EQ(Narrow(className), "VXEL.NoSuchClass");
  EXPECT_EQ(Narrow(name), "Meter");
  EXPECT_EQ(mDialog->GetSkinName(skin), S_FALSE);
  EXPECT_EQ(Narrow(skin), "");
}

TEST_F(ChildControlDialogTest, ATypedClassBecomesARowAndItsSkinsAreOffered) {
  EnterInto(*Classes()->GetTextBox(), L"VXEL.TypedClass");
  EXPECT_EQ(Narrow(Classes()->GetText()), "VXEL.TypedClass");
  EXPECT_TRUE(SkinRows().empty());
  EnterInto(*Classes()->GetTextBox(), L"Framework.Label");
  EXPECT_FALSE(SkinRows().empty()) << "an existing row selected, its skins offered";
  // The typed name led to the row already in the list: FindString and the selection agree on the
  // index.
  EXPECT_EQ(Classes()->GetListBox()->FindString(L"Framework.Label", true), Classes()->GetSelectedIndex());
}

TEST_F(ChildControlDialogTest, OkIsRefusedWhileAClassWithSkinsHasNoneSelected) {
  mDialog->SetControl(L"Framework.Label", L"caption");
  // With no names taken and "caption" filled in, the missing skin is the only thing left that can
  // hold OK back.
  mDialog->SetExistingNames(Names({}));
  NativeOf(*mDialog).mModalStep = [&] {
    Skins()->ClearSelection();
    ClickOn(*mDialog->GetChild(L"buttonOK"));
    // The click's outcome may still be queued, so the idle pass comes first. Without it, the check
    // below could pass merely because nothing had been delivered yet.
    IdleAll();
    EXPECT_FALSE(mDialog->GetRootWindowSlot()->IsEndModalPending());
    // Row 1 is chosen because row 0 is the default, so the final comparison shows that the user's
    // choice was returned. The second click is the one that ends RunModal.
    Skins()->SetSelection(1, -1, true);
    ClickOn(*mDialog->GetChild(L"buttonOK"));
  };
  EXPECT_EQ(mDialog->RunModal(), IDOK);
  String skin;
  EXPECT_EQ(mDialog->GetSkinName(skin), S_OK);
  EXPECT_EQ(Narrow(skin), SkinRows()[1]);
}

}  // namespace
}  // namespace ZR::Testing
