// The application editor over a skin tree of the program's descriptor: opening once, the
// caption and its unsaved mark, the name, the tree's pixel budget on its copy, the Go To menu,
// the live skin, the font, string-table edits seen as changes and a text past the bound
// refused, closing with its question and with control editors open, the export's result and
// what it tells, the spreadsheet commands and their errors, a missing layout, and the hooks the
// framework application calls.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "ZRFramework/Application/EditorHooks.h"
#include "ZRFramework/ControlBase/SkinTreeLimits.h"
#include "ZRFramework/ControlBase/SkinUtils.h"
#include "ZRFramework/Platform/AtomicFile.h"
#include "ZRFramework/ControlBase/ControlNotificationNames.h"
#include "ZRFramework/Controls/Button.h"
#include "ZRFramework/Controls/ComboBox.h"
#include "ZRFramework/Controls/FontSelectionPanel.h"
#include "ZRFramework/Controls/NumericUpDown.h"
#include "ZRFramework/Controls/TabControl.h"
#include "tests/support/TempFolder.h"
#include "tests/zr_editors/AppEditorTestSupport.h"

namespace ZR::Testing {
namespace {

// Counts a notification of the "application" centre.
class LBroadcastLog : public LNotificationClient {
 public:
  // Registers a fresh counter for one notification name with the application centre. The tests
  // call UnregisterAll when they are done with a log, so that a log from one row of a table no
  // longer listens while the next row runs.
  static RCPtr<LBroadcastLog> Listen(const wchar_t *name) {
    const RCPtr<LBroadcastLog> log(new LBroadcastLog());
    log->RegisterNotification(NotificationDistributorRCPtr(GetApplicationNotificationCenter().Get()), name);
    return log;
  }
  // Counts whatever arrives, without looking at the sender or the payload: the name given to
  // Listen is the only filter.
  void ReceiveNotification(const NotificationDistributorRCPtr &, const ConstNotificationRCPtr &) override { ++mCount; }
  int32_t mCount = 0;
};

// Goes through the hooks rather than the class, so the request takes the path a program's request
// takes. The first call must make a window and a copy, the second must make neither.
TEST_F(AppEditorTest, TheRequestOpensOneEditorOnACopyAndASecondRequestRaisesIt) {
  GetEditorHooks().openAppEditor();
  const RCPtr<LAppEditDlg> editor = LAppEditDlg::GetOpenEditor();
  ASSERT_FALSE(editor.IsNull());
  // An ASSERT, since the next lines index element 0 and would read past the end of an empty list.
  ASSERT_EQ(mServices.mMadeForSkin.size(), 1u);
  EXPECT_EQ(mServices.mMadeForSkin[0].name, L"dialogAppSkinEditor");
  EXPECT_EQ(mServices.mMadeForSkin[0].skin, L"Framework.Skinning");
  EXPECT_TRUE(mServices.mMadeForSkin[0].topLevel);
  EXPECT_EQ(CaptionOf(*editor), "Edit Application: TRX88 Project Editor");
  EXPECT_EQ(Narrow(editor->GetText()), "Edit Application: TRX88 Project Editor");
  EXPECT_NE(editor->GetEditedDescriptor().Get(), FactoryDescriptor().Get()) << "a copy, not the running one";
  EXPECT_TRUE(GetEditorHooks().isAppEditor(*editor));

  // Holding the reference keeps the first copy alive, so its address cannot be reused and the
  // pointer comparison after the second request really proves that no new copy was made.
  const RCPtr<LApplicationDescriptor> edited = editor->GetEditedDescriptor();
  GetEditorHooks().openAppEditor();
  EXPECT_EQ(LAppEditDlg::GetOpenEditor().Get(), editor.Get());
  EXPECT_EQ(mServices.mMadeForSkin.size(), 1u) << "no second window";
  EXPECT_EQ(editor->GetEditedDescriptor().Get(), edited.Get()) << "no second copy";

  // The skins panel shows the copy with the program's skin selected; the panels show that skin.
  EXPECT_EQ(SkinsPanel(*editor)->GetApplicationDescriptor().Get(), edited.Get());
  EXPECT_EQ(Narrow(SkinsPanel(*editor)->GetSelectedSkinName().ToString()), "Default");
  // Skin 0 of the copy is the program's own skin; skin 1 is the editors' skin, which a later test
  // selects.
  EXPECT_EQ(ChildrenPanel(*editor)->GetAppSkin().Get(), edited->GetAppSkins().GetConstPtrAt(0)->Get());
  EXPECT_EQ(Narrow(NameBox(*editor)->GetText()), "TRX88 Project Editor");
}

// The rows run in order on one editor and build on each other. "TRX88 Test" sets the mark; the
// empty name is turned down, so box, descriptor and caption keep what row one left; typing the
// first name back clears the mark, because the caption follows a comparison with the baseline and
// not a count of edits.
TEST_F(AppEditorTest, TheNameChangesTheCaptionAndAnEmptyNameIsRefused) {
  const RCPtr<LAppEditDlg> editor = OpenEditor();
  const RCPtr<LTextBox> box = NameBox(*editor);
  const struct {
    const wchar_t *typed;
    const char *name;
    const char *caption;
  } cases[] = {
      {L"TRX88 Test", "TRX88 Test", "Edit Application: TRX88 Test(*)"},
      {L"", "TRX88 Test", "Edit Application: TRX88 Test(*)"},
      {L"TRX88 Project Editor", "TRX88 Project Editor", "Edit Application: TRX88 Project Editor"},
  };
  for (const auto &c : cases) {
    EnterInto(*box, c.typed);
    EXPECT_EQ(Narrow(box->GetText()), c.name) << Narrow(c.typed);
    EXPECT_EQ(Narrow(editor->GetEditedDescriptor()->GetName()), c.name) << Narrow(c.typed);
    EXPECT_EQ(CaptionOf(*editor), c.caption) << Narrow(c.typed);
    // Holds for the last row too: going back to the first name clears the mark but does not put
    // the original descriptor back into the factory.
    EXPECT_EQ(FactoryDescriptor().Get(), editor->GetEditedDescriptor().Get()) << "the factory holds the copy";
  }
}

// Drawing spends on the budget of the descriptor the factory holds, which after an edit is the
// editor's copy: the copy carries the budget the tree's load made, and so does the baseline.
TEST_F(AppEditorTest, TheCopyTheFactoryHoldsAfterAnEditDrawsOnTheTreesBudget) {
  // Taken before the edit, while the factory still holds the loaded descriptor; afterwards the
  // same call returns the editor's copy.
  const RCPtr<LPixelBudget> budget = FactoryDescriptor()->GetPixelBudget();
  ASSERT_FALSE(budget.IsNull());
  const RCPtr<LAppEditDlg> editor = OpenEditor();
  EnterInto(*NameBox(*editor), L"TRX88 Test");
  // Without this precondition the next check would pass trivially on the original descriptor,
  // which owns the budget in the first place.
  ASSERT_EQ(FactoryDescriptor().Get(), editor->GetEditedDescriptor().Get());
  EXPECT_EQ(FactoryDescriptor()->GetPixelBudget().Get(), budget.Get());
  EXPECT_EQ(editor->GetBaselineDescriptor()->GetPixelBudget().Get(), budget.Get());
}

TEST_F(AppEditorTest, GoToListsTheSelectedSkinsControlsAndOpensTheirEditors) {
  const RCPtr<LAppEditDlg> editor = OpenEditor();
  // Menu 1 of the editor is Go To and menu 0 is File, as the queries further down rely on.
  const RCPtr<LMenuDescriptor> gotoMenu = MenuOf(*editor, 1);
  ASSERT_FALSE(gotoMenu.IsNull());
  // Compared as a whole vector, so the order counts as well as the names. Item 1 is therefore
  // "getPresetDialog", the one chosen below.
  const std::vector<std::string> names = {"mainControl", "getPresetDialog", "sendPresetDialog", "globalSettingsDialog",
                                          "dialogAbout", "padPresetDrumPadButton", "padPresetScaledKeyboardButton",
                                          "padPresetChromaticKeyboardButton", "chromaticKeyboardDropper",
                                          "scaledKeyboardDropper", "drumPadDropper", "contextMenu", "toolTip"};
  EXPECT_EQ(ItemTexts(*gotoMenu), names);
  // All the items share one notification ID, so the ID alone cannot tell which control was chosen;
  // the item index passed along with it has to.
  for (int32_t i = 0; i < gotoMenu->GetItemCount(); ++i) {
    EXPECT_EQ(Narrow(gotoMenu->GetItem(i)->GetNotificationId()), "NID_MENU_GOTO_CHILD");
  }
  // The flag is set to the opposite of the expected answer before each query. A query that leaves
  // the state untouched then fails the check instead of passing on a leftover value.
  MenuItemState state;
  state.enabled = false;
  editor->QueryMenuItemState(gotoMenu, 0, kNidMenuGotoChild, state);
  EXPECT_TRUE(state.enabled);
  state.enabled = false;
  editor->QueryMenuItemState(MenuOf(*editor, 0), 1, kNidMenuExportStringTables, state);
  EXPECT_TRUE(state.enabled) << "always";

  // Item 1 opens the editor of "getPresetDialog"'s descriptor (no window of it is open).
  ChooseMenuItem(*editor, gotoMenu, 1);
  ASSERT_EQ(LControlEditDlg::GetOpenEditorCount(), 1);
  EXPECT_EQ(mServices.mMadeForSkin.back().name, L"dialogControlEditor");

  // A skin without top-level controls empties the menu and disables it.
  AppSkinName empty;
  empty.name = L"Empty";
  // This skin is handed straight to the editor and is not part of the edited descriptor. It has no
  // descriptors at all, which gives the empty menu.
  editor->SelectSkin(LAppSkin::Create(empty, nullptr, nullptr, LAppSkin::Descriptors()));
  EXPECT_EQ(MenuOf(*editor, 1)->GetItemCount(), 0);
  state.enabled = true;
  editor->QueryMenuItemState(MenuOf(*editor, 1), 0, kNidMenuGotoChild, state);
  EXPECT_FALSE(state.enabled);
  EXPECT_TRUE(editor->OpenControlEditor(L"noSuchControl", false).IsNull()) << "a name the skin lacks";
}

// Removes one control from each of the two skins. Both removals must land in the edited copy, but
// only the one in skin 0, which the program shows, may set the skin again.
TEST_F(AppEditorTest, EditsOfTheProgramsSkinReskinTheProgramAndOthersOnlyReachTheFactory) {
  const RCPtr<LAppEditDlg> editor = OpenEditor();
  const RCPtr<LAppChildrenPanel> children = ChildrenPanel(*editor);
  SelectRow(*children, L"multiColumnListBox", 1, L"toolTip");
  // The answer is queued before the click because the question is raised and answered while the
  // click is being handled.
  mServices.mApplication.QueueMessageBoxAnswer(IDYES);
  ClickOn(*children->GetChild(L"buttonRemoveChild"));
  // The list holds every skin index set so far, so {0} means skin 0 was set exactly once.
  EXPECT_EQ(mServices.mSkinsSet, std::vector<int32_t>{0}) << "the program shows the edited skin";
  EXPECT_EQ(FactoryDescriptor().Get(), editor->GetEditedDescriptor().Get());
  EXPECT_EQ(CaptionOf(*editor), "Edit Application: TRX88 Project Editor(*)");

  // The editors' own skin selected: its edits re-skin nothing.
  SelectRow(*SkinsPanel(*editor), L"multiColumnListBox", 0, L"Framework.Skinning");
  EXPECT_EQ(ChildrenPanel(*editor)->GetAppSkin().Get(), editor->GetEditedDescriptor()->GetAppSkins().GetConstPtrAt(1)->Get());
  SelectRow(*children, L"multiColumnListBox", 1, L"dialogRenameSkin");
  mServices.mApplication.QueueMessageBoxAnswer(IDYES);
  ClickOn(*children->GetChild(L"buttonRemoveChild"));
  // Still the single entry from the first removal: the second one added nothing.
  EXPECT_EQ(mServices.mSkinsSet, std::vector<int32_t>{0});
  // A negative index means the control is not found. This shows the second removal did take place,
  // so the unchanged list above is not just the result of an edit that never happened.
  EXPECT_LT(editor->GetEditedDescriptor()->GetAppSkins().GetConstPtrAt(1)->Get()->FindControlIndex(L"dialogRenameSkin"), 0);
}

TEST_F(AppEditorTest, AFontChangeGivesTheSelectedSkinAFontOfItsOwn) {
  const RCPtr<LAppEditDlg> editor = OpenEditor();
  const RCPtr<LAppSkin> skin = editor->GetEditedDescriptor()->GetAppSkins().GetConstPtrAt(0)->Get();
  // Kept as a reference and not as a bare pointer, so a new font cannot turn up at the old address
  // and make the comparison below fail by accident.
  const RCPtr<LFontDescriptor> before = skin->GetFont();
  const RCPtr<LFontSelectionPanel> font = Part<LFontSelectionPanel>(*editor, {L"panelSkinAndFont", L"panelFont"});
  ASSERT_FALSE(font.IsNull());
  const RCPtr<LNumericUpDown> size = ChildAs<LNumericUpDown>(*font, L"numericUpDownFontSize");
  ASSERT_FALSE(size.IsNull());
  const RCPtr<LButton> sizeHere = ChildAs<LButton>(*font, L"buttonOverrideFontSize");
  // The override button is a switch: clicking it while it is on would turn the override off again,
  // so it is clicked only when off.
  if (!sizeHere->IsOn()) ClickOn(*sizeHere);
  EnterInto(*size->GetTextBox(), L"17");
  ASSERT_FALSE(skin->GetFont().IsNull());
  EXPECT_NE(skin->GetFont().Get(), before.Get());
  // Exact comparison is fine here, since 17 has an exact float representation.
  EXPECT_EQ(skin->GetFont()->GetSize(), 17.0f);
  EXPECT_EQ(CaptionOf(*editor), "Edit Application: TRX88 Project Editor(*)");
  // Checks only that the program was re-skinned, not how often: switching the override on and
  // entering the size are separate steps, and the first happens only when the switch was off.
  EXPECT_FALSE(mServices.mSkinsSet.empty());
}

TEST_F(AppEditorTest, AStringTableEditShowsAsAChangeAndRemovingItAgainClearsIt) {
  const RCPtr<LAppEditDlg> editor = OpenEditor();
  const RCPtr<LControlEditStringPropertyPanel> strings = StringPanel(*editor);
  ASSERT_FALSE(strings.IsNull());
  // The script runs on the entry dialog while that dialog is modal inside the click on the add
  // button, so it has to be in place before the click.
  ScriptDialogs({[](LControl &dialog) {
    EnterInto(*ChildAs<LComboBox>(dialog, L"comboTextBoxStringTableEntryID")->GetTextBox(), L"NEW_TEXT");
    TypeInto(*ChildAs<LTextBox>(dialog, L"textBoxStringTableEntryValue"), L"New");
    ClickOn(*dialog.GetChild(L"buttonOK"));
  }});
  ClickOn(*strings->GetChild(L"buttonAddStringTableEntry"));
  EXPECT_EQ(CaptionOf(*editor), "Edit Application: TRX88 Project Editor(*)") << "the baseline has tables of its own";
  SelectRow(*strings, L"listBox2ColumnSortableStringTable", 0, L"NEW_TEXT");
  // Removing an entry asks first, so the Yes must already be waiting when the button is clicked.
  mServices.mApplication.QueueMessageBoxAnswer(IDYES);
  ClickOn(*strings->GetChild(L"buttonRemoveStringTableEntry"));
  EXPECT_EQ(CaptionOf(*editor), "Edit Application: TRX88 Project Editor") << "compared, not counted";
}

// The tree written with a text longer than a text of a skin tree may be would be refused at its
// next load: OK on such a text or help text keeps the entry dialog open, a box names the entry,
// and nothing changes. A text at the bound, counted with its escapes read, is taken.
TEST_F(AppEditorTest, AStringTableTextPastTheBoundIsRefusedNamingTheEntry) {
  const RCPtr<LAppEditDlg> editor = OpenEditor();
  const RCPtr<LControlEditStringPropertyPanel> strings = StringPanel(*editor);
  ASSERT_FALSE(strings.IsNull());
  // Exactly 50000 characters, the longest text accepted. The rows below append one "x" and get the
  // 50001 that the messages quote.
  const std::wstring atBound(kMaxSkinTreeTextCharacters, L'x');
  const struct {
    const wchar_t *box;
    const char *told;
  } cases[] = {
      {L"textBoxStringTableEntryValue",
       "The text of the entry \"LONG_TEXT\" holds 50001 characters, more than the 50000 a text of a skin tree "
       "may hold: shorten it."},
      {L"textBoxStringTableEntryHelp",
       "The help text of the entry \"LONG_TEXT\" holds 50001 characters, more than the 50000 a text of a skin "
       "tree may hold: shorten it."},
  };
  // Each row makes one field too long, value or help text, and leaves the other alone, so the
  // message must name the right field. Since nothing is stored, the next row starts from the same
  // unchanged editor.
  for (const auto &c : cases) {
    const size_t shown = Boxes().size();
    // Starts as false so that a script that never ran fails the check after the click.
    bool keptOpen = false;
    ScriptDialogs({[&](LControl &dialog) {
      EnterInto(*ChildAs<LComboBox>(dialog, L"comboTextBoxStringTableEntryID")->GetTextBox(), L"LONG_TEXT");
      ChildAs<LTextBox>(dialog, c.box)->SetText(String((atBound + L"x").c_str()));
      ClickOn(*dialog.GetChild(L"buttonOK"));
      // Read between OK and Cancel: a refused OK leaves no end of the modal loop pending, whereas
      // Cancel requests one, so a later reading would say nothing about OK.
      keptOpen = !dialog.GetRootWindowSlot()->IsEndModalPending();
      // Cancel lets the modal dialog end, so that the click on the add button can return.
      ClickOn(*dialog.GetChild(L"buttonCancel"));
    }});
    ClickOn(*strings->GetChild(L"buttonAddStringTableEntry"));
    EXPECT_TRUE(keptOpen) << Narrow(c.box);
    ASSERT_EQ(Boxes().size(), shown + 1) << Narrow(c.box);
    EXPECT_EQ(Narrow(Boxes().back().text), c.told);
    EXPECT_EQ(Narrow(Boxes().back().caption), "String Table Entry");
    EXPECT_EQ(CaptionOf(*editor), "Edit Application: TRX88 Project Editor") << Narrow(c.box);
    // A negative result means that no row has this ID, so the refused entry was not added to the
    // list.
    EXPECT_LT(ListOf(*strings, L"listBox2ColumnSortableStringTable")->FindString(L"LONG_TEXT", 0, true), 0);
  }

  const size_t shown = Boxes().size();
  ScriptDialogs({[&](LControl &dialog) {
    EnterInto(*ChildAs<LComboBox>(dialog, L"comboTextBoxStringTableEntryID")->GetTextBox(), L"LONG_TEXT");
    // 49999 "x" followed by a backslash and an "n" are 50001 characters as typed, but the escape
    // reads as one line break, which makes 50000. Counting the raw characters would wrongly refuse
    // this text.
    ChildAs<LTextBox>(dialog, L"textBoxStringTableEntryValue")->SetText(String((atBound.substr(1) + L"\\n").c_str()));
    ChildAs<LTextBox>(dialog, L"textBoxStringTableEntryHelp")->SetText(String(atBound.c_str()));
    ClickOn(*dialog.GetChild(L"buttonOK"));
  }});
  ClickOn(*strings->GetChild(L"buttonAddStringTableEntry"));
  EXPECT_EQ(Boxes().size(), shown);
  EXPECT_EQ(CaptionOf(*editor), "Edit Application: TRX88 Project Editor(*)");
}

// Each row opens an editor, may rename the application, and closes it with one queued answer.
// "closed" and "exported" differ only for the unchanged row and for No, which close without
// writing; Cancel and a failed write leave the editor open.
TEST_F(AppEditorTest, ClosingAsksOnlyAboutChangesAndKeepsTheEditorOpenWhenTheSaveDoesNot) {
  const struct {
    const char *what;
    bool change;
    int32_t answer;
    bool writeFails;
    bool closed;
    bool exported;
  } cases[] = {
      {"no change", false, 0, false, true, false},
      {"Yes", true, IDYES, false, true, true},
      {"No", true, IDNO, false, true, false},
      {"Cancel", true, IDCANCEL, false, false, false},
      {"Yes, and the write fails", true, IDYES, true, false, false},
  };
  int32_t number = 0;
  for (const auto &c : cases) {
    const RCPtr<LAppEditDlg> editor = OpenEditor();
    // A different name per row, "Name 1", "Name 2" and so on. An earlier row's name may still be
    // in the factory when the next editor opens, and typing the same one again would then be no
    // change.
    const std::wstring name = L"Name " + std::to_wstring(++number);
    if (c.change) EnterInto(*NameBox(*editor), name);
    const size_t boxes = Boxes().size();
    // Only a changed descriptor raises the question, so the unchanged row queues no answer that
    // would be left over for a later box.
    if (c.change) mServices.mApplication.QueueMessageBoxAnswer(c.answer);
    const RCPtr<LBroadcastLog> exported = LBroadcastLog::Listen(L"NID_APP_EDITS_EXPORTED");
    bool closed = false;
    {
      // The fault lives only in this block, around the one close that is tested. The clean-up
      // close further down runs without it.
      Platform::AtomicWriteFault fault;
      fault.step = c.writeFails ? Platform::AtomicWriteFault::Step::Write : Platform::AtomicWriteFault::Step::None;
      const Platform::ScopedAtomicWriteFault scoped(fault);
      closed = editor->CloseEditor();
    }
    // Must come before the count is read: the log counts a notification when it is delivered, not
    // when it is posted.
    DeliverBroadcasts();
    EXPECT_EQ(closed, c.closed) << c.what;
    EXPECT_EQ(IsClosed(*editor), c.closed) << c.what;
    EXPECT_EQ(LAppEditDlg::GetOpenEditor().IsNull(), c.closed) << c.what;
    EXPECT_EQ(exported->mCount, c.exported ? 1 : 0) << c.what;
    std::vector<std::string> captions;
    // The list of boxes grows over the whole test, so this row's captions start at the size noted
    // before the close.
    for (size_t i = boxes; i < Boxes().size(); ++i) captions.push_back(Narrow(Boxes()[i].caption));
    if (!c.change) {
      EXPECT_TRUE(captions.empty()) << c.what;
    } else {
      ASSERT_FALSE(captions.empty()) << c.what;
      EXPECT_EQ(Narrow(Boxes()[boxes].text), "The Appplication Descriptor has unsaved changes. Would you like to save ?")
          << c.what;
      EXPECT_EQ(captions[0], "Save Changes") << c.what;
      EXPECT_EQ(Boxes()[boxes].type, MB_YESNOCANCEL) << c.what;
    }
    if (c.writeFails) {
      // The order matters: first the question, then, after Yes, the report of the failed write. No
      // second question follows.
      ASSERT_EQ(captions, (std::vector<std::string>{"Save Changes", "Export Failed"})) << c.what;
      const std::string text = Narrow(Boxes().back().text);
      EXPECT_NE(text.find(mTree->Folder().Path()), std::string::npos) << text;
      EXPECT_NE(text.find("Input/output error"), std::string::npos) << text;
      EXPECT_EQ(CaptionOf(*editor), "Edit Application: " + Narrow(String(name.c_str())) + "(*)") << "still unsaved";
    }
    // Rows that kept the editor open are closed here with No. Otherwise the next row's request
    // would only raise this same editor.
    if (!closed) {
      mServices.mApplication.QueueMessageBoxAnswer(IDNO);
      EXPECT_TRUE(editor->CloseEditor()) << c.what;
    }
    exported->UnregisterAll();
  }
}

// Both rows start an export through the static entry point with an unsaved name. A failure must
// leave the mark, the file on disk and the listeners as they were, and show a single box.
TEST_F(AppEditorTest, AFailedExportIsShownWithTheFolderAndTheReasonAndChangesNothing) {
  const struct {
    const char *what;
    bool skinRoot;
    const wchar_t *name;
    const char *reason;
  } cases[] = {
      {"a write that fails", true, L"TRX88 Test", "Input/output error"},
      {"no skin tree", false, L"TRX88 Other", "ZR_SKIN_ROOT"},
  };
  // Taken before any row edits, because afterwards the factory holds an edited copy. The second
  // row gives its own factory this untouched descriptor.
  const RCPtr<LApplicationDescriptor> original = FactoryDescriptor();
  for (const auto &c : cases) {
    if (!c.skinRoot) {
      // A factory made while no skin root is set keeps none, whatever is set later.
      const StringT<wchar_t, char> root = SkinUtils::GetSkinRootFolder();
      // The root is cleared only while the new factory is created and put back right after, so the
      // rest of the test still sees the real folder.
      SkinUtils::SetSkinRootFolder(StringT<wchar_t, char>());
      ControlFactoryRCPtr rootless;
      LControlFactory::Create(rootless, L"Tests");
      SkinUtils::SetSkinRootFolder(root);
      rootless->SetApplicationDescriptor(original);
      rootless->SetCurrentSkinIndex(0);
      RegisterFrameworkClasses(*rootless);
      // Puts the new factory in place of the fixture's one for this row only; the end of the loop
      // body puts mFactory back.
      mServices.mControlFactory = rootless;
    }
    const RCPtr<LAppEditDlg> editor = OpenEditor();
    EnterInto(*NameBox(*editor), c.name);
    // Read after the edit and before the export, so the comparison below shows that the failed
    // export left the file's contents alone.
    const std::string written = mTree->Folder().Read("AppSkins/Application.dsc");
    const RCPtr<LBroadcastLog> exported = LBroadcastLog::Listen(L"NID_APP_EDITS_EXPORTED");
    const size_t boxes = Boxes().size();
    ZRRESULT result = S_OK;
    {
      // The write fault is armed in both rows. The second row still expects ZR_SKIN_ROOT as the
      // reason, so the missing root has to be noticed before any write is tried.
      Platform::AtomicWriteFault fault;
      fault.step = Platform::AtomicWriteFault::Step::Write;
      const Platform::ScopedAtomicWriteFault scoped(fault);
      result = LAppEditDlg::ExportCurrentEdits();
    }
    DeliverBroadcasts();
    // Result codes follow the HRESULT convention, in which a negative value is a failure.
    EXPECT_LT(result, 0) << c.what;
    EXPECT_EQ(exported->mCount, 0) << c.what;
    EXPECT_EQ(CaptionOf(*editor), "Edit Application: " + Narrow(String(c.name)) + "(*)") << c.what;
    EXPECT_EQ(mTree->Folder().Read("AppSkins/Application.dsc"), written) << c.what;
    ASSERT_EQ(Boxes().size(), boxes + 1) << c.what;
    EXPECT_EQ(Narrow(Boxes().back().caption), "Export Failed") << c.what;
    EXPECT_NE(Narrow(Boxes().back().text).find(c.reason), std::string::npos) << Narrow(Boxes().back().text);
    exported->UnregisterAll();
    mServices.mApplication.QueueMessageBoxAnswer(IDNO);
    EXPECT_TRUE(editor->CloseEditor()) << c.what;
    mServices.mControlFactory = mFactory;
  }
  EXPECT_EQ(LAppEditDlg::ExportCurrentEdits(), E_FAIL) << "no editor open";
}

// Both editors have unsaved changes here. The control editors are closed first, and a refusal
// there must stop the whole close before the application editor asks its own question.
TEST_F(AppEditorTest, AControlEditorThatRefusesToCloseKeepsTheApplicationEditorOpenUnasked) {
  const RCPtr<LAppEditDlg> editor = OpenEditor();
  EnterInto(*NameBox(*editor), L"Changed");
  const RCPtr<LControlEditDlg> control = editor->OpenControlEditor(L"getPresetDialog", false);
  ASSERT_FALSE(control.IsNull());
  // An edit in the control editor: its visibility switch.
  const RCPtr<LTabControl> tabs = ChildAs<LTabControl>(*control, L"tabControl");
  ASSERT_FALSE(tabs.IsNull());
  ClickOn(*tabs->GetChild(L"buttonHolder")->GetChild(L"layout"));
  // The layout queue is run after the click on the tab and before the page is looked up, so that
  // the page's controls are in place for the next click.
  control->GetRootWindowSlot()->ProcessLayoutQueue(INT32_MAX);
  const RCPtr<LControl> page = tabs->GetPage(L"layout");
  ASSERT_FALSE(page.IsNull());
  const RCPtr<LControl> appearance = page->GetChild(L"appearance");
  ASSERT_FALSE(appearance.IsNull());
  ClickOn(*appearance->GetChild(L"buttonIsVisible"));
  const size_t boxes = Boxes().size();
  // One answer is enough for this attempt, since Cancel in the control editor ends it.
  mServices.mApplication.QueueMessageBoxAnswer(IDCANCEL);
  EXPECT_FALSE(editor->CloseEditor());
  EXPECT_FALSE(IsClosed(*editor));
  EXPECT_TRUE(LControlEditDlg::HasOpenEditors());
  ASSERT_EQ(Boxes().size(), boxes + 1) << "only the control editor asked";
  EXPECT_NE(Narrow(Boxes().back().caption), "Save Changes") << "not the application editor's question";
  // The control editor gives in (No): both close, the application editor asking its own.
  mServices.mApplication.QueueMessageBoxAnswer(IDNO);
  // The second No is for the application editor, whose question follows once the control editor
  // has closed.
  mServices.mApplication.QueueMessageBoxAnswer(IDNO);
  EXPECT_TRUE(editor->CloseEditor());
  EXPECT_FALSE(LControlEditDlg::HasOpenEditors());
  EXPECT_EQ(Narrow(Boxes().back().caption), "Save Changes");
}

// An export has two stages: the descriptor is written first, then code is made from it. A failure
// in the second does not undo the first, so the mark clears although a box reports the problem.
TEST_F(AppEditorTest, AnExportWhoseCodeCannotBeMadeStaysSavedAndSaysWhy) {
  // Broken JSON, put in place before the editor opens. The last check compares the file with these
  // same bytes, so the export must neither repair nor replace it.
  mTree->Folder().Write("AppSkins/Application.classes", "{ \"classes\": [ not json");
  const RCPtr<LAppEditDlg> editor = OpenEditor();
  EnterInto(*NameBox(*editor), L"TRX88 Test");
  ChooseFileItem(*editor, "Export");
  // The caption is "Export" and not "Export Failed", which is kept for an export that did not
  // write the descriptor.
  ASSERT_EQ(BoxCaptions(), std::vector<std::string>{"Export"});
  EXPECT_NE(Narrow(Boxes().back().text).find("the class list"), std::string::npos) << Narrow(Boxes().back().text);
  EXPECT_EQ(CaptionOf(*editor), "Edit Application: TRX88 Test") << "the descriptor is written";
  EXPECT_EQ(mTree->Folder().Read("AppSkins/Application.classes"), "{ \"classes\": [ not json") << "kept for its editor";
}

// A round trip: export the tables, rewrite the sheet the way another program would, import it,
// then import a variant that belongs to a different application. Each import's summary box is
// checked as well as the tables.
TEST_F(AppEditorTest, StringTablesGoToASpreadsheetAndComeBackAsChanges) {
  Platform::Testing::TempFolder documents;
  // This folder comes back as the initial folder of the save dialog, which is checked below.
  mServices.mFolders[4] = FromUtf8(documents.Path()).GetData();
  const RCPtr<LAppEditDlg> editor = OpenEditor();
  const std::string sheet = documents.Path() + "/strings.ts8";
  // The file dialog takes its answer from this queue, so the path must be there before the menu
  // item is chosen.
  FileDialogs().QueueChosen({sheet});
  ChooseFileItem(*editor, "Export String Tables...");
  ASSERT_EQ(mFileDialogs->GetRequests().size(), 1u);
  const Platform::FileDialogRequest &save = mFileDialogs->GetRequests()[0];
  EXPECT_EQ(save.kind, Platform::FileDialogKind::Save);
  EXPECT_EQ(save.title, "Save Localization Spreadsheet");
  EXPECT_EQ(save.initialFolder, documents.Path());
  EXPECT_EQ(save.filter, "Tab Separated Values UTF-8 (*.ts8)|*.ts8|All Files (*.*)|*.*");
  ASSERT_TRUE(std::filesystem::exists(sheet));
  EXPECT_EQ(CaptionOf(*editor), "Edit Application: TRX88 Project Editor") << "an export changes nothing";

  // The sheet as a spreadsheet program saves it: unquoted UTF-16LE, one text changed.
  std::string utf8 = Platform::Testing::ReadText(sheet).substr(3);
  std::string changed;
  bool replaced = false;
  for (size_t start = 0; start < utf8.size();) {
    const size_t end = utf8.find('\n', start);
    std::string line = utf8.substr(start, end - start);
    // A last line without a line feed gives npos; jumping to the end of the text then ends the
    // loop, where npos + 1 would wrap round to 0 and start over.
    start = end == std::string::npos ? utf8.size() : end + 1;
    std::string unquoted;
    for (const char ch : line) {
      if (ch != '"') unquoted.push_back(ch);
    }
    // The tabs on both sides match a whole cell, so an ID that merely contains this one is not
    // taken. Only the first matching row is changed.
    if (!replaced && unquoted.find("\tLOAD_PRESET_DIALOG_TITLE\t") != std::string::npos) {
      // Keeps everything up to and including the last tab and replaces the last cell: "a, tab, b,
      // tab, Old" becomes "a, tab, b, tab, Version X".
      unquoted = unquoted.substr(0, unquoted.rfind('\t') + 1) + "Version X";
      replaced = true;
    }
    changed += unquoted + "\r\n";
  }
  ASSERT_TRUE(replaced);
  std::string utf16;
  // Writes each character as two bytes, low byte first: "V", U+0056, becomes 56 00. No byte order
  // mark is put in front, so the import has to cope without one.
  for (const wchar_t ch : std::wstring(FromUtf8(changed).GetData())) {
    utf16.push_back(static_cast<char>(ch & 0xFF));
    utf16.push_back(static_cast<char>((ch >> 8) & 0xFF));
  }
  const std::string imported = documents.Path() + "/strings.txt";
  Platform::Testing::WriteText(imported, utf16);
  FileDialogs().QueueChosen({imported});
  ChooseFileItem(*editor, "Import String Tables...");
  ASSERT_EQ(mFileDialogs->GetRequests().size(), 2u);
  EXPECT_EQ(mFileDialogs->GetRequests()[1].title, "Load Localization Spreadsheet");
  EXPECT_EQ(mFileDialogs->GetRequests()[1].filter, "Tab Separated Values Unicode (*.txt)|*.txt|All Files (*.*)|*.*");
  EXPECT_EQ(CaptionOf(*editor), "Edit Application: TRX88 Project Editor(*)");
  const RCPtr<LMultiColumnListBox> rows = ListOf(*StringPanel(*editor), L"listBox2ColumnSortableStringTable");
  // Searches column 0, the IDs, for an exact match; column 1 of the row found holds the text.
  const int32_t row = rows->FindString(L"LOAD_PRESET_DIALOG_TITLE", 0, true);
  ASSERT_GE(row, 0);
  EXPECT_EQ(Narrow(rows->GetItemText(1, row)), "Version X") << "the string page shows what came in";
  // What came in is told: the rows that changed an entry as replaced (the edited one, and one
  // that the quotes taken out of every cell changed), every other row as unchanged.
  ASSERT_EQ(BoxCaptions(), std::vector<std::string>{"Import String Tables"});
  EXPECT_NE(Narrow(Boxes()[0].text).find(imported + ": "), std::string::npos) << Narrow(Boxes()[0].text);
  EXPECT_NE(Narrow(Boxes()[0].text).find(": 2 entries were replaced, "), std::string::npos) << Narrow(Boxes()[0].text);
  EXPECT_TRUE(Narrow(Boxes()[0].text).ends_with(" unchanged.")) << Narrow(Boxes()[0].text);
  EXPECT_EQ(Boxes()[0].type, MB_OK | MB_ICONINFORMATION);

  // A sheet of another application replaces nothing, and says so.
  std::string other = changed;
  // The leading line feed and the trailing tab tie the match to a whole first cell, so the name
  // inside a text is left alone. The replacement starts at "at + 1" to keep the line feed, and the
  // next search starts there too, so it moves on.
  for (size_t at = other.find("\nTRX88 Project Editor\t"); at != std::string::npos;
       at = other.find("\nTRX88 Project Editor\t", at + 1)) {
    other.replace(at + 1, std::string("TRX88 Project Editor").size(), "Another");
  }
  const std::string otherSheet = documents.Path() + "/other.txt";
  std::string otherUtf16;
  for (const wchar_t ch : std::wstring(FromUtf8(other).GetData())) {
    otherUtf16.push_back(static_cast<char>(ch & 0xFF));
    otherUtf16.push_back(static_cast<char>((ch >> 8) & 0xFF));
  }
  Platform::Testing::WriteText(otherSheet, otherUtf16);
  FileDialogs().QueueChosen({otherSheet});
  ChooseFileItem(*editor, "Import String Tables...");
  ASSERT_EQ(Boxes().size(), 2u);
  const std::string told = Narrow(Boxes()[1].text);
  EXPECT_NE(told.find("0 entries were replaced; "), std::string::npos) << told;
  EXPECT_NE(told.find(" of another application."), std::string::npos) << told;
  // An import that replaced nothing shows the warning icon, while the successful one above shows
  // the information icon.
  EXPECT_EQ(Boxes()[1].type, MB_OK | MB_ICONWARNING);
}

TEST_F(AppEditorTest, ASpreadsheetCommandThatFailsIsShownAndChangesNothing) {
  Platform::Testing::TempFolder documents;
  const RCPtr<LAppEditDlg> editor = OpenEditor();
  // The folder "missing" is never created, so the sheet cannot be written there; the import after
  // it names a file that does not exist.
  FileDialogs().QueueChosen({documents.Path() + "/missing/strings.ts8"});
  ChooseFileItem(*editor, "Export String Tables...");
  FileDialogs().QueueChosen({documents.Path() + "/missing.txt"});
  ChooseFileItem(*editor, "Import String Tables...");
  // Three commands run but two captions are expected: cancelling the file dialog is not an error
  // and shows no box.
  FileDialogs().QueueCancelled();
  ChooseFileItem(*editor, "Import String Tables...");
  EXPECT_EQ(BoxCaptions(), (std::vector<std::string>{"Export String Tables", "Import String Tables"}));
  EXPECT_NE(Narrow(Boxes()[0].text).find(documents.Path() + "/missing/strings.ts8"), std::string::npos);
  EXPECT_EQ(CaptionOf(*editor), "Edit Application: TRX88 Project Editor");
}

TEST_F(AppEditorTest, WithoutItsLayoutTheRequestOpensNothingAndNamesTheLayout) {
  // The ordered JSON type keeps the keys in file order, so the tree loaded below differs from the
  // real one in content only by the dropped control.
  nlohmann::ordered_json skin = nlohmann::ordered_json::parse(ReadSourceFile(kEditorsSkinFile));
  nlohmann::ordered_json kept = nlohmann::ordered_json::array();
  for (const auto &control : skin["subControls"]) {
    if (control["name"] != "dialogAppSkinEditor") kept.push_back(control);
  }
  skin["subControls"] = kept;
  LoadSkinTree({ReadSourceFile(kProgramDescriptorFile), skin.dump(1, '\t')});
  ::testing::internal::CaptureStderr();
  GetEditorHooks().openAppEditor();
  const std::string logged = ::testing::internal::GetCapturedStderr();
  EXPECT_TRUE(LAppEditDlg::GetOpenEditor().IsNull());
  // The layout is missed before any window is made, so there is no half-built editor left to clean
  // up.
  EXPECT_TRUE(mServices.mMadeForSkin.empty());
  EXPECT_NE(logged.find("dialogAppSkinEditor"), std::string::npos) << logged;
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_NE(Narrow(Boxes()[0].text).find("dialogAppSkinEditor"), std::string::npos);
}

// Uses the two answers to show that the hook passes the editor's own result through: false while
// it stays open, true once it has closed.
TEST_F(AppEditorTest, TheFrameworkApplicationClosesTheEditorThroughItsHook) {
  const RCPtr<LAppEditDlg> editor = OpenEditor();
  EnterInto(*NameBox(*editor), L"Changed");
  const SEditorHooks &hooks = GetEditorHooks();
  mServices.mApplication.QueueMessageBoxAnswer(IDCANCEL);
  EXPECT_FALSE(hooks.closeAppEditor(*editor));
  mServices.mApplication.QueueMessageBoxAnswer(IDNO);
  EXPECT_TRUE(hooks.closeAppEditor(*editor));
  EXPECT_TRUE(LAppEditDlg::GetOpenEditor().IsNull());
  // A new request opens a new editor on what the factory holds now.
  const RCPtr<LAppEditDlg> again = OpenEditor();
  // The closed editor is still referenced here, so a different address proves that a new object
  // was made.
  EXPECT_NE(again.Get(), editor.Get());
  // Answering No skips the export but leaves the edit in the factory. The new editor takes
  // "Changed" as its baseline and so shows no mark.
  EXPECT_EQ(CaptionOf(*again), "Edit Application: Changed");
}

}  // namespace
}  // namespace ZR::Testing
