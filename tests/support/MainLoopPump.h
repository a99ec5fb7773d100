#pragma once
// Driving the GLib main loop from a test: until a condition holds, or whatever is ready now.
#include <glib.h>

#include <chrono>
#include <functional>

namespace ZR::Testing {

// Runs the main loop until done() holds or the time passed; false on time-out. The loop is
// woken at least every 20 ms, so that a condition set outside an event is seen.
inline bool PumpUntil(const std::function<bool()> &done, int milliseconds = 15000) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
  const guint tick = g_timeout_add(20, [](gpointer) -> gboolean { return G_SOURCE_CONTINUE; },
                                   nullptr);
  bool reached = done();
  while (!reached && std::chrono::steady_clock::now() < deadline) {
    g_main_context_iteration(nullptr, TRUE);
    reached = done();
  }
  g_source_remove(tick);
  return reached;
}

// Runs whatever is ready now.
inline void PumpPending() {
  while (g_main_context_pending(nullptr)) g_main_context_iteration(nullptr, FALSE);
}

}  // namespace ZR::Testing
