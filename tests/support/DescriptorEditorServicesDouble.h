#pragma once
// The standard controls' services double that also answers the descriptor editors' services.
// Windows of a skin's layout are made as the standard controls' double makes windows by name
// (fake native windows, owned by the active window unless top-level), from the given skin's
// descriptor; a skin without the layout raises as the application does. The current skin, the
// framework's class names and the folders are whatever the test sets; SetSkin records the index
// and makes it the factory's current one.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "ZRFramework/Controls/DescriptorEditorServices.h"
#include "ZRFramework/ObjectBase/Exceptions.h"
#include "tests/support/ControlsServicesDouble.h"

namespace ZR::Testing {

class CDescriptorEditorServicesDouble : public CControlsServicesDouble,
                                        public IDescriptorEditorServices {
 public:
  struct ForSkin {
    std::wstring name;
    std::wstring skin;  // the skin's name text; empty for no skin
    bool topLevel;
    bool systemMenu;
    bool minimizeBox;
    bool maximizeBox;
  };
  std::vector<ForSkin> mMadeForSkin;
  std::vector<int32_t> mSkinsSet;
  StringArrayT<wchar_t, char> mFrameworkClassNames;
  // The folders by id; an id in 0 to 7 that is not here is the empty text.
  std::map<int32_t, std::wstring> mFolders;
  // Called with each window made for a skin's layout, once its root control is made: a test
  // scripts there what the user does in a dialog an editor opens and runs itself.
  std::function<void(LRootWindow &)> mOnWindowForSkin;

  RCPtr<LRootWindow> CreateRootWindowForSkin(const StringT<wchar_t, char> &controlName,
                                             const ConstRCPtr<LAppSkin> &appSkin, bool topLevel,
                                             bool systemMenu, bool minimizeBox,
                                             bool maximizeBox) override {
    mMadeForSkin.push_back({std::wstring(controlName.GetData()),
                            appSkin.IsNull() ? std::wstring() : std::wstring(appSkin->ToString().GetData()),
                            topLevel, systemMenu, minimizeBox, maximizeBox});
    const RCPtr<LAppSkin> skin(appSkin.GetRaw());
    RCPtr<LControlDescriptor> descriptor;
    if (!mControlFactory.IsNull() && !skin.IsNull()) {
      descriptor = mControlFactory->GetDescriptor(controlName, skin);
    }
    if (descriptor.IsNull() || descriptor->GetLayout().IsNull()) {
      ZR_RAISE(Runtime, "Null Pointer : Control descriptor is null",
               "ZR::LApplicationBase<class LApplication>::CreateRootWindow");
    }
    const RCPtr<LRootWindow> window = OpenWindowFor(descriptor, topLevel, [&](LRootWindow &made) {
      RCPtr<LControl> control;
      mControlFactory->CreateRootControl(control, controlName, RCPtr<LRootWindow>(&made), skin);
      made.SetRootControl(control);
    });
    if (!window.IsNull() && mOnWindowForSkin) mOnWindowForSkin(*window);
    return window;
  }
  int32_t GetCurrentSkinIndex() override {
    return mControlFactory.IsNull() ? -1 : mControlFactory->GetCurrentSkinIndex();
  }
  ZRRESULT SetSkin(int32_t index) override {
    mSkinsSet.push_back(index);
    if (!mControlFactory.IsNull()) mControlFactory->SetCurrentSkinIndex(index);
    return S_OK;
  }
  const StringArrayT<wchar_t, char> &GetFrameworkClassNames() const override {
    return mFrameworkClassNames;
  }
  StringT<wchar_t, char> GetFolder(int32_t id) override {
    if (id < 0 || id > 7) ZR_RAISE(OutOfRange, nullptr, "ZR::LApplicationBaseCommon::GetFolder");
    const auto found = mFolders.find(id);
    return found == mFolders.end() ? StringT<wchar_t, char>() : StringT<wchar_t, char>(found->second.c_str());
  }
};

}  // namespace ZR::Testing
