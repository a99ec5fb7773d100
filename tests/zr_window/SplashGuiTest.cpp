// The splash screen on a real X server: a window of the image's size in the middle of the screen
// while it runs, gone after Stop. Run in a child process.
#include <gtest/gtest.h>

#include <cstdio>
#include <regex>
#include <string>

#include "ZRFramework/System/SplashThread.h"
#include "ZRFramework/Utilities/Graphics/Bitmap.h"
#include "tests/support/GuiChild.h"
#include "tests/support/WaitLimits.h"

namespace ZR {
namespace {

using Platform::Testing::HasDisplay;
using Platform::Testing::LGuiChild;
using Platform::Testing::RunBounded;

// "x,y" of the first window of the size in xwininfo's tree, or "none".
std::string FindBySize(int width, int height) {
  const auto result = RunBounded({"xwininfo", "-root", "-tree"}, Testing::kWaitLimitSeconds);
  if (!result.ok) return "no xwininfo";
  const std::regex size(" " + std::to_string(width) + "x" + std::to_string(height) +
                        "\\+(-?[0-9]+)\\+(-?[0-9]+)");
  std::smatch match;
  if (!std::regex_search(result.output, match, size)) return "none";
  return match[1].str() + "," + match[2].str();
}

TEST(SplashGui, ShowsTheImageCentredOnTheScreenUntilStopped) {
  if (!HasDisplay()) GTEST_SKIP() << "needs an X display: run under xvfb-run";
  LGuiChild child([] {
    std::string debug;
    SplashThread splash({}, [&debug](std::string_view text) { debug += text; });
    splash.SetImage(LBitmap::CreateFilledBitmap({123, 77}, ColorRGBA(0.9F, 0.5F, 0.1F, 0.8F)));
    splash.Start();
    splash.SetProgress(40);
    splash.PostThreadMessage(kSplashSetBarColor, 0, 0x0000FF);
    const std::string shown = FindBySize(123, 77);
    splash.Stop();
    return shown + " " + FindBySize(123, 77) + (debug.empty() ? "" : " " + debug);
  });
  std::string text;
  ASSERT_TRUE(child.Finish(Testing::kWaitLimitSeconds, text)) << text;
  // The test server has no panels: the work area is the whole screen.
  const auto screen = RunBounded({"xdotool", "getdisplaygeometry"}, Testing::kWaitLimitSeconds);
  ASSERT_TRUE(screen.ok);
  int width = 0;
  int height = 0;
  ASSERT_EQ(std::sscanf(screen.output.c_str(), "%d %d", &width, &height), 2);
  EXPECT_EQ(text, std::to_string((width - 123) / 2) + "," + std::to_string((height - 77) / 2) +
                      " none");
}

}  // namespace
}  // namespace ZR
