// The application editor's skins panel from fixtures/appPanels, in a skin tree with the editors'
// skin whose dialog it opens (driven by scripted steps): the rows and the mark of the current
// skin, the protected rows, removing with the current index kept on its skin, loading, adding a
// copy with a table of its own and renaming, names that would clash refused, and what the owner
// hears.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ZRFramework/ControlBase/ControlNotificationNames.h"
#include "ZRFramework/Controls/AppSkinsPanel.h"
#include "ZRFramework/Controls/Button.h"
#include "ZRFramework/Controls/MultiColumnListBox.h"
#include "ZRFramework/Controls/TextBox.h"
#include "ZRFramework/System/IniFileManager.h"
#include "tests/support/TempFolder.h"
#include "tests/zr_editors/EditorsTestSupport.h"

namespace ZR::Testing {
namespace {

// SetUp loads this document instead of LoadSkinTree's default one. The names looked up there,
// form, panelSkins and multiColumnListBox, have to exist in it, or no test of this file gets past
// its setup.
const char *const kAppPanelsFixture = "tests/zr_editors/fixtures/appPanels/Application.dsc";

// Every call builds a new table with the single entry GREETING, its text stored under key 9. Skins
// made by SkinNamed therefore never start out sharing a table, which lets the adding test tell a
// copied table from a shared one.
RCPtr<LStringTable> SkinTable(const wchar_t *text) {
  LStringTable::EntryMap entries;
  entries[L"GREETING"].translations[9] = text;
  RCPtr<LStringTable> table;
  LStringTable::Create(table, entries);
  return table;
}

// A skin of that name (suffixes after "--", joined by "_" as the text form writes them) with a
// font and a table of its own and one top-level control.
RCPtr<LAppSkin> SkinNamed(const std::wstring &text) {
  AppSkinName name;
  // Without a "--" the search gives npos, and substr(0, npos) is the whole text, so a plain
  // "Default" becomes the name with no suffixes.
  const size_t dashes = text.find(L"--");
  name.name = text.substr(0, dashes).c_str();
  if (dashes != std::wstring::npos) {
    std::wstring rest = text.substr(dashes + 2);
    // Each pass cuts off the piece before the next underscore. For "Night--hd_dark" the loop adds
    // "hd" and leaves "dark" in rest.
    for (size_t at; (at = rest.find(L'_')) != std::wstring::npos; rest = rest.substr(at + 1)) {
      name.suffixes.AddItem(rest.substr(0, at).c_str());
    }
    // The last piece has no underscore behind it, so the loop never adds it. In the example this
    // is where "dark" goes in, and with a single suffix such as "hd" the loop does not run at all.
    name.suffixes.AddItem(rest.c_str());
  }
  const RCPtr<LFontDescriptor> font = LFontDescriptor::Create();
  font->SetFaceName(L"Liberation Sans");
  font->SetSize(11.0f);
  LAppSkin::Descriptors controls;
  // The control is given the bare name without suffixes, even for a skin such as "Night--hd_dark".
  const RCPtr<LControlDescriptor> control(new LControlDescriptor(L"VXEL.Window", L"mainControl", L"", name.name));
  control->CopyFrom(LSkinDescriptor::Create(L"Plain", L"VXEL.Window", String(), String(), String()));
  controls.AddItem(control);
  // The greeting carries the name of the skin it was made for, so a copied table still tells which
  // skin it was taken from: a copy of B says "Hello from B" whatever it is called.
  return LAppSkin::Create(name, font, SkinTable((L"Hello from " + text).c_str()), controls);
}

RCPtr<LApplicationDescriptor> ApplicationOf(std::initializer_list<const wchar_t *> skins) {
  LApplicationDescriptor::AppSkins list;
  for (const wchar_t *skin : skins) list.AddItem(SkinNamed(skin));
  return LApplicationDescriptor::Create(L"Panels", list);
}

// Reads the descriptor's own list in its order and in the text form with "--" and "_", independent
// of what the list box shows. Rows gives the other side, so a test can check model and display
// separately.
std::vector<std::string> SkinTexts(const LApplicationDescriptor &application) {
  std::vector<std::string> texts;
  const LApplicationDescriptor::AppSkins &skins = application.GetAppSkins();
  for (int32_t i = 0; i < skins.GetCount(); ++i) texts.push_back(Narrow((*skins.GetConstPtrAt(i))->ToString()));
  return texts;
}

// The order matters: Buttons returns its flags in this order, and the expected vectors in the
// tests are written as add, edit, remove, load.
const std::initializer_list<const wchar_t *> kSkinButtons = {L"buttonAddSkin", L"buttonEditSkin", L"buttonRemoveSkin",
                                                              L"buttonLoadSelectedSkin"};

// Holds one opened form with the skins panel and a log of what the panel tells its owner. A test
// fills the panel through Show, acts through SelectRow and ClickOn, then compares the descriptor
// (SkinTexts), the display (Rows, Buttons) and the notifications (Heard).
class AppSkinsPanelTest : public EditorsTest {
 protected:
  void SetUp() override {
    EditorsTest::SetUp();
    LoadSkinTree(kAppPanelsFixture);
    mForm = OpenRoot(L"form", {580, 600});
    ASSERT_FALSE(mForm.IsNull());
    mPanel = ChildAs<LAppSkinsPanel>(*mForm, L"panelSkins");
    ASSERT_FALSE(mPanel.IsNull());
    mList = ChildAs<LMultiColumnListBox>(*mPanel, L"multiColumnListBox");
    ASSERT_FALSE(mList.IsNull());
    // The log listens before any test calls Show, so a notification sent while the rows are being
    // filled would be recorded too. The first rows test relies on that when it expects an empty
    // log.
    mLog = new LNotificationLog();
    mLog->Listen(RCPtr<LControl>(mPanel.Get()), kNidValueChange);
    mLog->Listen(RCPtr<LControl>(mPanel.Get()), kNidSelectionChange);
  }
  void TearDown() override {
    // The log is let go first, while the controls it listens to are still held by the members and
    // the base class has not yet torn anything down.
    mLog = nullptr;
    EditorsTest::TearDown();
  }
  // Shows the skins with the one at current as the program's skin.
  RCPtr<LApplicationDescriptor> Show(std::initializer_list<const wchar_t *> skins, int32_t current) {
    // The index has to be set before the descriptor is handed over, because the rows are filled in
    // that call and take their mark and selection from the factory's current index. The panel
    // edits the returned descriptor in place, so tests read the outcome from it.
    mFactory->SetCurrentSkinIndex(current);
    const RCPtr<LApplicationDescriptor> application = ApplicationOf(skins);
    EXPECT_EQ(mPanel->SetApplicationDescriptor(application), S_OK);
    return application;
  }
  // Each row as "<name>|<suffixes>", with "*" for the marked row and ">" for the selected one.
  std::vector<std::string> Rows() const {
    std::vector<std::string> rows;
    const RCPtr<LListBox> names = mList->GetColumn(0);
    for (int32_t row = 0; row < mList->GetItemCount(); ++row) {
      // The selection sign comes before the mark, so a row that is both reads ">*Night|.hd.dark".
      // The first operand is made a std::string so that the pieces after it are concatenated and
      // not added as pointers.
      rows.push_back(std::string(row == mList->GetSelectedIndex() ? ">" : "") +
                     (names->IsItemAlternate(row) ? "*" : "") + Narrow(mList->GetItemText(0, row)) + "|" +
                     Narrow(mList->GetItemText(1, row)));
    }
    return rows;
  }
  std::vector<bool> Buttons() const {
    std::vector<bool> enabled;
    for (const wchar_t *name : kSkinButtons) enabled.push_back(mPanel->GetChild(name)->IsEnabled(false));
    return enabled;
  }
  void SelectRow(int32_t row) {
    // A negative row stands for no selection. The protection test uses it to reach the state in
    // which all four buttons are disabled.
    if (row < 0) {
      mList->GetColumn(0)->ClearSelection();
    } else {
      mList->GetColumn(0)->SetSelection(row, -1, true);
    }
  }
  // Log entries are written as the control's name, a space and the notification's name, hence the
  // prefix. The count runs over everything since the log was made or last cleared.
  int32_t Heard(const char *what) const { return mLog->Count(std::string("panelSkins ") + what); }
  const std::vector<CApplicationServicesDouble::MessageBoxCall> &Boxes() const {
    return mServices.mApplication.GetMessageBoxes();
  }
  // The skin dialog's steps: the name and suffix text typed, then OK.
  void ScriptSkinDialog(const wchar_t *name, const wchar_t *suffixes) {
    // Call this before the click that opens the dialog, since the steps run while that dialog is
    // up. The lambda copies only the two pointers, so the texts must outlive it, as string
    // literals do.
    ScriptDialogs({[name, suffixes](LControl &dialog) {
      TypeInto(*ChildAs<LTextBox>(dialog, L"textBoxSkinName"), name);
      TypeInto(*ChildAs<LTextBox>(dialog, L"textBoxSkinSuffixes"), suffixes);
      ClickOn(*dialog.GetChild(L"buttonOK"));
    }});
  }

