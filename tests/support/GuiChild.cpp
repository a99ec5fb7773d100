#include "tests/support/GuiChild.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <exception>

#include "tests/support/WaitLimits.h"

#include "ZRFramework/Utilities/Sanitizers.h"
#ifdef ZR_ADDRESS_SANITIZER
#include <sanitizer/lsan_interface.h>
#endif

extern char **environ;

namespace ZR::Platform::Testing {

namespace {

void WriteAll(int fd, const std::string &text) {
  size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) {
      continue;
    }
    if (n <= 0) {
      return;
    }
    done += static_cast<size_t>(n);
  }
}

// Reads until the end of the stream or the deadline; true at the end of the stream.
bool ReadUntilEnd(int fd, std::chrono::steady_clock::time_point deadline, std::string &text) {
  char buffer[4096];
  while (true) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
      return false;
    }
    pollfd entry{fd, POLLIN, 0};
    const int ready = poll(&entry, 1, static_cast<int>(left.count()));
    if (ready < 0 && errno == EINTR) {
      continue;
    }
    if (ready <= 0) {
      return false;
    }
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) {
      continue;
    }
    if (n <= 0) {
      return n == 0;
    }
    text.append(buffer, static_cast<size_t>(n));
  }
}

}  // namespace

bool HasDisplay() {
  const char *display = std::getenv("DISPLAY");
  return display != nullptr && *display != '\0';
}

void PrepareGtkEnvironment() {
  setenv("GDK_BACKEND", "x11", 1);
  setenv("GSETTINGS_BACKEND", "memory", 0);
  setenv("NO_AT_BRIDGE", "1", 0);
}

LGuiChild::LGuiChild(const std::function<std::string()> &body) {
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) {
    return;
  }
  const pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    int status = 0;
    try {
      WriteAll(fds[1], body());
    } catch (const std::exception &) {
      status = 1;
    }
#ifdef ZR_ADDRESS_SANITIZER
    // _exit skips the leak check that a normal exit runs; the child's own code is checked here
    // (it ends the child with an error status when something leaked).
    __lsan_do_leak_check();
#endif
    // Leave without running the test program's exit handlers, which belong to the parent.
    _exit(status);
  }
  close(fds[1]);
  if (pid < 0) {
    close(fds[0]);
    return;
  }
  mPid = pid;
  mReadFd = fds[0];
}

LGuiChild::~LGuiChild() {
  if (mPid > 0) {
    kill(mPid, SIGKILL);
    waitpid(mPid, nullptr, 0);
  }
  if (mReadFd >= 0) {
    close(mReadFd);
  }
}

bool LGuiChild::Finish(int seconds, std::string &text) {
  if (mPid <= 0) {
    return false;
  }
  const bool ended =
      ReadUntilEnd(mReadFd, std::chrono::steady_clock::now() + std::chrono::seconds(seconds), text);
  if (!ended) {
    kill(mPid, SIGKILL);
  }
  int status = 0;
  waitpid(mPid, &status, 0);
  mPid = -1;
  return ended && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

SCommandResult RunBounded(const std::vector<std::string> &args, int seconds) {
  SCommandResult result;
  // coreutils' timeout ends the program (and kills it 2 s later if it ignores that).
  std::vector<std::string> command = {"timeout", "-k", "2", std::to_string(seconds)};
  command.insert(command.end(), args.begin(), args.end());
  std::vector<char *> argv;
  for (std::string &arg : command) {
    argv.push_back(arg.data());
  }
  argv.push_back(nullptr);

  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) {
    return result;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
  pid_t pid = -1;
  const int spawned = posix_spawnp(&pid, "timeout", &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(fds[1]);
  if (spawned != 0) {
    close(fds[0]);
    return result;
  }
  // timeout bounds the program; the margin only guards against a stuck timeout itself.
  const bool ended = ReadUntilEnd(
      fds[0], std::chrono::steady_clock::now() + std::chrono::seconds(seconds + 5), result.output);
  close(fds[0]);
  if (!ended) {
    kill(pid, SIGKILL);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  result.ok = ended && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  return result;
}

bool Xdotool(const std::vector<std::string> &args, std::string *output) {
  std::vector<std::string> command = {"xdotool"};
  command.insert(command.end(), args.begin(), args.end());
  // A search that waits for its window walks the window tree while the program's windows come
  // and go: a window gone between being listed and being read ends xdotool on an X error
  // (BadWindow), as one closing while the next opens does. The search is made again then,
  // within the one limit. (Without --sync a search that finds nothing fails too, and is final.)
  const bool search = !args.empty() && args.front() == "search" &&
                      std::find(args.begin(), args.end(), "--sync") != args.end();
  const auto deadline = ZR::Testing::WaitDeadline();
  SCommandResult result = RunBounded(command, ZR::Testing::kWaitLimitSeconds);
  while (!result.ok && search && std::chrono::steady_clock::now() < deadline) {
    result = RunBounded(command, ZR::Testing::kWaitLimitSeconds);
  }
  if (!result.ok) {
    std::string text;
    for (const std::string &arg : command) text += arg + " ";
    ADD_FAILURE() << "failed or timed out: " << text;
    return false;
  }
  if (output != nullptr) *output = result.output.substr(0, result.output.find('\n'));
  return true;
}

}  // namespace ZR::Platform::Testing
