#pragma once
// Runs the emulator's replies on a thread of their own, each when its delay has passed, strictly
// in the order they were posted (a device answers one request after the other: a reply that waits
// holds back the ones behind it). Standard C++ only.
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace ZR {

class LReplyQueue {
 public:
  using Clock = std::chrono::steady_clock;

  LReplyQueue();
  // Stop.
  ~LReplyQueue();
  LReplyQueue(const LReplyQueue &) = delete;
  LReplyQueue &operator=(const LReplyQueue &) = delete;

  // action runs on the queue's thread delay after now, once everything posted before it has run.
  // Ignored once the queue is stopped.
  void Post(std::chrono::milliseconds delay, std::function<void()> action);
  // Waits until nothing is waiting or running; false when timeout passed first.
  bool WaitUntilIdle(std::chrono::milliseconds timeout);
  // Forgets what waits, lets a running action end and ends the thread. Never call it from an
  // action.
  void Stop();

 private:
  struct Job {
    Clock::time_point due;
    std::function<void()> action;
  };

  void Run();

  std::mutex mMutex;  // guards mJobs, mBusy, mStopping
  std::condition_variable mChanged;
  std::deque<Job> mJobs;
  bool mBusy = false;
  bool mStopping = false;
  std::thread mThread;  // last: starts once the members above exist
};

}  // namespace ZR