  RCPtr<LControl> mForm;
  RCPtr<LAppSkinsPanel> mPanel;
  RCPtr<LMultiColumnListBox> mList;
  RCPtr<LNotificationLog> mLog;
};

TEST_F(AppSkinsPanelTest, TheFixturePassesTheDescriptorLint) {
  // Each finding is added as a failure of its own that does not end the test, so one run lists
  // them all with rule and position.
  for (const DescriptorLint::Finding &finding :
       LintEditorsDocument(ReadFixtureDescriptor(EditorsFixtureFolder("appPanels"), "appPanels"), {})) {
    ADD_FAILURE() << finding.rule << " " << finding.pointer << ": " << finding.message;
  }
}

TEST_F(AppSkinsPanelTest, RowsShowNamesAndSuffixesWithTheCurrentSkinMarkedAndSelectedAndTellTheOwnerNothing) {
  EXPECT_EQ(Buttons(), (std::vector<bool>{false, false, false, false})) << "nothing shown yet";
  Show({L"Default", L"Night--hd_dark", L"Framework.Skinning"}, 1);
  EXPECT_EQ(Narrow(mList->GetChild(L"buttonColumnHeader1")->GetText()), "Skin Name");
  EXPECT_EQ(Narrow(mList->GetChild(L"buttonColumnHeader2")->GetText()), "Skin Suffixes");
  // The suffixes kept as "hd_dark" in the text form appear in the second column with a dot before
  // each one, and a skin without suffixes leaves that column empty.
  EXPECT_EQ(Rows(), (std::vector<std::string>{"Default|", ">*Night|.hd.dark", "Framework.Skinning|"}));
  EXPECT_EQ(mPanel->GetSelectedIndex(), 1);
  EXPECT_EQ(Narrow(mPanel->GetSelectedSkinName().ToString()), "Night--hd_dark");
  EXPECT_TRUE(mLog->mNames.empty()) << "filling passes nothing on";
  // A selection of the user's is passed on, with the list's parameter.
  SelectRow(0);
  EXPECT_EQ(Heard("NID_SELECTION_CHANGE"), 1);
  EXPECT_EQ(Narrow(mPanel->GetSelectedSkinName().ToString()), "Default");
  EXPECT_EQ(Heard("NID_VALUE_CHANGE"), 0);
}

TEST_F(AppSkinsPanelTest, TheCurrentSkinAndTheEditorsSkinAreProtected) {
  Show({L"Default", L"Night", L"Framework.Skinning"}, 1);
  const struct {
    int32_t row;
    std::vector<bool> buttons;  // add, rename, remove, load
  } cases[] = {
      {0, {true, true, true, true}},
      {1, {true, false, false, true}},   // the current skin
      {2, {true, false, false, false}},  // the editors' skin
      {-1, {false, false, false, false}},
  };
  // Skin 1 is current and can still be added from and loaded, but not renamed or removed. The
  // editors' skin loses loading as well and only serves as a template for adding.
  for (const auto &c : cases) {
    SelectRow(c.row);
    EXPECT_EQ(Buttons(), c.buttons) << "row " << c.row;
  }
  // A click that reaches a protected row anyway changes nothing.
  SelectRow(2);
  // The notification is handed straight to each button, disabled or not. Add is enabled on this
  // row, but no dialog steps are scripted, so the count has to stay at three here too.
  for (const wchar_t *name : kSkinButtons) mPanel->GetChild(name)->Distribute(LNotification::Create(kNidLeftClick));
  EXPECT_EQ(mPanel->GetApplicationDescriptor()->GetAppSkins().GetCount(), 3);
  // No box means that removing stopped before its question, and the empty mSkinsSet below means
  // that no skin change was asked of the application.
  EXPECT_TRUE(Boxes().empty());
  EXPECT_TRUE(mServices.mSkinsSet.empty());
}

TEST_F(AppSkinsPanelTest, RemovingASkinBeforeTheCurrentOneKeepsTheCurrentIndexOnItsSkin) {
  Platform::Testing::TempFolder folder;
  const RCPtr<LIniFileManager> store(new LIniFileManager());
  IniFileInfo *settings = nullptr;
  ASSERT_GE(store->OpenFile(FromUtf8(folder.Path() + "/UserSettings.ini"), L"1_0_0", L"TRX88 Editor", settings), 0);
  // The panel writes the current index to this settings file. Store and file belong to the test
  // while mServices belongs to the fixture and outlives them, so both are taken out again at the
  // end.
  mServices.mApplication.mIniFileManager = store.Get();
  mServices.mApplication.mSettingsFiles[1] = settings;

  const RCPtr<LApplicationDescriptor> application = Show({L"A", L"B", L"C"}, 2);
  EXPECT_FALSE(mPanel->GetChild(L"buttonRemoveSkin")->IsEnabled(false)) << "C is current";
  SelectRow(0);
  // The answer is queued before the click, because the question is asked and answered while the
  // click is being handled. No has to leave the skins, the index and the owner untouched.
  mServices.mApplication.QueueMessageBoxAnswer(IDNO);
  ClickOn(*mPanel->GetChild(L"buttonRemoveSkin"));
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Narrow(Boxes().back().text), "Are you sure you want to remove Skin: A");
  EXPECT_EQ(Narrow(Boxes().back().caption), "Remove Skin");
  EXPECT_EQ(Boxes().back().type, MB_YESNO);
  EXPECT_EQ(SkinTexts(*application), (std::vector<std::string>{"A", "B", "C"}));
  EXPECT_EQ(Heard("NID_VALUE_CHANGE"), 0);

