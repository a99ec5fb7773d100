#pragma once
// The control editor's tests: a skin tree of the program's own descriptor and the editors' skin,
// with the program's control classes registered over the framework's, so that the program's
// dialogs can be made live; editors opened for a descriptor reached by its names or for a live
// control, their menus driven through their windows' queues, and every editor closed again at
// the end of a test.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "ZRFramework/ControlBase/MenuDescriptor.h"
#include "ZRFramework/Controls/Button.h"
#include "ZRFramework/Controls/ControlEditDlg.h"
#include "ZRFramework/Controls/MainMenu.h"
#include "ZRFramework/Controls/TabControl.h"
#include "ZRFramework/Notification/NotificationCenterManager.h"
#include "tests/support/ProgramFactoryTestSupport.h"
#include "tests/zr_editors/EditorsTestSupport.h"

namespace ZR::Testing {

using EditorPath = StringArrayT<wchar_t, char>;

inline EditorPath MakeEditorPath(std::initializer_list<const wchar_t *> names) {
  EditorPath path;
  for (const wchar_t *name : names) path.AddItem(StringT<wchar_t, char>(name));
  return path;
}

inline std::vector<std::string> NarrowAll(const EditorPath &names) {
  std::vector<std::string> out;
  for (int32_t i = 0; i < names.GetCount(); ++i) {
    out.push_back(Narrow(*names.GetConstPtrAt(static_cast<uint32_t>(i))));
  }
  return out;
}

// The editor's key of a top-level control of the program's skin.
inline std::string TopLevelKey(const char *name) { return std::string("ROOT|Default|") + name; }

class ControlEditorTest : public EditorsTest {
 protected:
  void SetUp() override {
    EditorsTest::SetUp();
    LoadSkinTree();
    // The program's own classes beside the framework's, as the program registers them.
    RegisterStandardAndEditorClasses(*mFactory);
  }

  void TearDown() override {
    mServices.mOnWindowForSkin = nullptr;
    if (const NotificationCenterRCPtr center = GetApplicationNotificationCenter(); !center.IsNull()) {
      center->DiscardAll();
    }
    EditorsTest::TearDown();
    EXPECT_FALSE(LControlEditDlg::HasOpenEditors()) << "an editor outlived its window";
    LControlEditDlg::ClearPendingEdits();
  }

  RCPtr<LAppSkin> ProgramSkin() const { return mTree->FindAppSkin(L"Default"); }
  RCPtr<LAppSkin> EditorsSkin() const { return mTree->FindAppSkin(L"Framework.Skinning"); }

  // The registered descriptor of the top-level control, then of each named descendant.
  RCPtr<LControlDescriptor> Registered(std::initializer_list<const wchar_t *> names) const {
    RCPtr<LControlDescriptor> descriptor;
    for (const wchar_t *name : names) {
      if (descriptor.IsNull()) {
        const RCPtr<LAppSkin> skin = ProgramSkin();
        const int32_t index = skin.IsNull() ? -1 : skin->FindControlIndex(name);
        if (index < 0) return nullptr;
        descriptor = *skin->GetDescriptors().GetConstPtrAt(static_cast<uint32_t>(index));
        continue;
      }
      const RCPtr<LSkinDescriptor> &skin = descriptor->GetSkin();
      const int32_t index = skin.IsNull() ? -1 : skin->FindSubControl(name);
      if (index < 0) return nullptr;
      descriptor = *skin->GetSubControls().GetConstPtrAt(static_cast<uint32_t>(index));
    }
    return descriptor;
  }

  // The editor of a descriptor reached by its names: the top-level control first; its path is
  // the program's skin and the names before the last.
  RCPtr<LControlEditDlg> OpenEditorOf(std::initializer_list<const wchar_t *> names) {
    EditorPath path = MakeEditorPath({L"Default"});
    const std::vector<const wchar_t *> all(names);
    for (size_t i = 0; i + 1 < all.size(); ++i) path.AddItem(StringT<wchar_t, char>(all[i]));
    const RCPtr<LControlDescriptor> descriptor = Registered(names);
    EXPECT_FALSE(descriptor.IsNull());
    return LControlEditDlg::OpenForDescriptor(descriptor, path);
  }

  // A live top-level control of the program, in a window of its own.
  RCPtr<LControl> OpenLive(const wchar_t *name) {
    const RCPtr<LRootWindow> window = mServices.CreateRootWindowByName(name, false, true, false, false);
    EXPECT_FALSE(window.IsNull()) << Narrow(name);
    return window.IsNull() ? RCPtr<LControl>() : window->GetRootControl();
  }

