// The skin-name dialog and the rename dialog, opened from the editors' skin as the editors open
// them and driven as a user drives them: the suffix text, the add and edit modes, OK refused for
// an empty name, the new name checked against the names given, the three options and the title.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ZRFramework/Controls/AddEditAppSkinDlg.h"
#include "ZRFramework/Controls/Button.h"
#include "ZRFramework/Controls/RenameSkinDlg.h"
#include "tests/zr_editors/EditorsTestSupport.h"

namespace ZR::Testing {
namespace {

// Opens the two skin dialogs through the EditorsTest fixture, feeds them data and input, and
// compares their texts, result codes and button states with fixed expectations. A test opens a
// dialog by its skin name, hands it data with SetAppSkins or Setup, clicks and types, then reads
// the outcome back through GetAppSkin, GetNewName or GetRenameChoice. The helpers turn string
// arrays and wide strings into standard types that gtest can compare and print. The rename tables
// run all their rows on one dialog, so each row starts from the state the row before left.
std::vector<std::wstring> Suffixes(const StringArrayT<wchar_t, char> &array) {
  std::vector<std::wstring> suffixes;
  for (int32_t i = 0; i < array.GetCount(); ++i) suffixes.emplace_back(array.GetConstPtrAt(i)->GetData());
  return suffixes;
}

AppSkinName SkinName(const wchar_t *name, std::vector<const wchar_t *> suffixes) {
  AppSkinName skin;
  skin.name = name;
  for (const wchar_t *suffix : suffixes) skin.suffixes.AddItem(suffix);
  return skin;
}

// A point at the end adds no empty part, while one at the start or a doubled one does: "hd." gives
// {hd}, but ".hd" gives {"", hd}. "hd." and "hd" therefore split alike, and joining cannot bring
// the last point back.
TEST(SkinSuffixesTest, SplitAtEveryPointAndJoinWithPoints) {
  const struct {
    const wchar_t *text;
    std::vector<std::wstring> suffixes;
  } cases[] = {
      {L"hd.dark", {L"hd", L"dark"}},
      {L"hd.", {L"hd"}},
      {L".hd", {L"", L"hd"}},
      {L"a..b", {L"a", L"", L"b"}},
      {L"", {}},
      {L"hd", {L"hd"}},
  };
  for (const auto &c : cases) {
    StringArrayT<wchar_t, char> out;
    // The array starts with an item so that a row passes only if the split drops earlier content;
    // the empty text must leave no items at all.
    out.AddItem(L"left over");
    EXPECT_EQ(SplitSkinSuffixes(c.text, out), S_OK);
    EXPECT_EQ(Suffixes(out), c.suffixes) << Narrow(c.text);
  }
  StringArrayT<wchar_t, char> suffixes;
  EXPECT_EQ(Narrow(JoinSkinSuffixes(suffixes)), "");
  SplitSkinSuffixes(L"a..b", suffixes);
  EXPECT_EQ(Narrow(JoinSkinSuffixes(suffixes)), "a..b");
}

class SkinDialogsTest : public EditorsTest {
 protected:
  void SetUp() override {
    EditorsTest::SetUp();
    LoadSkinTree();
  }
  // The cast gives null for a child that is not a text box, and the tests dereference the result
  // unchecked, so the name must be that of a text box.
  static RCPtr<LTextBox> Box(LControl &dialog, const wchar_t *name) {
    return RCPtr<LTextBox>(dynamic_cast<LTextBox *>(dialog.GetChild(name).Get()));
  }
  static RCPtr<LButton> ButtonOf(LControl &dialog, const wchar_t *name) {
    return RCPtr<LButton>(dynamic_cast<LButton *>(dialog.GetChild(name).Get()));
  }
  static std::string Title(LControl &dialog) { return Narrow(String(NativeOf(dialog).mTitle.c_str())); }

