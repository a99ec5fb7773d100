#pragma once
// A second control editor open beside the one under test: its edit, broadcast while a dialog or
// question of the editor under test runs its modal loop, reloads that editor with a new working
// copy, as the modal loop's idle pass would.
#include "ZRFramework/ControlBase/ControlNotificationNames.h"
#include "ZRFramework/Controls/MultiColumnListBox.h"
#include "tests/zr_editors/ControlEditorTestSupport.h"

namespace ZR::Testing {

class ControlEditorMeanwhileTest : public ControlEditorTest {
 protected:
  void SetUp() override {
    ControlEditorTest::SetUp();
    mOther = OpenEditorOf({L"sendPresetDialog"});
    ASSERT_FALSE(mOther.IsNull());
  }
  void TearDown() override {
    mOther = nullptr;
    ControlEditorTest::TearDown();
  }

  // An edit in the other editor, and its broadcast delivered as the modal loop's idle pass does:
  // the editor under test reloads from the registered descriptors.
  void EditElsewhere(const LControlEditDlg &editor) {
    const RCPtr<LControlDescriptor> before = editor.GetWorkingDescriptor();
    ClickAppearance(*mOther, L"buttonIsEnabled");
    DeliverBroadcasts();
    EXPECT_NE(editor.GetWorkingDescriptor().Get(), before.Get()) << "the editor did not reload";
  }
  // A button of a panel of the class page, as it reports a click.
  static void Press(LControl &editor, const wchar_t *panel, const wchar_t *button) {
    const RCPtr<LControl> page = ShowPage(editor, L"class");
    ASSERT_FALSE(page.IsNull());
    const RCPtr<LControl> holder = page->GetChild(panel);
    ASSERT_FALSE(holder.IsNull()) << Narrow(StringT<wchar_t, char>(panel));
    const RCPtr<LControl> target = holder->GetChild(button);
    ASSERT_FALSE(target.IsNull()) << Narrow(StringT<wchar_t, char>(button));
    target->Distribute(LNotification::Create(kNidLeftClick));
  }
  // The row of a list of the class page whose column shows the text, selected.
  static void SelectRowOf(LControl &editor, const wchar_t *panel, const wchar_t *list, int32_t column,
                          const wchar_t *text) {
    const RCPtr<LControl> page = ShowPage(editor, L"class");
    ASSERT_FALSE(page.IsNull());
    const RCPtr<LMultiColumnListBox> rows = ChildAs<LMultiColumnListBox>(*page->GetChild(panel), list);
    ASSERT_FALSE(rows.IsNull()) << Narrow(StringT<wchar_t, char>(list));
    const int32_t row = rows->FindString(text, column, true);
    ASSERT_GE(row, 0) << Narrow(StringT<wchar_t, char>(text));
    rows->SetSelection(row, -1, true);
  }
  // Both editors saved as they are and closed, so that closing asks nothing.
  void Finish(const RCPtr<LControlEditDlg> &editor) {
    editor->ResetBaseline();
    mOther->ResetBaseline();
    LControlEditDlg::ClearPendingEdits();
    EXPECT_TRUE(LControlEditDlg::CloseAll());
    IdleAll();
  }

  RCPtr<LControlEditDlg> mOther;
};

}  // namespace ZR::Testing
