// The program itself on a screen smaller than its main window (an X server of the test's own,
// 800 x 600, with a window manager on it when the test's own display has one): the window keeps
// the size its descriptor asks, with its frame's corner on the screen, so that the user can move
// it to reach every control.
#include <sys/stat.h>

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/EditorProcess.h"
#include "tests/support/GuiChild.h"
#include "tests/support/WaitLimits.h"
#include "tests/support/X11TopLevel.h"
#include "tests/support/X11WindowFacts.h"
#include "tests/zr_app/AppTestSupport.h"
#include "tests/zr_app/PrivateXServer.h"

namespace ZR::Testing {
namespace {

using Platform::Testing::HasDisplay;

// An X server of the test's own with one screen of the given size (Xvfb on a free display),
// managed by openbox when asked.
class CSmallScreen {
 public:
  CSmallScreen(const std::string &size, bool managed) : mServer(size) {
    if (mServer.GetDisplay().empty()) return;
    const std::string display = mServer.GetDisplay();
    if (managed) {
      // The server takes any client of this machine; the test's own authority file names only
      // its display.
      mWindowManager.Start({"openbox", "--sm-disable"},
                           {"DISPLAY=" + display, "XAUTHORITY=/nonexistent"});
      LX11TopLevel x11(display);
      LX11WindowFacts facts(display);
      if (!x11.IsOpen() || !x11.WaitUntil([&] { return facts.WindowManagerRuns(); }, kWaitLimit)) {
        return;
      }
    }
    mDisplay = display;
  }
  ~CSmallScreen() {
    mWindowManager.Stop();
    mServer.Stop();
  }
  CSmallScreen(const CSmallScreen &) = delete;
  CSmallScreen &operator=(const CSmallScreen &) = delete;

  // Empty when the server or its window manager did not come up.
  const std::string &GetDisplay() const { return mDisplay; }

 private:
  CPrivateXServer mServer;
  CTestChild mWindowManager;
  std::string mDisplay;
};

TEST(EditorSmallScreenGuiTest, TheMainWindowKeepsItsSizeOnAScreenSmallerThanIt) {
  if (!HasDisplay()) GTEST_SKIP() << "needs an X display: run under xvfb-run";
  // A window manager on the small screen too when one manages the test's display.
  const bool managed = LX11WindowFacts().WindowManagerRuns();
  CSmallScreen screen("800x600", managed);
  ASSERT_FALSE(screen.GetDisplay().empty())
      << (managed ? "Xvfb or openbox did not start" : "Xvfb did not start");
  CTempFolder home;
  ASSERT_EQ(mkdir((home / "runtime").c_str(), 0700), 0);
  LX11TopLevel x11(screen.GetDisplay());
  ASSERT_TRUE(x11.IsOpen());
  x11.Watch();
  CEditorProcess editor(ZR_TEST_EDITOR_PROGRAM, home.Path(), {}, "editor.log",
                        {"DISPLAY=" + screen.GetDisplay(),
                         "XAUTHORITY=" + home.Path() + "/no-authority"});
  const unsigned long window = x11.WaitForViewable(editor.GetPid(), kWaitLimit);
  ASSERT_NE(window, 0u) << editor.ReadLog();
  int width = 0;
  int height = 0;
  ASSERT_TRUE(x11.GetSize(window, width, height));
  EXPECT_EQ(width, 1190);
  EXPECT_EQ(height, 725);
  // Its frame's corner, by which a window manager lets the user move it, is on the screen.
  RectT<int32_t> frame;
  ASSERT_TRUE(LX11WindowFacts(screen.GetDisplay()).GetFrameRect(window, frame));
  EXPECT_TRUE(frame.x >= 0 && frame.y >= 0 && frame.x < 800 && frame.y < 600)
      << frame.x << "," << frame.y;
  ASSERT_TRUE(x11.SendDeleteWindow(window));
  EXPECT_EQ(editor.WaitForExit(kWaitLimit), std::optional<int>(0)) << editor.ReadLog();
}

}  // namespace
}  // namespace ZR::Testing
