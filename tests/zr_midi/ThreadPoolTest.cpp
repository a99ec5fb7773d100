// The prioritised thread pool with the one worker the MIDI comm object gives it: order of jobs,
// priorities, shutdown.
#include "ZRFramework/Midi/ThreadPool.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "ZRFramework/Threads/RetriggerableThreader.h"
#include "tests/support/WaitLimits.h"

namespace ZR {
namespace {

using namespace std::chrono_literals;
using Pool = TThreadPool<RetriggerableThreader>;
using WideString = StringT<wchar_t, char>;

constexpr auto kWait = Testing::kWaitLimit;

// Counts the destructions of job parameters; a test waits for a count, bounded.
class DestroyedCount {
 public:
  void Add() {
    std::lock_guard<std::mutex> lock(mMutex);
    ++mCount;
    mChanged.notify_all();
  }
  int Get() {
    std::lock_guard<std::mutex> lock(mMutex);
    return mCount;
  }
  bool WaitFor(int count) {
    std::unique_lock<std::mutex> lock(mMutex);
    return mChanged.wait_for(lock, kWait, [&] { return mCount >= count; });
  }

 private:
  std::mutex mMutex;  // guards mCount
  std::condition_variable mChanged;
  int mCount = 0;
};

// A job's parameter object: its number; its destruction is counted.
class LJobTag : public LRefCountedObject {
 public:
  LJobTag(int id, DestroyedCount *destroyed) : mId(id), mDestroyed(destroyed) {}
  ~LJobTag() override { mDestroyed->Add(); }
  const int mId;

 private:
  DestroyedCount *mDestroyed;
};

// Records the jobs it runs in order and the threads they ran on; the job numbered held waits in
// Run until released.
class LOrderWorker : public LThreadWorker {
 public:
  explicit LOrderWorker(int held = -1) : mHeld(held) {}

  uint32_t Run(RCPtr<LRefCountedObject> *params) override {
    const auto *tag = dynamic_cast<const LJobTag *>(params->Get());
    const int id = tag != nullptr ? tag->mId : -1;
    std::unique_lock<std::mutex> lock(mMutex);
    mRuns.push_back(id);
    mThreads.push_back(std::this_thread::get_id());
    mChanged.notify_all();
    if (id == mHeld) {
      mHeldEntered = true;
      mChanged.notify_all();
      mChanged.wait(lock, [&] { return mReleased; });
    }
    return 0;
  }

  bool WaitHeldEntered() {
    std::unique_lock<std::mutex> lock(mMutex);
    return mChanged.wait_for(lock, kWait, [&] { return mHeldEntered; });
  }
  void ReleaseHeld() {
    std::lock_guard<std::mutex> lock(mMutex);
    mReleased = true;
    mChanged.notify_all();
  }
  bool WaitForRuns(size_t count) {
    std::unique_lock<std::mutex> lock(mMutex);
    return mChanged.wait_for(lock, kWait, [&] { return mRuns.size() >= count; });
  }
  std::vector<int> Runs() {
    std::lock_guard<std::mutex> lock(mMutex);
    return mRuns;
  }
  std::vector<std::thread::id> Threads() {
    std::lock_guard<std::mutex> lock(mMutex);
    return mThreads;
  }
  StringT<wchar_t, char> ToString() const override { return L"OrderWorker"; }

 private:
  const int mHeld;
  std::mutex mMutex;  // guards everything below
  std::condition_variable mChanged;
  std::vector<int> mRuns;
  std::vector<std::thread::id> mThreads;
  bool mHeldEntered = false;
  bool mReleased = false;
};

class ThreadPoolTest : public ::testing::Test {
 protected:
  // The queue thread may still hold the pool when the test lets it go, and a worker may still be
  // about to release its last job's tag: both would outlive the counter the tags report to.
  ~ThreadPoolTest() override { mPool->Shutdown(); }

  RCPtr<LRefCountedObject> Tag(int id) {
    return RCPtr<LRefCountedObject>(new LJobTag(id, &mDestroyedTags));
  }

