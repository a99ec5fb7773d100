// The application editor's edits and commands where they were lost or ended the program: a skin
// renamed in case alone, the children panel's context-menu commands when the control editor
// cannot be opened, and the panels' dialogs and questions while the panel is given another skin.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "ZRFramework/ControlBase/ControlNotificationNames.h"
#include "ZRFramework/Controls/AddEditControlDlg.h"
#include "ZRFramework/Controls/ComboBox.h"
#include "tests/zr_editors/AppEditorTestSupport.h"

namespace ZR::Testing {
namespace {

class AppEditorEditsTest : public AppEditorTest {
 protected:
  // The program's descriptor with one more skin, "Night--hd", that has no top-level controls.
  void AddNightSkin() {
    AppSkinName name;
    name.name = L"Night";
    name.suffixes.AddItem(L"hd");
    FactoryDescriptor()->GetAppSkins().AddItem(LAppSkin::Create(name, nullptr, nullptr, LAppSkin::Descriptors()));
  }
  // A context-menu command of the children panel as the menu delivers it to the panel.
  static void ChooseChildCommand(LAppChildrenPanel &panel, int32_t index) {
    const RCPtr<LMenuDescriptor> &menu = panel.GetContextMenu();
    ASSERT_FALSE(menu.IsNull());
    const RCPtr<LMenuItemDescriptor> item = menu->GetItem(index);
    panel.ReceiveNotification(nullptr, LNotification::Create(item->GetNotificationId().GetData(),
                                                             ConstRCPtr<LRefCountedObject>(LMenuActivationParam::Create(
                                                                 ConstRCPtr<LMenuDescriptor>(menu.Get()), index).Get())));
  }
};

TEST_F(AppEditorEditsTest, ASkinRenamedOnlyInTheCaseOfItsNameOrSuffixesIsAnUnsavedChange) {
  const struct {
    const char *what;
    const wchar_t *name;
    const wchar_t *suffixes;
    bool changed;
  } cases[] = {
      {"the name in lower case", L"night", L"hd", true},
      {"a suffix in upper case", L"Night", L"HD", true},
      {"the same name", L"Night", L"hd", false},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    LoadSkinTree();
    RegisterStandardAndEditorClasses(*mFactory);
    AddNightSkin();
    const RCPtr<LAppEditDlg> editor = OpenEditor();
    ASSERT_FALSE(editor.IsNull());
    ASSERT_FALSE(editor->HasUnsavedChanges());
    const RCPtr<LAppSkinsPanel> skins = SkinsPanel(*editor);
    SelectRow(*skins, L"multiColumnListBox", 0, L"Night");
    ScriptDialogs({[&](LControl &dialog) {
      TypeInto(*ChildAs<LTextBox>(dialog, L"textBoxSkinName"), c.name);
      TypeInto(*ChildAs<LTextBox>(dialog, L"textBoxSkinSuffixes"), c.suffixes);
      ClickOn(*dialog.GetChild(L"buttonOK"));
    }});
    ClickOn(*skins->GetChild(L"buttonEditSkin"));
    const LApplicationDescriptor::AppSkins &all = editor->GetEditedDescriptor()->GetAppSkins();
    const RCPtr<LAppSkin> &renamed = *all.GetConstPtrAt(static_cast<uint32_t>(all.GetCount() - 1));
    EXPECT_EQ(Narrow(renamed->GetName().name), Narrow(c.name));
    EXPECT_EQ(editor->HasUnsavedChanges(), c.changed);
    const std::string caption = CaptionOf(*editor);
    EXPECT_EQ(caption.size() >= 3 && caption.compare(caption.size() - 3, 3, "(*)") == 0, c.changed) << caption;
    // Closed unsaved: the question (no answer queued) leaves it to close.
    editor->EndDialog(0);
    IdleAll();
  }
}

// A control editor that cannot be opened from the context menu: the error is shown as Go To
// shows it, and the program goes on.
TEST_F(AppEditorEditsTest, AContextMenuCommandWhoseEditorCannotOpenIsShown) {
  const RCPtr<LAppEditDlg> editor = OpenEditor();
  ASSERT_FALSE(editor.IsNull());
  const RCPtr<LAppChildrenPanel> children = ChildrenPanel(*editor);
  ASSERT_FALSE(children.IsNull());
  for (const int32_t command : {0, 1}) {
    SCOPED_TRACE(command == 0 ? "the descriptor" : "the running control");
    SelectRow(*children, L"multiColumnListBox", 1, L"getPresetDialog");
    const size_t boxes = Boxes().size();
    mServices.mOnWindowForSkin = [](LRootWindow &) {
      throw std::runtime_error("Runtime Error : the window could not be laid out");
    };
    EXPECT_NO_THROW(ChooseChildCommand(*children, command));
    mServices.mOnWindowForSkin = nullptr;
    ASSERT_EQ(Boxes().size(), boxes + 1);
    EXPECT_EQ(Narrow(Boxes().back().caption), "Go To");
    EXPECT_NE(Narrow(Boxes().back().text).find("\"getPresetDialog\""), std::string::npos) << Narrow(Boxes().back().text);
    EXPECT_NE(Narrow(Boxes().back().text).find("could not be laid out"), std::string::npos);
    EXPECT_FALSE(LControlEditDlg::HasOpenEditors());
  }
}

// The children panel's Add dialog, while the editor is shown another skin: the control is added
// to neither skin, and the user is told.
TEST_F(AppEditorEditsTest, AControlAddedAfterThePanelWasGivenAnotherSkinIsNotAddedAnywhere) {
  const RCPtr<LAppEditDlg> editor = OpenEditor();
  ASSERT_FALSE(editor.IsNull());
  const RCPtr<LAppChildrenPanel> children = ChildrenPanel(*editor);
  const LApplicationDescriptor::AppSkins &skins = editor->GetEditedDescriptor()->GetAppSkins();
  const RCPtr<LAppSkin> program = *skins.GetConstPtrAt(0);
  const RCPtr<LAppSkin> editors = *skins.GetConstPtrAt(1);
  ASSERT_EQ(children->GetAppSkin().Get(), program.Get());
  const int32_t programControls = program->GetDescriptors().GetCount();
  const int32_t editorsControls = editors->GetDescriptors().GetCount();
  ScriptDialogs({[&](LControl &dialog) {
    EnterInto(*ChildAs<LComboBox>(dialog, L"comboTextBoxControlClassName")->GetTextBox(), L"Framework.Label");
    TypeInto(*ChildAs<LTextBox>(dialog, L"textBoxControlName"), L"extraLabel");
    editor->SelectSkin(editors);
    ClickOn(*dialog.GetChild(L"buttonOK"));
  }});
  children->GetChild(L"buttonAddChild")->Distribute(LNotification::Create(kNidLeftClick));
  EXPECT_EQ(program->GetDescriptors().GetCount(), programControls);
  EXPECT_EQ(editors->GetDescriptors().GetCount(), editorsControls);
  ASSERT_EQ(BoxCaptions(), std::vector<std::string>{"Add Control"});
  EXPECT_NE(Narrow(Boxes().back().text).find("Nothing was changed."), std::string::npos);
}

// The skins panel's rename dialog, while the skin it renames leaves the descriptor: nothing is
// renamed, and the user is told.
TEST_F(AppEditorEditsTest, ASkinGoneWhileItsRenameDialogWasOpenIsNotRenamed) {
  AddNightSkin();
  const RCPtr<LAppEditDlg> editor = OpenEditor();
  ASSERT_FALSE(editor.IsNull());
  const RCPtr<LAppSkinsPanel> skins = SkinsPanel(*editor);
  SelectRow(*skins, L"multiColumnListBox", 0, L"Night");
  LApplicationDescriptor::AppSkins &all = editor->GetEditedDescriptor()->GetAppSkins();
  const RCPtr<LAppSkin> night = *all.GetConstPtrAt(static_cast<uint32_t>(all.GetCount() - 1));
  ScriptDialogs({[&](LControl &dialog) {
    TypeInto(*ChildAs<LTextBox>(dialog, L"textBoxSkinName"), L"Dawn");
    RCPtr<LAppSkin> removed;
    all.RemoveItem(static_cast<uint32_t>(all.GetCount() - 1), removed);
    ClickOn(*dialog.GetChild(L"buttonOK"));
  }});
  ClickOn(*skins->GetChild(L"buttonEditSkin"));
  EXPECT_EQ(Narrow(night->GetName().name), "Night");
  ASSERT_EQ(BoxCaptions(), std::vector<std::string>{"Rename Skin"});
  EXPECT_NE(Narrow(Boxes().back().text).find("Nothing was changed."), std::string::npos);
}

}  // namespace
}  // namespace ZR::Testing
