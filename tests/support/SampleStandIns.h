#pragma once
// Stand-ins for the control classes of the sample descriptor (tests/support/SampleDescriptor),
// registered under the sample's class names: the root and the panel need their named children
// as the program's own classes do (a missing one raises "Child Control Not Found"), the menu and
// the tool tip implement what the control base asks of a popup menu and a tool tip, and every
// one records what happened to it.
#include <string>
#include <vector>

#include "ZRFramework/ControlBase/Control.h"
#include "ZRFramework/ControlBase/ControlFactory.h"
#include "ZRFramework/ControlBase/DialogInterface.h"
#include "ZRFramework/ControlBase/PopupMenuInterface.h"
#include "ZRFramework/ControlBase/RootWindow.h"
#include "ZRFramework/ControlBase/ToolTipInterface.h"
#include "ZRFramework/ObjectBase/Exceptions.h"

namespace ZR::Testing {

// A control class that needs some children by name.
class LSampleControl : public LControl {
 public:
  LSampleControl(const RCPtr<LControl> &parent, const StringT<wchar_t, char> &name)
      : LControl(parent, name) {}

  std::vector<std::string> mEvents;

 protected:
  ZRRESULT RequireChildren(std::initializer_list<const wchar_t *> names, const char *function) {
    for (const wchar_t *name : names) {
      if (GetChild(name).IsNull()) ZR_RAISE(Runtime, "Null Pointer : Child Control Not Found", function);
    }
    return S_OK;
  }
};

class LSampleRoot : public LSampleControl {
 public:
  using LSampleControl::LSampleControl;
  ZRRESULT Initialize() override {
    const ZRRESULT result = LControl::Initialize();
    if (result < 0) return result;
    return RequireChildren({L"title"}, "ZR::Testing::LSampleRoot::Initialize");
  }
};

class LSamplePanel : public LSampleControl {
 public:
  using LSampleControl::LSampleControl;
  ZRRESULT Initialize() override {
    const ZRRESULT result = LControl::Initialize();
    if (result < 0) return result;
    return RequireChildren({L"caption"}, "ZR::Testing::LSamplePanel::Initialize");
  }
};

class LSampleLabel : public LSampleControl {
 public:
  using LSampleControl::LSampleControl;
};

class LSampleButton : public LSampleControl {
 public:
  using LSampleControl::LSampleControl;
};

class LSampleMenu : public LSampleControl, public IPopupMenu {
 public:
  using LSampleControl::LSampleControl;
  ZRRESULT SetMenuDescriptor(const RCPtr<LMenuDescriptor> &menu) override {
    if (menu.IsNull()) return E_INVALIDARG;
    mMenu = menu->Clone();
    return S_OK;
  }
  void SetReceiver(const RCPtr<LNotificationReceiver> &receiver) override { mReceiver = receiver; }
  ZRRESULT OpenAtPointer() override {
    mEvents.push_back("open");
    SetVisible(true);
    return S_OK;
  }

  RCPtr<LMenuDescriptor> mMenu;
  RCPtr<LNotificationReceiver> mReceiver;
};

class LSampleToolTip : public LSampleControl, public IToolTip {
 public:
  using LSampleControl::LSampleControl;
  ZRRESULT OpenToolTip(const StringT<wchar_t, char> &text) override {
    mEvents.push_back("open");
    mShownText = text;
    SetVisible(true);
    return S_OK;
  }
  ZRRESULT CloseToolTip() override {
    mEvents.push_back("close");
    if (!GetParent().IsNull()) GetParent()->RemoveChild(RCPtr<LControl>(this));
    return S_OK;
  }

  StringT<wchar_t, char> mShownText;
};

// Not used by the sample: a dialog for the root window's close request.
class LSampleDialog : public LSampleControl, public IDialog {
 public:
  using LSampleControl::LSampleControl;
  bool EndDialog(int32_t result) override {
    mEvents.push_back("end " + std::to_string(result));
    if (LRootWindow *window = GetRootWindowSlot().Get()) window->EndModal(result);
    return true;
  }
};

inline void RegisterSampleStandIns(LControlFactory &factory) {
  factory.RegisterControlClass(L"Sample.Root", &LControl::Create<LSampleRoot>);
  factory.RegisterControlClass(L"Sample.Label", &LControl::Create<LSampleLabel>);
  factory.RegisterControlClass(L"Sample.Button", &LControl::Create<LSampleButton>);
  factory.RegisterControlClass(L"Sample.Panel", &LControl::Create<LSamplePanel>);
  factory.RegisterControlClass(L"Sample.Menu", &LControl::Create<LSampleMenu>);
  factory.RegisterControlClass(L"Sample.ToolTip", &LControl::Create<LSampleToolTip>);
  factory.RegisterControlClass(L"Sample.Dialog", &LControl::Create<LSampleDialog>);
}

}  // namespace ZR::Testing
