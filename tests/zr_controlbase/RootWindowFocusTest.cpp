// The focus that a tree of controls brings into its window: a control that took the focus while
// the tree was built keeps it once the tree is installed, whether the window had the keyboard
// focus then or gets it later, and the keys reach it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/ControlTestSupport.h"

namespace ZR::Testing {
namespace {

RCPtr<LControlDescriptor> TabStopField(const wchar_t *name, int32_t tabStop) {
  DescriptorSpec spec{name};
  spec.layout = FixedLayout(30.0 * tabStop, 0, 20, 20);
  spec.layout->tabStop = tabStop;
  return MakeDescriptor(spec);
}

// The parameter: whether the window had the keyboard focus when the tree was installed (bare)
// or gets it afterwards (a window manager activates the window later).
class RootWindowInstalledFocusTest : public ControlBaseTest,
                                     public ::testing::WithParamInterface<bool> {};

TEST_P(RootWindowInstalledFocusTest, AControlFocusedWhileTheTreeWasBuiltKeepsTheFocusAndTheKeys) {
  DescriptorSpec spec{L"root"};
  spec.layout = FixedLayout(0, 0, 400, 300);
  spec.children = {TabStopField(L"first", 1), TabStopField(L"note", 2), TabStopField(L"octave", 3)};
  const RCPtr<LRootWindow> window = MakeRootWindow({400, 300});
  Native().mHasFocus = GetParam();
  RCPtr<LControl> root;
  LControl::Create<LTestControl>(root, nullptr, MakeDescriptor(spec), window);
  root->SetRootWindow(window);
  // A control of the tree takes the focus while the tree is made, as an editor showing its
  // first entry does.
  const RCPtr<LTestControl> note(dynamic_cast<LTestControl *>(root->GetChild(L"note").Get()));
  note->SetFocus(true);
  window->SetRootControl(root);
  window->ProcessLayoutQueue(INT32_MAX);
  if (!GetParam()) window->RestoreFocus();

  ASSERT_EQ(window->GetFocusControl().Get(), note.Get());
  note->mKeyDownAnswer = S_OK;
  window->DispatchKey(KeyCode::FromCharacter(L'o', kModifierCtrl));
  EXPECT_EQ(note->mEvents, std::vector<std::string>({"key " + std::to_string(
                                                        KeyCode::FromCharacter(L'o', kModifierCtrl).code)}));
  note->mKeyDownAnswer = 1;
  window->DispatchKey(KeyCode(0x09, true, 0, 0));
  EXPECT_EQ(window->GetFocusControl().Get(), root->GetChild(L"octave").Get());
  EXPECT_FALSE(note->HasFocus());
}

INSTANTIATE_TEST_SUITE_P(WindowFocus, RootWindowInstalledFocusTest, ::testing::Bool(),
                         [](const auto &info) {
                           return std::string(info.param ? "FocusedWhenInstalled"
                                                          : "FocusedLater");
                         });

}  // namespace
}  // namespace ZR::Testing
