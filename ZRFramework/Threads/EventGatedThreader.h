#pragma once
// A thread that runs its worker each time its gate event is set, from construction until the
// threader's last release. The gate is an automatic event: however often it is set while a run
// is in progress, one further run follows, so a worker drains everything queued for it in each
// run.
#include <cstdint>
#include <memory>

#include "ZRFramework/ObjectBase/RefCountedObject.h"
#include "ZRFramework/Threads/LEvent.h"
#include "ZRFramework/Threads/Thread.h"
#include "ZRFramework/Threads/ThreadWorker.h"

namespace ZR {

class LEventGatedThreader : public virtual LRefCountedObject {
 public:
  // Starts the thread at once; it calls the worker's OnThreadStart and then waits on gate.
  // worker and params may be null (then nothing runs); a null gate raises "Invalid Argument".
  // priority is not applied on this platform.
  LEventGatedThreader(const RCPtr<LEvent> &gate, const RCPtr<LThreadWorker> &worker,
                      const RCPtr<LRefCountedObject> &params, int32_t priority);
  // Stops the loop (a run in progress finishes first) and waits for the thread as the
  // thread's destructor does; past that limit the thread is left running, detached, and keeps
  // gate, worker and params until it ends.
  ~LEventGatedThreader() override;
  LEventGatedThreader(const LEventGatedThreader &) = delete;
  LEventGatedThreader &operator=(const LEventGatedThreader &) = delete;

  // The gate wait's limit in milliseconds; INFINITE as constructed. With a limit the worker
  // also runs each time the wait times out.
  uint32_t GetTimeOut() const;
  void SetTimeOut(uint32_t milliseconds);
  // The result of the last gate wait (WAIT_OBJECT_0 or WAIT_TIMEOUT).
  uint32_t GetLastWaitResult() const;
  // True while the worker's Run executes.
  bool IsRunning() const;

 private:
  struct Shared;

  static uint32_t ThreadProc(void *shared);

  // What the thread works on, kept alive by the thread when it is left detached.
  const std::shared_ptr<Shared> mShared;
  Thread mThread;
};

}  // namespace ZR
