#include "ZRFramework/Threads/Thread.h"

#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <system_error>
#include <utility>

#include "ZRFramework/ObjectBase/RefCountedObject.h"
#include "ZRFramework/ObjectBase/Wrapper.h"
#include "ZRFramework/Threads/Clock.h"
#include "ZRFramework/Threads/FastMutex.h"
#include "ZRFramework/Threads/TrafficLight.h"

namespace ZR {

namespace {

// Start states.
constexpr int32_t kCreated = 0;          // waiting to be started
constexpr int32_t kStarted = 1;          // released by Start
constexpr int32_t kCreationFailed = 2;   // there is no thread
constexpr int32_t kStartedByWait = 3;    // released by WaitForExit; behaves as kStarted

// The debug output of the platform layer sits above this library; standard error is always
// there, and a thread left running is worth a line in any build.
void WriteThreadWarning(const char *text) {
  std::fputs(text, stderr);
  std::fflush(stderr);
}

}  // namespace

constinit std::atomic<int32_t> gThreadCreationFaults{0};

using ExitSignal = LWrapper<TrafficLight, LRefCountedObject>;

struct Thread::State {
  State(Routine r, void *p, std::shared_ptr<void> k)
      : routine(r), parameter(p), keepAlive(std::move(k)), exitSignal(new ExitSignal()) {}

  const Routine routine;
  void *const parameter;
  const std::shared_ptr<void> keepAlive;  // whatever parameter points into

  FastMutex startLock;  // guards startState; never taken by the thread itself
  int32_t startState = kCreated;

  std::mutex gateMutex;                   // guards resumed; entered is written under it
  std::condition_variable gateCondition;  // announces resumed and entered
  bool resumed = false;
  std::atomic<bool> entered{false};  // set when the thread begins; never cleared

  // Set whenever the routine is not running: at construction, and again when it returns.
  const RCPtr<ExitSignal> exitSignal;
};

Thread::Thread(Routine routine, void *parameter, std::shared_ptr<void> keepAlive)
    : mState(std::make_shared<State>(routine, parameter, std::move(keepAlive))) {
  mState->exitSignal->Set();
  if (gThreadCreationFaults.load() > 0) {
    mState->startState = kCreationFailed;
    return;
  }
  try {
    mThread = std::thread(&Thread::Body, mState);
  } catch (const std::system_error &) {
    mState->startState = kCreationFailed;
  }
}

Thread::~Thread() {
  if (!mThread.joinable()) return;  // there never was a thread
  if (IsCallingThread()) {
    // Released from its own routine: it cannot end before this returns, and it owns its state.
    mThread.detach();
    return;
  }
  if (WaitForExit(kExitTimeLimit)) {
    mThread.join();  // the routine has returned; only the state's release is left
    return;
  }
  WriteThreadWarning(
      "ZR::Thread: a thread did not end within 60000 ms of its owner's release; it is left "
      "running, detached\n");
  mThread.detach();
}

void Thread::Body(std::shared_ptr<State> state) {
  {
    std::unique_lock<std::mutex> lock(state->gateMutex);
    GetClock().WaitFor(lock, state->gateCondition, INFINITE, [&] { return state->resumed; });
  }
  const RCPtr<ExitSignal> exitSignal = state->exitSignal;
  exitSignal->Reset();
  {
    std::lock_guard<std::mutex> guard(state->gateMutex);
    state->entered.store(true);
    state->gateCondition.notify_all();
  }
  state->routine(state->parameter);
  exitSignal->Set();
}

namespace {
void Resume(std::mutex &mutex, std::condition_variable &condition, bool &resumed) {
  std::lock_guard<std::mutex> guard(mutex);
  resumed = true;
  condition.notify_all();
}
}  // namespace

bool Thread::Start() {
  State &state = *mState;
  FastMutexLock lock(state.startLock);
  if (state.startState != kCreated) return false;
  state.startState = kStarted;
  Resume(state.gateMutex, state.gateCondition, state.resumed);
  return true;
}

bool Thread::HasFinished() {
  State &state = *mState;
  FastMutexLock lock(state.startLock);
  if (state.entered.load()) return state.exitSignal->IsSet();
  return state.startState == kCreationFailed;
}

bool Thread::WaitForExit(uint32_t milliseconds) {
  State &state = *mState;
  FastMutexLock lock(state.startLock);
  if (state.startState == kCreationFailed) return true;
  if (state.entered.load() && state.exitSignal->IsSet()) return true;
  if (IsCallingThread()) return false;
  if (state.startState == kCreated) {
    state.startState = kStartedByWait;
    Resume(state.gateMutex, state.gateCondition, state.resumed);
  }
  {
    // Not timed: a released thread begins as soon as it is scheduled.
    std::unique_lock<std::mutex> gate(state.gateMutex);
    GetClock().WaitFor(gate, state.gateCondition, INFINITE, [&] { return state.entered.load(); });
  }
  return state.exitSignal->Wait(milliseconds) == WAIT_OBJECT_0;
}

bool Thread::SetPriority(int32_t) { return mThread.joinable(); }

bool Thread::SetPriorityBoost(bool) { return mThread.joinable(); }

bool Thread::IsCallingThread() const {
  return mThread.joinable() && mThread.get_id() == std::this_thread::get_id();
}

}  // namespace ZR
