#pragma once
// Driving the GLib main loop from a test: until a condition holds, or whatever is ready now;
// and a watchdog that bounds a loop which only something under test can wake or end.
#include <glib.h>

#include <chrono>
#include <functional>

#include "ZRFramework/Platform/GtkStartup.h"
#include "tests/support/WaitLimits.h"

namespace ZR::Testing {

// Runs the main loop until done() holds or the time passed; false on time-out. The loop is
// woken at least every 20 ms, so that a condition set outside an event is seen.
inline bool PumpUntil(const std::function<bool()> &done, int milliseconds = kWaitLimitMs) {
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

// Bounds a test's wait on the main loop without waking the loop before its time, so that a test
// sees whether the code under test wakes it.
class CLoopWatchdog {
 public:
  explicit CLoopWatchdog(guint milliseconds = kWaitLimitMs)
      : mSource(g_timeout_add(milliseconds, &CLoopWatchdog::Fire, this)) {}
  ~CLoopWatchdog() {
    if (!mFired) g_source_remove(mSource);
  }
  CLoopWatchdog(const CLoopWatchdog &) = delete;
  CLoopWatchdog &operator=(const CLoopWatchdog &) = delete;

  // Serves the loop, sleeping until something wakes it, until the condition holds; false when
  // the watchdog fired first.
  template <class Condition>
  bool ServeUntil(Condition condition) {
    while (!condition()) {
      if (mFired) return false;
      g_main_context_iteration(nullptr, TRUE);
    }
    return true;
  }
  bool Fired() const { return mFired; }
  // From here on a firing watchdog also ends the program's main loop, for good: the process's
  // quit request cannot be taken back, but a test that got there has failed already.
  void EndTheMainLoopWhenFiring() { mQuits = true; }

 private:
  static gboolean Fire(gpointer data) {
    auto *self = static_cast<CLoopWatchdog *>(data);
    self->mFired = true;
    if (self->mQuits) Platform::RequestQuit();
    return G_SOURCE_REMOVE;
  }

  guint mSource;
  bool mFired = false;
  bool mQuits = false;
};

}  // namespace ZR::Testing
