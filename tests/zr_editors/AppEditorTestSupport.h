#pragma once
// The application editor's tests: a skin tree of the program's own descriptor and the editors'
// skin with the program's classes registered over the framework's, the editor opened as the
// application's request opens it, its menus driven through its window's queue, and the editor
// and every control editor closed again at the end of a test.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ZRFramework/ControlBase/MenuDescriptor.h"
#include "ZRFramework/Controls/AppChildrenPanel.h"
#include "ZRFramework/Controls/AppEditDlg.h"
#include "ZRFramework/Controls/AppSkinsPanel.h"
#include "ZRFramework/Controls/ControlEditDlg.h"
#include "ZRFramework/Controls/ControlEditStringPropertyPanel.h"
#include "ZRFramework/Controls/MainMenu.h"
#include "ZRFramework/Controls/MultiColumnListBox.h"
#include "ZRFramework/Controls/TextBox.h"
#include "ZRFramework/Notification/NotificationCenterManager.h"
#include "ZRFramework/Platform/FileDialogBackend.h"
#include "tests/support/ProgramFactoryTestSupport.h"
#include "tests/support/ScriptedFileDialogBackend.h"
#include "tests/zr_editors/EditorsTestSupport.h"

namespace ZR::Testing {

class AppEditorTest : public EditorsTest {
 protected:
  void SetUp() override {
    EditorsTest::SetUp();
    LoadSkinTree();
    RegisterStandardAndEditorClasses(*mFactory);
  }

  void TearDown() override {
    // Whatever a test left open closes without questions: IDOK answers none of them.
    if (const RCPtr<LAppEditDlg> editor = LAppEditDlg::GetOpenEditor(); !editor.IsNull()) editor->EndDialog(0);
    LControlEditDlg::CloseAll();
    mServices.mOnWindowForSkin = nullptr;
    if (const NotificationCenterRCPtr center = GetApplicationNotificationCenter(); !center.IsNull()) {
      center->DiscardAll();
    }
    if (mFileDialogs != nullptr) Platform::SetFileDialogBackend(nullptr);
    EditorsTest::TearDown();
    EXPECT_TRUE(LAppEditDlg::GetOpenEditor().IsNull()) << "the editor outlived its window";
    LControlEditDlg::ClearPendingEdits();
  }

  // The editor as the application's request opens it.
  RCPtr<LAppEditDlg> OpenEditor() {
    const RCPtr<LAppEditDlg> editor = LAppEditDlg::Open();
    EXPECT_FALSE(editor.IsNull());
    return editor;
  }

  template <class T>
  static RCPtr<T> Part(const LControl &editor, std::initializer_list<const wchar_t *> names) {
    RCPtr<LControl> control(const_cast<LControl *>(&editor));
    for (const wchar_t *name : names) {
      if (control.IsNull()) return nullptr;
      control = control->GetChild(name);
    }
    return RCPtr<T>(dynamic_cast<T *>(control.Get()));
  }
  static RCPtr<LAppSkinsPanel> SkinsPanel(const LControl &editor) {
    return Part<LAppSkinsPanel>(editor, {L"panelSkinAndFont", L"panelSkins"});
  }
  static RCPtr<LAppChildrenPanel> ChildrenPanel(const LControl &editor) {
    return Part<LAppChildrenPanel>(editor, {L"panelAppChildren"});
  }
  static RCPtr<LControlEditStringPropertyPanel> StringPanel(const LControl &editor) {
    return Part<LControlEditStringPropertyPanel>(editor, {L"panelStringTable"});
  }
  static RCPtr<LTextBox> NameBox(const LControl &editor) { return Part<LTextBox>(editor, {L"panelAppName", L"textBox"}); }
  static RCPtr<LMultiColumnListBox> ListOf(const LControl &panel, const wchar_t *name) {
    return ChildAs<LMultiColumnListBox>(panel, name);
  }
  // Selects the row of the list whose column holds the text, as a click does.
  static void SelectRow(const LControl &panel, const wchar_t *list, int32_t column, const wchar_t *text) {
    const RCPtr<LMultiColumnListBox> rows = ListOf(panel, list);
    ASSERT_FALSE(rows.IsNull());
    const int32_t row = rows->FindString(text, column, true);
    ASSERT_GE(row, 0) << Narrow(text);
    rows->GetColumn(0)->SetSelection(row, -1, true);
  }

