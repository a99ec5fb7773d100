// The main loop and the idle pass on GLib's default context.
#include <glib.h>

#include "ZRFramework/Platform/GtkStartup.h"
#include "ZRFramework/Platform/MainLoop.h"

namespace ZR::Platform {

namespace {

// A burst is this many passes at most: enough for work that one pass queues for the next, few
// enough that an application that always has "more" does not spin.
constexpr int kPassesPerBurst = 3;

// The idle pass whose pass runs on this thread now, if any.
thread_local const LIdlePass *tRunningPass = nullptr;

gboolean RunIdleSource(gpointer data) {
  return static_cast<LIdlePass *>(data)->RunOnce() ? G_SOURCE_CONTINUE : G_SOURCE_REMOVE;
}

}  // namespace

LIdlePass::LIdlePass(Pass pass) : mPass(std::move(pass)) {}

LIdlePass::~LIdlePass() {
  while (g_source_remove_by_user_data(this) != FALSE) {
  }
}

void LIdlePass::Arm() {
  mRestart.store(true);
  if (!mArmed.exchange(true)) {
    // g_idle_add_full may be called from any thread; it wakes the loop itself.
    g_idle_add_full(G_PRIORITY_DEFAULT_IDLE, &RunIdleSource, this, nullptr);
  }
}

void LIdlePass::Wake() {
  if (tRunningPass == this) return;
  Arm();
}

bool LIdlePass::RunOnce() {
  if (mRestart.exchange(false)) mCount = 0;
  bool more = false;
  {
    const LIdlePass *outer = tRunningPass;
    tRunningPass = this;
    // Nothing may unwind through GLib's dispatch: it would leave the context and this source
    // half-dispatched, and the idle pass would never run again.
    try {
      more = mPass(mCount == 0);
    } catch (...) {
      if (!mFailure) mFailure = std::current_exception();
      more = false;
    }
    tRunningPass = outer;
  }
  ++mCount;
  if (more && mCount < kPassesPerBurst) return true;
  mArmed.store(false);
  // Armed again while this pass ran: the burst starts over on this same source.
  if (mRestart.load() && !mArmed.exchange(true)) return true;
  return false;
}

void LIdlePass::RethrowFailure() {
  if (!mFailure) return;
  const std::exception_ptr failure = mFailure;
  mFailure = nullptr;
  std::rethrow_exception(failure);
}

void RunMainLoop(LIdlePass &idlePass) {
  while (!IsQuitRequested() && !idlePass.HasFailed()) g_main_context_iteration(nullptr, TRUE);
  idlePass.RethrowFailure();
}

}  // namespace ZR::Platform
