// The test-support helper that watches another process's top-level window and closes it as a
// window manager would, on a GTK window in a child process.
#include <gtk/gtk.h>

#include <chrono>
#include <string>

#include <gtest/gtest.h>

#include "ZRFramework/Platform/GtkStartup.h"
#include "tests/support/GuiChild.h"
#include "tests/support/X11TopLevel.h"
#include "tests/support/WaitLimits.h"

namespace ZR::Platform {
namespace {

using Testing::HasDisplay;
using Testing::LGuiChild;
using Testing::PrepareGtkEnvironment;

// Runs a GTK window in a child process and drives it from the test process through LX11TopLevel:
// find the window by process id, read its title and size, then ask it to close. The child's main
// loop ends only when the delete event arrives, and the text it returns comes back through Finish,
// which proves that the request reached the window's handler.
TEST(X11TopLevelGuiTest, FindsTheViewableWindowOfAProcessAndAsksItToClose) {
  if (!HasDisplay()) GTEST_SKIP() << "needs an X display: run under xvfb-run";
  ZR::Testing::LX11TopLevel x11;
  ASSERT_TRUE(x11.IsOpen());
  // Watching begins before the child starts, so its window cannot appear first.
  x11.Watch();
  LGuiChild child([] {
    PrepareGtkEnvironment();
    if (!StartGtk()) return std::string("no display");
    GtkWidget *window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_title(GTK_WINDOW(window), "ZR top-level \u00e9");
    GtkWidget *area = gtk_drawing_area_new();
    // The drawing area is the window's only content, so its requested size is the 300 by 200
    // expected below.
    gtk_widget_set_size_request(area, 300, 200);
    gtk_container_add(GTK_CONTAINER(window), area);
    bool closeAsked = false;
    g_signal_connect(window, "delete-event", G_CALLBACK(+[](GtkWidget *, GdkEvent *, gpointer data) {
                       *static_cast<bool *>(data) = true;
                       gtk_main_quit();
                       // TRUE stops GTK's default handling, which would destroy the window; the
                       // child does that itself after the main loop.
                       return TRUE;
                     }),
                     &closeAsked);
    gtk_widget_show_all(window);
    gtk_main();
    gtk_widget_destroy(window);
    return std::string(closeAsked ? "close asked" : "ended otherwise");
  });
  ASSERT_GT(child.GetPid(), 0);
  const unsigned long window = x11.WaitForViewable(child.GetPid(), ZR::Testing::kWaitLimit);
  ASSERT_NE(window, 0u);
  EXPECT_EQ(x11.GetTitle(window), "ZR top-level \u00e9");
  int width = 0;
  int height = 0;
  ASSERT_TRUE(x11.GetSize(window, width, height));
  EXPECT_EQ(width, 300);
  EXPECT_EQ(height, 200);
  EXPECT_TRUE(x11.SendDeleteWindow(window));
  std::string text;
  ASSERT_TRUE(child.Finish(ZR::Testing::kWaitLimitSeconds, text));
  EXPECT_EQ(text, "close asked");
}

}  // namespace
}  // namespace ZR::Platform
