#pragma once
// The ways the session ends the program without going through its window: the signals SIGTERM
// (logout, shut-down, kill), SIGINT (Ctrl+C in a terminal) and SIGHUP (its terminal closed), and
// the display going away under it. Both end it the way its own exit does, so that its settings
// are stored and its MIDI ports closed.
#include <functional>
#include <memory>
#include <vector>

namespace ZR::Platform {

// While the object lives, SIGTERM, SIGINT and SIGHUP no longer end the process at once: each
// calls onSignal with the signal's number from the main loop of the thread that made the object
// (the user-interface thread), through GLib's Unix signal source, so that nothing of the program
// runs in a signal handler. A signal that arrives while no loop runs is handled by the next one.
// The signals' default action comes back when the object goes.
class LEndSignalWatch {
 public:
  using Handler = std::function<void(int signalNumber)>;

  explicit LEndSignalWatch(Handler onSignal);
  ~LEndSignalWatch();
  LEndSignalWatch(const LEndSignalWatch &) = delete;
  LEndSignalWatch &operator=(const LEndSignalWatch &) = delete;

  // "SIGTERM", "SIGINT", "SIGHUP"; the number for any other.
  static const char *GetSignalName(int signalNumber);

  struct SSource;

 private:
  Handler mOnSignal;
  std::vector<std::unique_ptr<SSource>> mSources;
};

// Closes the toolkit's own modal dialogs that are open (file choosers, message boxes) as if they
// were dismissed, so that the code that runs them goes on: an end request cannot be served while
// one of them holds the loop. The program's own windows are left alone.
void DismissToolkitDialogs();

// Ends the process at once with exit code 0, its standard streams flushed: no destructor or exit
// handler runs. For when everything that must outlive the process is stored.
[[noreturn]] void EndProcessNow();

// Once the display's connection is lost (its X server ended), the program cannot go back to its
// loop: onLost runs at once on the user-interface thread, from within the toolkit's call that
// found the connection gone, and must not touch the display; then the process ends with exit
// code 0. This replaces the toolkit's own handling, which ends the process with nothing stored.
// Call it once GTK has started; on a display other than X11 nothing changes. An empty handler
// gives the toolkit's handling back.
void SetDisplayLostHandler(std::function<void()> onLost);

}  // namespace ZR::Platform