  static RCPtr<LMainMenu> MenuBarOf(const LControl &editor) { return ChildAs<LMainMenu>(editor, L"mainMenu"); }
  // The Go To menu, whose second item's submenu lists the edited control's children.
  static RCPtr<LMenuDescriptor> GotoMenuOf(const LControl &editor) {
    const RCPtr<LMainMenu> bar = MenuBarOf(editor);
    return bar.IsNull() ? RCPtr<LMenuDescriptor>() : bar->GetMenuDescriptor(1);
  }
  static RCPtr<LMenuItemDescriptor> ChildItemOf(const LControl &editor) {
    const RCPtr<LMenuDescriptor> menu = GotoMenuOf(editor);
    return menu.IsNull() ? RCPtr<LMenuItemDescriptor>() : menu->GetItem(1);
  }
  // The item of that label in the menu; null.
  static RCPtr<LMenuItemDescriptor> ItemNamed(const LMenuDescriptor &menu, const char *label) {
    for (int32_t i = 0; i < menu.GetItemCount(); ++i) {
      const RCPtr<LMenuItemDescriptor> item = menu.GetItem(i);
      if (Narrow(item->GetText()) == label) return item;
    }
    return nullptr;
  }

  // A menu item chosen as the menu bar hands it on: its command with the menu and the index,
  // queued on the editor's window, which delivers it in the next idle pass.
  void ChooseMenuItem(LControl &editor, const RCPtr<LMenuDescriptor> &menu, int32_t index) {
    const RCPtr<LMenuItemDescriptor> item = menu->GetItem(index);
    ASSERT_FALSE(item.IsNull());
    editor.GetRootWindowSlot()->PostNotification(LNotification::Create(
        item->GetNotificationId().GetData(),
        ConstRCPtr<LRefCountedObject>(LMenuActivationParam::Create(
            ConstRCPtr<LMenuDescriptor>(menu.Get()), index).Get())));
    IdleAll();
  }
  void ChooseGotoParent(LControl &editor) { ChooseMenuItem(editor, GotoMenuOf(editor), 0); }
  // The item of the Child submenu reached by the labels.
  void ChooseGotoChild(LControl &editor, std::initializer_list<const char *> labels) {
    RCPtr<LMenuDescriptor> menu(ChildItemOf(editor).Get());
    ASSERT_FALSE(menu.IsNull());
    int32_t index = -1;
    for (const char *label : labels) {
      if (index >= 0) menu = RCPtr<LMenuDescriptor>(menu->GetItem(index).Get());
      index = -1;
      for (int32_t i = 0; i < menu->GetItemCount(); ++i) {
        if (Narrow(menu->GetItem(i)->GetText()) == label) index = i;
      }
      ASSERT_GE(index, 0) << label;
    }
    ChooseMenuItem(editor, menu, index);
  }

  // The caption the editor's window shows.
  static std::string CaptionOf(LControl &editor) {
    return Narrow(StringT<wchar_t, char>(NativeOf(editor).mTitle.c_str()));
  }

  // A page of the editor's tab control shown, as a user does: a click on its tab.
  static RCPtr<LControl> ShowPage(LControl &editor, const wchar_t *page) {
    const RCPtr<LTabControl> tabs = ChildAs<LTabControl>(editor, L"tabControl");
    if (tabs.IsNull()) return nullptr;
    const RCPtr<LControl> &buttons = tabs->GetChild(L"buttonHolder");
    const RCPtr<LControl> tab = buttons.IsNull() ? RCPtr<LControl>() : buttons->GetChild(page);
    if (tab.IsNull()) return nullptr;
    ClickOn(*tab);
    editor.GetRootWindowSlot()->ProcessLayoutQueue(INT32_MAX);
    return tabs->GetPage(page);
  }
  // An appearance switch of the layout page clicked.
  static void ClickAppearance(LControl &editor, const wchar_t *button) {
    const RCPtr<LControl> page = ShowPage(editor, L"layout");
    ASSERT_FALSE(page.IsNull());
    const RCPtr<LControl> appearance = page->GetChild(L"appearance");
    ASSERT_FALSE(appearance.IsNull());
    const RCPtr<LButton> target = ChildAs<LButton>(*appearance, button);
    ASSERT_FALSE(target.IsNull());
    ClickOn(*target);
  }

  // The posted broadcasts delivered, as the next idle pass does.
  static void DeliverBroadcasts() {
    if (const NotificationCenterRCPtr center = GetApplicationNotificationCenter(); !center.IsNull()) {
      center->ProcessNotifications(false);
    }
  }
  static void PostApplication(const wchar_t *id) {
    GetApplicationNotificationCenter()->PostNotification(LNotification::Create(id));
  }

  std::vector<std::string> MessageBoxCaptions() const {
    std::vector<std::string> captions;
    for (const auto &box : mServices.mApplication.GetMessageBoxes()) captions.push_back(Narrow(box.caption));
    return captions;
  }
};

}  // namespace ZR::Testing
