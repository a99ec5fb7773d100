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
#include "tests/support/DescriptorFixtureTest.h"
#include "tools/descriptor_lint/CreationCheck.h"
#include "tools/descriptor_lint/DescriptorLint.h"

namespace ZR::Testing {

// The folder of a fixture descriptor.
inline std::string ControlsFixtureFolder(const std::string &name) {
  return std::string(ZR_CONTROLS_FIXTURES) + "/" + name;
}

// The text of a fixture's Application.dsc; empty, with a test failure, when it cannot be read.
inline std::string ControlsFixtureText(const std::string &name) {
  return ReadFixtureDescriptor(ControlsFixtureFolder(name), name);
}

class ControlsTest : public DescriptorFixtureTest {
 protected:
  // Loads fixtures/<name> as the application descriptor (English) with the standard classes.
  void LoadFixture(const std::string &name) {
    ZRRESULT registered = S_OK;
    LoadFixtureDescriptor(ControlsFixtureFolder(name), [&](LControlFactory &factory) {
      registered = RegisterStandardControlClasses(factory);
    });
    ASSERT_EQ(registered, S_OK);
  }

  // A root window of the client size whose root control is made from the named top-level
  // descriptor and laid out; null, with a test failure, when it cannot be made.
  RCPtr<LControl> OpenRoot(const wchar_t *name, SizeT<int32_t> clientSize = {400, 300},
                           uint32_t dpi = 96) {
    return OpenFixtureRoot(name, clientSize, dpi);
  }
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
