// The cursors of the desktop's theme and of the program's PNG resources, made on a display.
#include <gdk/gdk.h>

#include <string>

#include <gtest/gtest.h>

#include "EmbeddedResources/RegisterPlatformTestResources.h"
#include "ZRFramework/Platform/GtkStartup.h"
#include "ZRFramework/Platform/WindowBackend.h"
#include "tests/support/GuiChild.h"
#include "tests/support/WaitLimits.h"

namespace ZR::Platform {
namespace {

using Testing::HasDisplay;
using Testing::LGuiChild;
using Testing::PrepareGtkEnvironment;

// Makes cursors inside an LGuiChild, which prepares the GTK environment and registers the
// resources before it starts GTK. Each step appends a word to one text, and the comparison at the
// end checks that text, so a failure shows the outcome of all steps together. Without a display
// the test is skipped.
TEST(CursorGuiTest, ResourceCursorsAreMadeOnceFromTheirPng) {
  if (!HasDisplay()) GTEST_SKIP() << "needs an X display: run under xvfb-run";
  LGuiChild child([] {
    PrepareGtkEnvironment();
    RegisterPlatformTestResources();
    if (!StartGtk()) return std::string("no display");
    std::string text;
    auto *drop = static_cast<GdkCursor *>(GetResourceCursor("drop.png"));
    if (drop == nullptr) return std::string("no drop cursor");
    text += gdk_cursor_get_cursor_type(drop) == GDK_CURSOR_IS_PIXMAP ? "image" : "not an image";
    // The same pointer for another spelling shows two things: the first cursor was kept, and the
    // lookup ignores case.
    text += GetResourceCursor("DROP.PNG") == drop ? " kept" : " made again";
    // Not there, and not a PNG.
    text += GetResourceCursor("missing.png") == nullptr ? " missing:none" : " missing:some";
    text += GetResourceCursor("Arrow.cur") == nullptr ? " cur:none" : " cur:some";
    text += GetNamedCursor("default") != nullptr ? " default" : " no default";
    ReleaseCursors();
    // Only a non-null result is checked after the release, since a new cursor may happen to land
    // at the old address.
    text += GetResourceCursor("drop.png") != nullptr ? " again" : " not again";
    ReleaseCursors();
    return text;
  });
  std::string text;
  ASSERT_TRUE(child.Finish(ZR::Testing::kWaitLimitSeconds, text)) << text;
  EXPECT_EQ(text, "image kept missing:none cur:none default again");
}

}  // namespace
}  // namespace ZR::Platform