  // The order matters to the edit test: index 0 is a skin without suffixes, 2 one with two
  // suffixes, and 3 the first index past the end.
  Array<AppSkinName> ThreeSkins() const {
    Array<AppSkinName> skins;
    skins.AddItem(SkinName(L"Default", {}));
    skins.AddItem(SkinName(L"Night", {L"hd"}));
    skins.AddItem(SkinName(L"Print", {L"hd", L"dark"}));
    return skins;
  }
};

TEST_F(SkinDialogsTest, ANewSkinNeedsANameBeforeOkClosesTheDialog) {
  // Declared ahead of the lambda, which captures it by reference. It is null until OpenDialog
  // returns, so the step can only run later, within RunModal.
  RCPtr<LAddEditAppSkinDlg> dialog;
  const auto step = [&] {
    ClickOn(*dialog->GetChild(L"buttonOK"));
    IdleAll();
    EXPECT_FALSE(dialog->GetRootWindowSlot()->IsEndModalPending()) << "OK with an empty name";
    TypeInto(*Box(*dialog, L"textBoxSkinName"), L"night");
    TypeInto(*Box(*dialog, L"textBoxSkinSuffixes"), L"hd.dark");
    ClickOn(*dialog->GetChild(L"buttonOK"));
  };
  dialog = OpenDialog<LAddEditAppSkinDlg>(L"dialogAddEditSkin", step);
  ASSERT_FALSE(dialog.IsNull());
  // Index -1 selects the add mode. The result is E_FAIL because no skin is picked, yet the three
  // skins are kept and the title is set.
  EXPECT_EQ(dialog->SetAppSkins(ThreeSkins(), -1), E_FAIL);
  EXPECT_EQ(dialog->GetAppSkins().GetCount(), 3);
  EXPECT_EQ(Narrow(Box(*dialog, L"textBoxSkinName")->GetText()), "");
  EXPECT_EQ(Narrow(dialog->GetText()), "Add Skin");
  // The name is filled beforehand to show that a failing GetAppSkin leaves its output alone.
  AppSkinName entered = SkinName(L"unchanged", {});
  EXPECT_EQ(dialog->GetAppSkin(entered), E_FAIL) << "no name yet";
  EXPECT_EQ(Narrow(entered.name), "unchanged");

  EXPECT_EQ(dialog->RunModal(), IDOK);
  ASSERT_EQ(dialog->GetAppSkin(entered), S_OK);
  EXPECT_EQ(Narrow(entered.name), "night");
  EXPECT_EQ(Suffixes(entered.suffixes), (std::vector<std::wstring>{L"hd", L"dark"}));
}

TEST_F(SkinDialogsTest, CancelClosesTheSkinDialogEvenWithAnEmptyName) {
  RCPtr<LAddEditAppSkinDlg> dialog;
  dialog = OpenDialog<LAddEditAppSkinDlg>(L"dialogAddEditSkin",
                                          [&] { ClickOn(*dialog->GetChild(L"buttonCancel")); });
  ASSERT_FALSE(dialog.IsNull());
  EXPECT_EQ(dialog->RunModal(), IDCANCEL);
}

TEST_F(SkinDialogsTest, EditingShowsTheSkinUnderTheEditTitleAndAnIndexPastTheSkinsFails) {
  // The suffixes {hd, dark} of skin 2 appear joined as "hd.dark". Index 3 fails and leaves both
  // boxes empty, but unlike -1 it still gets the edit title.
  const struct {
    int32_t index;
    ZRRESULT result;
    const char *name;
    const char *suffixes;
  } cases[] = {
      {2, S_OK, "Print", "hd.dark"},
      {0, S_OK, "Default", ""},
      {3, E_FAIL, "", ""},
  };
  for (const auto &c : cases) {
    // Each row opens its own dialog, so the empty boxes expected for index 3 cannot be confused
    // with text from an earlier row.
    const RCPtr<LAddEditAppSkinDlg> dialog = OpenDialog<LAddEditAppSkinDlg>(L"dialogAddEditSkin");
    ASSERT_FALSE(dialog.IsNull());
    EXPECT_EQ(dialog->SetAppSkins(ThreeSkins(), c.index), c.result) << c.index;
    EXPECT_EQ(Narrow(dialog->GetText()), "Edit Skin") << c.index;
    EXPECT_EQ(Title(*dialog), "Edit Skin") << c.index;
    EXPECT_EQ(Narrow(Box(*dialog, L"textBoxSkinName")->GetText()), c.name) << c.index;
    EXPECT_EQ(Narrow(Box(*dialog, L"textBoxSkinSuffixes")->GetText()), c.suffixes) << c.index;
  }
}

TEST_F(SkinDialogsTest, OkIsOfferedOnlyForANameThatIsNotTakenWithCase) {
  const RCPtr<LRenameSkinDlg> dialog = OpenDialog<LRenameSkinDlg>(L"dialogRenameSkin");
  ASSERT_FALSE(dialog.IsNull());
  StringArrayT<wchar_t, char> taken;
  taken.AddItem(L"Blue");
  taken.AddItem(L"Red");
  EXPECT_EQ(dialog->Setup(L"Look", L"Blue", taken), S_OK);
  const RCPtr<LTextBox> current = Box(*dialog, L"textBoxCurrentSkinName");
  EXPECT_EQ(Narrow(current->GetText()), "Blue");
  EXPECT_TRUE(current->IsReadOnly());
  const RCPtr<LButton> ok = ButtonOf(*dialog, L"buttonOK");
  EXPECT_FALSE(ok->IsEnabled(false)) << "at start";

  const RCPtr<LTextBox> newName = Box(*dialog, L"textBoxNewSkinName");
  // "Red" is taken but "red" is not, as case counts. For the empty name OK is disabled although
  // GetNewName returns S_OK: its result tells only whether the name is taken, not whether it is
  // usable.
  const struct {
    const wchar_t *typed;
    bool enabled;
    ZRRESULT result;
  } cases[] = {
      {L"Red", false, E_FAIL},
      {L"red", true, S_OK},
      {L"", false, S_OK},
      {L"Green", true, S_OK},
  };
  for (const auto &c : cases) {
    TypeInto(*newName, c.typed);
    EXPECT_EQ(ok->IsEnabled(false), c.enabled) << Narrow(c.typed);
    String name(L"before");
    EXPECT_EQ(dialog->GetNewName(name), c.result) << Narrow(c.typed);
    EXPECT_EQ(Narrow(name), Narrow(c.typed)) << "copied in every case";
  }
}

TEST_F(SkinDialogsTest, TheChoiceIsTheOptionOnAndTheNameOnlyWhenItIsNew) {
  const RCPtr<LRenameSkinDlg> dialog = OpenDialog<LRenameSkinDlg>(L"dialogRenameSkin");
  ASSERT_FALSE(dialog.IsNull());
  StringArrayT<wchar_t, char> taken;
  taken.AddItem(L"Std");
  dialog->Setup(L"Skin", L"Std", taken);
  dialog->ShowOptions(true);
  EXPECT_TRUE(ButtonOf(*dialog, L"buttonRenameAllInstances")->IsOn()) << "the first option at start";
  const RCPtr<LTextBox> newName = Box(*dialog, L"textBoxNewSkinName");
  // The choice follows the options' order, from 0 to 2. In the last row "Std" is taken, so the
  // call fails and leaves the name alone, but still writes choice 2 over the initial -1.
  const struct {
    const wchar_t *option;
    const wchar_t *typed;
    int32_t choice;
    ZRRESULT result;
    const char *name;
  } cases[] = {
      {L"buttonRenameAllInstances", L"Wide", 0, S_OK, "Wide"},
      {L"buttonBranchToNewSkin", L"Wide", 1, S_OK, "Wide"},
      {L"buttonBranchAndRevertAllOthers", L"Wide", 2, S_OK, "Wide"},
      {L"buttonBranchAndRevertAllOthers", L"Std", 2, E_FAIL, "unchanged"},
  };
  for (const auto &c : cases) {
    ClickOn(*dialog->GetChild(c.option));
    TypeInto(*newName, c.typed);
    String name(L"unchanged");
    int32_t choice = -1;
    EXPECT_EQ(dialog->GetRenameChoice(name, choice), c.result) << Narrow(c.option);
    EXPECT_EQ(choice, c.choice) << Narrow(c.option);
    EXPECT_EQ(Narrow(name), c.name) << Narrow(c.option);
  }
  // The options are radio buttons: one on at a time.
  EXPECT_FALSE(ButtonOf(*dialog, L"buttonRenameAllInstances")->IsOn());
  EXPECT_FALSE(ButtonOf(*dialog, L"buttonBranchToNewSkin")->IsOn());
}

TEST_F(SkinDialogsTest, TheTitleNamesTheKindOrTheBranchingOptionsShown) {
  const RCPtr<LRenameSkinDlg> dialog = OpenDialog<LRenameSkinDlg>(L"dialogRenameSkin");
  ASSERT_FALSE(dialog.IsNull());
  dialog->Setup(L"Visual Part", L"Fill.Red", StringArrayT<wchar_t, char>());
  EXPECT_EQ(Title(*dialog), "Rename Visual Part");
  EXPECT_EQ(Narrow(dialog->GetText()), "Rename Visual Part");
  EXPECT_FALSE(dialog->GetChild(L"buttonBranchToNewSkin")->IsShown(false));
  dialog->ShowOptions(true);
  EXPECT_EQ(Title(*dialog), "Rename/Branch Skin");
  // Hiding the options brings the kind back into the title without another Setup, so the dialog
  // has to keep the kind while the branching title is shown.
  dialog->ShowOptions(false);
  EXPECT_EQ(Title(*dialog), "Rename Visual Part");
}

}  // namespace
}  // namespace ZR::Testing