  DestroyedCount mDestroyedTags;
  RCPtr<Pool> mPool{new Pool(1, THREAD_PRIORITY_HIGHEST)};
};

TEST_F(ThreadPoolTest, JobsSubmittedWhileTheWorkerIsBusyRunLaterInSubmissionOrder) {
  const RCPtr<LOrderWorker> worker(new LOrderWorker(0));
  mPool->Submit(worker, Tag(0), THREAD_PRIORITY_NORMAL);
  ASSERT_TRUE(worker->WaitHeldEntered());
  for (int id = 1; id <= 5; ++id) mPool->Submit(worker, Tag(id), THREAD_PRIORITY_NORMAL);
  EXPECT_EQ(mPool->GetQueuedCount(), 5);
  worker->ReleaseHeld();
  ASSERT_TRUE(worker->WaitForRuns(6));
  EXPECT_EQ(worker->Runs(), (std::vector<int>{0, 1, 2, 3, 4, 5}));
  for (std::thread::id thread : worker->Threads()) {
    EXPECT_NE(thread, std::this_thread::get_id()) << "a job ran on the submitting thread";
    EXPECT_EQ(thread, worker->Threads().front()) << "one worker runs every job";
  }
}

TEST_F(ThreadPoolTest, AStreamOfJobsRunsInSubmissionOrderWhateverTheWorkerIsDoing) {
  // Submissions meet the worker idle, busy, and just finished while others wait: none may
  // overtake a job queued before it.
  const RCPtr<LOrderWorker> worker(new LOrderWorker());
  constexpr int kJobs = 3000;
  for (int id = 0; id < kJobs; ++id) mPool->Submit(worker, Tag(id), THREAD_PRIORITY_NORMAL);
  ASSERT_TRUE(worker->WaitForRuns(kJobs));
  const std::vector<int> runs = worker->Runs();
  for (int id = 0; id < kJobs; ++id) {
    ASSERT_EQ(runs[static_cast<size_t>(id)], id) << "job " << id << " ran out of turn";
  }
}

TEST_F(ThreadPoolTest, AHigherPriorityJobRunsBeforeTheLowerOnesThatWait) {
  const RCPtr<LOrderWorker> worker(new LOrderWorker(0));
  mPool->Submit(worker, Tag(0), THREAD_PRIORITY_NORMAL);
  ASSERT_TRUE(worker->WaitHeldEntered());
  mPool->Submit(worker, Tag(1), THREAD_PRIORITY_NORMAL);
  mPool->Submit(worker, Tag(2), THREAD_PRIORITY_BELOW_NORMAL);
  mPool->Submit(worker, Tag(3), THREAD_PRIORITY_NORMAL);
  mPool->Submit(worker, Tag(4), THREAD_PRIORITY_HIGHEST);
  worker->ReleaseHeld();
  ASSERT_TRUE(worker->WaitForRuns(5));
  EXPECT_EQ(worker->Runs(), (std::vector<int>{0, 4, 1, 3, 2}));
}

TEST_F(ThreadPoolTest, ShutdownReleasesWaitingJobsUnrunAndDropsLaterOnes) {
  const RCPtr<LOrderWorker> worker(new LOrderWorker(0));
  mPool->Submit(worker, Tag(0), THREAD_PRIORITY_NORMAL);
  ASSERT_TRUE(worker->WaitHeldEntered());
  mPool->Submit(worker, Tag(1), THREAD_PRIORITY_NORMAL);
  mPool->Submit(worker, Tag(2), THREAD_PRIORITY_NORMAL);

  // Shutdown waits for the running job, so it runs beside the test.
  std::thread stopper([&] { mPool->Shutdown(); });
  // The two waiting jobs are let go at once; the held one only when it returns.
  EXPECT_TRUE(mDestroyedTags.WaitFor(2)) << "the waiting jobs were not released";
  EXPECT_EQ(mDestroyedTags.Get(), 2);
  worker->ReleaseHeld();
  stopper.join();

  mPool->Submit(worker, Tag(3), THREAD_PRIORITY_NORMAL);
  EXPECT_EQ(worker->Runs(), (std::vector<int>{0}));
  EXPECT_EQ(mDestroyedTags.Get(), 4) << "the job submitted after shutdown was kept";
  EXPECT_EQ(mPool->GetWorkerCount(), 0);
  EXPECT_EQ(mPool->GetQueuedCount(), 0);
}

TEST_F(ThreadPoolTest, NamesItselfUnnamedUntilGivenAName) {
  EXPECT_EQ(mPool->ToString(), WideString(L"Unnamed ThreadPool"));
  mPool->SetName(L"MidiCommBaseThreadPool");
  EXPECT_EQ(mPool->ToString(), WideString(L"MidiCommBaseThreadPool"));
}

}  // namespace
}  // namespace ZR
