#pragma once
// A named pipe (FIFO) in a test's folder, and a bounded call for code that must not wait on one.
//
// Opening a pipe for reading waits until some process opens it for writing, so a reader that
// treats it as a file hangs. FinishesWithin runs the call on the calling thread (the user
// interface's own, where that is what runs the reader) while a watcher waits beside it; past
// the limit the watcher plays the writer, opening the pipe for writing and closing it again, as
// often as needed, so that every waiting reader goes on and sees an empty pipe. The call then
// ends and the test fails instead of hanging.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <utility>

#include <gtest/gtest.h>

#include "tests/support/WaitLimits.h"

namespace ZR::Platform::Testing {

class CNamedPipe {
 public:
  explicit CNamedPipe(std::string path) : mPath(std::move(path)) {
    if (mkfifo(mPath.c_str(), 0600) != 0) {
      ADD_FAILURE() << "cannot make the named pipe " << mPath << ": " << std::strerror(errno);
    }
  }
  CNamedPipe(const CNamedPipe &) = delete;
  CNamedPipe &operator=(const CNamedPipe &) = delete;

  const std::string &Path() const { return mPath; }

  // The pipe's name (or whatever took it since) is a named pipe.
  static bool IsNamedPipe(const std::string &path) {
    struct stat info {};
    return lstat(path.c_str(), &info) == 0 && S_ISFIFO(info.st_mode);
  }

  // Runs call; true when it returned within the limit without a reader having been set free.
  // The limit is far above what a reader that does not wait needs.
  template <typename Call>
  bool FinishesWithin(std::chrono::milliseconds limit, Call &&call) {
    std::mutex mutex;
    std::condition_variable finished;
    bool done = false;
    bool released = false;
    std::thread watcher([&] {
      std::unique_lock<std::mutex> lock(mutex);
      if (finished.wait_for(lock, limit, [&] { return done; })) return;
      released = true;
      // A reader may open the pipe again after it was set free: keep playing the writer until
      // the call has returned.
      while (!done) {
        lock.unlock();
        const int fd = open(mPath.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd >= 0) close(fd);
        lock.lock();
        finished.wait_for(lock, std::chrono::milliseconds(20), [&] { return done; });
      }
    });
    std::forward<Call>(call)();
    {
      std::lock_guard<std::mutex> lock(mutex);
      done = true;
    }
    finished.notify_all();
    watcher.join();
    return !released;
  }

 private:
  std::string mPath;
};

// The default limit of the tests' bounded calls.
inline constexpr std::chrono::milliseconds kNamedPipeLimit = ZR::Testing::kWaitLimit;

}  // namespace ZR::Platform::Testing
