#include "ZRFramework/Platform/GtkStartup.h"

#include <gtk/gtk.h>

#include <atomic>

namespace ZR::Platform {

namespace {
std::atomic<bool> gQuitRequested{false};
}

bool StartGtk() {
  static const bool started = [] {
    // gtk_init would otherwise set the locale from the environment, and with it the decimal
    // separator of every number the program formats or parses.
    gtk_disable_setlocale();
    return gtk_init_check(nullptr, nullptr) != FALSE;
  }();
  return started;
}

void RequestQuit() {
  gQuitRequested.store(true);
  // A loop blocked in its wait looks at the request only once something wakes it.
  g_main_context_wakeup(nullptr);
}

bool IsQuitRequested() { return gQuitRequested.load(); }

void WakeMainLoop() { g_main_context_wakeup(nullptr); }

}  // namespace ZR::Platform
