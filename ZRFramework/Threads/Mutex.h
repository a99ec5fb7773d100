#pragma once
// The recursive lock: the thread that holds it may enter it again, and must leave it as often
// as it entered.
#include <mutex>

namespace ZR {

class Mutex {
 public:
  Mutex() = default;
  virtual ~Mutex() = default;
  Mutex(const Mutex &) = delete;
  Mutex &operator=(const Mutex &) = delete;

  void Enter() { mMutex.lock(); }
  void Leave() { mMutex.unlock(); }

 private:
  std::recursive_mutex mMutex;
};

// Holds a Mutex for its scope.
class MutexLock {
 public:
  explicit MutexLock(Mutex *mutex) : mMutex(mutex) { mMutex->Enter(); }
  explicit MutexLock(Mutex &mutex) : MutexLock(&mutex) {}
  ~MutexLock() { mMutex->Leave(); }
  MutexLock(const MutexLock &) = delete;
  MutexLock &operator=(const MutexLock &) = delete;

 private:
  Mutex *mMutex;
};

}  // namespace ZR
