#pragma once
// Waits until a file of a given name is written and closed in a folder, or renamed into it (the
// program writes a temporary file and renames it into place), as the folder reports it (inotify):
// a test of another process's save sees the file without guessing a delay.
#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <utility>

namespace ZR::Testing {

class CFileArrival {
 public:
  // Starts watching before the save is asked for, so that no arrival goes unseen.
  CFileArrival(const std::string &folder, std::string name) : mName(std::move(name)) {
    mFd = inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
    if (mFd >= 0) inotify_add_watch(mFd, folder.c_str(), IN_MOVED_TO | IN_CLOSE_WRITE);
  }
  ~CFileArrival() {
    if (mFd >= 0) close(mFd);
  }
  CFileArrival(const CFileArrival &) = delete;
  CFileArrival &operator=(const CFileArrival &) = delete;

  // True once the file arrived; false at the time-out or when the folder cannot be watched.
  bool Wait(std::chrono::milliseconds timeout) {
    if (mFd < 0) return false;
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    alignas(inotify_event) char buffer[4096];
    for (;;) {
      const ssize_t count = read(mFd, buffer, sizeof buffer);
      for (ssize_t at = 0; count > 0 && at < count;) {
        const auto *event = reinterpret_cast<const inotify_event *>(buffer + at);
        if (event->len > 0 && mName == event->name) return true;
        at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
      }
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
          deadline - std::chrono::steady_clock::now());
      if (left.count() <= 0) return false;
      pollfd entry{mFd, POLLIN, 0};
      poll(&entry, 1, static_cast<int>(left.count()));
    }
  }

 private:
  std::string mName;
  int mFd = -1;
};

}  // namespace ZR::Testing
