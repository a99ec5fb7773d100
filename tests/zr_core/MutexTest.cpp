/*
 * Runs Mutex, which its holder may enter again, and FastMutex, whose state can be read, against
 * competing threads. The first two tests hold the lock, start a second thread that wants it, and
 * use Eventually to see how far that thread has come before they let go. The last one puts both
 * locks under load and looks for lost increments.
 */
#include "ZRFramework/Threads/Mutex.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>
#include <vector>

#include "ZRFramework/Threads/FastMutex.h"
#include "tests/support/WaitLimits.h"

namespace ZR {
namespace {

// Waits, for at most a bounded real time, until another thread has reached a state that only
// shows in shared memory.
template <class Predicate>
bool Eventually(Predicate predicate) {
  const auto limit = Testing::WaitDeadline();
  while (!predicate()) {
    if (std::chrono::steady_clock::now() > limit) return false;
    // Gives up the time slice, so that the awaited thread can run even on a single core.
    std::this_thread::yield();
  }
  return true;
}

TEST(Mutex, HolderEntersAgainAndOthersWaitUntilItLeftAsOftenAsItEntered) {
  Mutex mutex;
  std::atomic<int> leaves{0};
  mutex.Enter();
  {
    MutexLock again(mutex);  // at once: it is recursive
  }
  mutex.Enter();
  std::atomic<bool> trying{false};
  auto other = std::async(std::launch::async, [&] {
    trying = true;
    MutexLock lock(&mutex);
    return leaves.load();
  });
  ASSERT_TRUE(Eventually([&] { return trying.load(); }));
  // Written before the Leave it belongs to. The holder is two levels deep here, so a thread let in
  // after the first Leave could read 1, while one that waited for both reads 2.
  leaves = 1;
  mutex.Leave();
  leaves = 2;
  mutex.Leave();
  ASSERT_EQ(other.wait_for(Testing::kWaitLimit), std::future_status::ready);
  EXPECT_EQ(other.get(), 2) << "the other thread got in while the holder still held it";
}

TEST(FastMutex, ContentionGoesThroughTheThreeStates) {
  FastMutex mutex;
  EXPECT_EQ(mutex.GetState(), 0);
  mutex.Lock();
  EXPECT_EQ(mutex.GetState(), 1);
  auto waiter = std::async(std::launch::async, [&] {
    FastMutexLock lock(mutex);
    // The state is read before the lock's destructor runs, so it shows the word while the waiter
    // is holder.
    return mutex.GetState();
  });
  // State 2 means that the waiter has announced itself; unlocking earlier could let it in without
  // contention.
  ASSERT_TRUE(Eventually([&] { return mutex.GetState() == 2; }));
  mutex.Unlock();
  ASSERT_EQ(waiter.wait_for(Testing::kWaitLimit), std::future_status::ready);
  EXPECT_EQ(waiter.get(), 2) << "the waiter takes the lock with the word at 2";
  EXPECT_EQ(mutex.GetState(), 0);
}

TEST(Locks, KeepCountersExactUnderContention) {
  constexpr int kThreads = 8;
  constexpr int kRounds = 5000;
  Mutex mutex;
  FastMutex fastMutex;
  // Plain counters, so an increment made without exclusion can be lost and leave the total below 8
  // * 5000 = 40000.
  long guardedByMutex = 0;      // guarded by mutex
  long guardedByFastMutex = 0;  // guarded by fastMutex
  std::vector<std::thread> threads;
  for (int i = 0; i < kThreads; ++i) {
    threads.emplace_back([&] {
      for (int n = 0; n < kRounds; ++n) {
        {
          MutexLock lock(mutex);
          // A second entry by the same thread, so that recursion is exercised under contention
          // too.
          MutexLock nested(mutex);
          ++guardedByMutex;
        }
        FastMutexLock lock(fastMutex);
        ++guardedByFastMutex;
      }
    });
  }
  for (auto &t : threads) t.join();
  EXPECT_EQ(guardedByMutex, kThreads * kRounds);
  EXPECT_EQ(guardedByFastMutex, kThreads * kRounds);
  EXPECT_EQ(fastMutex.GetState(), 0);
}

}  // namespace
}  // namespace ZR