  mServices.mApplication.QueueMessageBoxAnswer(IDYES);
  ClickOn(*mPanel->GetChild(L"buttonRemoveSkin"));
  EXPECT_EQ(SkinTexts(*application), (std::vector<std::string>{"B", "C"}));
  // With A gone, B moves up to row 0 and takes the selection, while C goes from 2 to 1 and keeps
  // the mark. The factory's index and the stored setting have to follow to 1, or they would point
  // past the end.
  EXPECT_EQ(Rows(), (std::vector<std::string>{">B|", "*C|"}));
  EXPECT_EQ(mFactory->GetCurrentSkinIndex(), 1);
  int32_t stored = -1;
  // Both the default and the variable are -1, so a setting that was never written shows up as -1
  // and cannot pass for the expected 1.
  store->GetInt(settings, L"CurrentSkinIndex", -1, stored);
  EXPECT_EQ(stored, 1);
  EXPECT_EQ(Heard("NID_VALUE_CHANGE"), 1);
  EXPECT_EQ(Heard("NID_SELECTION_CHANGE"), 2) << "the user's click on A, then the row that took its place";
  mServices.mApplication.mIniFileManager = nullptr;
  mServices.mApplication.mSettingsFiles[1] = nullptr;
}

TEST_F(AppSkinsPanelTest, RemoveSkinAtRefusesIndicesPastTheSkinsAndTheLastSkin) {
  const RCPtr<LApplicationDescriptor> application = Show({L"A", L"B"}, 0);
  // With two skins the valid indices are 0 and 1, so 2 is the first one past the end. Called
  // directly, the method checks its index itself and does not depend on the buttons' state.
  EXPECT_EQ(mPanel->RemoveSkinAt(2), E_FAIL);
  EXPECT_EQ(mPanel->RemoveSkinAt(-1), E_FAIL);
  EXPECT_EQ(mPanel->RemoveSkinAt(1), S_OK);
  EXPECT_EQ(mPanel->RemoveSkinAt(0), E_FAIL) << "the last skin stays";
  EXPECT_EQ(SkinTexts(*application), (std::vector<std::string>{"A"}));
  EXPECT_EQ(mFactory->GetCurrentSkinIndex(), 0) << "no settings file: the factory still follows";
}

TEST_F(AppSkinsPanelTest, LoadingMakesTheSelectedSkinTheProgramsAndMovesTheMark) {
  Show({L"A", L"B", L"Framework.Skinning"}, 0);
  SelectRow(1);
  // SelectRow has just logged a selection change. Names and payloads are filled side by side and
  // are cleared together, so that front() of one belongs to front() of the other.
  mLog->mNames.clear();
  mLog->mPayloads.clear();
  ClickOn(*mPanel->GetChild(L"buttonLoadSelectedSkin"));
  EXPECT_EQ(mServices.mSkinsSet, std::vector<int32_t>{1});
  EXPECT_EQ(Rows(), (std::vector<std::string>{"A|", ">*B|", "Framework.Skinning|"}));
  ASSERT_EQ(mLog->mNames, std::vector<std::string>{"panelSkins NID_VALUE_CHANGE"});
  // Loading passes no object along, unlike adding and renaming, which send the skin concerned as
  // the payload.
  EXPECT_TRUE(mLog->mPayloads.front().IsNull());
  EXPECT_FALSE(mPanel->GetChild(L"buttonRemoveSkin")->IsEnabled(false)) << "B is current now";
}

TEST_F(AppSkinsPanelTest, AddingCopiesTheSelectedSkinWithATableOfItsOwnBeforeTheEditorsSkin) {
  const RCPtr<LApplicationDescriptor> application = Show({L"A", L"B", L"Framework.Skinning"}, 0);
  // The template is held by reference before the click, so the checks below compare with the same
  // object wherever it ends up in the list.
  const RCPtr<LAppSkin> b = *application->GetAppSkins().GetConstPtrAt(1);
  SelectRow(1);
  mLog->mNames.clear();
  mLog->mPayloads.clear();
  ScriptSkinDialog(L"Night", L"hd.dark");
  ClickOn(*mPanel->GetChild(L"buttonAddSkin"));
  // The new skin goes in at index 2 and pushes the editors' skin to 3, so that one stays last.
  EXPECT_EQ(SkinTexts(*application), (std::vector<std::string>{"A", "B", "Night--hd_dark", "Framework.Skinning"}));
  const RCPtr<LAppSkin> night = *application->GetAppSkins().GetConstPtrAt(2);
  EXPECT_EQ(Narrow(b->ToString()), "B") << "the template keeps its name";
  ASSERT_FALSE(night->GetFont().IsNull());
  EXPECT_NE(night->GetFont().Get(), b->GetFont().Get());
  EXPECT_EQ(night->GetFont()->GetSize(), 11.0f);
  ASSERT_FALSE(night->GetStringTable().IsNull());
  EXPECT_NE(night->GetStringTable().Get(), b->GetStringTable().Get()) << "a table of its own";
  String greeting;
  night->GetStringTable()->GetString(L"GREETING", greeting);
  // The text still names B, which shows that the entries were copied from the template, while the
  // pointer check above shows that the table itself was not shared.
  EXPECT_EQ(Narrow(greeting), "Hello from B");
  ASSERT_EQ(night->GetDescriptors().GetCount(), 1);
  EXPECT_NE(night->GetDescriptors().GetConstPtrAt(0)->Get(), b->GetDescriptors().GetConstPtrAt(0)->Get());
  EXPECT_EQ(Rows(), (std::vector<std::string>{"*A|", ">B|", "Night|.hd.dark", "Framework.Skinning|"}))
      << "the template the owner shows stays selected";
  ASSERT_EQ(mLog->mNames, std::vector<std::string>{"panelSkins NID_VALUE_CHANGE"});
  EXPECT_EQ(mLog->mPayloads.front().Get(), static_cast<const LRefCountedObject *>(night.Get()));
}

TEST_F(AppSkinsPanelTest, ASkinAddedBeforeTheCurrentOneMovesTheCurrentIndexWithIt) {
  // The editors' skin is current at index 1. The new skin is inserted at 1 in front of it, so the
  // index has to become 2 to stay on the same skin.
  const RCPtr<LApplicationDescriptor> application = Show({L"A", L"Framework.Skinning"}, 1);
  SelectRow(0);
  ScriptSkinDialog(L"Night", L"");
  ClickOn(*mPanel->GetChild(L"buttonAddSkin"));
  EXPECT_EQ(SkinTexts(*application), (std::vector<std::string>{"A", "Night", "Framework.Skinning"}));
  EXPECT_EQ(mFactory->GetCurrentSkinIndex(), 2);
}

TEST_F(AppSkinsPanelTest, RenamingGivesTheSkinAndItsControlsTheNewName) {
  const RCPtr<LApplicationDescriptor> application = Show({L"A", L"B"}, 0);
  const RCPtr<LAppSkin> b = *application->GetAppSkins().GetConstPtrAt(1);
  SelectRow(1);
  mLog->mNames.clear();
  mLog->mPayloads.clear();
  ScriptDialogs({[](LControl &dialog) {
    EXPECT_EQ(Narrow(ChildAs<LTextBox>(dialog, L"textBoxSkinName")->GetText()), "B");
    // The new name differs from the old one only in case. It is accepted because the skin being
    // renamed is left out of the search for clashes.
    TypeInto(*ChildAs<LTextBox>(dialog, L"textBoxSkinName"), L"b");
    TypeInto(*ChildAs<LTextBox>(dialog, L"textBoxSkinSuffixes"), L"hd");
    ClickOn(*dialog.GetChild(L"buttonOK"));
  }});
  ClickOn(*mPanel->GetChild(L"buttonEditSkin"));
  EXPECT_EQ(SkinTexts(*application), (std::vector<std::string>{"A", "b--hd"}));
  EXPECT_EQ(Rows(), (std::vector<std::string>{"*A|", ">b|.hd"}));
  // The controls inside the skin receive the full text form, suffix included, and not just the
  // bare name.
  EXPECT_EQ(Narrow((*b->GetDescriptors().GetConstPtrAt(0))->GetSkinName()), "b--hd");
  ASSERT_EQ(mLog->mNames, std::vector<std::string>{"panelSkins NID_VALUE_CHANGE"});
  // The payload is the object fetched before the click: renaming changes the skin in place and
  // does not replace it.
  EXPECT_EQ(mLog->mPayloads.front().Get(), static_cast<const LRefCountedObject *>(b.Get()));
}

TEST_F(AppSkinsPanelTest, ANameAnotherSkinHasOrTheEditorsSkinsNameIsRefusedWithAMessage) {
  const struct {
    const char *what;
    bool rename;
    const wchar_t *name;
    const wchar_t *suffixes;
    bool refused;
  } cases[] = {
      {"another skin's name in other case", false, L"b", L"", true},
      {"another skin's name and suffixes in other case", false, L"NIGHT", L"HD", true},
      {"the editors' skin's name", false, L"framework.skinning", L"", true},
      {"the editors' skin's name with a suffix", true, L"Framework.Skinning", L"hd", true},
      {"a name with other suffixes", false, L"Night", L"dark", false},
      {"a rename to another skin's name", true, L"A", L"", true},
      {"a rename keeping the own name", true, L"B", L"", false},
  };
  // Row 1 is B in every case, so it is either the template or the skin renamed. Names are compared
  // together with suffixes and without case: "NIGHT" with "HD" clashes with Night--hd, while
  // "Night" with "dark" does not. The editors' name is refused with any suffix.
  for (const auto &c : cases) {
    // Every case gets a fresh descriptor, so a skin added or renamed by an accepted case cannot
    // clash with a later one.
    const RCPtr<LApplicationDescriptor> application = Show({L"A", L"B", L"Night--hd", L"Framework.Skinning"}, 0);
    SelectRow(1);
    mLog->mNames.clear();
    // Message boxes pile up over the whole test, so each case compares with the number before its
    // own click.
    const size_t boxes = Boxes().size();
    ScriptSkinDialog(c.name, c.suffixes);
    ClickOn(*mPanel->GetChild(c.rename ? L"buttonEditSkin" : L"buttonAddSkin"));
    if (c.refused) {
      EXPECT_EQ(SkinTexts(*application), (std::vector<std::string>{"A", "B", "Night--hd", "Framework.Skinning"}))
          << c.what;
      ASSERT_EQ(Boxes().size(), boxes + 1) << c.what;
      EXPECT_NE(Narrow(Boxes().back().text).find("Nothing was changed."), std::string::npos) << c.what;
      EXPECT_EQ(Boxes().back().type, MB_OK | MB_ICONERROR) << c.what;
      EXPECT_EQ(Heard("NID_VALUE_CHANGE"), 0) << c.what;
    } else {
      EXPECT_EQ(Boxes().size(), boxes) << c.what;
      EXPECT_EQ(Heard("NID_VALUE_CHANGE"), 1) << c.what;
    }
  }
}

}  // namespace
}  // namespace ZR::Testing