  static std::string CaptionOf(LControl &editor) {
    return Narrow(StringT<wchar_t, char>(NativeOf(editor).mTitle.c_str()));
  }
  static bool IsClosed(LControl &editor) { return !NativeOf(editor).mEndModalResults.empty(); }

  static RCPtr<LMenuDescriptor> MenuOf(const LControl &editor, int32_t index) {
    const RCPtr<LMainMenu> bar = ChildAs<LMainMenu>(editor, L"mainMenu");
    return bar.IsNull() ? RCPtr<LMenuDescriptor>() : bar->GetMenuDescriptor(index);
  }
  static std::vector<std::string> ItemTexts(const LMenuDescriptor &menu) {
    std::vector<std::string> texts;
    for (int32_t i = 0; i < menu.GetItemCount(); ++i) texts.push_back(Narrow(menu.GetItem(i)->GetText()));
    return texts;
  }
  // A menu item chosen as the menu bar hands it on: its command with the menu and the index,
  // queued on the editor's window, which delivers it in the next idle pass.
  void ChooseMenuItem(LControl &editor, const RCPtr<LMenuDescriptor> &menu, int32_t index) {
    ASSERT_FALSE(menu.IsNull());
    const RCPtr<LMenuItemDescriptor> item = menu->GetItem(index);
    ASSERT_FALSE(item.IsNull());
    editor.GetRootWindowSlot()->PostNotification(LNotification::Create(
        item->GetNotificationId().GetData(),
        ConstRCPtr<LRefCountedObject>(LMenuActivationParam::Create(ConstRCPtr<LMenuDescriptor>(menu.Get()), index).Get())));
    IdleAll();
  }
  // The File menu's item of that text.
  void ChooseFileItem(LControl &editor, const char *text) {
    const RCPtr<LMenuDescriptor> file = MenuOf(editor, 0);
    ASSERT_FALSE(file.IsNull());
    for (int32_t i = 0; i < file->GetItemCount(); ++i) {
      if (Narrow(file->GetItem(i)->GetText()) == text) return ChooseMenuItem(editor, file, i);
    }
    ADD_FAILURE() << "no File item " << text;
  }

  // The file dialogs answer from a script from now on.
  Platform::LScriptedFileDialogBackend &FileDialogs() {
    if (mFileDialogs == nullptr) {
      auto backend = std::make_unique<Platform::LScriptedFileDialogBackend>();
      mFileDialogs = backend.get();
      Platform::SetFileDialogBackend(std::move(backend));
    }
    return *mFileDialogs;
  }

  const std::vector<CApplicationServicesDouble::MessageBoxCall> &Boxes() const {
    return mServices.mApplication.GetMessageBoxes();
  }
  std::vector<std::string> BoxCaptions() const {
    std::vector<std::string> captions;
    for (const auto &box : Boxes()) captions.push_back(Narrow(box.caption));
    return captions;
  }
  // The "application" centre's queue delivered, as the next idle pass does.
  static void DeliverBroadcasts() {
    if (const NotificationCenterRCPtr center = GetApplicationNotificationCenter(); !center.IsNull()) {
      center->ProcessNotifications(false);
    }
  }
  RCPtr<LApplicationDescriptor> FactoryDescriptor() const {
    RCPtr<LApplicationDescriptor> descriptor;
    mFactory->GetApplicationDescriptor(descriptor);
    return descriptor;
  }

  Platform::LScriptedFileDialogBackend *mFileDialogs = nullptr;
};

}  // namespace ZR::Testing
