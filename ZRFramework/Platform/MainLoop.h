#pragma once
// The program's main loop (GLib's default context) and the application's idle pass on it.
//
// The idle pass runs from a low-priority idle source, so that it runs only once events and
// timers have been served. Arming it starts a burst of at most three passes, the first of them
// told so; a pass that has nothing more to do ends the burst early. Arming it again restarts the
// burst. It is armed by the windows' activity, their timer (which runs only while a control has
// timed work) and, from any thread, by every notification posted for the user-interface thread
// (Wake). Between those the process sleeps.
//
// A pass that raises ends its burst there: the exception never crosses GLib's dispatch. It is
// kept for the main loop, which ends and raises it to its caller (the application's run step,
// which shows the error and exits in order). Passes armed meanwhile, in a nested loop such as a
// dialog's, still run.
#include <atomic>
#include <exception>
#include <functional>

namespace ZR::Platform {

class LIdlePass {
 public:
  // Does one pass; true when it wants another. A pass that stops itself for good (the
  // application is ending) returns false.
  using Pass = std::function<bool(bool firstPass)>;

  explicit LIdlePass(Pass pass);
  // Removes a pending burst. On the user-interface thread, once no other thread arms it.
  ~LIdlePass();
  LIdlePass(const LIdlePass &) = delete;
  LIdlePass &operator=(const LIdlePass &) = delete;

  // Starts a burst, or restarts the one running. Any thread.
  void Arm();
  // Something was queued for the idle pass: Arm, except from inside one of this idle pass's own
  // passes, whose answer already says whether another pass follows (so that work which queues
  // work for the next pass cannot keep the process spinning). Any thread.
  void Wake();
  // True while a burst is pending.
  bool IsArmed() const { return mArmed.load(); }

  // The source's callback: one pass of the burst; true to stay.
  bool RunOnce();

  // Whether a pass raised an exception that the main loop has not taken yet.
  bool HasFailed() const { return static_cast<bool>(mFailure); }
  // Raises the kept exception and forgets it; returns when there is none. User-interface thread.
  void RethrowFailure();

 private:
  Pass mPass;
  std::atomic<bool> mArmed{false};    // a source of this pass is attached
  std::atomic<bool> mRestart{false};  // armed since the burst's last pass began
  int mCount = 0;  // passes of this burst so far; user-interface thread only
  std::exception_ptr mFailure;  // the first pass that raised; user-interface thread only
};

// Serves the main loop until RequestQuit (GtkStartup.h), or until a pass of the idle pass
// raises: that exception is raised from here, once the loop has ended.
void RunMainLoop(LIdlePass &idlePass);

}  // namespace ZR::Platform
