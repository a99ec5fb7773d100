#pragma once
// A fixed set of worker threads that run jobs by priority. A job (a worker object, its parameter
// object and a priority) that finds an idle worker is handed to it by the submitting call;
// otherwise it waits in a queue, highest priority first and, within one priority, in order of
// submission, and a queue thread hands the waiting jobs out whenever a worker becomes idle.
//
// With one worker and one priority the jobs run one at a time in submission order, and the
// submitting thread never waits for a job, only (briefly, and only when the queue was empty)
// for the queue thread to finish the pass it is ending.
#include <atomic>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "ZRFramework/ObjectBase/RefCountedObject.h"
#include "ZRFramework/Threads/EventPool.h"
#include "ZRFramework/Threads/LEvent.h"
#include "ZRFramework/Threads/Mutex.h"
#include "ZRFramework/Threads/ThreadConstants.h"
#include "ZRFramework/Threads/ThreadWorker.h"
#include "ZRFramework/Utilities/Storage/RCPtrArray.h"
#include "ZRFramework/Utilities/Storage/ReuseAllocator.h"
#include "ZRFramework/Utilities/Storage/StringT.h"

namespace ZR {

// Threader: a thread that runs one job per trigger (RetriggerableThreader).
template <class Threader>
class TThreadPool : public LThreadWorker {
 public:
  // One waiting job. Records come from a process-wide pool, so that queuing allocates nothing
  // once the pool has grown to the longest queue.
  class LWorkerParams : public virtual LRefCountedObject,
                        public ReusePooledT<LWorkerParams, 1, true> {
   public:
    static RCPtr<LWorkerParams> Create(const RCPtr<LThreadWorker> &worker,
                                       const RCPtr<LRefCountedObject> &params, int32_t priority) {
      return RCPtr<LWorkerParams>(LWorkerParams::GetPool().New(worker, params, priority));
    }

    const RCPtr<LThreadWorker> &GetWorker() const { return mWorker; }
    const RCPtr<LRefCountedObject> &GetParams() const { return mParams; }
    int32_t GetPriority() const { return mPriority; }

   private:
    friend class ReuseAllocator<LWorkerParams, 1>;
    LWorkerParams(const RCPtr<LThreadWorker> &worker, const RCPtr<LRefCountedObject> &params,
                  int32_t priority)
        : mWorker(worker), mParams(params), mPriority(priority) {}
    ~LWorkerParams() override = default;

    const RCPtr<LThreadWorker> mWorker;
    const RCPtr<LRefCountedObject> mParams;
    const int32_t mPriority;
  };

  // workerCount threads (at least one), and the priority of the queue thread's passes.
  TThreadPool(int32_t workerCount, int32_t queueThreadPriority)
      : mWorkerCount(workerCount < 1 ? 1 : workerCount),
        mConfiguredWorkers(mWorkerCount.load()),
        mIdleEvents(mConfiguredWorkers),
        mQueueThreader(StringT<wchar_t, char>(L"LThreadPool::mQueueThreader")),
        mQueueDone(new LEvent()),
        mQueueThreadPriority(queueThreadPriority) {
    mWorkers.reserve(static_cast<size_t>(mConfiguredWorkers));
    for (int32_t i = 0; i < mConfiguredWorkers; ++i) {
      mWorkers.push_back(std::make_unique<Threader>());
    }
    // Set while the queue thread is idle: the Submit that starts a pass consumes it.
    mQueueDone->Set();
  }

  ~TThreadPool() override { Shutdown(); }

  TThreadPool(const TThreadPool &) = delete;
  TThreadPool &operator=(const TThreadPool &) = delete;

  // The name, or "Unnamed ThreadPool".
  StringT<wchar_t, char> ToString() const override {
    MutexLock lock(mNameLock);
    return mName.IsEmpty() ? StringT<wchar_t, char>(L"Unnamed ThreadPool") : mName;
  }
  void SetName(const StringT<wchar_t, char> &name) {
    MutexLock lock(mNameLock);
    mName = name;
  }

  // Starts the job on an idle worker, or queues it; drops it once shutdown has begun.
  void Submit(const RCPtr<LThreadWorker> &worker, const RCPtr<LRefCountedObject> &params,
              int32_t priority) {
    if (AssignToIdleWorker(worker, params, priority) >= 0) return;
    if (mWorkerCount.load() == 0) return;
    RCPtr<LWorkerParams> job = LWorkerParams::Create(worker, params, priority);
    MutexLock lock(mQueueLock);
    // Checked again under the lock: Shutdown empties the queue under it after clearing the
    // count, so a job queued past this point would never be released to its owner.
    if (mWorkerCount.load() == 0) return;
    const int32_t waiting = mQueue.GetCount();
    int32_t position = waiting;
    for (int32_t i = 0; i < waiting; ++i) {
      if (mQueue.GetConstData()[i]->GetPriority() >= priority) {
        position = i;
        break;
      }
    }
    // In front of the jobs of its own priority: the queue thread takes from the end.
    mQueue.InsertItem(static_cast<uint32_t>(position), job);
    if (waiting == 0) {
      // The queue thread is idle or ending a pass that has already let go of the lock.
      mQueueDone->Wait(INFINITE);
      const ZRRESULT started =
          mQueueThreader.TriggerWithEvent(RCPtr<LThreadWorker>(this),
                                          RCPtr<LRefCountedObject>(this), mQueueDone,
                                          mQueueThreadPriority);
      // A refused trigger never sets the event; the next Submit must not wait for it forever.
      if (Failed(started)) mQueueDone->Set();
    }
  }

