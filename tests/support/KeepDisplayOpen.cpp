// Added to a GUI test executable, this keeps one connection to the X server open for the whole
// run. An X server such as Xvfb resets itself whenever its last client leaves, and refuses
// connections while it does: a test's child process or tool that connects just after another
// one left would then find no display.
// gtest first: Xlib's macros (None) would break its headers.
#include <gtest/gtest.h>

#include <X11/Xlib.h>

namespace {

class CDisplayKeeper : public ::testing::Environment {
 public:
  void SetUp() override { mDisplay = XOpenDisplay(nullptr); }
  void TearDown() override {
    if (mDisplay != nullptr) XCloseDisplay(mDisplay);
    mDisplay = nullptr;
  }

 private:
  Display *mDisplay = nullptr;
};

[[maybe_unused]] ::testing::Environment *const gDisplayKeeper =
    ::testing::AddGlobalTestEnvironment(new CDisplayKeeper);

}  // namespace
