#pragma once
// Support of the tests that need a display. GTK runs only in child processes: a dialog that
// never closes is ended by its process id, and each child starts GTK afresh. Outside programs
// (xdotool) run under a time limit, so a step that cannot be done fails instead of hanging.
#include <sys/types.h>

#include <functional>
#include <string>
#include <vector>

namespace ZR::Platform::Testing {

// Whether an X display is there to test on; the tests that need one are skipped otherwise.
bool HasDisplay();

// Makes GTK in this process use X (xdotool drives only X windows) without the desktop services
// that a test server lacks: no settings daemon, no accessibility bus.
void PrepareGtkEnvironment();

// A child process that runs a body and hands its text back.
class LGuiChild {
 public:
  explicit LGuiChild(const std::function<std::string()> &body);
  ~LGuiChild();
  LGuiChild(const LGuiChild &) = delete;
  LGuiChild &operator=(const LGuiChild &) = delete;

  pid_t GetPid() const { return mPid; }

  // Waits at most `seconds` for the body's text and the child's end. False, with the child
  // killed, when it did not end in time or did not end normally.
  bool Finish(int seconds, std::string &text);

 private:
  pid_t mPid = -1;
  int mReadFd = -1;
};

struct SCommandResult {
  bool ok = false;       // exit status 0 within the time
  std::string output;    // standard output
};

// Runs a program from the PATH with its arguments, ended after `seconds`.
SCommandResult RunBounded(const std::vector<std::string> &args, int seconds);

// Runs xdotool with the arguments, bounded to the tests' wait limit (WaitLimits.h). On failure
// it adds a test failure naming the command and returns false; `output`, when given, gets the
// first line it printed.
bool Xdotool(const std::vector<std::string> &args, std::string *output = nullptr);

}  // namespace ZR::Platform::Testing
