#pragma once
// The program itself (trx88-editor) as a child process for tests on an X server: its own
// folders under a temporary home, no desktop services a test server lacks, a MIDI backend that
// finds no server (unless the caller names one), and its standard output and error (where its
// debug output goes) in a file.
// The process is killed when the object goes while it still runs.
#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace ZR::Testing {

// This process's environment with each "NAME=value" of replaced in place of its own NAME.
std::vector<std::string> EnvironmentReplacing(const std::vector<std::string> &replaced);

class CEditorProcess {
 public:
  // Starts the program with the arguments; HOME and the XDG folders lie below home (which must
  // hold a "runtime" folder of mode 0700), the log is home/logName. Each "NAME=value" of
  // environment replaces the program's own setting of that variable (a test on a JACK server
  // gives JACK_DEFAULT_SERVER).
  CEditorProcess(const std::string &program, const std::string &home,
                 const std::vector<std::string> &arguments, const std::string &logName,
                 const std::vector<std::string> &environment = {});
  ~CEditorProcess();
  CEditorProcess(const CEditorProcess &) = delete;
  CEditorProcess &operator=(const CEditorProcess &) = delete;

  pid_t GetPid() const { return mPid; }
  // Whether WaitForExit has seen the process end.
  bool HasEnded() const { return mEnded; }

  // The exit code once the process ended within the time; nothing when it did not (it is then
  // killed by the destructor) or did not exit normally.
  std::optional<int> WaitForExit(std::chrono::milliseconds timeout);

  // What the program wrote so far.
  std::string ReadLog() const;
  // Whether the program wrote text within the time. What a running program logs after answering
  // another process can reach the file after that process ended.
  bool WaitForLog(const std::string &text, std::chrono::milliseconds timeout) const;

 private:
  pid_t mPid = -1;
  bool mEnded = false;
  std::string mLog;
};

}  // namespace ZR::Testing
