#pragma once
// The content tests' root fixture over the program's descriptor loaded once per test program.
// Reading the program's descriptor is most of a test's set-up (well over a second under the
// address sanitizer); the tests here only make controls from it. The descriptor's objects are
// not changed by making, laying out and painting controls: a control that needs a descriptor of
// its own (item controls, menu titles, a slider's thumb) copies one, and what the descriptors
// keep once asked (a class's create function, a part's loaded image) is the same whichever test
// asks first. Tests that load a descriptor of their own, or change one, keep TContentRootTest.
#include <gtest/gtest.h>

#include "tests/support/ProgramFactoryTestSupport.h"
#include "tests/trx88_content/HeadlessSupport.h"

namespace ZR::Testing {

// The program's services as at its start, as OpenProgramServices opens them, with the shared
// factory.
inline void OpenSharedProgramServices(CEditorServicesDouble &services, RCPtr<LRenderer> &cairo,
                                      ControlFactoryRCPtr &factory) {
  ASSERT_NO_FATAL_FAILURE(OpenProgramRenderer(services, cairo));
  factory = ProcessProgramFactory(L"TRX88 Project Editor", RegisterProgramControlClasses,
                                  ELookSource::kFactory);
  ASSERT_FALSE(factory.IsNull());
  ASSERT_NO_FATAL_FAILURE(AttachProgramFactory(services, factory));
}

// TContentRootTest over the shared factory. Its tear-down lets go of the test's hold on the
// factory; the shared one stays for the next test.
class TSharedContentRootTest : public TContentRootTest {
 protected:
  void OpenServices() override { OpenSharedProgramServices(mServices, mCairo, mFactory); }
};

}  // namespace ZR::Testing
