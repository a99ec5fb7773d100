/*
 * Runs a worker on its own thread, one Run for each return of the gate wait. The constructor puts
 * the gate, worker, params and control values in one Shared block, which the threader and its
 * thread both hold. Afterwards the two sides meet only through the block's atomics and the gate.
 */
#include "ZRFramework/Threads/EventGatedThreader.h"

#include <atomic>

#include "ZRFramework/ObjectBase/Exceptions.h"
#include "ZRFramework/Threads/ThreadConstants.h"

namespace ZR {

struct LEventGatedThreader::Shared {
  Shared(const RCPtr<LEvent> &g, const RCPtr<LThreadWorker> &w,
         const RCPtr<LRefCountedObject> &p)
      : gate(g), worker(w), params(p) {}

  const RCPtr<LEvent> gate;            // fixed; never null
  const RCPtr<LThreadWorker> worker;   // fixed
  RCPtr<LRefCountedObject> params;     // the thread's only (Run may change it)
  std::atomic<bool> stop{false};
  std::atomic<uint32_t> timeOut{INFINITE};
  std::atomic<uint32_t> lastWaitResult{0};
  std::atomic<bool> running{false};
};

namespace {
// Called while mShared is being initialized, so a null gate raises before mThread is constructed.
const RCPtr<LEvent> &CheckedGate(const RCPtr<LEvent> &gate) {
  if (gate.IsNull()) {
    ZR_RAISE(InvalidArgument, "null gate", "ZR::LEventGatedThreader::LEventGatedThreader");
  }
  return gate;
}
}  // namespace

LEventGatedThreader::LEventGatedThreader(const RCPtr<LEvent> &gate,
                                         const RCPtr<LThreadWorker> &worker,
                                         const RCPtr<LRefCountedObject> &params,
                                         int32_t priority)
    : mShared(std::make_shared<Shared>(CheckedGate(gate), worker, params)),
      mThread(&LEventGatedThreader::ThreadProc, mShared.get(), mShared) {
  mThread.SetPriority(priority);
  mThread.SetPriorityBoost(false);
  mThread.Start();
}

LEventGatedThreader::~LEventGatedThreader() {
  // The order matters: if the gate were set first, the thread could consume the signal, still read
  // stop as false and go back to waiting.
  mShared->stop.store(true);
  mShared->gate->Set();
  // mThread's destructor now waits for the thread.
}

uint32_t LEventGatedThreader::GetTimeOut() const { return mShared->timeOut.load(); }

void LEventGatedThreader::SetTimeOut(uint32_t milliseconds) {
  // A wait already in progress keeps its old limit; the new one applies from the next pass.
  mShared->timeOut.store(milliseconds);
}

uint32_t LEventGatedThreader::GetLastWaitResult() const { return mShared->lastWaitResult.load(); }

bool LEventGatedThreader::IsRunning() const { return mShared->running.load(); }

uint32_t LEventGatedThreader::ThreadProc(void *shared) {
  Shared &s = *static_cast<Shared *>(shared);
  if (!s.worker.IsNull()) s.worker->OnThreadStart();
  while (!s.stop.load()) {
    s.lastWaitResult.store(s.gate->Wait(s.timeOut.load()));
    // Looks again because the destructor's own Set ends the wait, and that wake-up must not start
    // another Run.
    if (s.stop.load()) break;
    if (!s.worker.IsNull()) {
      s.running.store(true);
      s.worker->Run(&s.params);
      s.running.store(false);
    }
  }
  if (!s.worker.IsNull()) s.worker->OnThreadEnd();
  return 0;
}

}  // namespace ZR
