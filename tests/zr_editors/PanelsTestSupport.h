#pragma once
// What the tests of the panels that edit one look share: the panels opened in root windows from
// the fixtures of fixtures/ (written by fixtures/generate.py), children found by their path, their
// notifications counted, and the user's ways of editing: a value set on a button or an up-down,
// a combo box row chosen, a text typed and validated, an item of a context menu chosen.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <initializer_list>
#include <string>

#include "ZRFramework/ControlBase/ControlNotificationNames.h"
#include "ZRFramework/ControlBase/MenuDescriptor.h"
#include "ZRFramework/Controls/Button.h"
#include "ZRFramework/Controls/ComboBox.h"
#include "ZRFramework/Controls/NumericUpDown.h"
#include "ZRFramework/Controls/PopupMenu.h"
#include "ZRFramework/Controls/RenameSkinDlg.h"
#include "ZRFramework/Controls/TextBox.h"
#include "tests/support/RenderContextPng.h"
#include "tests/zr_editors/EditorsTestSupport.h"

namespace ZR::Testing {

constexpr uint32_t kPanelsKeyReturn = 0x0D;

// The names of every fixture the generator writes.
inline const std::initializer_list<const char *> &PanelFixtureNames() {
  static const std::initializer_list<const char *> names = {"colorSelector", "colorizerPanel",
                                                            "partPanel", "nonClientListPanel"};
  return names;
}

class PanelsTest : public EditorsTest {
 protected:
  // Loads the fixture and opens its form in a window large enough for all of it.
  RCPtr<LControl> OpenFixture(const std::string &name, SizeT<int32_t> size = {1200, 1600}) {
    LoadFixture(name);
    if (HasFatalFailure()) return nullptr;
    mRoot = OpenRoot(L"form", size);
    return mRoot;
  }

  // The fixture as the application skin of a skin tree that also holds the editors' own skin
  // (whose rename dialog the panels open), with the images the test writes first; its form
  // opened as OpenFixture does.
  RCPtr<LControl> OpenFixtureInSkinTree(
      const std::string &name, const std::function<void(const CTempSkinFolder &)> &images = {},
      bool withEditorsSkin = true) {
    LoadSkinTree("tests/zr_editors/fixtures/" + name + "/Application.dsc",
                 withEditorsSkin ? kEditorsSkinFile : "");
    if (HasFatalFailure()) return nullptr;
    if (images) images(mTree->Folder());
    mRoot = OpenRoot(L"form", {1200, 1600});
    return mRoot;
  }
  // A PNG image of the size in the skin tree's images.
  static void WriteImage(const CTempSkinFolder &folder, const std::string &name, int32_t width,
                         int32_t height) {
    const RCPtr<LRenderer> cairo = CreateCairoRenderer({0, 0, width, height});
    ASSERT_FALSE(cairo.IsNull());
    RCPtr<LRenderContextInfo> context;
    ASSERT_EQ(cairo->InitRenderContextInfo({0, 0, width, height}, nullptr, false, context), S_OK);
    cairo->RenderStart(context);
    cairo->RenderFinish(context);
    std::filesystem::create_directories(folder / "Images");
    ASSERT_EQ(WriteRenderContextPng(context, folder / ("Images/" + name)), S_OK);
  }

  // Answers the next rename dialog the code under test runs: the step runs in its modal loop
  // (type a name, click a button), then idle passes end it.
  void AnswerRenameDialog(std::function<void(LRenameSkinDlg &)> step) {
    mServices.mOnWindowForSkin = [this, step](LRootWindow &window) {
      RCPtr<LRenameSkinDlg> dialog(dynamic_cast<LRenameSkinDlg *>(window.GetRootControl().Get()));
      if (dialog.IsNull()) return;
      CFakeWindowServices &native = NativeOf(*dialog);
      native.mModalStep = [dialog, step] { step(*dialog); };
      native.mIdlePass = [this] { IdleAll(); };
      native.mModalPassLimit = 3;
    };
  }
  // The new name typed and the button ("buttonOK" or "buttonCancel") clicked.
  static void TypeNameAndClick(LRenameSkinDlg &dialog, const std::wstring &name,
                               const wchar_t *button) {
    const RCPtr<LTextBox> box(
        dynamic_cast<LTextBox *>(dialog.GetChild(L"textBoxNewSkinName").Get()));
    ASSERT_FALSE(box.IsNull());
    TypeInto(*box, name);
    ClickOn(*dialog.GetChild(button));
    // A disabled OK leaves the dialog open: Cancel ends it then.
    if (!dialog.GetRootWindowSlot()->IsEndModalPending())
      ClickOn(*dialog.GetChild(L"buttonCancel"));
  }

