// The control editor where something it needs is missing: an editor layout the editors' skin
// lacks (from Go To, from opening, from a page's button), the editors' skin itself, the live
// control's window, an ancestor path, an application editor to export through.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ZRFramework/Controls/AppEditDlg.h"
#include "tests/zr_editors/ControlEditorTestSupport.h"

namespace ZR::Testing {
namespace {

// Takes the layout out of the editors' skin.
void RemoveEditorLayout(LAppSkin &skin, const wchar_t *name) {
  // The check leaves this helper and not the test that called it. It also guards the cast below,
  // where -1 would turn into 4294967295.
  const int32_t index = skin.FindControlIndex(name);
  ASSERT_GE(index, 0) << Narrow(name);
  RCPtr<LControlDescriptor> removed;
  // The removed descriptor is handed back through this local, whose reference ends with the
  // function.
  skin.GetDescriptors().RemoveItem(static_cast<uint32_t>(index), removed);
}

std::string InformationLine(const LControl &editor) {
  const RCPtr<LControl> &label = editor.GetChild(L"controlInfoLabel");
  // An editor without the label gives an empty string, so a comparison fails with a readable text
  // instead of a null being followed.
  return label.IsNull() ? std::string() : Narrow(label->GetText());
}

class ControlEditorFaultsTest : public ControlEditorTest {};

TEST_F(ControlEditorFaultsTest, WithoutTheEditorLayoutGoToAndOpeningOpenNothingAndSaySo) {
  // Has to be opened before the layout is removed, as opening an editor needs that same layout.
  const RCPtr<LControlEditDlg> slotEditor = OpenEditorOf({L"getPresetDialog", L"presetSlot"});
  ASSERT_FALSE(slotEditor.IsNull());
  RemoveEditorLayout(*EditorsSkin(), L"dialogControlEditor");
  struct Case {
    const char *name;
    std::function<void()> act;
  };
  const Case cases[] = {
      {"Go To Child", [&] { ChooseGotoChild(*slotEditor, {"comboBox"}); }},
      {"Go To Parent", [&] { ChooseGotoParent(*slotEditor); }},
      {"opening", [&] { EXPECT_TRUE(OpenEditorOf({L"getPresetDialog"}).IsNull()); }},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // Message boxes pile up over the cases, so each one is measured against the number before it
    // acted.
    const size_t boxesBefore = mServices.mApplication.GetMessageBoxes().size();
    c.act();
    // The one editor is slotEditor: it stays open, and a failed attempt leaves no half-open editor
    // in the count.
    EXPECT_EQ(LControlEditDlg::GetOpenEditorCount(), 1);
    const auto &boxes = mServices.mApplication.GetMessageBoxes();
    // Fatal, because back() on the next line needs at least one box.
    ASSERT_EQ(boxes.size(), boxesBefore + 1);
    EXPECT_NE(Narrow(boxes.back().text).find("\"dialogControlEditor\""), std::string::npos);
  }
}

TEST_F(ControlEditorFaultsTest, WithoutTheEditorsSkinNoEditorOpens) {
  LoadSkinTree(kProgramDescriptorFile, "");
  RegisterStandardAndEditorClasses(*mFactory);
  EXPECT_TRUE(OpenEditorOf({L"getPresetDialog"}).IsNull());
  const RCPtr<LControl> live = OpenLive(L"getPresetDialog");
  EXPECT_TRUE(LControlEditDlg::OpenForControl(live).IsNull());
  EXPECT_FALSE(LControlEditDlg::HasOpenEditors());
  // One box for each attempt, the first by descriptor and the second from a live control: both
  // ways of opening report the missing layout.
  EXPECT_EQ(MessageBoxCaptions(), (std::vector<std::string>{"Missing Editor Layout", "Missing Editor Layout"}));
}

TEST_F(ControlEditorFaultsTest, APagesAddButtonWithoutItsDialogLayoutOpensNothing) {
  const RCPtr<LControlEditDlg> editor = OpenEditorOf({L"getPresetDialog"});
  ASSERT_FALSE(editor.IsNull());
  // The editor is already open and its page can still be shown; what is missing is the layout of
  // the dialog behind the button.
  RemoveEditorLayout(*EditorsSkin(), L"dialogAddEditChildControl");
  const RCPtr<LControl> page = ShowPage(*editor, L"class");
  ASSERT_FALSE(page.IsNull());
  // Taken after the page is shown, so any window made from here on would come from the click.
  const size_t windowsBefore = mServices.mMadeForSkin.size();
  ClickOn(*page->GetChild(L"panelViewChildren")->GetChild(L"buttonAddChild"));
  EXPECT_EQ(mServices.mMadeForSkin.size(), windowsBefore);
  EXPECT_EQ(MessageBoxCaptions(), std::vector<std::string>{"Missing Editor Layout"});
  // A dialog that never opened must leave no trace in the working copy either.
  EXPECT_FALSE(editor->HasUnsavedEdits());
}

TEST_F(ControlEditorFaultsTest, ParentAfterTheLiveControlWentFindsTheParentByTheKeptPath) {
  const RCPtr<LControl> live = OpenLive(L"getPresetDialog");
  ASSERT_FALSE(live.IsNull());
  // Opened from the live control and not from a descriptor, so the editor gets both a runtime
  // control and the path above it.
  const RCPtr<LControlEditDlg> labelEditor = LControlEditDlg::OpenForControl(live->GetChild(L"headerLabel"));
  ASSERT_FALSE(labelEditor.IsNull());
  // The live dialog's window goes.
  live->GetRootWindowSlot()->SetRootControl(nullptr);
  // An edit made with the live window gone: the editor has to do without its runtime control and
  // still write the descriptor, where visible becomes false.
  ClickAppearance(*labelEditor, L"buttonIsVisible");
  EXPECT_TRUE(labelEditor->GetRuntimeControl().IsNull());
  EXPECT_EQ(InformationLine(*labelEditor),
            "Editing headerLabel, class Framework.Label  {<No Runtime Control Being Edited>}");
  // The path names the ancestors and leaves out the control itself. Its last entry,
  // getPresetDialog, is the parent that Go To Parent has to find with no live control to ask.
  EXPECT_EQ(NarrowAll(labelEditor->GetAncestorPath()),
            (std::vector<std::string>{"Default", "getPresetDialog"}));
  // The edit still reached the registered descriptor.
  EXPECT_FALSE(Registered({L"getPresetDialog", L"headerLabel"})->GetLayout()->visible);

  ChooseGotoParent(*labelEditor);
  ASSERT_EQ(LControlEditDlg::GetOpenEditorCount(), 2);
  // Asks for the parent's descriptor with an empty path. The answer has the path "Default" all the
  // same, so it is the editor that Go To Parent opened and not a new one.
  const RCPtr<LControlEditDlg> dialogEditor =
      LControlEditDlg::OpenForDescriptor(Registered({L"getPresetDialog"}), EditorPath());
  EXPECT_EQ(NarrowAll(dialogEditor->GetAncestorPath()), std::vector<std::string>{"Default"});
  EXPECT_TRUE(dialogEditor->GetRuntimeControl().IsNull());
}

TEST_F(ControlEditorFaultsTest, ParentWithoutAPathOpensNothing) {
  // Opened by descriptor with an empty path and no live control, so nothing says which control is
  // the parent.
  const RCPtr<LControlEditDlg> editor =
      LControlEditDlg::OpenForDescriptor(Registered({L"getPresetDialog", L"headerLabel"}), EditorPath());
  ASSERT_FALSE(editor.IsNull());
  ChooseGotoParent(*editor);
  EXPECT_EQ(LControlEditDlg::GetOpenEditorCount(), 1);
  // Unlike a missing layout, a missing path is passed over without a message.
  EXPECT_TRUE(MessageBoxCaptions().empty());
}

TEST_F(ControlEditorFaultsTest, ParentOfATopLevelControlAsksForTheApplicationEditor) {
  const RCPtr<LControlEditDlg> editor = OpenEditorOf({L"getPresetDialog"});
  ASSERT_FALSE(editor.IsNull());
  // A precondition: with an application editor already open, no new window would have to be made
  // and the check below would prove nothing.
  ASSERT_TRUE(LAppEditDlg::GetOpenEditor().IsNull());
  const size_t windowsBefore = mServices.mMadeForSkin.size();
  ChooseGotoParent(*editor);
  // The application editor's window was asked for, and the editor opened in it; no other
  // control editor opened, nothing failed.
  ASSERT_GT(mServices.mMadeForSkin.size(), windowsBefore);
  EXPECT_EQ(mServices.mMadeForSkin.back().name, L"dialogAppSkinEditor");
  const RCPtr<LAppEditDlg> appEditor = LAppEditDlg::GetOpenEditor();
  EXPECT_FALSE(appEditor.IsNull());
  EXPECT_EQ(LControlEditDlg::GetOpenEditorCount(), 1);
  EXPECT_TRUE(MessageBoxCaptions().empty());
  // The check for null above is not fatal, so the pointer may still be empty here. The control
  // editors are closed first, then the application editor this test brought up, and the idle work
  // after that.
  if (!appEditor.IsNull()) {
    EXPECT_TRUE(LControlEditDlg::CloseAll());
    appEditor->EndDialog(0);
    IdleAll();
  }
}

TEST_F(ControlEditorFaultsTest, AnExportThatCannotBeMadeIsShown) {
  const RCPtr<LControlEditDlg> editor = OpenEditorOf({L"getPresetDialog"});
  ASSERT_FALSE(editor.IsNull());
  // Makes an edit first, so there is something that a failed export could lose.
  ClickAppearance(*editor, L"buttonIsEnabled");
  const RCPtr<LMainMenu> bar = MenuBarOf(*editor);
  ASSERT_FALSE(bar.IsNull());
  const RCPtr<LMenuDescriptor> file = bar->GetMenuDescriptor(0);
  ASSERT_FALSE(file.IsNull());
  // The item is chosen by position, so its id is checked first: should the menu be reordered, this
  // line shows it.
  EXPECT_EQ(Narrow(file->GetItem(0)->GetNotificationId()), "NID_MENU_FILE_EXPORT");
  ChooseMenuItem(*editor, file, 0);
  // Fatal for the sake of back() below, and exact: one box, and none before it.
  ASSERT_EQ(MessageBoxCaptions(), std::vector<std::string>{"Export Failed"});
  EXPECT_NE(Narrow(mServices.mApplication.GetMessageBoxes().back().text).find("The edits are kept"),
            std::string::npos);
  // Nothing was saved: the edits are still the editor's.
  EXPECT_TRUE(editor->HasUnsavedEdits());
  editor->ResetBaseline();
}

}  // namespace
}  // namespace ZR::Testing
