#pragma once
// What the standard-control tests share: a fixture that loads a small JSON application
// descriptor from fixtures/<name>/Application.dsc through the control factory, registers the
// standard classes and opens root windows over fake native windows, with the control base's
// manual clock, exact text measurement and recording renderer; and the descriptor lint over a
// fixture.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "ZRFramework/ControlBase/ControlFactory.h"
#include "ZRFramework/Controls/TextBox.h"
#include "ZRFramework/Controls/StandardControlClasses.h"
#include "ZRFramework/Utilities/Storage/StringUtf8.h"
#include "tests/support/ControlTestSupport.h"
#include "tests/support/ControlsServicesDouble.h"
#include "tools/descriptor_lint/CreationCheck.h"
#include "tools/descriptor_lint/DescriptorLint.h"

namespace ZR::Testing {

// The folder of a fixture descriptor.
inline std::string ControlsFixtureFolder(const std::string &name) {
  return std::string(ZR_CONTROLS_FIXTURES) + "/" + name;
}

// The text of a fixture's Application.dsc; empty, with a test failure, when it cannot be read.
inline std::string ControlsFixtureText(const std::string &name) {
  std::ifstream file(ControlsFixtureFolder(name) + "/Application.dsc", std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  if (!file) ADD_FAILURE() << "cannot read the fixture " << name;
  return text.str();
}

class ControlsTest : public TControlBaseTest<CControlsServicesDouble> {
 protected:
  void SetUp() override {
    TControlBaseTest<CControlsServicesDouble>::SetUp();
    mServices.mRootWindowRenderer = mRenderer;
  }

  void TearDown() override {
    mServices.ReleaseWindowsByName();
    TControlBaseTest<CControlsServicesDouble>::TearDown();
    mServices.mControlFactory = nullptr;
  }

  // Loads fixtures/<name> as the application descriptor (English) with the standard classes.
  void LoadFixture(const std::string &name) {
    LControlFactory::Create(mFactory, L"Tests");
    ASSERT_EQ(mFactory->LoadApplicationDescriptor(FromUtf8(ControlsFixtureFolder(name)),
                                                  kStringTableEnglish),
              S_OK)
        << name;
    ASSERT_EQ(RegisterStandardControlClasses(*mFactory), S_OK);
    mServices.mControlFactory = mFactory;
  }

  // A root window of the client size whose root control is made from the named top-level
  // descriptor and laid out; null, with a test failure, when it cannot be made.
  RCPtr<LControl> OpenRoot(const wchar_t *name, SizeT<int32_t> clientSize = {400, 300},
                           uint32_t dpi = 96) {
    const RCPtr<LRootWindow> window = MakeRootWindow(clientSize, dpi);
    if (window->CreateRootControl(name) < 0) {
      ADD_FAILURE() << "cannot create " << ToUtf8(String(name));
      return nullptr;
    }
    window->ProcessLayoutQueue(INT32_MAX);
    return window->GetRootControl();
  }

  // Input where the native window feeds it, to the last window opened; the fake native window
  // follows the pointer and the held buttons.
  LRootWindow &Window() { return *mWindows.back(); }
  CFakeWindowServices &LastNative() { return *mNative.back(); }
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
  // A key pressed: a virtual key with modifier flags (KeyCode), or a typed character.
  void PressKey(uint32_t virtualKey, uint32_t modifiers = 0) {
    Window().DispatchKey(KeyCode::FromVirtualKey(virtualKey, modifiers));
  }
  // One idle pass of the window ("NID_IDLE" included), after moving the clock on.
  void Idle(uint32_t advanceMilliseconds = 0) {
    if (advanceMilliseconds > 0) mClock.Advance(advanceMilliseconds);
    Window().ProcessKeyQueue(true);
  }
  // One idle pass of the application: every root window's, from the last to the first.
  void IdleAll(uint32_t advanceMilliseconds = 0) {
    if (advanceMilliseconds > 0) mClock.Advance(advanceMilliseconds);
    const std::vector<RCPtr<IRootWindow>> windows = mServices.mRootWindows;
    for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
      if (auto *window = dynamic_cast<LRootWindow *>(it->Get())) window->ProcessKeyQueue(true);
    }
  }
  // The centre of a control in window coordinates.
  static PointT<int32_t> CentreOf(const LControl &control) {
    const PointT<double> origin = control.GetRootPosition();
    return {static_cast<int32_t>(origin.x + control.GetRect().width / 2),
            static_cast<int32_t>(origin.y + control.GetRect().height / 2)};
  }

  ControlFactoryRCPtr mFactory;
};

// A client of a text box's (or a number box's) validation that runs a function on every text
// before it is decided, and may change what it is given.
class LValidationHandler : public LNotificationClient {
 public:
  std::function<void(LTextValidationParams &)> mOnValidating;
  void ReceiveNotification(const NotificationDistributorRCPtr &,
                           const ConstNotificationRCPtr &notification) override {
    auto *params = dynamic_cast<LTextValidationParams *>(
        const_cast<LRefCountedObject *>(notification->GetPayload().Get()));
    if (params != nullptr && mOnValidating) mOnValidating(*params);
  }
};

// The descriptor lint's findings for a fixture: what the reader refuses, and every top-level
// control that cannot be created with the standard classes.
inline std::vector<DescriptorLint::Finding> LintControlsFixture(const std::string &name) {
  const std::string text = ControlsFixtureText(name);
  std::vector<DescriptorLint::Finding> findings = DescriptorLint::Lint(text, {});
  const std::vector<DescriptorLint::Finding> created = DescriptorLint::CheckCreation(
      text, [](LControlFactory &factory) { RegisterStandardControlClasses(factory); });
  findings.insert(findings.end(), created.begin(), created.end());
  return findings;
}

}  // namespace ZR::Testing
