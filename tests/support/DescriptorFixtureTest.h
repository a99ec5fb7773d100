#pragma once
// A fixture for controls made from a small application descriptor in a test's fixture folder:
// the descriptor loaded through the control factory with the classes a test registers, root
// windows over fake native windows (the control base's manual clock, exact text measurement,
// recording renderer), idle passes, and input fed where the native window feeds it.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "ZRFramework/ControlBase/ControlFactory.h"
#include "ZRFramework/Utilities/Storage/StringUtf8.h"
#include "tests/support/ControlTestSupport.h"
#include "tests/support/ControlsServicesDouble.h"

namespace ZR::Testing {

// The text of <folder>/Application.dsc; empty, with a test failure naming the fixture, when it
// cannot be read.
inline std::string ReadFixtureDescriptor(const std::string &folder, const std::string &name) {
  std::ifstream file(folder + "/Application.dsc", std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  if (!file) ADD_FAILURE() << "cannot read the fixture " << name;
  return text.str();
}

// Services: the standard controls' services double or a double derived from it.
template <class Services>
class TDescriptorFixtureTest : public TControlBaseTest<Services> {
 protected:
  void SetUp() override {
    TControlBaseTest<Services>::SetUp();
    this->mServices.mRootWindowRenderer = this->mRenderer;
  }

  void TearDown() override {
    this->mServices.ReleaseWindowsByName();
    TControlBaseTest<Services>::TearDown();
    this->mServices.mControlFactory = nullptr;
  }

  // Loads the folder's descriptor (English), lets the test register its classes and hands the
  // factory to the services.
  void LoadFixtureDescriptor(const std::string &folder,
                             const std::function<void(LControlFactory &)> &registerClasses) {
    LControlFactory::Create(mFactory, L"Tests");
    ASSERT_EQ(mFactory->LoadApplicationDescriptor(FromUtf8(folder), kStringTableEnglish), S_OK)
        << folder;
    registerClasses(*mFactory);
    this->mServices.mControlFactory = mFactory;
  }

  // A root window of the client size whose root control is made from the named top-level
  // descriptor and laid out; null, with a test failure, when it cannot be made.
  RCPtr<LControl> OpenFixtureRoot(const wchar_t *name, SizeT<int32_t> clientSize, uint32_t dpi) {
    const RCPtr<LRootWindow> window = this->MakeRootWindow(clientSize, dpi);
    if (window->CreateRootControl(name) < 0) {
      ADD_FAILURE() << "cannot create " << ToUtf8(String(name));
      return nullptr;
    }
    window->ProcessLayoutQueue(INT32_MAX);
    return window->GetRootControl();
  }

  // One idle pass of the last window opened ("NID_IDLE" included), after moving the clock on.
  void Idle(uint32_t advanceMilliseconds = 0) {
    if (advanceMilliseconds > 0) this->mClock.Advance(advanceMilliseconds);
    Window().ProcessKeyQueue(true);
  }
  // One idle pass of the application: every root window's, from the last to the first.
  void IdleAll(uint32_t advanceMilliseconds = 0) {
    if (advanceMilliseconds > 0) this->mClock.Advance(advanceMilliseconds);
    const std::vector<RCPtr<IRootWindow>> windows = this->mServices.mRootWindows;
    for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
      if (auto *window = dynamic_cast<LRootWindow *>(it->Get())) window->ProcessKeyQueue(true);
    }
  }

  // Input where the native window feeds it, to the last window opened; the fake native window
  // follows the pointer and the held buttons.
  LRootWindow &Window() { return *this->mWindows.back(); }
  CFakeWindowServices &LastNative() { return *this->mNative.back(); }
  void MoveTo(PointT<int32_t> point) {
    LastNative().mCursor = point;
    Window().OnMouseMove(point, 0, 0);
  }
  void Press(PointT<int32_t> point, uint32_t button = kButtonLeft) {
    LastNative().mCursor = point;
    LastNative().mButtons |= button;
    Window().OnMouseButton(kMouseActionPress, button, 0, point, 0);
  }
  void Release(PointT<int32_t> point, uint32_t button = kButtonLeft) {
    LastNative().mCursor = point;
    LastNative().mButtons &= ~button;
    Window().OnMouseButton(kMouseActionRelease, button, 0, point, 0);
  }
  void Click(PointT<int32_t> point) {
    Press(point);
    Release(point);
  }
  // A key pressed: a virtual key with modifier flags (KeyCode).
  void PressKey(uint32_t virtualKey, uint32_t modifiers = 0) {
    Window().DispatchKey(KeyCode::FromVirtualKey(virtualKey, modifiers));
  }

  // A point of a control in window coordinates, from its top-left corner.
  static PointT<int32_t> PointIn(const LControl &control, double x, double y) {
    const PointT<double> origin = control.GetRootPosition();
    return {static_cast<int32_t>(origin.x + x), static_cast<int32_t>(origin.y + y)};
  }
  // The centre of a control in window coordinates.
  static PointT<int32_t> CentreOf(const LControl &control) {
    return PointIn(control, control.GetRect().width / 2, control.GetRect().height / 2);
  }

  ControlFactoryRCPtr mFactory;
};

using DescriptorFixtureTest = TDescriptorFixtureTest<CControlsServicesDouble>;

}  // namespace ZR::Testing
