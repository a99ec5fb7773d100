#pragma once
// An X server of a test's own: Xvfb on a free display with one screen of the given size, which
// the test can take away, and programs started on it in the test's environment.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "tests/support/EditorProcess.h"
#include "tests/support/WaitLimits.h"

namespace ZR::Testing {

// A program of the test's own, ended (and waited for) with the object.
class CTestChild {
 public:
  CTestChild() = default;
  ~CTestChild() { Stop(); }
  CTestChild(const CTestChild &) = delete;
  CTestChild &operator=(const CTestChild &) = delete;

  // Starts the program (found on the PATH) in the test's environment with the variables given
  // replaced, its standard input and error on /dev/null and its standard output on outputFd
  // when one is given; otherFd is closed in the program.
  void Start(const std::vector<std::string> &argv, const std::vector<std::string> &replaced,
             int outputFd = -1, int otherFd = -1) {
    const std::vector<std::string> environment = EnvironmentReplacing(replaced);
    std::vector<char *> args;
    for (const std::string &arg : argv) args.push_back(const_cast<char *>(arg.c_str()));
    args.push_back(nullptr);
    std::vector<char *> env;
    for (const std::string &variable : environment) {
      env.push_back(const_cast<char *>(variable.c_str()));
    }
    env.push_back(nullptr);
    mPid = fork();
    if (mPid != 0) return;
    const int null = open("/dev/null", O_RDWR);
    dup2(null, 0);
    dup2(null, 2);
    dup2(outputFd >= 0 ? outputFd : null, 1);
    if (otherFd >= 0) close(otherFd);
    execvpe(args[0], args.data(), env.data());
    _exit(127);
  }
  // Ends the program and waits for it.
  void Stop() {
    if (mPid <= 0) return;
    kill(mPid, SIGTERM);
    waitpid(mPid, nullptr, 0);
    mPid = -1;
  }

 private:
  pid_t mPid = -1;
};

class CPrivateXServer {
 public:
  // size: the screen's, "<width>x<height>".
  explicit CPrivateXServer(const std::string &size = "1600x1200") {
    int fds[2];
    if (pipe(fds) != 0) return;
    // Xvfb writes its display number once it accepts connections.
    mServer.Start({"Xvfb", "-displayfd", "1", "-screen", "0", size + "x24", "-nolisten", "tcp"}, {}, fds[1],
                  fds[0]);
    close(fds[1]);
    std::string number;
    pollfd entry{fds[0], POLLIN, 0};
    char c = 0;
    while (poll(&entry, 1, kWaitLimitMs) == 1 && read(fds[0], &c, 1) == 1 && c != '\n') {
      number += c;
    }
    close(fds[0]);
    if (!number.empty()) mDisplay = ":" + number;
  }
  CPrivateXServer(const CPrivateXServer &) = delete;
  CPrivateXServer &operator=(const CPrivateXServer &) = delete;

  // Empty when the server did not come up.
  const std::string &GetDisplay() const { return mDisplay; }
  // Ends the server and waits for it.
  void Stop() { mServer.Stop(); }

 private:
  CTestChild mServer;
  std::string mDisplay;
};

}  // namespace ZR::Testing
