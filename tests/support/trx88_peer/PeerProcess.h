#pragma once
// The test peer program (trx88_peer: echo peer or controller emulator) run as a child process,
// with a pipe to its standard input and one from its standard output. It says READY with its JACK
// client name when its ports exist, answers command lines on its input, and is ended with
// SIGTERM: a JACK client killed outright leaves the server waiting on it for a while, which
// disturbs every other client's cycles.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>

#include "tests/support/WaitLimits.h"

extern char **environ;

namespace ZR::Testing {

class CPeerProcess {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr std::chrono::milliseconds kWait = kWaitLimit;

  explicit CPeerProcess(std::string program) : mProgram(std::move(program)) {}
#ifdef ZR_TRX88_PEER_PATH
  // The peer program that the test's build names.
  CPeerProcess() : CPeerProcess(ZR_TRX88_PEER_PATH) {}
#endif
  CPeerProcess(const CPeerProcess &) = delete;
  CPeerProcess &operator=(const CPeerProcess &) = delete;

  ~CPeerProcess() {
    Stop();
    for (int fd : {mInput, mOutput}) {
      if (fd >= 0) ::close(fd);
    }
  }

  // Empty when the program runs and has said READY; otherwise what went wrong.
  std::string Start(const std::vector<std::string> &arguments) {
    // A command written to a program that has died must fail the test, not end it.
    ::signal(SIGPIPE, SIG_IGN);
    int toChild[2];
    int fromChild[2];
    if (::pipe2(toChild, O_CLOEXEC) != 0) return "pipe failed";
    if (::pipe2(fromChild, O_CLOEXEC) != 0) {
      ::close(toChild[0]);
      ::close(toChild[1]);
      return "pipe failed";
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, toChild[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, fromChild[1], STDOUT_FILENO);
    std::vector<std::string> all{mProgram};
    all.insert(all.end(), arguments.begin(), arguments.end());
    std::vector<char *> argv;
    for (std::string &argument : all) argv.push_back(argument.data());
    argv.push_back(nullptr);
    const int spawned =
        posix_spawn(&mPid, mProgram.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(toChild[0]);
    ::close(fromChild[1]);
    mInput = toChild[1];
    mOutput = fromChild[0];
    if (spawned != 0) {
      mPid = -1;
      return "the peer program could not be started";
    }
    std::string line;
    if (!ReadLine(Clock::now() + kWait, line) || line.rfind("READY ", 0) != 0) {
      return "the peer program did not say READY (is a JACK server running, or is its name "
             "taken?): \"" +
             line + "\"";
    }
    mName = line.substr(6);
    return {};
  }

  // Sends a command line and returns the first answer line that starts with prefix (the lines
  // it prints about received messages in between are skipped); empty on timeout.
  std::string Ask(const std::string &command, const std::string &prefix) {
    const std::string line = command + "\n";
    if (::write(mInput, line.data(), line.size()) != static_cast<ssize_t>(line.size())) return {};
    return WaitForLine([&](const std::string &l) { return l.rfind(prefix, 0) == 0; },
                       Clock::now() + kWait);
  }

  // The first line from now on that contains text; empty when none came before the timeout.
  std::string WaitForLineWith(const std::string &text, Clock::duration timeout) {
    return WaitForLine([&](const std::string &l) { return l.find(text) != std::string::npos; },
                       Clock::now() + timeout);
  }

  // Ends the program with SIGTERM; true when it exited with status 0 in time. Its JACK client
  // is gone from the server when this returns.
  bool Stop() {
    if (mPid <= 0) return false;
    ::kill(mPid, SIGTERM);
    std::string rest;
    bool ended = false;
    const auto deadline = Clock::now() + kWait;
    // Its standard output closes when it has exited.
    while (!ended && Clock::now() < deadline) ended = !ReadLine(deadline, rest) && mEnded;
    if (!ended) ::kill(mPid, SIGKILL);
    int status = 0;
    ::waitpid(mPid, &status, 0);
    mPid = -1;
    return ended && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  }

  const std::string &GetName() const { return mName; }

 private:
  template <class Match>
  std::string WaitForLine(Match match, Clock::time_point deadline) {
    std::string line;
    while (ReadLine(deadline, line)) {
      if (match(line)) return line;
    }
    return {};
  }

  // One line, without its newline; false at the deadline or at the end of the output.
  bool ReadLine(Clock::time_point deadline, std::string &line) {
    line.clear();
    for (;;) {
      const size_t newline = mBuffer.find('\n');
      if (newline != std::string::npos) {
        line = mBuffer.substr(0, newline);
        mBuffer.erase(0, newline + 1);
        return true;
      }
      const auto left =
          std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
      if (left.count() <= 0 || mEnded) return false;
      pollfd descriptor{mOutput, POLLIN, 0};
      if (::poll(&descriptor, 1, static_cast<int>(left.count())) <= 0) continue;
      char chunk[4096];
      const ssize_t n = ::read(mOutput, chunk, sizeof chunk);
      if (n <= 0) {
        mEnded = true;
        return false;
      }
      mBuffer.append(chunk, static_cast<size_t>(n));
    }
  }

  const std::string mProgram;
  pid_t mPid = -1;
  int mInput = -1;
  int mOutput = -1;
  bool mEnded = false;
  std::string mBuffer;
  std::string mName;
};

}  // namespace ZR::Testing
