#pragma once
// A small non-recursive lock for short sections: one atomic exchange to take it and one to give
// it back while nobody contends; only contention touches its event. A thread that takes a
// FastMutex it already holds waits for ever.
#include <atomic>
#include <cstdint>

#include "ZRFramework/Threads/Event.h"

namespace ZR {

class FastMutex {
 public:
  FastMutex() : mWake(true) {}
  FastMutex(const FastMutex &) = delete;
  FastMutex &operator=(const FastMutex &) = delete;

  void Lock();
  void Unlock();
  // The lock word: 0 free, 1 held with nobody waiting, 2 held with waiters possible.
  int32_t GetState() const { return mWord.load(); }

 private:
  std::atomic<int32_t> mWord{0};
  Event mWake;  // automatic reset; set by an Unlock that finds the word at 2
};

// Holds a FastMutex for its scope.
class FastMutexLock {
 public:
  explicit FastMutexLock(FastMutex *mutex) : mMutex(mutex) { mMutex->Lock(); }
  explicit FastMutexLock(FastMutex &mutex) : FastMutexLock(&mutex) {}
  ~FastMutexLock() { mMutex->Unlock(); }
  FastMutexLock(const FastMutexLock &) = delete;
  FastMutexLock &operator=(const FastMutexLock &) = delete;

 private:
  FastMutex *mMutex;
};

}  // namespace ZR
