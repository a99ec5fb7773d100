#include "ZRFramework/Threads/RetriggerableThreader.h"

#include <atomic>
#include <mutex>
#include <utility>

#include "ZRFramework/Threads/Event.h"
#include "ZRFramework/Threads/ThreadConstants.h"

namespace ZR {

// Hand-over rule: a trigger writes worker, params and completion only while busy is clear and
// then sets busy and the trigger event; the thread writes them only after the run and then
// clears busy. busy carries the hand-over in both directions.
struct RetriggerableThreader::Shared {
  explicit Shared(RetriggerableThreader *o) : owner(o) {}

  Event trigger{true};  // set once per accepted trigger, and to wake the thread for shutdown
  std::atomic<bool> busy{false};
  std::atomic<bool> shuttingDown{false};
  RCPtr<LThreadWorker> worker;      // by the hand-over rule
  RCPtr<LRefCountedObject> params;  // by the hand-over rule
  RCPtr<LEvent> completion;         // by the hand-over rule
  std::atomic<uint32_t> lastResult{0};

  std::mutex hookMutex;           // guards owner; held while a hook runs
  RetriggerableThreader *owner;  // for the hooks; null once the owner's destructor began
};

RetriggerableThreader::RetriggerableThreader(const StringT<wchar_t, char> &name)
    : mShared(std::make_shared<Shared>(this)),
      mThread(&RetriggerableThreader::ThreadProc, mShared.get(), mShared),
      mName(name) {
  mThread.SetPriorityBoost(false);
}

RetriggerableThreader::~RetriggerableThreader() {
  {
    // From here on a hook would reach only this class's empty ones, and the thread may outlive
    // this object.
    std::lock_guard<std::mutex> guard(mShared->hookMutex);
    mShared->owner = nullptr;
  }
  BeginShutdown();
  // mThread's destructor now waits for the thread; a thread that was never started is started
  // by that wait and ends at once.
}

StringT<wchar_t, char> RetriggerableThreader::ToString() const { return mName; }

ZRRESULT RetriggerableThreader::Trigger(const RCPtr<LThreadWorker> &worker,
                                        const RCPtr<LRefCountedObject> &params,
                                        int32_t priority) {
  return Accept(worker, params, nullptr, priority);
}

ZRRESULT RetriggerableThreader::TriggerWithEvent(const RCPtr<LThreadWorker> &worker,
                                                 const RCPtr<LRefCountedObject> &params,
                                                 const RCPtr<LEvent> &completion,
                                                 int32_t priority) {
  if (completion.IsNull()) return E_INVALIDARG;
  return Accept(worker, params, completion, priority);
}

ZRRESULT RetriggerableThreader::Accept(const RCPtr<LThreadWorker> &worker,
                                       const RCPtr<LRefCountedObject> &params,
                                       const RCPtr<LEvent> &completion, int32_t priority) {
  Shared &shared = *mShared;
  if (shared.shuttingDown.load()) return E_FAIL;
  if (shared.busy.load()) {
    if (!mThread.HasFinished()) return E_FAIL;
    shared.busy.store(false);
  }
  if (!mStarted) {
    mStarted = true;
    // Start fails only for a thread that could not be created or that a WaitForExit already
    // released; the latter runs.
    if (!mThread.Start() && mThread.HasFinished()) mNoThread = true;
  }
  // A trigger accepted here would never run and its completion would never be set.
  if (mNoThread) return E_FAIL;
  mThread.SetPriority(priority);

  shared.worker = worker;
  shared.params = params;
  shared.completion = completion;
  if (!completion.IsNull()) completion->Reset();
  shared.busy.store(true);
  return shared.trigger.Set() ? S_OK : E_FAIL;
}

bool RetriggerableThreader::IsBusy() {
  if (!mShared->busy.load()) return false;
  if (!mThread.HasFinished()) return true;
  mShared->busy.store(false);
  return false;
}

uint32_t RetriggerableThreader::GetLastResult() const { return mShared->lastResult.load(); }

void RetriggerableThreader::BeginShutdown() {
  mShared->shuttingDown.store(true);
  if (mStarted) mShared->trigger.Set();
}

uint32_t RetriggerableThreader::ThreadProc(void *shared) {
  RunLoop(*static_cast<Shared *>(shared));
  return 0;
}

void RetriggerableThreader::RunLoop(Shared &shared) {
  const auto callHook = [&shared](void (RetriggerableThreader::*hook)()) {
    std::lock_guard<std::mutex> guard(shared.hookMutex);
    if (shared.owner != nullptr) (shared.owner->*hook)();
  };

  // Lets go of what the run (done or skipped) was given, then tells that it has finished.
  const auto endRun = [&shared] {
    shared.params = nullptr;
    shared.worker = nullptr;
    const RCPtr<LEvent> done = std::move(shared.completion);
    shared.completion = nullptr;
    shared.busy.store(false);
    if (!done.IsNull()) done->Set();
  };

  callHook(&RetriggerableThreader::OnThreadStart);
  while (!shared.shuttingDown.load()) {
    shared.trigger.Wait(INFINITE);
    if (!shared.shuttingDown.load() && !shared.worker.IsNull()) {
      shared.lastResult.store(shared.worker->Run(&shared.params));
    }
    endRun();
  }
  // Shutdown can overtake the first trigger before the new thread gets to the loop. That run is
  // skipped too: what it was given must go (a pool's queue thread is given the pool itself) and
  // its completion must be set. A set busy flag hands its fields to this thread.
  if (shared.busy.load()) endRun();
  callHook(&RetriggerableThreader::OnThreadEnd);
}

}  // namespace ZR
