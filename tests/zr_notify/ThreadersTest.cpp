/*
 * Exercises two kinds of threader: one runs a worker once per accepted trigger, the other runs its
 * worker whenever a gate event is set or the wait for it times out. The fixture supplies a manual
 * clock, so a time limit passes only when a test advances it, and a log in which recording workers
 * note runs, thread ids, parameters and their own destruction. Several tests hold a worker inside
 * Run, act on the threader from the test thread, then release the run and read the log. Latch and
 * counter waits use bounded real time, so a run that never comes shows up as a failed assertion.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <memory>
#include <string>
#include <thread>

#include "WorkerTestSupport.h"
#include "ZRFramework/ObjectBase/Exceptions.h"
#include "ZRFramework/ObjectBase/Holder.h"
#include "ZRFramework/Threads/Clock.h"
#include "ZRFramework/Threads/EventGatedThreader.h"
#include "ZRFramework/Threads/RetriggerableThreader.h"
#include "tests/support/ManualClock.h"
#include "tests/support/ThreadCreationFault.h"
#include "tests/support/WaitLimits.h"

namespace ZR {
namespace {

using test::LRecordingWorker;

// The clock comes first so that it outlives every thread of a test.
class ThreaderFixture : public ::testing::Test {
 protected:
  CManualClock mClock;
  CAutoClock mGuard{mClock};
  // Workers keep a reference to this log and open its latch from their destructor, so none may
  // outlive the fixture. The tests that leave a detached thread behind wait for destroyed before
  // they end.
  LRecordingWorker::Log mLog;

  // Runs are numbered from 1: {1} holds the first run inside Run until ReleaseRun(1), and an empty
  // list holds none. The same result is returned by every run.
  RCPtr<LRecordingWorker> MakeWorker(std::vector<int> holdRuns = {}, uint32_t result = 0) {
    return RCPtr<LRecordingWorker>(new LRecordingWorker(mLog, std::move(holdRuns), result));
  }
  // Tests compare the address and reference count of this object; the int inside is never read.
  static RCPtr<LRefCountedObject> MakeParams() {
    return RCPtr<LRefCountedObject>(LHolder<int>::Create().Get());
  }
  // Destroys an owner on another thread and advances the clock past the time limit of the
  // wait in it; true when the owner returned then and not before.
  template <class Destroy>
  ::testing::AssertionResult DestroyPastTheTimeLimit(Destroy destroy) {
    // std::launch::async forces a second thread; a deferred call would run only once somebody
    // waited on the future, and this thread has to stay free to move the clock. The future's
    // destructor blocks until destroy has returned, on the early failure paths too.
    auto destroying = std::async(std::launch::async, destroy);
    // The owner must already be in its timed wait before the clock moves. Time advanced earlier
    // would not count towards its limit.
    if (!mClock.WaitForWaiters(1)) return ::testing::AssertionFailure() << "no timed wait";
    // One millisecond short of the limit: with the 60000 ms that the callers look for in the log
    // text, the clock moves 59999 here and the owner must still be waiting. Advance(1) below then
    // reaches the limit exactly.
    mClock.Advance(Thread::kExitTimeLimit - 1);
    // The waiter has to look at the new time before the count is read, or an owner about to return
    // too early would still be counted as waiting.
    if (!mClock.SettleWaiters()) return ::testing::AssertionFailure() << "no look at the time";
    if (mClock.GetWaiterCount() == 0) {
      return ::testing::AssertionFailure() << "returned before the limit";
    }
    mClock.Advance(1);
    if (destroying.wait_for(Testing::kWaitLimit) != std::future_status::ready) {
      return ::testing::AssertionFailure() << "still waiting after the limit";
    }
    return ::testing::AssertionSuccess();
  }
};

// ---- Retriggerable threader ----

class RecordingThreader : public RetriggerableThreader {
 public:
  // The counter belongs to the test and is declared before the threader, so it can still be read
  // after the threader is destroyed.
  explicit RecordingThreader(test::Counter &starts)
      : RetriggerableThreader(L"recording"), mStarts(starts) {}
  // Runs on the new thread. The id is written without a lock, so the test reads it only after the
  // completion event of the first run.
  void OnThreadStart() override {
    mStartThread = std::this_thread::get_id();
    mStarts.Increment();
  }
  std::thread::id mStartThread;  // written on the thread before the first run

 private:
  test::Counter &mStarts;
};

TEST_F(ThreaderFixture, TriggerRunsTheWorkerOnItsThreadAndReleasesWhatItWasGiven) {
  test::Counter hookStarts;
  RecordingThreader threader(hookStarts);
  EXPECT_TRUE((threader.ToString() == StringT<wchar_t, char>(L"recording")));
  EXPECT_FALSE(threader.IsStarted());
  auto worker = MakeWorker({}, 42);
  auto params = MakeParams();
  RCPtr<LEvent> done(new LEvent());

  // The first trigger is what creates the thread: IsStarted is false before it and true after it.
  ASSERT_EQ(threader.TriggerWithEvent(worker, params, done, THREAD_PRIORITY_NORMAL), S_OK);
  EXPECT_TRUE(threader.IsStarted());
  ASSERT_EQ(done->Wait(INFINITE), WAIT_OBJECT_0);
  // These checks follow the wait directly, so they need the completion to be set last, after the
  // busy state and both references are gone. A count of 1 is the test's own pointer.
  EXPECT_FALSE(threader.IsBusy());
  EXPECT_EQ(threader.GetLastResult(), 42u);
  EXPECT_EQ(worker->GetRefCount(), 1) << "the threader let go of the worker";
  EXPECT_EQ(params->GetRefCount(), 1) << "the threader let go of the parameter object";
  EXPECT_EQ(hookStarts.Get(), 1);
  std::lock_guard<std::mutex> guard(mLog.mutex);
  ASSERT_EQ(mLog.params.size(), 1u);
  EXPECT_EQ(mLog.params[0], params.Get());
  EXPECT_EQ(threader.mStartThread, mLog.runThreads[0]);
  EXPECT_NE(mLog.runThreads[0], std::this_thread::get_id());
}

TEST_F(ThreaderFixture, TriggerIsRefusedWhileTheRunIsUnfinishedAndAcceptedAfterIt) {
  RetriggerableThreader threader(L"");
  auto worker = MakeWorker({1});
  RCPtr<LEvent> done(new LEvent());
  ASSERT_EQ(threader.TriggerWithEvent(worker, nullptr, done, THREAD_PRIORITY_NORMAL), S_OK);
  ASSERT_TRUE(worker->WaitHeld(1));
  EXPECT_TRUE(threader.IsBusy());
  // The held run keeps the threader busy, so both forms of trigger are refused whatever the second
  // thread's timing.
  EXPECT_EQ(threader.Trigger(worker, nullptr, THREAD_PRIORITY_NORMAL), E_FAIL);
  EXPECT_EQ(threader.TriggerWithEvent(worker, nullptr, done, THREAD_PRIORITY_NORMAL), E_FAIL);
  EXPECT_FALSE(done->IsSet()) << "a refused trigger changes nothing";

  worker->ReleaseRun(1);
  ASSERT_EQ(done->Wait(INFINITE), WAIT_OBJECT_0);
  // Only run 1 is in the hold list, so the second run goes through without a release.
  ASSERT_EQ(threader.TriggerWithEvent(worker, nullptr, done, THREAD_PRIORITY_NORMAL), S_OK);
  ASSERT_EQ(done->Wait(INFINITE), WAIT_OBJECT_0);
  EXPECT_EQ(mLog.runs.Get(), 2);
}

TEST_F(ThreaderFixture, CompletionThatIsAlreadySetIsResetAtAcceptanceAndSetAfterTheRun) {
  RetriggerableThreader threader(L"");
  auto worker = MakeWorker({1});
  RCPtr<LEvent> done(new LEvent());
  // A wait right after the trigger would return at once on this old signal, before the run had
  // happened, if acceptance did not clear it.
  done->Set();
  ASSERT_EQ(threader.TriggerWithEvent(worker, nullptr, done, THREAD_PRIORITY_NORMAL), S_OK);
  ASSERT_TRUE(worker->WaitHeld(1));
  EXPECT_FALSE(done->IsSet());
  worker->ReleaseRun(1);
  EXPECT_EQ(done->Wait(INFINITE), WAIT_OBJECT_0);
}

TEST_F(ThreaderFixture, TriggerWithoutCompletionEventIsRejected) {
  RetriggerableThreader threader(L"");
  // The missing event is rejected before anything is started, which is why both flags are still
  // false afterwards.
  EXPECT_EQ(threader.TriggerWithEvent(MakeWorker(), nullptr, nullptr, 0), E_INVALIDARG);
  EXPECT_FALSE(threader.IsStarted());
  EXPECT_FALSE(threader.IsBusy());
}

TEST_F(ThreaderFixture, NoTriggerIsAcceptedOnceShutdownHasBegun) {
  RetriggerableThreader threader(L"");
  auto worker = MakeWorker();
  RCPtr<LEvent> done(new LEvent());
  ASSERT_EQ(threader.TriggerWithEvent(worker, nullptr, done, 0), S_OK);
  ASSERT_EQ(done->Wait(INFINITE), WAIT_OBJECT_0);
  // An idle thread would go on waiting for triggers, so shutdown has to begin before the unlimited
  // wait for its exit.
  threader.BeginShutdown();
  EXPECT_TRUE(threader.WaitForExit(INFINITE));
  EXPECT_TRUE(threader.HasThreadFinished());
  EXPECT_EQ(threader.Trigger(worker, nullptr, 0), E_FAIL);
  EXPECT_EQ(threader.TriggerWithEvent(worker, nullptr, done, 0), E_FAIL);
  EXPECT_EQ(mLog.runs.Get(), 1);
}

// A pool triggers its queue thread with the pool itself as worker and parameter; a run that
// shutdown overtakes before the new thread first looks for it must still let go of both (or the
// pool holds itself forever) and set its completion (or a waiter for it waits forever).
TEST_F(ThreaderFixture, ARunOvertakenByShutdownBeforeTheThreadBeganIsSkippedReleasedAndCompleted) {
  // Parks the new thread in its start hook, after the trigger was accepted and before the thread
  // looks for the run, so that shutdown can be placed exactly in that gap. The started latch
  // reports the arrival and proceed lets the thread go on.
  class LHeldStartThreader : public RetriggerableThreader {
   public:
    LHeldStartThreader() : RetriggerableThreader(L"held start") {}
    void OnThreadStart() override {
      started.Open();
      proceed.WaitOpen();
    }
    test::Latch started;
    test::Latch proceed;
  };
  LHeldStartThreader threader;
  auto worker = MakeWorker();
  auto params = MakeParams();
  RCPtr<LEvent> done(new LEvent());
  ASSERT_EQ(threader.TriggerWithEvent(worker, params, done, THREAD_PRIORITY_NORMAL), S_OK);
  // Kept in a variable and asserted only after proceed is open: an ASSERT here would leave the
  // test with the thread still parked in the hook.
  const bool started = threader.started.WaitOpen();
  threader.BeginShutdown();
  threader.proceed.Open();
  ASSERT_TRUE(started);
  ASSERT_TRUE(threader.WaitForExit(INFINITE));

  EXPECT_EQ(mLog.runs.Get(), 0) << "ran after shutdown had begun";
  EXPECT_TRUE(done->IsSet()) << "the skipped run's completion was never set";
  EXPECT_EQ(worker->GetRefCount(), 1) << "the ended thread still holds the worker";
  EXPECT_EQ(params->GetRefCount(), 1) << "the ended thread still holds the parameter object";
  EXPECT_FALSE(threader.IsBusy());
}

TEST_F(ThreaderFixture, ThreaderThatWasNeverTriggeredEndsAtOnce) {
  test::Counter hookStarts;
  { RecordingThreader threader(hookStarts); }  // the clock never moves: no time limit passed
  EXPECT_EQ(hookStarts.Get(), 0) << "no hook once the destructor has begun";
}

TEST_F(ThreaderFixture, WithoutAThreadEveryTriggerFails) {
  // Thread creation fails while this object is in scope, so it comes before the threader and
  // covers both triggers.
  ScopedThreadCreationFault fault;
  RetriggerableThreader threader(L"");
  RCPtr<LEvent> done(new LEvent());
  auto worker = MakeWorker();
  EXPECT_EQ(threader.TriggerWithEvent(worker, nullptr, done, 0), E_FAIL);
  EXPECT_EQ(threader.Trigger(worker, nullptr, 0), E_FAIL);
  // A trigger that cannot get a thread has to undo its acceptance: neither the busy state nor a
  // reference to the worker may remain.
  EXPECT_FALSE(threader.IsBusy());
  EXPECT_EQ(worker->GetRefCount(), 1);
}

TEST_F(ThreaderFixture, StuckRunIsLeftDetachedAfterTheTimeLimitWithWhatItWorksOn) {
  auto threader = std::make_unique<RetriggerableThreader>(L"stuck");
  RCPtr<LRecordingWorker> worker = MakeWorker({1});
  // Used after the test has given up its own reference. It stays valid while the run is held,
  // because the thread keeps the worker until Run returns.
  LRecordingWorker *raw = worker.Get();
  ASSERT_EQ(threader->Trigger(worker, MakeParams(), 0), S_OK);
  ASSERT_TRUE(raw->WaitHeld(1));
  worker.Reset();  // the threader's thread holds the last reference now

  ::testing::internal::CaptureStderr();
  EXPECT_TRUE(DestroyPastTheTimeLimit([&] { threader.reset(); }));
  const std::string log = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(log.find("did not end within 60000 ms"), std::string::npos) << log;

  // The threader is gone but its worker is not: the detached thread still owns it. After the
  // release below, raw may dangle at any moment and is not used again.
  EXPECT_FALSE(mLog.destroyed.IsOpen());
  raw->ReleaseRun(1);  // the run returns into the detached thread, which then ends
  ASSERT_TRUE(mLog.destroyed.WaitOpen()) << "the detached thread never let go of its worker";
}

// ---- Event-gated threader ----

TEST_F(ThreaderFixture, GatedWorkerRunsOncePerSetOfTheGate) {
  RCPtr<LEvent> gate(new LEvent());
  auto worker = MakeWorker();
  auto params = MakeParams();
  RCPtr<LEventGatedThreader> threader(new LEventGatedThreader(gate, worker, params, 0));
  EXPECT_EQ(threader->GetTimeOut(), INFINITE);
  ASSERT_TRUE(mLog.starts.WaitFor(1));
  gate->Set();
  ASSERT_TRUE(mLog.runs.WaitFor(1));
  // Waiting for the first run before this Set keeps the two from merging into one. If that run is
  // still returning, the set stays pending for the next wait.
  gate->Set();
  ASSERT_TRUE(mLog.runs.WaitFor(2));
  // Destroying the threader waits for its thread, so the log is final afterwards and the end count
  // needs no wait of its own.
  threader.Reset();
  EXPECT_EQ(mLog.runs.Get(), 2);
  EXPECT_EQ(mLog.ends.Get(), 1);
  std::lock_guard<std::mutex> guard(mLog.mutex);
  EXPECT_EQ(mLog.params, (std::vector<LRefCountedObject *>{params.Get(), params.Get()}));
  EXPECT_EQ(mLog.startThread, mLog.runThreads[0]);
}

TEST_F(ThreaderFixture, SetsOfTheGateDuringOneRunGiveExactlyOneMoreRun) {
  RCPtr<LEvent> gate(new LEvent());
  auto worker = MakeWorker({1, 2});
  RCPtr<LEventGatedThreader> threader(new LEventGatedThreader(gate, worker, nullptr, 0));
  gate->Set();
  ASSERT_TRUE(worker->WaitHeld(1));
  EXPECT_TRUE(threader->IsRunning());
  // The gate is a state and not a count: four sets in all give two runs, the first set starting
  // run 1 and these three together starting run 2.
  gate->Set();
  gate->Set();
  gate->Set();
  worker->ReleaseRun(1);
  // Holding run 2 keeps the thread away from its next wait, so the gate can be examined while
  // nothing else could consume it.
  ASSERT_TRUE(worker->WaitHeld(2));
  EXPECT_FALSE(gate->IsSet()) << "the three sets were taken by one wait";
  worker->ReleaseRun(2);
  threader.Reset();
  EXPECT_EQ(mLog.runs.Get(), 2);
}

TEST_F(ThreaderFixture, DestroyingAGatedThreaderThatWaitsEndsItWithoutARun) {
  RCPtr<LEvent> gate(new LEvent());
  auto worker = MakeWorker();
  RCPtr<LEventGatedThreader> threader(new LEventGatedThreader(gate, worker, nullptr, 0));
  // Makes sure the thread has really begun, so that the destructor has a live thread to end.
  ASSERT_TRUE(mLog.starts.WaitFor(1));
  threader.Reset();
  EXPECT_EQ(mLog.runs.Get(), 0);
  EXPECT_EQ(mLog.ends.Get(), 1);
  EXPECT_EQ(worker->GetRefCount(), 1);
}

TEST_F(ThreaderFixture, GateWaitWithATimeLimitRunsTheWorkerWhenItTimesOut) {
  RCPtr<LEvent> gate(new LEvent());
  auto worker = MakeWorker();
  RCPtr<LEventGatedThreader> threader(new LEventGatedThreader(gate, worker, nullptr, 0));
  threader->SetTimeOut(100);
  gate->Set();  // ends the unlimited first wait; the next one has the limit
  ASSERT_TRUE(mLog.runs.WaitFor(1));
  // The second wait must have registered with the clock before the advance; otherwise the 100 ms
  // would pass before its limit was set and it would never time out.
  ASSERT_TRUE(mClock.WaitForWaiters(1));
  EXPECT_EQ(threader->GetLastWaitResult(), WAIT_OBJECT_0);
  mClock.Advance(100);
  ASSERT_TRUE(mLog.runs.WaitFor(2));
  // Read as soon as run 2 is counted, so the threader has to store the result of a wait before it
  // starts the run that follows.
  EXPECT_EQ(threader->GetLastWaitResult(), WAIT_TIMEOUT);
  threader.Reset();
}

TEST_F(ThreaderFixture, GatedThreaderWithoutAGateIsRejected) {
  // Caught by hand so that the message can be searched for the constructor's name.
  try {
    LEventGatedThreader threader(nullptr, MakeWorker(), nullptr, 0);
    FAIL() << "constructed without a gate";
  } catch (const std::invalid_argument &error) {
    EXPECT_NE(std::string(error.what()).find("ZR::LEventGatedThreader::LEventGatedThreader"),
              std::string::npos)
        << error.what();
  }
  // No wait is needed: unwinding releases the references on this thread before the handler is
  // entered.
  EXPECT_TRUE(mLog.destroyed.IsOpen()) << "the worker was released";
}

TEST_F(ThreaderFixture, GatedThreaderReleasedByItsOwnWorkerEndsWithoutWaitingForItself) {
  // A worker that holds the threader and drops it in its run, as a worker that stops itself
  // would.
  class LSelfStoppingWorker : public LRecordingWorker {
   public:
    using LRecordingWorker::LRecordingWorker;
    RCPtr<LEventGatedThreader> mThreader;  // written before the first run
    uint32_t Run(RCPtr<LRefCountedObject> *params) override {
      LRecordingWorker::Run(params);
      // This can drop the last reference, which runs the threader's destructor on the very thread
      // it would normally wait for. The thread's own reference keeps the worker alive until Run
      // has returned.
      mThreader.Reset();
      return 0;
    }
  };
  RCPtr<LEvent> gate(new LEvent());
  RCPtr<LSelfStoppingWorker> worker(new LSelfStoppingWorker(mLog));
  LSelfStoppingWorker *raw = worker.Get();
  // Worker and threader now hold each other, and only the Reset inside Run breaks the cycle. The
  // thread may already be running, but it cannot enter Run before the gate is set, so this write
  // comes first.
  worker->mThreader = new LEventGatedThreader(gate, worker, nullptr, 0);
  worker.Reset();
  ::testing::internal::CaptureStderr();
  gate->Set();
  ASSERT_TRUE(mLog.ends.WaitFor(1)) << "the thread waited for its own end";
  ASSERT_TRUE(mLog.destroyed.WaitOpen());
  EXPECT_EQ(mLog.runs.Get(), 1);
  // Silence shows that no time limit was reported on the way out.
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
  (void)raw;
}

TEST_F(ThreaderFixture, StuckGatedRunIsLeftDetachedAfterTheTimeLimitWithWhatItWorksOn) {
  RCPtr<LEvent> gate(new LEvent());
  RCPtr<LRecordingWorker> worker = MakeWorker({1});
  LRecordingWorker *raw = worker.Get();
  RCPtr<LEventGatedThreader> threader(new LEventGatedThreader(gate, worker, nullptr, 0));
  worker.Reset();
  gate->Set();
  ASSERT_TRUE(raw->WaitHeld(1));

  ::testing::internal::CaptureStderr();
  EXPECT_TRUE(DestroyPastTheTimeLimit([&] { threader.Reset(); }));
  const std::string log = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(log.find("did not end within 60000 ms"), std::string::npos) << log;

  EXPECT_FALSE(mLog.destroyed.IsOpen());
  raw->ReleaseRun(1);
  ASSERT_TRUE(mLog.destroyed.WaitOpen()) << "the detached thread never let go of its worker";
  EXPECT_EQ(mLog.runs.Get(), 1) << "the stop flag ended the loop after the run";
  // The end hook is called on the worker and so precedes its destruction; once destroyed is open,
  // the count is final.
  EXPECT_EQ(mLog.ends.Get(), 1);
}

}  // namespace
}  // namespace ZR
