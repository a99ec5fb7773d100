// The control editor's dialogs while another editor edits: a dialog's modal loop runs the other
// windows, and an edit there reloads this editor with a new working copy. What the dialog gives
// lands in the copy the editor shows when it closes; when what it was about is gone, nothing
// changes and a message box says so. (Run under the asan preset, a handler that kept the old
// copy is a use after free.)
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ZRFramework/ControlBase/ControlNotificationNames.h"
#include "ZRFramework/Controls/ComboBox.h"
#include "ZRFramework/Controls/ControlEditStringPropertyPanel.h"
#include "ZRFramework/Controls/EditLookListDlg.h"
#include "ZRFramework/Controls/MultiColumnListBox.h"
#include "ZRFramework/Controls/TextBox.h"
#include "tests/zr_editors/ControlEditorMeanwhileSupport.h"
#include "tests/zr_editors/ControlEditorTestSupport.h"

namespace ZR::Testing {
namespace {

// Opens dialogs from the editor's buttons and lets a script act as the user, with EditElsewhere
// called before the click on OK. A press returns when its dialog has closed, so the script has to
// be handed over before it. After each press the tests ask for GetWorkingDescriptor() again, never
// keeping one across a dialog, and check the registered descriptor beside it.
int32_t LooksOf(const LControlDescriptor &descriptor) {
  const RCPtr<LSkinDescriptor> &skin = descriptor.GetSkin();
  // The skin is tested first, so a descriptor without one is never asked for its look list; either
  // one missing counts as 0 looks.
  return skin.IsNull() || skin->GetLookList().IsNull() ? 0 : skin->GetLookList()->GetCount();
}

class ControlEditorDialogsMeanwhileTest : public ControlEditorMeanwhileTest {
 protected:
  static void SelectChild(LControl &editor, const wchar_t *name) {
    SelectRowOf(editor, L"panelViewChildren", L"childViewMultiColumnListBox", 1, name);
  }
};

TEST_F(ControlEditorDialogsMeanwhileTest, AChildAddedLandsInTheWorkingCopyShownWhenTheDialogCloses) {
  const RCPtr<LControlEditDlg> editor = OpenEditorOf({L"getPresetDialog"});
  ASSERT_FALSE(editor.IsNull());
  ScriptDialogs({[&](LControl &dialog) {
    EnterInto(*ChildAs<LComboBox>(dialog, L"comboTextBoxControlClassName")->GetTextBox(), L"Framework.Label");
    TypeInto(*ChildAs<LTextBox>(dialog, L"textBoxControlName"), L"extraLabel");
    // Comes once the dialog is filled in and before OK: the input is already there when the editor
    // reloads, and OK has to apply it to a working copy that did not exist when the dialog opened.
    EditElsewhere(*editor);
    ClickOn(*dialog.GetChild(L"buttonOK"));
  }});
  Press(*editor, L"panelViewChildren", L"buttonAddChild");
  // FindSubControl gives an index, negative when there is no such child, so 0 or more means that
  // the child was added.
  EXPECT_GE(editor->GetWorkingDescriptor()->GetSkin()->FindSubControl(L"extraLabel"), 0);
  EXPECT_GE(Registered({L"getPresetDialog"})->GetSkin()->FindSubControl(L"extraLabel"), 0);
  // Reaching the registered descriptor is not the same as being saved: the edit still counts as
  // unsaved.
  EXPECT_TRUE(editor->HasUnsavedEdits());
  EXPECT_TRUE(MessageBoxCaptions().empty());
  Finish(editor);
}

TEST_F(ControlEditorDialogsMeanwhileTest, AChildGoneMeanwhileIsNotEditedAndTheUserIsTold) {
  const RCPtr<LControlEditDlg> editor = OpenEditorOf({L"getPresetDialog"});
  ASSERT_FALSE(editor.IsNull());
  // The edit button works on the selected row, so the child must be selected before the press.
  SelectChild(*editor, L"headerLabel");
  ScriptDialogs({[&](LControl &dialog) {
    TypeInto(*ChildAs<LTextBox>(dialog, L"textBoxControlName"), L"titleLabel");
    // The child goes from the registered descriptor, which the editor reloads from.
    const RCPtr<LControlDescriptor> registered = Registered({L"getPresetDialog"});
    // Must come before EditElsewhere: the reload it sets off then already lacks headerLabel when
    // OK is clicked.
    registered->RemoveSubControl(registered->GetSkin()->FindSubControl(L"headerLabel"));
    EditElsewhere(*editor);
    ClickOn(*dialog.GetChild(L"buttonOK"));
  }});
  Press(*editor, L"panelViewChildren", L"buttonEditChild");
  // The typed name may turn up neither as a renamed child nor as a new one, in either descriptor.
  EXPECT_LT(editor->GetWorkingDescriptor()->GetSkin()->FindSubControl(L"titleLabel"), 0);
  EXPECT_LT(Registered({L"getPresetDialog"})->GetSkin()->FindSubControl(L"titleLabel"), 0);
  ASSERT_EQ(MessageBoxCaptions(), std::vector<std::string>{"Edit Child Control"});
  EXPECT_NE(Narrow(mServices.mApplication.GetMessageBoxes().back().text).find("Nothing was changed."),
            std::string::npos);
  Finish(editor);
}

TEST_F(ControlEditorDialogsMeanwhileTest, TheLookListAndTheSkinsNewNameLandInTheWorkingCopyShown) {
  const RCPtr<LControlEditDlg> editor = OpenEditorOf({L"getPresetDialog", L"getButton"});
  ASSERT_FALSE(editor.IsNull());
  const RCPtr<LControl> page = ShowPage(*editor, L"looklist");
  ASSERT_FALSE(page.IsNull());
  // Two scripts, taken in order: the first for the look list dialog, the second for the rename
  // dialog opened further down.
  ScriptDialogs({[&](LControl &dialog) {
                   // A cast to a reference throws if some other dialog has come up, so the script
                   // cannot carry on with the wrong one.
                   auto &looks = dynamic_cast<LEditLookListDlg &>(dialog);
                   const RCPtr<LMultiColumnListBox> rows =
                       ChildAs<LMultiColumnListBox>(dialog, L"multiColumnListBoxLooksLookNames");
                   // Takes looks off the end until three are left, the number expected below. The
                   // selection is set anew each time because the last row has just gone.
                   while (rows->GetItemCount() > 3) {
                     rows->SetSelection(rows->GetItemCount() - 1, -1, true);
                     looks.RemoveLook();
                   }
                   EditElsewhere(*editor);
                   ClickOn(*dialog.GetChild(L"buttonOK"));
                 },
                 [&](LControl &dialog) {
                   TypeInto(*ChildAs<LTextBox>(dialog, L"textBoxNewSkinName"), L"PresetEditor.Button.Renamed");
                   ClickOn(*dialog.GetChild(L"buttonRenameAllInstances"));
                   // A second reload, after the shorter look list has been applied, so the rename
                   // has to find a working copy newer than the one the first dialog wrote to.
                   EditElsewhere(*editor);
                   ClickOn(*dialog.GetChild(L"buttonOK"));
                 }});
  ClickOn(*page->GetChild(L"panelAddRemoveSelectLook")->GetChild(L"buttonEditLookList"));
  EXPECT_EQ(LooksOf(*editor->GetWorkingDescriptor()), 3);
  EXPECT_EQ(LooksOf(*Registered({L"getPresetDialog", L"getButton"})), 3);
  // Uses the page fetched before the first dialog, so its buttons must go on working after the
  // editor has reloaded under them.
  ClickOn(*page->GetChild(L"buttonRenameSkin"));
  EXPECT_EQ(Narrow(editor->GetWorkingDescriptor()->GetSkin()->GetSkinName()), "PresetEditor.Button.Renamed");
  EXPECT_EQ(Narrow(Registered({L"getPresetDialog", L"getButton"})->GetSkin()->GetSkinName()),
            "PresetEditor.Button.Renamed");
  EXPECT_TRUE(MessageBoxCaptions().empty());
  Finish(editor);
}

}  // namespace
}  // namespace ZR::Testing