  // The descendant at the path of child names below the control, as T; null with a test
  // failure when there is none or it is of another class.
  template <class T = LControl>
  static RCPtr<T> At(const RCPtr<LControl> &from, std::initializer_list<const wchar_t *> path) {
    RCPtr<LControl> control = from;
    std::string walked;
    for (const wchar_t *name : path) {
      walked += "/" + Narrow(name);
      if (control.IsNull()) break;
      control = control->GetChild(name);
    }
    RCPtr<T> typed(dynamic_cast<T *>(control.Get()));
    if (typed.IsNull()) ADD_FAILURE() << "no such child: " << walked;
    return typed;
  }

  // A value a user sets: a switch turned on or off, a number typed into an up-down.
  static void Switch(const RCPtr<LButton> &button, bool on) {
    ASSERT_FALSE(button.IsNull());
    button->SetChecked(on);
  }
  static void Enter(const RCPtr<LNumericUpDown> &box, double value) {
    ASSERT_FALSE(box.IsNull());
    box->SetRealValue(value);
  }
  // A row chosen in a combo box's list.
  static void Choose(const RCPtr<LComboBox> &combo, int32_t row) {
    ASSERT_FALSE(combo.IsNull());
    combo->SetSelectedIndex(row);
  }
  static void Choose(const RCPtr<LComboBox> &combo, const wchar_t *text) {
    ASSERT_FALSE(combo.IsNull());
    ASSERT_FALSE(combo->GetListBox().IsNull());
    const int32_t row = combo->GetListBox()->FindString(text, true);
    ASSERT_GE(row, 0) << Narrow(text);
    combo->SetSelectedIndex(row);
  }
  // A text typed into a box and validated with Enter.
  static void TypeAndValidate(const RCPtr<LTextBox> &box, const std::wstring &text) {
    ASSERT_FALSE(box.IsNull());
    TypeInto(*box, text);
    box->GetRootWindowSlot()->DispatchKey(KeyCode::FromVirtualKey(kPanelsKeyReturn, 0));
  }
  // The item of the control's context menu chosen, as its popup hands it to the menu's
  // receiver.
  static void ChooseMenuItem(const RCPtr<LControl> &control, int32_t index) {
    ASSERT_FALSE(control.IsNull());
    ASSERT_EQ(control->CreateContextMenu(control->GetContextMenu()), S_OK);
    const RCPtr<LPopupMenu> menu(
        dynamic_cast<LPopupMenu *>(control->GetChild(L"contextMenu").Get()));
    ASSERT_FALSE(menu.IsNull()) << "no popup";
    control->GetRootWindowSlot()->ProcessLayoutQueue(INT32_MAX);
    const RCPtr<LMenuListBoxItem> item = menu->GetMenuItemControl(menu->GetItemControlIndex(index));
    ASSERT_FALSE(item.IsNull());
    ClickOn(*item);
  }

  // Counts the control's "NID_VALUE_CHANGE" from now on.
  void Watch(const RCPtr<LControl> &control) {
    mLog = new LNotificationLog();
    mLog->Listen(control, kNidValueChange);
    mWatched = control;
  }
  int32_t Changes() const {
    return mLog.IsNull() ? 0 : mLog->Count(Narrow(mWatched->GetName()) + " NID_VALUE_CHANGE");
  }
  void ForgetChanges() {
    if (!mLog.IsNull()) {
      mLog->mNames.clear();
      mLog->mPayloads.clear();
    }
  }

  // Closes every window the test opened, with all it holds.
  void CloseWindows() {
    mLog.Reset();
    mWatched.Reset();
    mRoot.Reset();
    for (const RCPtr<LRootWindow> &window : mWindows) {
      mServices.RemoveRootWindow(window.Get());
      window->ReleaseInternalReferences();
    }
    mWindows.clear();
  }

  // Idle passes with the clock moved on, until the sections have opened or closed.
  void Settle(int32_t passes = 40) {
    for (int32_t i = 0; i < passes; ++i) IdleAll(50);
  }

  void TearDown() override {
    mServices.mOnWindowForSkin = nullptr;
    mLog.Reset();
    mWatched.Reset();
    mRoot.Reset();
    EditorsTest::TearDown();
  }

  RCPtr<LControl> mRoot;
  RCPtr<LNotificationLog> mLog;
  RCPtr<LControl> mWatched;
};

}  // namespace ZR::Testing
