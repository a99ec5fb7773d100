// What the control editor counts as an unsaved edit: every kind of edit its pages make, each on a
// fresh editor of the program's descriptor, marks the caption and makes the last editor to close
// ask about it; the baseline it is measured against keeps the saved state while the pages change
// the working copy, its children and their order in place.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ZRFramework/ControlBase/ControlNotificationNames.h"
#include "ZRFramework/Controls/AddEditControlDlg.h"
#include "ZRFramework/Controls/ComboBox.h"
#include "ZRFramework/Controls/ControlEditStringPropertyPanel.h"
#include "ZRFramework/Controls/EditLookListDlg.h"
#include "ZRFramework/Controls/FontSelectionPanel.h"
#include "ZRFramework/Controls/ListBox.h"
#include "ZRFramework/Controls/LookEditPanel.h"
#include "ZRFramework/Controls/MultiColumnListBox.h"
#include "ZRFramework/Controls/NumericUpDown.h"
#include "ZRFramework/Controls/TextBox.h"
#include "ZRFramework/ObjectBase/Holder.h"
#include "tests/zr_editors/ControlEditorTestSupport.h"

namespace ZR::Testing {
namespace {

class ControlEditorUnsavedEditsTest : public ControlEditorTest {
 protected:
  // A panel of the editor's class page.
  static RCPtr<LControlEditStringPropertyPanel> ClassPanel(LControl &editor, const wchar_t *name) {
    const RCPtr<LControl> page = ShowPage(editor, L"class");
    return page.IsNull() ? RCPtr<LControlEditStringPropertyPanel>()
                         : ChildAs<LControlEditStringPropertyPanel>(*page, name);
  }
  static RCPtr<LMultiColumnListBox> ChildList(LControl &editor) {
    const RCPtr<LControlEditStringPropertyPanel> panel = ClassPanel(editor, L"panelViewChildren");
    return panel.IsNull() ? RCPtr<LMultiColumnListBox>()
                          : ChildAs<LMultiColumnListBox>(*panel, L"childViewMultiColumnListBox");
  }
  // The row of the children page whose name cell is the name, selected.
  static void SelectChild(LControl &editor, const wchar_t *name) {
    const RCPtr<LMultiColumnListBox> list = ChildList(editor);
    ASSERT_FALSE(list.IsNull());
    const int32_t row = list->FindString(name, 1, true);
    ASSERT_GE(row, 0) << Narrow(name);
    list->SetSelection(row, -1, true);
  }
  // An order cell of a child edited as the list reports it: the cell's new text, then
  // "NID_ITEM_EDITED".
  static void EditOrderCell(LControl &editor, const wchar_t *child, int32_t column, const wchar_t *text) {
    const RCPtr<LMultiColumnListBox> list = ChildList(editor);
    ASSERT_FALSE(list.IsNull());
    const int32_t row = list->FindString(child, 1, true);
    ASSERT_GE(row, 0) << Narrow(child);
    const RCPtr<LListBox> cells = list->GetColumn(column);
    cells->SetItemData(row, LStringableString::CreateTaggable(text));
    const RCPtr<LHolder<int>> holder = LHolder<int>::Create();
    *holder->GetValuePtr() = row;
    cells->Distribute(LNotification::Create(kNidItemEdited, ConstRCPtr<LRefCountedObject>(holder.Get())));
  }
  // A button of a page pressed, as the button reports a click (the page may be scrolled so that
  // the button lies outside the window).
  static void Press(LControl &editor, const wchar_t *panel, const wchar_t *button) {
    const RCPtr<LControlEditStringPropertyPanel> holder = ClassPanel(editor, panel);
    ASSERT_FALSE(holder.IsNull()) << Narrow(panel);
    const RCPtr<LControl> pressed = holder->GetChild(button);
    ASSERT_FALSE(pressed.IsNull()) << Narrow(button);
    pressed->Distribute(LNotification::Create(kNidLeftClick));
  }
  static RCPtr<LLookEditPanel> OverridePanel(LControl &editor) {
    const RCPtr<LControl> page = ShowPage(editor, L"looklist");
    const RCPtr<LTabControl> tabs = page.IsNull() ? RCPtr<LTabControl>() : ChildAs<LTabControl>(*page, L"tabControl");
    return tabs.IsNull() ? RCPtr<LLookEditPanel>()
                         : RCPtr<LLookEditPanel>(dynamic_cast<LLookEditPanel *>(tabs->GetPage(L"overrideLook").Get()));
  }
  static RCPtr<LButton> Descend(const RCPtr<LControl> &from, std::initializer_list<const wchar_t *> names) {
    RCPtr<LControl> at = from;
    for (const wchar_t *name : names) at = at.IsNull() ? at : at->GetChild(name);
    return RCPtr<LButton>(dynamic_cast<LButton *>(at.Get()));
  }
};

// Each edit on a fresh editor: the caption is marked, and closing it (the last editor) asks.
TEST_F(ControlEditorUnsavedEditsTest, EveryKindOfEditIsMarkedAndAskedAboutOnTheLastClose) {
  struct Case {
    const char *name;
    std::vector<const wchar_t *> control;
    std::function<void(LControlEditDlg &)> edit;
  };
  const std::vector<Case> cases = {
      {"an override of a look slot alone", {L"getPresetDialog", L"getButton"},
       [&](LControlEditDlg &editor) {
         const RCPtr<LLookEditPanel> panel = OverridePanel(editor);
         ASSERT_FALSE(panel.IsNull());
         const RCPtr<LButton> toggle = Descend(RCPtr<LControl>(panel.Get()),
             {L"panelClientAreaDefinition", L"panelHeader", L"buttonOverrideClientAreaDefinition"});
         ASSERT_FALSE(toggle.IsNull());
         toggle->SetChecked(true);
         // The slot keeps its base look: only what it overrides changed.
         const RCPtr<LLookDescriptor> &slot = *editor.GetWorkingDescriptor()->GetSkin()->GetLookList()->GetConstPtrAt(0);
         EXPECT_FALSE(slot->GetClientPartOverride().IsNull());
       }},
      // A tab stop keeps the children's order: only the child's placement changes, in place,
      // which the children's identity does not show.
      {"an order cell of a child", {L"getPresetDialog", L"presetSlot"},
       [&](LControlEditDlg &editor) { EditOrderCell(editor, L"comboBox", 4, L"40"); }},
      {"the layout", {L"getPresetDialog"},
       [&](LControlEditDlg &editor) { ClickAppearance(editor, L"buttonIsEnabled"); }},
      {"the font", {L"getPresetDialog"},
       [&](LControlEditDlg &editor) {
         const RCPtr<LControl> page = ShowPage(editor, L"layout");
         ASSERT_FALSE(page.IsNull());
         const RCPtr<LFontSelectionPanel> font = ChildAs<LFontSelectionPanel>(*page, L"font");
         ASSERT_FALSE(font.IsNull());
         ChildAs<LButton>(*font, L"buttonOverrideFontSize")->SetChecked(true);
         ChildAs<LNumericUpDown>(*font, L"numericUpDownFontSize")->SetRealValue(23);
       }},
      {"a string", {L"getPresetDialog"},
       [&](LControlEditDlg &editor) {
         ScriptDialogs({[&](LControl &dialog) {
           EnterInto(*ChildAs<LComboBox>(dialog, L"comboTextBoxStringTableEntryID")->GetTextBox(), L"NEW_TEXT");
           TypeInto(*ChildAs<LTextBox>(dialog, L"textBoxStringTableEntryValue"), L"New");
           ClickOn(*dialog.GetChild(L"buttonOK"));
         }});
         Press(editor, L"strings", L"buttonAddStringTableEntry");
       }},
      {"a create parameter", {L"getPresetDialog"},
       [&](LControlEditDlg &editor) {
         ScriptDialogs({[&](LControl &dialog) {
           EnterInto(*ChildAs<LComboBox>(dialog, L"comboTextBoxParamID")->GetTextBox(), L"zoom");
           ChildAs<LComboBox>(dialog, L"comboBoxCreateParamType")->SetSelectedIndex(2);
           ChildAs<LNumericUpDown>(dialog, L"numericUpDownParamValueReal")->SetRealValue(1.5);
           ClickOn(*dialog.GetChild(L"buttonOK"));
         }});
         Press(editor, L"createParamsEditPanel", L"buttonAddCreateParam");
       }},
      {"a child added", {L"getPresetDialog"},
       [&](LControlEditDlg &editor) {
         ScriptDialogs({[&](LControl &dialog) {
           EnterInto(*ChildAs<LComboBox>(dialog, L"comboTextBoxControlClassName")->GetTextBox(), L"Framework.Label");
           TypeInto(*ChildAs<LTextBox>(dialog, L"textBoxControlName"), L"extraLabel");
           ClickOn(*dialog.GetChild(L"buttonOK"));
         }});
         Press(editor, L"panelViewChildren", L"buttonAddChild");
       }},
      {"a child removed", {L"getPresetDialog"},
       [&](LControlEditDlg &editor) {
         SelectChild(editor, L"headerLabel");
         mServices.mApplication.QueueMessageBoxAnswer(IDYES);
         Press(editor, L"panelViewChildren", L"buttonRemoveChild");
       }},
      {"a child renamed", {L"getPresetDialog"},
       [&](LControlEditDlg &editor) {
         SelectChild(editor, L"headerLabel");
         ScriptDialogs({[&](LControl &dialog) {
           TypeInto(*ChildAs<LTextBox>(dialog, L"textBoxControlName"), L"titleLabel");
           ClickOn(*dialog.GetChild(L"buttonOK"));
         }});
         Press(editor, L"panelViewChildren", L"buttonEditChild");
         EXPECT_EQ(editor.GetWorkingDescriptor()->GetSkin()->FindSubControl(L"headerLabel"), -1);
       }},
      {"the look list", {L"getPresetDialog", L"getButton"},
       [&](LControlEditDlg &editor) {
         const RCPtr<LControl> page = ShowPage(editor, L"looklist");
         ASSERT_FALSE(page.IsNull());
         ScriptDialogs({[&](LControl &dialog) {
           auto &looks = dynamic_cast<LEditLookListDlg &>(dialog);
           const RCPtr<LMultiColumnListBox> rows = ChildAs<LMultiColumnListBox>(dialog, L"multiColumnListBoxLooksLookNames");
           rows->SetSelection(rows->GetItemCount() - 1, -1, true);
           looks.RemoveLook();
           ClickOn(*dialog.GetChild(L"buttonOK"));
         }});
         ClickOn(*page->GetChild(L"panelAddRemoveSelectLook")->GetChild(L"buttonEditLookList"));
       }},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    LoadSkinTree();
    RegisterStandardAndEditorClasses(*mFactory);
    LControlEditDlg::ClearPendingEdits();
    EditorPath path = MakeEditorPath({L"Default"});
    for (size_t i = 0; i + 1 < c.control.size(); ++i) path.AddItem(StringT<wchar_t, char>(c.control[i]));
    RCPtr<LControlDescriptor> registered;
    if (c.control.size() == 1) {
      registered = Registered({c.control[0]});
    } else {
      registered = Registered({c.control[0], c.control[1]});
    }
    ASSERT_FALSE(registered.IsNull());
    const RCPtr<LControlEditDlg> editor = LControlEditDlg::OpenForDescriptor(registered, path);
    ASSERT_FALSE(editor.IsNull());
    ASSERT_FALSE(editor->HasUnsavedEdits());

    c.edit(*editor);
    EXPECT_TRUE(editor->HasUnsavedEdits());
    EXPECT_EQ(CaptionOf(*editor).rfind("(*", 0), 0u) << CaptionOf(*editor);

    const size_t boxesBefore = mServices.mApplication.GetMessageBoxes().size();
    mServices.mApplication.QueueMessageBoxAnswer(IDNO);
    EXPECT_TRUE(editor->EndDialog(0));
    IdleAll();
    const auto &boxes = mServices.mApplication.GetMessageBoxes();
    EXPECT_EQ(boxes.size(), boxesBefore + 1);
    if (boxes.size() > boxesBefore) {
      EXPECT_EQ(Narrow(boxes[boxesBefore].caption), "Save Changes ");
    }
    EXPECT_EQ(NarrowAll(LControlEditDlg::GetPendingEditNames()), std::vector<std::string>{Narrow(editor->GetName())});
    LControlEditDlg::ClearPendingEdits();
    EXPECT_TRUE(LControlEditDlg::CloseAll());
    IdleAll();
  }
}

// The children page sorts the list it shares with the registered descriptor where it is and sets
// the orders on the children themselves: the baseline keeps the order and the values it was taken
// with, and an export's new baseline takes the new ones.
TEST_F(ControlEditorUnsavedEditsTest, TheBaselineKeepsTheChildrenAndTheirOrderAsSaved) {
  const RCPtr<LControlEditDlg> editor = OpenEditorOf({L"getPresetDialog"});
  ASSERT_FALSE(editor.IsNull());
  const auto names = [](const LControlDescriptor &descriptor) {
    std::vector<std::string> out;
    const ControlDescriptorList &children = descriptor.GetSkin()->GetSubControls();
    for (int32_t i = 0; i < children.GetCount(); ++i) {
      out.push_back(Narrow((*children.GetConstPtrAt(static_cast<uint32_t>(i)))->GetControlName()));
    }
    return out;
  };
  const auto wide = [](const std::string &text) { return std::wstring(text.begin(), text.end()); };
  const std::vector<std::string> saved = names(*editor->GetBaselineDescriptor());
  ASSERT_GE(saved.size(), 2u);
  // The first child goes last.
  EditOrderCell(*editor, wide(saved.front()).c_str(), 3, L"900");
  const std::vector<std::string> edited = names(*editor->GetWorkingDescriptor());
  EXPECT_EQ(edited.back(), saved.front());
  EXPECT_EQ(names(*editor->GetBaselineDescriptor()), saved);
  EXPECT_TRUE(editor->HasUnsavedEdits());

  PostApplication(kNidAppEditsExported);
  DeliverBroadcasts();
  EXPECT_FALSE(editor->HasUnsavedEdits());
  EXPECT_EQ(names(*editor->GetBaselineDescriptor()), edited);
  // Taken again, the baseline is as independent as before.
  EditOrderCell(*editor, wide(edited.back()).c_str(), 3, L"-900");
  EXPECT_EQ(names(*editor->GetBaselineDescriptor()), edited);
  EXPECT_TRUE(editor->HasUnsavedEdits());
  editor->ResetBaseline();
}

// An edit in a child's own editor reaches the parent's working copy through the registered
// descriptors: it is the child editor's unsaved edit, not the parent's.
TEST_F(ControlEditorUnsavedEditsTest, AChildsEditIsTheChildEditorsNotTheParents) {
  const RCPtr<LControlEditDlg> dialogEditor = OpenEditorOf({L"getPresetDialog"});
  const RCPtr<LControlEditDlg> labelEditor = OpenEditorOf({L"getPresetDialog", L"headerLabel"});
  ASSERT_FALSE(dialogEditor.IsNull() || labelEditor.IsNull());
  ClickAppearance(*labelEditor, L"buttonIsVisible");
  DeliverBroadcasts();
  EXPECT_TRUE(labelEditor->HasUnsavedEdits());
  const RCPtr<LSkinDescriptor> &skin = dialogEditor->GetWorkingDescriptor()->GetSkin();
  const RCPtr<LControlDescriptor> &shownLabel =
      *skin->GetSubControls().GetConstPtrAt(static_cast<uint32_t>(skin->FindSubControl(L"headerLabel")));
  EXPECT_FALSE(shownLabel->GetLayout()->visible) << "the parent's editor shows the child as edited";
  EXPECT_FALSE(dialogEditor->HasUnsavedEdits());
  labelEditor->ResetBaseline();
}

}  // namespace
}  // namespace ZR::Testing
