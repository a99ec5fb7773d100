#pragma once
// A thread that exists from construction but runs its routine only once started, and that
// others can ask whether it has finished or wait for it to finish.
//
// A thread is never killed. When its owner lets go of it and it does not end within
// kExitTimeLimit ms of the current clock, the fact is written to standard error and the
// thread is left to run on, detached; the owner goes on. Everything the running thread uses
// (this object's state and what the keep-alive pointer holds) then stays alive until it ends.
#include <atomic>
#include <cstdint>
#include <memory>
#include <thread>

namespace ZR {

class Thread {
 public:
  using Routine = uint32_t (*)(void *parameter);

  // How long the destructor waits for the thread to end before leaving it detached.
  static constexpr uint32_t kExitTimeLimit = 60000;

  // Creates the thread, which waits until Start (or WaitForExit) before it calls
  // routine(parameter). keepAlive, when given, is owned by the thread's state: an owner whose
  // routine works on an object of its own passes that object here, so that a thread left
  // detached never works on freed memory. When no thread can be created the object is finished
  // from the start and no routine ever runs.
  Thread(Routine routine, void *parameter, std::shared_ptr<void> keepAlive = nullptr);
  // WaitForExit(kExitTimeLimit) (which starts a thread that was never started, so its routine
  // runs; owners tell their routine to return at once first); past the limit, logs and
  // detaches the thread.
  virtual ~Thread();
  Thread(const Thread &) = delete;
  Thread &operator=(const Thread &) = delete;

  // Lets the routine run. True only for the first call on a created thread; false when it was
  // already started (by Start or WaitForExit) or could not be created.
  bool Start();
  // True when the routine has returned, or when the thread could not be created.
  bool HasFinished();
  // True when the routine has returned (or the thread could not be created) within
  // milliseconds of the current clock, false when the limit passed first. Starts a thread that
  // was never started. The limit counts from the moment the thread has begun; Start and
  // HasFinished of other threads wait until this returns. Called on the thread itself, false
  // at once: a thread cannot see its own end.
  bool WaitForExit(uint32_t milliseconds);
  // Thread priorities are not applied on this platform: true while there is a thread.
  bool SetPriority(int32_t priority);
  bool SetPriorityBoost(bool enable);

 private:
  struct State;

  static void Body(std::shared_ptr<State> state);
  bool IsCallingThread() const;

  const std::shared_ptr<State> mState;  // shared with the running thread; never null
  std::thread mThread;  // owner only; not joinable when no thread could be created
};

// While above zero, every new Thread fails to create its thread, as when the system has none left
// to give. The program never raises it; the tests do, to walk what follows a failed creation.
extern std::atomic<int32_t> gThreadCreationFaults;

}  // namespace ZR
