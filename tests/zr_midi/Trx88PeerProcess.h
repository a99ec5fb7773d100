#pragma once
// The test peer program (tests/support/trx88_peer) run as a child process: started with a pipe
// on its standard output, on which it says READY with its JACK client name, and ended with
// SIGTERM.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>

extern char **environ;

namespace ZR::midi_test {

class Trx88PeerProcess {
 public:
  using Clock = std::chrono::steady_clock;

  explicit Trx88PeerProcess(std::string program) : mProgram(std::move(program)) {}
  Trx88PeerProcess(const Trx88PeerProcess &) = delete;
  Trx88PeerProcess &operator=(const Trx88PeerProcess &) = delete;

  // Empty when the peer runs and has said READY; otherwise why not.
  std::string Start(const std::vector<std::string> &arguments,
                    std::chrono::milliseconds limit = std::chrono::seconds(10)) {
    int pipeFds[2];
    if (::pipe2(pipeFds, O_CLOEXEC) != 0) return "pipe failed";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    std::vector<std::string> all{mProgram};
    all.insert(all.end(), arguments.begin(), arguments.end());
    std::vector<char *> argv;
    for (std::string &argument : all) argv.push_back(argument.data());
    argv.push_back(nullptr);
    const int spawned =
        posix_spawn(&mPid, mProgram.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeFds[1]);
    mOutput = pipeFds[0];
    if (spawned != 0) {
      mPid = -1;
      return "the peer could not be started";
    }
    std::string line;
    if (!ReadUntil(Clock::now() + limit, &line) || line.rfind("READY ", 0) != 0) {
      return "the peer did not say READY (is a JACK server running, or is its name taken?): \"" +
             line + "\"";
    }
    mName = line.substr(6);
    return {};
  }

  // Ends the peer with SIGTERM; true when it exited with status 0 in time. Its JACK client is
  // gone from the server when this returns.
  bool Stop(std::chrono::milliseconds limit = std::chrono::seconds(10)) {
    if (mPid <= 0) return false;
    ::kill(mPid, SIGTERM);
    // Its standard output closes when it has exited.
    const bool ended = ReadUntil(Clock::now() + limit, nullptr);
    if (!ended) ::kill(mPid, SIGKILL);
    int status = 0;
    ::waitpid(mPid, &status, 0);
    mPid = -1;
    return ended && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  }

  ~Trx88PeerProcess() {
    Stop();
    if (mOutput >= 0) ::close(mOutput);
  }

  const std::string &GetName() const { return mName; }

 private:
  // Reads one line into line (line given), or up to the end of the output (line null).
  bool ReadUntil(Clock::time_point deadline, std::string *line) {
    for (;;) {
      const auto left =
          std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
      if (left.count() <= 0) return false;
      pollfd descriptor{mOutput, POLLIN, 0};
      if (::poll(&descriptor, 1, static_cast<int>(left.count())) <= 0) continue;
      char c = 0;
      const ssize_t n = ::read(mOutput, &c, 1);
      if (n <= 0) return line == nullptr;
      if (line != nullptr) {
        if (c == '\n') return true;
        *line += c;
      }
    }
  }

  const std::string mProgram;
  pid_t mPid = -1;
  int mOutput = -1;
  std::string mName;
};

}  // namespace ZR::midi_test
