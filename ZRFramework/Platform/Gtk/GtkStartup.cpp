#include "ZRFramework/Platform/GtkStartup.h"

#include <gtk/gtk.h>

#include <atomic>
#include <string>

namespace ZR::Platform {

namespace {
std::atomic<bool> gQuitRequested{false};
// Set once StartGtk opened the display; the toolkit is asked nothing before.
std::atomic<bool> gStarted{false};
}

bool StartGtk() {
  static const bool started = [] {
    // gtk_init would otherwise set the locale from the environment, and with it the decimal
    // separator of every number the program formats or parses.
    gtk_disable_setlocale();
    return gtk_init_check(nullptr, nullptr) != FALSE;
  }();
  gStarted.store(started);
  return started;
}

std::string GetDisplayName() {
  if (!gStarted.load()) return {};
  GdkDisplay *display = gdk_display_get_default();
  const char *name = display != nullptr ? gdk_display_get_name(display) : nullptr;
  return name != nullptr ? name : std::string();
}

void RequestQuit() {
  gQuitRequested.store(true);
  // A loop blocked in its wait looks at the request only once something wakes it.
  g_main_context_wakeup(nullptr);
}

bool IsQuitRequested() { return gQuitRequested.load(); }

void WakeMainLoop() { g_main_context_wakeup(nullptr); }

}  // namespace ZR::Platform