  // Hands the job to the first idle worker: its index, or -1 when none took it. With a single
  // worker a non-empty queue keeps its turn.
  int32_t AssignToIdleWorker(const RCPtr<LThreadWorker> &worker,
                             const RCPtr<LRefCountedObject> &params, int32_t priority) {
    const int32_t count = mWorkerCount.load();
    for (int32_t i = 0; i < count; ++i) {
      MutexLock lock(mQueueLock);
      if (mQueue.GetCount() > 0 && mConfiguredWorkers == 1) return -1;
      if (StartLocked(i, worker, params, priority)) return i;
    }
    return -1;
  }

  // One pass of the queue thread: hands the waiting jobs to workers as they become idle and
  // returns when the queue is empty.
  uint32_t Run(RCPtr<LRefCountedObject> *) override {
    for (;;) {
      const int32_t idle = mIdleEvents.Wait(INFINITE);
      RCPtr<LWorkerParams> job;  // released after the lock is left
      MutexLock lock(mQueueLock);
      const int32_t waiting = mQueue.GetCount();
      if (idle < 0 || waiting == 0 || mWorkerCount.load() == 0) return 0;
      // The event may be left over from a job that a Submit started directly.
      if (mWorkers[static_cast<size_t>(idle)]->IsBusy()) continue;
      mQueue.RemoveLastItem(job);
      StartLocked(idle, job->GetWorker(), job->GetParams(), job->GetPriority());
      if (waiting == 1) return 0;
    }
  }

  // Drops the waiting jobs unrun and stops every thread, waiting up to 60000 ms for each
  // (a job in progress finishes first). Later submissions are dropped. The destructor calls it;
  // an owner that must know the jobs have ended before it lets the pool go calls it first.
  void Shutdown() {
    if (mShutdownBegun.exchange(true)) return;
    mWorkerCount.store(0);
    {
      RCPtrArray<LWorkerParams, 16, 16> dropped;  // released after the lock is left
      MutexLock lock(mQueueLock);
      dropped.AddItems(mQueue);
      mQueue.RemoveAll();
    }
    mQueueThreader.BeginShutdown();
    // A pass waiting for an idle worker looks at the queue again, finds the count at 0 and ends.
    if (mConfiguredWorkers > 0) mIdleEvents.GetEventAt(0)->Set();
    if (mQueueThreader.IsStarted()) mQueueThreader.WaitForExit(kShutdownWaitMs);
    for (int32_t i = mConfiguredWorkers - 1; i >= 0; --i) {
      Threader &threader = *mWorkers[static_cast<size_t>(i)];
      threader.BeginShutdown();
      if (threader.IsStarted()) threader.WaitForExit(kShutdownWaitMs);
    }
  }

  int32_t GetWorkerCount() const { return mWorkerCount.load(); }
  int32_t GetQueuedCount() const {
    MutexLock lock(mQueueLock);
    return mQueue.GetCount();
  }

 private:
  static constexpr uint32_t kShutdownWaitMs = 60000;

  // Under the queue lock. A worker whose thread has ended counts as idle (IsBusy clears it).
  bool StartLocked(int32_t index, const RCPtr<LThreadWorker> &worker,
                   const RCPtr<LRefCountedObject> &params, int32_t priority) {
    Threader &threader = *mWorkers[static_cast<size_t>(index)];
    if (threader.IsBusy()) return false;
    if (!worker.IsNull()) threader.SetName(worker->ToString());
    return Succeeded(
        threader.TriggerWithEvent(worker, params, mIdleEvents.GetEventAt(index), priority));
  }

  // Set by the constructor, 0 from the start of shutdown; read without the lock.
  std::atomic<int32_t> mWorkerCount;
  const int32_t mConfiguredWorkers;
  std::atomic<bool> mShutdownBegun{false};
  // Triggered, named and asked whether busy only under mQueueLock (Shutdown excepted, which
  // runs when nothing can start them any more).
  std::vector<std::unique_ptr<Threader>> mWorkers;
  // Event i is set by worker i when it finishes a job that the pool gave it.
  EventPool mIdleEvents;
  mutable Mutex mNameLock;
  StringT<wchar_t, char> mName;  // guarded by mNameLock
  Threader mQueueThreader;       // triggered only under mQueueLock
  const RCPtr<LEvent> mQueueDone;
  mutable Mutex mQueueLock;
  // Guarded by mQueueLock; ascending priority, so the last job is the next to run.
  RCPtrArray<LWorkerParams, 16, 16> mQueue;
  const int32_t mQueueThreadPriority;
};

}  // namespace ZR
