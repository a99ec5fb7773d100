#pragma once
// A double of the standard controls' application services for tests: the control base's double
// with what the standard controls add. Root windows made by name get a fake native window of
// their own (owned by the active window unless top-level) and join the application's list;
// the test releases them with ReleaseWindowsByName before the natives go.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ZRFramework/ControlBase/ControlFactory.h"
#include "ZRFramework/ControlBase/RootWindow.h"
#include "ZRFramework/Controls/ControlsServices.h"
#include "ZRFramework/ObjectBase/Exceptions.h"
#include "tests/support/ControlBaseServicesDouble.h"
#include "tests/support/FakeWindowServices.h"
#include "tests/support/RecordingRenderer.h"

namespace ZR::Testing {

class CControlsServicesDouble : public TControlBaseServicesDouble<IControlsServices> {
 public:
  struct ByName {
    std::wstring name;
    bool topLevel;
    bool systemMenu;
    bool minimizeBox;
    bool maximizeBox;
  };
  std::vector<ByName> mMadeByName;
  // The native windows of the root windows made by name, in order.
  std::vector<std::unique_ptr<CFakeWindowServices>> mNativesByName;
  std::vector<RCPtr<LRootWindow>> mWindowsByName;
  // No native window can be made: CreateRootWindowByName gives null.
  bool mRefuseNativeWindows = false;
  // What new windows draw with; a recording renderer when the test sets none.
  RCPtr<LRenderer> mRootWindowRenderer;

  RCPtr<LRootWindow> CreateRootWindowByName(const StringT<wchar_t, char> &name, bool topLevel,
                                            bool systemMenu, bool minimizeBox,
                                            bool maximizeBox) override {
    mMadeByName.push_back({std::wstring(name.GetData(), static_cast<size_t>(name.GetLength())),
                           topLevel, systemMenu, minimizeBox, maximizeBox});
    const RCPtr<LControlDescriptor> descriptor =
        mControlFactory.IsNull() ? nullptr : mControlFactory->GetDescriptor(name, nullptr);
    if (descriptor.IsNull()) {
      ZR_RAISE(Runtime, "Null Pointer : Control descriptor is null",
               "ZR::LFrameworkApp::CreateRootWindowByName");
    }
    return OpenWindowFor(descriptor, topLevel, [&name](LRootWindow &window) {
      window.CreateRootControl(name);
    });
  }

  void ReleaseWindowsByName() {
    for (const RCPtr<LRootWindow> &window : mWindowsByName) {
      this->RemoveRootWindow(window.Get());
      window->ReleaseInternalReferences();
    }
    mWindowsByName.clear();
    mNativesByName.clear();
  }

 protected:
  // A root window over a fake native window for the descriptor, listed as the application's,
  // its root control installed by install and laid out; null when native windows are refused.
  RCPtr<LRootWindow> OpenWindowFor(const RCPtr<LControlDescriptor> &descriptor, bool topLevel,
                                   const std::function<void(LRootWindow &)> &install) {
    if (mRefuseNativeWindows) return nullptr;
    auto native = std::make_unique<CFakeWindowServices>();
    native->mHandle = native.get();
    // The window is made as large as the control it shows, which then fills it.
    const RCPtr<LLayoutDescriptor> &layout = descriptor->GetLayout();
    if (!layout.IsNull() && layout->sizeX.kind == kSizeSelf && layout->sizeY.kind == kSizeSelf) {
      native->mClientSize = {static_cast<int32_t>(layout->sizeX.absoluteOffset),
                             static_cast<int32_t>(layout->sizeY.absoluteOffset)};
    }
    if (!topLevel) {
      // Owned by the current window, and opened over it.
      const RCPtr<IRootWindow> owner = this->GetActiveRootWindow();
      if (!owner.IsNull()) {
        if (auto *ownerNative = dynamic_cast<CFakeWindowServices *>(owner->GetWindowServices())) {
          if (ownerNative->mHandle == nullptr) ownerNative->mHandle = ownerNative;
          native->mParent = ownerNative->mHandle;
          native->mScreenOrigin = ownerNative->mScreenOrigin;
        }
      }
    }
    if (mRootWindowRenderer.IsNull()) mRootWindowRenderer = LRecordingRenderer::Make();
    const RCPtr<LRootWindow> window = LRootWindow::Create(mRootWindowRenderer, native.get());
    this->AddRootWindow(RCPtr<IRootWindow>(window.Get()));
    mWindowsByName.push_back(window);
    CFakeWindowServices &made = *native;
    mNativesByName.push_back(std::move(native));
    install(*window);
    window->ProcessLayoutQueue(INT32_MAX);
    const RCPtr<LControl> &root = window->GetRootControl();
    StringT<wchar_t, char> title;
    if (!root.IsNull() && !root->GetStringTable().IsNull() &&
        root->GetStringTable()->GetString(L"LABEL", title)) {
      made.SetTitle(title);
    }
    return window;
  }
};

}  // namespace ZR::Testing
