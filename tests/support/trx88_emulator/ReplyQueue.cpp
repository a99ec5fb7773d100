/*
 * One worker thread empties a first-in, first-out queue of actions. Post, WaitUntilIdle and Stop
 * reach Run through fields guarded by mMutex, and one condition variable announces their changes.
 */
#include "tests/support/trx88_emulator/ReplyQueue.h"

namespace ZR {

LReplyQueue::LReplyQueue() : mThread([this] { Run(); }) {}

LReplyQueue::~LReplyQueue() { Stop(); }

void LReplyQueue::Post(std::chrono::milliseconds delay, std::function<void()> action) {
  {
    std::lock_guard<std::mutex> lock(mMutex);
    if (mStopping) {
      return;
    }
    mJobs.push_back({Clock::now() + delay, std::move(action)});
  }
  mChanged.notify_all();
}

bool LReplyQueue::WaitUntilIdle(std::chrono::milliseconds timeout) {
  std::unique_lock<std::mutex> lock(mMutex);
  return mChanged.wait_for(lock, timeout, [&] { return mJobs.empty() && !mBusy; });
}

void LReplyQueue::Stop() {
  {
    std::lock_guard<std::mutex> lock(mMutex);
    mStopping = true;
    mJobs.clear();
  }
  mChanged.notify_all();
  if (mThread.joinable()) {
    mThread.join();
  }
}

void LReplyQueue::Run() {
  std::unique_lock<std::mutex> lock(mMutex);
  for (;;) {
    mChanged.wait(lock, [&] { return mStopping || !mJobs.empty(); });
    if (mStopping) {
      break;
    }
    // The front job waits for its time; a later one never overtakes it.
    const Clock::time_point due = mJobs.front().due;
    if (Clock::now() < due) {
      // Only Stop ends this wait early. The loop then tests mStopping again before it touches
      // mJobs, which Stop has emptied.
      mChanged.wait_until(lock, due, [&] { return mStopping; });
      continue;
    }
    Job job = std::move(mJobs.front());
    mJobs.pop_front();
    mBusy = true;
    // Unlocked, so that the action itself may call Post.
    lock.unlock();
    job.action();
    // Destroys what the action captured before the queue counts as idle.
    job.action = nullptr;
    lock.lock();
    mBusy = false;
    mChanged.notify_all();
  }
  mBusy = false;
  mChanged.notify_all();
}

}  // namespace ZR
