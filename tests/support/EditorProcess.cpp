/*
 * Starts a program by fork and execve with a rebuilt environment and its output sent to a log
 * file, then lets the caller wait for its exit or for text in that log. The constructor does not
 * wait for the exec, so a failed start shows only later, as exit code 127. Waiting and destruction
 * share the pid and the ended flag, which together decide who reaps the child.
 */
#include "tests/support/EditorProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "tests/support/WaitLimits.h"

namespace ZR::Testing {

std::vector<std::string> EnvironmentReplacing(const std::vector<std::string> &replaced) {
  std::vector<std::string> environment = replaced;
  for (char **variable = environ; *variable != nullptr; ++variable) {
    const std::string text(*variable);
    // The name keeps its "=", so a replaced "HOME=/tmp/a" drops "HOME=/root" but leaves
    // "HOMEPAGE=x" alone.
    const std::string name = text.substr(0, text.find('=') + 1);
    bool kept = true;
    for (const std::string &own : replaced) kept = kept && own.rfind(name, 0) != 0;
    if (kept) environment.push_back(text);
  }
  return environment;
}

CEditorProcess::CEditorProcess(const std::string &program, const std::string &home,
                               const std::vector<std::string> &arguments,
                               const std::string &logName,
                               const std::vector<std::string> &extra)
    : mLog(home + "/" + logName) {
  // The test's own environment (display, its authority) with the program's folders and desktop
  // services replaced.
  std::vector<std::string> replaced = {
      "HOME=" + home,
      "XDG_CONFIG_HOME=" + home + "/config",
      "XDG_DATA_HOME=" + home + "/data",
      "XDG_RUNTIME_DIR=" + home + "/runtime",
      "XDG_DOCUMENTS_DIR=" + home + "/documents",
      "GSETTINGS_BACKEND=memory",
      "NO_AT_BRIDGE=1",
      "GDK_BACKEND=x11",
      "ZR_MIDI_BACKEND=jack",
      "JACK_DEFAULT_SERVER=trx88_editor_test_no_server",
  };
  for (const std::string &own : extra) {
    const std::string name = own.substr(0, own.find('=') + 1);
    // Erasing before appending leaves one entry per name, so the caller's value wins over the
    // default and a later duplicate over an earlier one.
    std::erase_if(replaced, [&](const std::string &e) { return e.rfind(name, 0) == 0; });
    replaced.push_back(own);
  }
  std::vector<std::string> environment = EnvironmentReplacing(replaced);
  std::vector<std::string> argv = {program};
  argv.insert(argv.end(), arguments.begin(), arguments.end());

  mPid = fork();
  if (mPid == 0) {
    const int log = open(mLog.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (log >= 0) {
      dup2(log, 2);
      dup2(log, 1);
    }
    std::vector<char *> args;
    for (std::string &a : argv) args.push_back(a.data());
    args.push_back(nullptr);
    std::vector<char *> env;
    for (std::string &e : environment) env.push_back(e.data());
    env.push_back(nullptr);
    execve(args[0], args.data(), env.data());
    // Reached only when execve fails; _exit keeps the child from running the test process's exit
    // handlers or flushing its copied buffers.
    _exit(127);
  }
}

CEditorProcess::~CEditorProcess() {
  // Once reaped, the pid may belong to another process, so it must not be signalled; a failed fork
  // leaves -1, which kill would take as every process.
  if (mPid > 0 && !mEnded) {
    kill(mPid, SIGKILL);
    waitpid(mPid, nullptr, 0);
  }
}

std::optional<int> CEditorProcess::WaitForExit(std::chrono::milliseconds timeout) {
  const int pidfd = static_cast<int>(syscall(SYS_pidfd_open, mPid, 0));
  if (pidfd < 0) return std::nullopt;
  // A pidfd turns readable when the process terminates, which bounds the wait without reaping; a
  // timeout leaves the child running.
  pollfd wait{pidfd, POLLIN, 0};
  const int ready = poll(&wait, 1, static_cast<int>(timeout.count()));
  close(pidfd);
  if (ready != 1) return std::nullopt;
  int status = 0;
  if (waitpid(mPid, &status, 0) != mPid) return std::nullopt;
  // Set before the status is examined, since a child ended by a signal is reaped too, though it
  // yields no exit code.
  mEnded = true;
  if (!WIFEXITED(status)) return std::nullopt;
  return WEXITSTATUS(status);
}

std::string CEditorProcess::ReadLog() const {
  std::ifstream in(mLog);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

bool CEditorProcess::WaitForLog(const std::string &text, std::chrono::milliseconds timeout) const {
  return PollUntil([&] { return ReadLog().find(text) != std::string::npos; }, timeout);
}

}  // namespace ZR::Testing
