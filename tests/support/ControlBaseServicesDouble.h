#pragma once
// A double of the control base's application services for tests. Root windows are the control
// base's own (LRootWindow) unless the test gives another factory; the control factory, the
// application's hot keys, the pointer, the buttons and the key state are whatever the test sets;
// the elapsed seconds follow the program's clock, which a test drives with a manual clock
// (CAutoClock).
#include <map>
#include <vector>

#include "ZRFramework/ControlBase/ControlBaseServices.h"
#include "ZRFramework/ControlBase/ControlFactory.h"
#include "ZRFramework/ControlBase/RootWindow.h"
#include "tests/support/WindowAppServicesDouble.h"

namespace ZR::Testing {

// Services is IControlBaseServices or an interface derived from it (the standard controls').
template <class Services>
class TControlBaseServicesDouble : public TWindowAppServicesDouble<Services> {
 public:
  TControlBaseServicesDouble() : mStartTime(ZR::TimeGetTime()) {
    this->mFactory = [](const RCPtr<LRenderer> &renderer, IWindowOSServices *services) {
      return CreateControlBaseRootWindow(renderer, services);
    };
  }

  RCPtr<LControlFactory> mControlFactory;
  RCPtr<LGlobalHotKeyManager> mHotKeys;
  PointT<int32_t> mScreenCursor{0, 0};
  uint32_t mMouseButtons = 0;
  std::map<uint32_t, bool> mKeysDown;  // by virtual key
  struct Move {
    IRootWindow *window;
    RectT<int32_t> from;
    RectT<int32_t> to;
  };
  std::vector<Move> mMoves;

  RCPtr<LControlFactory> GetControlFactory() override { return mControlFactory; }
  RCPtr<LGlobalHotKeyManager> GetHotKeyManager() override { return mHotKeys; }
  std::vector<RCPtr<IRootWindow>> GetRootWindows() override { return this->mRootWindows; }
  PointT<int32_t> GetCursorPos() override { return mScreenCursor; }
  uint32_t GetMouseButtons() override { return mMouseButtons; }
  void GetKeyState(uint32_t virtualKey, bool &down, bool &toggled) override {
    const auto found = mKeysDown.find(virtualKey);
    down = found != mKeysDown.end() && found->second;
    toggled = false;
  }
  double GetElapsedSeconds() override {
    return static_cast<double>(ZR::TimeGetTime() - mStartTime) / 1000.0;
  }
  void OnRootWindowMoved(IRootWindow *window, const RectT<int32_t> &from,
                         const RectT<int32_t> &to) override {
    mMoves.push_back({window, from, to});
  }

 private:
  uint32_t mStartTime;
};

using CControlBaseServicesDouble = TControlBaseServicesDouble<IControlBaseServices>;

}  // namespace ZR::Testing
