// GTK's start-up and the display's keymap, each in a child process with GTK of its own.
#include <clocale>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "tests/support/GuiChild.h"
#include "ZRFramework/Platform/FileDialogBackend.h"
#include "ZRFramework/Platform/GtkStartup.h"
#include "ZRFramework/Platform/KeyTranslation.h"
#include "tests/support/WaitLimits.h"

namespace ZR::Platform {
namespace {

using Testing::HasDisplay;
using Testing::LGuiChild;
using Testing::PrepareGtkEnvironment;

constexpr int kChildSeconds = ZR::Testing::kWaitLimitSeconds;

std::string RunInChild(const std::function<std::string()> &body) {
  LGuiChild child(body);
  std::string text;
  EXPECT_TRUE(child.Finish(kChildSeconds, text)) << "the child did not end normally";
  return text;
}

TEST(GtkStartup, StartsOnceWithTheDisplayAndLeavesTheLocaleAlone) {
  if (!HasDisplay()) {
    GTEST_SKIP() << "needs an X display: run under xvfb-run";
  }
  const std::string text = RunInChild([] {
    PrepareGtkEnvironment();
    // A locale that setlocale(LC_ALL, "") would take up from the environment.
    setenv("LC_ALL", "C.UTF-8", 1);
    const bool first = StartGtk();
    const bool second = StartGtk();
    return std::string(first ? "1" : "0") + (second ? "1" : "0") + " " +
           std::setlocale(LC_ALL, nullptr);
  });
  EXPECT_EQ(text, "11 C");
}

TEST(GtkStartup, ReportsAMissingDisplayAndDialogsAreUnavailable) {
  const std::string text = RunInChild([] {
    PrepareGtkEnvironment();
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    const bool started = StartGtk();
    FileDialogRequest request;
    request.title = "never shown";
    const FileDialogResult result = CreateGtkFileDialogBackend()->RunFileDialog(request);
    return std::string(started ? "started" : "no display") +
           (result.outcome == FileDialogOutcome::Unavailable ? " unavailable" : " shown");
  });
  EXPECT_EQ(text, "no display unavailable");
}

TEST(GdkKeymap, FindsTheVirtualKeyOfTheUnshiftedKey) {
  if (!HasDisplay()) {
    GTEST_SKIP() << "needs an X display: run under xvfb-run";
  }
  // Hardware keycodes of the X server's standard (evdev) keymap: 10 the "1" key, 38 "A",
  // 32 "O", 87 keypad 1.
  struct Case {
    uint32_t keyval;
    uint16_t keycode;
    uint8_t group;
    uint32_t virtualKey;
  };
  static const Case cases[] = {
      {0x0021, 10, 0, 49},   // "!" is Shift+1
      {0x0041, 38, 0, 65},   // "A"
      {0x06dd, 32, 1, 79},   // Cyrillic "shcha" on the O key, second group: from the first
      {0xffb1, 87, 0, 97},   // keypad 1 with Num Lock
      {0xff9c, 87, 0, 35},   // keypad End without it
      {0xff0d, 36, 0, 13},   // Return types nothing: its own virtual key
      {0x0021, 0, 0, 0},     // no such key
  };
  const std::string text = RunInChild([] {
    PrepareGtkEnvironment();
    if (!StartGtk()) {
      return std::string("no display");
    }
    std::string found;
    for (const Case &c : cases) {
      found += std::to_string(VirtualKeyFromGdkKeyEvent(c.keyval, c.keycode, c.group)) + " ";
    }
    return found;
  });
  std::string expected;
  for (const Case &c : cases) {
    expected += std::to_string(c.virtualKey) + " ";
  }
  EXPECT_EQ(text, expected);
}

}  // namespace
}  // namespace ZR::Platform
