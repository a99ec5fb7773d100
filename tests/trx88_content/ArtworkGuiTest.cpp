// The host finds the drawn icons and drop cursors under the names it asks for, and GTK takes
// them: every window's icons in four sizes, the drop cursors as images.
#include <gdk/gdk.h>

#include <string>

#include <gtest/gtest.h>

#include "EmbeddedResources/RegisterEmbeddedResources_trx88_editor_artwork.h"
#include "ZRFramework/Application/AppCursors.h"
#include "ZRFramework/Platform/Desktop.h"
#include "ZRFramework/Platform/GtkStartup.h"
#include "ZRFramework/Platform/WindowBackend.h"
#include "ZRFramework/System/CursorNames.h"
#include "tests/support/GuiChild.h"
#include "tests/support/WaitLimits.h"

namespace ZR {
namespace {

using Platform::Testing::HasDisplay;
using Platform::Testing::LGuiChild;
using Platform::Testing::PrepareGtkEnvironment;

TEST(ArtworkGuiTest, TheHostTakesTheDrawnIconsAndDropCursors) {
  if (!HasDisplay()) GTEST_SKIP() << "needs an X display: run under xvfb-run";
  LGuiChild child([] {
    PrepareGtkEnvironment();
    ::RegisterEmbeddedResources_trx88_editor_artwork();
    if (!Platform::StartGtk()) return std::string("no display");
    std::string text = "icons " + std::to_string(Platform::SetDefaultWindowIcons());
    for (const StringT<wchar_t, char> *name : {&UI_CURSOR_DROP_MOVE, &UI_CURSOR_DROP_COPY}) {
      auto *cursor = static_cast<GdkCursor *>(GetAppCursor(*name, GetPlatformCursorSource()));
      text += cursor != nullptr && gdk_cursor_get_cursor_type(cursor) == GDK_CURSOR_IS_PIXMAP
                  ? " image"
                  : " none";
    }
    Platform::ReleaseCursors();
    return text;
  });
  std::string text;
  ASSERT_TRUE(child.Finish(ZR::Testing::kWaitLimitSeconds, text)) << text;
  EXPECT_EQ(text, "icons 4 image image");
}

}  // namespace
}  // namespace ZR
