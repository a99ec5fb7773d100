#pragma once
// One thread that runs one job each time it is triggered. A trigger is refused, not queued,
// while the previous run is pending or running; the thread starts with the first accepted
// trigger. Its owner embeds it and triggers it from one thread at a time.
#include <cstdint>
#include <memory>

#include "ZRFramework/ObjectBase/RefCountedObject.h"
#include "ZRFramework/ObjectBase/ResultCodes.h"
#include "ZRFramework/Threads/LEvent.h"
#include "ZRFramework/Threads/Thread.h"
#include "ZRFramework/Threads/ThreadWorker.h"
#include "ZRFramework/Utilities/Storage/StringT.h"

namespace ZR {

class RetriggerableThreader : public IStringable {
 public:
  explicit RetriggerableThreader(const StringT<wchar_t, char> &name = StringT<wchar_t, char>());
  // Refuses further triggers and lets the thread end; a run in progress is waited for as long
  // as the thread's destructor waits (Thread::kExitTimeLimit), after which the thread is left
  // running detached with what it works on.
  ~RetriggerableThreader() override;
  RetriggerableThreader(const RetriggerableThreader &) = delete;
  RetriggerableThreader &operator=(const RetriggerableThreader &) = delete;

  // The name.
  StringT<wchar_t, char> ToString() const override;
  void SetName(const StringT<wchar_t, char> &name) { mName = name; }

  // Called on the thread when it begins and when it ends. Not called once the threader's own
  // destructor has begun.
  virtual void OnThreadStart() {}
  virtual void OnThreadEnd() {}

  // Queues one run of worker with params (which may be null). S_OK when accepted; E_FAIL after
  // shutdown began, while the previous run is pending or running, or when there is no thread
  // to run it. priority is not applied on this platform.
  ZRRESULT Trigger(const RCPtr<LThreadWorker> &worker, const RCPtr<LRefCountedObject> &params,
                   int32_t priority);
  // The same; completion is reset when the trigger is accepted and set when the run has
  // finished (or was skipped because shutdown began). E_INVALIDARG for a null completion.
  ZRRESULT TriggerWithEvent(const RCPtr<LThreadWorker> &worker,
                            const RCPtr<LRefCountedObject> &params,
                            const RCPtr<LEvent> &completion, int32_t priority);

  // A run is pending or executing. A busy flag whose thread has ended is cleared and reads
  // false.
  bool IsBusy();
  // The thread's routine has returned (or there was no thread).
  bool HasThreadFinished() { return mThread.HasFinished(); }
  // The first trigger has been accepted and has started the thread.
  bool IsStarted() const { return mStarted; }
  // What the last run's LThreadWorker::Run returned.
  uint32_t GetLastResult() const;

  // For owners that stop several threaders before destroying them: refuses every later
  // trigger and wakes a started thread so that it ends after the run in progress.
  void BeginShutdown();
  // Thread::WaitForExit of the thread.
  bool WaitForExit(uint32_t milliseconds) { return mThread.WaitForExit(milliseconds); }

 private:
  struct Shared;

  static uint32_t ThreadProc(void *shared);
  static void RunLoop(Shared &shared);
  ZRRESULT Accept(const RCPtr<LThreadWorker> &worker, const RCPtr<LRefCountedObject> &params,
                  const RCPtr<LEvent> &completion, int32_t priority);

  // Owner only.
  bool mStarted = false;
  bool mNoThread = false;  // the thread could not be created; nothing will ever run
  // What the thread works on, kept alive by the thread when it is left detached.
  const std::shared_ptr<Shared> mShared;
  Thread mThread;
  StringT<wchar_t, char> mName;  // owner only
};

}  // namespace ZR
